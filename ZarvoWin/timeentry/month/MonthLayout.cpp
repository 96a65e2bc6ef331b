/*
 * Widget-free rules of the month view: which dates the grid covers and how many rows it needs,
 * each cell's rectangle, the month step of the wheel, a day's worked total, today's cell, and the
 * text and colours of an entry's row. CCalendarCtrl calls the date and geometry helpers from
 * Reload, LayOutCells and paintEvent. Its header divides the width by seven exactly as
 * MonthCellRect does, so column lines and cells line up.
 */
#include "MonthLayout.h"

#include "CConfiguration.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "CShownDays.h"
#include "EntryBoxPlan.h"
#include "LocalTime.h"
#include "TimeEntryOverlap.h"
#include "ViewConfiguration.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <vector>

QDate MonthFirstCell(const QDate &date, int firstDayOfWeek)
{
    // An invalid date gives an invalid first cell, while MonthRowCount gives 6 rows for it.
    if (!date.isValid())
        return QDate();
    return CShownDays::WeekStart(QDate(date.year(), date.month(), 1), firstDayOfWeek);
}

int MonthRowCount(const QDate &date, int firstDayOfWeek)
{
    if (!date.isValid())
        return 6;
    const QDate first(date.year(), date.month(), 1);
    // The offset is the number of cells before the 1st in the first row, from 0 to 6.
    const int offset = int(MonthFirstCell(date, firstDayOfWeek).daysTo(first));
    const int cells = offset + first.daysInMonth();
    // For example, 28 days starting in the first column give 28 cells and 4 rows, and 30 days with
    // an offset of 6 give 36 cells and 6 rows.
    return cells > 35 ? 6 : cells > 28 ? 5 : 4;
}

QRect MonthCellRect(int row, int column, int rows, const QSize &client)
{
    // Clamping rows to at least 1 keeps the division below from dividing by zero.
    rows = std::max(rows, 1);
    // For example, a 704×500 client with 5 rows gives rows of (500 - 20) / 5 = 96, a last row of
    // 480 - 4 * 96 = 96, and columns of 100 with a last one of 104.
    const int rowHeight = (client.height() - MonthHeaderHeight) / rows;
    const int lastRowHeight = client.height() - MonthHeaderHeight - (rows - 1) * rowHeight;
    const int columnWidth = client.width() / 7;
    const int lastColumnWidth = client.width() - 6 * columnWidth;
    // Every column after the first starts one pixel in, leaving the grid pixel at column *
    // columnWidth where the calendar draws its line.
    const int x = column * columnWidth + (column > 0 ? 1 : 0);
    // Cells start one pixel below the header, so a line of grid shows under it.
    const int y = MonthHeaderHeight + 1 + row * rowHeight;
    // A pixel of grid left of every column but the first.
    const int width = (column == 6 ? lastColumnWidth : columnWidth) - (column > 0 ? 1 : 0);
    // The last pixel row of each cell is left as grid above the next row.
    const int height = (row == rows - 1 ? lastRowHeight : rowHeight) - 1;
    // On tiny clients the sizes can go negative, so they are clamped to 0.
    return QRect(x, y, std::max(width, 0), std::max(height, 0));
}

QDate StepMonthKeepingDay(const QDate &date, int direction)
{
    if (!date.isValid())
        return date;
    // The step goes from the 1st and then clamps the day, so 31 January +1 gives the last day of
    // February; only the sign of direction counts, and 0 moves forward.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(direction < 0 ? -1 : 1);
    return QDate(first.year(), first.month(), std::min(date.day(), first.daysInMonth()));
}

qint64 MonthDayTotal(std::span<const tTacheParams> entries, const QDate &day, qint64 now)
{
    using namespace Platform::LocalTime;
    std::vector<tDebutFin> periods;
    // What a running entry gives way to: not an entry that ran beside it.
    std::vector<tDebutFin> takers;
    periods.reserve(entries.size());
    for (const tTacheParams &e : entries) {
        periods.push_back({e.Debut, e.Fin});
        if (!e.ranBeside)
            takers.push_back({e.Debut, e.Fin});
    }
    // Time worked only, as the week view counts it up to the day's last
    // second: nothing after now, and a running entry without the time of
    // the entries it ran into.
    return TimeEntryOverlap::WorkedWithin(periods, takers, midnight(day), midnight(day.addDays(1)) - 1, now);
}

int TodayCellIndex(const QDate &firstCell, const QDate &today, int cellCount)
{
    if (!firstCell.isValid() || !today.isValid())
        return -1;
    // For example, with the first cell on 30 March and today on 1 April across a one-hour clock
    // change, the span is 2 days and 2 hours give or take 1 hour, which still divides to index 2.
    const qint64 from = QDateTime(firstCell, QTime(12, 0)).toSecsSinceEpoch();
    const qint64 to = QDateTime(today, QTime(14, 0)).toSecsSinceEpoch();
    // A today before the first cell gives -1.
    if (to < from)
        return -1;
    const qint64 index = (to - from) / 86400;
    return index < cellCount ? int(index) : -1;
}

tMonthEntryPlan PlanMonthEntry(const tTacheParams &entry, const QDate &day, const tEntryBoxSettings &s)
{
    using namespace Platform::LocalTime;
    tMonthEntryPlan plan;
    // Without a store, no project or activity is found, so the colours fall back to the neutral
    // and fallback colours.
    const CProject *project = s.store ? s.store->GetNode(entry.IdProjet) : nullptr;
    // A node with no parent counts as no project, so its colour is never used.
    if (project && !project->GetParent())
        project = nullptr;
    const tElement *activity = s.store ? s.store->GetActivity(entry.IdActivite) : nullptr;
    const quint32 projectColour = project ? project->GetColor() : 0;
    const quint32 activityColour = activity ? activity->Color : s.fallbackColour;

    if (!entry.Title.isEmpty()) {
        plan.label = entry.Title;
    } else {
        // A deleted project or activity keeps its name, marked as deleted.
        plan.label = (s.store ? s.store->EntryProjectName(entry.IdProjet, true) : QString()) + QStringLiteral(" - ");
        if (s.store)
            plan.label += s.store->EntryActivityName(entry.IdActivite);
    }

    // The selection overrides the colour type; an id of -1 never counts as selected, even when
    // selectedId is -1.
    if (entry.Id == s.selectedId && entry.Id != -1) {
        plan.background = MonthSelectionColour;
    } else {
        // Colour type 1 takes the project's colour, 2 the activity's and 3 the user's; any other
        // value takes the neutral colour, as does a missing project or activity.
        switch (s.colourType) {
        case 1: plan.background = project ? projectColour : s.neutralColour; break;
        case 2: plan.background = activity ? activityColour : s.neutralColour; break;
        case 3: plan.background = s.userColour; break;
        default: plan.background = s.neutralColour; break;
        }
    }
    // The upper mark is the project's colour, else the activity's (or the fallback); the lower
    // mark is the activity's, else the project's, and there is none when neither exists.
    plan.upperMark = project ? projectColour : activityColour;
    if (activity) {
        plan.hasLowerMark = true;
        plan.lowerMark = activityColour;
    } else if (project) {
        plan.hasLowerMark = true;
        plan.lowerMark = projectColour;
    }

    const CConfiguration &config = s.config ? *s.config : ViewConfiguration();
    const QString dots = QStringLiteral("...");
    // An entry from 22:00 to 02:00 shows "22:00 - ..." on its first day and "... - 02:00" on the
    // next; a duration is added only when both ends fall on the same day.
    const bool startsHere = localDate(entry.Debut) == day;
    plan.times = (startsHere ? config.FormatLocaleTime(entry.Debut) : dots) + QStringLiteral(" - ");
    if (entry.Fin != 0) {
        const bool endsHere = localDate(entry.Fin) == day;
        plan.times += endsHere ? config.FormatLocaleTime(entry.Fin) : dots;
        if (startsHere && endsHere)
            plan.times += QStringLiteral(" (") + config.FormatDuration(entry.Fin - entry.Debut) + u')';
    } else {
        // A running entry shows the running text only in today's cell and "..." on every other
        // day.
        plan.times += day == s.today ? s.texts.running : dots;
    }
    return plan;
}

QStringList MonthDayNames(const QStringList &names, int columnWidth, const std::function<int(const QString &)> &width)
{
    // An empty list counts as all fitting and comes back unchanged.
    const bool allFit = std::all_of(names.begin(), names.end(),
                                    [&](const QString &name) { return width(name) <= columnWidth; });
    if (allFit)
        return names;
    QStringList cut;
    for (const QString &name : names)
        cut << name.left(3);
    return cut;
}
