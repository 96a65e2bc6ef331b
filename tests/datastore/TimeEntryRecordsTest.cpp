/*
 * Checks the default, reset and copy behaviour of the row type tTacheFull and its display subtype
 * tTacheParams, then how TaskInHand::Decide picks one entry from a list of rows at a given time.
 * tTacheParams adds the slot, top, bottom and flag fields to the row fields, and a cast to a row
 * reference compares only the row part. Decide takes the rows, the current time and an optional
 * later end. It returns a TaskInHand that reports the chosen entry, whether it runs, the running
 * rows, and until when its answer holds.
 */
#include "TaskInHand.h"
#include "tTacheFull.h"
#include "tTacheParams.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TimeEntryRecords, NewEntryHasNoIdsTimesOrTexts)
{
    // A new row uses -1 for every id and 0 for every time and for Facture; the tests below build
    // on these values.
    const tTacheFull e;
    EXPECT_EQ(e.Id, -1);
    EXPECT_EQ(e.IdProjet, -1);
    EXPECT_EQ(e.IdActivite, -1);
    EXPECT_EQ(e.IdTauxHoraire, -1);
    EXPECT_EQ(e.Debut, 0);
    EXPECT_EQ(e.Fin, 0);
    EXPECT_EQ(e.Facture, 0);
    EXPECT_TRUE(e.Title.isEmpty());
    EXPECT_TRUE(e.Notes.isEmpty());

    const tTacheParams p;
    // The row part of a new display entry equals a new row; among the display fields only endSlot
    // starts at 1.
    EXPECT_EQ(static_cast<const tTacheFull &>(p), e);
    EXPECT_EQ(p.firstSlot, 0);
    EXPECT_EQ(p.endSlot, 1);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.bottom, 0);
    EXPECT_EQ(p.flag, 0);
}

TEST(TimeEntryRecords, ResetForgetsEveryField)
{
    tTacheParams p;
    p.Id = 101;
    p.Debut = 5'000'000'000LL; // beyond 32 bits
    p.Fin = 5'000'003'600LL;
    p.IdProjet = 32;
    p.IdActivite = 35;
    p.IdTauxHoraire = 2;
    p.Facture = 1;
    p.Title = QStringLiteral("Réunion");
    p.Notes = QStringLiteral("l'ordre du jour");
    p.top = 10;
    p.bottom = 40;
    p.firstSlot = 2;
    p.endSlot = 3;
    p.flag = 7;
    p.Reset();
    EXPECT_EQ(p, tTacheParams());

    // Copying a display entry into a row keeps only its row part, and a row's own Reset must bring
    // back the -1 ids and the empty texts as well.
    tTacheFull f = p;
    f.Id = 5;
    f.Title = QStringLiteral("x");
    f.Reset();
    EXPECT_EQ(f, tTacheFull());
}

TEST(TimeEntryRecords, CopiesKeepDisplayFieldsAndFromRowTheyStartFresh)
{
    tTacheParams p;
    p.Id = 104;
    p.Debut = 5'000'000'000LL;
    p.Title = QStringLiteral("Titre");
    p.top = 12;
    p.bottom = 80;
    p.firstSlot = 1;
    p.endSlot = 2;
    p.flag = 1;

    // Clone and Assign are both checked against the source, including the start that needs 64
    // bits.
    const tTacheParams copy = p.Clone();
    EXPECT_EQ(copy, p);
    tTacheParams assigned;
    assigned.Assign(p);
    EXPECT_EQ(assigned, p);

    // Texts are values: changing the copy leaves the source alone.
    assigned.Title += QStringLiteral(" modifié");
    EXPECT_EQ(p.Title, QStringLiteral("Titre"));

    // A display entry made from a row takes the row and the display fields
    // of a new entry.
    const tTacheFull row = p;
    // Built from a row, a display entry keeps none of the display values of the display entry that
    // row was copied from.
    const tTacheParams fromRow(row);
    EXPECT_EQ(static_cast<const tTacheFull &>(fromRow), row);
    EXPECT_EQ(fromRow.top, 0);
    EXPECT_EQ(fromRow.endSlot, 1);
    EXPECT_EQ(fromRow.flag, 0);

    // Growable arrays build their new elements as new display entries.
    std::vector<tTacheParams> list(2);
    EXPECT_EQ(list[1].endSlot, 1);
    EXPECT_EQ(list[1].Id, -1);
}

namespace {

// Only the id and times are set; an end of 0 is what makes R a running entry in the cases below.
tTacheFull row(int id, qint64 start, qint64 end)
{
    tTacheFull e;
    e.Id = id;
    e.Debut = start;
    e.Fin = end;
    return e;
}

} // namespace

// The task in hand with a running entry R, a planned entry P and the entry
// W worked before R: what a pause, a resume and a standby act on.
TEST(TimeEntryRecords, TheTaskInHandIsTheRunningEntryOrTheOneLastWorkedNeverOnePlannedAhead)
{
    const qint64 now = 1'700'000'000;
    const qint64 hour = 3600;
    const tTacheFull W = row(1, now - 5 * hour, now - 4 * hour);
    const tTacheFull R = row(2, now - 3 * hour, 0);
    struct Case
    {
        const char *what;
        std::vector<tTacheFull> rows;
        int entry;     // the entry shown and copied (-1 none)
        bool running;
        bool liesAfter;
        // Ids in the order Running yields them: 2 before 4 in the two-running case, even though
        // its rows list 4 first.
        std::vector<int> running_ids;
    };
    const Case cases[] = {
        {"nothing at all", {}, -1, false, false, {}},
        {"R, P later today", {W, R, row(3, now + hour, now + 2 * hour)}, 2, true, false, {2}},
        {"R, P tomorrow", {W, R, row(3, now + 25 * hour, now + 26 * hour)}, 2, true, false, {2}},
        {"R ran through P, already over", {W, R, row(3, now - 2 * hour, now - hour)}, 2, true, false, {2}},
        {"R, P in progress", {W, R, row(3, now - 600, now + 600)}, 2, true, false, {2}},
        {"nothing running, P ahead", {W, row(3, now + hour, now + 2 * hour)}, 1, false, false, {}},
        {"nothing running, P in progress", {W, row(3, now - 600, now + 600)}, 1, false, false, {}},
        {"nothing running, P over since", {W, row(3, now - 2 * hour, now - hour)}, 3, false, false, {}},
        {"only P ahead", {row(3, now + hour, now + 2 * hour)}, -1, false, false, {}},
        {"W ends now", {row(1, now - hour, now)}, 1, false, false, {}},
        {"clock set back: R starts after now", {W, row(2, now + hour, 0)}, 2, true, true, {2}},
        {"two running: the later start is shown", {W, row(4, now - hour, 0), R}, 4, true, false, {2, 4}},
        {"same end: the later start, then the higher id",
         {row(5, now - 2 * hour, now - hour), row(6, now - 90 * 60, now - hour), row(7, now - 90 * 60, now - hour)},
         7, false, false, {}},
    };
    // With nothing running, the entry shown is the one that ended last. For example, P ending at
    // now - 3600 beats W ending at now - 14400, so entry 3 is chosen. A P still in progress is
    // skipped, so W (id 1) is shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TaskInHand hand = TaskInHand::Decide(c.rows, now);
        EXPECT_EQ(hand.IsKnown(), c.entry != -1);
        EXPECT_EQ(hand.Entry().Id, c.entry);
        EXPECT_EQ(hand.IsRunning(), c.running);
        // Only the case whose running row starts an hour after now lies after now.
        EXPECT_EQ(hand.LiesAfter(now), c.liesAfter);
        std::vector<int> ids;
        for (const tTacheFull &e : hand.Running())
            ids.push_back(e.Id);
        EXPECT_EQ(ids, c.running_ids);
    }
}

// Without a write, the answer holds until the clock reaches the first end
// of an entry planned or in progress, or a running entry's start after now.
TEST(TimeEntryRecords, TheTaskInHandHoldsUntilTheClockReachesAnEndOrAStart)
{
    const qint64 now = 1'700'000'000;
    const tTacheFull W = row(1, now - 7200, now - 3600);
    const struct
    {
        const char *what;
        std::vector<tTacheFull> rows;
        // An end supplied beside the rows; on its own it sets the change time, as the "an end
        // later than the rows'" case shows.
        qint64 nextEnd;
        qint64 changesAt; // 0: never
    } cases[] = {
        {"W alone", {W}, 0, 0},
        {"W, R running", {W, row(2, now - 60, 0)}, 0, 0},
        {"W, P in progress", {W, row(3, now - 60, now + 600)}, now + 600, now + 600},
        {"W, P later today and tomorrow", {W, row(3, now + 600, now + 1200)}, now + 1200, now + 1200},
        {"W, an end later than the rows'", {W}, now + 90000, now + 90000},
        {"R from later (a clock set back)", {W, row(2, now + 300, 0)}, 0, now + 300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // For example, with P in progress the answer holds at now + 599 and fails at now + 600,
        // P's end. A running row that starts at now + 300 makes it fail at now + 300 with no end
        // passed.
        const TaskInHand hand = TaskInHand::Decide(c.rows, now, c.nextEnd);
        EXPECT_TRUE(hand.HoldsAt(now));
        if (c.changesAt == 0) {
            // A point a billion seconds ahead still holds, since nothing in these rows can change
            // the answer.
            EXPECT_TRUE(hand.HoldsAt(now + 1'000'000'000));
        } else {
            EXPECT_TRUE(hand.HoldsAt(c.changesAt - 1));
            EXPECT_FALSE(hand.HoldsAt(c.changesAt));
        }
    }
}
