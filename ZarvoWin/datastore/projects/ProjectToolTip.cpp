/*
 * Turns a project tree node into the title, text and image of its tooltip. The title is the node's
 * full name; the text depends on whether the node is completed, inactive or open, and gives dates
 * formatted by the program's configuration. The store, when the node has one, is read only for the
 * last forecast run's start. UpdateProjectToolTip just passes this content to a tooltip control.
 */
#include "ProjectToolTip.h"

#include "CAppData.h"
#include "CConfiguration.h"
#include "CMyToolTipCtrl.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "Texts.h"

#include <QStringList>

namespace {

// 0 is no date and 1 "finished without a date": neither is written.
bool known(qint64 t)
{
    return t > 1;
}

} // namespace

tToolTipContent ProjectToolTipContent(const CProject &node)
{
    const CConfiguration *settings = CAppData::Configuration();
    const CConfiguration fallback;
    // A default configuration stands in when none is loaded, so dates are still formatted.
    const CConfiguration &config = settings ? *settings : fallback;
    const auto date = [&config](qint64 t) { return config.FormatDate(t, true, true); };
    const QString startLabel = Platform::Texts::get(261);
    const QString running = Platform::Texts::get(252);

    tToolTipContent tip;
    tip.title = node.GetFullName();

    // The first task: the node's own, or its descendants' when earlier.
    qint64 first = node.GetActualStart();
    if (node.GetChildCount() > 0) {
        const qint64 children = node.GetChildrenActualStart();
        // The children's start wins only when it is known and earlier than the node's, or the
        // node's is unknown: with 0 on the node and 500 below it, first becomes 500.
        if (known(children) && (!known(first) || children < first))
            first = children;
    }

    QString description;
    if (node.IsCompleted()) {
        // Unknown ends are 0 or 1, so any known end, the node's or its children's, wins the max.
        const qint64 end = std::max(node.GetActualEnd(), node.GetChildrenActualEnd());
        const bool isRunning = node.IsRunning(false) || (node.GetChildCount() > 0 && node.IsRunning(true));
        // "Fin :" only with something to say after it, never a date of 1970.
        const bool endShown = isRunning || known(end);
        const QString done = Platform::Texts::get(516);
        // With lines to follow, the heading comes first with a break after it; with none, the
        // break comes before it.
        description = known(first) || endShown ? done + u'\n' : u'\n' + done;
        QStringList lines;
        if (known(first))
            lines << startLabel + u' ' + date(first);
        if (endShown)
            lines << Platform::Texts::get(262) + u' ' + (isRunning ? running : date(end));
        description += lines.join(u'\n');
    } else if (node.IsInactive()) {
        description = Platform::Texts::get(609);
    } else {
        description = startLabel + u' ';
        if (node.GetTaskCount() > 0) {
            description += running;
        } else {
            const qint64 forecastStart = node.GetOpenForecastStart();
            const CProjectTree *store = node.Store();
            if (known(forecastStart)) {
                // A forecast that starts exactly at the instant the last run started from gets its
                // own text instead of a date.
                if (store && forecastStart == store->ForecastFrom())
                    description += Platform::Texts::get(600);
                else
                    description += date(forecastStart);
            }
        }
        // The colon is French: no line break before it where the tip wraps.
        const qint64 forecastEnd = node.GetForecastEnd();
        if (known(forecastEnd))
            description += u'\n' + Platform::Texts::get(527) + QStringLiteral("\u00A0: ")
                + date(forecastEnd);
        const qint64 fixedEnd = node.GetFixedEnd();
        if (known(fixedEnd))
            description += u'\n' + Platform::Texts::get(304) + QStringLiteral("\u00A0: ")
                + date(fixedEnd);
    }
    // An open or inactive node with a known first task gets a separate paragraph with that task's
    // date.
    if (!node.IsCompleted() && known(first))
        description += QStringLiteral("\n\n") + Platform::Texts::get(595)
            + u' ' + date(first);
    // The description is never left empty: a single space stands in.
    tip.description = description.isEmpty() ? QStringLiteral(" ") : description;

    // Late and alert due gives image 3, late only gives 1, alert only gives 2; otherwise the image
    // keeps its default.
    if (node.IsLate())
        tip.image = node.IsAlertDue() ? 3 : 1;
    else if (node.IsAlertDue())
        tip.image = 2;
    return tip;
}

void UpdateProjectToolTip(CMyToolTipCtrl &tooltip, const CProject &node)
{
    tooltip.SetContent(ProjectToolTipContent(node));
}
