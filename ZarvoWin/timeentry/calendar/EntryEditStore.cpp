#include "EntryEditStore.h"

#include "CBdD.h"
#include "CTimeEntryHost.h"
#include "CWaitCursor.h"

#include <vector>

namespace {

// Stored while the stored entry is still the one shown; else why not. The
// whole row is compared: the overlap's write stores every field of the
// record as shown, and the times alone would miss a title or a project
// changed meanwhile.
// The host's answer as the database takes it.
CBdD::InsertMethod InsertMethod(int method)
{
    switch (method) {
    case CTimeEntryHost::FitIntoFreeTime: return CBdD::FitIntoGap;
    case CTimeEntryHost::SplitAroundOthers: return CBdD::SplitAroundOthers;
    default: return CBdD::OverwriteNeighbours;
    }
}

EntryEditResult CheckShown(CBdD &db, const tTacheFull &shown)
{
    tTacheFull stored;
    bool failed = false;
    if (!db.GetTimeEntry(shown.Id, stored, &failed))
        return failed ? EntryEditResult::Failed : EntryEditResult::Gone;
    return stored == shown ? EntryEditResult::Stored : EntryEditResult::Changed;
}

} // namespace

EntryEditResult StoreEntryEdit(tTacheFull &record, const tTacheFull *shown, CTimeEntryHost &host,
                               const QDate &shownDate)
{
    std::vector<tTacheFull> overlaps;
    bool free = false;
    {
        CBdD db;
        if (!db.IsOpen())
            return EntryEditResult::Failed;
        if (shown) {
            if (const EntryEditResult check = CheckShown(db, *shown); check != EntryEditResult::Stored)
                return check;
        }
        free = db.FindOverlappingEntries(record, overlaps);
        // A read that failed gives no list: nothing can be said of overlaps.
        if (!free && overlaps.empty())
            return EntryEditResult::Failed;
    }
    int method = CTimeEntryHost::OthersGiveWay;
    if (!free) {
        method = host.ChooseOverlapResolution(overlaps);
        if (method == CTimeEntryHost::Cancelled)
            return EntryEditResult::Cancelled;
    }
    const CWaitCursor wait;
    host.SetCurrentDate(shownDate, true);
    CBdD db;
    // The overlap question may have stayed open while the other program
    // wrote the entry.
    if (shown && !free) {
        if (const EntryEditResult check = CheckShown(db, *shown); check != EntryEditResult::Stored)
            return check;
    }
    bool ok = false;
    if (!free)
        ok = db.InsertTimeEntry(record, InsertMethod(method));
    else if (shown)
        ok = db.SetTimeEntryTimes(record.Id, record.Debut, record.Fin);
    else
        ok = db.SaveTimeEntry(record);
    return ok ? EntryEditResult::Stored : EntryEditResult::Failed;
}
