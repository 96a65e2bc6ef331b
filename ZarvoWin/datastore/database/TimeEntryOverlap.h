#pragma once
#include "tDebutFin.h"
#include "tTacheFull.h"

#include <optional>
#include <span>
#include <vector>

// How a new or moved time entry meets the live entries it collides with.
// Plain computations on records: the database layer reads the colliding
// rows and applies what these functions decide, so every rule can be
// tried here without a database.
//
// A running row (Fin 0) has used the time from its start to `now` and
// nothing after: that is its end wherever periods are compared. A running
// entry being stored spans its start to now the same way. "Colliding" rows
// are the live rows other than the entry itself whose period, so read,
// overlaps the entry's.
namespace TimeEntryOverlap {

// Collisions of up to this many seconds at an entry's edges are absorbed
// by trimming the entry instead of being shown to the user.
constexpr qint64 EdgeTolerance = 30;

// The end of a row's period: its end, or for a running row now (its start
// when that lies later: it has used no time yet).
qint64 EndAt(const tTacheFull &row, qint64 now);

// True when `row`'s period overlaps `entry`'s at `now`: an entry later than
// now never meets the running one, nor a start now the entries planned
// after it.
bool Collides(const tTacheFull &entry, const tTacheFull &row, qint64 now);

// The edge tolerance. When every colliding row touches the entry only
// within the tolerance, the entry is trimmed in place to the free part and
// the result is true; otherwise the entry is left alone and the result is
// false. Rows are taken in ascending start order.
//
// For a running entry a row passes when it has ended no later than 30 s
// after the entry's start; the start then moves to the latest such end.
// For an entry with an end, a row must pass both edge tests (end at most
// 30 s after the entry's start, start at most 30 s before the entry's
// end), so only entries shorter than a minute, or one ending where a
// running row starts, are ever trimmed.
bool TrimToEdges(tTacheFull &entry, const std::vector<tTacheFull> &colliding);

// The longest period inside the entry's own span that no colliding row
// occupies, the earliest of equally long ones; nothing when there is none.
// A running row occupies its start to now. For a running entry whose
// colliding rows have all ended by now, the result is the open period
// (Fin 0) that starts where the last of them ends: the entry keeps running
// from there. When one ends after now, the running entry gets the longest
// free period before now, with an end, or nothing: it never starts later
// than now.
std::optional<tDebutFin> LongestFreeGap(const tTacheFull &entry, const std::vector<tTacheFull> &colliding,
                                        qint64 now);

// The entry split around the rows it collides with, which stay as they
// are: every stretch of its own span that no colliding row occupies, in
// start order, as a stop makes of a task that ran through a meeting. A
// running row occupies its start to now. For a running entry the last
// stretch is open (Fin 0) when every colliding row has ended by now, the
// entry running on from the end of the last one; when one ends later (a
// meeting in progress) or still runs, the stretches all end by now. Empty
// when nothing of the span is free.
std::vector<tDebutFin> SplitAround(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now);

// Whether a row colliding with the entry begins inside its time, at or
// after its start. Without one, every colliding row covers the entry's
// start, and SplitAround keeps the one stretch after them, as fitting into
// the free time does.
bool MeetsEntriesBegunInside(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now);

// The seconds of the entry's span (a running entry's up to now) that the
// stretches `kept` leave out (an open stretch counts up to now): what the
// entry loses when it is stored as those stretches.
qint64 SecondsDropped(const tTacheFull &entry, std::span<const tDebutFin> kept, qint64 now);

// The seconds the colliding rows lose altogether when they give way to the
// entry (PlanOverwrite): each the part of its period from the entry's
// start to the entry's end, for a running entry to the row's own end (a
// row it deletes or cuts loses also its time after now).
qint64 SecondsOthersGiveUp(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now);

// What an overwrite does to each colliding row so that the entry's period
// becomes free. Ids in ascending start order.
struct tOverwritePlan
{
    std::vector<int> deleted;       // soft-deleted: they lie inside the entry
    std::vector<int> cut;           // they now end at the entry's start
    std::vector<int> moved;         // they now start at the entry's end
    std::vector<tTacheFull> split;  // spanning rows as they stand: each is
                                    // cut at the entry's start and its
                                    // remainder, from the entry's end to
                                    // the row's old end (0: still running),
                                    // becomes a new entry with the same fields

    bool empty() const { return deleted.empty() && cut.empty() && moved.empty() && split.empty(); }
};

// For an entry with an end: rows inside it (ending at or before its end)
// are deleted, rows spanning it are split, rows that began before and end
// inside are cut, rows that begin inside and end after are moved. A
// running row ends now: inside an entry that reaches past now, after one
// wholly in the past (it is split, its remainder running on from the
// entry's end, or moved to start there). For a running entry: every
// colliding row starting at or after its start is deleted and every
// earlier one is cut. Afterwards no live row overlaps the entry.
tOverwritePlan PlanOverwrite(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now);

// The time of its own of an entry that runs from `start`, up to `end` (a
// stop, or now while it runs): the stretches left once the finished
// entries begun inside that time are taken out, a meeting planned inside
// the running time above all. Of `others`, in any order, only the finished
// entries that began at or after `start` and before `end` take time. One
// under way at `start` takes none: the running entry keeps the start the
// user made (a start ends such a meeting there). An entry still running
// (the running entry itself, or one the user runs beside it) takes
// nothing, and a caller leaves out of `others` the entries that ran beside
// it and were ended since (CBdD::EntriesRunBeside). Nested and
// back-to-back entries take their union. In start order, no piece empty:
// an empty result when nothing of the time is the entry's own (or `end` is
// not after `start`).
//
// The stop stores exactly these pieces, and every total counts a running
// entry as these pieces up to now, so that the time is never counted twice
// and a total never changes when the entry is stopped.
std::vector<tDebutFin> RunningPieces(qint64 start, qint64 end, std::span<const tDebutFin> others);

// The time of its own an entry running from `start` has worked by `now`:
// its RunningPieces added up; nothing for a start of 0 or less (a damaged
// row), never the whole history.
qint64 RunningWorked(qint64 start, qint64 now, std::span<const tDebutFin> others);

// The seconds of `pieces` that lie within [from, to).
qint64 SecondsWithin(std::span<const tDebutFin> pieces, qint64 from, qint64 to);

// The time worked within [from, to) at `now` by entry `i` of `entries` (the
// periods of a list of entries: a day's, say): a finished entry its part
// before now, nothing of it before it is under way; a running entry (Fin
// 0) its RunningPieces up to now, the list's other entries the ones it
// gives way to (nothing for a running entry whose start is no time, 0 or
// less, as a damaged row reads). The list must hold every entry that
// reaches into the window, as a day's list does.
qint64 WorkedWithin(std::span<const tDebutFin> entries, size_t i, qint64 from, qint64 to, qint64 now);
// The same, a running entry giving way to `takers` alone: the list without
// the entries that ran beside a running one (CBdD::EntriesRunBeside).
qint64 WorkedWithin(std::span<const tDebutFin> entries, std::span<const tDebutFin> takers, size_t i, qint64 from,
                    qint64 to, qint64 now);
// The same for the whole list: the time worked in the window, each second
// once however the entries overlap a running one.
qint64 WorkedWithin(std::span<const tDebutFin> entries, qint64 from, qint64 to, qint64 now);
qint64 WorkedWithin(std::span<const tDebutFin> entries, std::span<const tDebutFin> takers, qint64 from, qint64 to,
                    qint64 now);

} // namespace TimeEntryOverlap
