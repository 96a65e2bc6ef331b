// The time entry dialog on a database of its own, driven as a user does.
#include "CComboBoxSuper.h"
#include "CDatabaseFile.h"
#include "CDlgInsertion.h"
#include "CDlgTask.h"
#include "CTrayDatabase.h"
#include "CTranslationStore.h"
#include "CViewAnimInsert.h"
#include "DialogAnswers.h"
#include "RichMessageBoxDialog.h"
#include "EntryDialogFixture.h"
#include "Texts.h"
#include "TranslateWidgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest-spi.h>

#include <functional>
#include <tuple>

namespace {

class CDlgTaskTest : public EntryDialogFixture
{
protected:
    const QDate Wednesday = Monday.addDays(2);
    qint64 now() const { return at(Today, 10, 0); }
};

} // namespace

TEST_F(CDlgTaskTest, ANewEntryStartsNowRunningAndNeedsAProjectOrAnActivity)
{
    const int activity = saveActivity(QStringLiteral("Réunion"), 0x80FF80);
    CDlgTask dialog(CDlgTask::EditMode, nullptr);
    EXPECT_EQ(dialog.Entry().Id, -1);
    EXPECT_EQ(dialog.Entry().Debut, now());
    EXPECT_EQ(dialog.Entry().Fin, 0);
    EXPECT_FALSE(dialog.HasEnd());
    // The pickers write the configured (French) forms, whatever the system's locale.
    EXPECT_EQ(control<QDateEdit>(dialog, CDlgTask::IdStartDate)->text(), Today.toString(u"dd/MM/yyyy"));
    EXPECT_EQ(control<QTimeEdit>(dialog, CDlgTask::IdStartTime)->text(), QStringLiteral("10:00:00"));
    EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdProject)->currentText(), Platform::Texts::get(501));
    EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdActivity)->currentText(), Platform::Texts::get(502));
    EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdRate)->currentText(), Platform::Texts::get(185));
    // The running state: the end hidden, "En cours…" and the button giving an end.
    EXPECT_TRUE(shown(dialog, CDlgTask::IdRunningText));
    EXPECT_TRUE(shown(dialog, CDlgTask::IdGiveEnd));
    for (int id : {CDlgTask::IdEndDate, CDlgTask::IdEndTime, CDlgTask::IdMakeRunning, CDlgTask::IdEndNow,
                   CDlgTask::IdStartNow, CDlgTask::IdDelete, CDlgTask::IdQuestionText})
        EXPECT_FALSE(shown(dialog, id)) << id;
    EXPECT_TRUE(shown(dialog, CDlgTask::IdNoRecordWarning));
    EXPECT_FALSE(shown(dialog, CDlgTask::IdEndWarning));
    EXPECT_FALSE(control(dialog, CDlgTask::IdOk)->isEnabled());
    EXPECT_EQ(control(dialog, CDlgTask::IdNoRecordWarning)->toolTip(), Platform::Texts::get(370));

    // A click on the disabled OK stores nothing.
    click(dialog, CDlgTask::IdOk);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(liveEntryCount(), 0);

    // An activity alone will do.
    choose(dialog, CDlgTask::IdActivity, activity);
    EXPECT_EQ(dialog.Entry().IdActivite, activity);
    EXPECT_FALSE(shown(dialog, CDlgTask::IdNoRecordWarning));
    ASSERT_TRUE(control(dialog, CDlgTask::IdOk)->isEnabled());
    click(dialog, CDlgTask::IdOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(liveEntries(), span(now(), 0));
}

TEST_F(CDlgTaskTest, OkStoresTitlesAndNotesAsTheyWereTyped)
{
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int id = saveEntry(at(Wednesday, 9, 0), at(Wednesday, 10, 0), project, -1, QStringLiteral("avant"));
    tTacheFull entry;
    ASSERT_TRUE(readEntry(id, entry));
    CDlgTask dialog(&entry);
    EXPECT_TRUE(dialog.HasEnd());
    EXPECT_TRUE(shown(dialog, CDlgTask::IdStartNow));
    EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), QStringLiteral("avant"));

    const QString title = QStringLiteral("L'\"appel\" 'client'\nsuite — Δελτίο 会議");
    const QString notes = QStringLiteral("ligne 1\r\nligne 2\n\t« citée » ; drop table Taches; --");
    control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(title);
    control<QPlainTextEdit>(dialog, CDlgTask::IdNotes)->setPlainText(notes);
    click(dialog, CDlgTask::IdInvoiced);
    click(dialog, CDlgTask::IdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    tTacheFull stored;
    ASSERT_TRUE(readEntry(id, stored));
    EXPECT_EQ(stored.Title, title);
    // A plain text field keeps line feeds; the carriage return goes.
    EXPECT_EQ(stored.Notes, QStringLiteral("ligne 1\nligne 2\n\t« citée » ; drop table Taches; --"));
    EXPECT_EQ(stored.Facture, 1);
    EXPECT_EQ(stored.IdProjet, project);
    EXPECT_EQ(stored.Debut, at(Wednesday, 9, 0));
    EXPECT_EQ(stored.Fin, at(Wednesday, 10, 0));
    EXPECT_EQ(liveEntryCount(), 1);
}

TEST_F(CDlgTaskTest, OverlapsAreResolvedAsAnsweredAndCancellingWritesNothing)
{
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const qint64 nine = at(Wednesday, 9, 0), halfTen = at(Wednesday, 10, 30), ten = at(Wednesday, 10, 0);
    const qint64 halfEleven = at(Wednesday, 11, 30), twelve = at(Wednesday, 12, 0), one = at(Wednesday, 13, 0);
    const struct
    {
        const char *what;
        int answer; // a method, or -1 for Cancel
        QString after;
    } cases[] = {
        // The others give way: cut at the new start, moved to its end.
        {"others give way", CDlgInsertion::OthersGiveWay,
         span(nine, ten) + ' ' + span(ten, twelve) + ' ' + span(twelve, one)},
        // The new entry moves into 10:30-11:30.
        {"fit into free time", CDlgInsertion::FitIntoFreeTime,
         span(nine, halfTen) + ' ' + span(halfTen, halfEleven) + ' ' + span(halfEleven, one)},
        {"cancel", -1, span(nine, halfTen) + ' ' + span(halfEleven, one)},
    };
    for (const auto &c : cases) {
        CBdD().Execute(u"delete from Taches");
        saveEntry(nine, halfTen);
        saveEntry(halfEleven, one);
        const tTacheFull fresh = entryAt(ten, twelve, project);
        CDlgTask dialog(&fresh);
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("nouvelle"));

        DialogAnswers<CDlgInsertion> answers;
        int count = 0;
        QString counter;
        answers.Push([&](CDlgInsertion &question) {
            count = question.Count();
            counter = control<QLineEdit>(question, CDlgInsertion::IdCounter)->text();
            EXPECT_FALSE(question.ShowsApplyBox());
            if (c.answer == -1)
                click(question, CDlgInsertion::IdCancel);
            else
                QTest::mouseClick(question.ChoiceButton(c.answer), Qt::LeftButton);
            return question.result();
        });
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(answers.Asked(), 1) << c.what;
        EXPECT_EQ(count, 3) << c.what << ": the new entry and the two it overlaps";
        EXPECT_EQ(counter, QStringLiteral("1 / 3")) << c.what;
        EXPECT_EQ(liveEntries(), c.after) << c.what;
        if (c.answer == -1) {
            // Back in the entry dialog with what was typed.
            EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), QStringLiteral("nouvelle"));
            EXPECT_EQ(dialog.Entry().Debut, ten);
            EXPECT_EQ(dialog.Entry().Fin, twelve);
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(dialog.Entry().Title, QStringLiteral("nouvelle"));
        }
    }
}

TEST_F(CDlgTaskTest, AWriteThatFailsIsToldAndTheDialogKeepsTheInput)
{
    const qint64 ten = at(Wednesday, 10, 0), eleven = at(Wednesday, 11, 0);
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int existing = saveEntry(at(Wednesday, 10, 30), at(Wednesday, 12, 0));
    const struct
    {
        const char *what;
        qint64 start;
        qint64 end;
        bool overlaps;
    } cases[] = {
        {"free time", at(Wednesday, 8, 0), at(Wednesday, 9, 0), false},
        {"after the overlap question", ten, eleven, true},
    };
    for (const auto &c : cases) {
        const QString before = liveEntries();
        refuseWrites();
        const tTacheFull fresh = entryAt(c.start, c.end, project);
        CDlgTask dialog(&fresh);
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("à garder"));
        MessageBoxAnswers boxes;
        boxes.AnswerNotices();
        DialogAnswers<CDlgInsertion> answers;
        answers.Push([](CDlgInsertion &question) {
            QTest::mouseClick(question.ChoiceButton(CDlgInsertion::OthersGiveWay), Qt::LeftButton);
            return question.result();
        });
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(answers.Asked(), c.overlaps ? 1 : 0) << c.what;
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u) << c.what;
        EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(226));
        EXPECT_EQ(boxes.AskedBoxes()[0].caption, Platform::Texts::get(173));
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(liveEntries(), before) << c.what;
        EXPECT_EQ(dialog.Entry().Debut, c.start) << c.what;
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), QStringLiteral("à garder"));

        // Once the file takes writes again, the same OK stores.
        acceptWrites();
        answers.Push([](CDlgInsertion &question) {
            QTest::mouseClick(question.ChoiceButton(CDlgInsertion::OthersGiveWay), Qt::LeftButton);
            return question.result();
        });
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(liveEntryCount(), 2) << c.what;
        CBdD().Execute(QStringLiteral("delete from Taches where Id<>%1").arg(existing));
        CBdD().Execute(QStringLiteral("update Taches set Debut=%1, Fin=%2 where Id=%3")
                           .arg(at(Wednesday, 10, 30))
                           .arg(at(Wednesday, 12, 0))
                           .arg(existing));
    }
}

TEST_F(CDlgTaskTest, DeleteModeShowsTheEntryReadOnlyAndDeletes)
{
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int id = saveEntry(at(Today, 8, 0), 0, project, -1, QStringLiteral("titre"));
    ASSERT_TRUE(CBdD().SetEntriesInvoiced(1, QStringLiteral("(%1)").arg(id)));
    tTacheFull entry;
    ASSERT_TRUE(readEntry(id, entry));
    CDlgTask dialog(CDlgTask::DeleteMode, &entry);
    EXPECT_TRUE(shown(dialog, CDlgTask::IdQuestionText));
    EXPECT_EQ(control<QLabel>(dialog, CDlgTask::IdQuestionText)->text(),
              QStringLiteral("Voulez-vous vraiment supprimer cette tâche\u00A0?"));
    for (int id : {CDlgTask::IdProject, CDlgTask::IdActivity, CDlgTask::IdRate, CDlgTask::IdAddProject,
                   CDlgTask::IdOk, CDlgTask::IdStartDate, CDlgTask::IdStartTime, CDlgTask::IdGiveEnd,
                   CDlgTask::IdRunningText, CDlgTask::IdNoRecordWarning, CDlgTask::IdStartNow})
        EXPECT_FALSE(shown(dialog, id)) << id;
    EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdProjectName)->text(), QStringLiteral("Chantier"));
    EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdActivityName)->text(), Platform::Texts::get(502));
    EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdStartText)->text(), config.FormatDate(at(Today, 8, 0), false, true));
    EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdEndText)->text(), QStringLiteral("En cours…"));
    EXPECT_TRUE(control<QLineEdit>(dialog, CDlgTask::IdTitle)->isReadOnly());
    EXPECT_TRUE(control<QPlainTextEdit>(dialog, CDlgTask::IdNotes)->isReadOnly());
    // The invoiced box shows the flag and takes no click.
    auto *invoiced = control<QCheckBox>(dialog, CDlgTask::IdInvoiced);
    EXPECT_TRUE(invoiced->isChecked());
    dialog.show();
    QTest::mouseClick(invoiced, Qt::LeftButton);
    EXPECT_TRUE(invoiced->isChecked());

    QTest::keyClick(&dialog, Qt::Key_Return); // "Supprimer" is the default button
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    tTacheFull gone;
    EXPECT_FALSE(readEntry(id, gone));
    EXPECT_EQ(CBdD().Query(QStringLiteral("select Deleted from Taches where Id=%1").arg(id))->GetCell(0, 0),
              QStringLiteral("1"));
}

TEST_F(CDlgTaskTest, ADeletionThatFailsIsToldAndTheEntryStays)
{
    const int id = saveEntry(at(Today, 8, 0), at(Today, 9, 0));
    tTacheFull entry;
    ASSERT_TRUE(readEntry(id, entry));
    refuseWrites();
    CDlgTask dialog(CDlgTask::DeleteMode, &entry);
    MessageBoxAnswers boxes;
    boxes.AnswerNotices();
    click(dialog, CDlgTask::IdDelete);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(226));
    EXPECT_TRUE(readEntry(id, entry));
}

TEST_F(CDlgTaskTest, AProjectBringsItsDefaultRateAndActivityAndAnActivityItsRate)
{
    const int projectRate = saveRate(QStringLiteral("Standard"), 50.f);
    const int activityRate = saveRate(QStringLiteral("Conseil"), 80.f);
    const int otherRate = saveRate(QStringLiteral("Réduit"), 30.f);
    const int design = saveActivity(QStringLiteral("Conception"), activityRate);
    const int tests = saveActivity(QStringLiteral("Essais"), otherRate);
    const int plain = saveActivity(QStringLiteral("Divers"), -1);
    const int withActivity = saveProject(QStringLiteral("Avec activité"), design, projectRate);
    const int missingActivity = saveProject(QStringLiteral("Activité disparue"), 999, projectRate);
    const int bare = saveProject(QStringLiteral("Nu"), -1, -1);

    CDlgTask dialog(nullptr);
    auto *activity = control<QComboBox>(dialog, CDlgTask::IdActivity);
    auto *rate = control<QComboBox>(dialog, CDlgTask::IdRate);
    EXPECT_EQ(EntryRecordCombos::SelectedId(rate), -1);

    // The project's activity is chosen, and that activity's rate wins.
    choose(dialog, CDlgTask::IdProject, withActivity);
    EXPECT_EQ(dialog.Entry().IdProjet, withActivity);
    EXPECT_EQ(dialog.Entry().IdActivite, design);
    EXPECT_EQ(EntryRecordCombos::SelectedId(activity), design);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, activityRate);

    // An activity that is not in the list leaves the activity as it is.
    choose(dialog, CDlgTask::IdActivity, plain);
    choose(dialog, CDlgTask::IdProject, missingActivity);
    EXPECT_EQ(dialog.Entry().IdActivite, plain);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, projectRate);

    // A project without defaults changes nothing else.
    choose(dialog, CDlgTask::IdProject, bare);
    EXPECT_EQ(dialog.Entry().IdActivite, plain);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, projectRate);

    choose(dialog, CDlgTask::IdActivity, tests);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, otherRate);
    choose(dialog, CDlgTask::IdRate, -1);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, -1);
    choose(dialog, CDlgTask::IdProject, -1);
    choose(dialog, CDlgTask::IdActivity, -1);
    EXPECT_TRUE(shown(dialog, CDlgTask::IdNoRecordWarning));
    EXPECT_FALSE(control(dialog, CDlgTask::IdOk)->isEnabled());
}

TEST_F(CDlgTaskTest, TheEndGroupSwitchesBetweenRunningAndAnEnd)
{
    const int activity = saveActivity(QStringLiteral("Réunion"), 0x80FF80);
    // A running entry that starts this afternoon, after now.
    const tTacheFull later = entryAt(at(Today, 14, 0), 0, -1, activity);
    CDlgTask dialog(&later);
    click(dialog, CDlgTask::IdGiveEnd);
    EXPECT_TRUE(dialog.HasEnd());
    EXPECT_EQ(dialog.Entry().Fin, at(Today, 15, 0)) << "an hour after a start that is not before now";
    EXPECT_EQ(control<QTimeEdit>(dialog, CDlgTask::IdEndTime)->time(), QTime(15, 0));
    EXPECT_TRUE(shown(dialog, CDlgTask::IdMakeRunning));
    EXPECT_TRUE(shown(dialog, CDlgTask::IdEndNow));
    EXPECT_FALSE(shown(dialog, CDlgTask::IdGiveEnd));
    EXPECT_TRUE(control(dialog, CDlgTask::IdOk)->isEnabled());

    // "Maintenant" puts the end at 10:00, before the start.
    click(dialog, CDlgTask::IdEndNow);
    EXPECT_EQ(dialog.Entry().Fin, now());
    EXPECT_TRUE(shown(dialog, CDlgTask::IdEndWarning));
    EXPECT_FALSE(control(dialog, CDlgTask::IdOk)->isEnabled());
    // An end equal to the start is refused as well.
    control<QTimeEdit>(dialog, CDlgTask::IdEndTime)->setTime(QTime(14, 0));
    EXPECT_EQ(dialog.Entry().Fin, at(Today, 14, 0));
    EXPECT_TRUE(shown(dialog, CDlgTask::IdEndWarning));
    control<QTimeEdit>(dialog, CDlgTask::IdEndTime)->setTime(QTime(14, 0, 1));
    EXPECT_FALSE(shown(dialog, CDlgTask::IdEndWarning));
    EXPECT_TRUE(control(dialog, CDlgTask::IdOk)->isEnabled());

    // "En cours…" makes it run again, whatever the end pickers hold.
    control<QTimeEdit>(dialog, CDlgTask::IdEndTime)->setTime(QTime(9, 0));
    click(dialog, CDlgTask::IdMakeRunning);
    EXPECT_FALSE(dialog.HasEnd());
    EXPECT_EQ(dialog.Entry().Fin, 0);
    EXPECT_FALSE(shown(dialog, CDlgTask::IdEndWarning));
    EXPECT_TRUE(control(dialog, CDlgTask::IdOk)->isEnabled());

    // A running entry that began before now gets now.
    const tTacheFull earlier = entryAt(at(Today, 8, 0), 0, -1, activity);
    CDlgTask second(&earlier);
    click(second, CDlgTask::IdGiveEnd);
    EXPECT_EQ(second.Entry().Fin, now());
}

// A running entry has used its time up to now: OK refuses one whose start
// lies after now, saying why, and keeps what was typed; with an end, or a
// start back to now, it is stored.
TEST_F(CDlgTaskTest, ARunningEntryStartingAfterNowIsRefusedWithAMessage)
{
    namespace A = MessageBoxAnswer;
    const int activity = saveActivity(QStringLiteral("Réunion"), 0x80FF80);
    const tTacheFull later = entryAt(at(Today, 14, 0), 0, -1, activity);
    CDlgTask dialog(&later);
    control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("Revue"));
    MessageBoxAnswers boxes;
    boxes.Push(A::Ok);
    click(dialog, CDlgTask::IdOk);
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_TRUE(boxes.AskedBoxes()[0].text.startsWith(
        QStringLiteral("Une tâche en cours ne peut pas commencer plus tard que maintenant")))
        << boxes.AskedBoxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.AskedBoxes()[0].text.contains(QStringLiteral("14:00")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(liveEntries(), QString()) << "nothing stored";
    EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), QStringLiteral("Revue"));
    EXPECT_FALSE(dialog.HasEnd());

    // Given an end, the same meeting is stored as entered.
    click(dialog, CDlgTask::IdGiveEnd);
    click(dialog, CDlgTask::IdOk);
    EXPECT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(liveEntries(), span(at(Today, 14, 0), at(Today, 15, 0)));

    // Started back to now, it runs.
    CBdD().Execute(u"delete from Taches");
    CDlgTask running(&later);
    control<QTimeEdit>(running, CDlgTask::IdStartTime)->setTime(QTime(10, 0));
    click(running, CDlgTask::IdOk);
    EXPECT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(running.result(), QDialog::Accepted);
    EXPECT_EQ(liveEntries(), span(now(), 0));
}

TEST_F(CDlgTaskTest, ATimeInTheSkippedHourIsStoredAsTheInstantAfterIt)
{
    const int activity = saveActivity(QStringLiteral("Veille"), 0x80FF80);
    const QDate spring(2026, 3, 29);
    const tTacheFull night = entryAt(at(spring, 1, 0), at(spring, 4, 0), -1, activity);
    CDlgTask dialog(&night);
    control<QTimeEdit>(dialog, CDlgTask::IdStartTime)->setTime(QTime(2, 30));
    const qint64 threeOClock = QDateTime(spring, QTime(1, 0), Qt::UTC).toSecsSinceEpoch();
    EXPECT_EQ(dialog.Entry().Debut, threeOClock);
    click(dialog, CDlgTask::IdOk);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(liveEntries(), span(threeOClock, at(spring, 4, 0)));
}

// An entry booked to a project, activity and rate deleted since keeps
// them: each combo shows the deleted record's name marked as deleted, and
// OK with nothing else changed stores the same booking. Only a record the
// user chooses replaces one.
TEST_F(CDlgTaskTest, RecordsDeletedMeanwhileKeepTheEntrysBookingAndShowTheirNames)
{
    const int rate = saveRate(QStringLiteral("Ancien"), 40.f);
    const int client = saveProject(QStringLiteral("Client"), -1, -1);
    tElement site;
    site.Nom = QStringLiteral("Fermé");
    site.Parent = client;
    site.IdTauxHoraire = rate;
    ASSERT_TRUE(CBdD().SaveProject(&site, nullptr));
    const int activity = saveActivity(QStringLiteral("Déplacement"), -1);
    const int id = saveEntry(at(Today, 8, 0), at(Today, 9, 0), site.Id, activity);
    {
        CBdD db;
        ASSERT_EQ(db.Execute(QStringLiteral("update Taches set IdTauxHoraire=%1 where Id=%2").arg(rate).arg(id)), 0);
        ASSERT_TRUE(db.DeleteProject(site.Id));
        ASSERT_TRUE(db.DeleteActivity(activity));
        ASSERT_TRUE(db.DeleteRate(rate));
    }
    reloadStore();
    tTacheFull entry;
    ASSERT_TRUE(readEntry(id, entry));
    {
        CDlgTask dialog(&entry);
        auto *project = control<CComboBoxSuper>(dialog, CDlgTask::IdProject);
        EXPECT_EQ(project->currentText(), QStringLiteral("Fermé (projet supprimé)"));
        EXPECT_EQ(project->FieldText(project->currentIndex()), QStringLiteral("Client / Fermé (projet supprimé)"));
        EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdActivity)->currentText(),
                  QStringLiteral("Déplacement (activité supprimée)"));
        EXPECT_TRUE(control<QComboBox>(dialog, CDlgTask::IdRate)->currentText().startsWith(u"Ancien (taux supprimé)"))
            << control<QComboBox>(dialog, CDlgTask::IdRate)->currentText().toStdString();
        EXPECT_EQ(dialog.Entry().IdProjet, site.Id);
        EXPECT_EQ(dialog.Entry().IdActivite, activity);
        EXPECT_EQ(dialog.Entry().IdTauxHoraire, rate);
        EXPECT_FALSE(shown(dialog, CDlgTask::IdNoRecordWarning));
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    tTacheFull stored;
    ASSERT_TRUE(readEntry(id, stored));
    EXPECT_EQ(stored.IdProjet, site.Id);
    EXPECT_EQ(stored.IdActivite, activity);
    EXPECT_EQ(stored.IdTauxHoraire, rate);

    // The question of delete mode names them the same way.
    {
        CDlgTask dialog(CDlgTask::DeleteMode, &stored);
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdActivityName)->text(),
                  QStringLiteral("Déplacement (activité supprimée)"));
    }

    // "None" chosen by the user is what OK stores.
    {
        CDlgTask dialog(&stored);
        choose(dialog, CDlgTask::IdActivity, -1);
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(readEntry(id, stored));
    EXPECT_EQ(stored.IdActivite, -1);
    EXPECT_EQ(stored.IdProjet, site.Id);

}

// A record no row holds any more (a synchronisation of an older version
// erased the deleted rows while entries still named them) keeps the
// entry's booking too: each combo says the record was deleted, OK with
// nothing changed stores the same ids, and a record the user picks
// replaces only its own. An empty cell (read as 0) is none.
TEST_F(CDlgTaskTest, RecordsNoRowHoldsAnyMoreKeepTheEntrysBooking)
{
    const int rate = saveRate(QStringLiteral("Conseil"), 90.f);
    const int project = saveProject(QStringLiteral("Chantier"), -1, rate);
    const int id = saveEntry(at(Today, 8, 0), at(Today, 9, 0), project, -1);
    ASSERT_EQ(CBdD().Execute(QStringLiteral("update Taches set IdProjet=901, IdActivite=902, IdTauxHoraire=903 "
                                            "where Id=%1")
                                 .arg(id)),
              0);
    tTacheFull entry;
    ASSERT_TRUE(readEntry(id, entry));
    {
        CDlgTask dialog(&entry);
        auto *projects = control<CComboBoxSuper>(dialog, CDlgTask::IdProject);
        EXPECT_EQ(projects->currentText(), QStringLiteral("(projet supprimé)"));
        EXPECT_EQ(projects->FieldText(projects->currentIndex()), QStringLiteral("(projet supprimé)"));
        EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdActivity)->currentText(),
                  QStringLiteral("(activité supprimée)"));
        EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdRate)->currentText(),
                  QStringLiteral("(taux supprimé)"));
        EXPECT_FALSE(shown(dialog, CDlgTask::IdNoRecordWarning));
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    tTacheFull stored;
    ASSERT_TRUE(readEntry(id, stored));
    EXPECT_EQ(stored.IdProjet, 901);
    EXPECT_EQ(stored.IdActivite, 902);
    EXPECT_EQ(stored.IdTauxHoraire, 903);
    {
        CDlgTask dialog(CDlgTask::DeleteMode, &stored);
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdProjectName)->text(), QStringLiteral("(projet supprimé)"));
    }

    // A live project picked brings its rate; the activity stays as it was,
    // and can still be picked again after another choice.
    {
        CDlgTask dialog(&stored);
        choose(dialog, CDlgTask::IdProject, project);
        EXPECT_EQ(dialog.Entry().IdTauxHoraire, rate);
        choose(dialog, CDlgTask::IdRate, 903);
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(readEntry(id, stored));
    EXPECT_EQ(stored.IdProjet, project);
    EXPECT_EQ(stored.IdActivite, 902);
    EXPECT_EQ(stored.IdTauxHoraire, 903);

    // Empty cells are none, as -1 is: nothing to keep.
    ASSERT_EQ(CBdD().Execute(QStringLiteral("update Taches set IdActivite=NULL, IdTauxHoraire=NULL where Id=%1")
                                 .arg(id)),
              0);
    ASSERT_TRUE(readEntry(id, stored));
    CDlgTask dialog(&stored);
    EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdActivity)->currentText(), Platform::Texts::get(502));
    EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdRate)->currentText(), Platform::Texts::get(185));
    EXPECT_EQ(dialog.Entry().IdActivite, -1);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, -1);
}

TEST_F(CDlgTaskTest, TheAddButtonsWaitForTheirEditors)
{
    {
        CDlgTask dialog(nullptr);
        for (int id : {CDlgTask::IdAddProject, CDlgTask::IdAddActivity, CDlgTask::IdAddRate})
            EXPECT_FALSE(control(dialog, id)->isEnabled()) << id;
    }
    const int rate = saveRate(QStringLiteral("Nuit"), 90.f);
    int editorRuns = 0;
    EntryDialogServices::Registered().newActivity = [&] {
        ++editorRuns;
        return saveActivity(QStringLiteral("Nouvelle"), rate);
    };
    EntryDialogServices::Registered().newRate = [&] { return -1; }; // the editor was cancelled
    CDlgTask dialog(nullptr);
    EXPECT_FALSE(control(dialog, CDlgTask::IdAddProject)->isEnabled());
    ASSERT_TRUE(control(dialog, CDlgTask::IdAddActivity)->isEnabled());
    click(dialog, CDlgTask::IdAddActivity);
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(control<QComboBox>(dialog, CDlgTask::IdActivity)->currentText(), QStringLiteral("Nouvelle"));
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, rate);
    EXPECT_TRUE(control(dialog, CDlgTask::IdOk)->isEnabled());
    click(dialog, CDlgTask::IdAddRate);
    EXPECT_EQ(dialog.Entry().IdTauxHoraire, rate);
}

TEST_F(CDlgTaskTest, EveryControlHasItsTextAndTheSeamAnswersExec)
{
    CTranslationStore store;
    for (int mode : {CDlgTask::EditMode, CDlgTask::DeleteMode}) {
        CDlgTask dialog(mode, nullptr);
        EXPECT_EQ(ControlsWithoutText(&dialog, store, CDlgTask::DialogId), QList<int>()) << mode;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tâche"));
    }
    DialogAnswers<CDlgTask> answers;
    answers.Push(QDialog::Accepted);
    CDlgTask dialog(nullptr);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // No answer left: the test is told, and the dialog is rejected.
    int result = QDialog::Accepted;
    EXPECT_NONFATAL_FAILURE(result = dialog.exec(), "dialog CDlgTask");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(answers.Asked(), 2);
}
TEST_F(CDlgTaskTest, SwitchingTheEndGroupDoesNotWidenTheDialog)
{
    CDlgTask dialog(nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    const int before = dialog.width();
    for (int i = 0; i < 2; ++i) {
        click(dialog, CDlgTask::IdGiveEnd);
        QCoreApplication::processEvents();
        click(dialog, CDlgTask::IdMakeRunning);
        QCoreApplication::processEvents();
    }
    click(dialog, CDlgTask::IdGiveEnd);
    QCoreApplication::processEvents();
    // At most what the end's own row needs, never both states side by side.
    EXPECT_LE(dialog.width(), std::max(before, dialog.minimumSizeHint().width()));
    EXPECT_LT(dialog.width(), before + 40);
}

// The stored entry changed while the dialog was open (the tray paused it,
// another window changed or deleted it): OK tells it with both versions'
// times. "Annuler" writes nothing and stays; "Garder l'enregistrée" closes
// with the stored entry and writes nothing; "Garder la mienne" writes the
// dialog's entry. An entry left as it was is stored without a question,
// and one deleted meanwhile is stored again only on "Oui".
TEST_F(CDlgTaskTest, AnEntryChangedWhileTheDialogIsOpenIsNotWrittenOverInSilence)
{
    namespace A = MessageBoxAnswer;
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const qint64 start = at(Today, 9, 0), paused = at(Today, 9, 45);
    const int id = saveEntry(start, 0, project, -1, QStringLiteral("Rapport"));
    tTacheFull running;
    ASSERT_TRUE(readEntry(id, running));
    const auto stored = [id] {
        tTacheFull e;
        EXPECT_TRUE(readEntry(id, e));
        return QStringLiteral("%1-%2 %3").arg(e.Debut).arg(e.Fin).arg(e.Title);
    };
    MessageBoxAnswers boxes;
    {
        CDlgTask dialog(&running);
        ASSERT_TRUE(CBdD().StopTimeEntry(id, paused)); // the tray's pause
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("Rapport final"));
        boxes.Push(A::Custom1 + 2);
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
        const MessageBoxAnswers::Asked &asked = boxes.AskedBoxes()[0];
        // The titles differ: each version names its records and title.
        EXPECT_EQ(asked.text,
                  QStringLiteral("Cette tâche a été modifiée entre-temps, par le lanceur rapide ou par une autre "
                                 "fenêtre de Zarvo.\n\nTâche enregistrée\u00A0: %1 - %2, Chantier / Rapport\n"
                                 "Votre tâche\u00A0: %1 - En cours…, Chantier / Rapport final\n\n« Garder "
                                 "l'enregistrée » abandonne aussi toutes les modifications faites dans cette fenêtre "
                                 "(dates, projet, activité, taux horaire, titre, notes, facturation).\n\nQuelle "
                                 "version voulez-vous garder\u00A0?")
                      .arg(EntryDateTimeText(start), EntryDateTimeText(paused)));
        ASSERT_EQ(asked.buttons.size(), 3u);
        EXPECT_EQ(asked.buttons[0].caption, QStringLiteral("Garder l'enregistrée"));
        EXPECT_EQ(asked.buttons[1].caption, QStringLiteral("Garder la mienne"));
        EXPECT_EQ(dialog.result(), 0) << "back in the dialog";
        EXPECT_EQ(stored(), QStringLiteral("%1-%2 Rapport").arg(start).arg(paused));

        boxes.Push(A::Custom1);
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Entry().Fin, paused) << "the stored entry given back";
        EXPECT_EQ(stored(), QStringLiteral("%1-%2 Rapport").arg(start).arg(paused)) << "the pause stands";
    }
    {
        CDlgTask dialog(&running);
        ASSERT_TRUE(CBdD().SetTimeEntryTimes(id, start, at(Today, 9, 50)));
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("Rapport final"));
        boxes.Push(A::Custom1 + 1);
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(boxes.AskedBoxes().size(), 3u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored(), QStringLiteral("%1-0 Rapport final").arg(start)) << "the user's own, running again";
    }
    {
        ASSERT_TRUE(readEntry(id, running));
        CDlgTask dialog(&running);
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(boxes.AskedBoxes().size(), 3u) << "unchanged: no question";
    }
    {
        CDlgTask dialog(&running);
        ASSERT_TRUE(CBdD().DeleteTimeEntry(id));
        boxes.Push(A::No);
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(boxes.AskedBoxes().size(), 4u);
        EXPECT_TRUE(boxes.AskedBoxes()[3].text.startsWith(QStringLiteral("Cette tâche a été supprimée entre-temps")));
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(liveEntryCount(), 0);
    }
    {
        ASSERT_TRUE(CBdD().Execute(QStringLiteral("update Taches set Deleted=0 where Id=%1").arg(id)) == 0);
        CDlgTask dialog(&running);
        ASSERT_TRUE(CBdD().DeleteTimeEntry(id));
        boxes.Push(A::Yes);
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(liveEntries(), span(start, 0)) << "stored again";
    }
}

// The changed-meanwhile question as the entry dialog shows it, answered on
// the box itself: Escape and the window's Close answer its Annuler, back to
// the dialog with the user's edits, and nothing is written.
TEST_F(CDlgTaskTest, EscapeAndCloseOnTheChangedMeanwhileBoxGoBackWithTheEditsKept)
{
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const qint64 start = at(Today, 9, 0), paused = at(Today, 9, 45);
    const struct
    {
        const char *how;
        std::function<void(RichMessageBoxDialog &box)> user;
    } answers[] = {
        {"Escape", [](RichMessageBoxDialog &box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"the window's Close", [](RichMessageBoxDialog &box) { box.close(); }},
    };
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.how);
        CBdD().Execute(u"delete from Taches");
        const int id = saveEntry(start, 0, project, -1, QStringLiteral("Rapport"));
        tTacheFull running;
        ASSERT_TRUE(readEntry(id, running));
        CDlgTask dialog(&running);
        dialog.show();
        ASSERT_TRUE(CBdD().StopTimeEntry(id, paused)); // the tray's pause
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("Rapport final"));
        control<QPlainTextEdit>(dialog, CDlgTask::IdNotes)->setPlainText(QStringLiteral("mes notes"));

        MessageBoxAnswers boxes;
        QStringList shown;
        boxes.PushDriven([&](RichMessageBoxDialog &box) {
            for (const MessageBoxButton &button : box.Content().buttons)
                shown << button.caption;
            answer.user(box);
        });
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Garder l'enregistrée"), QStringLiteral("Garder la mienne"),
                                      QStringLiteral("Annuler")}));
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "back in the dialog";
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), QStringLiteral("Rapport final"));
        EXPECT_EQ(control<QPlainTextEdit>(dialog, CDlgTask::IdNotes)->toPlainText(), QStringLiteral("mes notes"));
        tTacheFull stored;
        ASSERT_TRUE(readEntry(id, stored));
        EXPECT_EQ(stored.Fin, paused) << "the pause stands";
        EXPECT_EQ(stored.Title, QStringLiteral("Rapport")) << "nothing written";
    }
}

// What another window or the tray changes while the dialog is open, each
// within the same second as the dialog's read (the clock stands still):
// the whole row is compared, so even one field changed asks, and keeping
// the stored entry leaves the other's change and drops the user's edits.
// The question shows seconds where two times fall in one minute, and the
// records of both versions where these differ.
TEST_F(CDlgTaskTest, AnyFieldChangedMeanwhileIsAskedAboutAndKeepingTheStoredOneLeavesIt)
{
    namespace A = MessageBoxAnswer;
    const int chantier = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int bureau = saveProject(QStringLiteral("Bureau"), 0x80FF40);
    const qint64 nine = at(Today, 9, 0), halfNine = at(Today, 9, 30);
    const struct
    {
        const char *what;
        std::function<bool(int id)> change;
        // The lines of the question's two versions; empty: no question.
        QString storedLine, mineLine;
    } cases[] = {
        {"only the project, by another window", [&](int id) {
             return CBdD().ReassignTimeEntries(bureau, CBdD::Unchanged, CBdD::Unchanged,
                                               QStringLiteral("(%1)").arg(id));
         },
         EntryDateTimeText(nine) + " - " + EntryDateTimeText(halfNine) + ", Bureau / Rapport",
         EntryDateTimeText(nine) + " - " + EntryDateTimeText(halfNine) + ", Chantier / Rapport"},
        {"the end by twenty seconds", [&](int id) { return CBdD().SetTimeEntryTimes(id, nine, halfNine + 20); },
         EntryDateTimeText(nine) + " - " + EntryDateTimeText(halfNine + 20, true),
         EntryDateTimeText(nine) + " - " + EntryDateTimeText(halfNine, true)},
        {"the notes only", [&](int id) {
             tTacheFull e;
             EXPECT_TRUE(readEntry(id, e));
             e.Notes = QStringLiteral("ailleurs");
             return CBdD().SaveTimeEntry(e);
         },
         EntryDateTimeText(nine) + " - " + EntryDateTimeText(halfNine),
         EntryDateTimeText(nine) + " - " + EntryDateTimeText(halfNine)},
        {"stamped again, nothing changed", [&](int id) {
             tTacheFull e;
             EXPECT_TRUE(readEntry(id, e));
             return CBdD().SaveTimeEntry(e);
         },
         QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CBdD().Execute(u"delete from Taches");
        const int id = saveEntry(nine, halfNine, chantier, -1, QStringLiteral("Rapport"));
        tTacheFull opened;
        ASSERT_TRUE(readEntry(id, opened));
        CDlgTask dialog(&opened);
        ASSERT_TRUE(c.change(id));
        tTacheFull theirs;
        ASSERT_TRUE(readEntry(id, theirs));
        control<QPlainTextEdit>(dialog, CDlgTask::IdNotes)->setPlainText(QStringLiteral("mes notes"));

        MessageBoxAnswers boxes;
        if (!c.storedLine.isEmpty())
            boxes.Push(A::Custom1); // keep the stored one
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        tTacheFull after;
        ASSERT_TRUE(readEntry(id, after));
        if (c.storedLine.isEmpty()) {
            EXPECT_TRUE(boxes.AskedBoxes().empty());
            EXPECT_EQ(after.Notes, QStringLiteral("mes notes"));
            continue;
        }
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
        const QString &text = boxes.AskedBoxes()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("Tâche enregistrée\u00A0: ") + c.storedLine + u'\n'))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Votre tâche\u00A0: ") + c.mineLine + u'\n')) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("« Garder l'enregistrée » abandonne aussi toutes les modifications "
                                                 "faites dans cette fenêtre")))
            << text.toStdString();
        EXPECT_EQ(after, theirs) << "the other's change stands, the user's notes are dropped";
        EXPECT_EQ(dialog.Entry(), theirs);
    }
}

// "Keep mine" is a decision on the row as it was then: the overlap question
// cancelled, OK again does not ask again; but a row changed once more
// while the overlap question was open is asked about before the write.
TEST_F(CDlgTaskTest, TheChangedMeanwhileQuestionIsAskedAgainOnlyForANewChange)
{
    namespace A = MessageBoxAnswer;
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const qint64 nine = at(Wednesday, 9, 0), ten = at(Wednesday, 10, 0), eleven = at(Wednesday, 11, 0);
    const qint64 twelve = at(Wednesday, 12, 0);
    const struct
    {
        const char *what;
        // What the other program does while the overlap question is open
        // at the second OK; null: nothing.
        std::function<void(int id)> duringSecondOverlap;
        int secondAnswer; // to a second changed-meanwhile question, or 0 for none
        const char *titleAfter;
    } cases[] = {
        {"unchanged since the decision", nullptr, 0, "mine"},
        {"changed again, the stored one kept",
         [](int id) { ASSERT_TRUE(CBdD().ReassignTimeEntries(-1, CBdD::Unchanged, CBdD::Unchanged,
                                                               QStringLiteral("(%1)").arg(id))); },
         A::Custom1, "theirs"},
        {"changed again, mine kept once more",
         [](int id) { ASSERT_TRUE(CBdD().ReassignTimeEntries(-1, CBdD::Unchanged, CBdD::Unchanged,
                                                               QStringLiteral("(%1)").arg(id))); },
         A::Custom1 + 1, "mine"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CBdD().Execute(u"delete from Taches");
        saveEntry(ten, eleven); // overlapped by the entry moved below
        const int id = saveEntry(nine, ten, project, -1, QStringLiteral("first"));
        tTacheFull opened;
        ASSERT_TRUE(readEntry(id, opened));
        CDlgTask dialog(&opened);
        // The other window renames the entry; the user moves its end over
        // the next entry and retitles it.
        tTacheFull theirs = opened;
        theirs.Title = QStringLiteral("theirs");
        ASSERT_TRUE(CBdD().SaveTimeEntry(theirs));
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("mine"));
        control<QTimeEdit>(dialog, CDlgTask::IdEndTime)->setTime(QTime(12, 0));

        MessageBoxAnswers boxes;
        DialogAnswers<CDlgInsertion> overlap;
        boxes.Push(A::Custom1 + 1); // keep mine
        overlap.Push([](CDlgInsertion &question) {
            click(question, CDlgInsertion::IdCancel);
            return question.result();
        });
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
        ASSERT_EQ(overlap.Asked(), 1);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << "back in the dialog";

        overlap.Push([&](CDlgInsertion &question) {
            if (c.duringSecondOverlap)
                c.duringSecondOverlap(id);
            QTest::mouseClick(question.ChoiceButton(CDlgInsertion::OthersGiveWay), Qt::LeftButton);
            return question.result();
        });
        if (c.secondAnswer != 0)
            boxes.Push(c.secondAnswer);
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(overlap.Asked(), 2);
        EXPECT_EQ(boxes.AskedBoxes().size(), c.secondAnswer != 0 ? 2u : 1u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        tTacheFull after;
        ASSERT_TRUE(readEntry(id, after));
        EXPECT_EQ(after.Title, QString::fromLatin1(c.titleAfter));
        EXPECT_EQ(after.Fin, QString::fromLatin1(c.titleAfter) == QStringLiteral("mine") ? twelve : ten);
    }
}

// The other program changes the entry after the caller read it (the week
// view's double click, the report's "Modifier") and before the dialog is
// built on that copy. The dialog shows the copy, and at OK compares the
// stored row with it: every change is asked about, and keeping the stored
// entry writes nothing, so the tray's stop stays. A deletion in that gap is
// asked about too, and an entry left alone is stored without a question.
TEST_F(CDlgTaskTest, WhatChangedBetweenTheCallersReadAndTheDialogIsAskedAboutAtOk)
{
    namespace A = MessageBoxAnswer;
    const int chantier = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int bureau = saveProject(QStringLiteral("Bureau"), 0x80FF40);
    const qint64 start = at(Today, 9, 0), stop = at(Today, 9, 45);
    const struct
    {
        const char *what;
        // The other program's change, on a connection of its own.
        std::function<bool(int id)> change;
        bool deletes;
    } cases[] = {
        {"the tray stops it", [&](int id) { return CTrayDatabase(path).StopTask(id, stop); }, false},
        {"another window retitles it", [&](int id) {
             tTacheFull e;
             EXPECT_TRUE(readEntry(id, e));
             e.Title = QStringLiteral("Rapport annuel");
             return CBdD(path).SaveTimeEntry(e);
         },
         false},
        {"another window moves it to another project", [&](int id) {
             return CBdD(path).ReassignTimeEntries(bureau, CBdD::Unchanged, CBdD::Unchanged,
                                                   QStringLiteral("(%1)").arg(id));
         },
         false},
        {"another window deletes it", [&](int id) { return CBdD(path).DeleteTimeEntry(id); }, true},
        {"nothing changes", nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CBdD().Execute(u"delete from Taches");
        const int id = saveEntry(start, 0, chantier, -1, QStringLiteral("Rapport"));
        tTacheFull read;
        ASSERT_TRUE(readEntry(id, read)); // the caller's read
        if (c.change) {
            ASSERT_TRUE(c.change(id));
        }
        tTacheFull theirs;
        const bool live = readEntry(id, theirs);

        CDlgTask dialog(&read);
        EXPECT_FALSE(dialog.HasEnd()) << "the dialog shows the copy it was handed";
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), QStringLiteral("Rapport"));
        control<QLineEdit>(dialog, CDlgTask::IdTitle)->setText(QStringLiteral("Rapport final"));
        MessageBoxAnswers boxes;
        if (c.change)
            boxes.Push(c.deletes ? A::No : A::Custom1); // leave the other's change as it is
        click(dialog, CDlgTask::IdOk);

        if (!c.change) {
            EXPECT_TRUE(boxes.AskedBoxes().empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            tTacheFull after;
            ASSERT_TRUE(readEntry(id, after));
            EXPECT_EQ(after.Title, QStringLiteral("Rapport final"));
            EXPECT_EQ(after.Fin, 0);
            continue;
        }
        EXPECT_EQ(boxes.AskedBoxes().size(), 1u) << "the change is asked about";
        if (!boxes.AskedBoxes().empty()) {
            EXPECT_TRUE(boxes.AskedBoxes()[0].text.startsWith(
                c.deletes ? QStringLiteral("Cette tâche a été supprimée entre-temps")
                          : QStringLiteral("Cette tâche a été modifiée entre-temps")))
                << boxes.AskedBoxes()[0].text.toStdString();
        }
        if (live) {
            tTacheFull after;
            ASSERT_TRUE(readEntry(id, after));
            const auto row = [](const tTacheFull &e) {
                return QStringLiteral("%1-%2 %3 %4").arg(e.Debut).arg(e.Fin).arg(e.IdProjet).arg(e.Title);
            };
            EXPECT_EQ(row(after), row(theirs))
                << "nothing written: the other's change stands";
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(liveEntries(), QString()) << "left deleted";
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        }
    }
}

// "Supprimer" compares as OK does: what the other program or another window
// changed since the caller read the entry is asked about, with the entry as
// it is stored now; "Non" deletes nothing and shows the stored entry, which
// a second "Supprimer" then deletes without asking again.
TEST_F(CDlgTaskTest, WhatChangedBeforeSupprimerIsAskedAboutAndNothingDeletedUnasked)
{
    namespace A = MessageBoxAnswer;
    const int chantier = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int bureau = saveProject(QStringLiteral("Bureau"), 0x80FF40);
    const qint64 start = at(Today, 9, 0), stop = at(Today, 9, 45);
    const struct
    {
        const char *what;
        std::function<bool(int id)> change;
        QString shownProject; // the delete mode's project after "Non"
    } cases[] = {
        {"the tray stops it", [&](int id) { return CTrayDatabase(path).StopTask(id, stop); },
         QStringLiteral("Chantier")},
        {"another window retitles it", [&](int id) {
             tTacheFull e;
             EXPECT_TRUE(readEntry(id, e));
             e.Title = QStringLiteral("Rapport annuel");
             return CBdD(path).SaveTimeEntry(e);
         },
         QStringLiteral("Chantier")},
        {"another window moves it to another project", [&](int id) {
             return CBdD(path).ReassignTimeEntries(bureau, CBdD::Unchanged, CBdD::Unchanged,
                                                   QStringLiteral("(%1)").arg(id));
         },
         QStringLiteral("Bureau")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CBdD().Execute(u"delete from Taches");
        const int id = saveEntry(start, 0, chantier, -1, QStringLiteral("Rapport"));
        tTacheFull read;
        ASSERT_TRUE(readEntry(id, read)); // the caller's read
        ASSERT_TRUE(c.change(id));
        tTacheFull theirs;
        ASSERT_TRUE(readEntry(id, theirs));

        CDlgTask dialog(CDlgTask::DeleteMode, &read, nullptr);
        MessageBoxAnswers boxes;
        boxes.Push(A::No);
        click(dialog, CDlgTask::IdDelete);
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u) << "the change is asked about";
        EXPECT_TRUE(boxes.AskedBoxes()[0].text.startsWith(QStringLiteral("Cette tâche a été modifiée entre-temps")))
            << boxes.AskedBoxes()[0].text.toStdString();
        tTacheFull after;
        ASSERT_TRUE(readEntry(id, after)) << "nothing deleted";
        EXPECT_EQ(after, theirs);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdProjectName)->text(), c.shownProject);
        EXPECT_EQ(control<QLineEdit>(dialog, CDlgTask::IdTitle)->text(), theirs.Title);

        // Confirmed on the entry as it is now: deleted, nothing asked.
        click(dialog, CDlgTask::IdDelete);
        EXPECT_EQ(boxes.AskedBoxes().size(), 1u);
        EXPECT_FALSE(readEntry(id, after));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }

    // "Oui" deletes the entry as stored; one deleted meanwhile closes the
    // dialog with nothing asked and nothing written (its row keeps the
    // stamp of the deletion made a minute before, and no undo step is
    // recorded that would change nothing); one unchanged is deleted unasked.
    for (const int answer : {int(A::Yes), 0, -1}) {
        SCOPED_TRACE(answer);
        Platform::Clock::setFixedNow(now());
        CBdD().Execute(u"delete from Taches");
        const int id = saveEntry(start, 0, chantier, -1, QStringLiteral("Rapport"));
        tTacheFull read;
        ASSERT_TRUE(readEntry(id, read));
        if (answer == A::Yes) {
            ASSERT_TRUE(CTrayDatabase(path).StopTask(id, stop));
        } else if (answer == 0) {
            ASSERT_TRUE(CBdD(path).DeleteTimeEntry(id));
            Platform::Clock::setFixedNow(now() + 60);
        }
        quint32 counter = 0;
        ASSERT_TRUE(CDatabaseFile::ReadChangeCounter(path, counter));
        const size_t steps = history.Steps().size();
        const int current = history.Current();
        CDlgTask dialog(CDlgTask::DeleteMode, &read, nullptr);
        MessageBoxAnswers boxes;
        if (answer == A::Yes)
            boxes.Push(A::Yes);
        click(dialog, CDlgTask::IdDelete);
        EXPECT_EQ(boxes.AskedBoxes().size(), answer == A::Yes ? 1u : 0u);
        tTacheFull after;
        EXPECT_FALSE(readEntry(id, after));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        if (answer == 0) {
            quint32 counterAfter = 0;
            ASSERT_TRUE(CDatabaseFile::ReadChangeCounter(path, counterAfter));
            EXPECT_EQ(counterAfter, counter) << "nothing written";
            EXPECT_EQ(history.Steps().size(), steps);
            EXPECT_EQ(history.Current(), current);
        }
    }
    Platform::Clock::setFixedNow(now());
}

// A caller that changes the entry it read before showing it (the pause's
// proposed end, a cut entry pasted at another time) hands in the row as it
// read it: the caller's own change is no change of the other program's,
// while the tray's stop in between is one.
TEST_F(CDlgTaskTest, AnEntryItsCallerChangedIsComparedWithTheRowAsRead)
{
    namespace A = MessageBoxAnswer;
    const int chantier = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const qint64 start = at(Today, 9, 0), stop = at(Today, 9, 30);
    for (const bool trayStops : {false, true}) {
        SCOPED_TRACE(trayStops ? "the tray stops it meanwhile" : "no other change");
        CBdD().Execute(u"delete from Taches");
        const int id = saveEntry(start, 0, chantier, -1, QStringLiteral("Rapport"));
        tTacheFull read;
        ASSERT_TRUE(readEntry(id, read));
        tTacheFull paused = read;
        paused.Fin = now(); // the end the pause proposes
        if (trayStops) {
            ASSERT_TRUE(CTrayDatabase(path).StopTask(id, stop));
        }

        CDlgTask dialog(&paused, nullptr, &read);
        EXPECT_TRUE(dialog.HasEnd());
        MessageBoxAnswers boxes;
        if (trayStops)
            boxes.Push(A::Custom1);
        click(dialog, CDlgTask::IdOk);
        EXPECT_EQ(boxes.AskedBoxes().size(), trayStops ? 1u : 0u);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        tTacheFull after;
        ASSERT_TRUE(readEntry(id, after));
        EXPECT_EQ(after.Fin, trayStops ? stop : now());
    }
}

// A task left running since yesterday 09:15, through a meeting from 14:00
// to 15:00, is given an end of 18:00 yesterday the next morning. The
// question offers to split it around the meeting, as a stop at 18:00 would
// have, and preselects that: Enter stores 09:15-14:00 and 15:00-18:00 with
// the task's fields, the meeting as it was, and one undo puts everything
// back. The other two choices say what they drop, and do it.
TEST_F(CDlgTaskTest, AnEndTypedOverAMeetingSplitsTheTaskAroundIt)
{
    const QDate yesterday = Today.addDays(-1);
    const int project = saveProject(QStringLiteral("Chantier"), 0x4080FF);
    const int activity = saveActivity(QStringLiteral("Rédaction"), 0x80FF80);
    const int talks = saveActivity(QStringLiteral("Réunion"), 0x80FFFF);
    const int rate = saveRate(QStringLiteral("Conseil"), 90.f);
    const auto rows = [] {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(QStringLiteral(
            "select group_concat(r, ' / ') from (select quote(Id)||','||quote(Debut)||','||quote(Fin)||','||"
            "quote(IdProjet)||','||quote(IdActivite)||','||quote(Facture)||','||quote(IdTauxHoraire)||','||"
            "quote(Title)||','||quote(Notes)||','||quote(Deleted)||','||quote(Date_Modif) r from Taches order by Id)"));
        return t.hasRows() ? t->GetCell(0, 0) : QString();
    };
    const auto fields = [](const tTacheFull &e) {
        return std::tuple(e.IdProjet, e.IdActivite, e.IdTauxHoraire, e.Facture, e.Title, e.Notes);
    };
    const qint64 start = at(yesterday, 9, 15), end = at(yesterday, 18, 0);
    const qint64 meetingStart = at(yesterday, 14, 0), meetingEnd = at(yesterday, 15, 0);
    struct Case
    {
        const char *what;
        int choice; // -1: Enter on what the question preselected
        QString after;
    };
    const Case cases[] = {
        {"the split, preselected", -1,
         span(start, meetingStart) + ' ' + span(meetingStart, meetingEnd) + ' ' + span(meetingEnd, end)},
        {"fitting into the longest free time", CDlgInsertion::FitIntoFreeTime,
         span(start, meetingStart) + ' ' + span(meetingStart, meetingEnd)},
        {"the meeting gives way", CDlgInsertion::OthersGiveWay, span(start, end)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CBdD().Execute(u"delete from Taches");
        const int meeting = saveEntry(meetingStart, meetingEnd, -1, talks, QStringLiteral("Point client"));
        const int task = saveEntry(start, 0, project, activity, QStringLiteral("Rapport"), QStringLiteral("chapitre 2"));
        CBdD().Execute(QStringLiteral("update Taches set IdTauxHoraire=%1, Facture=1 where Id=%2").arg(rate).arg(task));
        tTacheFull running;
        ASSERT_TRUE(readEntry(task, running));
        tTacheFull meetingAsSaved;
        ASSERT_TRUE(readEntry(meeting, meetingAsSaved));
        history.Reset();
        const QString before = rows();

        // The next morning the end is typed: yesterday, 18:00.
        CDlgTask dialog(&running);
        click(dialog, CDlgTask::IdGiveEnd);
        control<QDateEdit>(dialog, CDlgTask::IdEndDate)->setDate(yesterday);
        auto *endTime = control<QTimeEdit>(dialog, CDlgTask::IdEndTime);
        endTime->setFocus();
        endTime->selectAll();
        QTest::keyClicks(endTime, QStringLiteral("18:00:00"));
        ASSERT_EQ(dialog.Entry().Fin, end);

        DialogAnswers<CDlgInsertion> answers;
        answers.Push([&](CDlgInsertion &question) {
            question.show();
            EXPECT_TRUE(question.OffersSplit());
            EXPECT_EQ(question.focusWidget(), question.ChoiceButton(CDlgInsertion::SplitAroundOthers));
            EXPECT_EQ(question.Consequence(CDlgInsertion::SplitAroundOthers),
                      QStringLiteral("Ce choix raccourcira la tâche de 1:00 en la coupant en 2 morceaux."));
            EXPECT_EQ(question.Consequence(CDlgInsertion::FitIntoFreeTime),
                      QStringLiteral("Ce choix raccourcira la tâche de 4:00."));
            EXPECT_EQ(question.Consequence(CDlgInsertion::OthersGiveWay),
                      QStringLiteral("Ce choix ôtera 1:00 aux tâches existantes\u00a0: il en supprimera 1 et en "
                                     "raccourcira 0."));
            if (c.choice == -1)
                QTest::keyClick(question.focusWidget(), Qt::Key_Return);
            else
                QTest::mouseClick(question.ChoiceButton(c.choice), Qt::LeftButton);
            return question.result();
        });
        click(dialog, CDlgTask::IdOk);
        ASSERT_EQ(answers.Asked(), 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(liveEntries(), c.after);

        // The task's row keeps the part from its start; every part carries
        // its fields; the meeting stays as it was unless it gave way.
        tTacheFull first;
        ASSERT_TRUE(readEntry(task, first));
        EXPECT_EQ(first.Debut, start);
        CBdD db;
        SQLite::MyTablePtr parts = db.Query(QStringLiteral("select Id from Taches where Deleted=0 and Id<>%1").arg(meeting));
        ASSERT_TRUE(parts);
        for (int r = 0; r < parts->rowCount(); ++r) {
            tTacheFull part;
            ASSERT_TRUE(readEntry(parts->GetCell(r, 0).toInt(), part));
            EXPECT_EQ(fields(part), fields(running)) << part.Id;
        }
        if (c.choice != CDlgInsertion::OthersGiveWay) {
            tTacheFull meetingAfter;
            ASSERT_TRUE(readEntry(meeting, meetingAfter));
            EXPECT_EQ(meetingAfter, meetingAsSaved);
        }

        // One undo step puts everything back.
        ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(rows(), before);
    }
}
