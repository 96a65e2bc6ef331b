// The project-tracking window: its layout, the commands' states, the
// context menu, and dragging rows over the tree {A{A1{A11}}, B} with an
// activity row under A and one under A1, over a database of the test's own.
#include "../timeentry/EditorFixture.h"
#include "CForecastGridCtrl.h"
#include "CForecastHost.h"
#include "CGanttCtrl.h"
#include "CSplitterControl.h"
#include "CViewForecast.h"
#include "ForecastSettings.h"
#include "ForecastViewRules.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RichMessageBoxDialog.h"
#include "Texts.h"
#include "WidgetIds.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextLayout>
#include <array>
#include <vector>
#include <functional>

namespace {

using Rules = ForecastViewRules;

// The expected rectangles follow from a 100-pixel window with a 20-pixel toolbar, so every pane
// sits at y 20 with height 80. The splitter is 6 pixels wide, and its left edge is 3 pixels before
// the position. For example, width 1000 and ratio 0.70 give position 700, so the grid is 697 wide,
// the bar spans 697 to 702, and the chart runs from 703 for the remaining 297.
TEST(ForecastViewRulesTest, LayoutKeepsTheSplitterInsideNarrowAndWideWindows)
{
    struct Case
    {
        int width;
        double ratio;
        QRect splitter;
        int gridWidth;
        int chartLeft;
        int chartWidth;
    };
    // In the first case the position of 105 is raised towards the 200 minimum but capped at 150 -
    // 6 = 144. That yields a 141-wide grid and a 3-pixel chart.
    const Case cases[] = {
        // The 200-pixel minimum yields to the width - 6 maximum.
        {150, 0.70, QRect(141, 20, 6, 80), 141, 147, 3},
        {1000, 0.70, QRect(697, 20, 6, 80), 697, 703, 297},
        // Below the minimum: 200.
        {1000, 0.10, QRect(197, 20, 6, 80), 197, 203, 797},
        // A ratio of 1 takes the width up to the maximum.
        {1000, 1.00, QRect(991, 20, 6, 80), 991, 997, 3},
    };
    // SCOPED_TRACE labels each failure with the case's width, because the loop body is shared by
    // every case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const Rules::tLayout layout = Rules::Layout(c.width, 100, 20, c.ratio, true);
        EXPECT_EQ(layout.toolbar, QRect(0, 0, c.width, 20));
        EXPECT_EQ(layout.splitter, c.splitter);
        EXPECT_EQ(layout.grid, QRect(0, 20, c.gridWidth, 80));
        EXPECT_EQ(layout.chart, QRect(c.chartLeft, 20, c.chartWidth, 80));
        EXPECT_EQ(layout.minimum, 200);
        EXPECT_EQ(layout.maximum, c.width - 6);
    }
    // With the chart hidden, the grid takes the full width and height under the toolbar, and both
    // the splitter and the chart rectangles are empty.
    const Rules::tLayout hidden = Rules::Layout(150, 100, 20, 0.7, false);
    EXPECT_EQ(hidden.grid, QRect(0, 20, 150, 80));
    EXPECT_TRUE(hidden.splitter.isEmpty());
    EXPECT_TRUE(hidden.chart.isEmpty());
}

TEST(ForecastViewRulesTest, StoredRatiosOutOfRangeAreClampedOrDefaulted)
{
    // Settings are stored as whole per cent. Values above 100 are clamped to a ratio of 1.0.
    EXPECT_DOUBLE_EQ(Rules::RatioFromSetting(150), 1.0);
    EXPECT_DOUBLE_EQ(Rules::RatioFromSetting(100), 1.0);
    EXPECT_DOUBLE_EQ(Rules::RatioFromSetting(45), 0.45);
    // A stored value of zero or below is treated as unset and falls back to the 0.70 default, not
    // to a ratio of 0.
    EXPECT_DOUBLE_EQ(Rules::RatioFromSetting(0), 0.70);
    EXPECT_DOUBLE_EQ(Rules::RatioFromSetting(-20), 0.70);
    // 0.669 becomes 66, not 67, so the conversion back to per cent truncates rather than rounds.
    EXPECT_EQ(Rules::RatioToSetting(0.669), 66);
}

// A host stub that logs every call the view makes into public vectors, so tests can compare exact
// argument lists. Each bool override returns false.
class RecordingHost : public CForecastHost
{
public:
    bool EditNode(const CProject &node) override
    {
        edited.emplace_back(node.ProjectId(), node.ActivityId());
        return false;
    }
    void ShowStatusText(const QString &text) override { status << text; }
    bool NewNode(int parentId, bool activity) override
    {
        added.emplace_back(parentId, activity);
        return false;
    }
    bool CopyProject(int projectId, int parentId, int referenceId, bool before) override
    {
        // The before flag is stored as 0 or 1 so that a copy fits one std::array of four ints:
        // project, parent, reference, before.
        copies.push_back({projectId, parentId, referenceId, before ? 1 : 0});
        return false;
    }
    void StartTask(int projectId, int activityId) override { started.emplace_back(projectId, activityId); }

    std::vector<std::pair<int, int>> edited;
    std::vector<std::pair<int, bool>> added;
    std::vector<std::array<int, 4>> copies;
    std::vector<std::pair<int, int>> started;
    QStringList status;
};

// Builds a fresh database per test with projects A, A1 under A, A11 under A1, and B, plus activity
// rows for Dév under A and Test under A1. It then shows a real CViewForecast sized 1200 by 500
// over that store.
class ViewForecastTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        addUser();
        a = saveProject(QStringLiteral("A"));
        a1 = saveProject(QStringLiteral("A1"), a);
        a11 = saveProject(QStringLiteral("A11"), a1);
        b = saveProject(QStringLiteral("B"));
        dev = saveActivity(QStringLiteral("Dév"));
        test = saveActivity(QStringLiteral("Test"));
        // Forecast rows tying an activity to a project are what create the activity rows under A
        // and A1 in the grid.
        saveRow(a, dev);
        saveRow(a1, test);
        // reload() runs after all the writes, so the store the view reads holds the whole tree
        // before the view is built.
        reload();
        // The presenter replaces the real popup. It only counts requests and returns nullptr, so
        // building or opening a context menu never blocks the test in a modal loop.
        CViewForecast::SetMenuPresenter([this](QMenu &, const QPoint &) {
            ++menusShown;
            return nullptr;
        });
        // The view is created after the presenter is installed, and TearDown destroys it before
        // clearing the presenter, so the view never runs without the stub.
        view = std::make_unique<CViewForecast>(&host, nullptr, nullptr, &store);
        ForecastGridModel::tData &data = view->Grid()->Model().Data();
        // The forecast computation and the real-time check are stubbed, so a refresh runs without
        // the scheduling code and with a fixed answer of no real-time mode.
        data.computeForecast = [] { return tForecastRun(); };
        data.realTime = [] { return false; };
        view->resize(1200, 500);
        view->show();
        // Row rectangles and hit tests need real geometry, which the window only has once it is
        // exposed. The Refresh that follows fills the grid from the store.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->Refresh(true, false, false);
    }
    void TearDown() override
    {
        view.reset();
        CViewForecast::SetMenuPresenter({});
        EditorFixture::TearDown();
    }
    void saveRow(int project, int activity)
    {
        tForecast row;
        row.IdProject = project;
        row.IdActivity = activity;
        // Each row is saved through its own CBdD; a failed save aborts the test before the tree is
        // used.
        CBdD db;
        ASSERT_TRUE(db.SaveProject(nullptr, &row));
    }
    CProject *node(int project, int activity = -2) const
    {
        // -2 is the sentinel for "no activity" and selects the project node itself. Note that
        // FindNode takes the activity first and the project second.
        return activity == -2 ? store.GetNode(project) : store.FindNode(activity, project);
    }
    // The same -2 sentinel is passed through to FindRow, so rowOf(a) is A's project row and
    // rowOf(a, dev) is its Dév activity row.
    int rowOf(int project, int activity = -2) const { return view->Grid()->Model().FindRow(project, activity); }
    // A point of the grid on the row's name text, or right of it.
    QPoint at(int row, bool onText, bool upper) const
    {
        CForecastGridCtrl *grid = view->Grid();
        // RowRect is in viewport coordinates; adding the viewport's offset converts it to the grid
        // widget's coordinates that HitTestName scans.
        const QRect r = grid->RowRect(row).translated(grid->viewport()->geometry().topLeft());
        // Staying 2 pixels inside the top or bottom edge picks the upper or lower half of the row,
        // which the drop rules tell apart.
        const int y = upper ? r.top() + 2 : r.bottom() - 2;
        // Scan for the first point on the text, or the first after it.
        for (int x = 0; x < grid->width(); ++x) {
            // The first x that hits the row's name cell with the wanted onText flag wins. The
            // returned point is nudged 2 pixels into the text, or 10 pixels past the point where
            // the off-text area starts.
            const CForecastGridCtrl::tNameHit hit = grid->HitTestName(QPoint(x, y));
            if (!hit.item)
                continue;
            if (onText && hit.onText)
                return QPoint(x + 2, y);
            if (!onText && !hit.onText)
                return QPoint(x + 10, y);
        }
        // A row whose name cell is never hit with the wanted flag fails the test here and returns
        // a null point.
        ADD_FAILURE() << "no such point in row " << row;
        return QPoint();
    }
    // A payload for dragging a project row: only the id and the kind are set.
    static DragInfo project(int id)
    {
        DragInfo info;
        info.id = id;
        info.kind = DragKind::ForecastProject;
        return info;
    }
    // A payload for an activity row: id holds the project and secondId holds the activity.
    static DragInfo activityRow(int projectId, int activityId)
    {
        DragInfo info;
        info.id = projectId;
        info.secondId = activityId;
        info.kind = DragKind::ProjectActivity;
        return info;
    }
    QStringList menuTexts(const QMenu &menu) const
    {
        QStringList texts;
        for (QAction *action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // Submenus are reported by their popup key, such as the negative keys checked below. Plain
    // items are reported by their command id, and separators are dropped.
    static QList<int> commandIds(const QMenu &menu)
    {
        QList<int> ids;
        for (QAction *action : menu.actions()) {
            int key = 0;
            if (action->menu() && WidgetIds::PopupKey(action->menu(), key))
                ids << key;
            else if (!action->isSeparator())
                ids << WidgetIds::CommandId(action);
        }
        return ids;
    }

    RecordingHost host;
    std::unique_ptr<CViewForecast> view;
    int a = -1, a1 = -1, a11 = -1, b = -1, dev = -1, test = -1;
    int menusShown = 0;
};

TEST_F(ViewForecastTest, DropEffectsFollowTheTreeAndTheKeys)
{
    // Row 0 is the total row, so cases aimed at it pass 0 instead of a rowOf lookup.
    const int total = 0;
    struct Case
    {
        const char *what;
        DragInfo dragged;
        int row;
        bool onText;
        bool upper;
        bool ctrl;
        int effect;
    };
    // Each case drags a payload to a point found by at() and expects the exact effect value. In
    // the last case, id 9999 is not in the store.
    const Case cases[] = {
        {"onto a descendant", project(a), rowOf(a11), true, true, false, 0},
        {"right of a descendant", project(a), rowOf(a11), false, true, false, 0},
        {"onto its own activity row", project(a), rowOf(a, dev), true, true, false, 0},
        {"an activity onto another project's row", activityRow(a, dev), rowOf(b), true, true, false, 0},
        {"an activity onto its sibling", activityRow(a, dev), rowOf(a1), true, false, false, 16},
        {"a sub-project right of the total row", project(a1), total, false, false, false, 2},
        {"a sub-project right of the total row, Ctrl", project(a1), total, false, false, true, 32},
        {"a top-level project right of the total row", project(b), total, false, false, false, 0},
        {"onto itself", project(b), rowOf(b), true, true, false, 0},
        {"onto itself with Ctrl, upper half", project(b), rowOf(b), true, true, true, 64},
        {"onto itself with Ctrl, lower half", project(b), rowOf(b), true, false, true, 128},
        {"before another project", project(b), rowOf(a1), true, true, false, 8},
        {"after another project", project(b), rowOf(a1), true, false, false, 16},
        {"into another project", project(b), rowOf(a1), false, true, false, 2},
        {"into its own parent", project(a11), rowOf(a1), false, true, false, 0},
        {"into its own parent with Ctrl", project(a11), rowOf(a1), false, true, true, 32},
        {"a project gone from the store", project(9999), rowOf(b), true, true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // rowOf returns a negative row when the row is missing, and at() cannot handle that, so
        // the case stops here.
        ASSERT_GE(c.row, 0);
        EXPECT_EQ(view->EffectAt(c.dragged, c.ctrl, at(c.row, c.onText, c.upper)), c.effect);
    }
    // Another kind of payload offers nothing.
    DragInfo other = project(b);
    other.kind = DragKind::Project;
    EXPECT_EQ(view->EffectAt(other, false, at(rowOf(a1), false, true)), 0);
}

TEST_F(ViewForecastTest, DropMovesWhatWasOfferedAndCtrlOpensTheCopy)
{
    // Nothing offered: nothing done.
    view->DropAt(project(a), false, at(rowOf(a11), false, true));
    EXPECT_EQ(node(a)->GetParent(), store.GetRoot());

    // B dropped to the right of A1's name, in the upper half, becomes A1's child, and no question
    // is asked because the grid is unsorted.
    view->DropAt(project(b), false, at(rowOf(a1), false, true));
    EXPECT_EQ(node(b)->GetParent(), node(a1));
    EXPECT_TRUE(boxes.AskedBoxes().empty());

    // The move changed the tree, so the grid is refreshed before rows are looked up again.
    view->Refresh(true, false, false);
    view->DropAt(project(b), true, at(rowOf(a), true, false));
    ASSERT_EQ(host.copies.size(), 1u);
    // Ctrl on the lower half of A's text makes no move; it reaches the host's copy with parent -1,
    // reference A and before 0.
    EXPECT_EQ(host.copies[0], (std::array<int, 4>{b, -1, a, 0}));
    view->DropAt(project(b), true, at(0, false, false));
    ASSERT_EQ(host.copies.size(), 2u);
    // Ctrl to the right of the total row's name gives a copy with neither a parent nor a
    // reference.
    EXPECT_EQ(host.copies[1], (std::array<int, 4>{b, -1, -1, 0}));
}

TEST_F(ViewForecastTest, ASortedGridAsksBeforeAMove)
{
    // Sorting on column 0 sets SortId to 0. A drop then has to ask before moving, which the queued
    // answers below drive.
    view->Grid()->SortOn(0, false);
    ASSERT_EQ(view->Grid()->Model().SortId(), 0);
    // Cancel: nothing moves, the sort stays.
    boxes.Push(MessageBoxAnswer::Cancel);
    view->DropAt(project(b), false, at(rowOf(a1), false, true));
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(630));
    // The question as its box shows it: the "?" ends its line at every width
    // the text may wrap at, never alone at the start of the last one.
    {
        const MessageBoxAnswers::Asked &asked = boxes.AskedBoxes()[0];
        EXPECT_FALSE(asked.text.contains(QStringLiteral(" ?"))) << asked.text.toStdString();
        // The box is rebuilt from the recorded type, text and caption, so the wrapping checked
        // below is the wrapping the user sees.
        RichMessageBoxDialog box(view.get(), asked.type, asked.text, asked.caption, MessageBoxParams());
        box.show();
        // The label found under object name "1001" must show the question text unchanged, or the
        // layout check would test other text.
        const QLabel *label = box.findChild<QLabel *>(QStringLiteral("1001"));
        ASSERT_NE(label, nullptr);
        ASSERT_EQ(label->text(), asked.text);
        // Its lines as the label breaks them.
        const QString text = QString(label->text()).replace(u'\n', QChar(QChar::LineSeparator));
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        std::vector<int> markFirst; // the widths where a line starts with the "?"
        // Every width from 120 pixels up to the label's own width is laid out, so a stray "?" at
        // any single width fails the test.
        for (int width = 120; width <= label->width(); ++width) {
            QTextLayout layout(text, label->font());
            layout.setTextOption(wrap);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                // A line counts as starting with the mark when its text, trimmed of spaces, begins
                // with "?".
                if (text.mid(line.textStart(), line.textLength()).trimmed().startsWith(u'?'))
                    markFirst.push_back(width);
            }
            layout.endLayout();
        }
        EXPECT_TRUE(markFirst.empty()) << "a line starts with the \"?\" at " << markFirst.size()
                                       << " widths, the first " << (markFirst.empty() ? 0 : markFirst.front()) << " px";
    }
    // After Cancel, B is still at top level and the sort id is still 0.
    EXPECT_EQ(node(b)->GetParent(), store.GetRoot());
    EXPECT_EQ(view->Grid()->Model().SortId(), 0);
    // Yes: the store's order first, then the move.
    boxes.Push(MessageBoxAnswer::Yes);
    view->DropAt(project(b), false, at(rowOf(a1), false, true));
    // Answering Yes drops the sort, shown by SortId -1, before B is moved under A1.
    EXPECT_EQ(view->Grid()->Model().SortId(), -1);
    EXPECT_EQ(node(b)->GetParent(), node(a1));
}

TEST_F(ViewForecastTest, TheTotalRowsMenuOffersNoRowCommands)
{
    view->Grid()->SetSelectedRow(0);
    std::unique_ptr<QMenu> menu = view->BuildContextMenu();
    const QList<int> ids = commandIds(*menu);
    // None of these command ids or popup keys may appear for the total row.
    for (int gone : {32789, 32791, 33145, 32997, 33060, 32787, -2, -3, -4, -7, 33136})
        EXPECT_FALSE(ids.contains(gone)) << gone;
    // The exact list also fixes the order: two commands, then two popups, with no separator
    // anywhere.
    EXPECT_EQ(ids, (QList<int>{32784, 32785, -5, -6}));
    for (QAction *action : menu->actions())
        EXPECT_FALSE(action->isSeparator());
    // Every item has its text, in the pop-ups too.
    std::function<void(const QMenu &)> texts = [&texts](const QMenu &m) {
        for (QAction *action : m.actions()) {
            if (action->isSeparator())
                continue;
            EXPECT_FALSE(action->text().isEmpty()) << WidgetIds::CommandId(action);
            if (action->menu())
                texts(*action->menu());
        }
    };
    texts(*menu);
}

TEST_F(ViewForecastTest, AnActivityWithTasksCannotBeDeletedFromItsMenu)
{
    // Recorded task time on A's Dév row is what removes command 32791 and command 33145 from that
    // row's menu.
    store.AddTaskStatistics(a, dev, 2, 3600, 0, 3600);
    view->Grid()->SetSelectedRow(rowOf(a, dev));
    std::unique_ptr<QMenu> menu = view->BuildContextMenu();
    const QList<int> ids = commandIds(*menu);
    EXPECT_FALSE(ids.contains(32791));
    EXPECT_FALSE(ids.contains(33145));
    EXPECT_TRUE(ids.contains(32789));
    EXPECT_TRUE(ids.contains(-2));
    // The popup with key -2 is found among the top-level items; it must offer one item, checked,
    // with text 142.
    QMenu *types = nullptr;
    for (QAction *action : menu->actions()) {
        int key = 0;
        if (action->menu() && WidgetIds::PopupKey(action->menu(), key) && key == -2)
            types = action->menu();
    }
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->actions().size(), 1);
    EXPECT_EQ(types->actions()[0]->text(), Platform::Texts::get(142));
    EXPECT_TRUE(types->actions()[0]->isChecked());

    // A project with sub-projects has the planning mode; its status is
    // checked and its type's item.
    view->Grid()->SetSelectedRow(rowOf(a));
    // A is rebuilt separately because it has a sub-project, and its menu must also hold popup -7
    // and command 32791.
    menu = view->BuildContextMenu();
    EXPECT_TRUE(commandIds(*menu).contains(-7));
    EXPECT_TRUE(commandIds(*menu).contains(32791));
}

TEST_F(ViewForecastTest, CommandsAreEnabledAndCheckedByTheViewsState)
{
    // A default view state: no row selected and filter mode at its default.
    Rules::tViewState state;
    EXPECT_FALSE(Rules::CommandState(32789, state).enabled);
    EXPECT_TRUE(Rules::CommandState(32784, state).enabled);
    EXPECT_TRUE(Rules::CommandState(33006, state).checked);
    // Changing the filter mode moves the check mark from command 33006 to command 33008.
    state.filterMode = 2;
    EXPECT_FALSE(Rules::CommandState(33006, state).checked);
    EXPECT_TRUE(Rules::CommandState(33008, state).checked);
    state.sortId = 40; // out of range counts as the store's order
    EXPECT_TRUE(Rules::CommandState(33103, state).checked);
    state.showActivities = false;
    EXPECT_FALSE(Rules::CommandState(32785, state).enabled);
    state.chartShown = false;
    state.canZoomIn = true;
    EXPECT_FALSE(Rules::CommandState(33037, state).enabled);
    EXPECT_FALSE(Rules::CommandState(33137, state).enabled);

    // A completed parent: the child's status is imposed.
    CProject *parent = node(a1);
    parent->Forecast().Status = tForecast::StatusCompleted;
    state.node = node(a11);
    state.rowSelected = true;
    EXPECT_FALSE(Rules::CommandState(33061 + 3, state).enabled);
    // A11 has no children, so command 33140 is disabled for it.
    EXPECT_FALSE(Rules::CommandState(33140, state).enabled); // no children
    state.node = parent;
    // On the completed parent, command 33061 + 4 is both enabled and checked, and command 33140 is
    // checked.
    EXPECT_TRUE(Rules::CommandState(33061 + 4, state).enabled);
    EXPECT_TRUE(Rules::CommandState(33061 + 4, state).checked);
    EXPECT_TRUE(Rules::CommandState(33140, state).checked);
}

TEST_F(ViewForecastTest, TheSplitterAndTheChartsVisibilityAreKept)
{
    // Width 150 repeats the narrow layout case: the splitter's 144 maximum wins over the 200
    // minimum.
    view->resize(150, 300);
    const QRect bar = view->Splitter()->geometry();
    EXPECT_EQ(bar.left(), 141);
    EXPECT_EQ(bar.right(), 146);
    EXPECT_EQ(view->Grid()->width(), 141);
    EXPECT_EQ(view->Chart()->width(), 3);

    view->resize(1000, 300);
    // Command 33034 toggles the chart. Hiding it gives the grid the full 1000 pixels, stores
    // ShowGantt as 0 and disables command 33137.
    ASSERT_TRUE(view->OnCommand(33034));
    EXPECT_FALSE(view->Chart()->isVisible());
    EXPECT_EQ(view->Grid()->width(), 1000);
    EXPECT_EQ(ForecastSettings::ReadInt(u"ShowGantt", 1), 0);
    EXPECT_FALSE(view->Action(33137)->isEnabled());
    ASSERT_TRUE(view->OnCommand(33034));
    EXPECT_TRUE(view->Chart()->isVisible());

    // The splitter's move becomes the ratio, written in per cent.
    emit view->Splitter()->moved(view->Splitter()->Id(), -100);
    // The bar was at 700 for ratio 0.70. Moving it by -100 gives 600 of 1000, so the ratio is 0.6,
    // the grid is 597 wide, and 60 is stored.
    EXPECT_NEAR(view->Ratio(), 0.6, 0.0001);
    EXPECT_EQ(view->Grid()->width(), 597);
    EXPECT_EQ(ForecastSettings::ReadInt(u"Pos Splitter", 0), 60);
    // A stored value above 100 counts as 100.
    ForecastSettings::WriteInt(u"Pos Splitter", 150);
    // A second view built after the write reads the 150 per cent setting back as a ratio of 1.0.
    CViewForecast other(&host, nullptr, nullptr, &store);
    EXPECT_DOUBLE_EQ(other.Ratio(), 1.0);
}

TEST_F(ViewForecastTest, DeleteAsksAndFailedWritesAreTold)
{
    // A project with sub-projects: 567, remembered as 6; No keeps it.
    view->Grid()->SetSelectedRow(rowOf(a));
    boxes.Push(MessageBoxAnswer::No);
    ASSERT_TRUE(view->OnCommand(32791));
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text,
              Platform::Formatter::sprintf(Platform::Texts::get(567), {node(a)->GetFullName()}));
    EXPECT_NE(node(a), nullptr);

    // A write that fails: 226, the store as it was.
    view->Grid()->SetSelectedRow(rowOf(b));
    {
        // While the held file is alive, the delete cannot be written. Its scope ends before the
        // checks, so later writes succeed.
        HeldFile held(path);
        // The answers are consumed in order: Yes confirms the delete, and Ok dismisses the error
        // box.
        boxes.Push(MessageBoxAnswer::Yes);
        boxes.Push(MessageBoxAnswer::Ok);
        view->OnCommand(32791);
    }
    // Three boxes in all: the earlier No, the confirmation, and the error with text 226.
    ASSERT_EQ(boxes.AskedBoxes().size(), 3u);
    EXPECT_EQ(boxes.AskedBoxes()[2].text, Platform::Texts::get(226));
    EXPECT_NE(node(b), nullptr);
    // The database row of B is still there, not just the node in the store.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Projets WHERE Id=%1").arg(b)), 1);

    // An activity row: the forecast row is initialised instead.
    view->Grid()->SetSelectedRow(rowOf(a, dev));
    boxes.Push(MessageBoxAnswer::Yes);
    ASSERT_TRUE(view->OnCommand(32791));
    EXPECT_EQ(boxes.AskedBoxes().back().text, Platform::Texts::get(22205));
}

TEST_F(ViewForecastTest, EditorAddAndResumeGoThroughTheHost)
{
    // A1's Test row is selected, so all three host calls carry A1 and Test; the add call also
    // carries true.
    view->Grid()->SetSelectedRow(rowOf(a1, test));
    ASSERT_TRUE(view->OnCommand(32789));
    ASSERT_TRUE(view->OnCommand(32997));
    ASSERT_TRUE(view->OnCommand(32785));
    EXPECT_EQ(host.edited, (std::vector<std::pair<int, int>>{{a1, test}}));
    EXPECT_EQ(host.started, (std::vector<std::pair<int, int>>{{a1, test}}));
    EXPECT_EQ(host.added, (std::vector<std::pair<int, bool>>{{a1, true}}));
    // The total row: only the add commands, at the top.
    view->Grid()->SetSelectedRow(0);
    // On the total row command 32789 returns false, while command 32784 reaches the host with
    // parent -1 and false.
    EXPECT_FALSE(view->OnCommand(32789));
    ASSERT_TRUE(view->OnCommand(32784));
    EXPECT_EQ(host.added.back(), (std::pair<int, bool>{-1, false}));
    // A double click edits the row.
    const QRect r = view->Grid()->RowRect(rowOf(b));
    QTest::mouseDClick(view->Grid()->viewport(), Qt::LeftButton, {}, r.center());
    // The double-clicked project row reaches the host with activity -2.
    EXPECT_EQ(host.edited.back(), (std::pair<int, int>{b, -2}));
}

TEST_F(ViewForecastTest, DraggingNearTheEdgesScrollsTheGrid)
{
    CForecastGridCtrl *grid = view->Grid();
    const QPoint offset = grid->viewport()->geometry().topLeft();
    const QRect first = grid->RowRect(grid->FirstVisibleRow());
    // One pixel below the top of the first visible row starts the scroll timer upwards with a 200
    // ms interval.
    view->UpdateDragScroll(first.topLeft() + offset + QPoint(5, 1));
    EXPECT_TRUE(view->ScrollTimer().isActive());
    EXPECT_TRUE(view->ScrollsUp());
    EXPECT_EQ(view->ScrollTimer().interval(), 200);
    // Two pixels above the viewport's bottom edge keeps the timer running but reverses the
    // direction.
    view->UpdateDragScroll(QPoint(5, offset.y() + grid->viewport()->height() - 2));
    EXPECT_TRUE(view->ScrollTimer().isActive());
    EXPECT_FALSE(view->ScrollsUp());
    // A point two rows down, away from both edges, stops the timer.
    view->UpdateDragScroll(first.center() + offset + QPoint(0, first.height() * 2));
    EXPECT_FALSE(view->ScrollTimer().isActive());
    // Leaving the drag stops a timer that the point near the top had just restarted.
    view->UpdateDragScroll(first.topLeft() + offset + QPoint(5, 1));
    view->DragLeave();
    EXPECT_FALSE(view->ScrollTimer().isActive());
}

TEST_F(ViewForecastTest, TheFilterMenuIsTranslatedAndRunsTheCommands)
{
    QMenu menu;
    view->FillFilterMenu(&menu);
    QStringList texts = menuTexts(menu);
    // The first and last texts are the French labels, so the menu is built from the translated
    // strings.
    EXPECT_EQ(texts.first(), QStringLiteral("Afficher tout"));
    EXPECT_EQ(texts.last(), QStringLiteral("Trier"));
    // Triggering command 33009 straight from the menu must reach the model and set hideCompleted.
    for (QAction *action : menu.actions()) {
        if (WidgetIds::CommandId(action) == 33009)
            action->trigger();
    }
    EXPECT_TRUE(view->Grid()->Model().hideCompleted);
}

} // namespace

// The row of a deleted activity, there for the time its entries counted,
// is named as deleted; no task starts from it and it is not dragged (a
// drop on the calendar would make an entry of it), as a live activity's
// row still does.
TEST_F(ViewForecastTest, NothingIsBookedFromADeletedActivitysRow)
{
    const int travel = saveActivity(QStringLiteral("Déplacement"));
    // The task is inserted with SQL before the activity is deleted, so the deleted activity still
    // has time counted under B.
    exec(Platform::Formatter::sprintf(u"insert into Taches (Debut, Fin, IdProjet, IdActivite, Facture, "
                                      u"IdTauxHoraire, Deleted) values (1700000000, 1700003600, %d, %d, 0, -1, 0)",
                                      {b, travel}));
    ASSERT_TRUE(CBdD().DeleteActivity(travel));
    reload();
    // After reload and refresh, the row of the deleted activity is still shown under B, and its
    // name carries the deleted marker.
    view->Refresh(true, false, false);
    const int deletedRow = rowOf(b, travel);
    ASSERT_GE(deletedRow, 0);
    EXPECT_EQ(view->Grid()->GetCellText(0, view->Grid()->Item(deletedRow)),
              QStringLiteral("Déplacement (activité supprimée)"));
    const int liveRow = rowOf(a, dev);
    ASSERT_GE(liveRow, 0);

    // The rules are checked on a hand-built state with only the node and rowSelected set, apart
    // from the view.
    Rules::tViewState state;
    state.rowSelected = true;
    state.node = node(b, travel);
    EXPECT_FALSE(Rules::CommandState(Rules::CmdResumeNow, state).enabled);
    EXPECT_TRUE(Rules::CommandState(Rules::CmdEdit, state).enabled);
    state.node = node(a, dev);
    EXPECT_TRUE(Rules::CommandState(Rules::CmdResumeNow, state).enabled);

    DragInfo info;
    // DragInfoOfRow refuses the deleted activity's row and accepts Dév's live row under A.
    EXPECT_FALSE(view->DragInfoOfRow(deletedRow, false, info));
    EXPECT_TRUE(view->DragInfoOfRow(liveRow, false, info));

    view->Grid()->SetSelectedRow(deletedRow);
    // Running the command on the deleted row reaches no host method; the live row still starts A
    // with Dév.
    view->OnCommand(Rules::CmdResumeNow);
    EXPECT_TRUE(host.started.empty());
    view->Grid()->SetSelectedRow(liveRow);
    view->OnCommand(Rules::CmdResumeNow);
    EXPECT_EQ(host.started, (std::vector<std::pair<int, int>>{{a, dev}}));
}

// The row of a deleted project, and its activity rows, only show the time
// its entries counted: no command of a row applies to them (no edit, no
// delete, no copy, no start, no plan, no sub-project or activity added
// below), a double click edits nothing, they are not dragged (a drop on the
// calendar would make an entry of them) and nothing is dropped on them.
TEST_F(ViewForecastTest, NothingIsBookedOrPlannedFromADeletedProjectsRow)
{
    // Audit is a sub-project of A with one task on Dév, deleted after the task is written, so its
    // rows stay in the grid.
    const int gone = saveProject(QStringLiteral("Audit"), a);
    exec(Platform::Formatter::sprintf(u"insert into Taches (Debut, Fin, IdProjet, IdActivite, Facture, "
                                      u"IdTauxHoraire, Deleted) values (1700000000, 1700003600, %d, %d, 0, -1, 0)",
                                      {gone, dev}));
    ASSERT_TRUE(CBdD().DeleteProject(gone));
    reload();
    view->Refresh(true, false, false);
    const int deletedRow = rowOf(gone);
    const int deletedActivityRow = rowOf(gone, dev);
    ASSERT_GE(deletedRow, 0);
    ASSERT_GE(deletedActivityRow, 0);
    EXPECT_EQ(view->Grid()->GetCellText(0, view->Grid()->Item(deletedRow)), QStringLiteral("Audit (projet supprimé)"));

    Rules::tViewState state;
    state.rowSelected = true;
    // The deleted project is taken with GetDeletedNode, since the store's node lookup is for live
    // projects; its Dév child is covered too.
    for (const CProject *row : {store.GetDeletedNode(gone), store.GetDeletedNode(gone)->FindActivityChild(dev)}) {
        ASSERT_NE(row, nullptr);
        SCOPED_TRACE(row->ActivityId());
        state.node = row;
        // The rows may use none of these commands, including one status, one priority and one type
        // item, while refresh stays enabled.
        for (int id : {int(Rules::CmdEdit), int(Rules::CmdDelete), int(Rules::CmdCopyProject),
                       int(Rules::CmdResumeNow), int(Rules::CmdAddProject), int(Rules::CmdAddActivity),
                       int(Rules::CmdInitialise), int(Rules::CmdManual), int(Rules::CmdAutomatic),
                       Rules::CmdFirstStatus + 2, Rules::CmdFirstPriority + 1, Rules::CmdFirstType + 1})
            EXPECT_FALSE(Rules::CommandState(id, state).enabled) << id;
        EXPECT_TRUE(Rules::CommandState(Rules::CmdRefresh, state).enabled);
    }
    state.node = node(a);
    EXPECT_TRUE(Rules::CommandState(Rules::CmdEdit, state).enabled);

    DragInfo info;
    EXPECT_FALSE(view->DragInfoOfRow(deletedRow, false, info));
    EXPECT_FALSE(view->DragInfoOfRow(deletedActivityRow, false, info));
    // All eight combinations of text or not, upper or lower half, and Ctrl or not give no drop
    // effect on the deleted row.
    for (bool onText : {true, false})
        for (bool upper : {true, false})
            for (bool ctrl : {true, false})
                EXPECT_EQ(view->EffectAt(project(b), ctrl, at(deletedRow, onText, upper)), 0)
                    << onText << upper << ctrl;

    view->Grid()->SetSelectedRow(deletedRow);
    for (int id : {int(Rules::CmdEdit), int(Rules::CmdDelete), int(Rules::CmdResumeNow), int(Rules::CmdAddProject)})
        EXPECT_FALSE(view->OnCommand(id)) << id;
    // The signal is emitted directly, so only the view's handler is tested, not the mouse path.
    emit view->Grid()->rowDoubleClicked(deletedRow);
    EXPECT_TRUE(host.edited.empty());
    EXPECT_TRUE(host.started.empty());
    EXPECT_TRUE(host.added.empty());
    // Four live projects remain (A, A1, A11 and B), so none of the refused commands wrote to the
    // database.
    EXPECT_EQ(count(u"select count(*) from Projets where Deleted=0"), 4) << "nothing written";
}
