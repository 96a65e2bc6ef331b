#pragma once
// Readable failures: how an analysis or a run ended, shown by its name.
#include "SyncAnalysis.h"
#include "SyncRun.h"

#include <ostream>

inline void PrintTo(SyncRun::Outcome outcome, std::ostream *out)
{
    static const char *const names[] = {"Succeeded", "Cancelled", "Failed", "LocalChanged", "DeviceChanged"};
    *out << names[int(outcome)];
}

inline void PrintTo(SyncAnalysis::Outcome outcome, std::ostream *out)
{
    static const char *const names[] = {"Differences", "NoDifference", "Cancelled", "Failed", "Finished"};
    *out << names[int(outcome)];
}
