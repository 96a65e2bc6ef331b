#pragma once
#include "tDeletedRecord.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A start from a favourite or a recent combination that names a deleted
// project, activity or rate would book time to a record that no list shows
// any more, and nothing would tell: such a start is refused, with a message
// that names each deleted record. For a favourite the message offers to edit
// it, so that the user gives it records in use.
namespace DeletedRecordStart {

// The texts of the messages, and of the favourite's buttons.
enum : int { TextFavourite = 27109, TextFavouriteButtons = 27110, TextRecent = 27111, TextEntryCopy = 27112 };

// Whether the combination of `project`, `activity` and `rate` (the rate
// already the one in place of the copied one) may start: what it names is
// read in the current user's database as it is now. Otherwise the user is
// told, under `owner`, and false is returned, nothing written: for the
// favourite `favoriteId` (its title `title`, -1 for a recent combination)
// the message offers "Modifier le favori", which runs `editFavourite` with
// its id. A read that fails is told as a failed write, and starts nothing.
bool MayStart(QWidget *owner, int project, int activity, int rate, int favoriteId, const QString &title,
              const std::function<bool(int favoriteId)> &editFavourite);

// Whether a copy of a past entry booked to `project`, `activity` and `rate`
// (the rate already the one in place of the copied one) may start now, as
// MayStart decides for a recent combination: Reprendre takes up the entry
// last worked, "Reprendre maintenant" the entry chosen. Otherwise the user
// is told under `owner`, and false is returned, nothing written.
bool MayCopy(QWidget *owner, int project, int activity, int rate);

// The message of a refused start: the favourite's name (its title, else
// the names of its project and activity as the lists show them) and the
// sentences of the deleted records, or the recent combination's text.
QString Message(const std::vector<tDeletedRecord> &deleted, int favoriteId, const QString &title, int project,
                int activity);

} // namespace DeletedRecordStart
