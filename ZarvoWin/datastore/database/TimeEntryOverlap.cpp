#include "TimeEntryOverlap.h"

#include <algorithm>

namespace TimeEntryOverlap {

namespace {

// The end of the entry's own span: a running entry reaches to now, or
// covers nothing beyond its start when that lies later.
qint64 spanEnd(const tTacheFull &entry, qint64 now)
{
    return entry.IsRunning() ? std::max(now, entry.Debut) : entry.Fin;
}

std::vector<tTacheFull> collidingInOrder(const tTacheFull &entry, const std::vector<tTacheFull> &rows, qint64 now)
{
    std::vector<tTacheFull> out;
    for (const tTacheFull &row : rows) {
        if (Collides(entry, row, now))
            out.push_back(row);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const tTacheFull &a, const tTacheFull &b) { return a.Debut < b.Debut; });
    return out;
}

} // namespace

qint64 EndAt(const tTacheFull &row, qint64 now)
{
    return row.IsRunning() ? std::max(now, row.Debut) : row.Fin;
}

bool Collides(const tTacheFull &entry, const tTacheFull &row, qint64 now)
{
    if (entry.Id != -1 && row.Id == entry.Id)
        return false;
    return row.Debut < spanEnd(entry, now) && EndAt(row, now) > entry.Debut;
}

bool TrimToEdges(tTacheFull &entry, const std::vector<tTacheFull> &colliding)
{
    qint64 start = entry.Debut;
    qint64 end = entry.Fin;
    bool trimmable = true;
    for (const tTacheFull &row : colliding) {
        if (entry.IsRunning()) {
            if (row.Fin != 0 && row.Fin <= entry.Debut + EdgeTolerance)
                start = std::max(start, row.Fin);
            else
                trimmable = false;
        } else {
            // A running row (Fin 0) passes the first test: it began inside
            // the entry, the only way it can collide with one that ends
            // before it starts.
            if (row.Fin <= entry.Debut + EdgeTolerance)
                start = std::max(start, row.Fin);
            else
                trimmable = false;
            if (row.Debut + EdgeTolerance >= entry.Fin)
                end = std::min(end, row.Debut);
            else
                trimmable = false;
        }
    }
    if (!trimmable || start >= entry.Debut + EdgeTolerance || end + EdgeTolerance <= entry.Fin)
        return false;
    if (!(start < end || end == 0))
        return false;
    entry.Debut = start;
    entry.Fin = end;
    return true;
}

std::optional<tDebutFin> LongestFreeGap(const tTacheFull &entry, const std::vector<tTacheFull> &colliding,
                                        qint64 now)
{
    const std::vector<tTacheFull> rows = collidingInOrder(entry, colliding, now);
    const qint64 end = spanEnd(entry, now);
    std::optional<tDebutFin> best;
    auto consider = [&](qint64 from, qint64 to) {
        if (from >= to)
            return;
        // Ties keep the earlier gap: a later one must be strictly longer.
        if (!best || to - from > best->Fin - best->Debut)
            best = tDebutFin{from, to};
    };
    qint64 cursor = entry.Debut; // everything before it is taken or outside
    for (const tTacheFull &row : rows) {
        if (row.Debut > cursor)
            consider(cursor, std::min(row.Debut, end));
        cursor = std::max(cursor, EndAt(row, now));
    }
    if (entry.IsRunning()) {
        // Once every colliding row has ended, by now at the latest, the
        // running entry simply starts after the last of them and keeps
        // running. A row that ends later (a meeting in progress) leaves it
        // only the free time before now, as an entry with an end: a start
        // later than now would book time not worked yet.
        if (cursor <= std::max(now, entry.Debut))
            return tDebutFin{cursor, 0};
        return best;
    }
    if (cursor < end)
        consider(cursor, end);
    return best;
}

std::vector<tDebutFin> SplitAround(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now)
{
    const qint64 end = spanEnd(entry, now);
    std::vector<tDebutFin> kept;
    qint64 cursor = entry.Debut; // everything before it is kept or taken
    bool besideRunning = false;
    for (const tTacheFull &row : collidingInOrder(entry, colliding, now)) {
        if (row.Debut > cursor)
            kept.push_back({cursor, std::min(row.Debut, end)});
        cursor = std::max(cursor, EndAt(row, now));
        besideRunning = besideRunning || row.IsRunning();
    }
    if (entry.IsRunning()) {
        // It runs on after the last of them only once that one has ended:
        // a start later than now would book time not worked yet, and one
        // beside a row still running would take that row's time from now
        // on, where the rows stay as they are.
        if (cursor <= end && !besideRunning)
            kept.push_back({cursor, 0});
    } else if (cursor < end) {
        kept.push_back({cursor, end});
    }
    return kept;
}

bool MeetsEntriesBegunInside(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now)
{
    return std::any_of(colliding.begin(), colliding.end(), [&](const tTacheFull &row) {
        return row.Debut >= entry.Debut && Collides(entry, row, now);
    });
}

qint64 SecondsDropped(const tTacheFull &entry, std::span<const tDebutFin> kept, qint64 now)
{
    qint64 seconds = spanEnd(entry, now) - entry.Debut;
    for (const tDebutFin &stretch : kept)
        seconds -= (stretch.Fin == 0 ? std::max(now, stretch.Debut) : stretch.Fin) - stretch.Debut;
    return std::max<qint64>(0, seconds);
}

qint64 SecondsOthersGiveUp(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now)
{
    qint64 seconds = 0;
    for (const tTacheFull &row : collidingInOrder(entry, colliding, now)) {
        const qint64 from = std::max(row.Debut, entry.Debut);
        const qint64 to = entry.IsRunning() ? EndAt(row, now) : std::min(EndAt(row, now), entry.Fin);
        seconds += std::max<qint64>(0, to - from);
    }
    return seconds;
}

tOverwritePlan PlanOverwrite(const tTacheFull &entry, const std::vector<tTacheFull> &colliding, qint64 now)
{
    tOverwritePlan plan;
    for (const tTacheFull &row : collidingInOrder(entry, colliding, now)) {
        if (entry.IsRunning()) {
            if (row.Debut >= entry.Debut)
                plan.deleted.push_back(row.Id);
            else
                plan.cut.push_back(row.Id);
            continue;
        }
        const bool startsInside = row.Debut >= entry.Debut;
        // A running row ends now: inside an entry that reaches past now.
        // Before an entry wholly in the past it runs on after it.
        const bool endsInside = row.IsRunning() ? entry.Fin > now : row.Fin <= entry.Fin;
        if (startsInside && endsInside)
            plan.deleted.push_back(row.Id);
        else if (startsInside)
            plan.moved.push_back(row.Id);
        else if (endsInside)
            plan.cut.push_back(row.Id);
        else
            plan.split.push_back(row);
    }
    return plan;
}

std::vector<tDebutFin> RunningPieces(qint64 start, qint64 end, std::span<const tDebutFin> others)
{
    std::vector<tDebutFin> pieces;
    if (end <= start)
        return pieces;
    std::vector<tDebutFin> met;
    for (const tDebutFin &other : others) {
        // Begun inside the running time: a meeting entered for a time the
        // task ran through. One under way when the task began keeps the
        // task's start where the user made it (a start ends such a meeting
        // there), and one still running takes nothing.
        if (other.Fin != 0 && other.Debut >= start && other.Debut < end)
            met.push_back(other);
    }
    std::sort(met.begin(), met.end(), [](const tDebutFin &a, const tDebutFin &b) { return a.Debut < b.Debut; });
    qint64 cursor = start; // everything before it is placed or taken
    for (const tDebutFin &other : met) {
        if (other.Debut > cursor)
            pieces.push_back({cursor, other.Debut});
        // An end before its own start takes no time, and never sends the
        // cursor back over a piece already placed.
        cursor = std::max({cursor, other.Debut, other.Fin});
        if (cursor >= end)
            return pieces;
    }
    pieces.push_back({cursor, end});
    return pieces;
}

qint64 RunningWorked(qint64 start, qint64 now, std::span<const tDebutFin> others)
{
    // A start that is no time (a damaged row) has worked nothing that can
    // be told.
    if (start <= 0)
        return 0;
    qint64 seconds = 0;
    for (const tDebutFin &piece : RunningPieces(start, now, others))
        seconds += piece.Fin - piece.Debut;
    return seconds;
}

qint64 SecondsWithin(std::span<const tDebutFin> pieces, qint64 from, qint64 to)
{
    qint64 seconds = 0;
    for (const tDebutFin &piece : pieces)
        seconds += std::max<qint64>(0, std::min(piece.Fin, to) - std::max(piece.Debut, from));
    return seconds;
}

qint64 WorkedWithin(std::span<const tDebutFin> entries, size_t i, qint64 from, qint64 to, qint64 now)
{
    return WorkedWithin(entries, entries, i, from, to, now);
}

qint64 WorkedWithin(std::span<const tDebutFin> entries, std::span<const tDebutFin> takers, size_t i, qint64 from,
                    qint64 to, qint64 now)
{
    const tDebutFin &entry = entries[i];
    const qint64 until = std::min(to, now);
    if (entry.Fin != 0)
        return std::max<qint64>(0, std::min(entry.Fin, until) - std::max(entry.Debut, from));
    // A start that is no time (a damaged row) has worked nothing that can
    // be told: it is never spread over the whole history.
    if (entry.Debut <= 0)
        return 0;
    return SecondsWithin(RunningPieces(entry.Debut, now, takers), from, until);
}

qint64 WorkedWithin(std::span<const tDebutFin> entries, qint64 from, qint64 to, qint64 now)
{
    return WorkedWithin(entries, entries, from, to, now);
}

qint64 WorkedWithin(std::span<const tDebutFin> entries, std::span<const tDebutFin> takers, qint64 from, qint64 to,
                    qint64 now)
{
    qint64 total = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        total += WorkedWithin(entries, takers, i, from, to, now);
    return total;
}

} // namespace TimeEntryOverlap
