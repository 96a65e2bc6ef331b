/*
 * Turns the task in hand, the clock and a few display flags into the pop-up menu's item list, and
 * flattens the favourites' tree into numbered commands. Both functions keep no state of their own
 * and read nothing beyond their arguments.
 */
#include "TrayMenuModel.h"

#include "TrayCommands.h"

using namespace TrayCommands;

bool TrayMenuModel::CanStart(const TaskInHand &hand, qint64 now)
{
    return !hand.LiesAfter(now);
}

std::vector<TrayMenuModel::Item> TrayMenuModel::Build(const TaskInHand &hand, qint64 now, int leftClick,
                                                      bool windowShown, bool infosShown)
{
    const bool canStart = CanStart(hand, now);
    const bool running = hand.IsRunning();
    std::vector<Item> items = {
        {StartZarvo, 0, true, false},
        {ShowWindow, windowShown ? 113 : 0, true, false},
        {ShowInfos, infosShown ? 183 : 0, true, false},
        {0, 0, true, false},
        {NewTask, 0, canStart, false},
        {running ? Pause : Resume, 0, canStart && hand.IsKnown(), false},
        {FavouritesPopup, 0, canStart, false},
        {HistoryPopup, 0, canStart, false},
        {0, 0, true, false},
        {Options, 0, true, false},
        {Help, 0, true, false},
        {0, 0, true, false},
        {Quit, 0, true, false},
    };
    // The left-click action picks the bold item by its position in the list above: 1 gives the
    // start item at 0, 2 New task at 4, 3 the Infos item at 2, and anything else the window item
    // at 1. Adding items above any of these shifts the positions.
    int defaultPosition = 1;
    switch (leftClick) {
    case 1: defaultPosition = 0; break;
    case 2: defaultPosition = 4; break;
    case 3: defaultPosition = 2; break;
    default: break;
    }
    items[size_t(defaultPosition)].isDefault = true;
    return items;
}

std::vector<TrayMenuModel::FavouriteLine> TrayMenuModel::FavouriteLines(const std::vector<DataItems> &items,
                                                                        std::vector<int> &favouriteIds,
                                                                        int maxCommands)
{
    favouriteIds.clear();
    std::vector<FavouriteLine> lines;
    for (const DataItems &item : items) {
        if (item.IsGroup()) {
            lines.push_back({0, -1, item.Level, &item});
            continue;
        }
        // Once maxCommands favourites are in, the loop stops, so later groups are not added
        // either.
        if (int(favouriteIds.size()) >= maxCommands)
            break;
        lines.push_back({FirstFavourite + int(favouriteIds.size()), item.Id, item.Level, &item});
        favouriteIds.push_back(item.Id);
    }
    // Groups without a favourite below them (cut by the limit) go.
    std::vector<FavouriteLine> kept;
    // Example with maxCommands 1: group A, favourite x under it, group B and favourite y under it
    // give A, x, B before this pass. B has no command at a deeper level after it, so it is
    // dropped.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].command == 0) {
            bool hasEntry = false;
            for (size_t j = i + 1; j < lines.size() && lines[j].level > lines[i].level; ++j) {
                if (lines[j].command != 0) {
                    hasEntry = true;
                    break;
                }
            }
            if (!hasEntry)
                continue;
        }
        kept.push_back(lines[i]);
    }
    return kept;
}
