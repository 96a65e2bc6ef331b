// Stopping time entries: what a stop gives way to, what a start ends, the
// entries run side by side, and the taking up of stopped entries at a wake.
// The write convention (BeginWrite, undo pairs, stamps, EndWrite) is
// described in CBdD.h.
#include "CBdD.h"

#include "EntriesRunBeside.h"
#include "EntryList.h"
#include "Formatter.h"
#include "QuoteSql.h"
#include "TimeEntryOverlap.h"
#include "TimeEntryRows.h"

#include "Clock.h"

#include <algorithm>
#include <limits>
#include <map>

using Platform::Formatter;
using TimeEntryRows::changeEntryColumns;
using TimeEntryRows::EntryColumns;
using TimeEntryRows::insertEntryStatement;

namespace {

// A stop worked out before anything is written: the running entry as read
// and the stretches it keeps.
struct PlannedStop
{
    tTacheFull running;
    std::vector<tDebutFin> pieces;
};

enum class Plan { Planned, NotRunning, StartsLater, DamagedStart, ReadFailed };

// Whether a start read with its typeof() is a time the program writes: a
// whole number of seconds after 1970. A NULL, a text, 0 or less from a
// peer's file is none, and spreading a stop from it over the whole history
// would book decades.
bool soundStart(const SQLite::MyTable &t, int row, int typeCol, qint64 start)
{
    return t.GetCellView(row, typeCol) == u"integer" && start > 0;
}

// Inside an open write, reading only: how the live running entry `id` ends
// at `end`. It gives way to the finished entries begun inside its time (a
// meeting entered for a time it ran through) but for `ranBeside`: it keeps
// the stretches of its time no such entry takes
// (TimeEntryOverlap::RunningPieces, which the totals count while it runs),
// so that two entries never cover the same time. With nothing of its own it
// keeps no stretch.
Plan planStop(CBdD &db, int id, qint64 end, const std::set<int> &ranBeside, PlannedStop &stop)
{
    SQLite::MyTablePtr t = db.ReadRows(Formatter::sprintf(
        u"Select *, typeof(Debut) as DebutType FROM Taches Where Id=%d and Fin=0 and Deleted=0", {id}));
    if (!t)
        return Plan::ReadFailed;
    if (t->rowCount() == 0)
        return Plan::NotRunning;
    EntryColumns(*t).Read(*t, 0, stop.running);
    if (!soundStart(*t, 0, t->ColumnIndex(u"DebutType"), stop.running.Debut))
        return Plan::DamagedStart;
    if (end < stop.running.Debut)
        return Plan::StartsLater;
    SQLite::MyTablePtr met = db.ReadRows(CBdD::FinishedEntriesMetSql(stop.running.Debut, end));
    if (!met)
        return Plan::ReadFailed;
    std::vector<tDebutFin> others;
    others.reserve(size_t(met->rowCount()));
    for (int r = 0; r < met->rowCount(); ++r) {
        if (!ranBeside.count(met->GetIntAt(r, 2, -1)))
            others.push_back({met->GetInt64At(r, 0), met->GetInt64At(r, 1)});
    }
    stop.pieces = TimeEntryOverlap::RunningPieces(stop.running.Debut, end, others);
    return Plan::Planned;
}

// Inside an open write: stores a planned stop, the running row the first
// stretch and each further one an entry of its own with the same fields; a
// running entry with no stretch of its own is deleted, never left as an
// empty row. `stopped` tells what was written (its stamp is read later);
// the stretches' ids and starts are added to `ended`.
bool writeStop(CBdD &db, const PlannedStop &stop, tStoppedEntry &stopped,
               std::vector<std::pair<int, qint64>> &ended)
{
    const tTacheFull &running = stop.running;
    stopped = tStoppedEntry{running.Id, running.Id, 0, 0, false};
    if (stop.pieces.empty()) {
        // Deleted as an entry of no length, never left looking as one that
        // runs.
        stopped.Deleted = true;
        stopped.LastEnd = running.Debut;
        return changeEntryColumns(db, running.Id, {u"Deleted", u"Fin"},
                                  Formatter::sprintf(u"Deleted=1,Fin=%I64d", {running.Debut}),
                                  QStringLiteral("Fin=0 and Deleted=0"))
            && db.LastCode() == 0;
    }
    const tDebutFin first = stop.pieces.front();
    if (!changeEntryColumns(db, running.Id, {u"Debut", u"Fin"},
                            Formatter::sprintf(u"Debut=%I64d,Fin=%I64d", {first.Debut, first.Fin}),
                            QStringLiteral("Fin=0 and Deleted=0")))
        return false;
    ended.emplace_back(running.Id, first.Debut);
    stopped.LastEnd = first.Fin;
    for (size_t i = 1; i < stop.pieces.size(); ++i) {
        const tDebutFin piece = stop.pieces[i];
        const int id = db.InsertNewRow(
            CBdD::TableTaches, [&](int newId) { return insertEntryStatement(newId, piece.Debut, piece.Fin, running); });
        if (id < 0)
            return false;
        ended.emplace_back(id, piece.Debut);
        stopped.LastPiece = id;
        stopped.LastEnd = piece.Fin;
    }
    return db.LastCode() == 0;
}

// Inside an open write, after the stops: the stamp each stopped entry's
// last row was left with.
bool readStamps(CBdD &db, std::vector<tStoppedEntry> &stopped)
{
    std::vector<int> ids;
    for (const tStoppedEntry &s : stopped)
        ids.push_back(s.LastPiece);
    if (ids.empty())
        return true;
    SQLite::MyTablePtr t = db.ReadRows(
        Formatter::sprintf(u"select Id, Date_Modif from Taches where Id in %s", {EntryList::ToSql(ids)}));
    if (!t)
        return false;
    std::map<int, qint64> stamps;
    for (int r = 0; r < t->rowCount(); ++r)
        stamps[t->GetIntAt(r, 0, -1)] = t->GetInt64At(r, 1);
    for (tStoppedEntry &s : stopped)
        s.Stamp = stamps[s.LastPiece];
    return true;
}

// The Infos row of EntriesRunBeside read on `db`: its ids, and whether a
// row is there.
bool readRunBeside(CBdD &db, std::set<int> &ids, bool &present)
{
    ids.clear();
    present = false;
    SQLite::MyTablePtr t = db.ReadRows(
        Formatter::sprintf(u"select Value from Infos where Name='%s'", {EntriesRunBeside::InfoName}));
    if (!t)
        return false;
    for (int r = 0; r < t->rowCount(); ++r) {
        present = true;
        const std::set<int> some = EntriesRunBeside::Parse(t->GetCellView(r, 0));
        ids.insert(some.begin(), some.end());
    }
    return true;
}

} // namespace

// =====================================================================
// Reads
// =====================================================================

QString CBdD::FinishedEntriesMetSql(qint64 from, qint64 to)
{
    // The live entries' index on the start is keyed on -Debut under
    // "Deleted=0 and -Debut is not null": a read that names both takes it
    // and reads the entries of the span alone, where a condition on Debut
    // itself reads the whole history. The bounds are negated here, kept
    // clear of the one value that has no negation.
    const qint64 lowest = std::numeric_limits<qint64>::min() + 1;
    return Formatter::sprintf(u"select Debut, Fin, Id from Taches where Deleted=0 and -Debut is not null and "
                              u"-Debut <= %I64d and -Debut > %I64d and Fin <> 0",
                              {-std::max(from, lowest), -std::max(to, lowest)});
}

bool CBdD::ReadEntriesRunBeside(std::set<int> &ids)
{
    bool present = false;
    return IsOpen() && readRunBeside(*this, ids, present);
}

// =====================================================================
// What a stop and a start write
// =====================================================================

bool CBdD::KeepEntriesRunBeside(const std::vector<std::pair<int, qint64>> &ended)
{
    std::set<int> named;
    bool present = false;
    if (!readRunBeside(*this, named, present))
        return false;
    // The entries that may still matter, with their starts: those it
    // named, as they stand now, and those just ended.
    std::map<int, qint64> candidates;
    if (!named.empty()) {
        const std::vector<int> ids(named.begin(), named.end());
        SQLite::MyTablePtr t = ReadRows(Formatter::sprintf(
            u"select Id, Debut from Taches where Deleted=0 and Fin<>0 and Id in %s", {EntryList::ToSql(ids)}));
        if (!t)
            return false;
        for (int r = 0; r < t->rowCount(); ++r)
            candidates[t->GetIntAt(r, 0, -1)] = t->GetInt64At(r, 1);
    }
    for (const auto &[id, start] : ended)
        candidates[id] = start;
    // Only an entry begun while one still running ran is one that entry
    // must not give way to.
    SQLite::MyTablePtr running = ReadRows(
        u"select min(Debut) from Taches where Deleted=0 and Fin=0 and typeof(Debut)='integer' and Debut > 0");
    if (!running)
        return false;
    std::set<int> keep;
    if (running->rowCount() > 0 && !running->GetCellView(0, 0).isEmpty()) {
        const qint64 earliest = running->GetInt64At(0, 0);
        for (const auto &[id, start] : candidates) {
            if (start >= earliest)
                keep.insert(id);
        }
    }
    if (keep == named)
        return true;
    const QString name = QString::fromUtf16(EntriesRunBeside::InfoName);
    const QString undoDelete = Formatter::sprintf(u"delete from Infos where Name='%s'", {name});
    const QString undoInsert = present ? Formatter::sprintf(u"insert into Infos (Name, Value) values ('%s','%s')",
                                                            {name, QuoteSql(EntriesRunBeside::Format(named))})
                                       : QString();
    // The old row or rows go, the new one comes: one undo pair each way.
    if (present && ExecuteWithUndo(undoDelete, undoInsert) != 0)
        return false;
    if (!keep.empty()
        && ExecuteWithUndo(Formatter::sprintf(u"insert into Infos (Name, Value) values ('%s','%s')",
                                              {name, QuoteSql(EntriesRunBeside::Format(keep))}),
                           undoDelete)
            != 0)
        return false;
    return LastCode() == 0;
}

bool CBdD::EndWhatAStartEnds(const tTacheFull &entry, std::vector<tTacheFull> *cutAtStart)
{
    const qint64 now = Platform::Clock::now();
    // Every entry running since at or before the start ends there, never
    // later than now, each giving way to the meetings it ran into but none
    // to another: they all still run when the stops are worked out.
    SQLite::MyTablePtr running = ReadRows(Formatter::sprintf(
        u"select Id, Debut from Taches where Deleted=0 and Fin=0 and Debut <= %I64d and Id <> %d",
        {entry.Debut, entry.Id}));
    std::set<int> ranBeside;
    bool present = false;
    if (!running || !readRunBeside(*this, ranBeside, present))
        return false;
    std::vector<PlannedStop> stops;
    for (int r = 0; r < running->rowCount(); ++r) {
        const qint64 end = std::max(running->GetInt64At(r, 1), std::min(entry.Debut, now));
        PlannedStop stop;
        switch (planStop(*this, running->GetIntAt(r, 0, -1), end, ranBeside, stop)) {
        case Plan::Planned: stops.push_back(std::move(stop)); break;
        case Plan::ReadFailed: return false;
        // A start that is no time cannot end soundly: left running, it
        // counts nothing and the user is told when stopping it.
        case Plan::DamagedStart:
        case Plan::NotRunning:
        case Plan::StartsLater: break;
        }
    }
    std::vector<std::pair<int, qint64>> ended;
    for (const PlannedStop &stop : stops) {
        tStoppedEntry stopped;
        if (!writeStop(*this, stop, stopped, ended))
            return false;
    }

    // A finished entry under way at the start (a meeting that ended early,
    // or drawn to begin right then) ends where the user started the task:
    // the task counts from its start, as "Modifier les tâches existantes."
    // makes it do.
    SQLite::MyTablePtr underWay = ReadRows(Formatter::sprintf(
        u"select * from Taches where Deleted=0 and Fin<>0 and Id <> %d and Fin > %I64d and Debut <= %I64d "
        u"order by Debut",
        {entry.Id, entry.Debut, entry.Debut}));
    if (!underWay)
        return false;
    std::vector<tTacheFull> meetings;
    TimeEntryRows::readAll(*underWay, meetings);
    for (const tTacheFull &meeting : meetings) {
        const bool ok = meeting.Debut < entry.Debut
            ? changeEntryColumns(*this, meeting.Id, {u"Fin"}, Formatter::sprintf(u"Fin=%I64d", {entry.Debut}),
                                 QStringLiteral("Deleted=0"))
            : changeEntryColumns(*this, meeting.Id, {u"Deleted"}, QStringLiteral("Deleted=1"),
                                 QStringLiteral("Deleted=0"));
        if (!ok || LastCode() != 0)
            return false;
    }
    if (cutAtStart)
        *cutAtStart = std::move(meetings);
    return KeepEntriesRunBeside(ended);
}

// =====================================================================
// Stops
// =====================================================================

bool CBdD::StopTimeEntry(int id, qint64 end, tStopResult *result)
{
    tStopResult own;
    tStopResult &r = result ? *result : own;
    // A single stop of an entry no longer running fails: it keeps the end
    // it was given meanwhile.
    return StopTimeEntries({id}, end, &r) && !r.stopped.empty();
}

bool CBdD::StopTimeEntries(const std::vector<int> &ids, qint64 end, tStopResult *result, StopMode mode)
{
    tStopResult own;
    tStopResult &r = result ? *result : own;
    r = tStopResult();
    if (ids.empty())
        return true;
    if (!BeginWrite()) {
        // A backup that is due is still made while the file is open.
        if (IsOpen())
            RunBackupAfterWrite();
        return false;
    }
    Connection()->SetLastCode(0);
    std::set<int> ranBeside;
    bool present = false;
    bool ok = readRunBeside(*this, ranBeside, present);
    // Every stop is worked out before any is written: the entries stopped
    // together all still run then, so none gives way to another, only to
    // the finished entries each ran into.
    std::vector<PlannedStop> stops;
    for (size_t i = 0; ok && i < ids.size(); ++i) {
        PlannedStop stop;
        const Plan plan = planStop(*this, ids[i], end, ranBeside, stop);
        switch (plan) {
        case Plan::Planned: stops.push_back(std::move(stop)); break;
        // One stopped meanwhile keeps its end.
        case Plan::NotRunning: break;
        case Plan::StartsLater:
        case Plan::DamagedStart:
            if (r.refused.empty())
                r.refusal = plan == Plan::StartsLater ? StopRefusal::StartsLater : StopRefusal::DamagedStart;
            r.refused.push_back(ids[i]);
            break;
        case Plan::ReadFailed: ok = false; break;
        }
    }
    // Stopped together, they fail together: the user is told which cannot
    // end, and nothing is written.
    if (mode == StopMode::AllOrNothing && !r.refused.empty())
        ok = false;
    std::vector<std::pair<int, qint64>> ended;
    for (size_t i = 0; ok && i < stops.size(); ++i) {
        tStoppedEntry stopped;
        ok = writeStop(*this, stops[i], stopped, ended);
        r.stopped.push_back(stopped);
    }
    ok = ok && readStamps(*this, r.stopped) && KeepEntriesRunBeside(ended);
    if (ok && stops.empty())
        EndWrite(false); // nothing to write: no step in the history
    else
        ok = EndWrite(ok);
    if (!ok)
        r.stopped.clear();
    RefreshCurrentEntry();
    NotifyWindows(0, 0);
    RunBackupAfterWrite();
    return ok;
}

bool CBdD::ReopenStoppedEntries(const std::vector<tStoppedEntry> &entries, std::vector<int> *reopened)
{
    if (reopened)
        reopened->clear();
    if (!BeginWrite())
        return false;
    Connection()->SetLastCode(0);
    std::vector<int> done;
    // An entry started since (in either program) is the user's latest act:
    // nothing runs again beside it. One the stop left running (it could
    // not end then) was started before it, and stands in no one's way.
    std::vector<int> leftRunning;
    for (const tStoppedEntry &e : entries) {
        if (e.LastEnd == 0)
            leftRunning.push_back(e.Id);
    }
    SQLite::MyTablePtr running = ReadRows(Formatter::sprintf(
        u"select 1 from Taches where Deleted=0 and Fin=0 and Id not in %s limit 1", {EntryList::ToSql(leftRunning)}));
    bool ok = bool(running);
    for (size_t i = 0; ok && running->rowCount() == 0 && i < entries.size(); ++i) {
        const tStoppedEntry &e = entries[i];
        if (e.LastEnd == 0)
            continue;
        // The row exactly as the stop left it: its end, and its stamp where
        // the record knows it (two writes within one second may leave the
        // same end, never the same stamp on a row changed since).
        const QString stamp =
            e.Stamp != 0 ? Formatter::sprintf(u" and Date_Modif=%I64d", {e.Stamp}) : QString();
        const bool taken = e.Deleted
            ? changeEntryColumns(*this, e.LastPiece, {u"Deleted", u"Fin"}, QStringLiteral("Deleted=0,Fin=0"),
                                 Formatter::sprintf(u"Deleted=1 and Fin=%I64d%s", {e.LastEnd, stamp}))
            : changeEntryColumns(*this, e.LastPiece, {u"Fin"}, QStringLiteral("Fin=0"),
                                 Formatter::sprintf(u"Deleted=0 and Fin=%I64d and Fin<>0%s", {e.LastEnd, stamp}));
        if (taken)
            done.push_back(e.LastPiece);
        ok = LastCode() == 0;
    }
    if (ok && done.empty())
        EndWrite(false); // nothing taken up: no step in the history
    else
        ok = EndWrite(ok && KeepEntriesRunBeside({}));
    if (ok && reopened)
        *reopened = std::move(done);
    RefreshCurrentEntry();
    NotifyWindows(0, 0);
    return ok;
}
