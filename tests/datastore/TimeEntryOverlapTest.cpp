#include "EntryTimes.h"
#include "TimeEntryOverlap.h"

#include <gtest/gtest.h>

#include <random>

using namespace EntryTimes;
using namespace TimeEntryOverlap;

namespace {

// Late in the evening: every running entry of the older cases has used
// its time up to after every other entry. Worked out once the time zone is
// set.
qint64 Evening()
{
    return at(18, 0);
}

} // namespace

TEST(TimeEntryOverlap, CollidesMatchesTheOverlapQuery)
{
    const tTacheFull finished = entry(7, at(10, 0), at(11, 0));
    const tTacheFull running = entry(-1, at(10, 0), Running);
    struct Case { const char *what; tTacheFull row; bool withFinished; bool withRunning; };
    const Case cases[] = {
        {"ends at the start", entry(1, at(9, 0), at(10, 0)), false, false},
        {"ends a second after the start", entry(2, at(9, 0), at(10, 0, 1)), true, true},
        {"starts at the end", entry(3, at(11, 0), at(12, 0)), false, true},
        {"runs since before", entry(4, at(8, 0), Running), true, true},
        {"runs from after the end", entry(5, at(11, 30), Running), false, true},
        {"is the entry itself", entry(7, at(10, 0), at(11, 0)), false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Collides(finished, c.row, Evening()), c.withFinished);
        EXPECT_EQ(Collides(running, c.row, Evening()), c.withRunning);
    }
}

TEST(TimeEntryOverlap, EdgeToleranceOfThirtySeconds)
{
    const qint64 d = at(10, 0);
    struct Case {
        const char *what;
        tTacheFull entry;
        std::vector<tTacheFull> rows;
        bool trimmed;
        qint64 debut, fin; // the entry afterwards
    };
    const Case cases[] = {
        {"running, last entry ended 25 s after its start",
         entry(-1, d, Running), {entry(1, at(9, 0), d + 25)}, true, d + 25, Running},
        {"running, 29 s", entry(-1, d, Running), {entry(1, at(9, 0), d + 29)}, true, d + 29, Running},
        {"running, exactly 30 s is a collision", entry(-1, d, Running), {entry(1, at(9, 0), d + 30)}, false, d, Running},
        {"running, 31 s", entry(-1, d, Running), {entry(1, at(9, 0), d + 31)}, false, d, Running},
        {"running, the latest of two small overlaps wins",
         entry(-1, d, Running), {entry(1, at(9, 0), d + 20), entry(2, d + 5, d + 10)}, true, d + 20, Running},
        {"running, one real collision spoils the trim",
         entry(-1, d, Running), {entry(1, at(9, 0), d + 10), entry(2, d + 15, at(11, 0))}, false, d, Running},
        {"running over a running entry", entry(-1, d, Running), {entry(1, at(9, 0), Running)}, false, d, Running},
        {"an hour with a neighbour 20 s into its start is reported",
         entry(-1, d, at(11, 0)), {entry(1, at(9, 0), d + 20)}, false, d, at(11, 0)},
        {"an hour with a neighbour 20 s before its end is reported",
         entry(-1, d, at(11, 0)), {entry(1, at(11, 0) - 20, at(12, 0))}, false, d, at(11, 0)},
        {"a minute that ends 20 s into a running entry ends where it starts",
         entry(-1, d, d + 60), {entry(1, d + 40, Running)}, true, d, d + 40},
        {"a minute that ends 40 s into a running entry is reported",
         entry(-1, d, d + 60), {entry(1, d + 20, Running)}, false, d, d + 60},
        {"20 s starting with a running entry is reported",
         entry(-1, d, d + 20), {entry(1, d, Running)}, false, d, d + 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tTacheFull e = c.entry;
        EXPECT_EQ(TrimToEdges(e, c.rows), c.trimmed);
        EXPECT_EQ(e.Debut, c.debut);
        EXPECT_EQ(e.Fin, c.fin);
    }
}

TEST(TimeEntryOverlap, LongestFreeGap)
{
    struct Case {
        const char *what;
        tTacheFull entry;
        std::vector<tTacheFull> rows;
        std::optional<tDebutFin> gap;
    };
    const Case cases[] = {
        {"between two entries",
         entry(-1, at(9, 30), at(11, 0)), {entry(1, at(9, 0), at(10, 0)), entry(2, at(10, 30), at(12, 0))},
         tDebutFin{at(10, 0), at(10, 30)}},
        {"no free time: inside a longer entry",
         entry(-1, at(10, 0), at(11, 0)), {entry(1, at(9, 0), at(12, 0))}, std::nullopt},
        {"before the first neighbour", entry(-1, at(9, 0), at(12, 0)), {entry(1, at(11, 0), at(13, 0))},
         tDebutFin{at(9, 0), at(11, 0)}},
        {"after the last neighbour", entry(-1, at(9, 0), at(12, 0)), {entry(1, at(8, 0), at(10, 0))},
         tDebutFin{at(10, 0), at(12, 0)}},
        {"equal gaps: the earliest",
         entry(-1, at(9, 0), at(12, 0)),
         {entry(1, at(9, 30), at(10, 0)), entry(2, at(10, 30), at(11, 0)), entry(3, at(11, 30), at(12, 0))},
         tDebutFin{at(9, 0), at(9, 30)}},
        {"a later, strictly longer gap wins",
         entry(-1, at(9, 0), at(12, 0)), {entry(1, at(9, 30), at(10, 0)), entry(2, at(11, 0), at(11, 15))},
         tDebutFin{at(10, 0), at(11, 0)}},
        {"a running neighbour ends no gap",
         entry(-1, at(9, 0), at(12, 0)), {entry(1, at(8, 0), Running), entry(2, at(10, 0), at(11, 0))},
         std::nullopt},
        {"the only free time is before a running neighbour",
         entry(-1, at(9, 0), at(12, 0)), {entry(1, at(9, 30), Running), entry(2, at(10, 0), at(11, 0))},
         tDebutFin{at(9, 0), at(9, 30)}},
        {"neighbours overlapping each other leave no gap inside the longer one",
         entry(-1, at(8, 30), at(13, 0)),
         {entry(1, at(9, 0), at(12, 0)), entry(2, at(10, 0), at(11, 0)), entry(3, at(11, 30), at(12, 30))},
         tDebutFin{at(8, 30), at(9, 0)}},
        {"after neighbours nested in a longer one, the gap begins at the latest end",
         entry(-1, at(8, 50), at(13, 0)),
         {entry(1, at(9, 0), at(12, 0)), entry(2, at(10, 0), at(11, 0)), entry(3, at(11, 45), at(12, 30))},
         tDebutFin{at(12, 30), at(13, 0)}},
        {"running entry after finished neighbours keeps running from the last end",
         entry(-1, at(9, 0), Running), {entry(1, at(8, 0), at(9, 30)), entry(2, at(9, 45), at(10, 15))},
         tDebutFin{at(10, 15), Running}},
        {"running entry before a running neighbour starts now, where that one's time ends",
         entry(-1, at(9, 0), Running), {entry(1, at(9, 30), Running)}, tDebutFin{Evening(), Running}},
        {"running entry inside a running neighbour starts now too",
         entry(-1, at(9, 0), Running), {entry(1, at(8, 0), Running)}, tDebutFin{Evening(), Running}},
        {"over midnight",
         entry(-1, at(23, 0), at(2, 0, 0, QDate(2026, 3, 11))),
         {entry(1, at(22, 0), at(23, 30)), entry(2, at(1, 0, 0, QDate(2026, 3, 11)), at(3, 0, 0, QDate(2026, 3, 11)))},
         tDebutFin{at(23, 30), at(1, 0, 0, QDate(2026, 3, 11))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LongestFreeGap(c.entry, c.rows, Evening()), c.gap);
    }
}

TEST(TimeEntryOverlap, LongestFreeGapCountsRealSecondsOnADaylightSavingNight)
{
    // 29 March 2026: the clocks go from 02:00 to 03:00. The gap 01:00-03:30
    // on the wall clock lasts 1 h 30; the gap 03:45-05:30 lasts 1 h 45.
    const QDate day(2026, 3, 29);
    const tTacheFull e = entry(-1, at(1, 0, 0, day), at(5, 30, 0, day));
    const std::vector<tTacheFull> rows = {entry(1, at(3, 30, 0, day), at(3, 45, 0, day))};
    EXPECT_EQ(LongestFreeGap(e, rows, at(12, 0, 0, day)), (tDebutFin{at(3, 45, 0, day), at(5, 30, 0, day)}));
}

TEST(TimeEntryOverlap, OverwritePlan)
{
    struct Case {
        const char *what;
        tTacheFull entry;
        std::vector<tTacheFull> rows;
        std::vector<int> deleted, cut, moved, split;
    };
    const QDate dst(2026, 3, 29);
    const Case cases[] = {
        {"a spanning entry is split", entry(-1, at(10, 0), at(11, 0)), {entry(1, at(9, 0), at(12, 0))},
         {}, {}, {}, {1}},
        {"a running entry that began before is split", entry(-1, at(10, 0), at(11, 0)), {entry(1, at(9, 0), Running)},
         {}, {}, {}, {1}},
        {"every kind at once",
         entry(-1, at(10, 0), at(11, 0)),
         {entry(1, at(9, 0), at(10, 30)), entry(2, at(10, 30), at(10, 40)), entry(3, at(10, 50), at(11, 0)),
          entry(4, at(10, 55), at(11, 30))},
         {2, 3}, {1}, {4}, {}},
        {"an entry ending exactly at the end is removed, also when it starts at the start",
         entry(-1, at(10, 0), at(11, 0)), {entry(1, at(10, 0), at(11, 0))}, {1}, {}, {}, {}},
        {"a running entry starting inside is moved", entry(-1, at(10, 0), at(11, 0)), {entry(1, at(10, 30), Running)},
         {}, {}, {1}, {}},
        {"the stored row of the entry itself is left alone", entry(9, at(10, 0), at(11, 0)),
         {entry(9, at(9, 0), at(12, 0)), entry(1, at(10, 15), at(10, 20))}, {1}, {}, {}, {}},
        {"rows that do not collide are left alone", entry(-1, at(10, 0), at(11, 0)),
         {entry(1, at(9, 0), at(10, 0)), entry(2, at(11, 0), Running)}, {}, {}, {}, {}},
        {"running: later entries go, open earlier ones end at its start",
         entry(-1, at(10, 0), Running),
         {entry(1, at(9, 0), at(10, 30)), entry(2, at(8, 0), Running), entry(3, at(10, 0), at(10, 30)),
          entry(4, at(14, 0), at(15, 0)), entry(5, at(16, 0), Running)},
         {3, 4, 5}, {2, 1}, {}, {}},
        {"across a daylight-saving night", entry(-1, at(1, 30, 0, dst), at(3, 30, 0, dst)),
         {entry(1, at(23, 0, 0, dst.addDays(-1)), at(1, 45, 0, dst)), entry(2, at(3, 15, 0, dst), at(4, 0, 0, dst))},
         {}, {1}, {2}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const tOverwritePlan plan = PlanOverwrite(c.entry, c.rows, Evening());
        EXPECT_EQ(plan.deleted, c.deleted);
        EXPECT_EQ(plan.cut, c.cut);
        EXPECT_EQ(plan.moved, c.moved);
        std::vector<int> split;
        for (const tTacheFull &row : plan.split)
            split.push_back(row.Id);
        EXPECT_EQ(split, c.split);
    }
}

// The entry split around the rows it covers, which stay: the stretches it
// keeps, whether the question offers the split (a row begun inside) and
// what the entry loses.
TEST(TimeEntryOverlap, SplitAroundTheEntriesItCovers)
{
    struct Case {
        const char *what;
        tTacheFull entry;
        std::vector<tTacheFull> rows;
        qint64 now;
        std::vector<tDebutFin> kept;
        bool begunInside;
        qint64 dropped;
    };
    const qint64 start = at(9, 15), end = at(18, 0);
    const tTacheFull task = entry(5, start, end);
    const tTacheFull running = entry(5, start, Running);
    const qint64 nextMorning = at(9, 0, 0, Day.addDays(1));
    const Case cases[] = {
        {"one meeting inside", task, {entry(1, at(14, 0), at(15, 0))}, nextMorning,
         {{start, at(14, 0)}, {at(15, 0), end}}, true, 3600},
        {"two meetings, given out of order", task, {entry(2, at(14, 0), at(15, 0)), entry(1, at(11, 0), at(11, 30))},
         nextMorning, {{start, at(11, 0)}, {at(11, 30), at(14, 0)}, {at(15, 0), end}}, true, 5400},
        {"nested: the outer one counts", task, {entry(1, at(13, 0), at(16, 0)), entry(2, at(14, 0), at(15, 0))},
         nextMorning, {{start, at(13, 0)}, {at(16, 0), end}}, true, 3 * 3600},
        {"back to back: no stretch between them", task,
         {entry(1, at(14, 0), at(15, 0)), entry(2, at(15, 0), at(16, 0))}, nextMorning,
         {{start, at(14, 0)}, {at(16, 0), end}}, true, 2 * 3600},
        {"touching both edges: one stretch between them", task,
         {entry(1, start, at(10, 0)), entry(2, at(17, 0), end)}, nextMorning, {{at(10, 0), at(17, 0)}}, true,
         45 * 60 + 3600},
        {"one under way at the entry's start takes its time too", task,
         {entry(1, at(8, 0), at(10, 0)), entry(2, at(14, 0), at(15, 0))}, nextMorning,
         {{at(10, 0), at(14, 0)}, {at(15, 0), end}}, true, 45 * 60 + 3600},
        {"only one under way at its start: the stretch after it, as fitting has it", task,
         {entry(1, at(8, 0), at(10, 0))}, nextMorning, {{at(10, 0), end}}, false, 45 * 60},
        {"one reaching past its end", task, {entry(1, at(17, 0), at(19, 0))}, nextMorning, {{start, at(17, 0)}},
         true, 3600},
        {"a running row's period ends now", task, {entry(1, at(14, 0), at(15, 0)), entry(2, at(16, 0), Running)},
         at(17, 0), {{start, at(14, 0)}, {at(15, 0), at(16, 0)}, {at(17, 0), end}}, true, 2 * 3600},
        {"a running row since before takes all of it", task, {entry(1, at(8, 0), Running)}, nextMorning, {}, false,
         end - start},
        {"nothing free", task, {entry(1, at(9, 0), at(12, 0)), entry(2, at(11, 0), at(19, 0))}, nextMorning, {},
         true, end - start},
        {"the entry's own stored row is no collision", task, {entry(5, start, Running), entry(1, at(14, 0), at(15, 0))},
         nextMorning, {{start, at(14, 0)}, {at(15, 0), end}}, true, 3600},
        // A running entry's span ends now; it runs on after the last of
        // them once that one has ended, and never from later than now.
        {"running through a meeting runs on after it", running, {entry(1, at(14, 0), at(15, 0))}, at(16, 0),
         {{start, at(14, 0)}, {at(15, 0), Running}}, true, 3600},
        {"running through a meeting that ends now runs on from now", running, {entry(1, at(14, 0), at(16, 0))},
         at(16, 0), {{start, at(14, 0)}, {at(16, 0), Running}}, true, 2 * 3600},
        {"running into a meeting in progress ends at its start", running, {entry(1, at(14, 0), at(17, 0))},
         at(16, 0), {{start, at(14, 0)}}, true, 2 * 3600},
        {"running beside a row still running ends where that one began", running, {entry(1, at(14, 0), Running)},
         at(16, 0), {{start, at(14, 0)}}, true, 2 * 3600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<tDebutFin> kept = SplitAround(c.entry, c.rows, c.now);
        ASSERT_EQ(kept.size(), c.kept.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].Debut, c.kept[i].Debut) << i;
            EXPECT_EQ(kept[i].Fin, c.kept[i].Fin) << i;
        }
        EXPECT_EQ(MeetsEntriesBegunInside(c.entry, c.rows, c.now), c.begunInside);
        EXPECT_EQ(SecondsDropped(c.entry, kept, c.now), c.dropped);
        // Without a row begun inside, the split is what fitting gives.
        if (!c.begunInside && !kept.empty()) {
            EXPECT_EQ(LongestFreeGap(c.entry, c.rows, c.now), kept.front());
        }
    }
}

// What the others lose when they give way: each the part of its period
// inside the entry's; for a running entry, everything of it from the
// entry's start on, since they are deleted or end there.
TEST(TimeEntryOverlap, SecondsOthersGiveUp)
{
    struct Case {
        const char *what;
        tTacheFull entry;
        std::vector<tTacheFull> rows;
        qint64 seconds;
    };
    const Case cases[] = {
        {"a meeting inside", entry(-1, at(9, 0), at(18, 0)), {entry(1, at(14, 0), at(15, 0))}, 3600},
        {"cut, moved and spanning", entry(-1, at(10, 0), at(11, 0)),
         {entry(1, at(9, 0), at(10, 15)), entry(2, at(10, 45), at(12, 0)), entry(3, at(8, 0), at(13, 0))},
         15 * 60 + 15 * 60 + 3600},
        {"a running row ends now", entry(-1, at(10, 0), at(20, 0)), {entry(1, at(9, 0), Running)}, 8 * 3600},
        {"running entry: a meeting in progress loses its time after now too", entry(-1, at(9, 0), Running),
         {entry(1, at(17, 0), at(19, 0))}, 2 * 3600},
        {"rows that do not collide lose nothing", entry(-1, at(10, 0), at(11, 0)), {entry(1, at(11, 0), at(12, 0))},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SecondsOthersGiveUp(c.entry, c.rows, Evening()), c.seconds);
    }
}

namespace {

// Applies a plan the way the database layer does, giving remainders of
// split rows the ids from 1000 on.
std::vector<tTacheFull> applied(const tTacheFull &e, std::vector<tTacheFull> rows, const tOverwritePlan &plan)
{
    auto find = [&](int id) -> tTacheFull & {
        for (tTacheFull &r : rows)
            if (r.Id == id)
                return r;
        ADD_FAILURE() << "no row " << id;
        return rows.front();
    };
    std::vector<tTacheFull> out;
    for (int id : plan.deleted)
        find(id).Id = -100 - id; // marks it gone
    for (int id : plan.cut)
        find(id).Fin = e.Debut;
    for (int id : plan.moved)
        find(id).Debut = e.Fin;
    int next = 1000;
    for (const tTacheFull &s : plan.split) {
        tTacheFull rest = s;
        rest.Id = next++;
        rest.Debut = e.Fin;
        find(s.Id).Fin = e.Debut;
        out.push_back(rest);
    }
    for (const tTacheFull &r : rows)
        if (r.Id >= 0)
            out.push_back(r);
    return out;
}

// Whether a row books the instant `t`: a running one from its start up to
// now.
bool occupied(const std::vector<tTacheFull> &rows, qint64 t, qint64 now)
{
    for (const tTacheFull &r : rows)
        if (r.Debut <= t && t < EndAt(r, now))
            return true;
    return false;
}

} // namespace

// Whatever the neighbours and whenever now is, an overwrite frees exactly
// the entry's period: no live row overlaps it afterwards, time outside it
// stays booked as it was, no running row starts after now and no row gets
// an end it did not have past its old one.
TEST(TimeEntryOverlap, OverwriteFreesTheEntryAndNothingElse)
{
    std::mt19937 rng(20260310);
    const qint64 base = at(8, 0);
    std::uniform_int_distribution<int> minute(0, 8 * 60);
    std::uniform_int_distribution<int> length(0, 3 * 60);
    for (int round = 0; round < 1000; ++round) {
        // Non-overlapping finished neighbours, sometimes one running last,
        // from a start before now.
        const qint64 now = base + 60 * minute(rng) + 60 * 60;
        std::vector<tTacheFull> rows;
        qint64 t = base + 60 * minute(rng) / 8;
        for (int id = 1; id <= 6; ++id) {
            const qint64 start = t + 60 * (length(rng) / 3);
            const qint64 end = start + 60 * length(rng) + 60;
            rows.push_back(entry(id, start, end));
            t = end;
        }
        if (round % 3 == 0) {
            while (rows.size() > 1 && rows.back().Debut >= now)
                rows.pop_back();
            if (rows.back().Debut < now)
                rows.back().Fin = Running;
        }
        const qint64 d = base + 60 * minute(rng);
        const tTacheFull e = entry(-1, d, d + 60 * length(rng) + 60);

        std::vector<tTacheFull> colliding;
        for (const tTacheFull &r : rows)
            if (Collides(e, r, now))
                colliding.push_back(r);
        const tOverwritePlan plan = PlanOverwrite(e, colliding, now);
        const std::vector<tTacheFull> after = applied(e, rows, plan);

        SCOPED_TRACE(round);
        for (const tTacheFull &r : after) {
            ASSERT_FALSE(Collides(e, r, now)) << "row " << r.Id << " still overlaps";
            ASSERT_FALSE(r.IsRunning() && r.Debut > now) << "row " << r.Id << " runs from after now";
            for (const tTacheFull &before : rows) {
                if (before.Id == r.Id && !r.IsRunning()) {
                    ASSERT_LE(r.Fin, EndAt(before, now)) << "row " << r.Id << " ends later than it did";
                }
            }
        }
        for (qint64 probe = base - 3600; probe < base + 14 * 3600; probe += 60) {
            if (probe >= e.Debut && probe < e.Fin)
                continue;
            ASSERT_EQ(occupied(after, probe, now), occupied(rows, probe, now)) << "at " << probe - base;
        }
    }
}

// Whatever the rows and whenever now is, the split keeps exactly the
// minutes of the entry's span that no row books: nested and overlapping
// rows, rows reaching past either edge, one running.
TEST(TimeEntryOverlap, SplitKeepsExactlyTheFreeMinutes)
{
    std::mt19937 rng(20260311);
    const qint64 base = at(8, 0);
    std::uniform_int_distribution<int> minute(0, 8 * 60);
    std::uniform_int_distribution<int> length(1, 3 * 60);
    for (int round = 0; round < 500; ++round) {
        const qint64 now = base + 60 * minute(rng) + 3600;
        std::vector<tTacheFull> rows;
        for (int id = 1; id <= 4; ++id) {
            const qint64 start = base + 60 * minute(rng);
            rows.push_back(entry(id, start, start + 60 * length(rng)));
        }
        if (round % 3 == 0 && rows.back().Debut < now)
            rows.back().Fin = Running;
        const qint64 d = base + 60 * minute(rng);
        const tTacheFull e = entry(-1, d, d + 60 * length(rng));
        std::vector<tTacheFull> colliding;
        for (const tTacheFull &r : rows)
            if (Collides(e, r, now))
                colliding.push_back(r);

        SCOPED_TRACE(round);
        const std::vector<tDebutFin> kept = SplitAround(e, colliding, now);
        qint64 keptSeconds = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            ASSERT_LT(kept[i].Debut, kept[i].Fin) << "no empty stretch";
            ASSERT_TRUE(i == 0 || kept[i - 1].Fin < kept[i].Debut) << "in order, apart";
            keptSeconds += kept[i].Fin - kept[i].Debut;
        }
        for (qint64 probe = e.Debut; probe < e.Fin; probe += 60) {
            const bool inKept = std::any_of(kept.begin(), kept.end(), [&](const tDebutFin &s) {
                return s.Debut <= probe && probe < s.Fin;
            });
            ASSERT_EQ(inKept, !occupied(rows, probe, now)) << "at " << probe - base;
        }
        EXPECT_EQ(SecondsDropped(e, kept, now), e.Fin - e.Debut - keptSeconds);
    }
}

// A running entry ends now. Started at 09:30, at 10:30 it meets an entry
// that reaches into its hour, and nothing later than now; a task started
// now meets only what is in progress.
TEST(TimeEntryOverlap, ARunningEntryEndsNow)
{
    const qint64 now = at(10, 30);
    const tTacheFull running = entry(1, at(9, 30), Running);
    const QDate tomorrow = Day.addDays(1);
    struct Case {
        const char *what;
        tTacheFull entry;
        bool collides;
        std::vector<int> deleted, cut, moved, split;
        std::optional<tDebutFin> gap;
    };
    const Case cases[] = {
        {"later today", entry(-1, at(14, 0), at(15, 0)), false, {}, {}, {}, {}, std::nullopt},
        {"tomorrow", entry(-1, at(15, 10, 0, tomorrow), at(16, 0, 0, tomorrow)), false, {}, {}, {}, {}, std::nullopt},
        {"from now on", entry(-1, now, at(11, 0)), false, {}, {}, {}, {}, std::nullopt},
        {"straddling now: it ends at the entry's start, no copy runs after",
         entry(-1, at(10, 0), at(11, 0)), true, {}, {1}, {}, {}, tDebutFin{now, at(11, 0)}},
        {"straddling now from before its start: it goes",
         entry(-1, at(9, 0), at(11, 0)), true, {1}, {}, {}, {}, tDebutFin{at(9, 0), at(9, 30)}},
        {"wholly past inside its time: split, the rest runs on",
         entry(-1, at(9, 45), at(10, 0)), true, {}, {}, {}, {1}, std::nullopt},
        {"ending right now inside its time: split too", entry(-1, at(10, 0), now), true, {}, {}, {}, {1},
         std::nullopt},
        {"past, from before its start: it starts at the entry's end",
         entry(-1, at(9, 0), at(10, 0)), true, {}, {}, {1}, {}, tDebutFin{at(9, 0), at(9, 30)}},
        {"before it", entry(-1, at(8, 0), at(9, 0)), false, {}, {}, {}, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Collides(c.entry, running, now), c.collides);
        const tOverwritePlan plan = PlanOverwrite(c.entry, {running}, now);
        EXPECT_EQ(plan.deleted, c.deleted);
        EXPECT_EQ(plan.cut, c.cut);
        EXPECT_EQ(plan.moved, c.moved);
        EXPECT_EQ(plan.split.size(), c.split.size());
        if (c.collides) {
            EXPECT_EQ(LongestFreeGap(c.entry, {running}, now), c.gap);
        }
    }

    // The mirror: a task started now, and one started back at 10:00.
    const tTacheFull startNow = entry(-1, now, Running);
    const tTacheFull planned = entry(2, at(14, 0), at(15, 0));
    const tTacheFull plannedTomorrow = entry(3, at(15, 10, 0, tomorrow), at(16, 0, 0, tomorrow));
    const tTacheFull meeting = entry(4, at(10, 0), at(11, 0));
    EXPECT_FALSE(Collides(startNow, planned, now));
    EXPECT_FALSE(Collides(startNow, plannedTomorrow, now));
    EXPECT_TRUE(Collides(startNow, meeting, now));
    EXPECT_TRUE(PlanOverwrite(startNow, {planned, plannedTomorrow}, now).empty());
    // Fitting a start now around a meeting in progress would start it
    // after now: there is no free time.
    EXPECT_EQ(LongestFreeGap(startNow, {meeting}, now), std::nullopt);
    // Started back at 09:00, it gets the time before the meeting, ended.
    EXPECT_EQ(LongestFreeGap(entry(-1, at(9, 0), Running), {meeting, planned}, now),
              (tDebutFin{at(9, 0), at(10, 0)}));
    // Before a meeting that has ended, it runs from its end.
    EXPECT_EQ(LongestFreeGap(entry(-1, at(9, 0), Running), {entry(5, at(9, 15), at(10, 15)), planned}, now),
              (tDebutFin{at(10, 15), Running}));
    // A running copy that starts after now (a file of an older version) has
    // used no time: it meets nothing, and ends nowhere later than its start.
    EXPECT_EQ(EndAt(entry(6, at(12, 0), Running), now), at(12, 0));
    EXPECT_FALSE(Collides(entry(-1, at(11, 0), at(11, 30)), entry(6, at(12, 0), Running), now));
}

// The time of its own of a task running since 09:05, up to a stop (or now)
// at 12:30, with the entries it ran into taken out. Every table row also
// checks what makes the pieces a valid set of entries: in order, none
// empty, none overlapping another or any entry that took time.
TEST(TimeEntryOverlap, RunningPiecesLeaveOutTheEntriesMetInsideTheRunningTime)
{
    const qint64 start = at(9, 5);
    const qint64 end = at(12, 30);
    const auto period = [](qint64 debut, qint64 fin) { return tDebutFin{debut, fin}; };
    struct Case
    {
        const char *what;
        std::vector<tDebutFin> others;
        std::vector<tDebutFin> pieces;
    };
    const Case cases[] = {
        {"none: the whole time", {}, {period(start, end)}},
        {"a meeting inside", {period(at(11, 1), at(11, 59))},
         {period(start, at(11, 1)), period(at(11, 59), end)}},
        {"in any order, two apart",
         {period(at(11, 0), at(11, 30)), period(at(10, 0), at(10, 15))},
         {period(start, at(10, 0)), period(at(10, 15), at(11, 0)), period(at(11, 30), end)}},
        {"nested: the outer one's end counts, its inside adds nothing",
         {period(at(10, 0), at(11, 0)), period(at(10, 15), at(10, 30))},
         {period(start, at(10, 0)), period(at(11, 0), end)}},
        {"nested, the inner one ending with the outer", {period(at(10, 0), at(11, 0)), period(at(10, 30), at(11, 0))},
         {period(start, at(10, 0)), period(at(11, 0), end)}},
        {"overlapping each other", {period(at(10, 0), at(10, 40)), period(at(10, 20), at(11, 0))},
         {period(start, at(10, 0)), period(at(11, 0), end)}},
        {"back to back: no empty piece between them",
         {period(at(10, 0), at(10, 30)), period(at(10, 30), at(11, 0))},
         {period(start, at(10, 0)), period(at(11, 0), end)}},
        {"one in progress at the stop: nothing after its start",
         {period(at(12, 0), at(13, 0))}, {period(start, at(12, 0))}},
        {"one ending at the stop", {period(at(12, 0), end)}, {period(start, at(12, 0))}},
        {"one starting exactly at the running start takes the beginning",
         {period(start, at(9, 45))}, {period(at(9, 45), end)}},
        {"one starting at the running start and lasting past the stop: nothing of its own",
         {period(start, at(13, 0))}, {}},
        // The start stays where the user made it: a start ends a meeting
        // under way there, and one still shown under way takes nothing.
        {"one under way when it began takes nothing", {period(at(9, 0), at(9, 30))}, {period(start, end)}},
        {"one under way when it began and past the stop takes nothing", {period(at(9, 0), at(13, 0))},
         {period(start, end)}},
        {"one that ended at its start or before is none of these",
         {period(at(8, 0), start), period(at(7, 0), at(8, 0))}, {period(start, end)}},
        {"one starting at the stop or later is none of these",
         {period(end, at(13, 0)), period(at(15, 0), at(16, 0))}, {period(start, end)}},
        {"another running entry takes nothing", {period(at(10, 0), Running)}, {period(start, end)}},
        {"an end before its own start takes no time, and no piece is placed twice",
         {period(at(10, 0), at(9, 50)), period(at(11, 0), at(11, 30))},
         {period(start, at(10, 0)), period(at(10, 0), at(11, 0)), period(at(11, 30), end)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<tDebutFin> pieces = RunningPieces(start, end, c.others);
        EXPECT_EQ(pieces, c.pieces);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_LT(pieces[i].Debut, pieces[i].Fin);
            EXPECT_GE(pieces[i].Debut, start);
            EXPECT_LE(pieces[i].Fin, end);
            if (i > 0) {
                EXPECT_LE(pieces[i - 1].Fin, pieces[i].Debut);
            }
            for (const tDebutFin &other : c.others) {
                if (other.Fin != 0 && other.Debut >= start) {
                    EXPECT_FALSE(other.Debut < pieces[i].Fin && pieces[i].Debut < other.Fin);
                }
            }
        }
    }

    // Nothing to share before the start: a stop at the start, or a running
    // entry whose start lies after now (a clock set back).
    EXPECT_TRUE(RunningPieces(start, start, {}).empty());
    EXPECT_TRUE(RunningPieces(start, at(9, 0), {}).empty());
    // A start that is no time (a damaged row reads 0) is never spread over
    // the whole history, in any total.
    const std::vector<tDebutFin> damaged{period(0, Running), period(at(10, 0), at(11, 0))};
    EXPECT_EQ(RunningWorked(0, end, {}), 0);
    EXPECT_EQ(WorkedWithin(damaged, at(0, 0), at(23, 59), end), at(11, 0) - at(10, 0));
    // Entries that ran beside a running one and ended first take none of
    // its time; the others still do.
    const std::vector<tDebutFin> day{period(start, Running), period(at(10, 0), at(11, 0)),
                                     period(at(11, 30), at(12, 0))};
    const std::vector<tDebutFin> takers{period(start, Running), period(at(11, 30), at(12, 0))};
    EXPECT_EQ(WorkedWithin(day, takers, 0, at(0, 0), at(23, 59), end), end - start - 30 * 60);
    EXPECT_EQ(WorkedWithin(day, takers, at(0, 0), at(23, 59), end), end - start - 30 * 60 + 3600 + 1800);

    // The seconds of pieces within a window: what a day's total counts.
    const std::vector<tDebutFin> pieces{period(start, at(11, 1)), period(at(11, 59), end)};
    EXPECT_EQ(SecondsWithin(pieces, at(0, 0), at(11, 30)), at(11, 1) - start);
    EXPECT_EQ(SecondsWithin(pieces, at(11, 0), at(12, 0)), 2 * 60);
    EXPECT_EQ(SecondsWithin(pieces, at(13, 0), at(14, 0)), 0);
}
