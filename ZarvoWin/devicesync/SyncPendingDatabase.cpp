#include "SyncPendingDatabase.h"

#include "CBdD.h"
#include "CmyDataBase.h"
#include "FolderMove.h"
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

// The token a database carries (empty for none); false when the file
// cannot be read (absent, or unreadable for now).
bool readToken(const QString &databasePath, QByteArray &token)
{
    token.clear();
    if (!QFileInfo(databasePath).isFile())
        return false;
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(databasePath) != SQLITE_OK)
        return false;
    SQLite::MyTablePtr value = db.Query(Platform::Formatter::sprintf(
        u"select Value from Infos where Name='%s' and coalesce(Value,'')<>'' limit 1", {CBdD::SyncRecordInfo}));
    if (!value || db.GetLastCode() != SQLITE_OK)
        return false;
    if (value.hasRows())
        token = value->GetCell(0, 0).toLatin1();
    return true;
}

// Where a record's database stands, as far as this computer shows it.
enum class Standing {
    NamesNone,    // an earlier version's record: it names no database
    Absent,       // not found at its path, or not readable there: it may come back
    CarriesToken, // at its path, carrying the record's token
    Replaced,     // at its path, read, without the record's token: it no longer matches
};

Standing standingOf(const SyncPending::Record &record)
{
    if (!namesADatabase(record))
        return Standing::NamesNone;
    QByteArray token;
    if (!readToken(record.databasePath, token))
        return Standing::Absent;
    return token == record.token ? Standing::CarriesToken : Standing::Replaced;
}

// Whether a record's run ended in the database `path`, which no longer
// carries its token: the database holds the run's rows, or none of the rows
// the record lists is live there any more (the run's replacement took them
// away, and the user wrote the database since).
bool runEndedIn(const SyncPending::Record &record, const QString &path)
{
    return SyncPendingRows::LiveListedRows(path, record) == 0 || SyncPendingRows::Digest(path) == record.digest;
}

bool toldTo(const SyncPending::Record &record, const QString &localPath)
{
    return std::any_of(record.told.cbegin(), record.told.cend(),
                       [&localPath](const QString &told) { return samePath(told, localPath); });
}

// `path` moved along with the folder `from` to `to`; empty when it lies
// outside it. Paths are compared as written, then with their links
// resolved (a folder move names its source so).
QString movedPath(const QString &path, const QString &from, const QString &to)
{
    const QString target = QDir::cleanPath(QFileInfo(to).absoluteFilePath());
    const auto under = [&target](const QString &cleanPath, const QString &cleanFrom) {
        if (cleanPath == cleanFrom)
            return target;
        if (!cleanPath.startsWith(cleanFrom + u'/'))
            return QString();
        return target + cleanPath.mid(cleanFrom.size());
    };
    const QString moved = under(QDir::cleanPath(QFileInfo(path).absoluteFilePath()),
                                QDir::cleanPath(QFileInfo(from).absoluteFilePath()));
    return moved.isEmpty() ? under(FolderMove::Resolved(path), FolderMove::Resolved(from)) : moved;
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
    QByteArray localToken;
    readToken(localPath, localToken);
    for (const int slot : SyncPending::Slots(userId)) {
        const QString file = SyncPending::ReadPath(userId, slot);
        if (file.isEmpty())
            continue;
        std::optional<Record> record = QFileInfo::exists(file) ? SyncPending::Load(userId, slot) : std::nullopt;
        // This database's own record first, in whichever slot.
        if (record && namesADatabase(*record) && samePath(record->databasePath, localPath)
            && localToken == record->token) {
            found.state = Found::State::Kept;
            found.record = std::move(*record);
            found.file = file;
            found.slot = slot;
            return found;
        }
        seen.push_back({slot, file, std::move(record)});
    }
    // A record whose database is no longer at its path, met here carrying
    // its token, is this database's: the program moved or renamed its folder
    // and stopped before the record followed. It names this one from now on.
    if (!localToken.isEmpty()
        && std::none_of(seen.cbegin(), seen.cend(),
                        [&localPath](const Seen &s) {
                            return s.record && namesADatabase(*s.record) && samePath(s.record->databasePath, localPath);
                        })) {
        for (Seen &other : seen) {
            if (!other.record || !namesADatabase(*other.record) || other.record->token != localToken
                || QFileInfo::exists(other.record->databasePath))
                continue;
            Record &record = *other.record;
            record.databasePath = QFileInfo(localPath).absoluteFilePath();
            record.told.removeIf([&localPath](const QString &told) { return samePath(told, localPath); });
            SyncPending::Rewrite(record);
            found.state = Found::State::Kept;
            found.record = std::move(record);
            found.file = other.file;
            found.slot = other.slot;
            return found;
        }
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
            // replacement took it away when it ended here (it leaves the
            // file no token at all), or the file is another one now, for
            // certain where it carries a token of its own.
            found.state = localToken.isEmpty() && runEndedIn(record, localPath) ? Found::State::Done
                                                                                  : Found::State::NoLongerServes;
            found.record = std::move(record);
            return found;
        }
        switch (standingOf(record)) {
        case Standing::Absent:
        case Standing::CarriesToken:
            // Another database's record, which may serve it still (one that
            // cannot be found now may only be away for a while): told once,
            // never dropped from here.
            if (toldTo(record, localPath))
                continue;
            found.state = Found::State::OtherDatabase;
            found.record = std::move(record);
            return found;
        case Standing::Replaced:
            // Its database elsewhere ended the run: it is that database's to
            // drop the record.
            if (runEndedIn(record, record.databasePath))
                continue;
            break;
        case Standing::NamesNone:
            break;
        }
        found.state = Found::State::NoLongerServes;
        found.record = std::move(record);
        return found;
    }
    return Found();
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
        // analysis this run follows; one whose database is away may serve
        // it again.
        if (free >= 0)
            continue;
        const Standing standing = record ? standingOf(*record) : Standing::NamesNone;
        if (standing == Standing::NamesNone || standing == Standing::Replaced)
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
    QByteArray token;
    readToken(databasePath, token);
    return token;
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
    if (!toldTo(*record, localPath))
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
        // own) while the original is kept from any write: the same rows at
        // the state the record was written over are that state still. A
        // rename keeps the file itself, its counter with it. Otherwise (the
        // database was written after the stop, or the copy since) the record
        // takes a counter the file has passed already, which no later write
        // of it gives again: the run is then compared afresh, never finished
        // over what was written.
        quint32 before = 0;
        quint32 after = 0;
        bool sameState = CDatabaseFile::ReadChangeCounter(moved, after);
        if (QFileInfo::exists(record->databasePath))
            sameState = sameState && CDatabaseFile::ReadChangeCounter(record->databasePath, before)
                        && before == record->localCounter
                        && SyncPendingRows::Digest(record->databasePath) == SyncPendingRows::Digest(moved);
        else
            sameState = sameState && after == record->localCounter;
        record->localCounter = sameState ? after : after - 1;
        record->databasePath = moved;
        for (QString &told : record->told) {
            const QString toldMoved = movedPath(told, from, to);
            if (!toldMoved.isEmpty())
                told = toldMoved;
        }
        SyncPending::Rewrite(*record);
    }
}
