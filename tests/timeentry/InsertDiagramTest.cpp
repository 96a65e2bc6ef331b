#include "InsertDiagram.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace InsertDiagram;

namespace {

const QDate Day{2026, 3, 25};

qint64 at(int h, int m)
{
    return QDateTime(Day, QTime(h, m)).toSecsSinceEpoch();
}

tTacheFull entry(qint64 start, qint64 end, int id = -1)
{
    tTacheFull e;
    e.Id = id;
    e.Debut = start;
    e.Fin = end;
    return e;
}

// The button size whose area is 340 x 78 pixels from (10, 40): rows of 26.
const QSize Button{360, 128};

// The time a running entry has used its time up to (worked out once the
// time zone is set).
qint64 Now()
{
    return at(11, 0);
}

// The bars of the finished movement.
std::vector<tBar> lastFrame(const tLayout &layout, int choice)
{
    bool finished = false;
    int tick = 0;
    std::vector<tBar> bars;
    for (; tick < 10000; ++tick) {
        bars = Frame(layout, choice, tick, &finished);
        if (finished)
            break;
    }
    EXPECT_TRUE(finished);
    return bars;
}

std::vector<std::pair<int, int>> spans(const std::vector<tBar> &bars)
{
    std::vector<std::pair<int, int>> out;
    for (const tBar &b : bars)
        out.emplace_back(b.rect.left(), b.rect.left() + b.rect.width());
    return out;
}

} // namespace

TEST(InsertDiagram, BarsMapTimeOntoTheAreaAroundTheNewEntry)
{
    // 10:00-12:00 overlapping 09:00-10:30 and 11:30-13:00: the area shows
    // 09:30 to 12:30, 340 pixels for three hours.
    const tLayout l = LayOut({entry(at(10, 0), at(12, 0)), entry(at(9, 0), at(10, 30), 1),
                              entry(at(11, 30), at(13, 0), 2)},
                             Button, Now());
    EXPECT_EQ(l.area, QRect(10, 40, 340, 78));
    EXPECT_EQ(l.rowHeight, 26);
    EXPECT_EQ(l.step, 1) << "(340 + 52) / 240";
    EXPECT_EQ(l.shownStart, at(9, 30));
    EXPECT_EQ(l.shownEnd, at(12, 30));
    ASSERT_EQ(l.bars.size(), 3u);
    EXPECT_EQ(l.bars[0], QRect(67, 40, 293 - 67, 26));
    // Before the shown range: just left of the area; after it: just right.
    EXPECT_EQ(l.bars[1], QRect(8, 92, 123 - 8, 26));
    EXPECT_EQ(l.bars[2], QRect(237, 92, 352 - 237, 26));
    // The free time 10:30-11:30.
    EXPECT_TRUE(l.hasGap);
    EXPECT_EQ(l.gapLeft, 123);
    EXPECT_EQ(l.gapRight, 237);
}

TEST(InsertDiagram, ShortBarsAreWidenedAndEmptyOrRunningSpansStillShowTime)
{
    // One minute within three hours is under a pixel: widened to 2 x 26/5.
    const tLayout narrow = LayOut({entry(at(10, 0), at(12, 0)), entry(at(11, 0), at(11, 1), 1)}, Button, Now());
    EXPECT_EQ(narrow.bars[1].width(), 10);
    EXPECT_NEAR(narrow.bars[1].center().x(), 180, 2);

    struct Case
    {
        const char *what;
        std::vector<tTacheFull> entries;
        qint64 span;
        bool gap;
    };
    const Case cases[] = {
        // Up to now, where the other running entry's time ends; the new
        // one starts there.
        {"running beside an earlier running one",
         {entry(at(10, 0), 0), entry(at(9, 0), 0, 1)}, 3600 * 3 / 2, true},
        {"running beside a running one starting with it",
         {entry(at(10, 0), 0), entry(at(10, 0), 0, 1)}, 3600 * 3 / 2, true},
        // Up to the end of the last entry; the entry then runs on after it.
        {"running beside finished ones",
         {entry(at(10, 0), 0), entry(at(9, 0), at(10, 30), 1), entry(at(11, 0), at(12, 0), 2)},
         2 * 3600 * 3 / 2, true},
        {"an entry of no length", {entry(at(10, 0), at(10, 0)), entry(at(9, 0), at(11, 0), 1)},
         3600 * 3 / 2, false},
    };
    for (const Case &c : cases) {
        const tLayout l = LayOut(c.entries, Button, Now());
        EXPECT_EQ(l.shownEnd - l.shownStart, c.span) << c.what;
        EXPECT_EQ(l.hasGap, c.gap) << c.what;
        for (const QRect &bar : l.bars) {
            EXPECT_GE(bar.left(), l.area.left() - 2) << c.what;
            EXPECT_LE(bar.left() + bar.width(), l.area.right() + 3) << c.what;
            EXPECT_GE(bar.width(), 2) << c.what;
        }
    }
    // A running new entry reaches past the area's right edge.
    const tLayout running = LayOut(cases[0].entries, Button, Now());
    EXPECT_EQ(running.bars[0].left() + running.bars[0].width(), running.area.right() + 3);
}

TEST(InsertDiagram, OthersGiveWayShrinksAndSplitsTheCoveredBars)
{
    struct Case
    {
        const char *what;
        tTacheFull existing;
        std::vector<std::pair<int, int>> existingAtEnd; // left, right of its pieces
    };
    // New entry 10:00-12:00 at x 67..293 (as above).
    const Case cases[] = {
        {"overlapping the start", entry(at(9, 0), at(10, 30), 1), {{8, 67}}},
        {"overlapping the end", entry(at(11, 30), at(13, 0), 1), {{293, 352}}},
        {"spanning it", entry(at(9, 0), at(13, 0), 1), {{8, 67}, {293, 352}}},
        {"inside it", entry(at(10, 30), at(11, 0), 1), {}},
        {"beside it", entry(at(9, 30), at(10, 0), 1), {{10, 67}}},
    };
    for (const Case &c : cases) {
        const tLayout l = LayOut({entry(at(10, 0), at(12, 0)), c.existing}, Button, Now());
        bool finished = true;
        const std::vector<tBar> first = Frame(l, OthersGiveWay, 0, &finished);
        EXPECT_EQ(first.back().rect, l.bars[0]) << c.what << ": the new bar is drawn last";
        std::vector<std::pair<int, int>> expected = c.existingAtEnd;
        expected.emplace_back(67, 293);
        EXPECT_EQ(spans(lastFrame(l, OthersGiveWay)), expected) << c.what;
    }
    // Edges move one step a tick: the spanning bar's two pieces after 10.
    const tLayout l = LayOut({entry(at(10, 0), at(12, 0)), entry(at(9, 0), at(13, 0), 1)}, Button, Now());
    bool finished = true;
    const auto tenth = spans(Frame(l, OthersGiveWay, 10, &finished));
    EXPECT_FALSE(finished);
    EXPECT_EQ(tenth, (std::vector<std::pair<int, int>>{{8, 342}, {18, 352}, {67, 293}}));
}

TEST(InsertDiagram, FitIntoFreeTimeMovesTheNewBarDownIntoTheGap)
{
    const tLayout l = LayOut({entry(at(10, 0), at(12, 0)), entry(at(9, 0), at(10, 30), 1),
                              entry(at(11, 30), at(13, 0), 2)},
                             Button, Now());
    const std::vector<tBar> end = lastFrame(l, FitIntoFreeTime);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end.back().entry, 0);
    EXPECT_EQ(end.back().rect, QRect(123, 92, 237 - 123, 26));
    // The existing bars stay.
    EXPECT_EQ(end[0].rect, l.bars[1]);
    EXPECT_EQ(end[1].rect, l.bars[2]);

    // Without free time nothing moves.
    const tLayout full = LayOut({entry(at(10, 0), at(12, 0)), entry(at(9, 0), at(13, 0), 1)}, Button, Now());
    EXPECT_FALSE(full.hasGap);
    bool finished = false;
    const std::vector<tBar> still = Frame(full, FitIntoFreeTime, 0, &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(still.back().rect, full.bars[0]);
}

TEST(InsertDiagram, ARunningEntryGivesWayAsTheWriteChangesIt)
{
    // A task running since 09:00; at 11:00 (x 180 of 09:30-12:30) a meeting
    // 10:00-12:00 is entered: the task ends at 10:00, nothing of it runs on
    // after the meeting.
    const tLayout inProgress = LayOut({entry(at(10, 0), at(12, 0)), entry(at(9, 0), 0, 1)}, Button, Now());
    EXPECT_EQ(inProgress.bars[1], QRect(8, 92, 180 - 8, 26)) << "its time ends now";
    EXPECT_EQ(inProgress.fates[1], Fate::Cut);
    EXPECT_EQ(spans(lastFrame(inProgress, OthersGiveWay)), (std::vector<std::pair<int, int>>{{8, 67}, {67, 293}}));
    // The free time from now to the meeting's end.
    EXPECT_TRUE(inProgress.hasGap);
    EXPECT_EQ(inProgress.gapLeft, 180);
    EXPECT_EQ(inProgress.gapRight, 293);

    // An interruption 09:30-10:00 in the past: split, the rest runs on
    // from its end up to now. Area 09:22:30 to 10:07:30, 340 px.
    const tLayout past = LayOut({entry(at(9, 30), at(10, 0)), entry(at(9, 0), 0, 1)}, Button, Now());
    EXPECT_EQ(past.fates[1], Fate::Split);
    const auto pieces = spans(lastFrame(past, OthersGiveWay));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].second, past.bars[0].left());
    EXPECT_EQ(pieces[1].first, past.bars[0].left() + past.bars[0].width());
    EXPECT_FALSE(past.hasGap);

    // A meeting later than now does not reach it: it is left as it is
    // (and is not even among the entries the question shows).
    const tLayout later = LayOut({entry(at(12, 0), at(13, 0)), entry(at(9, 0), 0, 1)}, Button, Now());
    EXPECT_EQ(later.fates[1], Fate::Kept);
}

TEST(InsertDiagram, SplitAroundOthersTakesTheNewBarApartAroundTheKeptOnes)
{
    // 10:00-12:00 over a meeting 10:30-11:00 (x 123..180): the parts
    // 10:00-10:30 and 11:00-12:00 go down into the third row, the meeting
    // stays.
    const tLayout l = LayOut({entry(at(10, 0), at(12, 0)), entry(at(10, 30), at(11, 0), 1)}, Button, Now());
    EXPECT_EQ(l.parts, (std::vector<std::pair<int, int>>{{67, 123}, {180, 293}}));
    bool finished = true;
    const std::vector<tBar> first = Frame(l, SplitAroundOthers, 0, &finished);
    EXPECT_FALSE(finished);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1].rect, l.bars[0]) << "both parts leave the whole bar";
    EXPECT_EQ(first[2].rect, l.bars[0]);
    // Apart first, in the first row (the longest edge moves 170 pixels, one
    // a tick), then down.
    const std::vector<tBar> apart = Frame(l, SplitAroundOthers, 170, &finished);
    EXPECT_FALSE(finished);
    ASSERT_EQ(apart.size(), 3u);
    EXPECT_EQ(apart[1].rect, QRect(67, 40, 123 - 67, 26));
    EXPECT_EQ(apart[2].rect, QRect(180, 40, 293 - 180, 26));
    const std::vector<tBar> end = lastFrame(l, SplitAroundOthers);
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0].rect, l.bars[1]);
    EXPECT_EQ(end[0].entry, 1);
    EXPECT_EQ(end[1].rect, QRect(67, 92, 123 - 67, 26));
    EXPECT_EQ(end[2].rect, QRect(180, 92, 293 - 180, 26));
    EXPECT_EQ(end[1].entry, 0);
    EXPECT_EQ(end[2].entry, 0);

    // Nothing of it free: nothing moves.
    const tLayout full = LayOut({entry(at(10, 0), at(12, 0)), entry(at(9, 0), at(13, 0), 1)}, Button, Now());
    EXPECT_TRUE(full.parts.empty());
    const std::vector<tBar> still = Frame(full, SplitAroundOthers, 0, &finished);
    EXPECT_TRUE(finished);
    EXPECT_EQ(still.back().rect, full.bars[0]);
}
