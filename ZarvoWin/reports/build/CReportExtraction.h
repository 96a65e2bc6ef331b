#pragma once
#include "CReportLineSink.h"
#include "tDebutFin.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <utility>
#include <vector>

class LocalDayCache;
struct sqlite3;
class ProgressDlgShared;
struct tReportDefinition;
namespace SQLite {
class CmyDataBase;
}

// Reads the time entries a report selects out of the user's database and
// hands each line to a sink. Reports of kinds 0 to 3; project tracking
// (kind 4) reads no entries.
//
// The entries of the period (dates given in reverse stand for the same
// period) and of the invoiced filter are read in one read transaction of a
// connection of the build's own, which never writes to the user's file.
// An entry that runs over several local days is split into one line per
// day (each day ending at 23:59:59 local time of that day and counted up
// to midnight, so that the pieces add up to the entry and the days of a
// clock change keep their 23 or 25 hours); a running entry's piece has no
// end (Fin 0) only where it reaches the present: the days of a period that
// has ended are whole. A line keeps the times the entry was stored with
// (and, for a piece, its day's bounds) and counts the time worked: its part
// before the build's present, which the sink receives first (SetNow), so
// that a running entry counts up to now and an entry planned for later
// nothing until it is under way. A running entry counts only the time the
// entries it ran into leave it (a meeting planned inside its time), as its
// stop would store it, whether or not the report selects those entries:
// its pieces carry the seconds they gave way (tReportEntry::GivenWay). The entries of a vanished project or
// activity (an id no row has) have the id -1; those of a deleted one keep
// its id, under which the report names and groups them, and which the
// project and activity lists select them by.
//
// A grouped report (kinds 0 to 2) reads its lines into memory and hands
// them on in start order once the file is free again. A cross table copies
// them into a report database of its own ("tmprep.sdb", table rptTaches),
// where SQL finds the values of its columns, and reads them back from it.
//
// Made and used on one thread (the build's worker); it reads only the
// definition, the file and the cancel flag.
class CReportExtraction
{
public:
    static constexpr const char16_t *FileName = u"tmprep.sdb";

    // `progress` may be null (no step texts, never cancelled).
    CReportExtraction(const tReportDefinition &definition, ProgressDlgShared *progress);

    // The condition of the report's project and activity lists over the
    // user's entries, to follow other conditions (" and
    // zarvo_known_project(IdProjet) in (1,2) and
    // zarvo_known_activity(IdActivite) in (3)"); empty for two empty lists.
    // A cross table's report database receives only the entries it selects.
    static QString BuildReportFilter(const tReportDefinition &definition);
    // The select expression of a cross table's column grouping, named
    // Colonne; empty for a grouping code outside 0 to 4.
    static QString GetGroupColumnExpression(const tReportDefinition &definition);
    // Whether the definition can be built without trusting its texts: the
    // lists are empty or lists of ids in parentheses, the period's dates
    // are dates from 1900 on (unless the period is the whole database),
    // and a cross table's column grouping is known.
    static bool IsBuildable(const tReportDefinition &definition);

    // Fills rptTaches, the lines of a cross table, in the open report
    // database `report` from the user's database at `mainPath`, in one
    // transaction. False when a statement failed (nothing is kept) or when
    // cancelled.
    bool FillReportTable(SQLite::CmyDataBase &report, const QString &mainPath);

    // Kinds 0 to 2, and 3 (which makes its report database in `folder` and
    // deletes it again): hands the lines to the sink. False when the
    // definition cannot be built, the file cannot be read or made, or a
    // statement failed; a cancelled build stops early, cleans up and
    // gives true (the caller reads the cancel flag).
    bool BuildReport(const QString &mainPath, const QString &folder, CReportLineSink &sink);
    bool BuildCrossTabReport(const QString &mainPath, const QString &folder, CReportLineSink &sink);

    bool IsCancelled() const;
    // The instant the build counts as the present (taken when it is made).
    qint64 Now() const { return m_now; }

private:
    // The instants the report's period spans: from the first second of its
    // first day to the last of its last day; unbounded (to now) over the
    // whole database.
    struct tPeriod
    {
        bool Bounded = false;
        qint64 Start = 0;
        qint64 End = 0;
    };
    tPeriod Period() const;
    // The SQL condition on Debut and Fin of the entries of the period.
    static QString PeriodCondition(const tPeriod &period);
    // Cuts an entry over several days, or running, into its pieces of one
    // local day within the period and up to now while it runs: `piece`
    // (start, end, counted up to midnight) for each; false when `piece`
    // refused one.
    bool CutIntoDays(qint64 debut, qint64 fin, const tPeriod &period, LocalDayCache &days,
                     const std::function<bool(qint64, qint64, bool)> &piece) const;
    // The time of its own of each running entry up to the build's present
    // (TimeEntryOverlap::RunningPieces), read on `db` (inside the build's
    // read transaction) in two statements, whatever the report selects;
    // false when a read failed.
    bool ReadRunningPieces(sqlite3 *db);
    // The seconds that the piece of the running entry `id` from `start` to
    // `end` (0: to the present; counted up to midnight with `toMidnight`)
    // gives way to the entries it ran into, before the present.
    int GivenWay(int id, qint64 start, qint64 end, bool toMidnight) const;

    bool Build(const QString &mainPath, const QString &folder, CReportLineSink &sink, bool crossTable);
    // The entries within one day of a grouped report, as read.
    class CReadLines;
    // A grouped report: the entries within one day in start order into
    // `lines`, the pieces of the longer ones into `pieces`.
    bool ReadEntries(const QString &mainPath, CReadLines &lines, std::vector<tReportEntry> &pieces);
    bool BuildGrouped(const QString &mainPath, CReportLineSink &sink);
    bool CopyEntries(SQLite::CmyDataBase &report, const QString &where);
    bool FeedCrossTable(SQLite::CmyDataBase &report, CReportLineSink &sink);
    void Step(int textId);

    const tReportDefinition &m_definition;
    ProgressDlgShared *m_progress;
    qint64 m_now;
    bool m_withTexts;
    // The last row of the entries within one day, stored in start order;
    // the pieces of longer entries follow it.
    qint64 m_lastSingleRow = 0;
    // Each running entry's id with its time of its own (ReadRunningPieces).
    std::vector<std::pair<int, std::vector<tDebutFin>>> m_runningPieces;
};
