#pragma once
#include "tDeletedRecord.h"
#include "tTacheFull.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A start that books records the user did not pick in a dialog (a
// favourite, a recent combination, a copy of a past entry, a project or an
// activity with its default activity and rate) would book time to a
// deleted record that no list shows any more, and nothing would tell: such
// a start is refused, with a message that names each deleted record. Every
// such start of the main program asks here; the file is read as it is now
// (CBdD::ReadDeletedRecords, which the tray asks too).
namespace DeletedRecordStart {

// The texts of the messages, and of the favourite's buttons.
enum : int {
    TextFavourite = 27109,
    TextFavouriteButtons = 27110,
    TextRecent = 27111,
    TextEntryCopy = 27112,
    TextRecord = 27130,
};

// What a start comes from, which its message tells.
enum class Source {
    // A favourite: the message offers to edit it.
    Favourite,
    // A recent combination.
    Recent,
    // A copy of a past entry: Reprendre takes up the entry last worked,
    // "Reprendre maintenant" the entry chosen.
    Copy,
    // A project or an activity, with the defaults it gives: its "Reprendre
    // maintenant" in the project tree or the tracking grid, or a drop on
    // the week view.
    Record,
};

struct tStart
{
    Source source = Source::Recent;
    // The favourite started (Favourite).
    int favoriteId = -1;
    // What the user chose (Record): the project (-1 none) and the activity
    // (-2 none: a project's own row, which books its default activity).
    int project = -1;
    int activity = -2;
};

// Whether `entry` (its project, activity and rate, the rate already the
// one in place of a copied one) may start. Otherwise the user is told under
// `owner`, and false is returned, nothing written. For a favourite the
// message offers "Modifier le favori", which runs `editFavourite` with its
// id: when the editor stored the favourite and it now names live records,
// `entry` takes its project, activity, rate and title and the start goes
// on (true); while it still names a deleted one, the user is told again. A
// read that fails is told as a failed write, and starts nothing.
bool MayStart(QWidget *owner, tTacheFull &entry, const tStart &start,
              const std::function<bool(int favoriteId)> &editFavourite = {});

// The deleted records `entry` names, read in the file as it is now; false,
// the failure told under `owner`, when the read failed.
bool ReadDeleted(QWidget *owner, const tTacheFull &entry, std::vector<tDeletedRecord> &deleted);

// The message of a refused start: the favourite's name (its title, else
// the names of its project and activity as the lists show them), the
// project or activity chosen, and the sentences of the deleted records.
QString Message(const std::vector<tDeletedRecord> &deleted, const tStart &start, const tTacheFull &entry);

} // namespace DeletedRecordStart
