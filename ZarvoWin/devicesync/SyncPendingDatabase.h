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
// follows it when the program moves or renames its folder (and where the
// program stopped before the record followed, the database met carrying
// its token, where the file it names is gone, is its own). It is dropped
// only once it can never serve again: its own database, found at its path,
// no longer carries its token (or the record names none), or its user is
// deleted. Another database of the same user id that meets it applies
// nothing of it and is told once, also when the record's database cannot be
// found (a disk not mounted yet, a network folder away): that database may
// come back. Each such database keeps its own record in a slot of its own.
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
            Done,           // a record of this database, where the run ended: it was killed after
                            // its last write, before the record was dropped (the database holds the
                            // run's rows, or none of those the record lists is live any more)
            OtherDatabase,  // a record of another database, which still carries its token or cannot
                            // be found now, never told to this one
            NoLongerServes, // a record that can never serve again: it names no database, or one
                            // found at its path without its token, where its run did not end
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
    // own record first (one that names a database no longer at its path,
    // met here carrying its token, is made to name this one), else the
    // first of the others that is to be told (one at a time).
    static Found Find(int userId, const QString &localPath);
    // The slot a run of the database `localPath` keeps its record in: the
    // one whose record names that database, else one free or holding a
    // record that can never serve again. A record that may still serve
    // another database (one there or away) is never written over.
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
    // token, names it there now. It keeps the change counter of the state
    // it was written over only where the database is that state still.
    static void FollowMove(const QString &from, const QString &to);
};
