#pragma once
#include <QString>

#include <functional>

class CUsers;
struct tUsers;

// The folder work of renaming and copying a user, kept to the users' own
// folders: a folder is only touched when it is a direct child of the users
// folder, reached without links. None of these shows a message.
namespace UserFolderChanges {

// True when `folder` is a direct child of the users folder `usersRoot`,
// with no link on the way (it need not exist).
bool IsUserFolder(const QString &usersRoot, const QString &folder);

// True when both paths name one existing folder (as a case-only rename
// does on a mount that ignores case).
bool SameFolder(const QString &a, const QString &b);

// Moves the user's folder `from` to `to`, both direct children of the
// users folder. When the two names differ only in letter case (on a file
// system that ignores case, the same folder), the move goes through a
// temporary name, which `detour` (when set) is told first, a name within
// the users folder: false there moves nothing. False (nothing moved) on
// failure.
bool RenameFolder(const QString &usersRoot, const QString &from, const QString &to,
                  const std::function<bool(const QString &temporary)> &detour = {});

// A user's rename keeps a record in the users folder from before the
// user's folder moves until the folder, the name stored for the user and
// what names the folder's files (the records of stopped synchronisations)
// agree again, so that a rename cut short (the program killed, the power
// lost) is ended at the next start. The record, ".zarvo-rename-<user id>",
// holds the user's id, the folder's name before and after and each
// temporary name the folder took on the way: names within the users
// folder, so that a move of the users folder takes it along. It is written
// whole or not at all.

// Renames the folder of user `userId` from the name `from` to the name
// `to` under a new record. False when the folder is not at `to`
// afterwards: it is then put back (never taking a folder `users` stores
// as another user's), and the record ends (or stays, where the folder
// could not go back, for the next start to try again).
bool RenameUserFolder(const CUsers &users, const QString &usersRoot, int userId, const QString &from,
                      const QString &to);

// Ends the rename of user `userId`: its folder is put at `name` (the
// name before or after) wherever the rename left it, and once it is
// there, the record goes. A folder that `users` stores as another user's
// is never taken for it. False when the folder could not be put there:
// the record then stays.
bool EndRename(const CUsers &users, const QString &usersRoot, int userId, const QString &name);

// At start, before anything reads a user's folder: each rename whose
// record lies in the users folder is ended as the users database stands.
// Where the user is stored under the new name, the folder is at that name
// and `follow` (may be empty) is told the old folder and the new one, so
// that what names files of the old folder names them there; otherwise the
// folder goes back to the stored name. A record of a user no longer in a
// users database that reads goes, the folder left where it is. A folder
// stored as another user's is never taken for the user's (nothing moves,
// the record stays). A record that does not read goes once the user's
// folder is at the stored name, and stays as it is otherwise.
using Follow = std::function<void(const QString &from, const QString &to)>;
void FinishInterruptedRenames(const CUsers &users, const QString &usersRoot, const Follow &follow);

// For tests: asked before each rename of RenameFolder (names within the
// users folder); returning true makes that rename fail. Unset in the
// program.
using RenameFault = std::function<bool(const QString &from, const QString &to)>;
void SetRenameFault(RenameFault fault);

// For tests: the points of a user's rename where a kill would leave it cut
// short. FolderRenamed: the user's folder `from` was renamed to `to`,
// before the user is stored under the new name. NameStored: the user was
// stored under the new name, before what names files of the old folder
// follows them. Returning true stops the rename there for good, as a kill
// would. Unset in the program.
enum class RenameStage { FolderRenamed, NameStored };
using RenamedStop = std::function<bool(RenameStage stage, const QString &from, const QString &to)>;
void SetRenamedStop(RenamedStop stop);
bool StopsAfterRename(RenameStage stage, const QString &from, const QString &to);

// Takes away what a failed copy of a user left in the new user's folder
// (the database and report copies with their journals and parts), then
// the folder when nothing else is in it. True when the folder is gone.
bool RemoveFailedCopy(const QString &usersRoot, const tUsers &target);

// The files of a copied user: the database through SQLite's backup (one
// consistent state while another program writes), and the report
// definitions when the source has them (a stale copy at the target is
// removed otherwise). False when any of it failed.
bool CopyUserFiles(const tUsers &source, const tUsers &target);

} // namespace UserFolderChanges
