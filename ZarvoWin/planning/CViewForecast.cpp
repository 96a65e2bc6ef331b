/*
 * Shows projects and activities with their forecasts in a tree grid, with a Gantt chart to its
 * right behind a splitter and a toolbar above both. Toolbar buttons, the filter drop-down and the
 * context menu all send their command ids to OnCommand. OnCommand first checks the command against
 * ForecastViewRules::CommandState for a fresh ViewState snapshot, then acts on the grid's model,
 * the chart, the host or the database, and ends by refreshing the toolbar's states. Row drags
 * start in eventFilter, are judged by EffectAt through the rules' drop effect, and end in DropAt
 * as a copy through the host or a move in the project store. Whether the chart is shown and where
 * the splitter sits are read once at construction and written back after every toggle or splitter
 * move.
 */
#include "CViewForecast.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CClassToolBar.h"
#include "CForecastGridCtrl.h"
#include "CForecastHost.h"
#include "CGanttCtrl.h"
#include "CMyOleDropSource.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "CSplitterControl.h"
#include "CTranslationStore.h"
#include "CWaitCursor.h"
#include "ForecastColumns.h"
#include "ForecastImages.h"
#include "ForecastSettings.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "ProjectMenuSource.h"
#include "RememberedMessageBox.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "WidgetIds.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace {

using Rules = ForecastViewRules;

// Setting names for whether the chart is shown and for the splitter's position; LoadSettings reads
// both and SaveSettings writes both together.
constexpr QStringView ShowChartName = u"ShowGantt";
constexpr QStringView SplitterName = u"Pos Splitter";

// The toolbar's buttons: command, theme icon, the picture of ours where
// the theme has none, and the text of its prompt and tooltip.
struct ToolButton
{
    int id;
    const char *icon;
    // Null when the theme icon alone is used; with no fallback, a missing theme icon leaves the
    // button without a picture.
    const char *fallback;
    // A text whose first line is the status-bar prompt and whose second line, when present, is
    // both the button's label and its tooltip.
    Platform::TextId text;
};
// CreateToolBar adds the buttons in this order, and TranslateToolBar walks the same array, so
// every id here must also be a key of m_actions.
constexpr ToolButton ToolButtons[] = {
    {Rules::CmdColumns, "view-list-details", nullptr, 22200},
    {Rules::CmdFilterMenu, "view-filter", nullptr, 22201},
    {Rules::CmdRefresh, "view-refresh", nullptr, 22202},
    {Rules::CmdToggleChart, "gantt-chart", ":/pictures/gantt_toggle.svg", 22203},
    {Rules::CmdZoomOut, "zoom-out", nullptr, 33035},
    {Rules::CmdZoomIn, "zoom-in", nullptr, 33037},
    {Rules::CmdNow, "go-jump-today", nullptr, 22204},
};

// The texts of the project types, statuses 1..5 and priorities 1..5.
const Platform::TextId TypeTexts[] = {141, 554, 555, 551, 552, 556};
// Indexed by status - 1; BuildContextMenu gives status 0 its own item before these five, and
// PriorityTexts is used the same way for priorities.
const Platform::TextId StatusTexts[] = {583, 582, 542, 516, 558};
const Platform::TextId PriorityTexts[] = {507, 508, 509, 510, 511};

// The question the delete of an activity row asks instead.
constexpr Platform::TextId ResetActivityQuestion = 22205;

// The filter commands of menu 486, then the sort pop-up (key -1).
constexpr int FilterCommands[] = {Rules::CmdShowAll, Rules::CmdShowTicked, Rules::CmdTickRows, 0,
                                  Rules::CmdHideCompleted, Rules::CmdHideInactive};

// Function-local static shared by every view: empty by default, in which case ShowContextMenu runs
// the menu itself; SetMenuPresenter replaces it for all views at once.
CViewForecast::MenuPresenter &presenter()
{
    static CViewForecast::MenuPresenter p;
    return p;
}

// The commands shown with a check mark when they are the current choice.
bool IsChoice(int id)
{
    // Depends on each group's ids being contiguous in ForecastViewRules: any command whose id
    // falls inside one of these ranges becomes checkable in the context menu.
    return (id >= Rules::CmdShowAll && id <= Rules::CmdHideCompleted) || id == Rules::CmdHideInactive
           || (id >= Rules::CmdFirstStatus && id <= Rules::CmdLastType)
           || (id >= Rules::CmdDefaultOrder && id <= Rules::CmdLastSort) || id == Rules::CmdManual
           || id == Rules::CmdAutomatic;
}

// QString::section returns the whole text when it has no newline, so a one-line text is its own
// prompt.
QString promptOf(const QString &text)
{
    return text.section(u'\n', 0, 0);
}

// Example: "A\nB" gives "B", while "A" or "A\n" gives "A".
QString tooltipOf(const QString &text)
{
    const QString label = text.section(u'\n', 1, 1);
    return label.isEmpty() ? promptOf(text) : label;
}

} // namespace

// With no store given, the application's project store is used; every later store access goes
// through m_store.
CViewForecast::CViewForecast(CForecastHost *host, const ImageList *smallImages, QWidget *parent,
                             CProjectStore *store)
    : QWidget(parent)
    , m_host(host)
    , m_store(store ? store : CAppData::ProjectStore())
{
    // The grid is built and its columns loaded before the chart, because the chart is constructed
    // over the grid and reads its rows.
    m_grid = new CForecastGridCtrl(this, m_store);
    m_grid->SetSmallImageList(smallImages);
    m_grid->SetStateImageList(&ForecastImages::StateImages());
    m_grid->SetGridLines(true);
    m_grid->LoadColumns();
    m_chart = new CGanttCtrl(m_grid, host, this);
    m_chart->setObjectName(QString::number(ChartControlId));
    m_splitter = new CSplitterControl(this);
    // The initial rectangle is only a placeholder; DoLayout sets the real geometry and drag range
    // once the settings are loaded.
    m_splitter->Create(QRect(0, 0, Rules::SplitterWidth, 100), this);
    connect(m_splitter, &CSplitterControl::moved, this, [this](int, int delta) { OnSplitterMoved(delta); });
    CreateToolBar();

    // Should the grid be destroyed first, the chart is told to stop reading it. The connection
    // ends with the chart, which the destructor deletes before the grid goes.
    connect(m_grid, &QObject::destroyed, m_chart, [chart = m_chart] { chart->SetGrid(nullptr); });
    // The chart draws the rows the grid shows, so it repaints whenever the grid scrolls or its
    // current row moves.
    connect(m_grid, &CTreeGridCtrl::firstRowChanged, m_chart, [this] { m_chart->update(); });
    connect(m_grid, &CTreeGridCtrl::currentRowChanged, this, [this] {
        m_chart->update();
        UpdateCommandStates();
    });
    // Root rows, deleted project rows and a missing host leave a double-click without effect.
    connect(m_grid, &CTreeGridCtrl::rowDoubleClicked, this, [this](int row) {
        const CProject *node = m_grid->RowNode(row);
        if (node && !node->IsRoot() && !Rules::IsDeletedProjectRow(node) && m_host)
            m_host->EditNode(*node);
    });
    // The Delete key goes through OnCommand, so the same enabled check as the toolbar and menus
    // applies to it.
    connect(m_grid, &CTreeGridCtrl::deletePressed, this, [this] { OnCommand(Rules::CmdDelete); });
    // The viewport filter sees mouse presses, moves and context menus over the rows; the grid's
    // own filter sees context menus outside the viewport, such as over the header.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    setFocusProxy(m_grid);

    // Ticks only during a drag near the viewport's top or bottom edge; each tick scrolls once, and
    // the timer repeats until StopDragScroll.
    m_scrollTimer.setObjectName(QString::number(ScrollTimerId));
    m_scrollTimer.setInterval(ScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { OnScrollTimer(); });
    // Drops on the rows are reported to this view, which turns them into DragOver, DragLeave and
    // DropItem.
    new CInterfaceDropTarget(m_grid->viewport(), this);

    // Must come before the visibility and layout calls below, which read m_chartShown and m_ratio.
    LoadSettings();
    m_splitter->setVisible(m_chartShown);
    m_chart->setVisible(m_chartShown);
    DoLayout();
    UpdateCommandStates();
}

CViewForecast::~CViewForecast()
{
    // Stopped first so that no tick reaches a view that is partly torn down.
    m_scrollTimer.stop();
    // The chart goes first: it reads the grid while it closes.
    delete m_chart;
    m_chart = nullptr;
}

// ---------------------------------------------------------------------------
// Toolbar and layout
// ---------------------------------------------------------------------------

void CViewForecast::CreateToolBar()
{
    m_toolBar = new CClassToolBar(ToolBarId, this);
    // The toolbar asks this view to refresh its buttons' enabled and checked states.
    m_toolBar->SetStateUpdater([this] { UpdateCommandStates(); });
    // Watched for its Leave event, which clears the prompt left in the status bar by a hovered
    // button.
    m_toolBar->installEventFilter(this);
    for (const ToolButton &button : ToolButtons) {
        // The theme's icon wins; the bundled picture is used only when the theme has none.
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(button.icon));
        if (icon.isNull() && button.fallback)
            icon = QIcon(QString::fromLatin1(button.fallback));
        auto *action = new QAction(icon, QString(), this);
        action->setObjectName(QString::number(button.id));
        WidgetIds::SetCommandId(action, button.id);
        // m_actions is keyed by command id; TranslateToolBar and UpdateCommandStates find the
        // actions through it.
        m_actions.insert(button.id, action);
        // The filter button has no triggered handler. Its menu is rebuilt each time it opens, so
        // its check marks show the state at that moment.
        if (button.id == Rules::CmdFilterMenu) {
            // A button that drops the filter and sort menu down.
            auto *menu = new QMenu(this);
            menu->setObjectName(QString::number(FilterMenuId));
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillFilterMenu(menu); });
            action->setMenu(menu);
            m_toolBar->addAction(action);
            // widgetForAction only finds the button after addAction has created it; qobject_cast
            // gives null if that widget is not a QToolButton.
            m_filterButton = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(action));
            if (m_filterButton)
                m_filterButton->setPopupMode(QToolButton::InstantPopup);
            continue;
        }
        // Only the chart toggle is checkable; UpdateCommandStates keeps its check mark in step
        // with m_chartShown through the rules.
        action->setCheckable(button.id == Rules::CmdToggleChart);
        const int id = button.id;
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_toolBar->addAction(action);
    }
    // std::as_const keeps the range-for from detaching the implicitly shared Qt container.
    for (QAction *action : std::as_const(m_actions)) {
        connect(action, &QAction::hovered, this, [this, action] {
            if (m_host)
                m_host->ShowStatusText(action->statusTip());
        });
    }
    // Texts are set only after every action exists, because TranslateToolBar looks each one up by
    // id.
    TranslateToolBar();
}

// Also called by Retranslate; the label and tooltip take the second line of the text, the
// status-bar prompt the first.
void CViewForecast::TranslateToolBar()
{
    for (const ToolButton &button : ToolButtons) {
        QAction *action = m_actions.value(button.id);
        const QString text = Platform::Texts::get(button.text);
        action->setText(tooltipOf(text));
        action->setToolTip(tooltipOf(text));
        action->setStatusTip(promptOf(text));
    }
}

void CViewForecast::LoadSettings()
{
    // Any non-zero stored value shows the chart, and with nothing stored the default of 1 shows
    // it.
    m_chartShown = ForecastSettings::ReadInt(ShowChartName, 1) != 0;
    m_ratio = Rules::RatioFromSetting(ForecastSettings::ReadInt(SplitterName, 70));
}

void CViewForecast::SaveSettings() const
{
    // Both values are written on every save, so a toggle also rewrites the splitter position and a
    // splitter move also rewrites the toggle.
    ForecastSettings::WriteInt(ShowChartName, m_chartShown ? 1 : 0);
    ForecastSettings::WriteInt(SplitterName, Rules::RatioToSetting(m_ratio));
}

void CViewForecast::DoLayout()
{
    // Rules::Layout divides what is left below the toolbar between grid, splitter and chart, using
    // m_ratio as the grid's share of the width.
    const int toolbarHeight = m_toolBar->sizeHint().height();
    const Rules::tLayout layout = Rules::Layout(width(), height(), toolbarHeight, m_ratio, m_chartShown);
    m_toolBar->setGeometry(layout.toolbar);
    m_grid->setGeometry(layout.grid);
    // Hidden, the splitter and chart keep their previous geometry; the grid's rectangle from
    // Layout already covers the whole width.
    if (m_chartShown) {
        m_splitter->setGeometry(layout.splitter);
        // Keeps the splitter from being dragged outside the bounds the layout computed for this
        // width.
        m_splitter->SetRange(layout.minimum, layout.maximum);
        m_chart->setGeometry(layout.chart);
    }
    m_chart->update();
    update();
}

void CViewForecast::resizeEvent(QResizeEvent *event)
{
    // The layout is recomputed from the ratio, so the grid keeps its share of the width as the
    // view resizes.
    QWidget::resizeEvent(event);
    DoLayout();
}

void CViewForecast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // Draws a dark outline around the grid, pushed out by one pixel on the left and top.
    painter.drawRect(m_grid->geometry().adjusted(-1, -1, 0, 0));
}

void CViewForecast::ToggleChart()
{
    m_chartShown = !m_chartShown;
    m_splitter->setVisible(m_chartShown);
    m_chart->setVisible(m_chartShown);
    DoLayout();
    // repaint paints at once instead of queueing; the toggle's check mark is refreshed by
    // OnCommand after this returns.
    repaint();
    SaveSettings();
}

void CViewForecast::OnSplitterMoved(int delta)
{
    // A zero width would divide by zero in the ratio below.
    if (width() == 0)
        return;
    // The grid grows on its right by delta while the chart shrinks on its left by the same amount.
    CSplitterControl::ChangeWidth(CSplitterControl::RightSide, m_grid, delta);
    CSplitterControl::ChangeWidth(CSplitterControl::LeftSide, m_chart, -delta);
    // The border lies in the middle of the bar, right of the widened grid.
    m_ratio = double(m_grid->width() + Rules::SplitterWidth / 2) / width();
    DoLayout();
    repaint();
    SaveSettings();
}

// ---------------------------------------------------------------------------
// What the frame calls
// ---------------------------------------------------------------------------

void CViewForecast::Refresh(bool keepOffset, bool restoreSaved, bool reload)
{
    // The grid's Refresh takes the flags in another order: reload, restore saved, a fixed false,
    // keep offset.
    m_grid->Refresh(reload, restoreSaved, false, keepOffset);
    if (m_chartShown)
        m_chart->update();
    UpdateCommandStates();
}

void CViewForecast::RefreshOnTimer()
{
    // A timer refresh keeps the scroll offset and neither restores the saved state nor reloads.
    Refresh(true, false, false);
}

// Menus need no retranslation, because the filter menu is refilled on each opening and the context
// menu is rebuilt on each request.
void CViewForecast::Retranslate()
{
    TranslateToolBar();
    m_grid->TranslateColumnCaptions();
    m_chart->update();
}

// The chart's zoom is reloaded and it jumps to now. The grid is then refreshed with the saved
// state restored and the offset kept, going by the flag order Refresh uses.
void CViewForecast::AfterUserChange()
{
    m_chart->LoadZoom();
    m_chart->UpdateScrollBar();
    m_chart->OnNow();
    m_grid->Refresh(false, true, false, true);
    UpdateCommandStates();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

CProject *CViewForecast::SelectedNode() const
{
    const int row = m_grid->SelectedRow();
    // Null for no selection and for the total row; root rows and rows without a node also give
    // null below.
    if (row < 0 || m_grid->IsTotalRow(row))
        return nullptr;
    CProject *node = m_grid->RowNode(row);
    return node && !node->IsRoot() ? node : nullptr;
}

ForecastViewRules::tViewState CViewForecast::ViewState() const
{
    Rules::tViewState state;
    state.node = SelectedNode();
    state.rowSelected = state.node != nullptr;
    // With no store, activities count as shown.
    state.showActivities = !m_store || m_store->Context().ShowActivities();
    const ForecastGridModel &model = m_grid->Model();
    state.filterMode = model.filterMode;
    state.hideCompleted = model.hideCompleted;
    state.hideInactive = model.hideInactive;
    state.sortId = model.SortId();
    state.chartShown = m_chartShown;
    // Zoom limits come from the chart, so ViewState must be taken after any zoom change for the
    // buttons to be right.
    state.canZoomIn = m_chart->IsCommandEnabled(Rules::CmdZoomIn);
    state.canZoomOut = m_chart->IsCommandEnabled(Rules::CmdZoomOut);
    return state;
}

// Covers only the toolbar's actions; menu items get their states when their menu is built or
// refilled.
void CViewForecast::UpdateCommandStates()
{
    const Rules::tViewState state = ViewState();
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const Rules::tCommandState command = Rules::CommandState(it.key(), state);
        it.value()->setEnabled(command.enabled);
        if (it.value()->isCheckable())
            it.value()->setChecked(command.checked);
    }
}

void CViewForecast::ShowWriteFailure()
{
    RichMessageBox(MessageBoxType::IconExclamation, this, Platform::Texts::get(226), Platform::Texts::get(173));
}

// Edits copies of the node's element and forecast, then saves only one of them: the element when
// `element` is true, otherwise the forecast. The node itself is left untouched here.
void CViewForecast::SaveNode(CProject *node, const std::function<void(tElement &, tForecast &)> &change,
                             bool element)
{
    if (!node)
        return;
    tElement e = node->Element();
    tForecast f = node->Forecast();
    change(e, f);
    bool saved = false;
    {
        CBdD db;
        saved = element ? db.SaveProject(&e, nullptr) : db.SaveProject(nullptr, &f);
    }
    if (!saved)
        ShowWriteFailure();
}

void CViewForecast::DeleteSelected()
{
    CProject *node = SelectedNode();
    if (!node)
        return;
    const QString caption = Platform::Texts::get(166);
    const quint32 yesNo = MessageBoxType::YesNo | MessageBoxType::IconQuestion;
    // An activity row is never deleted. The user is asked whether to reset its forecast instead,
    // and a yes runs CmdInitialise through OnCommand, which checks again that it is enabled.
    if (node->IsActivity()) {
        if (RememberedMessageBox(Platform::Texts::get(ResetActivityQuestion), caption, this, 7, 2, yesNo)
            == MessageBoxAnswer::Yes)
            OnCommand(Rules::CmdInitialise);
        return;
    }
    // Projects with subprojects get a different question text and a different remembered-answer
    // slot from those without.
    const bool withChildren = node->HasSubProjects();
    const QString text =
        Platform::Formatter::sprintf(Platform::Texts::get(withChildren ? 567 : 162), {node->GetFullName()});
    // Only the id, not the node, is used once the modal box has closed.
    const int projectId = node->ProjectId();
    if (RememberedMessageBox(text, caption, this, withChildren ? 6 : 5, 2, yesNo) != MessageBoxAnswer::Yes)
        return;
    bool deleted = false;
    {
        CWaitCursor wait;
        CBdD db;
        deleted = db.DeleteProject(projectId);
    }
    if (!deleted)
        ShowWriteFailure();
}

bool CViewForecast::OnCommand(int id)
{
    const Rules::tViewState state = ViewState();
    // A disabled command does nothing and returns false, whichever menu or key sent it.
    if (!Rules::CommandState(id, state).enabled)
        return false;
    // May be null. The cases below that use node without a test depend on CommandState having
    // disabled them when no row is selected.
    CProject *node = SelectedNode();
    ForecastGridModel &model = m_grid->Model();
    switch (id) {
    case Rules::CmdColumns:
        m_grid->ChooseColumns();
        update();
        break;
    case Rules::CmdShowAll:
    case Rules::CmdShowTicked:
    case Rules::CmdTickRows:
        // Depends on ShowAll, ShowTicked and TickRows being consecutive ids: they give modes 0, 1
        // and 2, and BuildContextMenu tests for mode 2.
        model.filterMode = id - Rules::CmdShowAll;
        m_grid->ApplyFilter();
        m_chart->update();
        break;
    case Rules::CmdHideCompleted:
        model.hideCompleted = !model.hideCompleted;
        m_grid->ApplyFilter();
        m_chart->update();
        break;
    case Rules::CmdHideInactive:
        model.hideInactive = !model.hideInactive;
        m_grid->ApplyFilter();
        m_chart->update();
        break;
    case Rules::CmdSelectChildren:
        if (ForecastGridModel::CTreeItem *item = m_grid->Item(m_grid->SelectedRow()))
            m_grid->SelectChildren(item);
        break;
    case Rules::CmdRefresh: {
        CWaitCursor wait;
        // Unlike the timer refresh, this one reloads; the offset is kept and the saved state is
        // not restored.
        m_grid->Refresh(true, false, true, true);
        if (m_chartShown)
            m_chart->update();
        break;
    }
    case Rules::CmdToggleChart:
        ToggleChart();
        break;
    case Rules::CmdZoomOut:
        m_chart->OnZoomOut();
        break;
    case Rules::CmdZoomIn:
        m_chart->OnZoomIn();
        break;
    case Rules::CmdNow:
        m_chart->OnNow();
        break;
    case Rules::CmdAddProject:
    case Rules::CmdAddActivity:
        // The new node goes under the selected row's project, or -1 when no row is selected.
        if (m_host)
            m_host->NewNode(node ? node->ProjectId() : -1, id == Rules::CmdAddActivity);
        break;
    case Rules::CmdEdit:
        if (m_host)
            m_host->EditNode(*node);
        break;
    case Rules::CmdDelete:
        DeleteSelected();
        break;
    case Rules::CmdCopyProject: {
        const CProject *parent = node->GetParent();
        if (m_host)
            m_host->CopyProject(node->ProjectId(), parent && !parent->IsRoot() ? parent->ProjectId() : -1, -1,
                                false);
        break;
    }
    case Rules::CmdResumeNow:
        // Resuming a deleted activity or project would start a task on it, so those rows are
        // skipped.
        if (m_host && !Rules::IsDeletedActivityRow(node) && !Rules::IsDeletedProjectRow(node))
            m_host->StartTask(node->ProjectId(), node->ActivityId());
        break;
    case Rules::CmdInitialise: {
        if (!node)
            break;
        bool deleted = false;
        {
            CBdD db;
            // Removes the forecast of the row's project and activity; an activity's delete
            // question ends here too.
            deleted = db.DeleteForecast(node->ProjectId(), node->ActivityId());
        }
        if (!deleted)
            ShowWriteFailure();
        break;
    }
    case Rules::CmdManual:
    case Rules::CmdAutomatic: {
        const bool automatic = id == Rules::CmdAutomatic;
        // Nothing is written when the mode is already the chosen one.
        if (node->Forecast().bModeAuto != automatic)
            SaveNode(node, [automatic](tElement &, tForecast &f) { f.bModeAuto = automatic; }, false);
        break;
    }
    default:
        if (id >= Rules::CmdDefaultOrder && id <= Rules::CmdLastSort) {
            // The column index is the offset from CmdFirstSort; the second argument is false in
            // every SortOn call here.
            m_grid->SortOn(id - Rules::CmdFirstSort, false);
        } else if (id >= Rules::CmdFirstType && id <= Rules::CmdLastType) {
            const int type = id - Rules::CmdFirstType;
            // Types apply to projects only, and they change the element, unlike status and
            // priority, which change the forecast.
            if (!node->IsActivity() && node->Element().Type != type)
                SaveNode(node, [type](tElement &e, tForecast &) { e.Type = type; }, true);
        } else if (id >= Rules::CmdFirstStatus && id <= Rules::CmdLastStatus) {
            const int status = id - Rules::CmdFirstStatus;
            if (node->Forecast().Status != status)
                SaveNode(node, [status](tElement &, tForecast &f) { f.Status = status; }, false);
        } else if (id >= Rules::CmdFirstPriority && id <= Rules::CmdLastPriority) {
            const int priority = id - Rules::CmdFirstPriority;
            if (node->Forecast().Priority != priority)
                SaveNode(node, [priority](tElement &, tForecast &f) { f.Priority = priority; }, false);
        } else {
            // An id outside every range is not a command of this view: false, and the states are
            // left as they were.
            return false;
        }
        break;
    }
    UpdateCommandStates();
    return true;
}

void CViewForecast::SetMenuPresenter(MenuPresenter p)
{
    // Replaces the presenter for every view; passing an empty one brings back the menu's own exec.
    presenter() = std::move(p);
}

void CViewForecast::FillFilterMenu(QMenu *menu)
{
    // Cleared and refilled on every opening, so items and check marks follow the current filter
    // and sort.
    menu->clear();
    CTranslationStore store;
    const Rules::tViewState state = ViewState();
    // state is captured by reference and taken once, so every item judges its state from the same
    // snapshot.
    auto add = [this, &state](QMenu *into, int id, const QString &text) {
        QAction *action = into->addAction(text);
        WidgetIds::SetCommandId(action, id);
        const Rules::tCommandState command = Rules::CommandState(id, state);
        action->setCheckable(true);
        action->setChecked(command.checked);
        action->setEnabled(command.enabled);
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    };
    for (int id : FilterCommands) {
        // A 0 in FilterCommands stands for a separator.
        if (id == 0)
            menu->addSeparator();
        else
            add(menu, id, store.GetMenuString(FilterMenuId, id));
    }
    menu->addSeparator();
    // The sort pop-up's title comes from the menu text under key -1, and its items are the default
    // order plus one per grid column.
    QMenu *sort = menu->addMenu(store.GetMenuString(FilterMenuId, -1));
    WidgetIds::SetPopupKey(sort, -1);
    add(sort, Rules::CmdDefaultOrder, store.GetMenuString(FilterMenuId, Rules::CmdDefaultOrder));
    for (int column = 0; column < ForecastColumns::Count; ++column)
        add(sort, Rules::CmdFirstSort + column, ForecastColumns::Caption(true, column));
}

std::unique_ptr<QMenu> CViewForecast::BuildContextMenu()
{
    // Built anew on every request from the project menu template, so each wiring below connects an
    // action only once.
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(ContextMenuId));
    ProjectMenuSource::Fill(menu.get(), {});
    const Rules::tViewState state = ViewState();
    const CProject *node = state.node;
    const bool parentOfOthers = node && !node->Children().empty();
    // Select-children stays only in tick-rows mode (filter mode 2) and only for a node with
    // children.
    if (!(m_grid->Model().filterMode == 2 && parentOfOthers))
        ProjectMenuSource::RemoveWithSeparatorAbove(menu.get(),
                                                    ProjectMenuSource::FindCommand(menu.get(), Rules::CmdSelectChildren));
    // Without children, the pop-up filled with Manual and Automatic below is removed.
    if (!parentOfOthers)
        menu->removeAction(ProjectMenuSource::FindPopup(menu.get(), -7));

    CTranslationStore store;
    // Runs before the items below are added, so it translates only what the template put in; the
    // added items get their texts directly.
    TranslateMenu(menu.get(), ContextMenuId, store);

    auto popup = [&menu](int key) {
        QAction *action = ProjectMenuSource::FindPopup(menu.get(), key);
        return action ? action->menu() : nullptr;
    };
    auto addItem = [](QMenu *into, int id, const QString &text) {
        QAction *action = into->addAction(text);
        WidgetIds::SetCommandId(action, id);
        return action;
    };
    // For a project the types placeholder is replaced by the six type items; for an activity the
    // placeholder only gets a text, since its type cannot be changed.
    if (QMenu *types = popup(-2); types && node) {
        if (!node->IsActivity()) {
            types->clear();
            for (int type = 0; type < int(std::size(TypeTexts)); ++type)
                addItem(types, Rules::CmdFirstType + type, Platform::Texts::get(TypeTexts[type]));
        } else if (QAction *placeholder = ProjectMenuSource::FindCommand(types, Rules::CmdTypePlaceholder)) {
            placeholder->setText(Platform::Texts::get(142));
        }
    }
    if (QMenu *statuses = popup(-3)) {
        // Status 0 has its own item, followed by statuses 1 to 5; priorities are built the same
        // way.
        addItem(statuses, Rules::CmdFirstStatus, Platform::Texts::get(610));
        for (int status = 1; status <= 5; ++status)
            addItem(statuses, Rules::CmdFirstStatus + status, Platform::Texts::get(StatusTexts[status - 1]));
    }
    if (QMenu *priorities = popup(-4)) {
        addItem(priorities, Rules::CmdFirstPriority, Platform::Texts::get(611));
        for (int priority = 1; priority <= 5; ++priority)
            addItem(priorities, Rules::CmdFirstPriority + priority,
                    Platform::Texts::get(PriorityTexts[priority - 1]));
    }
    if (QMenu *mode = popup(-7)) {
        addItem(mode, Rules::CmdManual, Platform::Texts::get(601));
        addItem(mode, Rules::CmdAutomatic, Platform::Texts::get(276));
    }
    if (QMenu *display = popup(-5)) {
        for (int id : FilterCommands) {
            if (id == 0)
                display->addSeparator();
            else
                addItem(display, id, store.GetMenuString(FilterMenuId, id));
        }
    }
    if (QMenu *sort = popup(-6)) {
        addItem(sort, Rules::CmdDefaultOrder, store.GetMenuString(FilterMenuId, Rules::CmdDefaultOrder));
        for (int column = 0; column < ForecastColumns::Count; ++column)
            addItem(sort, Rules::CmdFirstSort + column, ForecastColumns::Caption(true, column));
    }

    // Without a row, every row-bound pop-up and command goes, and so does every top-level
    // separator.
    if (!node) {
        for (int key : {-4, -3, -2})
            menu->removeAction(ProjectMenuSource::FindPopup(menu.get(), key));
        for (int id : {Rules::CmdCopyProject, Rules::CmdEdit, Rules::CmdDelete, Rules::CmdInitialise,
                       Rules::CmdResumeNow})
            menu->removeAction(ProjectMenuSource::FindCommand(menu.get(), id));
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                menu->removeAction(action);
        }
    } else if (node->IsActivity()) {
        menu->removeAction(ProjectMenuSource::FindCommand(menu.get(), Rules::CmdCopyProject));
        // An activity that has tasks cannot be deleted from here.
        if (node->GetTaskCount() > 0)
            menu->removeAction(ProjectMenuSource::FindCommand(menu.get(), Rules::CmdDelete));
    }
    menu->removeAction(ProjectMenuSource::FindCommand(menu.get(), Rules::CmdAddRate));
    if (!state.showActivities)
        menu->removeAction(ProjectMenuSource::FindCommand(menu.get(), Rules::CmdAddActivity));

    // Every command, at any depth, enabled and checked by the view's state
    // and run by the view.
    std::function<void(QMenu *)> wire = [this, &state, &wire](QMenu *into) {
        for (QAction *action : into->actions()) {
            if (action->menu()) {
                wire(action->menu());
                continue;
            }
            // An id of 0 means the action carries no command, and it is left as it is.
            const int id = WidgetIds::CommandId(action);
            if (id == 0)
                continue;
            const Rules::tCommandState command = Rules::CommandState(id, state);
            action->setEnabled(command.enabled);
            if (IsChoice(id)) {
                action->setCheckable(true);
                action->setChecked(command.checked);
            }
            // Every item runs through OnCommand, so the enabled check applies again when it is
            // chosen.
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        }
    };
    wire(menu.get());
    return menu;
}

void CViewForecast::ShowContextMenu(const QPoint &gridPoint)
{
    // Converts grid coordinates to viewport coordinates; a negative y is above the rows, over the
    // header, and selects nothing.
    const QPoint viewportPoint = gridPoint - m_grid->viewport()->geometry().topLeft();
    if (viewportPoint.y() >= 0) {
        const int row = m_grid->RowAt(viewportPoint.y());
        // The row under the pointer is selected first, so the menu and its commands apply to that
        // row.
        if (row >= 0)
            m_grid->SetSelectedRow(row);
    }
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    const QPoint global = m_grid->mapToGlobal(gridPoint);
    if (presenter()) {
        // The presenter returns the chosen action, or null when nothing was chosen; it is
        // triggered just as exec would have done.
        if (QAction *chosen = presenter()(*menu, global))
            chosen->trigger();
    } else {
        menu->exec(global);
    }
    // The command may have changed the selection or the model, so the toolbar is brought up to
    // date.
    UpdateCommandStates();
}

// ---------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------

bool CViewForecast::DragInfoOfRow(int row, bool shift, DragInfo &info) const
{
    const CProject *node = m_grid->RowNode(row);
    if (row < 0 || !node || node->IsRoot() || m_grid->IsTotalRow(row))
        return false;
    // Dropped on the calendar it would make an entry of a deleted activity
    // or project.
    if (Rules::IsDeletedActivityRow(node) || Rules::IsDeletedProjectRow(node))
        return false;
    // Reset first so that no field from an earlier drag survives.
    info = DragInfo();
    info.id = node->ProjectId();
    if (node->IsActivity()) {
        info.kind = DragKind::ProjectActivity;
        info.secondId = node->ActivityId();
    } else {
        info.kind = DragKind::ForecastProject;
    }
    // Shift at the start of the drag is carried in the payload as a request to open a dialog.
    info.openDialog = shift;
    return true;
}

CProject *CViewForecast::DraggedNode(const DragInfo &info) const
{
    if (!m_store)
        return nullptr;
    CProject *node = nullptr;
    if (info.kind == DragKind::ForecastProject)
        node = m_store->GetNode(info.id);
    else if (info.kind == DragKind::ProjectActivity)
        node = m_store->FindNode(info.secondId, info.id);
    return node && !node->IsRoot() ? node : nullptr;
}

int CViewForecast::EffectAt(const DragInfo &info, bool ctrl, const QPoint &gridPoint) const
{
    // Only a hit on a row's name counts; anywhere else the effect is 0 and no drop is accepted.
    const CForecastGridCtrl::tNameHit hit = m_grid->HitTestName(gridPoint);
    if (!hit.item)
        return 0;
    // The total row stands for the store's root, so a drop there targets the top level.
    const CProject *target = m_grid->IsTotalRow(hit.item) && m_store ? m_store->GetRoot() : hit.item->node;
    return Rules::DropEffect(target, DraggedNode(info), hit.onText, hit.upperHalf, ctrl);
}

void CViewForecast::UpdateDragScroll(const QPoint &gridPoint)
{
    const QPoint pos = gridPoint - m_grid->viewport()->geometry().topLeft();
    const QRect first = m_grid->RowRect(m_grid->FirstVisibleRow());
    const int half = m_grid->RowHeight() / 2;
    // The zones are half a row high, at the first visible row's top and at the viewport's bottom.
    // With rows 20 high and a viewport 300 high, the down zone is y 290 to 299.
    const bool upZone = pos.y() >= first.top() && pos.y() < first.top() + half;
    const bool downZone = pos.y() >= m_grid->viewport()->height() - half && pos.y() < m_grid->viewport()->height();
    if (upZone || downZone) {
        // The timer restarts only when idle or when the direction changes, so small moves inside a
        // zone do not delay its ticks.
        if (!m_scrollTimer.isActive() || m_scrollUp != upZone) {
            m_scrollUp = upZone;
            m_scrollTimer.start();
        }
    } else {
        StopDragScroll();
    }
}

void CViewForecast::StopDragScroll()
{
    m_scrollTimer.stop();
}

void CViewForecast::OnScrollTimer()
{
    QWidget *viewport = m_grid->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    // 120 is one wheel notch in Qt's angle-delta units; a positive delta scrolls up. The event is
    // aimed at the viewport's centre.
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, m_scrollUp ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the grid has scrolled before the tick returns.
    QCoreApplication::sendEvent(viewport, &wheel);
}

QPoint CViewForecast::GridPoint(const QPoint &dropTargetPoint) const
{
    return m_grid->viewport()->mapTo(m_grid, dropTargetPoint);
}

Qt::DropAction CViewForecast::DragOver(const QMimeData *data, Qt::KeyboardModifiers keys, const QPoint &point)
{
    // Kept for DropItem, which reads Ctrl from the last drag-over and not from the drop itself.
    m_dragKeys = keys;
    const QPoint gridPoint = GridPoint(point);
    UpdateDragScroll(gridPoint);
    DragInfo info;
    int effect = 0;
    // An unreadable payload gives effect 0 and is refused.
    if (ReadDragPayload(data, info))
        effect = EffectAt(info, keys.testFlag(Qt::ControlModifier), gridPoint);
    // m_drag is set only while this view's own drag runs, so feedback is given only to drags that
    // started here.
    if (m_drag)
        CMyOleDropSource::GiveFeedback(*m_drag, effect);
    return CMyOleDropSource::CarryingAction(effect);
}

void CViewForecast::DragLeave()
{
    StopDragScroll();
}

void CViewForecast::DropItem(const DragInfo &info, const QPoint &point)
{
    StopDragScroll();
    DropAt(info, m_dragKeys.testFlag(Qt::ControlModifier), GridPoint(point));
}

void CViewForecast::DropAt(const DragInfo &info, bool ctrl, const QPoint &gridPoint)
{
    // Recomputed at the drop point; because 0 returns here, hit.item below is never null.
    const int effect = EffectAt(info, ctrl, gridPoint);
    if (effect == 0)
        return;
    const CForecastGridCtrl::tNameHit hit = m_grid->HitTestName(gridPoint);
    CProject *target = m_grid->IsTotalRow(hit.item) ? m_store->GetRoot() : hit.item->node;
    CProject *dragged = DraggedNode(info);
    const int mode = Rules::DropMode(effect);
    // Mode 0 drops into the target, which becomes the parent. Other modes place the node beside
    // the target, under the target's parent.
    CProject *newParent = mode == 0 ? target : target->GetParent();
    if (Rules::IsCopy(effect)) {
        if (m_host)
            m_host->CopyProject(dragged->ProjectId(), newParent->IsRoot() ? -1 : newParent->ProjectId(),
                                mode == 0 ? -1 : target->ProjectId(), mode == 1);
        return;
    }
    // Staying under the same parent skips the adoption check; another parent must accept the node,
    // or the user is told and nothing moves.
    if (newParent != dragged->GetParent() && !newParent->CanAdopt(dragged)) {
        RichMessageBox(MessageBoxType::IconExclamation, this,
                       Platform::Formatter::sprintf(Platform::Texts::get(616),
                                                    {dragged->GetName(), newParent->GetName()}),
                       Platform::Texts::get(173));
        return;
    }
    const ForecastGridModel &model = m_grid->Model();
    // A move only shows when the grid is in default ascending order. Yes drops the sort, No moves
    // anyway and keeps it, Cancel stops.
    if (ForecastColumns::IsValidId(model.SortId()) || !model.Ascending()) {
        const int answer = RememberedMessageBox(Platform::Texts::get(630), Platform::Texts::get(166), this, 3, 0,
                                                MessageBoxType::YesNoCancel | MessageBoxType::IconQuestion);
        if (answer == MessageBoxAnswer::Cancel)
            return;
        if (answer == MessageBoxAnswer::Yes)
            m_grid->SortOn(-1, false);
    }
    bool moved = false;
    {
        CWaitCursor wait;
        // Moved under a wait cursor; a failure is reported after the cursor is restored.
        moved = m_store->MoveNode(dragged, target, mode);
    }
    if (!moved)
        ShowWriteFailure();
}

void CViewForecast::StartDrag(int row, bool shift)
{
    DragInfo info;
    if (!DragInfoOfRow(row, shift, info))
        return;
    auto *drag = new QDrag(m_grid);
    drag->setMimeData(MakeDragPayload(info));
    CMyOleDropSource::Prepare(*drag);
    m_drag = drag;
    // exec blocks until the drag ends, with copy as the default action; m_drag is valid only for
    // that span.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    m_drag = nullptr;
    // The drop may end outside the view without a DragLeave, so auto-scroll is stopped here as
    // well.
    StopDragScroll();
}

bool CViewForecast::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolBar && event->type() == QEvent::Leave) {
        if (m_host)
            m_host->ShowStatusText(QString());
        // Returns false so the toolbar still gets its Leave event.
        return false;
    }
    if (watched == m_grid && event->type() == QEvent::ContextMenu) {
        auto *menuEvent = static_cast<QContextMenuEvent *>(event);
        // On the grid widget itself, only points at or below the viewport's top get this menu.
        const QPoint viewportPoint = m_grid->viewport()->mapFrom(m_grid, menuEvent->pos());
        if (viewportPoint.y() >= 0) {
            ShowContextMenu(menuEvent->pos());
            return true;
        }
        return false; // the header's own menu
    }
    if (watched == m_grid->viewport()) {
        switch (event->type()) {
        case QEvent::ContextMenu: {
            auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            ShowContextMenu(m_grid->viewport()->mapTo(m_grid, menuEvent->pos()));
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a left press arms a drag, so any other button sets the row to -1.
            m_pressRow = mouse->button() == Qt::LeftButton ? m_grid->RowAt(mouse->position().toPoint().y()) : -1;
            m_pressPoint = mouse->position().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_pressRow >= 0 && mouse->buttons().testFlag(Qt::LeftButton)
                && (mouse->position().toPoint() - m_pressPoint).manhattanLength()
                       >= QApplication::startDragDistance()) {
                const int row = m_pressRow;
                // Disarmed before StartDrag, so further moves cannot start a second drag.
                m_pressRow = -1;
                StartDrag(row, mouse->modifiers().testFlag(Qt::ShiftModifier));
                // Consumed, so the grid does not treat this move as a selection drag.
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // Releasing the button disarms the drag.
            m_pressRow = -1;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
