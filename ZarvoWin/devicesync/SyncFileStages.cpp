#include "SyncFileStages.h"

#include "Clock.h"
#include "FileModes.h"
#include "Formatter.h"
#include "SyncPending.h"
#include "SyncPendingDatabase.h"
#include "SyncPendingRows.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <cstdio>
#include <future>
#include <fcntl.h>
#include <unistd.h>
#include <memory>
#include <set>

namespace {

// A text naming a file: the local database in use, the device's database
// or what lies beside it.
QString naming(int text, const QString &path)
{
    return Platform::Formatter::sprintf(Platform::Texts::get(text), {QDir::toNativeSeparators(path)});
}

} // namespace

bool SyncFileStages::LocalUnchanged(const QString &localPath, const std::optional<quint32> &counter)
{
    quint32 now = 0;
    return counter && CDatabaseFile::ReadChangeCounter(localPath, now) && now == *counter;
}

void SyncFileStages::AsScratchFile(CBdD &copy)
{
    // Until the run keeps it, the copy is a scratch file that a stopped run
    // never uses again (the next analysis copies the device afresh, and
    // removes what is left of this one): its writes need neither wait for
    // the disk nor keep a journal on it. A failed statement still rolls
    // back whole. Nothing else opens it meanwhile, so the connection keeps
    // its lock from its first statement to its close, rather than taking
    // it again (and looking for a journal, and reading the header again)
    // at each of the many small reads and writes of a run.
    copy.Execute(u"PRAGMA synchronous=OFF");
    copy.Execute(u"PRAGMA journal_mode=MEMORY");
    copy.Execute(u"PRAGMA locking_mode=EXCLUSIVE");
}

bool SyncFileStages::ResolveOverlaps(const QString &copyPath, const SyncReviewList &list, SyncSteps &steps,
                                     const OverlapQuestion &ask)
{
    steps.AppendStep(SyncRun::ConflictsText, SyncSteps::Running);
    CBdD copy(copyPath, CBdD::OtherFile);
    bool ok = copy.IsOpen();
    // Each resolution is a write of its own, on the run's scratch file.
    if (ok)
        AsScratchFile(copy);
    const auto keptEntry = [](const SyncReviewList::Row &row) {
        return row.item && row.item->kind == CBdD::TableTaches && row.item->action == SyncItem::KeepLocal
               && row.item->localId >= 0 && row.item->localId <= INT_MAX;
    };
    // Most kept entries collide with nothing: those are found in a few
    // statements and left alone. Resolving a collision only shortens or
    // removes entries, so none of them comes to collide later.
    std::set<int> colliding;
    if (ok) {
        std::vector<int> kept;
        for (const SyncReviewList::Row &row : list) {
            if (keptEntry(row))
                kept.push_back(int(row.item->localId));
        }
        ok = copy.EntriesThatMayOverlap(kept, colliding);
    }
    bool cancelled = false;
    bool resolved = false;
    bool remembered = false;
    CBdD::InsertMethod rememberedMethod = CBdD::OverwriteNeighbours;
    for (const SyncReviewList::Row &row : list) {
        if (!ok || cancelled)
            break;
        if (steps.Cancelled()) {
            cancelled = true;
            break;
        }
        if (!keptEntry(row) || !colliding.count(int(row.item->localId)))
            continue;
        tTacheFull entry;
        bool readFailed = false;
        if (!copy.GetTimeEntry(entry, int(row.item->localId), &readFailed)) {
            ok = !readFailed;
            continue;
        }
        std::vector<tTacheFull> overlapping;
        const qint64 start = entry.Debut;
        const qint64 end = entry.Fin;
        if (copy.FindOverlappingEntries(entry, overlapping)) {
            // Within the edge tolerance: the entry was trimmed in place.
            if (entry.Debut != start || entry.Fin != end) {
                ok = copy.SaveTimeEntry(entry);
                resolved = resolved || ok;
            }
            continue;
        }
        if (overlapping.empty()) {
            ok = false; // the copy could not be read
            break;
        }
        for (;;) {
            CBdD::InsertMethod method = rememberedMethod;
            if (!remembered) {
                const OverlapAnswer answer =
                    ask ? ask(overlapping) : OverlapAnswer{true, CBdD::OverwriteNeighbours, false};
                if (answer.cancelled) {
                    cancelled = true;
                    break;
                }
                method = answer.method;
                if (answer.applyToAll) {
                    remembered = true;
                    rememberedMethod = answer.method;
                }
            }
            tTacheFull stored = entry;
            if (copy.InsertTimeEntry(stored, method)) {
                resolved = true;
                break;
            }
            if (method == CBdD::OverwriteNeighbours) {
                ok = false;
                break;
            }
            // No free time for this entry (to fit into or to split around
            // the others): the user chooses again rather than the run
            // failing on a choice made for other entries.
            remembered = false;
        }
    }
    if (ok && !cancelled && resolved)
        ok = copy.ClearTaskOrigins();
    steps.SetLastStepState(ok && !cancelled ? SyncSteps::Done : SyncSteps::Failed);
    return ok && !cancelled;
}

SyncRun::Stages SyncFileStages::Make(Setup setup)
{
    const auto shared = std::make_shared<Setup>(std::move(setup));
    // The state every write lands on: the one the analysis compared, then
    // that state with the token written (the run's own commit).
    const auto counter = std::make_shared<quint32>(shared->localCounter.value_or(0));
    SyncRun::Stages stages;
    if (shared->list && !shared->list->IsEmpty()) {
        stages.merge = [shared](SyncSteps &steps, bool &touched) {
            CBdD local(shared->localPath, CBdD::ReadOnly);
            // Not compacted here: the purge compacts the copy into a new file
            // before anything reads it whole, and a second compaction of the
            // whole file would only write every page once more.
            return local.IsOpen()
                   && local.ApplySynchronisation(shared->copyPath, *shared->list, steps, touched, false);
        };
        stages.overlaps = [shared](SyncSteps &steps) {
            return ResolveOverlaps(shared->copyPath, *shared->list, steps, shared->askOverlap);
        };
    }
    stages.favoriteOrder = [shared](SyncSteps &steps) {
        CBdD local(shared->localPath, CBdD::ReadOnly);
        if (!local.IsOpen())
            return CBdD::MergeOutcome::Failed;
        return local.MergeFavoriteOrder(shared->copyPath, steps);
    };
    stages.beginFinalisation = shared->beginFinalisation;
    stages.purge = [shared] {
        // The deleted records this computer's rows name come along first:
        // the purge keeps those that stay named, on both sides.
        {
            CBdD local(shared->localPath, CBdD::ReadOnly);
            if (!local.IsOpen() || !local.KeepNamedRecords(shared->copyPath))
                return false;
        }
        // Compacted into a new file that then takes the copy's place, rather
        // than in place, which would write every page twice.
        const QString compacted = shared->copyPath + QStringLiteral(".compact");
        const QByteArray native = QFile::encodeName(compacted);
        ::unlink(native.constData());
        const int made = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                Platform::FileModes::ForCopy(shared->copyPath));
        if (made < 0)
            return false;
        ::close(made);
        bool purged = false;
        {
            CBdD copy(shared->copyPath, CBdD::OtherFile);
            if (copy.IsOpen()) {
                AsScratchFile(copy);
                purged = copy.PurgeSyncedChanges(compacted);
            }
        }
        if (purged && std::rename(native.constData(), QFile::encodeName(shared->copyPath).constData()) == 0)
            return true;
        ::unlink(native.constData());
        return false;
    };
    stages.localUnchanged = [shared] { return LocalUnchanged(shared->localPath, shared->localCounter); };
    // The file both writes read: the merged copy, once kept the pending one.
    const auto source = std::make_shared<QString>(shared->copyPath);
    // The slot of the user's records this run keeps its own in.
    const auto slot = std::make_shared<int>(-1);
    stages.keepPending = [shared, counter, source, slot](QString &why) {
        using Kept = SyncRun::Kept;
        // The copy made from the device holds the user's rows now: it is no
        // more open than the user's database, nor is what is made from it.
        if (!Platform::FileModes::NoMoreOpenThan(shared->copyPath, shared->localPath))
            return Kept::No;
        if (shared->userId < 0)
            return Kept::Yes;
        const qint64 time = Platform::Clock::now();
        // Over a record of this database, never over one still serving
        // another database of the same user id.
        const int keptSlot = SyncPendingDatabase::SlotFor(shared->userId, shared->localPath);
        const QString kept = SyncPending::Place(shared->userId, shared->copyPath, &why, keptSlot);
        if (kept.isEmpty())
            return Kept::No;
        // The whole check that the device write starts with is made
        // meanwhile, on a thread of its own: it reads the same file as the
        // record's digest, and the writes then find it made.
        std::future<void> checked =
            std::async(std::launch::async, [kept] { CDatabaseFile::CheckReplacement(kept); });
        SyncPending::Record record;
        record.userId = shared->userId;
        record.slot = keptSlot;
        record.localCounter = *counter;
        record.time = time;
        // The rows it lists with their stamps as the analysis saw them: read
        // over any other state, an edit made meanwhile would look untouched.
        std::optional<quint32> described;
        const bool read = SyncPendingRows::Describe(shared->localPath, kept, record, &described);
        checked.wait();
        if (!read || described != shared->localCounter) {
            // An earlier run's record stays: it still tells what that run
            // deleted.
            QFile::remove(kept);
            return read && described ? Kept::LocalChanged : Kept::No;
        }
        if (record.token.isEmpty()) {
            // The first record kept for this database: the database gets
            // the token the record names it by, while it is still as the
            // analysis saw it.
            record.token = SyncPendingDatabase::NewToken();
            switch (SyncPendingDatabase::MarkDatabase(shared->localPath, record.token, *counter, &why)) {
            case CDatabaseFile::WriteResult::Written:
                *counter += 1;
                record.localCounter = *counter;
                break;
            case CDatabaseFile::WriteResult::ChangedMeanwhile:
                QFile::remove(kept);
                return Kept::LocalChanged;
            case CDatabaseFile::WriteResult::InUse:
                why = naming(InUseNothingWrittenText, shared->localPath);
                QFile::remove(kept);
                return Kept::No;
            case CDatabaseFile::WriteResult::Failed:
                QFile::remove(kept);
                return Kept::No;
            }
        }
        if (!SyncPending::Keep(record, &why))
            return Kept::No;
        *source = kept;
        *slot = keptSlot;
        return Kept::Yes;
    };
    // The device's database from the look before the record is kept to
    // its write: its own program commits nothing meanwhile (its write waits,
    // or fails once the file was replaced), so nothing it saves is lost. A
    // file that keeps a write-ahead log is written into under the write's
    // own lock, taken as this one is let go, its state looked at again
    // there: a save that came between is never written over either.
    const auto deviceLock = std::make_shared<CDatabaseFile::WriteLock>();
    stages.holdDevice = [shared, deviceLock](QString &why) {
        using Held = SyncRun::Held;
        const QString device = shared->exchange.DeviceDatabaseFile();
        // Without the state the analysis compared, nothing tells an entry
        // saved on the device since.
        if (!shared->deviceMark) {
            why = naming(DeviceStateUnknownText, device);
            return Held::No;
        }
        // A write of the device's program under way or left unfinished:
        // nothing more is known of the file until that program ends it.
        const QString leftover = shared->exchange.LeftoverBesideDatabase();
        if (!leftover.isEmpty()) {
            why = naming(DeviceExchange::LeftoverBesideText, leftover);
            return Held::No;
        }
        switch (shared->exchange.HoldDatabase(*shared->deviceMark, *deviceLock)) {
        case CDatabaseFile::LockResult::Held:
            return Held::Yes;
        case CDatabaseFile::LockResult::ChangedMeanwhile:
            return Held::DeviceChanged;
        case CDatabaseFile::LockResult::Failed:
            break;
        }
        why = naming(DeviceNotOpenedText, device);
        return Held::No;
    };
    stages.writeDevice = [shared, source, deviceLock] {
        using Written = SyncRun::Written;
        if (!shared->deviceMark)
            return Written::No;
        switch (shared->exchange.WriteDatabaseOver(*source, *shared->deviceMark, *deviceLock)) {
        case CDatabaseFile::ReplaceResult::Replaced:
            return Written::Yes;
        case CDatabaseFile::ReplaceResult::ChangedMeanwhile:
        case CDatabaseFile::ReplaceResult::InUse:
            // Another connection committed, or kept writing past every
            // wait, before the write took its own lock.
            return Written::DeviceChanged;
        case CDatabaseFile::ReplaceResult::Failed:
            break;
        }
        return Written::No;
    };
    stages.replaceLocal = [shared, counter, source](QString &why) {
        const CDatabaseFile::ReplaceResult replaced =
            CDatabaseFile::ReplaceLiveIfUnchanged(*source, shared->localPath, *counter);
        if (replaced == CDatabaseFile::ReplaceResult::InUse)
            why = naming(InUseDeviceWrittenText, shared->localPath);
        return replaced;
    };
    stages.dropPending = [shared, slot] {
        if (shared->userId >= 0 && *slot >= 0)
            SyncPending::Drop(shared->userId, *slot);
    };
    // Undoing a write the device holds would delete there what its program
    // may have built on, or give an id back that names another row there:
    // the history goes as soon as the device is written, also when the
    // local database then cannot be replaced.
    stages.deviceWritten = shared->emptyUndo;
    stages.afterReplace = [shared] { DeviceExchange::RemoveSharedCopy(shared->sharedFolder, shared->userName); };
    stages.cleanUp = [shared, deviceLock] {
        deviceLock->Release();
        DeviceExchange::RemoveWorkingCopy(shared->copyPath);
        DeviceExchange::RemoveWorkingCopy(DeviceExchange::WorkingFile(DeviceExchange::PaneCopyFile));
    };
    return stages;
}
