// After "Créer un nouveau taux", the rate made for the tasks to come is the
// one every start that copies a past entry's rate books, in the real main
// frame with its calendar: Reprendre, the task pane's recent combination,
// the week view's "Reprendre maintenant" and a pasted copy dated after the
// change; a copy pasted before the change keeps the rate of its time.
#include "AppFixture.h"
#include "CAnnulation.h"
#include "CCalendarHost.h"
#include "CChildFrame.h"
#include "CCommandTable.h"
#include "CDlgRate.h"
#include "CDlgTask.h"
#include "CMainFrame.h"
#include "CMyEdit.h"
#include "CProjectStore.h"
#include "CWeekCtrl.h"
#include "DialogAnswers.h"
#include "EntryDialogServices.h"
#include "EntryMenus.h"
#include "RecordEditorServices.h"
#include "RecordEditorWindows.h"
#include "tElement.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class NewRateStartsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(ChangeTime);
        addUser(QStringLiteral("Anne"));
        savedEditorServices = RecordEditorServices::Registered();
        savedEntryServices = EntryDialogServices::Registered();
        app->Startup().openCalendar = [this] { CCalendarHost::OpenCalendar(*app); };
        ASSERT_TRUE(app->InitInstance());
        RegisterRecordEditors(*app);
        {
            CBdD db;
            tElement rate;
            rate.Nom = QStringLiteral("Conseil");
            rate.Valeur = 90.0f;
            ASSERT_TRUE(db.SaveRate(rate));
            conseil = rate.Id;
            tElement project;
            project.Nom = QStringLiteral("Alpha");
            project.IdTauxHoraire = conseil;
            ASSERT_TRUE(db.SaveProject(&project, nullptr));
            alpha = project.Id;
            // Monday's work on Conseil: the last entry, the recent
            // combination and the entry copied.
            tTacheFull entry;
            entry.IdProjet = alpha;
            entry.IdTauxHoraire = conseil;
            entry.Title = QStringLiteral("Revue");
            entry.Debut = at(Monday, 9, 0);
            entry.Fin = at(Monday, 12, 0);
            ASSERT_TRUE(db.SaveTimeEntry(entry));
            SQLite::MyTablePtr t = db.Query(u"select max(Id) from Taches");
            ASSERT_TRUE(t.hasRows());
            monday = t->GetCell(0, 0).toInt();
        }
        app->RefreshAfterChange(true, false);
        newRate();
        clearBoxes();
    }
    void TearDown() override
    {
        RecordEditorServices::Registered() = savedEditorServices;
        EntryDialogServices::Registered() = savedEntryServices;
        AppFixture::TearDown();
    }

    // The rates pane's editor on Conseil: 100 € an hour, "Créer un nouveau
    // taux" for the tasks to come.
    void newRate()
    {
        DialogAnswers<CDlgRate> editor;
        editor.Push([](CDlgRate &d) {
            d.ValueEdit()->selectAll();
            d.ValueEdit()->InsertText(QStringLiteral("100"));
            QTest::mouseClick(d.SaveCloseButton(), Qt::LeftButton);
            return d.result();
        });
        answers->Push(MessageBoxAnswer::Custom1 + 1);
        ASSERT_TRUE(app->Windows().editRate(conseil));
        ASSERT_EQ(editor.Asked(), 1);
        made = cell(QStringLiteral("select max(Id) from TauxHoraire")).toInt();
        ASSERT_NE(made, conseil);
        ASSERT_EQ(cell(QStringLiteral("select Valeur from TauxHoraire where Id=%1").arg(made)), u"100.0");
        app->Annulation().Reset();
    }

    static qint64 at(const QDate &date, int h, int m) { return QDateTime(date, QTime(h, m)).toSecsSinceEpoch(); }
    static QString cell(const QString &sql)
    {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(sql);
        return t.hasRows() ? t->GetCell(0, 0) : QStringLiteral("<none>");
    }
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
    // Monday's entry copied, pasted on `day` at its own time through the
    // entry dialog's OK.
    void pasteOn(const QDate &day)
    {
        selectMonday();
        week().OnCommand(EntryMenus::Copy);
        app->SetCurrentDate(day, true);
        DialogAnswers<CDlgTask> dialogs;
        dialogs.Push([](CDlgTask &dialog) {
            QTest::mouseClick(static_cast<QAbstractButton *>(dialog.Control(CDlgTask::IdOk)), Qt::LeftButton);
            return dialog.result();
        });
        week().OnCommand(EntryMenus::PasteOnCurrentDate);
        EXPECT_EQ(dialogs.Asked(), 1);
    }

    // The change is made on Tuesday 5 March 2024 at 10:00 in Paris; the
    // starts come on the Wednesday.
    static constexpr qint64 ChangeTime = 1709629200;
    inline static const QDate Monday{2024, 3, 4};
    inline static const QDate Tuesday{2024, 3, 5};
    inline static const QDate Wednesday{2024, 3, 6};

    RecordEditorServices savedEditorServices;
    EntryDialogServices savedEntryServices;
    int conseil = -1;
    int made = -1;
    int alpha = -1;
    int monday = -1;
};

} // namespace

TEST_F(NewRateStartsTest, EveryStartThatCopiesAPastEntrysRateTakesTheRateMadeInItsPlace)
{
    struct Case
    {
        const char *name;
        std::function<void()> start;
        qint64 startsAt; // the new entry's start
        bool newRate;
    };
    const qint64 later = at(Wednesday, 18, 0);
    const Case cases[] = {
        {"Reprendre", [this] { app->MainFrame()->Commands().Action(32920)->trigger(); }, later, true},
        {"the task pane's recent combination",
         [this] {
             CBdD().LoadHistory();
             int project = -1, activity = -1, rate = -1;
             ASSERT_TRUE(app->ProjectStore().GetHistoryEntry(0, project, activity, rate));
             ASSERT_EQ(rate, conseil);
             EXPECT_TRUE(app->StartFavoriteOrRecent(0, false, false));
         },
         later, true},
        {"the week view's Reprendre maintenant",
         [this] {
             selectMonday();
             week().OnCommand(EntryMenus::Resume);
         },
         later, true},
        {"a copy pasted after the change", [this] { pasteOn(Wednesday); }, at(Wednesday, 9, 0), true},
        {"a copy pasted before the change, on its day", [this] { pasteOn(Tuesday); }, at(Tuesday, 9, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Platform::Clock::setFixedNow(later);
        c.start();
        EXPECT_EQ(cell(QStringLiteral("select group_concat(Debut || ':' || IdTauxHoraire) from Taches "
                                      "where Deleted=0 and Id<>%1")
                           .arg(monday)),
                  QStringLiteral("%1:%2").arg(c.startsAt).arg(c.newRate ? made : conseil));
        // Monday's entry keeps the rate it was billed at.
        EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire from Taches where Id=%1").arg(monday)),
                  QString::number(conseil));
        EXPECT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
        CBdD().Execute(QStringLiteral("delete from Taches where Id<>%1").arg(monday));
        app->RefreshAfterChange(true, false);
    }
}
