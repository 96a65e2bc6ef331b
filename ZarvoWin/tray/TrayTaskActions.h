#pragma once
#include "TrayStandby.h"
#include "tDeletedRecord.h"
#include "tTacheFull.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class CTrayDatabase;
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
        // Refused: what was to be started names a deleted project, activity
        // or rate (Refusal() tells which), and nothing is booked to a
        // record no list offers any more without a word. Nothing written.
        DeletedRecord,
        // Refused: a running entry's start is no time (a damaged row from a
        // peer's file), so the entries stop together or not at all and
        // none is split over the whole history. Nothing written.
        DamagedStart,
    };

    // The tray's texts of a refused start.
    enum : int {
        // A favourite: its name, then the sentences that name its deleted
        // records; with the question and the buttons where the main program,
        // which has the favourite editor, can be started.
        TextFavouriteRefused = 27100,
        TextFavouriteQuestion = 27101,
        TextFavouriteButtons = 27102,
        // A recent combination, Reprendre, the restart of a copy at a wake:
        // the sentences.
        TextRecentRefused = 27103,
        TextResumeRefused = 27104,
        TextWakeRefused = 27105,
        // What a start did to a meeting under way: its name, its end as it
        // was, the start; the same for one drawn to begin at the start,
        // which goes.
        TextMeetingCut = 27200,
        TextMeetingDeleted = 27201,
        // A running entry whose start is damaged: its name.
        TextDamagedStart = 27202,
    };

    // The last start refused for a deleted record: where it came from, the
    // records, and for a favourite its id and its name as the lists show it
    // (its title, else its project and activity).
    struct tRefusal
    {
        enum class Source { Favourite, Recent, Resume, Wake };
        Source source = Source::Recent;
        std::vector<tDeletedRecord> records;
        int favourite = -1;
        QString name;
    };
    const tRefusal &Refusal() const { return m_refusal; }
    // The entries under way that the last start ended at its start (a
    // meeting that ended early), as they were; empty when it met none.
    const std::vector<tTacheFull> &CutAtStart() const { return m_cutAtStart; }
    // What the last start did to them, to tell the user; empty when none.
    QString CutAtStartText();
    // A start made by a dialog of the tray: what it ended at `start`.
    void NoteCutAtStart(std::vector<tTacheFull> cut, qint64 start)
    {
        m_cutAtStart = std::move(cut);
        m_cutStart = start;
    }
    // The message of DamagedStart.
    QString DamagedStartText();
    // The message of the last refusal; `offerMainProgram` adds, for a
    // favourite, the question whether to start the main program to edit it.
    QString RefusalText(bool offerMainProgram);

    explicit TrayTaskActions(CZarvoTrayApp &app);

    // Whether a quick start may be made now, by the task in hand read again:
    // FutureTask while it lies after now, else Done.
    Outcome CheckQuickStart();
    // Pause while an entry runs: each running entry ends now (one alone
    // gives way to the meetings it ran into, as the main window's pause
    // does). Otherwise resume: a copy of the entry last worked runs from
    // now, at the rate made in place of its rate since (RateInPlaceOf), and
    // is refused (DeletedRecord) when it names a deleted record. Never acts
    // on an entry planned for later.
    Outcome PauseOrResume();
    // A start from favourite `id`, or from recent combination number `id`:
    // a new entry running from now, which ends the one running. A recent
    // combination copies a past entry's rate: it books the rate made in its
    // place since. Either is refused (DeletedRecord) when it names a
    // deleted record, read in the file as it is now.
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
        // The copy to restart names a deleted record (Refusal() tells
        // which): nothing was started, the record is done with.
        bool refused = false;
    };
    // Acts on the standby record, at start or on waking: takes the entry up
    // again or starts a copy of it (as Reprendre makes one); ShowInfos and
    // ShowWindow are left to the window. The record goes once carried out.
    tStandbyResult ApplyStandbyRecord();

private:
    // Makes `copy`, a copy of a past entry or a recent combination starting
    // at its Debut, book the rate made in place of its rate by then.
    static void FollowNewRate(CTrayDatabase &db, tTacheFull &copy);
    // Whether `task` may start: true when it names no deleted record.
    // Otherwise the refusal is kept for the window and false is returned;
    // `readFailed` is set when the file could not be read.
    bool MayStart(CTrayDatabase &db, const tTacheFull &task, tRefusal::Source source, int favourite,
                  bool &readFailed);

    // The name of an entry as the tray's lists show it: its title, else its
    // project and activity.
    QString EntryName(const tTacheFull &entry);

    CZarvoTrayApp &m_app;
    tRefusal m_refusal;
    std::vector<tTacheFull> m_cutAtStart;
    // The moment of that start.
    qint64 m_cutStart = 0;
};
