/*
 * Holds the forecast view's decisions that need no window: how the client area splits into
 * toolbar, grid, splitter and chart, how the stored splitter percentage becomes a ratio and back,
 * which commands are enabled and checked, and what dropping one node on another row does. Every
 * function is static and reads only its arguments and the nodes handed to it, so a view gathers a
 * tViewState or the drag facts and paints the answer. A deleted project's rows are cut off from
 * all row, type, status and priority commands and from every drop.
 */
#include "ForecastViewRules.h"

#include "CProject.h"
#include "CProjectTree.h"

#include <QtGlobal>
#include <cmath>

// True only when the activity id names no activity in the node's store; a node without a store
// counts as live.
bool ForecastViewRules::IsDeletedActivityRow(const CProject *node)
{
    // -1 is the row of the entries without an activity.
    if (!node || !node->IsActivity() || node->ActivityId() < 0)
        return false;
    const CProjectTree *store = node->Store();
    return store && !store->GetActivity(node->ActivityId());
}

bool ForecastViewRules::IsDeletedProjectRow(const CProject *node)
{
    return node && node->BelongsToDeletedProject();
}

ForecastViewRules::tLayout ForecastViewRules::Layout(int width, int height, int toolbarHeight, double ratio,
                                                     bool chartShown)
{
    tLayout layout;
    width = qMax(0, width);
    height = qMax(0, height);
    // Clamped to the height so that the area below the toolbar is never negative.
    toolbarHeight = qBound(0, toolbarHeight, height);
    layout.toolbar = QRect(0, 0, width, toolbarHeight);
    const int top = toolbarHeight;
    const int rest = height - toolbarHeight;
    if (!chartShown) {
        layout.grid = QRect(0, top, width, rest);
        return layout;
    }
    layout.minimum = GridMinimum;
    layout.maximum = width - SplitterWidth;
    // The maximum wins over the minimum: a narrow window keeps a sliver of
    // chart rather than pushing the splitter out of it.
    int x = int(width * ratio);
    // Example: width 1000 and ratio 0.7 give x 700, a splitter from 697 to 703, a 697-wide grid
    // and a 297-wide chart; width 150 gives 200, then 144, so the chart keeps 3 pixels.
    x = qMax(x, GridMinimum);
    x = qMin(x, width - SplitterWidth);
    const int half = SplitterWidth / 2;
    layout.splitter = QRect(x - half, top, SplitterWidth, rest);
    layout.grid = QRect(0, top, qMax(0, x - half), rest);
    layout.chart = QRect(x + half, top, qMax(0, width - (x + half)), rest);
    return layout;
}

double ForecastViewRules::RatioFromSetting(int percent)
{
    if (percent <= 0)
        return DefaultRatio;
    // For example, 35 gives 0.35 and 150 gives 1.0.
    return qMin(percent, 100) / 100.0;
}

int ForecastViewRules::RatioToSetting(double ratio)
{
    // Truncates, so 0.709 is stored as 70 and reads back as 0.70.
    return qBound(0, int(ratio * 100), 100);
}

ForecastViewRules::tCommandState ForecastViewRules::CommandState(int id, const tViewState &state)
{
    const CProject *node = state.node;
    // A deleted project's rows only show the time its entries counted: of
    // the commands of a row, none applies to them.
    const bool deletedRow = IsDeletedProjectRow(node);
    const bool row = state.rowSelected && node && !deletedRow;
    const bool parentOfOthers = node && !deletedRow && !node->Children().empty();
    switch (id) {
    case CmdShowAll:
    case CmdShowTicked:
    case CmdTickRows:
        // The three ids run consecutively from CmdShowAll, so filterMode 0, 1 or 2 checks exactly
        // one of them.
        return {true, state.filterMode == id - CmdShowAll};
    case CmdHideCompleted:
        return {true, state.hideCompleted};
    case CmdHideInactive:
        return {true, state.hideInactive};
    case CmdColumns:
    case CmdFilterMenu:
    case CmdSelectChildren:
    case CmdRefresh:
    case CmdToggleChart:
        // All five are always enabled; only the chart toggle can show as checked.
        return {true, id == CmdToggleChart && state.chartShown};
    case CmdAddProject:
    case CmdInitialise:
        // A new project goes below the row selected; a plan belongs to a
        // live row.
        return {!deletedRow, false};
    case CmdZoomOut:
        return {state.chartShown && state.canZoomOut, false};
    case CmdZoomIn:
        return {state.chartShown && state.canZoomIn, false};
    case CmdNow:
        return {state.chartShown, false};
    case CmdAddActivity:
        return {state.showActivities && !deletedRow, false};
    case CmdEdit:
    case CmdDelete:
        return {row, false};
    case CmdResumeNow:
        return {row && !IsDeletedActivityRow(node), false};
    case CmdCopyProject:
        // row is true only with a node, so the node is never null here.
        return {row && !node->IsActivity(), false};
    case CmdManual:
        // parentOfOthers also guarantees a node, and exactly one of Manual and Automatic is
        // checked.
        return {parentOfOthers, parentOfOthers && !node->Forecast().bModeAuto};
    case CmdAutomatic:
        return {parentOfOthers, parentOfOthers && node->Forecast().bModeAuto};
    default:
        break;
    }
    if (id >= CmdDefaultOrder && id <= CmdLastSort) {
        // A sortId outside 0..16 becomes -1, which checks CmdDefaultOrder, the id just below
        // CmdFirstSort.
        const int sortId = state.sortId >= 0 && state.sortId <= 16 ? state.sortId : -1;
        return {true, id - CmdFirstSort == sortId};
    }
    if (id >= CmdTypePlaceholder && id <= CmdLastType) {
        if (!node || deletedRow)
            return {false, false};
        if (node->IsActivity())
            return {true, id == CmdTypePlaceholder};
        // A project of Type 2, for example, checks CmdFirstType + 2.
        return {true, id - CmdFirstType == node->Element().Type};
    }
    if (id >= CmdFirstStatus && id <= CmdLastStatus) {
        if (!node || deletedRow)
            return {false, false};
        const int status = node->Forecast().Status;
        // A status that an ancestor imposes cannot be changed here.
        const bool inherited = (node->IsCompleted() && status != tForecast::StatusCompleted)
                               || (node->IsInactive() && status != tForecast::StatusInactive);
        return {!inherited, id - CmdFirstStatus == status};
    }
    if (id >= CmdFirstPriority && id <= CmdLastPriority) {
        if (!node || deletedRow)
            return {false, false};
        return {true, id - CmdFirstPriority == node->Forecast().Priority};
    }
    return {false, false};
}

int ForecastViewRules::DropEffect(const CProject *target, const CProject *dragged, bool onText, bool upperHalf,
                                  bool ctrl)
{
    // The total row itself can never be dragged.
    if (!target || !dragged || dragged->IsRoot())
        return 0;
    // Nothing goes into, beside or out of a deleted project's rows.
    if (IsDeletedProjectRow(target) || IsDeletedProjectRow(dragged))
        return 0;
    const bool draggedProject = !dragged->IsActivity();
    if (target->IsRoot()) {
        // The total row: to the top level.
        if (!draggedProject)
            return 0;
        if (ctrl)
            return 32;
        // A project already at the top level has nowhere to move; Ctrl copies it there even so.
        return dragged->IsTopLevel() ? 0 : 2;
    }
    if (target == dragged)
        return draggedProject && onText && ctrl ? (upperHalf ? 64 : 128) : 0;
    if (draggedProject) {
        // This refuses to move or copy a project into its own subtree.
        if (target->HasAncestor(dragged))
            return 0;
        if (onText) {
            if (ctrl)
                return upperHalf ? 64 : 128;
            return upperHalf ? 8 : 16;
        }
        if (target->IsActivity())
            return 0;
        if (ctrl)
            return 32;
        // Dropping a project into the parent it already has changes nothing.
        return target != dragged->GetParent() ? 2 : 0;
    }
    // An activity row moves among its project's rows only.
    if (onText && target->GetParent() == dragged->GetParent())
        return upperHalf ? 8 : 16;
    return 0;
}

int ForecastViewRules::DropMode(int effect)
{
    // 8 and 64 go before the target, 16 and 128 after, and 0, 2 and 32 into it.
    switch (effect) {
    case 8:
    case 64:
        return 1;
    case 16:
    case 128:
        return 2;
    default:
        return 0;
    }
}
