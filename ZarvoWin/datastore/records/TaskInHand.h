#pragma once
#include "tTacheFull.h"

#include <QtGlobal>

#include <vector>

// The task in hand: what both programs mean by "the current task" when they
// pause, resume, stop at a standby or show the task a user works on.
//
// It is the running entry when one runs (each of them where several run),
// else the entry that ended last at or before now. An entry planned for
// later (its end, or its start, after now) is never the task in hand: a
// meeting drawn for tomorrow is neither paused nor resumed. A running entry
// is one even when it starts after now (a clock set back, or an entry a
// device's clock ahead made): that task then lies after now, and nothing
// can be started or stopped over it until the clock reaches it.
class TaskInHand
{
public:
    TaskInHand() = default;

    // The task in hand among `rows` (live entries, in any order) at `now`.
    // Rows that are neither running nor ended at or before now are
    // ignored, so a caller may hand in more than the candidates.
    // `nextEnd` is the first end of a live entry after now (0: none known
    // beyond the rows): the clock alone changes the answer then.
    static TaskInHand Decide(std::vector<tTacheFull> rows, qint64 now, qint64 nextEnd = 0);

    // Whether there is a task in hand at all.
    bool IsKnown() const { return m_entry.Id != -1; }
    // Whether it runs (then Running() is not empty).
    bool IsRunning() const { return !m_running.empty(); }
    // The running entries, in start order.
    const std::vector<tTacheFull> &Running() const { return m_running; }
    // The one entry shown and copied: the running entry with the latest
    // start, else the entry that ended last (the latest start, then the
    // highest id, among those ending at the same second). A reset record
    // (Id -1) when there is none.
    const tTacheFull &Entry() const { return m_entry; }
    // Whether a running entry of it starts after `now`: it can be neither
    // stopped nor ended by a start until the clock reaches it.
    bool LiesAfter(qint64 now) const;
    // Whether the answer still holds at `now` when nothing was written
    // since: the clock changes it when an entry planned or in progress
    // ends (it may become the entry last worked) or a running entry's start
    // is reached.
    bool HoldsAt(qint64 now) const { return m_changesAt == 0 || now < m_changesAt; }

    friend bool operator==(const TaskInHand &, const TaskInHand &) = default;

private:
    std::vector<tTacheFull> m_running;
    tTacheFull m_entry;
    // The first moment the clock alone changes the answer (0: never).
    qint64 m_changesAt = 0;
};
