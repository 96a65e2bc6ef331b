#pragma once
#include "TrayStandby.h"

#include <QtGlobal>

#include <functional>

class CZarvoTrayApp;

// What the tray does to time entries, without a window: the quick starts
// (a favourite, a recent combination), pause and resume, and the stop at a
// standby or the session's end with its taking up at the wake. Each reads
// the task in hand afresh (the poll's copy may be ten seconds old), decides
// by it, writes through the tray's database access and says how it went;
// the tray window turns the outcome into its message and its reload.
class TrayTaskActions
{
public:
    enum class Outcome {
        // Written.
        Done,
        // Nothing to act on (no task to take up, no database).
        Nothing,
        // Refused: the task in hand lies after now (a clock set back), so
        // nothing can be started or stopped over it.
        FutureTask,
        // The write did not land, or what was to be started could not be
        // read.
        WriteFailed,
    };

    explicit TrayTaskActions(CZarvoTrayApp &app);

    // Whether a quick start may be made now, by the task in hand read again:
    // FutureTask while it lies after now, else Done.
    Outcome CheckQuickStart();
    // Pause while an entry runs: each running entry ends now (one alone
    // gives way to the meetings it ran into, as the main window's pause
    // does). Otherwise resume: a copy of the entry last worked runs from
    // now. Never acts on an entry planned for later.
    Outcome PauseOrResume();
    // A start from favourite `id`, or from recent combination number `id`:
    // a new entry running from now, which ends the one running.
    Outcome StartFrom(int id, bool favourite);

    // The steps of a stop at a standby, for tests that cut the program
    // short between them. Unset in the program.
    enum class StandbyStep { Recorded, Ended };
    using StandbyStepHook = std::function<void(StandbyStep)>;
    static void SetStandbyStepHook(StandbyStepHook hook);

    // The machine goes to sleep or the session ends (with
    // "EndTaskOnStandby"): the running entries end now, giving way as a
    // pause does, whatever is planned later, and a record names the entry
    // that ran up to the stop, so that a wake within the short pause runs
    // that very entry again. The record is written before the stop: the
    // session may end this program at any moment, and an entry ended
    // without its record would never be taken up; a record whose entry did
    // not end at its moment is never acted on. True when it stopped.
    bool Suspend();

    // What a standby record asked for and whether it was carried out.
    struct tStandbyResult
    {
        TrayStandby::Action action = TrayStandby::Action::Nothing;
        // False when the record is to be tried again (the file held by the
        // other program, or no database to read it against yet).
        bool done = true;
        // Whether the failure is one the user is told of (a database that is
        // missing for now is waited for untold).
        bool tell = false;
    };
    // Acts on the standby record, at start or on waking: takes the entry up
    // again or starts a copy of it; ShowInfos and ShowWindow are left to the
    // window. The record goes once carried out.
    tStandbyResult ApplyStandbyRecord();

private:
    CZarvoTrayApp &m_app;
};
