#include "SyncPendingRows.h"
#include "SqliteStatement.h"

#include "CBdD.h"
#include "CDatabaseFile.h"
#include "CmyDataBase.h"
#include "DatabaseDigest.h"
#include "Formatter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <memory>
#include <mutex>

namespace {

// The tables whose rows a run may delete, with the column that matches a
// row on both sides.
struct DeletableTable
{
    int code;
    const char *key;
};
constexpr DeletableTable DeletableTables[] = {
    {CBdD::TableProjets, "Id"}, {CBdD::TableActivites, "Id"}, {CBdD::TableTauxHoraire, "Id"},
    {CBdD::TableTaches, "Id"},  {CBdD::TableFavoris, "Id"},   {CBdD::TableForecast, "rowid"},
};

std::mutex &hookMutex()
{
    static std::mutex mutex;
    return mutex;
}

SyncPendingRows::DescribeStepHook &describeStepHook()
{
    static SyncPendingRows::DescribeStepHook hook;
    return hook;
}

void describeStep(SyncPendingRows::DescribeStep step)
{
    SyncPendingRows::DescribeStepHook hook;
    {
        const std::lock_guard<std::mutex> guard(hookMutex());
        hook = describeStepHook();
    }
    if (hook)
        hook(step);
}

} // namespace

void SyncPendingRows::SetDescribeStepHook(DescribeStepHook hook)
{
    const std::lock_guard<std::mutex> guard(hookMutex());
    describeStepHook() = std::move(hook);
}

QByteArray SyncPendingRows::Digest(const QString &databasePath)
{
    if (!QFileInfo(databasePath).isFile())
        return QByteArray();
    // Only this thread uses the connection: it takes no lock at each of the
    // many values it reads.
    sqlite3 *opened = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &opened,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(opened, &sqlite3_close);
    if (rc != SQLITE_OK)
        return QByteArray();
    sqlite3_busy_timeout(db.get(), SQLite::CmyDataBase::BusyTimeoutMs());
    if (sqlite3_exec(db.get(), "begin", nullptr, nullptr, nullptr) != SQLITE_OK)
        return QByteArray();
    const QByteArray digest = DatabaseDigest::Rows(db.get());
    sqlite3_exec(db.get(), "commit", nullptr, nullptr, nullptr);
    return digest;
}

bool SyncPendingRows::Describe(const QString &localPath, const QString &mergedPath, Record &record,
                           std::optional<quint32> *localCounter)
{
    record.deleted.clear();
    record.rowStamps.clear();
    if (localCounter)
        localCounter->reset();
    record.digest = Digest(mergedPath);
    if (record.digest.isEmpty() || !QFileInfo(localPath).isFile())
        return false;
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(localPath) != SQLITE_OK)
        return false;
    // The copy's path is bound, never written into the statement.
    const QByteArray merged = mergedPath.toUtf8();
    {
        SqliteStatement attach(db.Handle(), "attach database ? as Merged");
        if (!attach
            || sqlite3_bind_text(attach.get(), 1, merged.constData(), int(merged.size()), SQLITE_TRANSIENT) != SQLITE_OK
            || sqlite3_step(attach.get()) != SQLITE_DONE)
            return false;
    }
    // One read of the local database: what the other program commits
    // meanwhile is seen by none or all of the queries, and the change
    // counter tells which state they saw.
    bool ok = db.Execute(u"begin") == SQLITE_OK;
    record.databasePath = QFileInfo(localPath).absoluteFilePath();
    record.token.clear();
    if (ok) {
        SQLite::MyTablePtr token = db.Query(Platform::Formatter::sprintf(
            u"select Value from Infos where Name='%s' and coalesce(Value,'')<>'' limit 1", {CBdD::SyncRecordInfo}));
        ok = token && db.GetLastCode() == SQLITE_OK;
        if (token.hasRows())
            record.token = token->GetCell(0, 0).toLatin1();
        quint32 counter = 0;
        if (ok && localCounter && CDatabaseFile::ReadChangeCounter(db, counter))
            *localCounter = counter;
        describeStep(DescribeStep::FirstQueryRead);
    }
    for (const DeletableTable &table : DeletableTables) {
        if (!ok)
            break;
        const QByteArray name = CBdD::TableName(table.code).toLatin1();
        const QByteArray key = table.key;
        // Read in the order of the rows, never through an index: each row
        // is then looked up in the copy near the one before. The row's own
        // values follow its key, for its stamp.
        SqliteStatement rows(db.Handle(), "select L." + key + ", L.* from main." + name
                                        + " as L not indexed where coalesce(L.Deleted<>0,0)=0 and not exists "
                                          "(select 1 from Merged." + name + " as M where M." + key + "=L." + key + ")");
        ok = bool(rows);
        std::vector<qint64> ids;
        QHash<qint64, QByteArray> stamps;
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(rows.get(), 0);
            ids.push_back(id);
            stamps.insert(id, DatabaseDigest::RowStamp(rows.get(), 1));
        }
        ok = ok && step == SQLITE_DONE;
        if (!ids.empty()) {
            record.deleted.insert(table.code, std::move(ids));
            record.rowStamps.insert(table.code, std::move(stamps));
        }
    }
    db.Execute(u"commit");
    describeStep(DescribeStep::ReadEnded);
    db.Execute(u"detach database Merged");
    return ok;
}

int SyncPendingRows::LiveListedRows(const QString &databasePath, const Record &record)
{
    SQLite::CmyDataBase db;
    if (!QFileInfo(databasePath).isFile() || db.OpenReadOnly(databasePath) != SQLITE_OK)
        return -1;
    bool ok = db.Execute(u"begin") == SQLITE_OK;
    int live = 0;
    for (const DeletableTable &table : DeletableTables) {
        const auto listed = record.deleted.constFind(table.code);
        if (!ok || listed == record.deleted.constEnd() || listed->empty())
            continue;
        const QSet<qint64> ids(listed->begin(), listed->end());
        SqliteStatement rows(db.Handle(), "select " + QByteArray(table.key) + " from "
                                        + CBdD::TableName(table.code).toLatin1() + " where coalesce(Deleted<>0,0)=0");
        ok = bool(rows);
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            if (ids.contains(sqlite3_column_int64(rows.get(), 0)))
                ++live;
        }
        ok = ok && step == SQLITE_DONE;
    }
    db.Execute(u"commit");
    return ok ? live : -1;
}

bool SyncPendingRows::CopyMatches(const Record &record)
{
    return !record.copyPath.isEmpty() && QFileInfo(record.copyPath).isFile()
           && Digest(record.copyPath) == record.digest;
}

namespace {

// The rows of the tables a run may delete that were changed here at or
// after `time` (their change stamp, and not synchronised since), by table
// code: how an earlier version's record, which kept no stamp of its rows,
// tells a row changed since. False when they cannot be read.
bool changedSince(SQLite::CmyDataBase &db, qint64 time, const DeletableTable &table, QSet<qint64> &rows)
{
    SQLite::MyTablePtr changed = db.Query(Platform::Formatter::sprintf(
        u"select %s from %s where coalesce(Origine_Modif,0)<>0 and coalesce(cast(Date_Modif as integer),0)>=%I64d",
        {table.key, CBdD::TableName(table.code), time}));
    if (!changed || db.GetLastCode() != SQLITE_OK)
        return false;
    for (int r = 0; r < changed->rowCount(); ++r)
        rows.insert(changed->GetInt64At(r, 0));
    return true;
}

// The rows the record lists that are still as it saw them, by table code,
// read in one read of the local database: a row with a stamp when its
// values give that stamp again, one without when its change stamp is older
// than the record. False when they cannot be read.
bool untouchedRows(const QString &localPath, const SyncPending::Record &record, QHash<int, QSet<qint64>> &untouched)
{
    SQLite::CmyDataBase db;
    if (!QFileInfo(localPath).isFile() || db.OpenReadOnly(localPath) != SQLITE_OK)
        return false;
    bool ok = db.Execute(u"begin") == SQLITE_OK;
    for (const DeletableTable &table : DeletableTables) {
        const auto listed = record.deleted.constFind(table.code);
        if (!ok || listed == record.deleted.constEnd())
            continue;
        const QHash<qint64, QByteArray> stamps = record.rowStamps.value(table.code);
        const QSet<qint64> ids(listed->begin(), listed->end());
        QSet<qint64> &same = untouched[table.code];
        if (stamps.size() < ids.size()) {
            QSet<qint64> changed;
            ok = changedSince(db, record.time, table, changed);
            for (qint64 id : ids) {
                if (!stamps.contains(id) && !changed.contains(id))
                    same.insert(id);
            }
        }
        if (!ok || stamps.isEmpty())
            continue;
        const QByteArray name = CBdD::TableName(table.code).toLatin1();
        SqliteStatement rows(db.Handle(), "select " + QByteArray(table.key) + ", * from " + name);
        ok = bool(rows);
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const auto stamp = stamps.constFind(sqlite3_column_int64(rows.get(), 0));
            if (stamp != stamps.constEnd() && DatabaseDigest::RowStamp(rows.get(), 1) == *stamp)
                same.insert(stamp.key());
        }
        ok = ok && step == SQLITE_DONE;
    }
    db.Execute(u"commit");
    return ok;
}

} // namespace

int SyncPendingRows::KeepDeletions(SyncReviewList &list, const Record &record, const QString &localPath)
{
    // Only a row the stopped run deleted and nobody wrote since is one: a
    // row changed here since follows the comparison's own rule, as a row
    // the device deleted and this side changed later does.
    QHash<int, QSet<qint64>> untouched;
    if (record.deleted.isEmpty() || !untouchedRows(localPath, record, untouched))
        return 0;
    int changed = 0;
    for (int row = 0; row < list.Count(); ++row) {
        SyncItem *item = list.Item(row);
        // Only a row the device no longer holds: one it still holds (the
        // run stopped before the device was written) is compared as it is.
        if (!item || item->deviceId != -1 || item->localId < 0 || item->action != SyncItem::KeepLocal)
            continue;
        if (untouched.value(item->kind).contains(item->localId)) {
            item->action = SyncItem::Delete;
            ++changed;
        }
    }
    return changed;
}
