#include "SyncPendingRows.h"

#include "CBdD.h"
#include "CDatabaseFile.h"
#include "CmyDataBase.h"
#include "Formatter.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <cstring>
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

// A prepared statement finalised on every path.
class Statement
{
public:
    Statement(sqlite3 *db, const QByteArray &sql)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

QByteArray quotedName(const QByteArray &name)
{
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// The values of a table's rows, gathered into a buffer that goes to the
// hash in large pieces. Each value is its type and its bytes, a text or a
// blob with its length first, so that different rows never give the same
// bytes; whole numbers take only the bytes they need.
class RowWriter
{
public:
    explicit RowWriter(QCryptographicHash &hash)
        : m_hash(hash)
    {
    }
    ~RowWriter() { Flush(); }
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    void Type(int type)
    {
        Room(1);
        m_buffer[m_used++] = char(type);
    }
    // A whole number in as few bytes as it needs: seven bits a byte, the
    // sign folded into the lowest bit, the top bit set on all but the last.
    void Number(qint64 value)
    {
        Room(10);
        quint64 folded = (quint64(value) << 1) ^ quint64(value >> 63);
        while (folded >= 0x80) {
            m_buffer[m_used++] = char(folded | 0x80);
            folded >>= 7;
        }
        m_buffer[m_used++] = char(folded);
    }
    void Real(double value) { Append(&value, sizeof value); }
    void Bytes(const void *data, int bytes)
    {
        Number(bytes);
        if (bytes > 0)
            Append(data, size_t(bytes));
    }

private:
    void Room(size_t bytes)
    {
        if (m_used + bytes > sizeof m_buffer)
            Flush();
    }
    void Append(const void *data, size_t bytes)
    {
        Room(bytes);
        if (bytes > sizeof m_buffer) {
            m_hash.addData(QByteArrayView(static_cast<const char *>(data), qsizetype(bytes)));
            return;
        }
        std::memcpy(m_buffer + m_used, data, bytes);
        m_used += bytes;
    }
    void Flush()
    {
        if (m_used > 0)
            m_hash.addData(QByteArrayView(m_buffer, qsizetype(m_used)));
        m_used = 0;
    }

    QCryptographicHash &m_hash;
    char m_buffer[16 * 1024];
    size_t m_used = 0;
};

// The values of the current row of `row` from column `from` on, each with
// its type.
void writeValues(RowWriter &out, sqlite3_stmt *row, int from)
{
    const int columns = sqlite3_column_count(row);
    for (int c = from; c < columns; ++c) {
        // The value itself: each of its reads then goes to it directly.
        sqlite3_value *value = sqlite3_column_value(row, c);
        const int type = sqlite3_value_type(value);
        out.Type(type);
        switch (type) {
        case SQLITE_INTEGER:
            out.Number(sqlite3_value_int64(value));
            break;
        case SQLITE_FLOAT:
            out.Real(sqlite3_value_double(value));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *data = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(value))
                                                   : sqlite3_value_blob(value);
            out.Bytes(data, sqlite3_value_bytes(value));
            break;
        }
        default:
            break;
        }
    }
}

// Every row of a table into the hash, each value with its type.
bool hashTable(sqlite3 *db, const QByteArray &table, QCryptographicHash &hash)
{
    Statement rows(db, "select * from " + quotedName(table) + " order by rowid");
    if (!rows)
        return false;
    RowWriter out(hash);
    out.Bytes(table.constData(), int(table.size()));
    out.Number(sqlite3_column_count(rows.get()));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
        writeValues(out, rows.get(), 0);
    return rc == SQLITE_DONE;
}

// The stamp a record keeps of a row: a digest of its values (from column
// `from` on), which any write that changes the row changes, whatever the
// clock said when it was made.
QByteArray rowStamp(sqlite3_stmt *row, int from)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    {
        RowWriter out(hash);
        out.Number(sqlite3_column_count(row) - from);
        writeValues(out, row, from);
    }
    return hash.result().left(8);
}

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
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    bool ok = true;
    {
        Statement tables(db.get(), "select name from sqlite_master where type='table' and name not like 'sqlite!_%' "
                                   "escape '!' order by name");
        ok = bool(tables);
        QList<QByteArray> names;
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(tables.get())) == SQLITE_ROW)
            names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(tables.get(), 0)));
        ok = ok && step == SQLITE_DONE && !names.isEmpty();
        for (const QByteArray &name : std::as_const(names)) {
            if (!ok)
                break;
            ok = hashTable(db.get(), name, hash);
        }
    }
    sqlite3_exec(db.get(), "commit", nullptr, nullptr, nullptr);
    return ok ? hash.result() : QByteArray();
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
        Statement attach(db.Handle(), "attach database ? as Merged");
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
        Statement rows(db.Handle(), "select L." + key + ", L.* from main." + name
                                        + " as L not indexed where coalesce(L.Deleted<>0,0)=0 and not exists "
                                          "(select 1 from Merged." + name + " as M where M." + key + "=L." + key + ")");
        ok = bool(rows);
        std::vector<qint64> ids;
        QHash<qint64, QByteArray> stamps;
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(rows.get(), 0);
            ids.push_back(id);
            stamps.insert(id, rowStamp(rows.get(), 1));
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
        Statement rows(db.Handle(), "select " + QByteArray(table.key) + " from "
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
        Statement rows(db.Handle(), "select " + QByteArray(table.key) + ", * from " + name);
        ok = bool(rows);
        int step = SQLITE_ROW;
        while (ok && (step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const auto stamp = stamps.constFind(sqlite3_column_int64(rows.get(), 0));
            if (stamp != stamps.constEnd() && rowStamp(rows.get(), 1) == *stamp)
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
