#include "SyncPendingDatabase.h"

#include "CBdD.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "SyncPendingRows.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>

namespace {

// Whether two paths name one file: the same file where both are there,
// else the same path once cleaned.
bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// Whether a record names a database at all: an earlier version's names
// none.
bool namesADatabase(const SyncPending::Record &record)
{
    return !record.databasePath.isEmpty() && !record.token.isEmpty() && record.time > 0;
}

// Whether the database a record names is still there carrying its token:
// the record may still serve it.
bool mayServe(const SyncPending::Record &record)
{
    return namesADatabase(record) && QFileInfo(record.databasePath).isFile()
           && SyncPendingDatabase::TokenOf(record.databasePath) == record.token;
}

// `path` moved along with the folder `from` to `to`; empty when it lies
// outside it.
QString movedPath(const QString &path, const QString &from, const QString &to)
{
    const QString cleanFrom = QDir::cleanPath(QFileInfo(from).absoluteFilePath());
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (cleanPath == cleanFrom)
        return QDir::cleanPath(QFileInfo(to).absoluteFilePath());
    if (!cleanPath.startsWith(cleanFrom + u'/'))
        return QString();
    return QDir::cleanPath(QFileInfo(to).absoluteFilePath()) + cleanPath.mid(cleanFrom.size());
}

} // namespace

SyncPendingDatabase::Found SyncPendingDatabase::Find(int userId, const QString &localPath)
{
    Found found;
    if (userId < 0)
        return found;
    struct Seen
    {
        int slot;
        QString file;
        std::optional<Record> record;
    };
    std::vector<Seen> seen;
    for (const int slot : SyncPending::Slots(userId)) {
        const QString file = SyncPending::ReadPath(userId, slot);
        if (file.isEmpty())
            continue;
        std::optional<Record> record = QFileInfo::exists(file) ? SyncPending::Load(userId, slot) : std::nullopt;
        // This database's own record first, in whichever slot.
        if (record && Serves(*record, localPath)) {
            found.state = Found::State::Kept;
            found.record = std::move(*record);
            found.file = file;
            found.slot = slot;
            return found;
        }
        seen.push_back({slot, file, std::move(record)});
    }
    // Then the first of the others that this database is to be told of.
    for (Seen &other : seen) {
        found.file = other.file;
        found.slot = other.slot;
        if (!other.record) {
            // One that cannot be read, or a copy without its record: a run
            // kept it, and what it deleted can no longer be told.
            found.state = Found::State::Unreadable;
            return found;
        }
        Record &record = *other.record;
        if (namesADatabase(record) && samePath(record.databasePath, localPath)) {
            // This database, without the record's token: the run's own
            // replacement took it away when it ended there, or the file is
            // another one now.
            found.state = SyncPendingRows::Digest(localPath) == record.digest ? Found::State::Done
                                                                                : Found::State::NoLongerServes;
            found.record = std::move(record);
            return found;
        }
        if (mayServe(record)) {
            const bool toldAlready = std::any_of(record.told.cbegin(), record.told.cend(),
                                                 [&localPath](const QString &told) { return samePath(told, localPath); });
            if (toldAlready)
                continue;
            found.state = Found::State::OtherDatabase;
            found.record = std::move(record);
            return found;
        }
        // Its database elsewhere holds the run's rows: the run ended there,
        // and it is that database's to drop the record.
        if (namesADatabase(record) && QFileInfo(record.databasePath).isFile()
            && SyncPendingRows::Digest(record.databasePath) == record.digest)
            continue;
        found.state = Found::State::NoLongerServes;
        found.record = std::move(record);
        return found;
    }
    return Found();
}

bool SyncPendingDatabase::Serves(const Record &record, const QString &localPath)
{
    // A record of an earlier version names no database: it cannot be told
    // from one of another database of the same user id.
    if (!namesADatabase(record) || localPath.isEmpty())
        return false;
    return samePath(record.databasePath, localPath) && TokenOf(localPath) == record.token;
}

int SyncPendingDatabase::SlotFor(int userId, const QString &localPath)
{
    const QList<int> taken = SyncPending::Slots(userId);
    int free = -1;
    for (const int slot : taken) {
        const std::optional<Record> record = SyncPending::Load(userId, slot);
        if (record && namesADatabase(*record) && samePath(record->databasePath, localPath))
            return slot;
        // One that cannot be read or can never serve again was told at the
        // analysis this run follows.
        if (free < 0 && (!record || !mayServe(*record)))
            free = slot;
    }
    if (free >= 0)
        return free;
    int slot = 0;
    while (taken.contains(slot))
        ++slot;
    return slot;
}

QByteArray SyncPendingDatabase::NewToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

QByteArray SyncPendingDatabase::TokenOf(const QString &databasePath)
{
    if (!QFileInfo(databasePath).isFile())
        return QByteArray();
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(databasePath) != SQLITE_OK)
        return QByteArray();
    SQLite::MyTablePtr token = db.Query(Platform::Formatter::sprintf(
        u"select Value from Infos where Name='%s' and coalesce(Value,'')<>'' limit 1", {CBdD::SyncRecordInfo}));
    return token.hasRows() && db.GetLastCode() == SQLITE_OK ? token->GetCell(0, 0).toLatin1() : QByteArray();
}

CDatabaseFile::WriteResult SyncPendingDatabase::MarkDatabase(const QString &localPath, const QByteArray &token,
                                                             quint32 counter, QString *why)
{
    // Neither 'Modif' nor any row changes: nothing the programs follow
    // sees a change of the user's data.
    int error = SQLITE_OK;
    const CDatabaseFile::WriteResult result = CDatabaseFile::WriteIfUnchanged(
        localPath,
        Platform::Formatter::sprintf(u"delete from Infos where Name='%s'; insert into Infos (Name, Value) values "
                                     u"('%s','%s')",
                                     {CBdD::SyncRecordInfo, CBdD::SyncRecordInfo, QString::fromLatin1(token)}),
        counter, &error);
    if (result == CDatabaseFile::WriteResult::Failed && why) {
        int cause = EIO;
        switch (error & 0xFF) {
        case SQLITE_READONLY:
            cause = EROFS;
            break;
        case SQLITE_FULL:
            cause = ENOSPC;
            break;
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            cause = EACCES;
            break;
        default:
            break;
        }
        *why = SyncPending::NotKeptMessage(localPath, SyncPending::CauseText(cause));
    }
    return result;
}

void SyncPendingDatabase::DropFor(int userId, const QString &databasePath)
{
    for (const int slot : SyncPending::Slots(userId)) {
        const std::optional<Record> record = SyncPending::Load(userId, slot);
        if (record && namesADatabase(*record) && samePath(record->databasePath, databasePath))
            SyncPending::Drop(userId, slot);
    }
}

bool SyncPendingDatabase::MarkTold(int userId, int slot, const QString &localPath)
{
    std::optional<Record> record = SyncPending::Load(userId, slot);
    if (!record || localPath.isEmpty())
        return false;
    if (std::none_of(record->told.cbegin(), record->told.cend(),
                     [&localPath](const QString &told) { return samePath(told, localPath); }))
        record->told << QFileInfo(localPath).absoluteFilePath();
    return SyncPending::Rewrite(*record);
}

void SyncPendingDatabase::FollowMove(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return;
    for (const auto &[userId, slot] : SyncPending::Records()) {
        std::optional<Record> record = SyncPending::Load(userId, slot);
        if (!record || !namesADatabase(*record))
            continue;
        const QString moved = movedPath(record->databasePath, from, to);
        // Only where the move took the database, carrying the token.
        if (moved.isEmpty() || !QFileInfo(moved).isFile() || TokenOf(moved) != record->token)
            continue;
        // A move copies the file (its change counter then is the copy's
        // own) while the original is kept from any write: the same rows
        // at the state the record was written over are that state still.
        quint32 before = 0;
        quint32 after = 0;
        if (QFileInfo(record->databasePath).isFile()
            && CDatabaseFile::ReadChangeCounter(record->databasePath, before) && before == record->localCounter
            && CDatabaseFile::ReadChangeCounter(moved, after)
            && SyncPendingRows::Digest(record->databasePath) == SyncPendingRows::Digest(moved))
            record->localCounter = after;
        record->databasePath = moved;
        for (QString &told : record->told) {
            const QString toldMoved = movedPath(told, from, to);
            if (!toldMoved.isEmpty())
                told = toldMoved;
        }
        SyncPending::Rewrite(*record);
    }
}
