#pragma once
#include "CDatabaseFile.h"

#include <QString>

// What a backup holds and whether it may be restored, looked at read-only,
// for the backup list and for a backup brought in from elsewhere. None of
// these shows a message; the texts are the user's reasons.
class CBackupCheck
{
public:
    // Texts of our own, one per reason a file is refused (its path first).
    enum TextId {
        TextMissing = 27310,
        TextNotDatabase = 27311,
        TextNotUserDatabase = 27312, // then what is missing
        TextDamaged = 27313,
        TextTruncated = 27314,
        TextUnknownVersion = 27315, // then its version
        TextCodeOfItsOwn = 27316,
        TextReportsUnreadable = 27317,
    };

    // Why the backup at `path` may not replace the user's database, with
    // the saved reports beside it (CBackupFiles::CompanionPath): the
    // database must be one of ours of a version this program reads or
    // upgrades, every table there, whole (the full integrity check) and
    // as long as its header says; the reports a report database this
    // program reads, whole. Empty when both may.
    static QString Refusal(const QString &path);
    // The reason for one check of a database file at `path`; empty for Ok.
    static QString RefusalText(const QString &path, const CDatabaseFile::CheckResult &check);

    // The entries of the database at `databasePath` that a restore of the
    // backup at `backupPath` would take back: those saved since the backup
    // was made (new, changed or deleted since), told apart by the rows
    // themselves (every column both files have), never by a clock. -1
    // when either cannot be read.
    static int EntriesSavedSince(const QString &backupPath, const QString &databasePath);

    // The time of the last change saved in a database (its Infos 'Modif',
    // Unix seconds); false when it holds none.
    static bool LastChange(const QString &path, qint64 &at);
};
