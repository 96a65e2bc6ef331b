#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A synchronisation stopped between its two writes. A run writes the merged
// copy to the device, then over the local database; stopped in between (a
// kill, a crash, the other program writing meanwhile), the device holds the
// merge and the local database does not, and a plain comparison would take
// every row the run deleted, and the local database still holds, for one
// made here since. So before the device is written the run keeps the
// merged copy and a record of the run: the user, the local database's
// change counter, what the copy holds, and which live local rows it no
// longer holds (the rows it deleted), each with its own stamp as it was
// then. Both are dropped once the local database was replaced. They lie in
// a folder of the program's data, never in the cache, which the user or a
// cleaning tool may empty at any time.
//
// The next analysis finishes such a run when the device and the kept copy
// both still hold the run's rows and nothing wrote the local database
// since; otherwise it compares afresh, and a row only here that the run
// deleted is offered as deleted: the record alone tells that, with or
// without its copy (SyncPendingRows).
//
// Ids repeat across databases, so the record names the database it
// describes, and serves that database alone (SyncPendingDatabase). Such
// databases of one user id may each have a stopped run: a user's records
// lie in slots, one per database.
//
// This class holds the record's files: where they lie, their names, the
// record's text, and the slots.
//
//   Pending-<id>.ini, Pending-<id>.sdb          the first slot (0)
//   Pending-<id>-<n>.ini, Pending-<id>-<n>.sdb  the others (n > 0)
//
// The record's text, one "key=value" a line:
//   Format=2            the form this version writes (an earlier version's
//                       record has neither this line nor the end line; a
//                       record of any other form cannot be read)
//   User=<id>
//   Database=<path>     percent-encoded
//   Token=<token>
//   Time=<Unix seconds>
//   Counter=<the local database's change counter>
//   Digest=<hex>        of the rows the merged copy holds
//   Deleted<table code>=<id>:<stamp hex>,...   one line a table
//   Told=<path>         percent-encoded, one line a database told
//   End                 a record without it was cut short
// Names of any other spelling ("Pending-7-0", "Pending-07") are none of
// these files: never read, told or dropped.
class SyncPending
{
public:
    struct Record
    {
        int userId = -1;
        // Its place among the user's records.
        int slot = 0;
        // The local database's change counter when the run looked at it
        // last before writing the device.
        quint32 localCounter = 0;
        // The rows the merged copy holds (SyncPendingRows::Digest).
        QByteArray digest;
        // Live rows of the local database that the merged copy lacks, by
        // table code (row numbers for the plans).
        QMap<int, std::vector<qint64>> deleted;
        // Each of those rows' own stamp when the record was written (a
        // digest of its values). A row without one, listed by an earlier
        // version, is told changed by its change stamp and `time`.
        QMap<int, QHash<qint64, QByteArray>> rowStamps;
        // The database the record describes: its path, and the token it
        // carries (empty while it has none).
        QString databasePath;
        QByteArray token;
        // When the record was written (Unix seconds).
        qint64 time = 0;
        // Other databases that met the record and were told it is not
        // theirs (their paths): they are not told again.
        QStringList told;
        // Where its copy lies (set by Load, which may find the record
        // where an earlier version kept it).
        QString copyPath;
    };

    // The folder of the records: "Synchronisation" in the program's data
    // folder ($XDG_DATA_HOME/Quellmark/Zarvo), private to the user (0700),
    // made when missing. Empty when no such folder can be had; `why` (may
    // be null) then receives the cause (CauseText).
    static QString Folder(QString *why = nullptr);
    // The same folder's path, whether or not it is there.
    static QString FolderPath();
    // The files kept for a user in a slot; empty without the folder.
    static QString CopyPath(int userId, int slot = 0);
    static QString RecordPath(int userId, int slot = 0);
    // The user and slot a file name of the folder stands for ("Pending-7-2.ini"
    // gives 7 and 2), with its ending (".ini" or ".sdb"); false for any
    // name this version never writes.
    static bool ParseName(const QString &name, int &userId, int &slot, QString *ending = nullptr);
    // The user's slots that hold a record or a copy, in order.
    static QList<int> Slots(int userId);
    // Every record in the folder, as (user, slot) pairs.
    static QList<std::pair<int, int>> Records();
    // Where an earlier version of the program kept them: the working
    // folder in the cache. Such a record is still honoured, moved to the
    // first slot the first time it is looked for.
    static QString OldCopyPath(int userId);
    static QString OldRecordPath(int userId);
    // The file a slot's record is read from: the first slot's may still
    // lie where an earlier version kept it, when it cannot be moved from
    // there.
    static QString ReadPath(int userId, int slot);

    // Keeping a run takes two steps. First the merged copy is moved (or
    // copied where it cannot be moved) to the copy of the slot, over an
    // earlier run's: its path, or empty, with `why` (may be null) naming
    // the file and the cause, when it cannot be written. Then, once the
    // record describes it, the record is written over an earlier run's;
    // false when it cannot be, with `why` as above and the copy removed.
    // The writes that follow read the kept copy.
    static QString Place(int userId, const QString &mergedPath, QString *why = nullptr, int slot = 0);
    static bool Keep(const Record &record, QString *why = nullptr);
    // The record alone written again in its slot (its copy stays as it is).
    static bool Rewrite(const Record &record);
    // The record kept in a user's slot, whether or not its copy is still
    // there; nothing when there is none or it cannot be read.
    static std::optional<Record> Load(int userId, int slot = 0);
    // Removes the record, then the copy, of a slot (every slot: AllSlots),
    // in both places.
    static constexpr int AllSlots = -1;
    static void Drop(int userId, int slot = AllSlots);

    // The text that tells why a file or folder cannot be written, for an
    // error number of the system.
    static QString CauseText(int error);
    // The message of a record that cannot be kept: its file and the cause.
    static QString NotKeptMessage(const QString &file, const QString &cause);
    enum TextId {
        NotKeptText = 26400,
        DeniedText = 26401,
        FullText = 26402,
        ReadOnlyText = 26403,
        FileInPlaceText = 26404,
        FolderInPlaceText = 26405,
    };
};
