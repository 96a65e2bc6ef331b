/*
 * Turns a project node into what the tracking grid draws for it, without any window: cell text,
 * shown status, row image, where the name starts, column widths and progress-bar geometry.
 * CellText sends each column id through rawText, which picks a date, duration, percent or name
 * formatter, then strips line breaks and cuts long text. ShownStatus resolves the stored status
 * before StatusName names it. HasProgress is shared by the percent text and ProgressBar, so a
 * value that shows no text also draws no bar.
 */
#include "ForecastGridCells.h"

#include "CAppData.h"
#include "CConfiguration.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "ForecastViewRules.h"
#include "Texts.h"
#include "UiUtilities.h"

#include <algorithm>
#include <cmath>

namespace {

const CConfiguration &configuration()
{
    // Built once on first use, so callers get a settings reference even while the application has
    // none.
    static const CConfiguration defaults;
    const CConfiguration *config = CAppData::Configuration();
    return config ? *config : defaults;
}

QString date(const CConfiguration &config, qint64 t)
{
    // A time of 0 or below means no date and gives an empty cell.
    return t > 0 ? config.FormatDate(t, config.longDates) : QString();
}

QString duration(const CConfiguration &config, qint64 seconds, const CProject &node, bool zeroToo)
{
    // NoWork always gives an empty cell, and zero does too unless zeroToo is set; the done-work
    // column passes true, so 0 done still shows as a duration.
    if (seconds == CProject::NoWork || (seconds == 0 && !zeroToo))
        return QString();
    // The node's own bJours flag chooses the display in days.
    return config.FormatDurationInDays(seconds, node.Forecast().bJours);
}

QString percent(const CConfiguration &config, double value)
{
    return ForecastGridCells::HasProgress(value) ? config.FormatPercentDecimal(value) : QString();
}

QString nodeName(const CProject &node)
{
    // Project rows use their element's name, but a deleted project has no live element and uses
    // the node's own name.
    if (!node.IsActivity())
        return node.IsDeletedProject() ? node.GetName() : node.Element().Nom;
    const CProjectTree *store = node.Store();
    if (const tElement *activity = store ? store->GetActivity(node.ActivityId()) : nullptr)
        return activity->Nom;
    // A deleted activity's row: its entries still count in the project.
    const QString deleted = store ? store->EntryActivityName(node.ActivityId()) : QString();
    // The fixed text applies only when neither the store's activity nor its entries give a name.
    return deleted.isEmpty() ? Platform::Texts::get(502) : deleted;
}

QString rawText(int id, const CProject &node, bool totalRow, const CConfiguration &config)
{
    // The total row answers only columns 0, 11 and 15, and its done work shows even when it is
    // zero.
    if (totalRow) {
        switch (id) {
        case 0: return Platform::Texts::get(146);
        case 11: return duration(config, node.GetDoneWork(true), node, true);
        case 15: return QString::number(node.GetTaskCount(true));
        default: return QString();
        }
    }
    switch (id) {
    case 0: return nodeName(node);
    case 2: return ForecastGridCells::PriorityName(node.Forecast().Priority);
    // Goes through ShownStatus, so an automatic status appears as waiting or in progress.
    case 3: return ForecastGridCells::StatusName(ForecastGridCells::ShownStatus(node));
    case 4: return date(config, node.GetPlannedStart());
    case 5: return date(config, node.GetFixedEnd());
    case 6: return date(config, node.Forecast().DateAlerte);
    case 7: return date(config, node.GetOpenForecastStart());
    case 8: return date(config, node.GetOpenForecastEnd());
    case 9: return duration(config, node.GetPlannedWork(false), node, false);
    case 10: return duration(config, node.GetExpectedWork(), node, false);
    case 11: return duration(config, node.GetDoneWork(true), node, true);
    case 12: return duration(config, node.GetRemainingWork(), node, false);
    case 13: return percent(config, node.GetProgress());
    case 14: return percent(config, node.GetPlannedRatio());
    case 15: return QString::number(node.GetTaskCount(true));
    case 16: return node.GetNotes();
    default: return QString();
    }
}

} // namespace

QString ForecastGridCells::CellText(int id, const CProject &node, bool totalRow)
{
    return CellText(id, node, totalRow, configuration());
}

QString ForecastGridCells::CellText(int id, const CProject &node, bool totalRow, const CConfiguration &config)
{
    // Line breaks are removed before the length check, so they never count towards the limit; a
    // 300-character text becomes its first 252 characters plus "...", 255 in all.
    QString text = rawText(id, node, totalRow, config);
    text.remove(u'\r');
    text.remove(u'\n');
    if (text.size() > MaxCellText) {
        text.truncate(MaxCellText);
        text += QStringLiteral("...");
    }
    return text;
}

int ForecastGridCells::ShownStatus(const CProject &node)
{
    // A deleted project's rows, and a deleted activity's row, only keep the
    // time their entries counted: no work is planned or under way there.
    if (node.BelongsToDeletedProject() || ForecastViewRules::IsDeletedActivityRow(&node))
        return 0;
    if (node.IsInactive())
        return tForecast::StatusInactive;
    if (node.IsCompleted())
        return tForecast::StatusCompleted;
    const int status = node.Forecast().Status;
    if (status == 1)
        return node.GetDoneWork(true) != 0 ? 3 : 2;
    return status;
}

QString ForecastGridCells::StatusName(int status)
{
    static const Platform::TextId names[] = {583, 582, 542, 516, 558};
    // Status s from 1 to 5 reads names[s - 1]; 0 and any other value give an empty name.
    return status >= 1 && status <= 5 ? Platform::Texts::get(names[status - 1]) : QString();
}

QString ForecastGridCells::PriorityName(int priority)
{
    static const Platform::TextId names[] = {507, 508, 509, 510, 511};
    return priority >= 1 && priority <= 5 ? Platform::Texts::get(names[priority - 1]) : QString();
}

int ForecastGridCells::ItemImage(const CProject &node, bool totalRow, bool collapsed)
{
    if (totalRow)
        return collapsed ? 0 : 1;
    if (node.IsActivity())
        return 16;
    return GetProjectStateImage(node.Element().Type);
}

int ForecastGridCells::TextStart(int rowLeft, int depth, int indent, bool image, bool checkImage, bool running)
{
    // Each image present adds one indent. For example, rowLeft 0, depth 2, indent 16, with a node
    // image and a running image but no check image, gives 0 + 32 + 16 + 16 + 2 = 66.
    return rowLeft + depth * indent + (image ? indent : 0) + (checkImage ? indent : 0) + (running ? indent : 0)
        + 2;
}

int ForecastGridCells::AutoFitWidth(int startWidth, int widestCell, bool nameColumn)
{
    // The cap applies before the padding: start 80, widest 350 in the name column gives 300 + 20 =
    // 320.
    return std::min(std::max(startWidth, widestCell), 300) + (nameColumn ? 20 : 10);
}

bool ForecastGridCells::HasProgress(double value)
{
    return value > 0 && value != CProject::NoRatio && !std::isnan(value);
}

ForecastGridCells::tProgressBar ForecastGridCells::ProgressBar(double value, int width)
{
    tProgressBar bar;
    // A negative width counts as 0, so every field stays at 0 or above.
    width = std::max(width, 0);
    bar.windowEnd = width;
    if (!HasProgress(value)) {
        bar.gradientEnd = 0;
        return bar;
    }
    if (value <= 1.0) {
        // Truncates: 0.4 over 100 pixels ends the gradient at 40, and the window colour fills 40
        // to 100.
        bar.gradientEnd = int(value * width);
        return bar;
    }
    // The excess is capped at 1. For example, 1.25 over 100 pixels gives shift 25 and gradientEnd
    // and windowEnd 75, so the last 25 pixels take the last colour; 3.0 counts as 2, giving shift
    // 100 and gradientEnd 0.
    const double excess = std::min(value, 2.0) - 1.0;
    bar.shift = int(excess * width);
    bar.gradientEnd = width - bar.shift;
    bar.windowEnd = bar.gradientEnd;
    return bar;
}

int ForecastGridCells::GradientSplit(int width, int mid)
{
    // Multiplies before dividing so integer division loses little: width 250 with mid 30 gives
    // 7500 / 100 = 75.
    return std::max(width, 0) * std::clamp(mid, 0, 100) / 100;
}
