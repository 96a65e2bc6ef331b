#include "InsertDiagram.h"

#include "TimeEntryOverlap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace InsertDiagram {

namespace {

// How far outside the area a bar that goes on beyond it begins or ends.
constexpr int Outside = 2;

struct tMapping
{
    QRect area;
    qint64 start = 0;
    qint64 span = 1;

    int ToX(qint64 t) const
    {
        if (t < start)
            return area.left() - Outside;
        if (t - start > span)
            return area.right() + 1 + Outside;
        return area.left() + int(std::lround(double(t - start) * area.width() / double(span)));
    }
    int RightEnd() const { return area.right() + 1 + Outside; }
};

// Left and right (exclusive) of a bar at least `minimum` wide, widened
// about its middle.
void Widen(int &left, int &right, int minimum)
{
    if (right - left >= minimum)
        return;
    const int middle = (left + right) / 2;
    left = middle - minimum / 2;
    right = left + minimum;
}

// The length the area is built around: the new entry's, or for a running
// one up to the latest end of the others (a running one ends now).
qint64 ShownLength(const std::vector<tTacheFull> &entries, qint64 now)
{
    const tTacheFull &entry = entries.front();
    qint64 length = 0;
    if (entry.Fin != 0) {
        length = entry.Fin - entry.Debut;
    } else {
        for (size_t i = 1; i < entries.size(); ++i)
            length = std::max(length, TimeEntryOverlap::EndAt(entries[i], now) - entry.Debut);
    }
    return length > 0 ? length : MinimumSpan;
}

// One moving edge at a tick; `distance` keeps the longest way.
int Moved(int from, int to, int travelled, int &distance)
{
    const int way = std::abs(to - from);
    distance = std::max(distance, way);
    const int done = std::min(travelled, way);
    return to >= from ? from + done : from - done;
}

} // namespace

tLayout LayOut(const std::vector<tTacheFull> &entries, const QSize &size, qint64 now)
{
    tLayout layout;
    layout.area = QRect(AreaLeft, AreaTop, std::max(1, size.width() - 2 * AreaLeft),
                        std::max(3, size.height() - AreaTop - AreaBottom));
    layout.rowHeight = layout.area.height() / 3;
    layout.step = std::max(1, (layout.area.width() + 2 * layout.rowHeight) / 240);
    if (entries.empty())
        return layout;

    const tTacheFull &entry = entries.front();
    const qint64 length = ShownLength(entries, now);
    tMapping map;
    map.area = layout.area;
    map.start = entry.Debut - length / 4;
    map.span = length + length / 4 + length / 4;
    layout.shownStart = map.start;
    layout.shownEnd = map.start + map.span;

    const int minimum = std::max(2, 2 * (layout.rowHeight / 5));
    for (size_t i = 0; i < entries.size(); ++i) {
        const tTacheFull &e = entries[i];
        int left = map.ToX(e.Debut);
        // The new entry, running, goes on; the others that run have used
        // their time up to now.
        int right = i == 0 && e.Fin == 0 ? map.RightEnd() : map.ToX(TimeEntryOverlap::EndAt(e, now));
        Widen(left, right, minimum);
        const int top = layout.area.top() + (i == 0 ? 0 : 2 * layout.rowHeight);
        layout.bars.emplace_back(left, top, right - left, layout.rowHeight);
    }

    // What giving way does to each of the others, as the database does it.
    const std::vector<tTacheFull> others(entries.begin() + 1, entries.end());
    layout.fates.assign(entries.size(), Fate::Kept);
    const TimeEntryOverlap::tOverwritePlan plan = TimeEntryOverlap::PlanOverwrite(entry, others, now);
    const auto mark = [&](int id, Fate fate) {
        for (size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].Id == id)
                layout.fates[i] = fate;
        }
    };
    for (int id : plan.deleted)
        mark(id, Fate::Deleted);
    for (int id : plan.cut)
        mark(id, Fate::Cut);
    for (int id : plan.moved)
        mark(id, Fate::Moved);
    for (const tTacheFull &row : plan.split)
        mark(row.Id, Fate::Split);

    if (const std::optional<tDebutFin> gap = TimeEntryOverlap::LongestFreeGap(entry, others, now)) {
        layout.hasGap = true;
        layout.gapLeft = map.ToX(gap->Debut);
        layout.gapRight = gap->Fin == 0 ? map.RightEnd() : map.ToX(gap->Fin);
        Widen(layout.gapLeft, layout.gapRight, minimum);
    }
    for (const tDebutFin &part : TimeEntryOverlap::SplitAround(entry, others, now)) {
        int left = map.ToX(part.Debut);
        int right = part.Fin == 0 ? map.RightEnd() : map.ToX(part.Fin);
        Widen(left, right, minimum);
        layout.parts.emplace_back(left, right);
    }
    return layout;
}

std::vector<tBar> Frame(const tLayout &layout, int choice, int tick, bool *finished)
{
    std::vector<tBar> bars;
    int distance = 0;
    const int travelled = std::max(0, tick) * layout.step;
    if (layout.bars.empty()) {
        if (finished)
            *finished = true;
        return bars;
    }
    const QRect fresh = layout.bars.front();
    const int newLeft = fresh.left();
    const int newRight = fresh.left() + fresh.width();

    auto add = [&bars](int left, int right, const QRect &row, int entry) {
        if (right > left)
            bars.push_back({QRect(left, row.top(), right - left, row.height()), entry});
    };
    // A piece of an existing bar going from (left, right) to (toLeft, toRight).
    auto piece = [&](const QRect &bar, int entry, int toLeft, int toRight) {
        const int left = bar.left();
        const int right = bar.left() + bar.width();
        add(Moved(left, toLeft, travelled, distance), Moved(right, toRight, travelled, distance), bar, entry);
    };

    for (size_t i = 1; i < layout.bars.size(); ++i) {
        const QRect &bar = layout.bars[i];
        const int entry = int(i);
        const int left = bar.left();
        const int right = bar.left() + bar.width();
        const Fate fate = choice == OthersGiveWay && i < layout.fates.size() ? layout.fates[i] : Fate::Kept;
        switch (fate) {
        case Fate::Kept: add(left, right, bar, entry); break;
        case Fate::Deleted: {
            const int middle = (left + right) / 2;
            piece(bar, entry, middle, middle);
            break;
        }
        case Fate::Split:
            piece(bar, entry, left, std::min(right, newLeft));
            piece(bar, entry, std::max(left, newRight), right);
            break;
        case Fate::Cut: piece(bar, entry, left, std::max(left, std::min(right, newLeft))); break;
        case Fate::Moved: piece(bar, entry, std::min(right, std::max(left, newRight)), right); break;
        }
    }

    const int targetTop = layout.area.top() + 2 * layout.rowHeight;
    if (choice == FitIntoFreeTime && layout.hasGap) {
        const int top = Moved(fresh.top(), targetTop, travelled, distance);
        const int left = Moved(newLeft, layout.gapLeft, travelled, distance);
        const int right = Moved(newRight, layout.gapRight, travelled, distance);
        add(left, right, QRect(0, top, 0, fresh.height()), 0);
    } else if (choice == SplitAroundOthers && !layout.parts.empty()) {
        // The bar first comes apart where it is, every part leaving the
        // whole bar together, then the parts go down between the existing
        // bars, which they never cover.
        int across = 0;
        for (const auto &[toLeft, toRight] : layout.parts)
            across = std::max({across, std::abs(toLeft - newLeft), std::abs(toRight - newRight)});
        const int down = std::max(0, travelled - across);
        int unused = 0;
        const int top = Moved(fresh.top(), targetTop, down, unused);
        distance = std::max(distance, across + std::abs(targetTop - fresh.top()));
        for (const auto &[toLeft, toRight] : layout.parts) {
            const int left = Moved(newLeft, toLeft, travelled, unused);
            const int right = Moved(newRight, toRight, travelled, unused);
            add(left, right, QRect(0, top, 0, fresh.height()), 0);
        }
    } else {
        bars.push_back({fresh, 0});
    }
    if (finished)
        *finished = travelled >= distance;
    return bars;
}

} // namespace InsertDiagram
