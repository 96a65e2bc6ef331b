#pragma once
#include "TaskInHand.h"
#include "tStoppedEntry.h"

#include <QtGlobal>

#include <vector>

namespace Platform { class Settings; }

// What the tray keeps across a standby: the entries it ended when the
// computer went to sleep or the session ended (the user, the moment, and
// for each entry the row holding its last stretch as the stop left it),
// and what to do with them when the computer wakes or the tray starts
// again. A record is used once: it is cleared once acted on.
class TrayStandby
{
public:
    // A pause shorter than this takes the entries up again as if nothing
    // happened.
    static constexpr qint64 ShortPause = 300;

    struct tRecord
    {
        int user = -1;
        // The row of the task in hand taken up: the last stretch of the
        // entry shown (before the stop, that entry).
        int task = -1;
        qint64 time = 0;
        // Every entry the standby ended. A record of an older version names
        // its one entry by `task`, ended on its own row at `time`.
        std::vector<tStoppedEntry> entries;
        bool HoldsTask() const { return task != -1 || !entries.empty(); }
    };
    enum class Action {
        Nothing,
        // Run the ended entries again, each as the stop left it.
        Reopen,
        // Start a copy of each of them now.
        RestartCopy,
        ShowInfos,
        ShowWindow,
    };

    // Writes the record of the entries `entries` ended at `time`, `task`
    // being the task in hand's row taken up.
    static void Write(Platform::Settings &settings, int user, int task, qint64 time,
                      const std::vector<tStoppedEntry> &entries);
    // Reads the record: a "Time" that is missing or not exactly 8 bytes is
    // reset (to 8 zero bytes when it was there) and the record reads empty.
    // A sound record stays until it is cleared, once acted on.
    static tRecord Read(Platform::Settings &settings);
    static void Clear(Platform::Settings &settings, const tRecord &record);
    // The decision for a record, the current user, the task in hand and
    // "ActionOnRestart": nothing unless the record's user is the current
    // one, nothing runs but the entries the standby left running (named
    // with no end) and nothing was worked since the record's moment (an
    // entry started, or one ended later, is the user's latest act).
    // Which of the record's entries are still as the stop left them is
    // told by the write that takes them up.
    static Action Decide(const tRecord &record, int currentUser, const TaskInHand &hand, qint64 now,
                         int actionOnRestart);
};
