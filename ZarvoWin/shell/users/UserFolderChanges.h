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
// users folder `usersRoot` (or of the backup folder, for the user's
// backups). When the two names differ only in letter case (on a file
// system that ignores case, the same folder), the move goes through a
// temporary name, which `detour` (when set) is told first, a name within
// the users folder: false there moves nothing. False (nothing moved) on
// failure.
bool RenameFolder(const QString &usersRoot, const QString &from, const QString &to,
                  const std::function<bool(const QString &temporary)> &detour = {});

// A user's rename keeps a record in the users folder from before the
// user's folders move until the folders, the name stored for the user and
// what names the folder's files (the records of stopped synchronisations)
// agree again, so that a rename cut short (the program killed, the power
// lost) is ended at the next start. The record, ".zarvo-rename-<user id>",
// holds the user's id, the folder's name before and after, whether the
// user's backup folder (below the backup folder, named after the user)
// moves with it, and each temporary name either folder took on the way:
// names only, so that a move of the users folder or of the backup folder
// takes it along. It is written whole or not at all.

// Whether a rename from the name `from` moves a backup folder: the backup
// folder is set and reachable, is not the users folder itself, and holds
// a folder of that name.
bool MovesBackups(const QString &usersRoot, const QString &backupRoot, const QString &from);

// The backup folder of the name `to` when it is in the way of a rename
// from `from`: it exists, holds something, and is not the user's own
// (another spelling of it). Its backups would be listed as the renamed
// user's: the rename is refused. Empty when nothing is in the way.
QString BackupFolderInTheWay(const QString &usersRoot, const QString &backupRoot, const QString &from,
                             const QString &to);

// Renames the folders of user `userId` from the name `from` to the name
// `to` under a new record: the backup folder first (when MovesBackups),
// then the user's folder (when it exists). Anything but Done leaves both
// at `from`: they are put back (never taking a folder `users` stores as
// another user's), and the record ends (or stays, where a folder could
// not go back, for the next start to try again). BackupFolderNotMoved:
// the backup folder could not move (or another is in the way), so nothing
// moved; UserFolderNotMoved: the user's folder could not.
enum class RenameResult { Done, UserFolderNotMoved, BackupFolderNotMoved };
RenameResult RenameUserFolder(const CUsers &users, const QString &usersRoot, const QString &backupRoot, int userId,
                              const QString &from, const QString &to);

// Ends the rename of user `userId`: its folder, and its backup folder
// where the record says it moves, are put at `name` (the name before or
// after) wherever the rename left them, and once they are there, the
// record goes. A folder that `users` stores as another user's is never
// taken for it. False when a folder could not be put there: the record
// then stays.
bool EndRename(const CUsers &users, const QString &usersRoot, const QString &backupRoot, int userId,
               const QString &name);

// At start, before anything reads a user's folder: each rename whose
// record lies in the users folder is ended as the users database stands.
// Where the user is stored under the new name, the folders are at that
// name and `follow` (may be empty) is told the old folder and the new one,
// so that what names files of the old folder names them there; otherwise
// the folders go back to the stored name. A record of a user no longer in
// a users database that reads goes, the folders left where they are. A
// folder stored as another user's is never taken for the user's (nothing
// moves, the record stays). A record that does not read goes once the
// user's folder is at the stored name, and stays as it is otherwise.
using Follow = std::function<void(const QString &from, const QString &to)>;
void FinishInterruptedRenames(const CUsers &users, const QString &usersRoot, const QString &backupRoot,
                              const Follow &follow);

// For tests: asked before each rename of RenameFolder (names within the
// users folder or the backup folder); returning true makes that rename
// fail. Unset in the program.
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
