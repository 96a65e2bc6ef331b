// The month view: its rules as tables, and the calendar itself offscreen
// in the calendar window on a database of the test's own.
#include "CCalendarCtrl.h"
#include "CChildFrame.h"
#include "CDataChangedNotifier.h"
#include "CDay.h"
#include "CWeekCtrl.h"
#include "CalendarFixture.h"
#include "EntryMenus.h"
#include "HeaderGradient.h"
#include "MonthLayout.h"
#include "Settings.h"
#include "WidgetIds.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

// Builds the parameters of one entry with Id 1; an end of 0 marks a running entry, as the cases
// below use it.
tTacheParams entryOf(qint64 start, qint64 end)
{
    tTacheParams e;
    e.Id = 1;
    e.Debut = start;
    e.Fin = end;
    return e;
}

} // namespace

TEST(MonthLayout, RowsFollowTheMonthAndTheFirstDayOfTheWeek)
{
    struct Case
    {
        const char *what;
        QDate date;
        int firstDay;
        QDate firstCell;
        int rows;
    };
    // firstDay counts from 1 for Sunday, so 2 is Monday and 7 is Saturday. Rows cover the first
    // cell through the last day of the month, seven cells a row. For March 2026 from Monday, 23
    // February to 31 March is 37 days, so 6 rows; from Saturday, 28 February to 31 March is 32
    // days, so 5.
    const Case cases[] = {
        {"February 2026 from a Sunday, weeks from Sunday", QDate(2026, 2, 14), 1, QDate(2026, 2, 1), 4},
        {"February 2027 from a Monday, weeks from Monday", QDate(2027, 2, 1), 2, QDate(2027, 2, 1), 4},
        {"leap February 2032 from a Sunday", QDate(2032, 2, 29), 1, QDate(2032, 2, 1), 5},
        {"November 2026, 30 days from a Sunday, weeks from Monday", QDate(2026, 11, 30), 2, QDate(2026, 10, 26), 6},
        {"the same from Sunday", QDate(2026, 11, 30), 1, QDate(2026, 11, 1), 5},
        {"March 2026 from Monday", QDate(2026, 3, 25), 2, QDate(2026, 2, 23), 6},
        {"May 2026 from a Friday, weeks from Monday: exactly 35 cells", QDate(2026, 5, 15), 2, QDate(2026, 4, 27), 5},
        {"weeks from Saturday", QDate(2026, 3, 25), 7, QDate(2026, 2, 28), 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first cell is the latest day on or before the 1st that falls on firstDay. February
        // 2026 starts on a Sunday, so from Sunday it is the 1st itself, and its 28 days fill
        // exactly 4 rows.
        EXPECT_EQ(MonthFirstCell(c.date, c.firstDay), c.firstCell);
        EXPECT_EQ(MonthRowCount(c.date, c.firstDay), c.rows);
    }
}

TEST(MonthLayout, TheWheelKeepsTheDayWhereItExists)
{
    // Stepping back clamps the day to the target month's length: 31 March gives 28 February, or 29
    // in the leap year 2028. The year wraps from January back to December.
    const std::pair<QDate, QDate> back[] = {{QDate(2026, 3, 31), QDate(2026, 2, 28)},
                                            {QDate(2028, 3, 31), QDate(2028, 2, 29)},
                                            {QDate(2026, 1, 15), QDate(2025, 12, 15)}};
    for (const auto &[from, to] : back)
        EXPECT_EQ(StepMonthKeepingDay(from, -1), to);
    EXPECT_EQ(StepMonthKeepingDay(QDate(2026, 12, 31), +1), QDate(2027, 1, 31));
    // Forward stepping clamps the same way: 31 January gives 28 February.
    EXPECT_EQ(StepMonthKeepingDay(QDate(2026, 1, 31), +1), QDate(2026, 2, 28));
}

TEST(MonthLayout, ADayCountsOnlyThePartsOfEntriesInsideIt)
{
    const QDate day(2026, 3, 24);
    // Now is 10:00 on the day after `day`. Running entries count up to it, and nothing after it
    // counts.
    const qint64 now = at(day.addDays(1), 10, 0);
    struct Case
    {
        const char *what;
        std::vector<tTacheParams> entries;
        QDate day;
        qint64 total;
    };
    // A day runs from 00:00 to 23:59:59, so 22:00 to midnight counts 7199 while 00:00 to 02:00 of
    // the next day counts the full 7200. Time covered by two entries at once counts only once: the
    // task running from 09:05 gives 23:59:59 minus 9:05, and the meeting inside it adds nothing. A
    // running entry that starts after now counts 0, not a negative amount.
    const std::vector<Case> cases = {
        {"22:00 to 02:00, the first day", {entryOf(at(day, 22, 0), at(day.addDays(1), 2, 0))}, day, 7199},
        {"22:00 to 02:00, the second day", {entryOf(at(day, 22, 0), at(day.addDays(1), 2, 0))}, day.addDays(1), 7200},
        {"running since the day before, the day before", {entryOf(at(day, 20, 0), 0)}, day, 4 * 3600 - 1},
        {"running since the day before, today", {entryOf(at(day, 20, 0), 0)}, day.addDays(1), 10 * 3600},
        {"running for two days, the middle day", {entryOf(at(day.addDays(-1), 20, 0), 0)}, day, 86400 - 1},
        {"running today from a later start", {entryOf(at(day.addDays(1), 11, 0), 0)}, day.addDays(1), 0},
        {"two entries", {entryOf(at(day, 8, 0), at(day, 9, 0)), entryOf(at(day, 10, 0), at(day, 10, 30))}, day, 5400},
        // The time worked: a meeting planned for later counts nothing
        // before it is under way, one in progress up to now.
        {"planned for later today", {entryOf(at(day.addDays(1), 11, 0), at(day.addDays(1), 12, 0))}, day.addDays(1),
         0},
        {"in progress", {entryOf(at(day.addDays(1), 9, 30), at(day.addDays(1), 10, 30))}, day.addDays(1), 1800},
        // A task running since 09:05 through a meeting at 11:01-11:59,
        // now 10:00 the next day: the task's time counts once.
        {"running through a meeting", {entryOf(at(day, 9, 5), 0), entryOf(at(day, 11, 1), at(day, 11, 59))}, day,
         (24 * 3600 - 1) - 9 * 3600 - 5 * 60},
        {"running through a meeting, the next day",
         {entryOf(at(day, 9, 5), 0), entryOf(at(day.addDays(1), 8, 0), at(day.addDays(1), 9, 0))}, day.addDays(1),
         10 * 3600},
        // The last spring Sunday before now.
        {"the spring Sunday, 01:30 to 03:30", {entryOf(at(QDate(2025, 3, 30), 1, 30), at(QDate(2025, 3, 30), 3, 30))},
         QDate(2025, 3, 30), 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MonthDayTotal(c.entries, c.day, now), c.total);
    }
}

TEST(MonthLayout, CellsGradientAndTodaysCell)
{
    // 700 x 520: columns of 100, rows of 100 under the 20-pixel header.
    const QSize client(700, 520);
    // The arguments are row, column, row count and client size. Rows are (520 - 20) / 5 = 100
    // high. Each cell starts one pixel below its row's top line, and columns after the first also
    // start one pixel right of theirs. So column 0 is 100 wide and the others are 99.
    EXPECT_EQ(MonthCellRect(0, 0, 5, client), QRect(0, 21, 100, 99));
    EXPECT_EQ(MonthCellRect(1, 3, 5, client), QRect(301, 121, 99, 99));
    EXPECT_EQ(MonthCellRect(4, 6, 5, client), QRect(601, 421, 99, 99));
    const QSize odd(705, 527); // the last row and column take the rest
    // 705 / 7 gives columns of 100, and (527 - 20) / 6 gives rows of 84. The last column gets 105
    // pixels and the last row 507 - 5 x 84 = 87, each minus the one-pixel line.
    EXPECT_EQ(MonthCellRect(5, 6, 6, odd), QRect(601, 21 + 5 * 84, 105 - 1, 507 - 5 * 84 - 1));

    // Red sits in the low byte, green in the next and blue, always 255, in the third. Between 0
    // and 100, red rises by 75 and green by 50, so 40 adds 30 to red and 20 to green.
    EXPECT_EQ(HeaderGradientColor(0), 0xFFCDB4u);   // red 180, green 205
    EXPECT_EQ(HeaderGradientColor(100), 0xFFFFFFu); // red 255, green 255
    EXPECT_EQ(HeaderGradientColor(40), quint32(180 + 30) | quint32(205 + 20) << 8 | 0xFF0000u);

    const QDate first(2026, 2, 23);
    // The index is the number of days from the first cell. It is -1 when that falls before the
    // first cell or at or past the cell count, so day 35 of 35 cells is out.
    EXPECT_EQ(TodayCellIndex(first, first, 42), 0);
    // 29 March is 34 days after 23 February even though one of those days is 23 hours long, so the
    // index counts calendar days, not elapsed time.
    EXPECT_EQ(TodayCellIndex(first, QDate(2026, 3, 29), 42), 34); // across the spring change
    EXPECT_EQ(TodayCellIndex(first, QDate(2026, 3, 30), 35), -1);
    EXPECT_EQ(TodayCellIndex(first, first.addDays(-1), 42), -1);
}

namespace {

class MonthViewTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        storeViews(3);
    }
    void TearDown() override
    {
        // The presenter is reset because a test's lambda captures that test's locals by reference
        // and must not outlive it.
        EntryMenus::SetPresenter({});
        CalendarWindowFixture::TearDown();
    }
    void show() { open(); }
    CCalendarCtrl &month() { return *static_cast<CCalendarCtrl *>(frame->Month()); }
    // The cell of a date of the shown month (weeks from Monday 23 February).
    CDay &cell(const QDate &date) { return *month().Cell(int(QDate(2026, 2, 23).daysTo(date))); }
};

} // namespace

TEST_F(MonthViewTest, TheMonthOfTheCurrentDateFromTheCache)
{
    const int id = saveEntry(at(Monday, 9, 0), at(Monday, 11, 0), -1, -1, QStringLiteral("Revue"));
    show();
    EXPECT_EQ(month().Rows(), 6);
    EXPECT_EQ(month().Cell(0)->Date(), QDate(2026, 2, 23));
    EXPECT_EQ(month().Cell(41)->Date(), QDate(2026, 4, 5));
    // Cell 35 starts the sixth row, which is shown because March 2026 needs 6 rows.
    EXPECT_TRUE(month().Cell(35)->isVisible());
    EXPECT_EQ(frame->windowTitle(), config.FormatMonthYear(host.current));
    // The cache holds every shown cell, from the leading February days to the trailing April ones,
    // not just the month's own days.
    EXPECT_TRUE(host.cache.IsCached(QDate(2026, 2, 23)));
    EXPECT_TRUE(host.cache.IsCached(QDate(2026, 4, 5)));
    cell(Monday).grab();
    // The total is read after grab has painted the cell: 09:00 to 11:00 is 7200 seconds.
    EXPECT_EQ(cell(Monday).Total(), 7200);
    // y 30 falls on the first entry row, index 0; y 10 hits no row.
    EXPECT_EQ(cell(Monday).HitTest(QPoint(40, 30)), 0);
    EXPECT_EQ(cell(Monday).HitTest(QPoint(40, 10)), -1);

    // Hovering an entry gives its tooltip.
    mouse(QEvent::MouseMove, QPoint(40, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier, &cell(Monday));
    EXPECT_TRUE(month().ToolTip().label.startsWith(QStringLiteral("Revue\n")));
    mouse(QEvent::MouseMove, QPoint(40, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier, &cell(Monday));
    EXPECT_TRUE(month().ToolTip().label.isEmpty());

    // A row click selects the entry, for the week view too.
    QTest::mouseClick(&cell(Monday), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    EXPECT_EQ(host.selectedId, id);
    // The week view is switched to only to grab its viewport, then the month view comes back. The
    // pixel inside the entry's 10:00 to 11:00 hour shows the selection made in the month view.
    frame->SetViewType(CChildFrame::WeekView);
    const QImage week = frame->Week()->viewport()->grab().toImage();
    frame->SetViewType(CChildFrame::MonthView);
    const CWeekGeometry &g = frame->Week()->Geometry();
    EXPECT_EQ(pixel(week, 65 + 60, g.GridTop() + 10 * g.hourHeight + 50), 0x45C7F0u);
    // Beside the rows: nothing selected.
    QTest::mouseClick(&cell(Monday), Qt::LeftButton, Qt::NoModifier, QPoint(40, cell(Monday).height() - 3));
    EXPECT_EQ(host.selectedId, -1);

    // A header click makes the day current; the wheel moves the month.
    QTest::mouseClick(&cell(QDate(2026, 3, 31)), Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(host.current, QDate(2026, 3, 31));
    // A wheel delta of +120 steps one month back, keeping the day where it exists: 31 March
    // becomes 28 February.
    QWheelEvent up(QPointF(300, 300), month().mapToGlobal(QPointF(300, 300)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&month(), &up);
    EXPECT_EQ(host.current, QDate(2026, 2, 28));
    // From Monday, 26 January to 28 February is 34 days, so 5 rows.
    EXPECT_EQ(month().Rows(), 5); // February 2026, from Monday 26 January
    EXPECT_EQ(frame->windowTitle(), config.FormatMonthYear(QDate(2026, 2, 28)));
}

TEST_F(MonthViewTest, ACrowdedDayScrollsKeepingTheLastPageFull)
{
    // Twelve 4-minute entries start 5 minutes apart, more than the cell can show at once.
    for (int i = 0; i < 12; ++i)
        saveEntry(at(Monday, 8, i * 5), at(Monday, 8, i * 5 + 4));
    show();
    CDay &day = cell(Monday);
    const int visible = day.VisibleRows();
    ASSERT_LT(visible, 12);
    EXPECT_TRUE(day.ScrollBar()->isVisible());
    // The maximum is entries minus visible rows, so the last page is always full. A value of 100
    // clamps to it.
    EXPECT_EQ(day.ScrollBar()->maximum(), 12 - visible);
    day.ScrollBar()->setValue(100);
    EXPECT_EQ(day.ScrollPos(), 12 - visible);
    // The row at y 30 now holds the first visible entry, whose index equals the scroll position.
    EXPECT_EQ(day.HitTest(QPoint(40, 30)), 12 - visible);
    // A new date starts from the first entry.
    day.SetDate(Monday);
    EXPECT_EQ(day.ScrollPos(), 0);
    // An invalid date is refused with false and the cell keeps its date.
    EXPECT_FALSE(day.SetDate(QDate()));
    EXPECT_EQ(day.Date(), Monday);
}

TEST_F(MonthViewTest, TheContextMenuAndTheMonthsCommands)
{
    const int id = saveEntry(at(Monday, 9, 0), at(Monday, 10, 0));
    const int running = saveEntry(at(Today, 8, 0), 0);
    show();
    std::vector<std::vector<int>> menus;
    std::vector<std::vector<bool>> enabled;
    int choose = 0;
    // The presenter stands in for showing the menu. It records each action's command id (0 for
    // separators) and whether it is enabled, then returns the action whose id equals `choose`.
    // While `choose` is 0 it returns none, so nothing runs.
    EntryMenus::SetPresenter([&](QMenu &menu, const QPoint &) -> QAction * {
        std::vector<int> ids;
        std::vector<bool> on;
        QAction *chosen = nullptr;
        for (QAction *a : menu.actions()) {
            ids.push_back(a->isSeparator() ? 0 : WidgetIds::CommandId(a));
            on.push_back(a->isEnabled());
            if (!a->isSeparator() && WidgetIds::CommandId(a) == choose)
                chosen = a;
        }
        menus.push_back(ids);
        enabled.push_back(on);
        return chosen;
    });
    const auto contextMenu = [](CDay &day, const QPoint &p) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, day.mapToGlobal(p));
        QCoreApplication::sendEvent(&day, &event);
    };
    // The menu on an empty spot of Tuesday has no entry under it. It makes that day the context
    // day.
    contextMenu(cell(Monday.addDays(1)), QPoint(40, 60));
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0], (std::vector<int>{32899, 32900, 32902, 0, 32967, 0, 32910, 32904, 32906}));
    // Cut, copy and paste are the week view's only.
    EXPECT_EQ(enabled[0], (std::vector<bool>{true, false, false, true, false, true, false, false, false}));
    EXPECT_EQ(month().ContextDay(), Monday.addDays(1));

    contextMenu(cell(Monday), QPoint(40, 30));
    // A click on an entry selects it, and the first item differs between the finished entry and
    // the running one.
    EXPECT_EQ(menus[1].front(), 32997);
    EXPECT_EQ(host.selectedId, id);
    contextMenu(cell(Today), QPoint(40, 30));
    EXPECT_EQ(menus[2].front(), 32921);
    EXPECT_EQ(host.selectedId, running);

    // "Ajouter une tâche" on the day clicked at the current time: running
    // today, an hour long on a day before.
    choose = EntryMenus::Add;
    contextMenu(cell(Today), QPoint(40, 60));
    contextMenu(cell(Monday.addDays(2)), QPoint(40, 60));
    ASSERT_EQ(host.dialogs.size(), 2u);
    EXPECT_EQ(host.dialogs[0].entry.Debut, at(Today, 10, 0));
    EXPECT_EQ(host.dialogs[0].entry.Fin, 0);
    EXPECT_EQ(host.dialogs[1].entry.Debut, at(Monday.addDays(2), 10, 0));
    EXPECT_EQ(host.dialogs[1].entry.Fin, at(Monday.addDays(2), 11, 0));

    // Double clicks: the entry's dialog, the day view from the header.
    host.dialogAnswers = {[](tTacheFull &) { return true; }};
    QTest::mouseDClick(&cell(Monday), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    ASSERT_EQ(host.dialogs.size(), 3u);
    EXPECT_EQ(host.dialogs[2].entry.Id, id);
    EXPECT_EQ(host.current, Monday);
    QTest::mouseDClick(&cell(Monday), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(host.dayViews, 1);
}

TEST_F(MonthViewTest, TheRunningRefreshRepaintsTodaysCellWithoutReading)
{
    const int running = saveEntry(at(Today, 8, 0), 0);
    // The host is told which entry runs and since when, so the frame can refresh it.
    host.runningId = running;
    host.runningStart = at(Today, 8, 0);
    show();
    cell(Today).grab();
    // From 08:00 up to the fixed 10:00 is 2 hours.
    EXPECT_EQ(cell(Today).Total(), 2 * 3600);
    Platform::Clock::setFixedNow(at(Today, 10, 30));
    // With the clock moved to 10:30, the refresh repaints today's cell and its total grows by 1800
    // seconds.
    frame->RefreshRunningTask();
    cell(Today).grab();
    EXPECT_EQ(cell(Today).Total(), 2 * 3600 + 1800);
}
