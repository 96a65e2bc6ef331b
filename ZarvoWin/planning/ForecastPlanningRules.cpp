/*
 * Works out what the forecast editing controls show and allow for a project node. StartType and
 * TotalFromProgress are plain arithmetic. Figures formats the node's work amounts with the
 * settings' duration formatter and ControlStates decides which controls can be edited.
 */
#include "ForecastPlanningRules.h"

#include "CConfiguration.h"
#include "CDlgForecast.h"
#include "CProject.h"
#include "Formatter.h"
#include "Texts.h"

namespace {

constexpr Platform::TextId OneTask = 545;
constexpr Platform::TextId SeveralTasks = 22206;

} // namespace

int ForecastPlanningRules::StartType(bool wished, bool predecessors)
{
    // Combines the two flags into 0 for neither, 1 for a wished date, 2 for predecessors and 3 for
    // both.
    if (wished && predecessors)
        return 3;
    if (wished)
        return 1;
    return predecessors ? 2 : 0;
}

qint64 ForecastPlanningRules::TotalFromProgress(int percent, qint64 doneWithExtra)
{
    // Percent 0 or below gives 0 and avoids a division by zero, and anything above 100 counts as
    // 100.
    if (percent <= 0)
        return 0;
    percent = qMin(percent, 100);
    // Extrapolates a total, so 36000 seconds at 40 per cent gives 90000.
    return doneWithExtra * 100 / percent;
}

ForecastPlanningRules::tFigures ForecastPlanningRules::Figures(const CProject &node, const CConfiguration &config)
{
    tFigures figures;
    const bool inDays = node.Forecast().bJours;
    const auto text = [&config, inDays](qint64 seconds) { return config.FormatDurationInDays(seconds, inDays); };
    figures.plannedWork = node.GetPlannedWork();
    figures.planned = text(figures.plannedWork);
    if (!node.Children().empty()) {
        // A deleted sub-project's time counts with the children, as in the
        // figures below.
        qint64 children = 0;
        for (const CProject *child : node.Children())
            children += child->GetExpectedWork();
        for (const CProject *child : node.DeletedChildren())
            children += child->GetExpectedWork();
        figures.showChildren = true;
        // A children's total of 0 leaves the text empty, though the children row still shows.
        if (children > 0)
            figures.childrenExpected = text(children);
    }
    figures.done = text(node.GetDoneWork(false));
    figures.doneWork = node.GetDoneWork(true);
    figures.doneWithExtra = text(figures.doneWork);
    const int tasks = node.GetTaskCount();
    if (tasks == 1)
        figures.taskCount = Platform::Texts::get(OneTask);
    else if (tasks > 1)
        figures.taskCount = Platform::Formatter::sprintf(Platform::Texts::get(SeveralTasks), {tasks});
    figures.expectedWork = node.GetExpectedWork();
    if (figures.expectedWork != 0)
        figures.expected = text(figures.expectedWork);
    const qint64 remaining = figures.expectedWork - figures.doneWork;
    // When done work exceeds the expected work, the remaining text stays empty.
    if (remaining >= 0)
        figures.remaining = text(remaining);
    figures.progress = CDlgForecast::CompletionPercent(figures.doneWork, node.GetEstimatedTotal());
    return figures;
}

ForecastPlanningRules::tControlStates ForecastPlanningRules::ControlStates(const CProject &node, bool alertChecked)
{
    tControlStates states;
    const tForecast &f = node.Forecast();
    const bool parentOfOthers = !node.Children().empty();
    states.modeEnabled = parentOfOthers;
    // A parent in automatic mode has its start, planned-work, progress and extra-row controls
    // disabled.
    if (parentOfOthers && f.bModeAuto) {
        states.wishedCheckEnabled = false;
        states.startPickers = false;
        states.asap = false;
        states.plannedEditable = false;
        states.progressEditable = false;
        states.extraRow = false;
    } else {
        // Otherwise the start pickers follow StartIsWished, "as soon as possible" is their
        // opposite, and progress stays editable until the node is completed.
        states.startPickers = StartIsWished(f.TypeDateDebut);
        states.asap = !states.startPickers;
        states.progressEditable = !node.IsCompleted();
    }
    // Any end type other than 0 enables the end pickers.
    states.endPickers = f.TypeDateFin != 0;
    states.alertPickers = alertChecked;
    return states;
}
