#include "CBackupFiles.h"

#include "CBackupCheck.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CUsers.h"
#include "Clock.h"
#include "FileModes.h"
#include "Formatter.h"
#include "LocalTime.h"
#include "CReportStore.h"
#include "Texts.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int StampDigits = 14;

// The names in a folder that may be backups of `kind` (the exact form is
// checked by ReadStamp).
QStringList candidates(const QString &folder, const QString &baseName, QChar kind, const QString &extension)
{
    const QString pattern = baseName + u'_' + kind + u'*' + extension;
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

// The user's report definitions to keep in a backup: none when missing, or
// when the file is no database at all (nothing there could be read back).
QString reportsToKeep(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile() || !CDatabaseFile::IsDatabaseFile(path))
        return QString();
    return path;
}

// The base and extension of a database file name ("Zarvo", ".sdb").
void splitName(const QString &databaseFileName, QString &baseName, QString &extension)
{
    const QFileInfo database(databaseFileName);
    baseName = database.completeBaseName();
    extension = database.suffix().isEmpty() ? QString() : u'.' + database.suffix();
}

} // namespace

QString CBackupFiles::CompanionPath(const QString &path)
{
    const QFileInfo file(path);
    const QString name = file.suffix().isEmpty() ? file.fileName() : file.completeBaseName();
    return QDir(file.path()).filePath(name + QString::fromUtf16(ReportsExtension));
}

bool CBackupFiles::Remove(const QString &backupPath)
{
    if (!QFile::remove(backupPath) && QFileInfo::exists(backupPath))
        return false;
    // The companion goes with its backup, never before: one left alone
    // would be restored with no database.
    const QString companion = CompanionPath(backupPath);
    if (companion != backupPath)
        QFile::remove(companion);
    return true;
}

QString CBackupFiles::FileName(const QString &baseName, QChar kind, const QDateTime &local, const QString &extension)
{
    const QDate d = local.date();
    const QTime t = local.time();
    return Platform::Formatter::sprintf(u"%s_%s%04d%02d%02d%02d%02d%02d%s",
                                        {baseName, QString(kind), d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                         t.second(), extension});
}

bool CBackupFiles::ReadStamp(const QString &fileName, const QString &baseName, QChar kind, const QString &extension,
                             QDateTime &stamp)
{
    const QString prefix = baseName + u'_' + kind;
    if (fileName.size() != prefix.size() + StampDigits + extension.size() || !fileName.startsWith(prefix)
        || !fileName.endsWith(extension))
        return false;
    const QStringView digits = QStringView(fileName).mid(prefix.size(), StampDigits);
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const auto field = [&digits](int from, int length) { return digits.mid(from, length).toInt(); };
    const QDate date(field(0, 4), field(4, 2), field(6, 2));
    const QTime time(field(8, 2), field(10, 2), field(12, 2));
    if (!date.isValid() || !time.isValid())
        return false;
    stamp = QDateTime(date, time);
    return true;
}

QString CBackupFiles::UserFolder(const QString &root, const QString &userName)
{
    if (root.isEmpty() || CUsers::CheckName(userName) != CUsers::NameProblem::None)
        return QString();
    QString folder = QDir(root).filePath(userName);
    return folder + u'/';
}

bool CBackupFiles::LatestAutomatic(const QString &folder, const QString &baseName, const QString &extension,
                                   qint64 now, qint64 &latest)
{
    bool found = false;
    for (const QString &name : candidates(folder, baseName, Automatic, extension)) {
        QDateTime stamp;
        if (!ReadStamp(name, baseName, Automatic, extension, stamp))
            continue;
        const qint64 at = stamp.toSecsSinceEpoch();
        // A stamp in the future (a clock set back since) would stop every
        // backup until that day: it is not taken as the last backup.
        if (at > now)
            continue;
        if (!found || at > latest)
            latest = at;
        found = true;
    }
    return found;
}

void CBackupFiles::PruneAutomatic(const QString &folder, const QString &baseName, const QString &extension,
                                  qint64 before)
{
    for (const QString &name : candidates(folder, baseName, Automatic, extension)) {
        QDateTime stamp;
        if (ReadStamp(name, baseName, Automatic, extension, stamp) && stamp.toSecsSinceEpoch() < before)
            Remove(QDir(folder).filePath(name));
    }
}

bool CBackupFiles::Make(const CConfiguration &settings, const Request &request, QString *made)
{
    if (made)
        made->clear();
    if (request.databasePath.isEmpty() || !(settings.backup || request.evenWhenOff) || settings.backupFolder.isEmpty()
        || !QFileInfo(settings.backupFolder).isDir())
        return false;
    const QString folder = UserFolder(settings.backupFolder, request.userName);
    if (folder.isEmpty())
        return false;
    QString baseName;
    QString extension;
    splitName(request.databasePath, baseName, extension);
    const bool checkDue = request.automatic && request.checkDue;
    const qint64 now = Platform::Clock::now();

    if (!QFileInfo(folder).isDir()) {
        // The copies of the user's data are nobody else's to list or read.
        if (!Platform::FileModes::MakePrivateFolder(folder))
            return false;
    } else if (checkDue) {
        qint64 latest = 0;
        if (LatestAutomatic(folder, baseName, extension, now, latest) && latest >= settings.GetPeriodStart(false))
            return false;
    }

    const QString reports = reportsToKeep(request.reportsPath);
    const QChar kind = request.automatic ? Automatic : Manual;
    QDateTime stamp = Platform::LocalTime::toLocal(now);
    QString target;
    bool copied = false;
    for (int clash = 0; clash <= MaxClashes; ++clash, stamp = stamp.addSecs(1)) {
        target = folder + FileName(baseName, kind, stamp, extension);
        // A name whose companion is there (left by hand) is taken too: the
        // new backup would be restored with reports that are not its own.
        if (QFileInfo::exists(target) || QFileInfo::exists(CompanionPath(target)))
            continue;
        // A free name only: a copy made meanwhile under that name is kept.
        copied = CDatabaseFile::CopyLive(request.databasePath, target, CDatabaseFile::Target::FreeName);
        if (copied || !QFileInfo::exists(target))
            break;
    }
    if (copied && !reports.isEmpty()
        && !CDatabaseFile::CopyLive(reports, CompanionPath(target), CDatabaseFile::Target::FreeName)) {
        // Whole or not at all: a backup without the reports it should hold
        // would leave the current ones in place when restored.
        QFile::remove(target);
        copied = false;
    }
    if (copied && checkDue && settings.backupKeep != 9) {
        const qint64 before = settings.GetPeriodStart(true);
        if (before > 0)
            PruneAutomatic(folder, baseName, extension, before);
    }
    if (copied && made)
        *made = target;
    return copied;
}

bool CBackupFiles::Import(const QString &folder, const QString &databaseFileName, const QString &chosen,
                          QString &made, QString &refusal)
{
    made.clear();
    refusal.clear();
    if (folder.isEmpty() || chosen.isEmpty())
        return false;
    QString baseName;
    QString extension;
    splitName(databaseFileName, baseName, extension);
    const QFileInfo source(chosen);
    // One of the folder's own backups is listed already.
    if (QFileInfo(folder).isDir() && source.isFile()
        && source.canonicalPath() == QFileInfo(folder).canonicalFilePath()
        && source.fileName().startsWith(baseName + u'_') && source.fileName().endsWith(extension)) {
        made = QDir(folder).filePath(source.fileName());
        return true;
    }
    refusal = CBackupCheck::Refusal(chosen);
    if (!refusal.isEmpty())
        return false;
    // Its date: the stamp its name gives when it is named as a backup,
    // else the last change saved in it, else the last write of the file.
    QDateTime stamp;
    if (!ReadStamp(source.fileName(), baseName, Automatic, extension, stamp)
        && !ReadStamp(source.fileName(), baseName, Manual, extension, stamp)) {
        qint64 at = 0;
        if (!CBackupCheck::LastChange(chosen, at))
            at = source.lastModified().toSecsSinceEpoch();
        stamp = Platform::LocalTime::toLocal(at);
    }
    if (!QFileInfo(folder).isDir() && !Platform::FileModes::MakePrivateFolder(folder))
        return false;

    const QString companion = CompanionPath(chosen);
    const bool withReports = companion != chosen && QFileInfo(companion).isFile();
    for (int clash = 0; clash <= MaxClashes; ++clash, stamp = stamp.addSecs(1)) {
        const QString target = QDir(folder).filePath(FileName(baseName, Manual, stamp, extension));
        if (QFileInfo::exists(target) || QFileInfo::exists(CompanionPath(target)))
            continue;
        if (!CDatabaseFile::CopyLive(chosen, target, CDatabaseFile::Target::FreeName)) {
            if (QFileInfo::exists(target))
                continue; // made meanwhile by another: never replaced
            return false;
        }
        // The copy is what will be restored: it is checked as the file was
        // (the file may have changed since its look).
        refusal = CBackupCheck::RefusalText(target, CDatabaseFile::CheckReplacement(target));
        if (refusal.isEmpty() && withReports
            && (!CDatabaseFile::CopyLive(companion, CompanionPath(target), CDatabaseFile::Target::FreeName)
                || !CReportStore::IsRestorable(CompanionPath(target)))) {
            QFile::remove(CompanionPath(target));
            refusal = Platform::Formatter::sprintf(Platform::Texts::get(CBackupCheck::TextReportsUnreadable),
                                                   {QDir::toNativeSeparators(companion)});
        }
        if (!refusal.isEmpty()) {
            QFile::remove(target);
            return false;
        }
        made = target;
        return true;
    }
    return false;
}
