#pragma once
#include "tDebutFin.h"
#include "tTacheFull.h"

#include <vector>

// The application's current entry: the single running time entry (Id -1
// when none runs) and the time it has worked, in seconds: its time of its
// own up to now, without that of the entries it ran into, as its stop
// would store it (TimeEntryOverlap::RunningWorked over `Met`). The
// application object owns it; the data store reloads it after every write
// of time entries, undo and redo.
struct tCurrentEntry
{
    tTacheFull Entry;
    qint64 Elapsed = 0;
    // The periods of the live finished entries that began at or after its
    // start (a meeting planned inside its time, or later), read with it:
    // the time they hold is not its own.
    std::vector<tDebutFin> Met;
};
