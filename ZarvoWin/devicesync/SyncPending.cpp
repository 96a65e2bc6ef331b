#include "SyncPending.h"

#include "CBdD.h"
#include "CDatabaseFile.h"
#include "DeviceExchange.h"
#include "Formatter.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString NamePrefix = QStringLiteral("Pending-");

// The name of a user's files in a slot, without its ending.
QString slotName(int userId, int slot)
{
    return slot == 0 ? NamePrefix + QString::number(userId)
                     : NamePrefix + QString::number(userId) + u'-' + QString::number(slot);
}

// Why a copy of `bytes` bytes could not be written into `folder`, when the
// copy itself did not say.
int copyError(const QString &folder, qint64 bytes)
{
    const QByteArray native = QFile::encodeName(folder);
    if (::access(native.constData(), W_OK) != 0)
        return errno;
    struct statvfs room {};
    if (::statvfs(native.constData(), &room) == 0) {
        if (room.f_flag & ST_RDONLY)
            return EROFS;
        if (qint64(room.f_bavail) * qint64(room.f_frsize) < bytes)
            return ENOSPC;
    }
    return EIO;
}

// Writes `text` to `path` through a part file renamed over it, so that a
// stop leaves the earlier file or this one whole. The system's error
// number, 0 when written.
int writeWhole(const QString &path, const QByteArray &text)
{
    const QByteArray part = QFile::encodeName(path + QStringLiteral(".part"));
    ::unlink(part.constData());
    const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = 0;
    for (qsizetype written = 0; error == 0 && written < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + written, size_t(text.size() - written));
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            written += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(part.constData(), QFile::encodeName(path).constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(part.constData());
    return error;
}

// Moves a database file with what SQLite may have left beside it; where a
// rename cannot (another file system), the file is copied and removed.
bool moveDatabase(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (!CDatabaseFile::CopyLive(from, to, CDatabaseFile::Target::Replace))
        return false;
    QFile::remove(from);
    return true;
}

void removeDatabase(const QString &path)
{
    for (const char *suffix : {"", "-journal", ".part", ".part-journal", ".next", ".next-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// The record of an earlier version, in the cache's working folder, moved
// beside the records of this one; dropped where this one has a record of
// its own (which is newer). False when it stays where it is.
bool adoptOldRecord(int userId)
{
    const QString oldRecord = SyncPending::OldRecordPath(userId);
    // Only in the working folder of this user's own.
    if (oldRecord.isEmpty() || !QFileInfo::exists(oldRecord) || DeviceExchange::WorkingFolder().isEmpty())
        return false;
    const QString record = SyncPending::RecordPath(userId);
    if (record.isEmpty())
        return false;
    const QString oldCopy = SyncPending::OldCopyPath(userId);
    if (!QFileInfo::exists(record)) {
        const QString copy = SyncPending::CopyPath(userId);
        removeDatabase(copy);
        if (QFileInfo(oldCopy).isFile() && !moveDatabase(oldCopy, copy))
            return false;
        if (!QFile::copy(oldRecord, record + QStringLiteral(".part"))
            || std::rename(QFile::encodeName(record + QStringLiteral(".part")).constData(),
                           QFile::encodeName(record).constData())
                   != 0) {
            QFile::remove(record + QStringLiteral(".part"));
            return false;
        }
    }
    QFile::remove(oldRecord);
    removeDatabase(oldCopy);
    return true;
}

// Whether a slot's record is read where an earlier version kept it: the
// first slot's, when it cannot be moved from there.
bool readsOldPlace(int userId, int slot)
{
    return slot == 0 && QFileInfo::exists(SyncPending::OldRecordPath(userId)) && !adoptOldRecord(userId);
}

// The form of the records this version writes, on their first line. The
// identity of the record (its user and database) follows at once, and an
// end line closes it: a record cut short lacks that line, and is told from
// one an earlier version wrote, which has neither. A record of any other
// form (a later version's) cannot be read.
constexpr char FormatLine[] = "Format=2";
constexpr char EndLine[] = "End";

QByteArray encodedPath(const QString &path)
{
    return path.toUtf8().toPercentEncoding("/");
}

QString decodedPath(const QByteArray &value)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
}

QByteArray recordText(const SyncPending::Record &record)
{
    QByteArray text = QByteArray(FormatLine) + "\nUser=" + QByteArray::number(record.userId)
                      + "\nDatabase=" + encodedPath(record.databasePath) + "\nToken=" + record.token
                      + "\nTime=" + QByteArray::number(record.time) + "\nCounter="
                      + QByteArray::number(record.localCounter) + "\nDigest=" + record.digest.toHex() + "\n";
    for (auto table = record.deleted.cbegin(); table != record.deleted.cend(); ++table) {
        // Each row with its stamp: "id:stamp"; a row without one (kept
        // from an earlier version's record) stands alone.
        const QHash<qint64, QByteArray> stamps = record.rowStamps.value(table.key());
        QByteArrayList rows;
        rows.reserve(qsizetype(table.value().size()));
        for (qint64 id : table.value()) {
            const auto stamp = stamps.constFind(id);
            rows << (stamp == stamps.constEnd() ? QByteArray::number(id)
                                                : QByteArray::number(id) + ':' + stamp->toHex());
        }
        text += "Deleted" + QByteArray::number(table.key()) + "=" + rows.join(',') + "\n";
    }
    for (const QString &told : record.told)
        text += "Told=" + encodedPath(told) + "\n";
    return text + QByteArray(EndLine) + "\n";
}

std::optional<SyncPending::Record> readRecord(const QString &path, int userId)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    SyncPending::Record record;
    bool user = false;
    bool counter = false;
    bool ended = false;
    bool formatted = false;
    const QList<QByteArray> lines = file.read(16 * 1024 * 1024).split('\n');
    const bool current = !lines.isEmpty() && lines.front() == FormatLine;
    for (const QByteArray &line : lines) {
        if (line == EndLine) {
            ended = true;
            break;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals);
        const QByteArray value = line.mid(equals + 1);
        if (key == "Format") {
            formatted = true;
        } else if (key == "User") {
            bool number = false;
            user = value.toInt(&number) == userId && number;
        } else if (key == "Counter") {
            record.localCounter = value.toUInt(&counter);
        } else if (key == "Digest") {
            record.digest = QByteArray::fromHex(value);
        } else if (key == "Database") {
            record.databasePath = decodedPath(value);
        } else if (key == "Token") {
            record.token = value;
        } else if (key == "Time") {
            record.time = value.toLongLong();
        } else if (key == "Told") {
            record.told << decodedPath(value);
        } else if (key.startsWith("Deleted")) {
            bool known = false;
            const int code = key.mid(7).toInt(&known);
            if (!known || CBdD::TableName(code).isEmpty())
                continue;
            std::vector<qint64> ids;
            QHash<qint64, QByteArray> stamps;
            for (const QByteArray &row : value.split(',')) {
                const qsizetype colon = row.indexOf(':');
                bool number = false;
                const qint64 id = (colon < 0 ? row : row.left(colon)).toLongLong(&number);
                if (!number)
                    continue;
                ids.push_back(id);
                if (colon >= 0)
                    stamps.insert(id, QByteArray::fromHex(row.mid(colon + 1)));
            }
            record.deleted.insert(code, std::move(ids));
            if (!stamps.isEmpty())
                record.rowStamps.insert(code, std::move(stamps));
        }
    }
    if (!user || !counter || record.digest.isEmpty())
        return std::nullopt;
    // Only a record with neither a form nor an end line is an earlier
    // version's; any other form is none this version knows.
    if (!current && (formatted || ended))
        return std::nullopt;
    // A record of this form names its database and ends whole, or it was
    // cut short: what it lists can no longer be trusted whole.
    if (current && (!ended || record.databasePath.isEmpty() || record.token.isEmpty() || record.time <= 0))
        return std::nullopt;
    record.userId = userId;
    return record;
}

} // namespace

QString SyncPending::FolderPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Quellmark/Zarvo/Synchronisation");
}

QString SyncPending::Folder(QString *why)
{
    const QString folder = FolderPath();
    int error = ENOENT;
    if (!folder.isEmpty() && DeviceExchange::MakePrivateFolder(folder, error))
        return folder;
    if (why)
        *why = CauseText(error);
    return QString();
}

QString SyncPending::CopyPath(int userId, int slot)
{
    const QString folder = Folder();
    return userId < 0 || slot < 0 || folder.isEmpty() ? QString()
                                                      : folder + u'/' + slotName(userId, slot) + QStringLiteral(".sdb");
}

QString SyncPending::RecordPath(int userId, int slot)
{
    const QString folder = Folder();
    return userId < 0 || slot < 0 || folder.isEmpty() ? QString()
                                                      : folder + u'/' + slotName(userId, slot) + QStringLiteral(".ini");
}

bool SyncPending::ParseName(const QString &name, int &userId, int &slot, QString *ending)
{
    if (!name.startsWith(NamePrefix) || (!name.endsWith(u".ini") && !name.endsWith(u".sdb")))
        return false;
    const QString stem = name.chopped(4);
    // "<id>" or "<id>-<slot>", written as this version writes them: no
    // other spelling stands for a slot.
    const QStringList parts = stem.mid(NamePrefix.size()).split(u'-');
    bool number = false;
    const int user = parts.value(0).toInt(&number);
    int place = 0;
    if (number && parts.size() == 2)
        place = parts.at(1).toInt(&number);
    if (!number || parts.size() > 2 || user < 0 || place < 0 || (parts.size() == 2 && place == 0)
        || slotName(user, place) != stem)
        return false;
    userId = user;
    slot = place;
    if (ending)
        *ending = name.right(4);
    return true;
}

QList<int> SyncPending::Slots(int userId)
{
    QList<int> taken;
    if (userId < 0)
        return taken;
    const QString folder = FolderPath();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        const QString first = slotName(userId, 0);
        const QStringList names = QDir(folder).entryList({first + QStringLiteral(".*"), first + QStringLiteral("-*")},
                                                         QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            int user = -1;
            int slot = 0;
            if (ParseName(name, user, slot) && user == userId && !taken.contains(slot))
                taken << slot;
        }
    }
    // The first slot is where a record an earlier version left goes.
    if (!taken.contains(0) && QFileInfo::exists(OldRecordPath(userId)))
        taken << 0;
    std::sort(taken.begin(), taken.end());
    return taken;
}

QList<std::pair<int, int>> SyncPending::Records()
{
    QList<std::pair<int, int>> records;
    const QString folder = FolderPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return records;
    for (const QString &name : QDir(folder).entryList({NamePrefix + QStringLiteral("*.ini")}, QDir::Files)) {
        int user = -1;
        int slot = 0;
        if (ParseName(name, user, slot))
            records.push_back({user, slot});
    }
    return records;
}

QString SyncPending::OldCopyPath(int userId)
{
    const QString folder = DeviceExchange::WorkingFolderPath();
    return userId < 0 || folder.isEmpty() ? QString() : folder + QStringLiteral("/Pending-%1.sdb").arg(userId);
}

QString SyncPending::OldRecordPath(int userId)
{
    const QString folder = DeviceExchange::WorkingFolderPath();
    return userId < 0 || folder.isEmpty() ? QString() : folder + QStringLiteral("/Pending-%1.ini").arg(userId);
}

QString SyncPending::ReadPath(int userId, int slot)
{
    return readsOldPlace(userId, slot) ? OldRecordPath(userId) : RecordPath(userId, slot);
}

QString SyncPending::CauseText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return Platform::Texts::get(DeniedText);
    case ENOSPC:
    case EDQUOT:
        return Platform::Texts::get(FullText);
    case EROFS:
        return Platform::Texts::get(ReadOnlyText);
    case ENOTDIR:
    case EEXIST:
    case ELOOP:
        return Platform::Texts::get(FileInPlaceText);
    case EISDIR:
        return Platform::Texts::get(FolderInPlaceText);
    default:
        break;
    }
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

QString SyncPending::NotKeptMessage(const QString &file, const QString &cause)
{
    return Platform::Formatter::sprintf(Platform::Texts::get(NotKeptText), {QDir::toNativeSeparators(file), cause});
}

QString SyncPending::Place(int userId, const QString &mergedPath, QString *why, int slot)
{
    if (userId < 0 || slot < 0 || !QFileInfo(mergedPath).isFile())
        return QString();
    const QString folder = FolderPath();
    const QString copy = folder + u'/' + slotName(userId, slot) + QStringLiteral(".sdb");
    QString cause;
    if (folder.isEmpty() || Folder(&cause).isEmpty()) {
        if (why)
            *why = NotKeptMessage(folder + u'/' + slotName(userId, slot) + QStringLiteral(".ini"), cause);
        return QString();
    }
    // Over an earlier run's copy: should this run stop before its record
    // is written, the earlier record no longer matches the copy, and the
    // next analysis compares afresh, its deletions still kept.
    removeDatabase(copy);
    if (std::rename(QFile::encodeName(mergedPath).constData(), QFile::encodeName(copy).constData()) != 0) {
        const int renameError = errno;
        if (!CDatabaseFile::CopyLive(mergedPath, copy, CDatabaseFile::Target::Replace)) {
            if (why)
                *why = NotKeptMessage(copy, CauseText(renameError == EXDEV
                                                          ? copyError(folder, QFileInfo(mergedPath).size())
                                                          : renameError));
            return QString();
        }
    }
    return copy;
}

bool SyncPending::Keep(const Record &record, QString *why)
{
    const QString folder = FolderPath();
    if (record.userId < 0 || record.slot < 0 || folder.isEmpty())
        return false;
    const QString path = folder + u'/' + slotName(record.userId, record.slot) + QStringLiteral(".ini");
    if (const int error = writeWhole(path, recordText(record))) {
        // No copy without its record.
        removeDatabase(folder + u'/' + slotName(record.userId, record.slot) + QStringLiteral(".sdb"));
        if (why)
            *why = NotKeptMessage(path, CauseText(error));
        return false;
    }
    // This record holds what an earlier version's still told.
    if (record.slot == 0) {
        QFile::remove(OldRecordPath(record.userId));
        removeDatabase(OldCopyPath(record.userId));
    }
    return true;
}

bool SyncPending::Rewrite(const Record &record)
{
    const QString folder = Folder();
    return record.userId >= 0 && record.slot >= 0 && !folder.isEmpty()
           && writeWhole(folder + u'/' + slotName(record.userId, record.slot) + QStringLiteral(".ini"),
                         recordText(record))
                  == 0;
}

std::optional<SyncPending::Record> SyncPending::Load(int userId, int slot)
{
    if (userId < 0 || slot < 0)
        return std::nullopt;
    const bool old = readsOldPlace(userId, slot);
    std::optional<Record> record = readRecord(old ? OldRecordPath(userId) : RecordPath(userId, slot), userId);
    if (record) {
        record->slot = slot;
        record->copyPath = old ? OldCopyPath(userId) : CopyPath(userId, slot);
    }
    return record;
}

void SyncPending::Drop(int userId, int slot)
{
    if (userId < 0)
        return;
    const QString folder = FolderPath();
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        for (const int each : slot == AllSlots ? Slots(userId) : QList<int>{slot}) {
            const QString name = folder + u'/' + slotName(userId, each);
            QFile::remove(name + QStringLiteral(".ini"));
            QFile::remove(name + QStringLiteral(".ini.part"));
            removeDatabase(name + QStringLiteral(".sdb"));
        }
    }
    if (slot != 0 && slot != AllSlots)
        return;
    const QString old = OldRecordPath(userId);
    if (!old.isEmpty() && QFileInfo::exists(old))
        QFile::remove(old);
    const QString oldCopy = OldCopyPath(userId);
    if (!oldCopy.isEmpty() && QFileInfo(oldCopy).isFile())
        removeDatabase(oldCopy);
}
