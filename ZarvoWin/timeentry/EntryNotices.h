#pragma once
#include "CBdD.h"
#include "tTacheFull.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class QWidget;

// What the main window tells the user of a start or a stop that did
// something other than the user asked for in so many words: a meeting
// under way that a start ended, running entries that could not be stopped.
namespace EntryNotices {

// The texts.
enum : int {
    // A meeting under way that a start ended: its name, its end as it was,
    // the start; one drawn to begin at the start, which goes: its name, its
    // start and end.
    TextMeetingCut = 27200,
    TextMeetingDeleted = 27201,
    // Entries that cannot be stopped, by name: one whose start is no time;
    // one that begins after now, with its start.
    TextDamagedStart = 27202,
    TextStartsLater = 27203,
};

// The name of an entry as the lists show it: its title, else its project
// and activity (a deleted one marked).
QString EntryName(const tTacheFull &entry);

// What a start at `start` did to `cut` (CBdD::SaveTimeEntry's entries as
// they were); empty when it met none.
QString CutAtStartText(const std::vector<tTacheFull> &cut, qint64 start);

// Why the running entries of `result` were not stopped; empty when they
// were.
QString StopRefusalText(const CBdD::tStopResult &result);

// Shows those texts, when not empty, owned by `owner`: what a start did as
// information, a refused stop as a warning.
void TellCutAtStart(QWidget *owner, const std::vector<tTacheFull> &cut, qint64 start);
void TellStopRefused(QWidget *owner, const CBdD::tStopResult &result);

} // namespace EntryNotices
