#pragma once
#include "tTacheFull.h"

#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <utility>
#include <vector>

// The small diagram each choice button of the overlap dialog plays: the
// entry being stored as a bar in the first row, the entries it overlaps as
// bars in the third, and, step by step, what the choice does to them.
// Plain computations on the entries and the button's size, so the widget
// only paints what these give.
namespace InsertDiagram {

// The choices: the existing entries give way, the new one moves into the
// longest free time of its span, or the new one is split around them.
constexpr int OthersGiveWay = 0;
constexpr int FitIntoFreeTime = 1;
constexpr int SplitAroundOthers = 2;

// The drawing area starts at (AreaLeft, AreaTop) and leaves AreaLeft on
// the right and AreaBottom below.
constexpr int AreaLeft = 10;
constexpr int AreaTop = 40;
constexpr int AreaBottom = 10;
// The length shown for a running entry whose span gives none (it starts
// after the other running entry it overlaps).
constexpr qint64 MinimumSpan = 3600;

// What giving way does to one of the other entries.
enum class Fate { Kept, Deleted, Cut, Moved, Split };

struct tLayout
{
    QRect area;
    int rowHeight = 0;
    // Pixels an edge moves per tick, at least 1.
    int step = 1;
    // One bar per entry, in the order of the entries: bar 0 the entry being
    // stored (first row), the others in the third row. A bar that starts
    // before the shown time begins just left of the area; a running one
    // reaches just past its right edge.
    std::vector<QRect> bars;
    // Per bar, what OthersGiveWay does to its entry (bar 0 Kept).
    std::vector<Fate> fates;
    // Where the new entry goes with FitIntoFreeTime, when there is room.
    bool hasGap = false;
    int gapLeft = 0;
    int gapRight = 0;
    // Left and right (exclusive) of each part the new entry keeps with
    // SplitAroundOthers, in start order; none when nothing is free.
    std::vector<std::pair<int, int>> parts;
    // The times at the area's two edges.
    qint64 shownStart = 0;
    qint64 shownEnd = 0;
};

// `entries`: the entry being stored, then the entries it overlaps in order
// of start. A running entry among the others has used its time up to
// `now`: its bar ends there. The area shows from a quarter of the new
// entry's length before its start to a quarter after its end (for a
// running new entry, the length up to the latest end of the others; never
// less than MinimumSpan). Bars narrower than two fifths of the row height
// (at least 2 pixels) are widened about their middle. What each entry
// undergoes and the free time are those the database's write uses
// (TimeEntryOverlap) at `now`.
tLayout LayOut(const std::vector<tTacheFull> &entries, const QSize &size, qint64 now);

// One bar to draw and the entry it stands for.
struct tBar
{
    QRect rect;
    int entry = 0;
};

// The bars at tick `tick` (0: as laid out) of the animation of `choice`.
// OthersGiveWay: the existing bars shrink as the write changes their
// entries (a deleted one to nothing, a cut one to the new bar's left edge,
// a moved one to its right edge, a split one into the two pieces outside
// it). FitIntoFreeTime: the new bar moves down into the
// third row and narrows to the free time (it stays where it is without
// one). SplitAroundOthers: the new bar comes apart into the parts it
// keeps, then they move down into the third row between the existing
// bars, which stay (it stays where it is when it keeps none). Every edge moves `step` pixels a tick; `finished` tells whether
// the movement is complete at that tick. Existing bars come first, bar 0
// last (drawn on top); bars of no width are left out.
std::vector<tBar> Frame(const tLayout &layout, int choice, int tick, bool *finished = nullptr);

} // namespace InsertDiagram
