#pragma once
#include "CDatabaseFile.h"
#include "SyncPending.h"

#include <QByteArray>
#include <QString>

// Whose record of a stopped synchronisation (SyncPending) it is, and how
// it follows its database.
//
// Ids repeat across databases (every users folder numbers its users from
// 1, every database made from the sample numbers its rows alike), so the
// record names the database it describes: its path, and a token that the
// database itself carries (CBdD::SyncRecordInfo), given to it when the
// first record is kept for it. A record serves that database alone; it
// follows it when the program moves or renames its folder, and is dropped
// only once it can never serve again (its database gone, or no longer
// carrying its token). Another database of the same user id that meets it
// applies nothing of it and is told once; each such database keeps its
// own record in a slot of its own.
class SyncPendingDatabase
{
public:
    using Record = SyncPending::Record;

    // What the analysis of a user's database finds of a stopped run.
    struct Found
    {
        enum class State {
            None,           // nothing kept, or nothing to say to this database
            Kept,           // a record of this database: `record`
            Done,           // a record of this database, which holds the run's rows already: the
                            // run was killed after its last write, before the record was dropped
            OtherDatabase,  // a record of another database that still carries its token, never
                            // told to this one
            NoLongerServes, // a record that can never serve again: it names no database, or one
                            // that is gone or no longer carries its token
            Unreadable,     // a record that cannot be read, names another user, or a copy without its record
        };
        State state = State::None;
        Record record;
        // The record's file (also when it is missing beside its copy), and
        // its slot.
        QString file;
        int slot = 0;
    };

    // What is kept for a user, looked at for the database `localPath`: its
    // own record first, else the first of the others that is to be told
    // (one at a time).
    static Found Find(int userId, const QString &localPath);
    // Whether a record describes the database `localPath`: the same file,
    // carrying the record's token.
    static bool Serves(const Record &record, const QString &localPath);
    // The slot a run of the database `localPath` keeps its record in: the
    // one whose record names that database, else one free or holding a
    // record that can never serve again. A record still serving another
    // database is never written over.
    static int SlotFor(int userId, const QString &localPath);

    // A new token, and the local database marked with it: written only
    // over the state whose change counter is `counter` (CDatabaseFile::
    // WriteIfUnchanged), which the write then moves on by one. `why` (may
    // be null) receives the file and the cause of a failure.
    static QByteArray NewToken();
    static CDatabaseFile::WriteResult MarkDatabase(const QString &localPath, const QByteArray &token,
                                                   quint32 counter, QString *why = nullptr);
    // The token a database carries; empty when it has none or cannot be read.
    static QByteArray TokenOf(const QString &databasePath);

    // Removes the user's records that name the database `databasePath`
    // (its user deleted, or a whole copy made over it).
    static void DropFor(int userId, const QString &databasePath);
    // Remembers in the record of a slot that the database `localPath` was
    // told it is not its own.
    static bool MarkTold(int userId, int slot, const QString &localPath);
    // The program moved a folder from `from` to `to` (a user's folder
    // renamed, the users folder moved with its files): every record naming
    // a database inside it, found at its new place with the record's
    // token, names it there now.
    static void FollowMove(const QString &from, const QString &to);
};
