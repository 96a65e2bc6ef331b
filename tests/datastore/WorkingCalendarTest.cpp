/*
 * Tests CConfiguration's working-calendar arithmetic: which dates are worked, how much working
 * time lies between two instants, where adding working time lands, the next working instant, unit
 * conversion and week numbering. Each test starts from the fixture's Monday-to-Friday calendar and
 * may change days off, worked weekdays, booked intervals or periods before querying. Expected
 * instants are built from local wall-clock times with at(), so cases read as calendar times. Many
 * checks pair additions with durations, so the two operations must agree, also across both clock
 * changes and the repeated autumn hour. A walk with no working time ahead must return its start
 * and report failure.
 */
#include "CConfiguration.h"
#include "Clock.h"
#include "LocalTime.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <limits>

// Every case runs under TZ=Europe/Paris. In 2026 the clocks go forward on
// Sunday 29 March and back on Sunday 25 October; 5 January and 2 March 2026
// are Mondays.
namespace {

// Converts a local date and wall-clock time to seconds since the epoch; with the defaults it gives
// that day's local midnight.
qint64 at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::LocalTime).toSecsSinceEpoch();
}

// Renders an instant as local ISO time, used only in failure messages.
std::string show(qint64 t)
{
    return Platform::LocalTime::toLocal(t).toString(Qt::ISODate).toStdString();
}

constexpr qint64 H = 3600;

// Monday to Friday, 8:00-12:00 and 13:00-17:00.
class WorkingCalendar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Periods are minutes from midnight, start and end separated by commas, each ended by a
        // semicolon: 480-720 and 780-1020 give 8:00-12:00 and 13:00-17:00, 8 hours a day.
        config.workingDays.ParseDay(0, u"480,720;780,1020;");
        // Every test calls this after changing periods and before any query.
        config.workingDays.UpdateTotals();
    }
    // Replaces the set at index 0, which days fall back to, and works all seven weekdays.
    void WorkEveryDay(const char16_t *periods)
    {
        config.workingDays.ParseDay(0, periods);
        config.workingDays.UpdateTotals();
        config.workDays.fill(true);
    }
    CConfiguration config;
};

} // namespace

TEST_F(WorkingCalendar, WorkingDays)
{
    // A fresh configuration works five weekdays.
    EXPECT_EQ(config.CountWorkingWeekdays(), 5);
    EXPECT_TRUE(config.IsWorkingDay(QDate(2026, 3, 2)));
    EXPECT_FALSE(config.IsWorkingDay(QDate(2026, 3, 7)));
    // An invalid date is never a working day.
    EXPECT_FALSE(config.IsWorkingDay(QDate()));
    // With the same start and end the range covers one day; false marks it off.
    config.daysOff.SetRange(QDate(2026, 3, 3), QDate(2026, 3, 3), false);
    EXPECT_FALSE(config.IsWorkingDay(QDate(2026, 3, 3)));
    // A worked weekday whose own set is empty has no working time.
    config.workingDays.ParseDay(4, u"");
    // Without this, Wednesday would fall back to the default periods and still be worked.
    config.workingDays.Set(4).useDefault = false;
    config.workingDays.UpdateTotals();
    EXPECT_FALSE(config.IsWorkingDay(QDate(2026, 3, 4)));
    // Weekday 2 with the default periods, 9:00 to 14:00: 9-12 gives 3 h and 13-14 gives 1 h.
    EXPECT_EQ(config.GetWeekdayWorkingSeconds(2, 9 * H, 14 * H), 4 * H);
    // An index outside the weekday sets gives no working time.
    EXPECT_EQ(config.GetWeekdayWorkingSeconds(9, 0, 86400), 0);
}

TEST_F(WorkingCalendar, Durations)
{
    // GetWorkingDuration counts from t2 to t1, so a later t1 gives a positive result.
    struct Case { const char *name; qint64 t1, t2, expected; };
    // Traced: Friday 16:00 to Monday 9:00 is one hour each side; 23 March to 3 April holds ten
    // worked days, unaffected by the short Sunday, which is not worked.
    const Case cases[] = {
        {"same instant", at(2026, 3, 2, 10), at(2026, 3, 2, 10), 0},
        {"one working day", at(2026, 3, 2, 17), at(2026, 3, 2, 8), 8 * H},
        {"t2 after t1 is negative", at(2026, 3, 2, 8), at(2026, 3, 2, 17), -8 * H},
        {"across lunch", at(2026, 3, 2, 13, 30), at(2026, 3, 2, 10, 30), 2 * H},
        {"before work to after work", at(2026, 3, 2, 22), at(2026, 3, 2, 6), 8 * H},
        {"over a weekend", at(2026, 3, 9, 9), at(2026, 3, 6, 16), 2 * H},
        {"weekend only", at(2026, 3, 8, 23), at(2026, 3, 7, 1), 0},
        {"one week", at(2026, 3, 9, 8), at(2026, 3, 2, 8), 40 * H},
        {"one year", at(2027, 1, 4, 8), at(2026, 1, 5, 8), 52 * 40 * H},
        {"across the spring change", at(2026, 3, 30, 9), at(2026, 3, 27, 16), 2 * H},
        {"across the autumn change", at(2026, 10, 26, 9), at(2026, 10, 23, 16), 2 * H},
        {"a spring-change week", at(2026, 4, 3, 17), at(2026, 3, 23, 8), 10 * 8 * H},
    };
    for (const Case &c : cases)
        EXPECT_EQ(config.GetWorkingDuration(c.t1, c.t2), c.expected) << c.name;
}

TEST_F(WorkingCalendar, DurationsWithDaysOff)
{
    // The week from Monday 8:00 to Friday 17:00 loses Wednesday's 8 h: 40 - 8 = 32 h.
    config.daysOff.SetRange(QDate(2026, 3, 4), QDate(2026, 3, 4), false);
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 6, 17), at(2026, 3, 2, 8)), 32 * H);
    // Wednesday as first or last day counts nothing either.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 5, 8), at(2026, 3, 4, 9)), 0);
    // Only Tuesday's last hour counts; Wednesday adds nothing.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 4, 15), at(2026, 3, 3, 16)), H);
    // Three weeks off in the middle of a year.
    config.daysOff.SetRange(QDate(2026, 8, 3), QDate(2026, 8, 23), false);
    // Besides Wednesday 4 March, 3 to 23 August runs Monday to Sunday and removes three whole
    // weeks of 40 h.
    EXPECT_EQ(config.GetWorkingDuration(at(2027, 1, 4, 8), at(2026, 1, 5, 8)), (52 * 40 - 8 - 3 * 40) * H);
}

TEST_F(WorkingCalendar, DaylightSavingSundayWorked)
{
    // workDays counts Sunday at index 0.
    config.workDays[0] = true; // Sundays too
    // Saturday noon to Monday noon: the whole Sunday and Monday morning, on
    // the day that has 23 hours and the day that has 25.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 30, 12), at(2026, 3, 28, 12)), 12 * H);
    // Sunday's 8 h plus Monday's 4 h morning; periods are counted on the wall clock, so the
    // 25-hour day counts no more.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 10, 26, 12), at(2026, 10, 24, 12)), 12 * H);
    // Sunday 9:00-14:00: 3 h plus 1 h, with the same lunch break.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 29, 14), at(2026, 3, 29, 9)), 4 * H);
    // Three hours from Friday 16:00 end on Sunday at 10:00, nine hours after
    // that Sunday's midnight.
    const qint64 sunday = config.AddWorkingTime(at(2026, 3, 27, 16), 3 * H);
    // One hour is left on Friday, Saturday is skipped, and Sunday 8:00-10:00 takes the other two.
    EXPECT_EQ(sunday, at(2026, 3, 29, 10)) << show(sunday);
    // The wall clock skips 2:00-3:00, so 10:00 is nine real hours after midnight.
    EXPECT_EQ(sunday - Platform::LocalTime::midnight(QDate(2026, 3, 29)), 9 * H);
    // The same three hours end at 10:00 on the 25-hour Sunday too.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 10, 23, 16), 3 * H), at(2026, 10, 25, 10));
    // 2:30 on the spring Sunday is before the first period, so the result is that period's start.
    EXPECT_EQ(config.NextWorkingTime(at(2026, 3, 29, 2, 30)), at(2026, 3, 29, 8));

    // A Sunday period starting at 2:30, a time the spring change skips:
    // working time is counted on the wall clock, and a wall-clock time in
    // the skipped hour stands for 3:00, two hours after midnight.
    config.workingDays.ParseDay(1, u"150,300;");
    // Sunday's own set, index 1, now runs 2:30 to 5:00 (150 to 300 minutes).
    config.workingDays.UpdateTotals();
    const qint64 midnight = Platform::LocalTime::midnight(QDate(2026, 3, 29));
    // 0:30 is before the period, and its start at 2:30 does not exist that day, so it is met at
    // 3:00.
    EXPECT_EQ(config.NextWorkingTime(midnight + 1800), midnight + 2 * H);
    const qint64 saturday = at(2026, 3, 28, 12);
    qint64 previous = saturday;
    // Amounts in ten-minute steps up to the whole period: results never go back and never fall
    // before 3:00.
    for (qint64 s = 600; s <= 150 * 60; s += 600) {
        const qint64 r = config.AddWorkingTime(saturday, s);
        EXPECT_GE(r, previous) << s;
        EXPECT_GE(r, midnight + 2 * H) << s;
        previous = r;
    }
    // Counted on the wall clock, one hour from 2:30 ends at 3:30, only half an hour of real time
    // after the period is met.
    EXPECT_EQ(config.AddWorkingTime(saturday, 3600), midnight + 2 * H + 1800); // 3:30
    // The period's full 150 wall-clock minutes end at its 5:00 end.
    EXPECT_EQ(config.AddWorkingTime(saturday, 150 * 60), at(2026, 3, 29, 5));
}

TEST_F(WorkingCalendar, AddedWorkingTime)
{
    struct Case { const char *name; qint64 t, seconds, expected; };
    // Traced: 1000 h is 25 weeks of 40 h from Monday 5 January, ending Friday 26 June at 17:00;
    // one more minute goes over the weekend to Monday 8:01.
    const Case cases[] = {
        {"one day's total from the start", at(2026, 3, 2, 8), 8 * H, at(2026, 3, 2, 17)},
        {"from before work", at(2026, 3, 2, 7), 8 * H, at(2026, 3, 2, 17)},
        {"into the next day", at(2026, 3, 2, 16), 2 * H, at(2026, 3, 3, 9)},
        {"over lunch", at(2026, 3, 2, 11, 30), H, at(2026, 3, 2, 13, 30)},
        {"from lunch", at(2026, 3, 2, 12, 30), H, at(2026, 3, 2, 14)},
        {"to Friday's end", at(2026, 3, 6, 16), H, at(2026, 3, 6, 17)},
        {"over the weekend", at(2026, 3, 6, 16), 2 * H, at(2026, 3, 9, 9)},
        {"from Saturday, a whole day", at(2026, 3, 7, 10), 8 * H, at(2026, 3, 9, 17)},
        {"from Saturday, a morning", at(2026, 3, 7, 10), 4 * H, at(2026, 3, 9, 12)},
        {"from Saturday, a working week", at(2026, 3, 7, 10), 40 * H, at(2026, 3, 13, 17)},
        {"seconds kept", at(2026, 3, 2, 9, 0, 15), 90, at(2026, 3, 2, 9, 1, 45)},
        {"nothing to add", at(2026, 3, 7, 10), 0, at(2026, 3, 7, 10)},
        {"negative amount", at(2026, 3, 7, 10), -5, at(2026, 3, 7, 10)},
        {"across the spring change", at(2026, 3, 27, 16), 2 * H, at(2026, 3, 30, 9)},
        {"across the autumn change", at(2026, 10, 23, 16), 2 * H, at(2026, 10, 26, 9)},
        {"1000 hours", at(2026, 1, 5, 8), 1000 * H, at(2026, 6, 26, 17)},
        {"1000 hours and one", at(2026, 1, 5, 8), 1000 * H + 60, at(2026, 6, 29, 8, 1)},
    };
    for (const Case &c : cases) {
        bool reached = false;
        // The third argument reports whether the amount could be placed.
        const qint64 r = config.AddWorkingTime(c.t, c.seconds, &reached);
        EXPECT_EQ(r, c.expected) << c.name << ": " << show(r);
        // Zero and negative amounts return the start unchanged and still count as reached.
        EXPECT_TRUE(reached) << c.name;
    }
}

TEST_F(WorkingCalendar, AddedTimeAndDurationAgree)
{
    // Wednesday to Friday off, Sundays worked, and booked time removed, including an hour on the
    // spring-change Sunday.
    config.daysOff.SetRange(QDate(2026, 3, 18), QDate(2026, 3, 20), false);
    config.workDays[0] = true;
    config.SetBookedIntervals({
        {at(2026, 3, 10, 9, 15), at(2026, 3, 10, 11, 0)},
        {at(2026, 3, 11, 16, 0), at(2026, 3, 12, 9, 30)},
        {at(2026, 3, 29, 9, 0), at(2026, 3, 29, 10, 0)},
    });
    // Odd amounts such as 8 h + 1 s and 123 h 17 s catch rounding at period edges.
    const qint64 amounts[] = {60, 1800, 4 * H, 8 * H, 8 * H + 1, 19 * H, 40 * H, 123 * H + 17};
    // A step of 7 h 13 min makes starts fall at many times of day, inside and outside periods;
    // measuring each result back must give the amount added.
    for (qint64 t = at(2026, 3, 6, 0, 10); t < at(2026, 4, 2); t += 7 * H + 13 * 60) {
        for (qint64 s : amounts) {
            const qint64 r = config.AddWorkingTime(t, s);
            EXPECT_EQ(config.GetWorkingDuration(r, t), s) << show(t) << " + " << s << " = " << show(r);
        }
    }
}

TEST_F(WorkingCalendar, PeriodEndingAtMidnight)
{
    // One period every day from 20:00 to midnight (1200 to 1440 minutes).
    WorkEveryDay(u"1200,1440;");
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 3), at(2026, 3, 2, 23)), H);
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 4), at(2026, 3, 2, 20)), 8 * H);
    // Only Monday's last half hour counts; Tuesday's first half hour lies outside its 20:00-24:00
    // period.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 3, 0, 30), at(2026, 3, 2, 23, 30)), 1800);
    // Four hours from 20:00 end exactly at the period's midnight end, not on the next evening.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 2, 20), 4 * H), at(2026, 3, 3));
    // One hour on Monday, then Tuesday from 20:00: 21:00.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 2, 23), 2 * H), at(2026, 3, 3, 21));
    // Sunday's 4 h and Monday's 4 h end at Tuesday's midnight.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 1, 20), 8 * H), at(2026, 3, 3));
    // Half a minute before the period's midnight end is still working time.
    EXPECT_EQ(config.NextWorkingTime(at(2026, 3, 2, 23, 59, 30)), at(2026, 3, 2, 23, 59, 30));
    EXPECT_EQ(config.NextWorkingTime(at(2026, 3, 2, 12)), at(2026, 3, 2, 20));
}

// Every day worked around the clock: a day's 24 hours from its midnight end
// at the next midnight, also on the Sundays of 23 and 25 hours.
TEST_F(WorkingCalendar, WholeDaysWorkedOnClockChangeSundays)
{
    // Whole days, 0 to 1440 minutes.
    WorkEveryDay(u"0,1440;");
    for (const QDate sunday : {QDate(2026, 3, 29), QDate(2026, 10, 25)}) {
        // 24 working hours from local midnight end at the next local midnight, though 23 or 25
        // real hours pass.
        const qint64 r = config.AddWorkingTime(at(sunday.year(), sunday.month(), sunday.day()), 24 * H);
        const QDate monday = sunday.addDays(1);
        EXPECT_EQ(r, at(monday.year(), monday.month(), monday.day())) << show(r);
    }
}

TEST_F(WorkingCalendar, NextWorkingInstant)
{
    // Monday 16 March is off, so Friday evening's next working time is Tuesday.
    config.daysOff.SetRange(QDate(2026, 3, 16), QDate(2026, 3, 16), false);
    struct Case { const char *name; qint64 t, expected; };
    const Case cases[] = {
        {"before the first period: its start", at(2026, 3, 2, 7, 30, 45), at(2026, 3, 2, 8)},
        {"inside a period", at(2026, 3, 2, 9, 12, 5), at(2026, 3, 2, 9, 12, 5)},
        {"half a minute into the first period", at(2026, 3, 2, 8, 0, 30), at(2026, 3, 2, 8, 0, 30)},
        {"at noon", at(2026, 3, 2, 12), at(2026, 3, 2, 13)},
        {"last minute of a period", at(2026, 3, 2, 16, 59, 59), at(2026, 3, 2, 16, 59, 59)},
        {"after work", at(2026, 3, 2, 17), at(2026, 3, 3, 8)},
        {"Friday evening", at(2026, 3, 6, 17, 30), at(2026, 3, 9, 8)},
        {"Monday off", at(2026, 3, 13, 18), at(2026, 3, 17, 8)},
        {"over the spring change", at(2026, 3, 28, 12), at(2026, 3, 30, 8)},
    };
    for (const Case &c : cases) {
        bool found = false;
        // The second argument reports whether a working instant was found.
        const qint64 r = config.NextWorkingTime(c.t, &found);
        EXPECT_EQ(r, c.expected) << c.name << ": " << show(r);
        EXPECT_TRUE(found) << c.name;
    }
}

TEST_F(WorkingCalendar, BookedTime)
{
    // Each pair is a start and an end; the third entry covers Monday 9 March from 8:00 to Tuesday
    // 9:00.
    config.SetBookedIntervals({
        {at(2026, 3, 2, 9), at(2026, 3, 2, 11)},
        {at(2026, 3, 3, 16), at(2026, 3, 4, 9)},
        // A long entry holding a short one behind it in the list.
        {at(2026, 3, 9, 8), at(2026, 3, 10, 9)},
        {at(2026, 3, 9, 10), at(2026, 3, 9, 11)},
    });
    // The whole span lies inside the 9:00-11:00 booking.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 2, 10, 30), at(2026, 3, 2, 9, 30)), 0);
    // Monday's 8 h less the two booked hours.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 2, 17), at(2026, 3, 2, 8)), 6 * H);
    // Monday 6 h, Tuesday 7 h (booked from 16:00), Wednesday 7 h (booked until 9:00).
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 4, 17), at(2026, 3, 2, 8)), (6 + 7 + 7) * H);
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 11), at(2026, 3, 10)), 7 * H);
    // Monday 9 is booked all day, Tuesday loses 8:00-9:00, Wednesday to Friday keep 8 h each; the
    // short entry inside the long one removes nothing more.
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 14), at(2026, 3, 7)), (7 + 8 + 8 + 8) * H);
    // Monday gives 6 h, the last 2 h come from Tuesday 8:00-10:00.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 2, 8), 8 * H), at(2026, 3, 3, 10));
    // 8-12 and 13-16 give the 7 h, ending where Tuesday's booking starts.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 3, 8), 7 * H), at(2026, 3, 3, 16));
    // One hour up to Tuesday's booking, then Wednesday from 9:00.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 3, 15), 2 * H), at(2026, 3, 4, 10));
    // Monday is booked and Tuesday until 9:00, so the hour runs 9:00-10:00 Tuesday.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 6, 17), H), at(2026, 3, 10, 10));
    // With no bookings, Monday has its full 8 h again.
    config.ClearBookedIntervals();
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 2, 17), at(2026, 3, 2, 8)), 8 * H);
}

TEST_F(WorkingCalendar, NowStandsForAMissingStart)
{
    // A start of 0 stands for the clock's now, fixed at Monday 10:00: 10-12 and 13-14 give 3 h.
    Platform::Clock::setFixedNow(at(2026, 3, 2, 10));
    EXPECT_EQ(config.GetWorkingDuration(at(2026, 3, 2, 14), 0), 3 * H);
}

TEST_F(WorkingCalendar, WalksThatCannotEndStopWithAResult)
{
    const qint64 t = at(2026, 3, 2, 10);
    // Each setup leaves no working time ahead of t.
    struct Setup { const char *name; std::function<void(CConfiguration &)> apply; };
    const Setup setups[] = {
        {"no worked weekday", [](CConfiguration &c) { c.workDays.fill(false); }},
        {"worked weekdays without working time", [](CConfiguration &c) {
             c.workingDays.ParseDay(0, u"");
             c.workingDays.UpdateTotals();
         }},
        {"days off for twenty years", [](CConfiguration &c) {
             c.daysOff.SetRange(QDate(2026, 3, 2), QDate(2046, 3, 2), false);
         }},
    };
    for (const Setup &s : setups) {
        // A fresh configuration with the fixture's periods copied, so each setup starts from the
        // same periods.
        CConfiguration c;
        c.workingDays.CopyFrom(config.workingDays);
        s.apply(c);
        bool ok = true;
        // A walk that cannot end returns its start and clears the flag.
        EXPECT_EQ(c.AddWorkingTime(t, H, &ok), t) << s.name;
        EXPECT_FALSE(ok) << s.name;
        ok = true;
        EXPECT_EQ(c.NextWorkingTime(t + 10 * H, &ok), t + 10 * H) << s.name;
        EXPECT_FALSE(ok) << s.name;
        // Over 400 days nothing counts and no error is raised.
        EXPECT_EQ(c.GetWorkingDuration(t + 400 * 24 * H, t), 0) << s.name;
    }
    // Days off for two years are walked over.
    config.daysOff.SetRange(QDate(2026, 3, 3), QDate(2028, 3, 5), false);
    // One hour on Monday 2 March, the other on the first day after the two years off: Monday 6
    // March 2028, 8:00-9:00.
    EXPECT_EQ(config.AddWorkingTime(at(2026, 3, 2, 16), 2 * H), at(2028, 3, 6, 9));
    EXPECT_EQ(config.NextWorkingTime(at(2026, 3, 2, 18)), at(2028, 3, 6, 8));

    // Instants without a local date are refused.
    for (qint64 bad : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        bool ok = true;
        EXPECT_EQ(config.AddWorkingTime(bad, H, &ok), bad);
        EXPECT_FALSE(ok);
        EXPECT_EQ(config.NextWorkingTime(bad, &ok), bad);
        EXPECT_FALSE(ok);
        // Such an instant gives zero duration.
        EXPECT_EQ(config.GetWorkingDuration(bad, t), 0);
    }
}

TEST_F(WorkingCalendar, ToSeconds)
{
    // Unit 0 is minutes, 1 hours, 2 days of the fixture's 8 h (2 days give 16 h); non-positive
    // amounts and other units give 0.
    struct Case { qint64 amount; int unit; qint64 expected; };
    const Case cases[] = {
        {90, 0, 5400}, {3, 1, 3 * H}, {2, 2, 16 * H}, {0, 1, 0}, {-4, 1, 0}, {5, 3, 0}, {5, -1, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(config.ToSeconds(c.amount, c.unit), c.expected) << c.amount << " unit " << c.unit;
}

TEST_F(WorkingCalendar, IsoWeeksAroundTheNewYear)
{
    // Value 1 selects ISO weeks, which start on Mondays.
    config.weekNumbering = 1;
    struct Case { QDate date; int week; bool start; };
    // Traced: Monday 29 December 2025 starts ISO week 1 of 2026, and 2026 ends in week 53, which
    // lasts until Sunday 3 January 2027.
    const Case cases[] = {
        {QDate(2025, 12, 28), 52, false}, {QDate(2025, 12, 29), 1, true}, {QDate(2026, 1, 1), 1, false},
        {QDate(2026, 1, 4), 1, false},    {QDate(2026, 1, 5), 2, true},   {QDate(2026, 12, 31), 53, false},
        {QDate(2027, 1, 3), 53, false},   {QDate(2027, 1, 4), 1, true},   {QDate(2021, 1, 3), 53, false},
        {QDate(2024, 12, 30), 1, true},   {QDate(2020, 12, 31), 53, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(config.GetWeekNumber(c.date), c.week) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(config.IsWeekStart(c.date), c.start) << c.date.toString(Qt::ISODate).toStdString();
    }
    // The long label has a non-breaking space before its colon; the short one is bracketed.
    EXPECT_EQ(config.FormatWeekNumber(QDate(2027, 1, 1), false), u"Sem.\u00A0: 53");
    EXPECT_EQ(config.FormatWeekNumber(QDate(2027, 1, 4), true), u"(S 1)");
    // An invalid date gives week 0.
    EXPECT_EQ(config.GetWeekNumber(QDate()), 0);
}

TEST_F(WorkingCalendar, WeeksFromTheFirstOfJanuary)
{
    // Value 0 starts week 1 on 1 January and later weeks on Sundays: 2026 begins on a Thursday, so
    // Sunday 4 January starts week 2.
    config.weekNumbering = 0;
    struct Case { QDate date; int week; };
    const Case cases[] = {
        {QDate(2026, 1, 1), 1},  {QDate(2026, 1, 3), 1}, {QDate(2026, 1, 4), 2}, {QDate(2026, 1, 10), 2},
        {QDate(2026, 1, 11), 3}, {QDate(2023, 1, 1), 1}, {QDate(2023, 1, 7), 1}, {QDate(2023, 1, 8), 2},
        {QDate(2022, 1, 1), 1},  {QDate(2022, 1, 2), 2}, {QDate(2022, 12, 31), 53}, {QDate(2028, 12, 31), 54},
    };
    for (const Case &c : cases)
        EXPECT_EQ(config.GetWeekNumber(c.date), c.week) << c.date.toString(Qt::ISODate).toStdString();
    // The number changes exactly on the days that start a week.
    for (int year : {2021, 2022, 2023, 2026, 2028}) {
        // From 2 January, the number changes exactly on days that start a week.
        for (QDate d(year, 1, 2); d.year() == year; d = d.addDays(1)) {
            const bool changed = config.GetWeekNumber(d) != config.GetWeekNumber(d.addDays(-1));
            EXPECT_EQ(changed, config.IsWeekStart(d)) << d.toString(Qt::ISODate).toStdString();
        }
        // 1 January always starts a week here.
        EXPECT_TRUE(config.IsWeekStart(QDate(year, 1, 1)));
    }
}

TEST_F(WorkingCalendar, RepeatedAutumnHourNeverGoesBack)
{
    // Round-the-clock working days, Sundays included. On 25 October 2026 the
    // wall clock runs from 2:00 to 3:00 twice; from an instant in the second
    // pass, the working time that follows lies after it, not an hour before.
    WorkEveryDay(u"0,1440;");
    // At 0:30 UTC, Paris is still on summer time, so the local time reads 2:30.
    const qint64 firstPass = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
    const qint64 secondPass = firstPass + H;
    // Both asserts confirm the instants are the two passes of 2:30 before anything relies on it.
    ASSERT_EQ(Platform::LocalTime::toLocal(firstPass).time(), QTime(2, 30));
    ASSERT_EQ(Platform::LocalTime::toLocal(secondPass).time(), QTime(2, 30));
    // From the second pass, ten minutes on is ten real minutes later.
    const qint64 r = config.AddWorkingTime(secondPass, 600);
    EXPECT_EQ(r, secondPass + 600) << show(r);
    EXPECT_EQ(config.GetWorkingDuration(r, secondPass), 600);
    // From the first pass, too, the result lies ahead.
    EXPECT_EQ(config.AddWorkingTime(firstPass, 600), firstPass + 600);

    // A period starting inside the repeated hour, looked for from its second pass.
    config.workingDays.ParseDay(1, u"165,300;"); // Sundays from 2:45
    config.workingDays.UpdateTotals();
    // The 2:45 that follows the second pass comes 15 minutes after it; the first pass's 2:45 lies
    // 45 minutes before it.
    const qint64 next = config.NextWorkingTime(secondPass);
    EXPECT_EQ(next, secondPass + 900) << show(next);
    // One minute after that 2:45: 900 + 60 = 960 seconds after the start.
    const qint64 added = config.AddWorkingTime(secondPass, 60);
    EXPECT_EQ(added, secondPass + 960) << show(added);
}
