/*
 * Chooses the task in hand in one pass over the rows. It collects the running rows, keeps the row
 * that ended latest, and records the earliest moment after now when the clock alone changes the
 * answer.
 */
#include "TaskInHand.h"

#include <algorithm>
#include <tuple>

TaskInHand TaskInHand::Decide(std::vector<tTacheFull> rows, qint64 now, qint64 nextEnd)
{
    TaskInHand hand;
    // Keeps only the smallest moment strictly after now; 0 stands for none found yet.
    const auto changesAt = [&hand, now](qint64 moment) {
        if (moment > now && (hand.m_changesAt == 0 || moment < hand.m_changesAt))
            hand.m_changesAt = moment;
    };
    changesAt(nextEnd);
    const tTacheFull *lastEnded = nullptr;
    for (const tTacheFull &row : rows) {
        if (row.IsRunning()) {
            hand.m_running.push_back(row);
            changesAt(row.Debut);
            continue;
        }
        // Planned for later, or still in progress: not worked yet.
        if (row.Fin > now || row.Debut > now) {
            changesAt(row.Fin);
            continue;
        }
        if (!lastEnded
            || std::tie(row.Fin, row.Debut, row.Id) > std::tie(lastEnded->Fin, lastEnded->Debut, lastEnded->Id))
            lastEnded = &row;
    }
    if (!hand.m_running.empty()) {
        std::stable_sort(hand.m_running.begin(), hand.m_running.end(), [](const tTacheFull &a, const tTacheFull &b) {
            return std::tie(a.Debut, a.Id) < std::tie(b.Debut, b.Id);
        });
        // After the sort, the last element has the latest start, and the highest id among equal
        // starts.
        hand.m_entry = hand.m_running.back();
    } else if (lastEnded) {
        hand.m_entry = *lastEnded;
    }
    return hand;
}

bool TaskInHand::LiesAfter(qint64 now) const
{
    return std::any_of(m_running.begin(), m_running.end(), [now](const tTacheFull &e) { return e.Debut > now; });
}
