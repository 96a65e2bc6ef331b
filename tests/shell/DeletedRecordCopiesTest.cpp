// A start that copies a past entry booked to a record deleted since starts
// nothing in silence, in the real main frame with its calendar: Reprendre
// and the week view's "Reprendre maintenant" are refused with a message
// that names the deleted record, nothing written. A pasted copy, placed by
// the user through the entry dialog, which names the record as deleted, is
// stored as the user confirms it.
#include "AppFixture.h"
#include "CAnnulation.h"
#include "CCalendarHost.h"
#include "CChildFrame.h"
#include "CComboBoxSuper.h"
#include "CCommandTable.h"
#include "CDlgTask.h"
#include "CMainFrame.h"
#include "CWeekCtrl.h"
#include "DialogAnswers.h"
#include "EntryDialogServices.h"
#include "EntryMenus.h"
#include "tElement.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QTest>

#include <functional>

namespace {

class DeletedRecordCopiesTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(at(Wednesday, 18, 0));
        addUser(QStringLiteral("Anne"));
        savedEntryServices = EntryDialogServices::Registered();
        app->Startup().openCalendar = [this] { CCalendarHost::OpenCalendar(*app); };
        ASSERT_TRUE(app->InitInstance());
        {
            CBdD db;
            tElement rate;
            rate.Nom = QStringLiteral("Conseil");
            rate.Valeur = 90.0f;
            ASSERT_TRUE(db.SaveRate(rate));
            conseil = rate.Id;
            tElement project;
            project.Nom = QStringLiteral("Audit informatique");
            project.IdTauxHoraire = conseil;
            ASSERT_TRUE(db.SaveProject(&project, nullptr));
            audit = project.Id;
            // Monday's audit: the entry last worked and the one copied.
            tTacheFull entry;
            entry.IdProjet = audit;
            entry.IdTauxHoraire = conseil;
            entry.Title = QStringLiteral("Revue");
            entry.Debut = at(Monday, 9, 0);
            entry.Fin = at(Monday, 12, 0);
            ASSERT_TRUE(db.SaveTimeEntry(entry));
            monday = cell(QStringLiteral("select max(Id) from Taches")).toInt();
            // The project is deleted since; its entries keep it.
            ASSERT_TRUE(db.DeleteProject(audit));
        }
        app->RefreshAfterChange(true, false);
        app->Annulation().Reset();
        clearBoxes();
    }
    void TearDown() override
    {
        EntryDialogServices::Registered() = savedEntryServices;
        AppFixture::TearDown();
    }

    static qint64 at(const QDate &date, int h, int m) { return QDateTime(date, QTime(h, m)).toSecsSinceEpoch(); }
    static QString cell(const QString &sql)
    {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(sql);
        return t.hasRows() ? t->GetCell(0, 0) : QStringLiteral("<none>");
    }
    static QString written() { return cell(QStringLiteral("select group_concat(Id||'/'||IdProjet) from Taches")); }
    CWeekCtrl &week() { return *qobject_cast<CChildFrame *>(app->MainFrame()->CalendarFrame())->Week(); }
    // Monday's entry selected in the week view.
    void selectMonday()
    {
        app->SetCurrentDate(Monday, true);
        CWeekCtrl &view = week();
        view.Reload();
        view.viewport()->grab();
        const CWeekGeometry &g = view.Geometry();
        const int column = int(view.ShownDays().First().daysTo(Monday));
        const QPoint point(65 + column * ((view.viewport()->width() - 64) / 7) + 20,
                           g.GridTop() + (10 * 60 + 30) * g.hourHeight / 60);
        QTest::mouseMove(view.viewport(), point);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        ASSERT_EQ(view.CurrentEntry().Id, monday);
    }

    inline static const QDate Monday{2024, 3, 4};
    inline static const QDate Wednesday{2024, 3, 6};

    EntryDialogServices savedEntryServices;
    int conseil = -1;
    int audit = -1;
    int monday = -1;
};

} // namespace

TEST_F(DeletedRecordCopiesTest, ACopyOfAnEntryOnADeletedProjectStartsNothingAndSaysWhy)
{
    const QString message = QStringLiteral(
        "Cette tâche ne peut pas être reprise\u00A0: elle nomme un enregistrement supprimé.\n\n"
        "Le projet « Audit informatique » a été supprimé.\n\n"
        "Pour reprendre ce travail, choisissez un projet, une activité et un taux horaire en service, par exemple "
        "avec « Ajouter une tâche ».");
    const struct
    {
        const char *name;
        std::function<void()> start;
    } cases[] = {
        {"Reprendre", [this] { app->MainFrame()->Commands().Action(32920)->trigger(); }},
        {"the week view's Reprendre maintenant",
         [this] {
             selectMonday();
             week().OnCommand(EntryMenus::Resume);
         }},
    };
    const QString before = written();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearBoxes();
        DialogAnswers<CDlgTask> dialogs;
        answers->Push(MessageBoxAnswer::Ok);
        c.start();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, message);
        EXPECT_EQ(boxes()[0].caption, QStringLiteral("Information"));
        EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
        EXPECT_EQ(dialogs.Asked(), 0);
        EXPECT_EQ(written(), before);
        EXPECT_FALSE(app->Annulation().CanUndo());
    }
}

// A paste is an edit the user places and confirms: the entry dialog shows
// the copy's project named as deleted, and OK stores it so.
TEST_F(DeletedRecordCopiesTest, APastedCopyShowsTheDeletedProjectInTheDialogAndKeepsIt)
{
    selectMonday();
    week().OnCommand(EntryMenus::Copy);
    app->SetCurrentDate(Wednesday, true);
    QString shown;
    DialogAnswers<CDlgTask> dialogs;
    dialogs.Push([&shown](CDlgTask &dialog) {
        shown = static_cast<CComboBoxSuper *>(dialog.Control(CDlgTask::IdProject))->currentText();
        QTest::mouseClick(static_cast<QAbstractButton *>(dialog.Control(CDlgTask::IdOk)), Qt::LeftButton);
        return dialog.result();
    });
    week().OnCommand(EntryMenus::PasteOnCurrentDate);
    EXPECT_EQ(dialogs.Asked(), 1);
    EXPECT_EQ(shown, QStringLiteral("Audit informatique (projet supprimé)"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(cell(QStringLiteral("select IdProjet||' '||Debut from Taches where Id<>%1").arg(monday)),
              QStringLiteral("%1 %2").arg(audit).arg(at(Wednesday, 9, 0)));
}

// A rate kept for its entries by "Créer un nouveau taux" and deleted later
// stops nothing: the copy books the rate made in its place, which is live.
TEST_F(DeletedRecordCopiesTest, ARateReplacedThenDeletedIsFollowedNotRefused)
{
    int made = -1;
    {
        CBdD db;
        tElement project;
        project.Nom = QStringLiteral("Alpha");
        ASSERT_TRUE(db.SaveProject(&project, nullptr));
        tTacheFull entry;
        entry.IdProjet = project.Id;
        entry.IdTauxHoraire = conseil;
        entry.Debut = at(Wednesday, 9, 0);
        entry.Fin = at(Wednesday, 10, 0);
        ASSERT_TRUE(db.SaveTimeEntry(entry));
        tElement rate;
        rate.Nom = QStringLiteral("Conseil");
        rate.Valeur = 100.0f;
        ASSERT_TRUE(db.SaveSuccessorRate(conseil, rate));
        made = rate.Id;
        ASSERT_TRUE(db.DeleteRate(conseil));
    }
    app->RefreshAfterChange(true, false);
    app->MainFrame()->Commands().Action(32920)->trigger();
    EXPECT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
    EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire||' '||Fin from Taches where Debut=%1").arg(at(Wednesday, 18, 0))),
              QStringLiteral("%1 0").arg(made));
}

// "Créer un nouveau taux" on Conseil (90 €), then the rate made (Conseil,
// 100 €) deleted: Reprendre on an entry on it is refused, naming it with
// its value, since both bear one name; on an entry on the old rate, live,
// it books the old rate.
TEST_F(DeletedRecordCopiesTest, ANewRateDeletedLeavesTheOldOneToStartAndIsNamedWithItsValue)
{
    int made = -1;
    int onMade = -1;
    {
        CBdD db;
        tElement project;
        project.Nom = QStringLiteral("Alpha");
        ASSERT_TRUE(db.SaveProject(&project, nullptr));
        tElement rate;
        rate.Nom = QStringLiteral("Conseil");
        rate.Valeur = 100.0f;
        ASSERT_TRUE(db.SaveSuccessorRate(conseil, rate));
        made = rate.Id;
        tTacheFull entry;
        entry.IdProjet = project.Id;
        entry.IdTauxHoraire = conseil;
        entry.Debut = at(Wednesday, 9, 0);
        entry.Fin = at(Wednesday, 10, 0);
        ASSERT_TRUE(db.SaveTimeEntry(entry));
        entry.Id = -1;
        entry.IdTauxHoraire = made;
        entry.Debut = at(Wednesday, 10, 0);
        entry.Fin = at(Wednesday, 11, 0);
        ASSERT_TRUE(db.SaveTimeEntry(entry));
        onMade = cell(QStringLiteral("select max(Id) from Taches")).toInt();
        ASSERT_TRUE(db.DeleteRate(made));
    }
    app->RefreshAfterChange(true, false);
    const QString before = written();
    answers->Push(MessageBoxAnswer::Ok);
    app->MainFrame()->Commands().Action(32920)->trigger();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("\n\nLe taux horaire « Conseil (100,00\u00A0€) » a été supprimé.\n\n")))
        << boxes()[0].text.toStdString();
    EXPECT_EQ(written(), before);

    // The entry on the old rate is the last worked now.
    {
        CBdD db;
        ASSERT_TRUE(db.DeleteTimeEntry(onMade));
    }
    app->RefreshAfterChange(true, false);
    clearBoxes();
    app->MainFrame()->Commands().Action(32920)->trigger();
    EXPECT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
    EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire||' '||Fin from Taches where Debut=%1 and Deleted=0")
                       .arg(at(Wednesday, 18, 0))),
              QStringLiteral("%1 0").arg(conseil));
}
