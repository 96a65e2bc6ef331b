#pragma once
#include <QChar>
#include <QDateTime>
#include <QString>

class CConfiguration;

// Backups of a user's database: files "<base>_<kind><stamp><extension>" in
// the user's folder below the backup root, where the base and extension are
// those of the database file ("Zarvo", ".sdb"), the kind is 'A' (automatic)
// or 'M' (manual) and the stamp is the local time of the copy as fourteen
// digits, YYYYMMDDhhmmss. The backup list reads the same names.
//
// The user's saved report definitions ("Zarvo.rpt") go beside each backup
// as its companion: the backup's name with the report file's extension
// ("Zarvo_M20130115093000.rpt"), made in the same step, restored with it
// and deleted with it. A backup without a companion (one made before they
// were, or of a user who saved no report) holds the database alone.
class CBackupFiles
{
public:
    static constexpr QChar Automatic = u'A';
    static constexpr QChar Manual = u'M';
    // Clashing names are avoided by moving the stamp on by one second, at
    // most this many times.
    static constexpr int MaxClashes = 20;

    static QString FileName(const QString &baseName, QChar kind, const QDateTime &local, const QString &extension);
    // Reads the stamp of a backup name. Only names of exactly the form above
    // count: anything else (another base, kind or extension, a stamp that is
    // not fourteen digits or no real time) is no backup and gives false.
    static bool ReadStamp(const QString &fileName, const QString &baseName, QChar kind, const QString &extension,
                          QDateTime &stamp);
    // The user's backup folder, ending with "/": the root and the user's
    // name. Empty when the name could not be a folder name of ours.
    static QString UserFolder(const QString &root, const QString &userName);

    // The extension of the report definitions' file, and of a backup's
    // companion.
    static constexpr const char16_t *ReportsExtension = u".rpt";
    // The companion of the backup (or of any database file) at `path`: the
    // same path with the report file's extension in place of its own.
    static QString CompanionPath(const QString &path);

    struct Request
    {
        QString databasePath; // the user's database (full path)
        QString userName;
        bool automatic = true;
        bool checkDue = false; // automatic only: copy when due, then prune
        // The user's report definitions (full path; empty or missing: none
        // to keep). A file that is no database at all holds nothing to
        // keep and is left out.
        QString reportsPath;
        // The copy kept before a restore: made whatever the "Backup"
        // setting says.
        bool evenWhenOff = false;
    };
    // Copies the database and its report definitions when the settings
    // allow it (and, with a due check, when the last automatic copy is
    // older than the backup period); true when a copy was made, whose path
    // goes to `made` (may be null). The copies go through the online
    // backup, so a database being written is copied whole. A backup is made
    // whole or not at all: a report copy that fails takes the database copy
    // away again.
    static bool Make(const CConfiguration &settings, const Request &request, QString *made = nullptr);
    // Deletes a backup and its companion; true when the backup is gone.
    static bool Remove(const QString &backupPath);

    // Brings a backup file from elsewhere (another computer, a key, a copy
    // "save as" made) into the user's backup folder `folder`, with the
    // companion found beside it. It is named as a manual backup (never
    // pruned) of the database file `databaseFileName` ("Zarvo.sdb"),
    // stamped as its name says when it is named as a backup, otherwise at
    // the time the file was last written; a name taken moves the stamp on
    // by a second, so no backup is ever replaced. The file, and the
    // companion, are checked first, as for any restore: `refusal` receives
    // why when they fail, and nothing is copied. A file already in
    // `folder` is not copied again. The path in the folder goes to `made`.
    static bool Import(const QString &folder, const QString &databaseFileName, const QString &chosen,
                       QString &made, QString &refusal);

    // The latest stamp (in Unix seconds) of the user's automatic backups,
    // stamps later than `now` left out; false when there is none.
    static bool LatestAutomatic(const QString &folder, const QString &baseName, const QString &extension, qint64 now,
                                qint64 &latest);
    // Deletes the automatic backups stamped before `before`; manual ones and
    // files of any other name stay.
    static void PruneAutomatic(const QString &folder, const QString &baseName, const QString &extension,
                               qint64 before);
};
