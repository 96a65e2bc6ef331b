#include "UserFolderChanges.h"

#include "CDatabaseFile.h"
#include "CUsers.h"
#include "tUsers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace UserFolderChanges {

namespace {

QString Clean(const QString &path)
{
    QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (cleaned.size() > 1 && cleaned.endsWith(u'/'))
        cleaned.chop(1);
    return cleaned;
}

RenameFault &renameFault()
{
    static RenameFault fault;
    return fault;
}

RenamedStop &renamedStop()
{
    static RenamedStop stop;
    return stop;
}

// One rename of a folder below `parent`, names only.
bool renameStep(QDir &parent, const QString &from, const QString &to)
{
    if (renameFault() && renameFault()(from, to))
        return false;
    return parent.rename(from, to);
}

// The record of a user's rename (see the header).
struct RenameRecord
{
    int userId = -1;
    QString from;
    QString to;
    QStringList detours;
    // The user's backup folder moves with the user's folder.
    bool backups = false;
    QStringList backupDetours;
};

const QByteArray RecordTitle = QByteArrayLiteral("zarvo user rename 1");
const QByteArray UserTag = QByteArrayLiteral("user ");
const QByteArray FromTag = QByteArrayLiteral("from ");
const QByteArray ToTag = QByteArrayLiteral("to ");
const QByteArray DetourTag = QByteArrayLiteral("via ");
const QByteArray BackupsLine = QByteArrayLiteral("backups");
const QByteArray BackupDetourTag = QByteArrayLiteral("backups via ");
const QString RecordPrefix = QStringLiteral(".zarvo-rename-");

QString recordPath(const QString &usersRoot, int userId)
{
    return QDir(usersRoot).filePath(RecordPrefix + QString::number(userId));
}

QString folderOf(const QString &usersRoot, const QString &name)
{
    return QDir(usersRoot).filePath(name);
}

// Written whole over the previous one, or not at all.
bool writeRecord(const QString &usersRoot, const RenameRecord &record)
{
    QByteArray text = RecordTitle + '\n' + UserTag + QByteArray::number(record.userId) + '\n' + FromTag
                      + record.from.toUtf8().toPercentEncoding() + '\n' + ToTag
                      + record.to.toUtf8().toPercentEncoding() + '\n';
    if (record.backups)
        text += BackupsLine + '\n';
    for (const QString &detour : record.detours)
        text += DetourTag + detour.toUtf8().toPercentEncoding() + '\n';
    for (const QString &detour : record.backupDetours)
        text += BackupDetourTag + detour.toUtf8().toPercentEncoding() + '\n';
    QSaveFile file(recordPath(usersRoot, record.userId));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

// Told each temporary name a rename of a folder takes: the record lists
// it (in `detours`, one of its lists) before the folder takes it.
std::function<bool(const QString &)> recordingDetours(const QString &usersRoot, RenameRecord &record,
                                                      QStringList &detours)
{
    return [&usersRoot, &record, &detours](const QString &temporary) {
        detours << temporary;
        return writeRecord(usersRoot, record);
    };
}

// The record at `path`; none when it is not one of ours or names a folder
// that is no user's folder of `usersRoot`.
std::optional<RenameRecord> readRecord(const QString &usersRoot, const QString &path)
{
    QFile file(path);
    if (QFileInfo(path).isSymLink() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 5 || lines[0] != RecordTitle || !lines.back().isEmpty())
        return std::nullopt;
    const auto value = [](const QByteArray &line, const QByteArray &tag) {
        return line.startsWith(tag) ? std::optional<QString>(QString::fromUtf8(QByteArray::fromPercentEncoding(
                                          line.mid(tag.size()))))
                                    : std::nullopt;
    };
    const std::optional<QString> user = value(lines[1], UserTag);
    const std::optional<QString> from = value(lines[2], FromTag);
    const std::optional<QString> to = value(lines[3], ToTag);
    if (!user || !from || !to)
        return std::nullopt;
    RenameRecord record;
    bool number = false;
    record.userId = user->toInt(&number);
    record.from = *from;
    record.to = *to;
    if (!number || QFileInfo(path).fileName() != RecordPrefix + QString::number(record.userId))
        return std::nullopt;
    for (qsizetype i = 4; i + 1 < lines.size(); ++i) {
        if (lines[i] == BackupsLine) {
            record.backups = true;
        } else if (const std::optional<QString> detour = value(lines[i], BackupDetourTag)) {
            record.backupDetours << *detour;
        } else if (const std::optional<QString> detour = value(lines[i], DetourTag)) {
            record.detours << *detour;
        } else {
            return std::nullopt;
        }
    }
    for (const QString &name : QStringList{record.from, record.to} + record.detours) {
        if (QFileInfo(name).fileName() != name || !IsUserFolder(usersRoot, folderOf(usersRoot, name)))
            return std::nullopt;
    }
    // The backup folder's names are plain names of folders, whatever the
    // backup folder (it may be out of reach now).
    for (const QString &name : record.backupDetours) {
        if (QFileInfo(name).fileName() != name || CUsers::CheckName(name) != CUsers::NameProblem::None)
            return std::nullopt;
    }
    return record;
}

// The user id a record's file name gives, or none.
std::optional<int> recordUser(const QString &fileName)
{
    if (!fileName.startsWith(RecordPrefix))
        return std::nullopt;
    const QString digits = fileName.mid(RecordPrefix.size());
    bool number = false;
    const int id = digits.toInt(&number);
    return number && QString::number(id) == digits ? std::optional<int>(id) : std::nullopt;
}

// True when `folder` is the folder the users database names for a user
// other than `userId` (also under another spelling of it, where the file
// system ignores case).
bool anotherUsersFolder(const CUsers &users, const QString &root, int userId, const QString &folder)
{
    for (const CUsers::Choice &user : users.ReadUserChoices(-1, nullptr)) {
        if (user.id == userId || CUsers::CheckName(user.name) != CUsers::NameProblem::None)
            continue;
        const QString theirs = folderOf(root, user.name);
        if (Clean(theirs) == Clean(folder) || SameFolder(theirs, folder))
            return true;
    }
    return false;
}

// Puts a folder of a recorded rename at `name` from wherever the rename
// left it: the user's folder below `root` (the users folder) with the
// record's detours, or the user's backup folder below `root` (the backup
// folder) with its own. True when it is there, or when it is under none of
// the record's names (nothing to put). A name the record gives that is
// another user's folder (a record left by hand or by another tool) is
// never taken, so that no user opens on another's entries or lists
// another's backups: where only such a folder is found, nothing moves and
// the answer is false, the record kept.
bool placeIn(const CUsers &users, const QString &usersRoot, const QString &root, RenameRecord &record,
             QStringList &detours, const QString &name)
{
    const QString target = folderOf(root, name);
    if (QFileInfo(target).isDir())
        return true;
    bool another = false;
    const QStringList others = QStringList{name == record.to ? record.from : record.to} + detours;
    for (const QString &other : others) {
        const QString folder = folderOf(root, other);
        if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
            continue;
        if (anotherUsersFolder(users, root, record.userId, folder)) {
            another = true;
            continue;
        }
        return RenameFolder(root, folder, target, recordingDetours(usersRoot, record, detours));
    }
    return !another;
}

// The backup folder put at `name`, where the record says it moves. One
// out of reach (its drive away) cannot be put: false, for the next start
// to try again.
bool placeBackups(const CUsers &users, const QString &usersRoot, const QString &backupRoot, RenameRecord &record,
                  const QString &name)
{
    if (!record.backups)
        return true;
    if (backupRoot.isEmpty() || !QFileInfo(backupRoot).isDir())
        return false;
    return placeIn(users, usersRoot, backupRoot, record, record.backupDetours, name);
}

// The user's folder, then the backup folder, put at `name`.
bool placeFolders(const CUsers &users, const QString &usersRoot, const QString &backupRoot, RenameRecord &record,
                  const QString &name)
{
    return placeIn(users, usersRoot, usersRoot, record, record.detours, name)
           && placeBackups(users, usersRoot, backupRoot, record, name);
}

} // namespace

void SetRenameFault(RenameFault fault)
{
    renameFault() = std::move(fault);
}

void SetRenamedStop(RenamedStop stop)
{
    renamedStop() = std::move(stop);
}

bool StopsAfterRename(RenameStage stage, const QString &from, const QString &to)
{
    return renamedStop() && renamedStop()(stage, from, to);
}

bool IsUserFolder(const QString &usersRoot, const QString &folder)
{
    if (usersRoot.isEmpty() || folder.isEmpty())
        return false;
    const QString root = Clean(usersRoot);
    const QString target = Clean(folder);
    if (root == QStringLiteral("/") || QFileInfo(target).path() != root)
        return false;
    if (CUsers::CheckName(QFileInfo(target).fileName()) != CUsers::NameProblem::None)
        return false;
    // The users folder as the system resolves it must be the one named:
    // the child is then really inside it.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return false;
    const QFileInfo info(target);
    if (info.isSymLink())
        return false;
    return !info.exists() || info.canonicalFilePath() == canonicalRoot + u'/' + info.fileName();
}

bool SameFolder(const QString &a, const QString &b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (!first.isDir() || !second.isDir())
        return false;
    return first.canonicalFilePath() == second.canonicalFilePath();
}

bool RenameFolder(const QString &usersRoot, const QString &from, const QString &to,
                  const std::function<bool(const QString &temporary)> &detour)
{
    if (!IsUserFolder(usersRoot, from) || !QFileInfo(from).isDir())
        return false;
    const QString source = Clean(from);
    const QString target = Clean(to);
    if (source == target)
        return true;
    if (!IsUserFolder(usersRoot, to) || QFileInfo(target).isSymLink())
        return false;
    QDir parent(QFileInfo(source).path());
    const QString sourceName = QFileInfo(source).fileName();
    const QString targetName = QFileInfo(target).fileName();
    if (sourceName.compare(targetName, Qt::CaseInsensitive) != 0) {
        if (QFileInfo::exists(target))
            return false;
        return renameStep(parent, sourceName, targetName);
    }
    // Another spelling of the same name: where the file system ignores case
    // the target is the source itself, so the move takes a detour through a
    // free name (wherever it is, the same two steps), and goes back when the
    // second step fails. Another folder of that spelling is never touched.
    if (QFileInfo::exists(target) && !SameFolder(source, target))
        return false;
    QString temporary;
    for (int i = 0; i < 100 && temporary.isEmpty(); ++i) {
        const QString name = sourceName + QStringLiteral(".rename%1").arg(i);
        if (!QFileInfo::exists(parent.filePath(name)) && !QFileInfo(parent.filePath(name)).isSymLink())
            temporary = name;
    }
    if (temporary.isEmpty() || (detour && !detour(temporary)) || !renameStep(parent, sourceName, temporary))
        return false;
    if (renameStep(parent, temporary, targetName))
        return true;
    renameStep(parent, temporary, sourceName);
    return false;
}

bool MovesBackups(const QString &usersRoot, const QString &backupRoot, const QString &from)
{
    if (backupRoot.isEmpty() || !QFileInfo(backupRoot).isDir())
        return false;
    // Backups kept in the users' own folders move with them.
    if (Clean(backupRoot) == Clean(usersRoot) || SameFolder(backupRoot, usersRoot))
        return false;
    const QString folder = folderOf(backupRoot, from);
    return QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink();
}

QString BackupFolderInTheWay(const QString &usersRoot, const QString &backupRoot, const QString &from,
                             const QString &to)
{
    if (backupRoot.isEmpty() || !QFileInfo(backupRoot).isDir() || Clean(backupRoot) == Clean(usersRoot)
        || SameFolder(backupRoot, usersRoot))
        return QString();
    const QString target = folderOf(backupRoot, to);
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return QString();
    // The same folder under another spelling (a file system that ignores
    // case) is the user's own.
    if (SameFolder(folderOf(backupRoot, from), target))
        return QString();
    // An empty folder holds no one's backups: it gives way.
    if (info.isDir() && !info.isSymLink()
        && QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        return QString();
    return target;
}

RenameResult RenameUserFolder(const CUsers &users, const QString &usersRoot, const QString &backupRoot, int userId,
                              const QString &from, const QString &to)
{
    // A record still there is a rename not ended yet: the next start ends it.
    if (QFileInfo::exists(recordPath(usersRoot, userId)) || QFileInfo(recordPath(usersRoot, userId)).isSymLink())
        return RenameResult::UserFolderNotMoved;
    const bool backups = MovesBackups(usersRoot, backupRoot, from);
    if (backups) {
        if (!BackupFolderInTheWay(usersRoot, backupRoot, from, to).isEmpty())
            return RenameResult::BackupFolderNotMoved;
        // An empty folder of the new name gives way (a rename needs the
        // name free).
        const QString target = folderOf(backupRoot, to);
        if (QFileInfo(target).isDir() && !SameFolder(folderOf(backupRoot, from), target)
            && !QDir(backupRoot).rmdir(to))
            return RenameResult::BackupFolderNotMoved;
    }
    RenameRecord record{userId, from, to, {}, backups, {}};
    if (!writeRecord(usersRoot, record))
        return RenameResult::UserFolderNotMoved;
    // The backups first: when they cannot move, nothing else has.
    if (backups
        && !RenameFolder(backupRoot, folderOf(backupRoot, from), folderOf(backupRoot, to),
                         recordingDetours(usersRoot, record, record.backupDetours))) {
        EndRename(users, usersRoot, backupRoot, userId, from);
        return RenameResult::BackupFolderNotMoved;
    }
    const QString userFolder = folderOf(usersRoot, from);
    if (QFileInfo(userFolder).isDir()
        && !RenameFolder(usersRoot, userFolder, folderOf(usersRoot, to),
                         recordingDetours(usersRoot, record, record.detours))) {
        // The backups go back with it.
        EndRename(users, usersRoot, backupRoot, userId, from);
        return RenameResult::UserFolderNotMoved;
    }
    return RenameResult::Done;
}

bool EndRename(const CUsers &users, const QString &usersRoot, const QString &backupRoot, int userId,
               const QString &name)
{
    const QString path = recordPath(usersRoot, userId);
    if (!QFileInfo::exists(path))
        return true;
    std::optional<RenameRecord> record = readRecord(usersRoot, path);
    if (!record || (name != record->from && name != record->to)
        || !placeFolders(users, usersRoot, backupRoot, *record, name))
        return false;
    return QFile::remove(path);
}

void FinishInterruptedRenames(const CUsers &users, const QString &usersRoot, const QString &backupRoot,
                              const Follow &follow)
{
    if (usersRoot.isEmpty() || !QFileInfo(usersRoot).isDir())
        return;
    const QDir root(usersRoot);
    for (const QString &name : root.entryList({RecordPrefix + u'*'}, QDir::Files | QDir::Hidden)) {
        const QString path = root.filePath(name);
        std::optional<RenameRecord> record = readRecord(usersRoot, path);
        if (!record) {
            // One that does not read tells nothing to end. Once the user's
            // folder is at the stored name nothing is left to end either,
            // and it would refuse every later rename of the user: it goes.
            // Otherwise it stays as it is, for whoever can read it.
            tUsers user;
            const std::optional<int> id = recordUser(name);
            if (!id || !users.LoadUserById(user, *id))
                continue;
            const QString folder = folderOf(usersRoot, user.Nom);
            if (IsUserFolder(usersRoot, folder) && QFileInfo(folder).isDir())
                QFile::remove(path);
            continue;
        }
        tUsers user;
        if (!users.LoadUserById(user, record->userId)) {
            // The user is gone from a users database that reads: nothing
            // names the folder any more, wherever it is.
            if (users.CountUsers() > 0)
                QFile::remove(path);
            continue;
        }
        if (user.Nom == record->to) {
            // The new name was stored: the rename is finished.
            if (!placeIn(users, usersRoot, usersRoot, *record, record->detours, record->to))
                continue;
            if (follow)
                follow(folderOf(usersRoot, record->from), folderOf(usersRoot, record->to));
            // The backups last: where their folder is out of reach, the
            // user opens on the database at its new place all the same,
            // and the record stays for them alone (following again then
            // finds nothing left at the old place).
            if (!placeBackups(users, usersRoot, backupRoot, *record, record->to))
                continue;
            QFile::remove(path);
        } else if (user.Nom == record->from) {
            // It was not: the folder goes back to the stored name.
            EndRename(users, usersRoot, backupRoot, record->userId, record->from);
        } else {
            QFile::remove(path);
        }
    }
}

bool RemoveFailedCopy(const QString &usersRoot, const tUsers &target)
{
    const QString folder = target.GetFolder();
    if (!IsUserFolder(usersRoot, folder) || !QFileInfo(folder).isDir())
        return !QFileInfo::exists(folder);
    // Only the files a copy writes, then the folder if nothing else is in it.
    for (const QString &file : {target.GetDatabasePath(true), target.GetReportDatabasePath()}) {
        if (file.isEmpty())
            continue;
        for (const QString &name : {file, CDatabaseFile::PartPath(file)}) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(name + QLatin1String(suffix));
        }
    }
    return QDir().rmdir(folder);
}

bool CopyUserFiles(const tUsers &source, const tUsers &target)
{
    const QString database = source.GetDatabasePath(true);
    const QString copy = target.GetDatabasePath(true);
    if (database.isEmpty() || copy.isEmpty())
        return false;
    if (QFileInfo::exists(database)
        && !CDatabaseFile::CopyLive(database, copy, CDatabaseFile::Target::Replace))
        return false;
    const QString reports = source.GetReportDatabasePath();
    const QString reportsCopy = target.GetReportDatabasePath();
    if (!reports.isEmpty() && QFileInfo::exists(reports))
        return CDatabaseFile::CopyLive(reports, reportsCopy, CDatabaseFile::Target::Replace);
    return !QFileInfo::exists(reportsCopy) || QFile::remove(reportsCopy);
}

} // namespace UserFolderChanges
