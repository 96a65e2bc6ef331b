// The calendar window in the real main frame: opened at start-up as the
// main document, reloaded by the frame's refreshes, switched by the view
// commands, and taking the entry commands of the main menu.
#include "AppFixture.h"
#include "CCalendarCtrl.h"
#include "CCalendarHost.h"
#include "CChildFrame.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDay.h"
#include "CDayCache.h"
#include "CDlgInsertion.h"
#include "CDlgTask.h"
#include "CMainFrame.h"
#include "CViewAnimInsert.h"
#include "CWeekCtrl.h"
#include "DialogAnswers.h"
#include "EntryMenus.h"
#include "LocalTime.h"
#include "PowerEvents.h"
#include "WidgetIds.h"
#include "tElement.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMdiArea>
#include <QTabBar>
#include <QTest>

namespace {

// Fixture with the real main frame whose start-up opens the calendar window, with the clock fixed
// at Now and Anne as the user; the week's columns and today's slot are worked out from that fixed
// clock.
class CalendarWindowTest : public AppFixture
{
protected:
    // The order matters: the clock is fixed and the calendar hook set before InitInstance, so the
    // week that start-up shows already holds 5 March. clearBoxes then empties what start-up
    // showed, so each test's box checks see only its own messages.
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(Now);
        addUser(QStringLiteral("Anne"));
        // Start-up calls openCalendar, which opens the calendar window;
        // TheCalendarIsTheMainDocument expects it to be the only subwindow afterwards.
        app->Startup().openCalendar = [this] { CCalendarHost::OpenCalendar(*app); };
        ASSERT_TRUE(app->InitInstance());
        clearBoxes();
    }
    // Dereferenced without a check, so it relies on the InitInstance that SetUp asserted.
    CMainFrame &frame() { return *app->MainFrame(); }
    // A point on today's column (Tuesday 5 March) at `minutes` past midnight.
    QPoint onToday(int minutes)
    {
        // Same arithmetic as on(), but without the check that the point lies inside the viewport;
        // callers assert that themselves where it matters.
        CWeekCtrl &week = *calendar()->Week();
        const CWeekGeometry &g = week.Geometry();
        const int column = int(week.ShownDays().First().daysTo(QDate(2024, 3, 5)));
        // Day columns start at x = 65 and are (width - 64) / 7 pixels wide; the + 20 lands inside
        // the column. Example: a 764-pixel viewport gives 100-pixel columns, so with Tuesday as
        // column 1, x = 65 + 100 + 20 = 185; with hourHeight 40, 7:25 gives y = GridTop + 445 * 40
        // / 60 = GridTop + 296 (integer division).
        return QPoint(65 + column * ((week.viewport()->width() - 64) / 7) + 20,
                      g.GridTop() + minutes * g.hourHeight / 60);
    }
    // A point on the column of `date` at `minutes` past midnight.
    QPoint on(const QDate &date, int minutes)
    {
        CWeekCtrl &week = *calendar()->Week();
        const CWeekGeometry &g = week.Geometry();
        // daysTo gives the column index counted from the first shown day. It is negative or above
        // 6 for a date outside the shown week, and the point then falls outside the grid.
        const int column = int(week.ShownDays().First().daysTo(date));
        const QPoint point(65 + column * ((week.viewport()->width() - 64) / 7) + 20,
                           g.GridTop() + minutes * g.hourHeight / 60);
        // A point below the visible part would click on nothing; this check makes that a visible
        // failure rather than a silent no-op.
        EXPECT_LT(point.y(), week.viewport()->height());
        return point;
    }
    static qint64 at(const QDate &date, int h, int m)
    {
        // QDateTime with no time spec is local time, so these values match Now only in the zone
        // the suite runs in.
        return QDateTime(date, QTime(h, m)).toSecsSinceEpoch();
    }
    // qobject_cast yields null if the frame's calendar window is not a CChildFrame; the first test
    // asserts it is not null.
    CChildFrame *calendar() { return qobject_cast<CChildFrame *>(frame().CalendarFrame()); }
    QAction *command(int id) { return frame().Commands().Action(id); }
    // Stores through CBdD::SaveTimeEntry, the path the application itself uses, so the write's own
    // notices reach the views. An end of 0 makes a running entry.
    static int saveEntry(qint64 start, qint64 end)
    {
        tTacheFull e;
        e.Debut = start;
        e.Fin = end;
        CBdD db;
        EXPECT_TRUE(db.SaveTimeEntry(e));
        // The new id is read back as the highest live Id, so this relies on the saved row getting
        // the largest Id among undeleted rows. It returns -1 when the query yields no rows.
        SQLite::MyTablePtr t = db.Query(QStringLiteral("select max(Id) from Taches where Deleted=0"));
        return t.hasRows() ? t->GetCell(0, 0).toInt() : -1;
    }

    // Tuesday 5 March 2024, 10:00 in Paris.
    static constexpr qint64 Now = 1709629200;
};

} // namespace

// The calendar is the single MDI subwindow, shown as a week holding today. It refuses to close,
// shows no close button on its tab, and answers the view commands.
TEST_F(CalendarWindowTest, TheCalendarIsTheMainDocument)
{
    ASSERT_NE(calendar(), nullptr);
    EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(frame().MdiArea()->currentSubWindow(), calendar());
    EXPECT_EQ(calendar()->ViewType(), CChildFrame::WeekView);
    const QDate first = calendar()->Week()->ShownDays().First();
    // Together these bound the first shown day to 28 February through 5 March, so today is in the
    // shown week whatever weekday the week starts on.
    EXPECT_LE(first, QDate(2024, 3, 5));
    EXPECT_GT(first, QDate(2024, 2, 27));
    // grab() renders the viewport off screen, running its paint path before the state it produces
    // is read.
    calendar()->Week()->viewport()->grab();
    EXPECT_TRUE(calendar()->windowTitle().startsWith(calendar()->Week()->Caption()));
    // close() returning false means the window declined the close request.
    EXPECT_FALSE(calendar()->close());
    const auto *tabs = frame().MdiArea()->findChild<QTabBar *>();
    ASSERT_NE(tabs, nullptr);
    const QWidget *closeButton = tabs->tabButton(0, QTabBar::RightSide);
    // tabButton returns null when the tab has no button at all; either a missing or a hidden
    // button passes.
    EXPECT_TRUE(!closeButton || !closeButton->isVisible()) << "no close button on the calendar's tab";

    // The view commands switch it.
    command(32802)->trigger();
    EXPECT_EQ(calendar()->ViewType(), CChildFrame::MonthView);
    EXPECT_TRUE(command(32802)->isChecked());
    // After 32800, the day view shows today itself as its first day, not the start of the week.
    command(32800)->trigger();
    EXPECT_EQ(calendar()->ViewType(), CChildFrame::DayView);
    EXPECT_EQ(calendar()->Week()->ShownDays().First(), QDate(2024, 3, 5));
}

// A stored write reloads the shown week with no explicit reload. The frame's timer redraws the
// week only while a running entry is on screen.
TEST_F(CalendarWindowTest, AStoredChangeAndTheTimerReachTheShownView)
{
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    // Today's cached count is read before and after the save; the change from 0 to 1 comes only
    // from the write's notice.
    EXPECT_EQ(app->DayCache().GetCount(QDate(2024, 3, 5)), 0);
    // 9:00 to 9:50, a finished entry.
    const int id = saveEntry(Now - 3600, Now - 600);
    EXPECT_EQ(app->DayCache().GetCount(QDate(2024, 3, 5)), 1) << "the write's notice reloaded the week";

    // The 30-second refresh draws the week again only with a running
    // entry on screen.
    week.viewport()->grab();
    const int drawn = week.RedrawCount();
    frame().OnTimer();
    week.viewport()->grab();
    // With only finished entries shown, the timer tick causes no redraw.
    EXPECT_EQ(week.RedrawCount(), drawn);
    // End 0 starts a running entry at 9:55. RefreshCurrentEntry has the application read it as its
    // current entry before the next tick.
    saveEntry(Now - 300, 0);
    CBdD().RefreshCurrentEntry();
    week.viewport()->grab();
    const int again = week.RedrawCount();
    frame().OnTimer();
    week.viewport()->grab();
    // Exactly one redraw for one tick with a running entry on screen.
    EXPECT_EQ(week.RedrawCount(), again + 1);
    (void)id;
}

// A task running since Tuesday 22:00 past midnight, with nothing written:
// the frame's 30-second timer brings Wednesday's part of it into the week
// and the time worked; a wake from standby after another night does so at
// once, without waiting for the timer.
TEST_F(CalendarWindowTest, TheTimerAndAWakeMoveTheViewsOnToTheNewDay)
{
    const QDate tuesday(2024, 3, 5);
    Platform::Clock::setFixedNow(at(tuesday, 22, 0));
    // Saved at 22:00 with end 0: the entry still runs when the clock moves on, and nothing else is
    // written afterwards.
    const int task = saveEntry(at(tuesday, 22, 0), 0);
    Platform::Clock::setFixedNow(at(tuesday, 23, 50));
    frame().OnTimer();
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    EXPECT_EQ(app->DayCache().GetCount(tuesday), 1);
    EXPECT_EQ(app->DayCache().GetCount(tuesday.addDays(1)), 0);
    EXPECT_EQ(app->CurrentEntry().Entry.Id, task);
    // 22:00 to 23:50 is 110 minutes.
    EXPECT_EQ(app->CurrentEntry().Elapsed, 110 * 60);

    Platform::Clock::setFixedNow(at(tuesday.addDays(1), 0, 20));
    // Past midnight the tick alone brings Wednesday into the cache, although no row changed.
    frame().OnTimer();
    EXPECT_EQ(app->DayCache().GetCount(tuesday.addDays(1)), 1) << "read again with nothing written";
    week.viewport()->grab();
    // The day index is counted from the first shown day. Wednesday's total counts only its own
    // part of the running entry: 00:00 to 00:20, 1200 seconds.
    EXPECT_EQ(week.ShownDays().Day(int(week.ShownDays().First().daysTo(tuesday.addDays(1)))).total, 20 * 60);
    // 22:00 to 00:20 is 140 minutes in all.
    EXPECT_EQ(app->CurrentEntry().Elapsed, 140 * 60);

    // A night in standby: woken on Thursday, the views follow at once.
    auto *power = frame().findChild<Platform::PowerEvents *>();
    ASSERT_NE(power, nullptr);
    Platform::Clock::setFixedNow(at(tuesday.addDays(2), 8, 30));
    // Before the resume, Thursday has not been read, though the clock is already there.
    EXPECT_EQ(app->DayCache().GetCount(tuesday.addDays(2)), 0);
    emit power->resumed();
    EXPECT_EQ(app->DayCache().GetCount(tuesday.addDays(2)), 1);
    week.viewport()->grab();
    // Thursday's total runs from midnight to 8:30, the running entry's part on that day: 8 * 3600
    // + 30 * 60 = 30600 seconds.
    EXPECT_EQ(week.ShownDays().Day(int(week.ShownDays().First().daysTo(tuesday.addDays(2)))).total,
              8 * 3600 + 30 * 60);
}

// The time the running task has worked, which the project tracking adds to
// its project's, leaves out a meeting it runs through, at the timer's
// ticks as after a write: the stop would store it so.
TEST_F(CalendarWindowTest, TheRunningTaskCountsItsOwnTimeBesideAMeeting)
{
    const QDate tuesday(2024, 3, 5);
    Platform::Clock::setFixedNow(at(tuesday, 9, 5));
    // The task runs from 9:05; a meeting from 11:01 to 11:59 is then written at 10:00.
    const int task = saveEntry(at(tuesday, 9, 5), 0);
    Platform::Clock::setFixedNow(at(tuesday, 10, 0));
    saveEntry(at(tuesday, 11, 1), at(tuesday, 11, 59));
    ASSERT_EQ(app->CurrentEntry().Entry.Id, task);
    // 9:05 to 10:00 is 55 minutes, already worked out at the write of the meeting, with no tick.
    EXPECT_EQ(app->CurrentEntry().Elapsed, 55 * 60);
    Platform::Clock::setFixedNow(at(tuesday, 11, 30));
    frame().OnTimer();
    // At 11:30 the task has 9:05 to 11:01, 116 minutes; the half hour since 11:01 belongs to the
    // meeting and is left out.
    EXPECT_EQ(app->CurrentEntry().Elapsed, 116 * 60);
    Platform::Clock::setFixedNow(at(tuesday, 12, 30));
    frame().OnTimer();
    // At 12:30 the time since the meeting's 11:59 end is added: 116 + 31 = 147 minutes.
    EXPECT_EQ(app->CurrentEntry().Elapsed, (116 + 31) * 60);
    CBdD().RefreshCurrentEntry();
    // A fresh read of the database gives the same figure the timer ticks reached.
    EXPECT_EQ(app->CurrentEntry().Elapsed, (116 + 31) * 60);
}

TEST_F(CalendarWindowTest, TheEntryCommandsFollowTheSelection)
{
    // 7:00 to 7:50 today.
    const int id = saveEntry(Now - 3 * 3600, Now - 2 * 3600 - 600); // 7:00 to 7:50
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    // Before any selection, every entry command in this set is greyed.
    for (int c : {32900, 32902, 32904, 32910, 32912})
        EXPECT_FALSE(command(c)->isEnabled()) << c;

    // A click on the entry selects it.
    const CWeekGeometry &g = week.Geometry();
    const int column = int(week.ShownDays().First().daysTo(QDate(2024, 3, 5)));
    const QPoint at(65 + column * ((week.viewport()->width() - 64) / 7) + 20,
                    g.GridTop() + 7 * g.hourHeight + g.hourHeight / 2);
    ASSERT_LT(at.y(), week.viewport()->height());
    // The pointer is moved to the point first, as a real pointer would be, before the click.
    QTest::mouseMove(week.viewport(), at);
    QTest::mouseClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(week.CurrentEntry().Id, id);
    for (int c : {32900, 32902, 32904, 32910})
        EXPECT_TRUE(command(c)->isEnabled()) << c;
    // 32912 stays greyed until 32904 fills the clipboard; the lines below check both the enabling
    // and the clipboard id.
    EXPECT_FALSE(command(32912)->isEnabled());
    command(32904)->trigger();
    EXPECT_TRUE(command(32912)->isEnabled());
    EXPECT_EQ(week.ClipboardId(), id);
}

TEST_F(CalendarWindowTest, TheEntryDialogsAndTheOverlapQuestionAreTheApplicationsOwn)
{
    const int first = saveEntry(Now - 3 * 3600, Now - 2 * 3600 - 600); // 7:00 to 7:50
    const int second = saveEntry(Now - 3600, Now);                     // 9:00 to 10:00
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    const QPoint grip = onToday(7 * 60 + 25);
    ASSERT_LT(grip.y(), week.viewport()->height());
    QTest::mouseMove(week.viewport(), grip);
    QTest::mouseClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, grip);
    ASSERT_EQ(week.CurrentEntry().Id, first);

    // "Modifier" of the main menu: the time entry dialog on the selection.
    {
        // Each block has its own DialogAnswers, so Asked() counts only that step's dialogs. The
        // pushed handler answers the next CDlgTask in place of the user.
        DialogAnswers<CDlgTask> answers;
        answers.Push([first](CDlgTask &dialog) {
            EXPECT_EQ(dialog.Mode(), CDlgTask::EditMode);
            EXPECT_EQ(dialog.Entry().Id, first);
            // Rejecting leaves the entry as stored, so the drag below starts from 7:00 to 7:50.
            return int(QDialog::Rejected);
        });
        command(32900)->trigger();
        EXPECT_EQ(answers.Asked(), 1);
    }

    // A move onto the other entry asks how to store it: the other gives way.
    {
        DialogAnswers<CDlgInsertion> answers;
        answers.Push([](CDlgInsertion &dialog) {
            // Clicking the OthersGiveWay button sets the dialog's result, and the handler passes
            // that result back as the answer.
            QTest::mouseClick(dialog.ChoiceButton(CDlgInsertion::OthersGiveWay), Qt::LeftButton);
            return dialog.result();
        });
        const QPoint to = onToday(9 * 60 + 25);
        ASSERT_LT(to.y(), week.viewport()->height());
        QTest::mousePress(week.viewport(), Qt::LeftButton, Qt::NoModifier, grip);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(week.viewport(), grip + (to - grip) * step / 4);
        QTest::mouseRelease(week.viewport(), Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(answers.Asked(), 1);
        tTacheFull moved;
        ASSERT_TRUE(CBdD().GetTimeEntry(first, moved));
        EXPECT_EQ(moved.Debut, Now - 3600);
        // Moved two hours, from 7:00 to 7:50 to 9:00 to 9:50 (Now - 3600 to Now - 600); the 9:00
        // to 10:00 entry gave way.
        EXPECT_EQ(moved.Fin, Now - 600);
    }

    // "Supprimer": the same dialog in its delete mode, which deletes.
    week.viewport()->grab();
    // The moved entry is still selected after the drag, so the delete command is enabled.
    ASSERT_TRUE(command(32902)->isEnabled());
    {
        DialogAnswers<CDlgTask> answers;
        answers.Push([](CDlgTask &dialog) {
            EXPECT_EQ(dialog.Mode(), CDlgTask::DeleteMode);
            // The Control returned for IdDelete is cast to a button for the click.
            QTest::mouseClick(static_cast<QAbstractButton *>(dialog.Control(CDlgTask::IdDelete)), Qt::LeftButton);
            return dialog.result();
        });
        command(32902)->trigger();
        EXPECT_EQ(answers.Asked(), 1);
    }
    SQLite::MyTablePtr deleted = CBdD().Query(QStringLiteral("select Deleted from Taches where Id=%1").arg(first));
    ASSERT_TRUE(deleted.hasRows());
    // The delete sets Deleted to 1 and keeps the row.
    EXPECT_EQ(deleted->GetCell(0, 0).toInt(), 1);
    // With the selection gone, delete is greyed again.
    EXPECT_FALSE(command(32902)->isEnabled());
    (void)second;
}

// The week view's own question is the application's, with its third
// choice: an entry's end dragged over a meeting is split around it when
// Enter takes the choice preselected.
TEST_F(CalendarWindowTest, AnEndDraggedOverAMeetingIsSplitByTheQuestionsPreselectedChoice)
{
    // 6:00 to 7:00, with a meeting from 7:30 to 8:00 after it.
    const int task = saveEntry(Now - 4 * 3600, Now - 3 * 3600);          // 6:00 to 7:00
    const int meeting = saveEntry(Now - 2 * 3600 - 1800, Now - 2 * 3600); // 7:30 to 8:00
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    // hourHeight / 20 pixels is three minutes. Pressing that far above the 7:00 line grips the
    // entry's end edge rather than its body.
    const int nearEdge = week.Geometry().hourHeight / 20;
    const QPoint grip = onToday(7 * 60) - QPoint(0, nearEdge);
    // The end is dragged to three minutes short of 9:00; the expected rows show it stored as 9:00.
    const QPoint to = onToday(9 * 60) - QPoint(0, nearEdge);
    ASSERT_LT(to.y(), week.viewport()->height());
    DialogAnswers<CDlgInsertion> answers;
    answers.Push([](CDlgInsertion &dialog) {
        // Shown so that a focus widget exists. Return on it then takes the choice the dialog
        // preselected, which the check on OffersSplit expects to be the split.
        dialog.show();
        EXPECT_TRUE(dialog.OffersSplit());
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        return dialog.result();
    });
    QTest::mouseMove(week.viewport(), grip);
    QTest::mousePress(week.viewport(), Qt::LeftButton, Qt::NoModifier, grip);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(week.viewport(), grip + (to - grip) * step / 4);
    QTest::mouseRelease(week.viewport(), Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(answers.Asked(), 1);
    SQLite::MyTablePtr rows = CBdD().Query(
        u"select group_concat(Id||':'||Debut||'-'||Fin, ' ') from (select * from Taches where Deleted=0 order by Debut)");
    ASSERT_TRUE(rows.hasRows());
    // Three rows: the task cut at the meeting's 7:30 start, the meeting unchanged from 7:30 to
    // 8:00, and a new row (id meeting + 3) from 8:00 to the dragged 9:00 end.
    EXPECT_EQ(rows->GetCell(0, 0), QStringLiteral("%1:%2-%3 %4:%3-%5 %6:%5-%7")
                                       .arg(task)
                                       .arg(Now - 4 * 3600)
                                       .arg(Now - 2 * 3600 - 1800)
                                       .arg(meeting)
                                       .arg(Now - 2 * 3600)
                                       .arg(meeting + 3)
                                       .arg(Now - 3600));
}

TEST_F(CalendarWindowTest, NothingOfOneDatabaseIsActedOnInAnother)
{
    // Two users whose first entries have the same id, at other hours.
    const int anne = app->Users().GetCurrentId();
    const int bruno = addUser(QStringLiteral("Bruno"));
    // This save lands in Bruno's database: the switch back to Anne below, and the read from
    // Bruno's file at the end, show that addUser left Bruno current.
    const int brunos = saveEntry(Now + 2 * 3600, Now + 3 * 3600); // 12:00 to 13:00
    ASSERT_TRUE(app->SwitchUser(anne));
    const int annes = saveEntry(Now - 3 * 3600, Now - 2 * 3600 - 600); // 7:00 to 7:50
    // Each user's database numbers its rows on its own, so both first entries share one id; any
    // action carried over by id alone would hit the other user's row.
    ASSERT_EQ(annes, brunos);
    // Opens the named user's file through databaseOf, so it reads either database whichever user
    // is current.
    const auto stored = [this](const QString &user, int id) {
        tTacheFull e;
        EXPECT_TRUE(CBdD(databaseOf(user)).GetTimeEntry(id, e));
        return std::pair(e.Debut, e.Fin);
    };

    // Anne's entry selected, copied, and held in a drag when the user
    // changes.
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    const QPoint grip = onToday(7 * 60 + 25);
    QTest::mouseMove(week.viewport(), grip);
    QTest::mouseClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, grip);
    command(32904)->trigger();
    ASSERT_EQ(week.ClipboardId(), annes);
    ASSERT_TRUE(command(32912)->isEnabled());
    const QPoint to = onToday(9 * 60 + 25);
    QTest::mousePress(week.viewport(), Qt::LeftButton, Qt::NoModifier, grip);
    // A ten-pixel move with the button held starts the drag, which is still under way when the
    // user changes.
    QTest::mouseMove(week.viewport(), grip + QPoint(0, 10));
    ASSERT_TRUE(week.IsDragActive());
    ASSERT_TRUE(app->SwitchUser(bruno));

    // The switch ends the drag and empties both the clipboard and the selection, so none of Anne's
    // ids survive into Bruno's view.
    EXPECT_FALSE(week.IsDragActive());
    EXPECT_EQ(week.ClipboardId(), -1);
    EXPECT_EQ(week.CurrentEntry().Id, -1);
    for (int c : {32900, 32902, 32904, 32910, 32912})
        EXPECT_FALSE(command(c)->isEnabled()) << c;
    // The rest of the drag stores nothing; paste and the keys open nothing.
    {
        DialogAnswers<CDlgTask> dialogs;
        DialogAnswers<CDlgInsertion> questions;
        QTest::mouseMove(week.viewport(), to);
        QTest::mouseRelease(week.viewport(), Qt::LeftButton, Qt::NoModifier, to);
        command(32912)->trigger();
        command(32900)->trigger();
        command(32902)->trigger();
        QTest::keyClick(week.viewport(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(week.viewport(), Qt::Key_Delete);
        EXPECT_EQ(dialogs.Asked(), 0);
        EXPECT_EQ(questions.Asked(), 0);
    }
    EXPECT_EQ(stored(QStringLiteral("Bruno"), brunos), std::pair(Now + 2 * 3600, Now + 3 * 3600));
    // Neither row moved: Bruno's entry with the same id is untouched, and so is Anne's entry that
    // was dragged.
    EXPECT_EQ(stored(QStringLiteral("Anne"), annes), std::pair(Now - 3 * 3600, Now - 2 * 3600 - 600));

    // A restore drops the selection and the clipboard as well (what it
    // replaces is kept in the backup folder first).
    app->Configuration().backupFolder = TestFolders::root() + QStringLiteral("/backups/");
    ASSERT_TRUE(QDir().mkpath(app->Configuration().backupFolder));
    const QString backup = TestFolders::root() + QStringLiteral("/bruno-backup.sdb");
    // vacuum into writes a complete copy of the current (Bruno's) open database; Execute returns 0
    // on success.
    ASSERT_EQ(CBdD().Execute(QStringLiteral("vacuum into '%1'").arg(backup)), 0);
    week.viewport()->grab();
    const QPoint noon = onToday(12 * 60 + 25);
    QTest::mouseMove(week.viewport(), noon);
    // 12:25 lies inside Bruno's 12:00 to 13:00 entry.
    QTest::mouseClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, noon);
    command(32910)->trigger();
    // 32910 puts the selected entry on the clipboard, as the id check shows.
    ASSERT_EQ(week.ClipboardId(), brunos);
    ASSERT_TRUE(app->RestoreBackup(backup).restored);
    EXPECT_EQ(week.ClipboardId(), -1);
    for (int c : {32900, 32902, 32912})
        EXPECT_FALSE(command(c)->isEnabled()) << c;
    // After the restore the week is read from the restored file, which holds Bruno's 12:00 entry.
    EXPECT_EQ(app->DayCache().GetCount(QDate(2024, 3, 5)), 1) << "the restored week is shown";
}

// Both writes and the undo share one timestamp second, so the week cannot tell the states apart by
// time. The undone and redone states must still reach the cache.
TEST_F(CalendarWindowTest, AnUndoAfterTwoWritesInOneSecondShowsTheUndoneState)
{
    // The clock stands still: both writes and the undo stamp one second.
    const int id = saveEntry(Now - 3 * 3600, Now - 2 * 3600); // 7:00 to 8:00
    // Moves the same row to 9:00 to 10:00 as a second write.
    ASSERT_TRUE(CBdD().SetTimeEntryTimes(id, Now - 3600, Now)); // 9:00 to 10:00
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    // Reads the day cache that the week draws from, not the database, and returns 0 if today has
    // no entry.
    const auto shownStart = [this] {
        const tTacheParams *e = app->DayCache().GetEntry(QDate(2024, 3, 5), 0);
        return e ? e->Debut : 0;
    };
    ASSERT_EQ(shownStart(), Now - 3600);

    ASSERT_TRUE(command(32942)->isEnabled());
    command(32942)->trigger();
    EXPECT_EQ(shownStart(), Now - 3 * 3600) << "the week shows the entry back at 7:00";
    command(32943)->trigger();
    EXPECT_EQ(shownStart(), Now - 3600) << "and again at 9:00 after the redo";
}

TEST_F(CalendarWindowTest, AnEntryAddedOnAnotherDayThanTodayIsFinishedAndStopsAtTheNextOne)
{
    const QDate monday(2024, 3, 4); // today is Tuesday 5 March, 10:00
    saveEntry(at(monday, 8, 30), at(monday, 9, 0));
    CWeekCtrl &week = *calendar()->Week();
    week.viewport()->grab();
    std::vector<tTacheFull> opened;
    DialogAnswers<CDlgTask> dialogs;
    // Records the entry each new-entry dialog opens on and rejects it, so nothing is stored and
    // each opening sees the same grid.
    const auto record = [&opened](CDlgTask &dialog) {
        opened.push_back(dialog.Entry());
        return int(QDialog::Rejected);
    };
    // Four answers for the four ways of adding below; a fifth opening would find none left.
    for (int i = 0; i < 4; ++i)
        dialogs.Push(record);

    // A double click on empty grid: up to the next entry, or an hour.
    QTest::mouseDClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, on(monday, 8 * 60));
    // "Ajouter une tâche" of the context menu.
    EntryMenus::SetPresenter([](QMenu &menu, const QPoint &) -> QAction * {
        for (QAction *action : menu.actions()) {
            if (WidgetIds::CommandId(action) == EntryMenus::Add)
                return action;
        }
        // Returning null picks nothing, as if the menu were dismissed.
        return nullptr;
    });
    const QPoint seven = on(monday, 7 * 60);
    QTest::mousePress(week.viewport(), Qt::RightButton, Qt::NoModifier, seven);
    QTest::mouseRelease(week.viewport(), Qt::RightButton, Qt::NoModifier, seven);
    // Today's slot still starts a running entry.
    QTest::mouseDClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, on(QDate(2024, 3, 5), 7 * 60));
    // The month view's "Ajouter une tâche" on Monday, at the time of day of now.
    command(32802)->trigger();
    CCalendarCtrl &month = *calendar()->Month();
    // The month's cells are searched for Monday, and the context menu event is sent straight to
    // that cell's widget.
    for (int i = 0; i < CCalendarCtrl::CellCount; ++i) {
        CDay *day = month.Cell(i);
        if (day->Date() != monday)
            continue;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 60), day->mapToGlobal(QPoint(40, 60)));
        QCoreApplication::sendEvent(day, &event);
    }
    EntryMenus::SetPresenter({});

    ASSERT_EQ(opened.size(), 4u);
    // In order: Monday 8:00 ends at the 8:30 entry; Monday 7:00 gets a full hour, as the next
    // entry is more than an hour away; today at 7:00 runs; the month cell gives Monday at now's
    // 10:00, for an hour.
    const std::pair<qint64, qint64> expected[] = {
        {at(monday, 8, 0), at(monday, 8, 30)},
        {at(monday, 7, 0), at(monday, 8, 0)},
        {at(QDate(2024, 3, 5), 7, 0), 0},
        {at(monday, 10, 0), at(monday, 11, 0)},
    };
    for (size_t i = 0; i < opened.size(); ++i) {
        // -1 marks a new, unsaved entry in every case.
        EXPECT_EQ(opened[i].Id, -1) << i;
        EXPECT_EQ(std::pair(opened[i].Debut, opened[i].Fin), expected[i]) << i;
    }
}

// A new entry on a slot later today, by a double click or "Ajouter une
// tâche", ends at the start of the next entry within the hour: OK stores
// it beside that entry without the overlap question, and both stand as
// they are.
TEST_F(CalendarWindowTest, ANewEntryLaterTodayStopsAtTheNextOneAndOKAsksNothing)
{
    const QDate today(2024, 3, 5); // 10:00 now
    // A meeting from 11:00 to 12:00, half an hour after the 10:30 slot used below.
    const int meeting = saveEntry(at(today, 11, 0), at(today, 12, 0));
    tElement project;
    project.Nom = QStringLiteral("Chantier");
    {
        CBdD db;
        ASSERT_TRUE(db.SaveProject(&project, nullptr));
        // LoadProjects reloads the projects, so the dialog's list holds the new one. The week is
        // then reloaded by hand.
        db.LoadProjects(-1, nullptr);
    }
    CWeekCtrl &week = *calendar()->Week();
    week.Reload();
    week.viewport()->grab();
    const QPoint slot = on(today, 10 * 60 + 30);
    // Pairs a label with the action that opens the dialog, so both ways run the same checks.
    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"a double click", [&] { QTest::mouseDClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, slot); }},
        {"Ajouter une tâche",
         [&] {
             EntryMenus::SetPresenter([](QMenu &menu, const QPoint &) -> QAction * {
                 for (QAction *action : menu.actions()) {
                     if (WidgetIds::CommandId(action) == EntryMenus::Add)
                         return action;
                 }
                 return nullptr;
             });
             QTest::mousePress(week.viewport(), Qt::RightButton, Qt::NoModifier, slot);
             QTest::mouseRelease(week.viewport(), Qt::RightButton, Qt::NoModifier, slot);
             EntryMenus::SetPresenter({});
         }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        std::pair<qint64, qint64> shown;
        DialogAnswers<CDlgTask> dialogs;
        DialogAnswers<CDlgInsertion> questions;
        dialogs.Push([&](CDlgTask &dialog) {
            shown = {dialog.Entry().Debut, dialog.Entry().Fin};
            // The project picked from its list, as OK needs one.
            auto *projects = qobject_cast<QComboBox *>(dialog.Control(CDlgTask::IdProject));
            EXPECT_NE(projects, nullptr);
            if (projects) {
                projects->showPopup();
                QAbstractItemView *list = projects->view();
                // findData gives the row holding project.Id; the click goes to the centre of that
                // row in the open popup.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(projects->findData(project.Id), 0)).center());
            }
            QTest::mouseClick(static_cast<QAbstractButton *>(dialog.Control(CDlgTask::IdOk)), Qt::LeftButton);
            return dialog.result();
        });
        w.open();
        ASSERT_EQ(dialogs.Asked(), 1);
        // Stopped at the meeting's 11:00 start, not a full hour to 11:30.
        EXPECT_EQ(shown, std::pair(at(today, 10, 30), at(today, 11, 0)));
        EXPECT_EQ(questions.Asked(), 0);
        // The message, which calls front(), is built only when the check fails, that is, when
        // boxes() is not empty.
        EXPECT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
        SQLite::MyTablePtr rows =
            CBdD().Query(u"select group_concat(Debut||'-'||Fin, ' ') from (select * from Taches where Deleted=0 "
                         u"order by Debut)");
        ASSERT_TRUE(rows.hasRows());
        // %2 appears twice: the new entry ends at 11:00, exactly where the meeting starts, so the
        // two rows touch without overlapping.
        EXPECT_EQ(rows->GetCell(0, 0), QStringLiteral("%1-%2 %2-%3")
                                           .arg(at(today, 10, 30))
                                           .arg(at(today, 11, 0))
                                           .arg(at(today, 12, 0)));
        // Removed by SQL behind the application's back, so the cache must be marked and the week
        // reloaded before the next way runs on the same slot.
        ASSERT_EQ(CBdD().Execute(QStringLiteral("delete from Taches where Id<>%1").arg(meeting)), 0);
        app->DayCache().MarkForReload();
        week.Reload();
        week.viewport()->grab();
    }
}

TEST_F(CalendarWindowTest, TheEntryDialogOpensOnWhatIsStoredNow)
{
    const QDate today(2024, 3, 5);
    const int id = saveEntry(Now - 3 * 3600, Now - 2 * 3600 - 600); // 7:00 to 7:50
    // Set by plain SQL, so the cache has to be marked and the week reloaded before it shows
    // 'Avant'.
    ASSERT_EQ(CBdD().Execute(QStringLiteral("update Taches set Title='Avant' where Id=%1").arg(id)), 0);
    app->DayCache().MarkForReload();
    CWeekCtrl &week = *calendar()->Week();
    week.Reload();
    week.viewport()->grab();
    ASSERT_EQ(app->DayCache().GetEntry(today, 0)->Title, QStringLiteral("Avant"));
    // The other program changes the title; the calendar has not read it.
    const auto otherProgram = [this](const QString &sql) {
        SQLite::CmyDataBase other;
        ASSERT_EQ(other.Open(databaseOf(QStringLiteral("Anne"))), 0);
        ASSERT_EQ(other.Execute(sql), 0);
    };
    otherProgram(QStringLiteral("update Taches set Title='Après' where Id=%1").arg(id));
    // The cache still holds the old title; the dialog checks below show what the openers read.
    ASSERT_EQ(app->DayCache().GetEntry(today, 0)->Title, QStringLiteral("Avant"));

    QStringList titles;
    DialogAnswers<CDlgTask> dialogs;
    // One answer for each of the two openings; the third opening further down must find no dialog.
    for (int i = 0; i < 2; ++i) {
        dialogs.Push([&titles](CDlgTask &dialog) {
            titles << dialog.Entry().Title;
            return int(QDialog::Rejected);
        });
    }
    QTest::mouseDClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, onToday(7 * 60 + 25));
    command(32802)->trigger();
    CDay *cell = nullptr;
    for (int i = 0; i < CCalendarCtrl::CellCount; ++i) {
        if (calendar()->Month()->Cell(i)->Date() == today)
            cell = calendar()->Month()->Cell(i);
    }
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(app->DayCache().GetEntry(today, 0)->Title, QStringLiteral("Avant"));
    // A double click inside today's month cell opens its entry, as the two titles show.
    QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    // Both the week and the month openers show 'Après': each reads the stored row when it opens,
    // not the cached one.
    EXPECT_EQ(titles, QStringList({QStringLiteral("Après"), QStringLiteral("Après")}));

    // Deleted meanwhile: no dialog, and the entry leaves the view.
    otherProgram(QStringLiteral("update Taches set Deleted=1 where Id=%1").arg(id));
    // The cache still counts the deleted entry before the opening attempt.
    ASSERT_EQ(app->DayCache().GetCount(today), 1);
    QTest::mouseDClick(cell, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(dialogs.Asked(), 2);
    // The attempt finds the row gone, opens no dialog and drops the entry from the day.
    EXPECT_EQ(app->DayCache().GetCount(today), 0);
}

// The entry dialog compares the stored entry at OK with the row its caller
// read. A cut entry pasted on another day is the program's own change of
// that row before the dialog: OK stores it without asking whether another
// program changed the entry.
TEST_F(CalendarWindowTest, ACutEntryPastedElsewhereIsStoredWithoutAQuestion)
{
    const QDate monday(2024, 3, 4);
    const int cut = saveEntry(at(monday, 7, 0), at(monday, 7, 50));
    {
        // A project, which OK needs.
        tElement project;
        project.Nom = QStringLiteral("Chantier");
        CBdD db;
        ASSERT_TRUE(db.SaveProject(&project, nullptr));
        db.LoadProjects(-1, nullptr);
        // Books the cut entry to the new project, leaving its activity and rate as they are; the
        // last argument is the list of entry ids in parentheses.
        ASSERT_TRUE(db.ReassignTimeEntries(project.Id, CBdD::Unchanged, CBdD::Unchanged,
                                           QStringLiteral("(%1)").arg(cut)));
    }
    CWeekCtrl &week = *calendar()->Week();
    week.Reload();
    week.viewport()->grab();
    const QPoint entry = on(monday, 7 * 60 + 25);
    QTest::mouseMove(week.viewport(), entry);
    QTest::mouseClick(week.viewport(), Qt::LeftButton, Qt::NoModifier, entry);
    ASSERT_EQ(week.CurrentEntry().Id, cut);
    // Cut through the week's own command. The paste below goes on the current date, so that date
    // is moved to Tuesday first.
    week.OnCommand(EntryMenus::Cut);
    app->SetCurrentDate(QDate(2024, 3, 5), true);
    DialogAnswers<CDlgTask> dialogs;
    dialogs.Push([](CDlgTask &dialog) {
        QTest::mouseClick(static_cast<QAbstractButton *>(dialog.Control(CDlgTask::IdOk)), Qt::LeftButton);
        return dialog.result();
    });
    // The paste opens the entry dialog, which is answered with OK.
    week.OnCommand(EntryMenus::PasteOnCurrentDate); // today, Tuesday, at 7:00
    EXPECT_EQ(dialogs.Asked(), 1);
    tTacheFull pasted;
    ASSERT_TRUE(CBdD().GetTimeEntry(cut, pasted));
    // The same id now from Tuesday 7:00 to 7:50: the pasted row is the cut row moved, not a copy.
    EXPECT_EQ(pasted.Debut, Now - 3 * 3600);
    EXPECT_EQ(pasted.Fin, Now - 2 * 3600 - 600);
    // No box at all, so in particular no question whether another program changed the entry.
    EXPECT_TRUE(boxes().empty()) << boxes().front().text.toStdString();
}

TEST_F(CalendarWindowTest, UndoAndRedoAnswerTheDesktopsKeys)
{
    // Undo has one shortcut; redo has two, Ctrl+Y and Ctrl+Shift+Z.
    EXPECT_EQ(command(32942)->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(command(32943)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    const int id = saveEntry(Now - 3 * 3600, Now - 2 * 3600);
    // The write happened outside a command, so the command states are updated for undo to be
    // enabled.
    app->UpdateCommandStates();
    CWeekCtrl &week = *calendar()->Week();
    frame().activateWindow();
    // Qt's default shortcut context fires only in the active window, so the frame must be active
    // before the keys are sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    week.setFocus();
    const auto live = [id] {
        tTacheFull e;
        // False once the undo has taken the row away.
        return CBdD().GetTimeEntry(id, e);
    };
    QTest::keyClick(week.viewport(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(live()) << "Ctrl+Z undid the write";
    QTest::keyClick(week.viewport(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(live()) << "Ctrl+Y redid it";
    QTest::keyClick(week.viewport(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_FALSE(live());
    QTest::keyClick(week.viewport(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(live()) << "Ctrl+Shift+Z redid it";
}
