// Read-only looks at a user's database and what the device synchronisation
// reads of it: the synchronisation stamps and the unsynchronised changes;
// the check of a device copy and the purge that ends a synchronisation.
#include "CBdD.h"
#include "CDatabaseFile.h"
#include "IdRanges.h"

#include "Clock.h"
#include "Formatter.h"
#include "IntParse.h"
#include "QuoteSql.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSysInfo>

#include <sqlite3.h>

CBdD::CBdD(const QString &path, ReadOnlyTag)
    : m_path(path)
{
    if (path.isEmpty())
        return;
    m_connection = &m_ownConnection;
    m_openedHere = true;
    if (!QFileInfo(path).isFile())
        return;
    m_openError = m_ownConnection.OpenReadOnly(path);
    if (m_openError == 0)
        m_ownConnection.Execute(u"PRAGMA automatic_index=OFF");
}

int CBdD::GetSyncStamps(QString &lastSync, QString &lastChange)
{
    lastSync.clear();
    lastChange.clear();
    if (!IsOpen())
        return StampsFailed;
    // A failed query is told by the connection's code (its result is
    // merely empty); an error kept from before is given back afterwards.
    const int kept = m_connection->GetLastCode();
    m_connection->SetLastCode(0);
    auto read = [this](const char16_t *name, QString &value, bool &failed) {
        SQLite::MyTablePtr t = Query(Platform::Formatter::sprintf(u"select Value from Infos where Name='%s'", {name}));
        if (!t || m_connection->GetLastCode() != 0)
            failed = true;
        if (!t.hasRows())
            return false;
        value = t->GetCell(0, 0);
        return true;
    };
    bool failed = false;
    const bool hasBackup = read(u"Backup", lastSync, failed);
    QString network;
    if (!read(u"MajLan", network, failed))
        failed = true;
    else if (!network.isEmpty()
             && (lastSync.isEmpty() || Platform::wtoi64(network) > Platform::wtoi64(lastSync)))
        lastSync = network;
    if (!read(u"Modif", lastChange, failed))
        failed = true;
    if (m_connection->GetLastCode() == 0)
        m_connection->SetLastCode(kept);
    if (failed)
        return StampsFailed;
    return hasBackup ? StampsRead : NoBackupRow;
}

bool CBdD::HasUnsyncedChanges()
{
    if (!m_connection)
        return false;
    if (!IsOpen())
        return true;
    const int kept = m_connection->GetLastCode();
    m_connection->SetLastCode(0);
    for (const char16_t *table : {u"Projets", u"Activites", u"TauxHoraire", u"Favoris", u"Taches", u"Forecast",
                                  u"ProjectChilds"}) {
        SQLite::MyTablePtr t = Query(Platform::Formatter::sprintf(
            u"select 1 from %s where Origine_Modif=1 limit 1", {table}));
        if (!t || m_connection->GetLastCode() != 0 || t->rowCount() > 0) {
            if (m_connection->GetLastCode() == 0)
                m_connection->SetLastCode(kept);
            return true;
        }
    }
    m_connection->SetLastCode(kept);
    return false;
}

// ---------------------------------------------------------------------
// The device copy: its check, and the purge that ends a synchronisation
// ---------------------------------------------------------------------

namespace {

// The synchronised tables in the order the purge takes them: the rows that
// name records (entries, favourites, plans) first, so that a deleted one,
// which goes in the same pass, keeps no record; then projects before the
// activities and rates their rows name.
constexpr int PurgedTables[] = {CBdD::TableTaches, CBdD::TableFavoris, CBdD::TableForecast,
                                CBdD::TableProjets, CBdD::TableActivites, CBdD::TableTauxHoraire,
                                CBdD::TableProjectChilds};

// The deleted records that nothing left names, for each table of records.
// A project is named by a live entry or favourite, by a project below it
// that stays (live, or deleted and named itself), whatever the depth; an
// activity by a live entry, favourite or plan, by a project that stays or
// by an activity below it that stays; a rate by a live entry or
// favourite, or by a project or an activity that stays. A plan names no
// project: its own project's plan rows go with it (and those of a deleted
// project, which files of older versions left live, go in the plans'
// step, before). A NULL never names anything, and never keeps "not in"
// from matching. A row counts as live as the comparison reads its flag.
//
// Only the deleted records are looked at, each once: the short tables are
// read once into a list, and the entries, the whole history, are asked
// for one live entry of the record through an index that holds the live
// entries alone (TachesTotals for projects, whose deleted entries it
// steps over), rather than every live entry being read for each table.
// The records kept so far keep their parents in turn.
const char16_t *const UnnamedProjects =
    u"with recursive Named(Id) as ("
    u"select Id from Projets as Gone where Deleted<>0 and ("
    u"Id in (select Parent from Projets where coalesce(Deleted<>0,0)=0)"
    u" or Id in (select IdProject from Favoris where coalesce(Deleted<>0,0)=0)"
    u" or exists (select 1 from Taches where IdProjet=Gone.Id and coalesce(Deleted<>0,0)=0))"
    u" union select Projets.Parent from Projets join Named on Projets.Id=Named.Id) "
    u"delete from Projets where Deleted<>0 and Id not in (select Id from Named where Id is not null)";
const char16_t *const UnnamedActivities =
    u"with recursive Named(Id) as ("
    u"select Id from Activites as Gone where Deleted<>0 and ("
    u"Id in (select Parent from Activites where coalesce(Deleted<>0,0)=0)"
    u" or Id in (select Activity from Projets)"
    u" or Id in (select IdActivite from Favoris where coalesce(Deleted<>0,0)=0)"
    u" or Id in (select IdActivity from Forecast where coalesce(Deleted<>0,0)=0"
    u" and not exists (select 1 from Projets where Id=Forecast.IdProject and Deleted<>0))"
    u" or exists (select 1 from Taches where IdActivite=Gone.Id and coalesce(Deleted<>0,0)=0))"
    u" union select Activites.Parent from Activites join Named on Activites.Id=Named.Id) "
    u"delete from Activites where Deleted<>0 and Id not in (select Id from Named where Id is not null)";
const char16_t *const UnnamedRates =
    u"delete from TauxHoraire where Deleted<>0"
    u" and Id not in (select IdTauxHoraire from Favoris where coalesce(Deleted<>0,0)=0 and IdTauxHoraire is not null)"
    u" and Id not in (select IdTauxHoraire from Projets where IdTauxHoraire is not null)"
    u" and Id not in (select IdTauxHoraire from Activites where IdTauxHoraire is not null)"
    u" and not exists (select 1 from Taches where IdTauxHoraire=TauxHoraire.Id and coalesce(Deleted<>0,0)=0)";
// The deleted plan rows, and every plan row of a deleted project.
const char16_t *const GonePlans =
    u"delete from Forecast where Deleted<>0 or IdProject in (select Id from Projets where Deleted<>0)";

} // namespace

void CBdD::HardenForDeviceCopy(SQLite::CmyDataBase &connection)
{
    CDatabaseFile::HardenForOthersFile(connection);
}

bool CBdD::HasCodeOfItsOwn(SQLite::CmyDataBase &connection)
{
    return CDatabaseFile::HasCodeOfItsOwn(connection);
}

bool CBdD::OpenCopyForMerge(SQLite::CmyDataBase &copy, const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || copy.OpenExisting(path) != 0)
        return false;
    HardenForDeviceCopy(copy);
    if (HasCodeOfItsOwn(copy)) {
        copy.Close();
        return false;
    }
    return true;
}

bool CBdD::CheckDeviceCopy(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // No code of its own, the tables and columns of a user's database, the
    // current version (the copy is upgraded before) and the quick check of
    // its pages: the comparison and the merge only read and write the copy;
    // the full check is for a file about to replace a user's database.
    const CDatabaseFile::CheckResult check = CDatabaseFile::CheckReplacement(path, CDatabaseFile::Depth::Quick);
    return check.ok() && check.version == CurrentVersion;
}

bool CBdD::ClearTaskOrigins()
{
    if (!IsOpen())
        return false;
    return Execute(Platform::Formatter::sprintf(u"update Taches set Origine_Modif=%d where Origine_Modif=%d", {0, 1}))
        == 0;
}

bool CBdD::PurgeTable(int tableCode)
{
    const QString table = TableName(tableCode);
    if (table.isEmpty() || !IsOpen())
        return false;
    bool ok = true;
    switch (tableCode) {
    case TableProjectChilds:
        break; // no row of its own is ever deleted
    // A record stays, marked deleted, as long as a row names it: its
    // entries keep their name and amount, on both sides, after every
    // synchronisation as before it.
    case TableProjets:
        ok = Execute(UnnamedProjects) == 0;
        break;
    case TableActivites:
        ok = Execute(UnnamedActivities) == 0;
        break;
    case TableTauxHoraire:
        ok = Execute(UnnamedRates) == 0;
        break;
    case TableForecast:
        ok = Execute(GonePlans) == 0;
        break;
    default:
        ok = Execute(Platform::Formatter::sprintf(u"delete from %s where Deleted<>0", {table})) == 0;
        break;
    }
    return Execute(Platform::Formatter::sprintf(u"update %s set Origine_Modif=0 where Origine_Modif<>0", {table})) == 0
        && ok;
}

bool CBdD::PurgeSyncedChanges(const QString &compactedInto)
{
    if (!IsOpen())
        return false;
    // Only this purge's own failures count, not one kept from before.
    const int kept = m_connection->GetLastCode();
    m_connection->SetLastCode(0);
    bool ok = m_connection->BeginTransaction();
    if (ok) {
        const QString now = Platform::Formatter::sprintf(u"%I64d", {Platform::Clock::now()});
        Execute(Platform::Formatter::sprintf(u"update Infos set Value='%s' where Name='Backup'", {now}));
        if (m_connection->GetLastCode() == 0 && ChangedRows() == 0)
            Execute(Platform::Formatter::sprintf(u"insert into Infos (Name, Value) values ('Backup','%s')", {now}));
        // The copy goes to the device and over the local database: neither
        // is the database a record of a stopped synchronisation names.
        Execute(Platform::Formatter::sprintf(u"delete from Infos where Name='%s'", {SyncRecordInfo}));
        for (int code : PurgedTables)
            ok = PurgeTable(code) && ok;
        // The copy leaves with no step naming a rate it lacks: that id may
        // be given to another rate later on either side.
        ok = ok && DropStrayRateSuccessions(*m_connection);
        ok = ok && m_connection->GetLastCode() == 0 && CommitWithRetry(*m_connection);
        if (!ok)
            m_connection->RollbackAfterFailure();
    }
    // Compacted only once the purge has landed; a failure here is told too,
    // so that a copy that may be short of room is not sent anywhere.
    if (ok)
        ok = Execute(compactedInto.isEmpty()
                         ? QStringLiteral("VACUUM")
                         : Platform::Formatter::sprintf(u"VACUUM INTO '%s'", {QuoteSql(compactedInto)}))
             == 0;
    if (!ok) {
        LogSqlError(QStringLiteral("PurgeSyncedChanges"));
        return false;
    }
    m_connection->SetLastCode(kept);
    return true;
}

namespace {

// The desktop counters of a file's NextRowId by table name; those that are
// not whole numbers are left out. Nothing when the read failed.
std::optional<QHash<QString, qint64>> DesktopCounters(SQLite::CmyDataBase &db)
{
    SQLite::MyTablePtr t = db.Query(u"select Name, Pc from NextRowId");
    if (!t || db.GetLastCode() != 0)
        return std::nullopt;
    QHash<QString, qint64> counters;
    for (int r = 0; r < t->rowCount(); ++r) {
        bool number = false;
        const qint64 value = t->GetCell(r, 1).trimmed().toLongLong(&number);
        if (number)
            counters.insert(t->GetCell(r, 0), value);
    }
    return counters;
}

} // namespace

bool CBdD::TakeOwnIdRange(const QString &previousPath)
{
    if (!IsOpen())
        return false;
    // Each table with its seed, the desktop counter of a new file.
    const struct
    {
        int code;
        qint64 seed;
    } tables[] = {{TableProjets, 32}, {TableActivites, 32}, {TableTauxHoraire, 2}, {TableTaches, 101}, {TableFavoris, 2}};

    // The range of the file this computer had: a computer keeps its range
    // through every copy it takes. A file still in range 0 (a new one, or
    // one that never took a copy) has none of its own.
    int range = 0;
    std::optional<QHash<QString, qint64>> before;
    if (QFileInfo(previousPath).isFile()) {
        SQLite::CmyDataBase previous;
        if (previous.OpenReadOnly(previousPath) == 0)
            before = DesktopCounters(previous);
    }
    if (before) {
        for (const qint64 counter : std::as_const(*before))
            range = qMax(range, IdRanges::RangeOf(counter));
    }
    if (range > IdRanges::Last)
        range = 0;

    const int kept = m_connection->GetLastCode();
    m_connection->SetLastCode(0);
    const std::optional<QHash<QString, qint64>> counters = DesktopCounters(*m_connection);
    bool ok = counters.has_value();
    if (ok && range == 0) {
        // The ranges other computers allocate in, as far as the device
        // tells: those of its counters, and those of its rows made by a
        // desktop.
        QSet<int> used{0};
        for (const auto &table : tables) {
            const QString name = TableName(table.code);
            const auto counter = counters->constFind(name);
            if (counter == counters->constEnd())
                continue;
            used.insert(IdRanges::RangeOf(*counter));
            SQLite::MyTablePtr ranges = Query(Platform::Formatter::sprintf(
                u"select distinct Id / %I64d from %s where Id >= 0 and Id %% 3 = %I64d",
                {IdRanges::Size, name, *counter % 3}));
            ok = ranges && m_connection->GetLastCode() == 0;
            if (!ok)
                break;
            for (int r = 0; r < ranges->rowCount(); ++r)
                used.insert(int(ranges->GetInt64At(r, 0)));
        }
        // The file this computer keeps, on this computer: two computers
        // that both take a copy before either synchronised start their
        // search apart.
        const QByteArray seed = previousPath.toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
                                + QSysInfo::machineHostName().toUtf8();
        if (ok)
            range = IdRanges::FreeRange(used, seed);
    }
    if (ok && range > 0) {
        const bool began = m_connection->BeginTransaction();
        ok = began;
        for (const auto &table : tables) {
            if (!ok)
                break;
            const QString name = TableName(table.code);
            const auto counter = counters->constFind(name);
            if (counter == counters->constEnd())
                continue;
            qint64 next = IdRanges::StartOf(range, table.seed);
            if (before) {
                const auto mine = before->constFind(name);
                if (mine != before->constEnd() && IdRanges::RangeOf(*mine) == range)
                    next = qMax(next, *mine);
            }
            if (IdRanges::RangeOf(*counter) == range)
                next = qMax(next, *counter);
            // Above every id of this origin the range holds already.
            const qint64 start = qint64(range) * IdRanges::Size;
            SQLite::MyTablePtr last = Query(Platform::Formatter::sprintf(
                u"select max(Id) from %s where Id >= %I64d and Id < %I64d and (Id - %I64d) %% 3 = 0",
                {name, start, start + IdRanges::Size, next}));
            ok = last && m_connection->GetLastCode() == 0;
            if (ok && last.hasRows() && !last->GetCell(0, 0).isEmpty())
                next = qMax(next, last->GetInt64At(0, 0) + 3);
            ok = ok
                 && Execute(Platform::Formatter::sprintf(u"update NextRowId set Pc=%I64d where Name='%s'",
                                                         {next, name}))
                        == 0;
        }
        ok = ok && CommitWithRetry(*m_connection);
        if (!ok && began)
            m_connection->RollbackAfterFailure();
    }
    if (!ok) {
        LogSqlError(QStringLiteral("TakeOwnIdRange"));
        return false;
    }
    m_connection->SetLastCode(kept);
    return true;
}
