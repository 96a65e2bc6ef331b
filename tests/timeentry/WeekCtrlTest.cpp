/*
 * Tests CWeekCtrl shown offscreen: how its scroll range follows the client size, how zoom and
 * position are read from settings at creation and written back when it is destroyed, and which
 * days its loading reads. RecordingHost stands in for the window around the view: it holds the
 * current date and the running entry, and owns a CDayCache whose sources log every day they read.
 * Each test points the global configuration at a fresh CConfiguration whose weeks start on Monday,
 * and clears it afterwards. Views come only from shownView, which sizes them so the viewport gets
 * exactly the requested client size.
 */
#include "CAppData.h"
#include "CConfiguration.h"
#include "CDayCache.h"
#include "CTimeEntryHost.h"
#include "Clock.h"
#include "CWeekCtrl.h"
#include "QStringPrinter.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QScrollBar>
#include <QTest>
#include <QTime>

#include <memory>
#include <ostream>
#include <vector>

// Lets googletest print QDate values in failure messages as ISO dates.
void PrintTo(const QDate &d, std::ostream *os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

// Days read, with no entries in them.
class RecordingSource : public CDayCacheSource
{
public:
    explicit RecordingSource(std::vector<QDate> &days) : m_days(days) {}
    // Always succeeds with the same stamp.
    bool ReadStamp(QString &stamp) override
    {
        stamp = QStringLiteral("1");
        return true;
    }
    // Logs each requested day and returns it with no entries, so daysRead counts exactly the days
    // the cache had to load.
    bool ReadDay(const QDate &day, std::vector<tTacheParams> &entries) override
    {
        m_days.push_back(day);
        entries.clear();
        return true;
    }

private:
    // Refers to the host's daysRead, which is declared before the cache, so it is built first and
    // destroyed last.
    std::vector<QDate> &m_days;
};

class RecordingHost : public CTimeEntryHost
{
public:
    QDate CurrentDate() const override { return current; }
    int RunningEntryId() const override { return runningId; }
    qint64 RunningEntryStart() const override { return runningStart; }
    CDayCache &DayCache() override { return cache; }
    void SetCurrentDate(const QDate &date, bool) override { current = date; }
    int SelectedEntryId() const override { return -1; }
    void SetSelectedEntryId(int) override {}
    void RefreshViews() override {}
    void ShowDayView() override {}
    void ShowStatusText(const QString &) override {}
    bool OpenEntryDialog(tTacheFull &, int, const tTacheFull * = nullptr) override { return false; }
    int ChooseOverlapResolution(const std::vector<tTacheFull> &) override { return Cancelled; }
    void StartTask(const tTacheFull &, int) override {}
    void PauseTask() override {}

    // Sunday 29 March 2026.
    QDate current{2026, 3, 29};
    int runningId = -1;
    qint64 runningStart = 0;
    std::vector<QDate> daysRead;
    // Every source the cache makes logs into daysRead on this host.
    CDayCache cache{[this] { return std::make_unique<RecordingSource>(daysRead); }};
};

class WeekCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.firstDayOfWeek = 2; // Monday
        // The view reads this global pointer; TearDown clears it so it never outlives the
        // fixture's config.
        CAppData::SetConfiguration(&config);
    }
    void TearDown() override { CAppData::Clear(); }

    static void store(int zoom, int position)
    {
        Platform::Settings settings;
        settings.setInt(u"Calendar", u"", u"Zoom", zoom);
        settings.setInt(u"Calendar", u"", u"Position", position);
    }
    static std::pair<int, int> stored()
    {
        // Missing keys read as -100, so an unset value cannot be mistaken for a stored 0.
        const Platform::Settings settings;
        return {settings.getInt(u"Calendar", u"", u"Zoom", -100), settings.getInt(u"Calendar", u"", u"Position", -100)};
    }

    // A view of the given client size, shown offscreen.
    std::unique_ptr<CWeekCtrl> shownView(int width, int height)
    {
        auto view = std::make_unique<CWeekCtrl>(host);
        // Adds the scroll bar's hinted width so the viewport, not the frame, gets the requested
        // size.
        view->resize(width + view->verticalScrollBar()->sizeHint().width(), height);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        EXPECT_EQ(view->viewport()->height(), height);
        return view;
    }

    CConfiguration config;
    RecordingHost host;
};

} // namespace

TEST_F(WeekCtrlTest, ScrollRangeAndPageFollowTheSize)
{
    auto view = shownView(800, 400);
    const QScrollBar *bar = view->verticalScrollBar();
    EXPECT_EQ(view->Geometry().zoomLevel, 5);
    // The bar's maximum is scrollMax minus the page plus one (295 − 80 + 1 = 216). The page is the
    // client height divided by 5 (400 / 5 = 80). The start position of 72 is the default.
    EXPECT_EQ(view->Geometry().scrollMax, 295);
    EXPECT_EQ(view->Geometry().scrollPage, 80);
    EXPECT_EQ(bar->maximum(), 216);
    EXPECT_EQ(bar->pageStep(), 80);
    EXPECT_EQ(bar->value(), 72);

    // Scrolling with the bar moves the grid and marks it for drawing.
    view->verticalScrollBar()->setValue(216);
    EXPECT_EQ(view->Geometry().scrollPos, 216);
    EXPECT_TRUE(view->IsDirty());

    // Taller: the page grows and the position follows into the range.
    view->resize(view->width(), 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->viewport()->height(), 1000);
    // 1000 / 5 = 200, so the maximum drops to 295 − 200 + 1 = 96, and the old position of 216 is
    // clamped to 96.
    EXPECT_EQ(view->Geometry().scrollPage, 200);
    EXPECT_EQ(bar->maximum(), 96);
    EXPECT_EQ(bar->value(), 96);
    EXPECT_EQ(view->Geometry().scrollPos, 96);

    // So tall that the day fits: nothing to scroll.
    view->resize(view->width(), 1500);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->Geometry().hourHeight, 60);
    // The 1460 pixels below the 40-pixel header give 24 hours of 60 pixels. The 20 pixels left
    // over are added to the header.
    EXPECT_EQ(view->Geometry().headerHeight, 40 + 1460 % 24);
    EXPECT_FALSE(view->Geometry().canZoomOut);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(view->Geometry().scrollPos, 0);
}

TEST_F(WeekCtrlTest, ZoomAndPositionAreReadAtCreationAndWrittenBack)
{
    struct Case
    {
        const char *what;
        bool stored;
        int zoom, position;  // stored before
        int height;          // of the client
        int readZoom, readPosition;
    };
    // Zoom levels outside the table fall back to 5. Positions are clamped to 0 through 216 at a
    // height of 400. When the whole day fits, the position is 0.
    const std::vector<Case> cases = {
        {"nothing stored", false, 0, 0, 400, 5, 72},
        {"stored values", true, 3, 100, 400, 3, 100},
        {"a zoom level outside the table", true, 12, 100, 400, 5, 100},
        {"a negative zoom level", true, -2, 100, 400, 5, 100},
        {"a position below the grid's top", true, 5, -40, 400, 5, 0},
        {"a position past the last page", true, 5, 100000, 400, 5, 216},
        {"zoom 0 in a client the day fits", true, 0, 72, 500, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no stored calendar keys.
        Platform::Settings().removePrefix(QStringLiteral("Calendar/"));
        if (c.stored)
            store(c.zoom, c.position);
        {
            auto view = shownView(800, c.height);
            EXPECT_EQ(view->Geometry().zoomLevel, c.readZoom);
            EXPECT_EQ(view->Geometry().scrollPos, c.readPosition);
        }
        // The view is gone here, so what it wrote on destruction is checked: the values it read,
        // after clamping.
        EXPECT_EQ(stored(), std::make_pair(c.readZoom, c.readPosition));
    }
    Platform::Settings().removePrefix(QStringLiteral("Calendar/"));
    {
        auto view = shownView(800, 400);
        view->verticalScrollBar()->setValue(150);
    }
    // A position set through the scroll bar is also written back.
    EXPECT_EQ(stored(), std::make_pair(5, 150));
}

TEST_F(WeekCtrlTest, ReloadShiftAndStepLoadTheShownDays)
{
    auto view = shownView(800, 400);
    EXPECT_EQ(view->DayCount(), 1);
    view->SetWeekMode(true);
    EXPECT_EQ(view->DayCount(), 7);

    // Sunday 29 March 2026, weeks from Monday: 23 to 29 March, the day
    // after read too.
    host.daysRead.clear();
    view->Reload();
    EXPECT_EQ(view->ShownDays().First(), QDate(2026, 3, 23));
    EXPECT_EQ(view->ShownDays().Last(), QDate(2026, 3, 29));
    // Seven shown days plus the day after, which is also loaded into the cache.
    EXPECT_EQ(host.daysRead.size(), 8u);
    EXPECT_EQ(host.daysRead.back(), QDate(2026, 3, 30));
    EXPECT_EQ(view->Caption(), config.FormatDateRange(QDate(2026, 3, 23), QDate(2026, 3, 29)));
    EXPECT_TRUE(host.cache.IsCached(QDate(2026, 3, 30)));

    // Inside the week nothing moves and nothing is read.
    host.current = QDate(2026, 3, 25);
    host.daysRead.clear();
    view->Reload();
    EXPECT_EQ(view->ShownDays().First(), QDate(2026, 3, 23));
    EXPECT_TRUE(host.daysRead.empty());

    // The next week reads the days that enter only.
    host.current = QDate(2026, 4, 1);
    view->ShiftDays(7);
    EXPECT_EQ(view->ShownDays().First(), QDate(2026, 3, 30));
    // 30 March was already cached as "the day after", so only the other seven days are read.
    EXPECT_EQ(host.daysRead,
              (std::vector<QDate>{QDate(2026, 3, 31), QDate(2026, 4, 1), QDate(2026, 4, 2), QDate(2026, 4, 3),
                                  QDate(2026, 4, 4), QDate(2026, 4, 5), QDate(2026, 4, 6)}));
    host.daysRead.clear();
    view->StepBack();
    // One day back shows 29 March to 4 April. All of these days are cached, so nothing is read.
    EXPECT_EQ(view->ShownDays().First(), QDate(2026, 3, 29));
    EXPECT_EQ(view->ShownDays().Last(), QDate(2026, 4, 4));
    EXPECT_TRUE(host.daysRead.empty());

    // One day: the current date, in the long form.
    view->SetWeekMode(false);
    host.current = QDate(2026, 10, 25);
    view->Reload();
    EXPECT_EQ(view->ShownDays().First(), QDate(2026, 10, 25));
    EXPECT_EQ(view->Caption(), config.FormatOleDate(QDate(2026, 10, 25), true));
    view->StepForward();
    EXPECT_EQ(view->ShownDays().First(), QDate(2026, 10, 26));
    EXPECT_EQ(view->Caption(), config.FormatOleDate(QDate(2026, 10, 26), true));
    EXPECT_TRUE(host.cache.IsCached(QDate(2026, 10, 26)));

    // The running entry, started the day before, is on screen once its
    // day has begun.
    host.runningId = 12;
    host.runningStart = QDateTime(QDate(2026, 10, 25), QTime(9, 0)).toSecsSinceEpoch();
    // The entry started at 9:00 on 25 October, but the view shows 26 October. At 23:00 on the 25th
    // that day has not begun. At 10:00 on the 26th it has.
    Platform::Clock::setFixedNow(QDateTime(QDate(2026, 10, 25), QTime(23, 0)).toSecsSinceEpoch());
    EXPECT_FALSE(view->IsRunningEntryVisible());
    Platform::Clock::setFixedNow(QDateTime(QDate(2026, 10, 26), QTime(10, 0)).toSecsSinceEpoch());
    EXPECT_TRUE(view->IsRunningEntryVisible());
    host.runningId = -1;
    // A running id of -1 means that no entry is running.
    EXPECT_FALSE(view->IsRunningEntryVisible());
}
