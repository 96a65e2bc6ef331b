#pragma once
#include <QString>
#include <QStringView>

#include <set>

// The entries that ran beside another one still running, and were ended
// before it.
//
// A stop gives way to the finished entries begun inside its running time
// (a meeting the user entered for a time the task ran through). Two
// entries may also run side by side (a device's entry beside this
// computer's, brought by a synchronisation): the user ends one, then the
// other, and the second must keep the time it ran beside the first, as it
// does when both are ended together. Nothing in the first one's row tells
// it from a meeting typed in afterwards, so the stop that ends it while the
// other still runs names it here, and every reader of a running entry's
// time leaves it out of what that entry gives way to.
//
// Kept in the user's database as one Infos row (InfoName, ids joined by
// ';'), written in the stop's own write and undone with it, so that both
// programs read it and no synchronised table changes its shape. It only
// matters while an entry that began before the named ones still runs; the
// stops keep it to those.
class EntriesRunBeside
{
public:
    static constexpr const char16_t *InfoName = u"RanBeside";

    // The ids of a row's Value; what is not a positive whole number is
    // passed over.
    static std::set<int> Parse(QStringView value);
    static QString Format(const std::set<int> &ids);
};
