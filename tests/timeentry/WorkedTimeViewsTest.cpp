// The time worked as the calendar window shows it, drawn for real
// offscreen under a moving fixed clock: a task running through a meeting
// counts that time once in the week, day and month views, and a task
// running past midnight shows on the new day at the next refresh, with
// nothing written.
#include "CCalendarCtrl.h"
#include "CChildFrame.h"
#include "CDay.h"
#include "CWeekCtrl.h"
#include "CalendarFixture.h"
#include "WeekGridPlan.h"

#include <QTest>

namespace {

class WorkedTimeViewsTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        storeViews();
    }

    void run(int id, qint64 start)
    {
        host.runningId = id;
        host.runningStart = start;
    }
    // The week or day view's total of `date` and its title, once drawn.
    qint64 dayTotal(const QDate &date)
    {
        vp()->grab();
        for (const tDayColumn &day : view().ShownDays().Days())
            if (day.Date == date)
                return day.total;
        ADD_FAILURE() << "not shown: " << date.toString(Qt::ISODate).toStdString();
        return -1;
    }
    QString titleWith(qint64 total) { return FrameTitle(view().Caption(), config.FormatDuration(total)); }
    // The boxes of entry `id` drawn in the column of `date`.
    int boxesOn(int id, const QDate &date)
    {
        vp()->grab();
        const int column = int(view().ShownDays().First().daysTo(date));
        const tDayColumn &day = view().ShownDays().Day(column);
        int boxes = 0;
        for (const CWeekCtrl::tDrawnBox &box : view().DrawnBoxes())
            boxes += box.entryId == id && box.plan.left >= day.left && box.plan.left < day.right;
        return boxes;
    }
    // The total the month view's cell of `date` shows, once drawn.
    qint64 monthTotal(const QDate &date)
    {
        auto *month = static_cast<CCalendarCtrl *>(frame->Month());
        for (int i = 0; i < 7 * month->Rows(); ++i) {
            if (month->Cell(i)->Date() == date) {
                month->Cell(i)->grab();
                return month->Cell(i)->Total();
            }
        }
        ADD_FAILURE() << "not shown: " << date.toString(Qt::ISODate).toStdString();
        return -1;
    }
};

} // namespace

// A task started at 09:05 runs on through a meeting drawn for 11:01-11:59.
// At 11:30 and at 12:30 every view's day and title read the time worked
// once: 2:25 and 3:25 (2:54 and 4:23 were shown). The task's stop at 12:30
// gives way to the meeting and changes no figure.
TEST_F(WorkedTimeViewsTest, ATaskRunningThroughAMeetingCountsItsTimeOnceInEveryView)
{
    Platform::Clock::setFixedNow(at(Today, 9, 5));
    const int task = saveEntry(at(Today, 9, 5), 0);
    run(task, at(Today, 9, 5));
    Platform::Clock::setFixedNow(at(Today, 10, 0));
    saveEntry(at(Today, 11, 1), at(Today, 11, 59));
    ASSERT_EQ(liveEntryCount(), 2);
    host.current = Today;
    open(QSize(1000, 700));

    const struct
    {
        qint64 now;
        qint64 worked;
    } moments[] = {{at(Today, 11, 30), (2 * 60 + 25) * 60}, {at(Today, 12, 30), (3 * 60 + 25) * 60}};
    for (const auto &m : moments) {
        SCOPED_TRACE(QDateTime::fromSecsSinceEpoch(m.now).toString(u"HH:mm").toStdString());
        Platform::Clock::setFixedNow(m.now);
        frame->SetViewType(CChildFrame::WeekView);
        frame->RefreshRunningTask();
        EXPECT_EQ(dayTotal(Today), m.worked);
        EXPECT_EQ(view().Title(), titleWith(m.worked));
        frame->SetViewType(CChildFrame::DayView);
        EXPECT_EQ(dayTotal(Today), m.worked);
        EXPECT_EQ(frame->windowTitle(), titleWith(m.worked));
        frame->SetViewType(CChildFrame::MonthView);
        frame->RefreshRunningTask();
        EXPECT_EQ(monthTotal(Today), m.worked);
    }

    // Stopped now: the task keeps 09:05-11:01 and 11:59-12:30, the totals
    // stay as they were.
    {
        CBdD db;
        ASSERT_TRUE(db.StopTimeEntry(task, at(Today, 12, 30)));
    }
    run(-1, 0);
    EXPECT_EQ(liveEntryCount(), 3);
    EXPECT_EQ(monthTotal(Today), (3 * 60 + 25) * 60);
    frame->SetViewType(CChildFrame::WeekView);
    EXPECT_EQ(dayTotal(Today), (3 * 60 + 25) * 60);
    EXPECT_EQ(view().Title(), titleWith((3 * 60 + 25) * 60));
}

// A task running since Wednesday 22:00. At 23:50 Thursday shows nothing of
// it; past midnight, with nothing written, the main frame's refresh (its
// 30-second timer, or a wake from standby) shows its part of Thursday, its
// box and its time, in the week, the day and the month view.
TEST_F(WorkedTimeViewsTest, PastMidnightTheViewsShowTheNewDayWithNothingWritten)
{
    const QDate wednesday = Today.addDays(-1);
    Platform::Clock::setFixedNow(at(wednesday, 22, 0));
    const int task = saveEntry(at(wednesday, 22, 0), 0);
    run(task, at(wednesday, 22, 0));
    Platform::Clock::setFixedNow(at(wednesday, 23, 50));
    host.current = wednesday;
    storeViews(CChildFrame::WeekView, 5, 0); // midnight at the top
    open(QSize(1000, 700));
    EXPECT_EQ(dayTotal(wednesday), 110 * 60);
    EXPECT_EQ(dayTotal(Today), 0);
    EXPECT_EQ(boxesOn(task, Today), 0);
    EXPECT_EQ(view().Title(), titleWith(110 * 60));

    Platform::Clock::setFixedNow(at(Today, 0, 20));
    frame->RefreshRunningTask();
    EXPECT_EQ(boxesOn(task, Today), 1);
    EXPECT_EQ(dayTotal(Today), 20 * 60);
    EXPECT_EQ(dayTotal(wednesday), 2 * 3600 - 1);
    EXPECT_EQ(view().Title(), titleWith(2 * 3600 - 1 + 20 * 60));

    // The month view, and the next midnight in the day view of that day.
    frame->SetViewType(CChildFrame::MonthView);
    EXPECT_EQ(monthTotal(Today), 20 * 60);
    const QDate friday = Today.addDays(1);
    Platform::Clock::setFixedNow(at(friday, 0, 30));
    frame->RefreshRunningTask();
    EXPECT_EQ(monthTotal(friday), 30 * 60);
    host.current = friday;
    frame->SetViewType(CChildFrame::DayView);
    EXPECT_EQ(dayTotal(friday), 30 * 60);
    Platform::Clock::setFixedNow(at(friday.addDays(1), 0, 5));
    frame->RefreshRunningTask();
    EXPECT_EQ(dayTotal(friday), 24 * 3600 - 1);
}

// A device's entry, brought into the file by a synchronisation, runs beside
// this computer's: with two running the application keeps no running entry
// of its own, and still the 30-second refresh moves the week view's day
// total and title, and the month view's cell of today, on with the clock
// (they stood at the last drawing).
TEST_F(WorkedTimeViewsTest, TwoEntriesRunningSideBySideFollowTheClockInTheViews)
{
    Platform::Clock::setFixedNow(at(Today, 9, 0));
    saveEntry(at(Today, 9, 0), 0);
    // Written as a synchronisation writes it: nothing of this computer's
    // ends for it.
    ASSERT_EQ(CBdD().Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,"
                                            "Facture,Deleted,Title,Date_Modif,Origine_Modif) values "
                                            "(9001,%1,0,-1,-1,-1,0,0,'',%1,0)")
                                 .arg(at(Today, 9, 30))),
              0);
    run(-1, 0);
    Platform::Clock::setFixedNow(at(Today, 10, 0));
    host.current = Today;
    open(QSize(1000, 700));
    frame->SetViewType(CChildFrame::WeekView);
    EXPECT_EQ(dayTotal(Today), (60 + 30) * 60);

    Platform::Clock::setFixedNow(at(Today, 11, 30));
    frame->RefreshRunningTask();
    EXPECT_EQ(dayTotal(Today), (150 + 120) * 60);
    EXPECT_EQ(view().Title(), titleWith((150 + 120) * 60));

    frame->SetViewType(CChildFrame::MonthView);
    EXPECT_EQ(monthTotal(Today), (150 + 120) * 60);
    QCoreApplication::sendPostedEvents(); // every drawing asked for so far
    Platform::Clock::setFixedNow(at(Today, 12, 0));
    frame->RefreshRunningTask();
    QCoreApplication::sendPostedEvents();
    auto *month = static_cast<CCalendarCtrl *>(frame->Month());
    qint64 shown = -1;
    for (int i = 0; i < 7 * month->Rows(); ++i) {
        if (month->Cell(i)->Date() == Today)
            shown = month->Cell(i)->Total();
    }
    EXPECT_EQ(shown, (180 + 150) * 60) << "today's cell drawn again";
}
