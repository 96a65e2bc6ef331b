#pragma once
#include "tTacheFull.h"

#include <QDate>

class CTimeEntryHost;

// How an entry changed with the mouse (moved, resized, copied, dropped)
// reaches the database.
enum class EntryEditResult {
    Stored,    // written; `record` holds the times it was stored with
    Cancelled, // the overlap question was cancelled: nothing written
    Failed,    // the database refused or could not be read
    Gone,      // the entry was deleted meanwhile (by the other program)
    Changed,   // the entry is no longer as shown: nothing written
};

// Stores `record`: with `shown` (the stored entry record.Id as the view
// showed it when the change began) the new times of that entry, else the
// whole record (a new entry when its Id is -1). A stored entry is changed
// only while its row is still the one shown: one that the other program or
// another window changed meanwhile (the tray's pause of a running entry)
// is left as it is, so that the change made from the old picture never
// undoes theirs. When it
// overlaps other entries the host asks how to resolve that (the others give
// way, the record moves into the longest free time of its span, or it is
// split around the others), and cancelling writes nothing; overlaps of a few seconds at its edges are
// trimmed off the record instead. Before writing, `shownDate` becomes the
// current date, the views reloaded.
EntryEditResult StoreEntryEdit(tTacheFull &record, const tTacheFull *shown, CTimeEntryHost &host,
                               const QDate &shownDate);
