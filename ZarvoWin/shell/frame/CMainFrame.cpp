/*
 * Builds and runs the main window: a CCommandTable of commands, laid out into a menu bar from a
 * table of rows and into a main toolbar from a list of ids; dockable panes in a default layout;
 * and a tabbed MDI area holding the calendar, report, forecast and synchronisation-review
 * documents. Data-change notices, a periodic timer and wakes from standby are routed to the views
 * through m_views, which is an owned CFrameViews unless SetViews replaces it. The single forecast
 * window moves between its dock pane and an MDI document, and is handed back to the pane before
 * its document closes. The toolbar shows or hides command groups by the kind of the active
 * document. Placing the window on screen waits for the window manager's frame, polled by a timer.
 */
#include "CMainFrame.h"
#include "LookPalette.h"
#include "MainFramePlacement.h"

#include "CAnnulation.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CComboBoxFiller.h"
#include "ComboPopupBound.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDataChangedNotifier.h"
#include "CDayCache.h"
#include "CForecastFrame.h"
#include "CFrameViews.h"
#include "CMainFrameViews.h"
#include "CMyDockablePane.h"
#include "CMyMFCToolBarDateTimeCtrl.h"
#include "CPaneCalendar.h"
#include "CPaneForecast.h"
#include "CPaneProject.h"
#include "CPaneReport.h"
#include "CPaneTask.h"
#include "CPaneUser.h"
#include "CUsers.h"
#include "CViewSynchro.h"
#include "CViewUsers.h"
#include "CZarvoWinApp.h"
#include "Clock.h"
#include "MessageBus.h"
#include "PowerEvents.h"
#include "RegisteredMessages.h"
#include "ScreenFit.h"
#include "Settings.h"
#include "Texts.h"
#include "TimeEntryOverlap.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QWindow>
#include <algorithm>

namespace {

// An id of 0 in MainButtons marks a separator, so a command numbered 0 could not be placed on the
// toolbar.
constexpr int Separator = 0;

// The main toolbar, in order (0: a separator).
const QList<int> MainButtons = {
    32794, 32840, Separator, 32942, 32943, Separator, 32800, 32801, 32802, 32849, 32852, 32854, 33001,
    32850, 32856, 32858, Separator, 32921, 32920, Separator, 32938, 32900, 32902, Separator, 32910, 32904,
    32912, Separator, 57600, 32803, 32815, 32832, 32875, 32818, 57607, Separator, 33041, Separator, 57664};

// Theme icons of the toolbar and menu commands.
QIcon commandIcon(int id)
{
    // An id missing from this table gets an empty icon.
    static const QHash<int, const char *> names = {
        {32794, "smartphone"},          {32840, "folder-remote"},       {32942, "edit-undo"},
        {32943, "edit-redo"},           {32800, "view-calendar-day"},   {32801, "view-calendar-week"},
        {32802, "view-calendar-month"}, {32849, "go-previous"},         {32852, "go-previous"},
        {32854, "go-previous"},         {32850, "go-next"},             {32856, "go-next"},
        {32858, "go-next"},             {32921, "media-playback-pause"}, {32920, "media-playback-start"},
        {32938, "list-add"},            {32900, "document-edit"},       {32902, "edit-delete"},
        {32910, "edit-cut"},            {32904, "edit-copy"},           {32912, "edit-paste"},
        {57600, "document-new"},        {32803, "configure"},           {32815, "view-refresh"},
        {32832, "document-save"},       {32875, "document-save-as"},    {32818, "document-export"},
        {57607, "document-print"},      {33041, "view-calendar-timeline"}, {57664, "help-about"},
        {32956, "system-users"},        {32796, "configure"},           {32816, "go-jump-today"},
        {33138, "document-save-as"},    {32896, "document-revert"},     {57665, "application-exit"},
        {57670, "help-contents"},       {32933, "system-software-update"}, {32784, "folder-new"},
    };
    const char *name = names.value(id, nullptr);
    return name ? QIcon::fromTheme(QString::fromLatin1(name)) : QIcon();
}

struct MenuRow
{
    int id;           // a command, 0 a separator, a negative key a pop-up
    int depth;        // 0 the menu bar, 1 its pop-ups' items, 2 a sub-menu's
};

// The menu bar: pop-ups keyed -1, -2 ... depth-first, each followed by its
// items.
constexpr MenuRow MenuRows[] = {
    {-1, 0},
    {57600, 1}, {33138, 1}, {0, 1}, {32896, 1}, {32959, 1},
    {0, 1}, {57665, 1},
    {-2, 0},
    {32942, 1}, {32943, 1}, {0, 1}, {32938, 1}, {32921, 1},
    {32920, 1}, {0, 1}, {32784, 1}, {32785, 1}, {32787, 1},
    {0, 1}, {32789, 1}, {32791, 1},
    {-3, 0},
    {32800, 1}, {32801, 1}, {32802, 1}, {0, 1}, {32816, 1},
    {32849, 1}, {32850, 1}, {32852, 1}, {32856, 1}, {32854, 1},
    {32858, 1}, {0, 1}, {259, 1}, {257, 1}, {258, 1},
    {155, 1}, {156, 1}, {33041, 1}, {506, 1}, {0, 1},
    {-4, 1},
    {210, 2}, {211, 2}, {212, 2}, {213, 2}, {214, 2},
    {215, 2}, {216, 2}, {217, 2}, {218, 2},
    {-5, 0},
    {32794, 1}, {32840, 1}, {0, 1}, {32956, 1}, {32977, 1},
    {0, 1}, {32796, 1},
    {-6, 0},
    {57670, 1}, {32933, 1}, {0, 1}, {57664, 1},
};

// The numbers whose texts fill the application's 32 common texts, in order
// (0: a single space).
constexpr Platform::TextId CommonTextIds[] = {57345, 173, 166, 226, 237, 238, 261, 262, 263, 252, 164,
                                              165,   501, 502, 0,   507, 508, 509, 510, 511, 0,   583,
                                              582,   542, 516, 558, 516, 522, 544, 575, 679, 682};
// The list and the application's count must change together: adding a common text without its
// number does not compile.
static_assert(std::size(CommonTextIds) == CZarvoWinApp::CommonTextCount);

QString commonText(int id)
{
    // Number 0 gives a single space instead of a looked-up text.
    return id == 0 ? QStringLiteral(" ") : Platform::Texts::get(id);
}

// The pane toggles of the View menu and the pane each shows.
const QHash<int, int> PaneOfCommand = {{259, CMainFrame::PaneProject},  {257, CMainFrame::PaneTasks},
                                       {258, CMainFrame::PaneReports},  {155, CMainFrame::PaneCalendar},
                                       {156, CMainFrame::PaneUsers}};

// The calendar group of the main toolbar (from 32849 to 32912) and the
// report group (from 32803 to 57607), as positions in MainButtons.
QList<int> groupPositions(int first, int last)
{
    // The positions run inclusively from the first id's position to the last's. Traced through
    // MainButtons, groupPositions(32849, 32912) gives positions 9 to 26, separators at 16, 19 and
    // 23 included, and groupPositions(32803, 57607) gives 29 to 34.
    QList<int> positions;
    const int from = int(MainButtons.indexOf(first));
    const int to = int(MainButtons.indexOf(last));
    for (int i = from; i <= to; ++i)
        positions << i;
    return positions;
}

// A toolbar button of its own for a command: it follows the command's
// texts, state and picture and triggers it, while its visibility is the
// toolbar's alone (the menus show or hide their items independently).
QAction *toolBarButton(QAction *command, QObject *parent)
{
    // The button is owned by the toolbar and copies the command's data. The menus keep the command
    // itself, and FilterNavigationItems reads command ids from that data.
    auto *button = new QAction(parent);
    button->setData(command->data());
    button->setObjectName(QStringLiteral("button") + command->objectName());
    const auto follow = [button, command] {
        button->setIcon(command->icon());
        button->setText(command->text());
        button->setToolTip(command->toolTip());
        button->setStatusTip(command->statusTip());
        button->setEnabled(command->isEnabled());
        button->setCheckable(command->isCheckable());
        button->setChecked(command->isChecked());
    };
    follow();
    // The connection's context is the button, so it ends when the button goes. Visibility is never
    // copied, so hiding a button leaves the menu item alone.
    QObject::connect(command, &QAction::changed, button, follow);
    // A checkable button flips its own check before this runs. The command's trigger then flips
    // the command, whose changed signal runs `follow` and brings the button back in step with it.
    QObject::connect(button, &QAction::triggered, command, [command] { command->trigger(); });
    return button;
}

} // namespace

CMainFrame::CMainFrame(CZarvoWinApp &app, QWidget *parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_ownViews(std::make_unique<CFrameViews>(*this))
{
    // The owned views serve until SetViews puts others in their place.
    m_views = m_ownViews.get();
    setObjectName(QStringLiteral("MainFrame"));
    setMinimumSize(MainFramePlacement::MinimumSize);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks | QMainWindow::AllowNestedDocks);
    // The look is read before the commands exist so that CreateCommands can check the matching
    // look command.
    m_look = Platform::Settings().getInt(u"Workspace", u"", u"ApplicationLook", DefaultLook);
    // Standard pictures come from the desktop's icon theme, Breeze behind it.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    resize(MainFramePlacement::PreferredSize);
    m_frameWatch = new QTimer(this);
    m_frameWatch->setInterval(FrameWatchIntervalMs);
    connect(m_frameWatch, &QTimer::timeout, this, &CMainFrame::PlaceAgainWhenFramed);

    // On the first load this only fills the common texts, which IdleText needs below. Menus and
    // toolbars don't exist yet to be retranslated.
    ApplyLanguage(true);
    // The look is applied at once. Since it equals m_look, it is saved only when the setting was
    // never written. m_commands is still null here, so the check of its command waits for
    // CreateCommands.
    OnApplicationLook(m_look);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabPosition(QTabWidget::North);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { UpdateToolBarForActiveView(); });

    // The order matters: menus and toolbars look their commands up in the table, the users pane
    // takes command 32956 from it, and the default layout needs every pane made.
    CreateCommands();
    CreateMenus();
    CreateToolBars();
    statusBar()->showMessage(IdleText());
    CreateDockingWindows();
    DockDefaultLayout();
    // The frame is made before the start-up loads the user: the tree panes
    // fill once it is loaded, and the favourites tree then takes the state
    // of the last exit.
    if (!m_app.Startup().restoreTaskPane) {
        // Set only when no one has set it before. The QPointer makes a call that comes after the
        // frame is destroyed do nothing.
        m_app.Startup().restoreTaskPane = [frame = QPointer<CMainFrame>(this)] {
            if (frame)
                frame->FillTreePanes();
        };
    }
    FillUserCombo();
    // After a change of user the forecast window takes the new user's
    // layout and plans the freshly loaded projects.
    m_app.Frame().refreshForecastView = [this] { RefreshForecastWindow(false, true, true, true); };

    connect(&CAppData::DataChangedNotifier(), &CDataChangedNotifier::dataChanged, this,
            [this](qint64 w, qint64 l) { OnDataChanged(w, l); });
    // Seconds counted since the last network update, advanced by OnTimer.
    m_lanSeconds = 0;
    m_timer = new QTimer(this);
    m_timer->setObjectName(QString::number(TimerId));
    m_timer->setInterval(TimerIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    m_timer->start();
    // A wake from standby refreshes the running entry at once rather than
    // at the next tick: the night may have moved the date on. The frame
    // only listens; it has nothing to do before a sleep.
    m_power = new Platform::PowerEvents(this, Platform::PowerEvents::Delay::None);
    connect(m_power, &Platform::PowerEvents::resumed, this, &CMainFrame::OnWake);

    // The tab bar of the documents offers the forecast document's menu.
    if (QTabBar *tabs = m_mdi->findChild<QTabBar *>()) {
        // Only the tab bar's right-click is routed, and ShowMDITabContextMenu answers it only for
        // the forecast document.
        tabs->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tabs, &QWidget::customContextMenuRequested, this,
                [this, tabs](const QPoint &pos) { ShowMDITabContextMenu(tabs->mapToGlobal(pos)); });
    }
    // The first toolbar and check states, before any document is activated.
    UpdateToolBarForActiveView();
    UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
    // Children are going: no more reactions to the documents' activation,
    // neither here nor in the hosts that follow it for this frame.
    disconnect(m_mdi, nullptr, this, nullptr);
    // Also cuts the connections other hosts made to the area's activation signal.
    disconnect(m_mdi, &QMdiArea::subWindowActivated, nullptr, nullptr);
    for (CMyDockablePane *pane : std::as_const(m_panes))
        disconnect(pane, nullptr, this, nullptr);
    disconnect(m_usersToolBar, nullptr, this, nullptr);
    // The application must not call into a frame that is being destroyed.
    m_app.Frame().refreshForecastView = {};
    // The forecast window outlives its document to the very end.
    TakeForecastBack();
}

QList<int> CMainFrame::MainToolBarButtons()
{
    return MainButtons;
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

void CMainFrame::CreateCommands()
{
    m_commands = new CCommandTable(this);
    // Every command gets its theme icon, which is empty when commandIcon knows none for it.
    for (int id : m_commands->Ids())
        m_commands->Action(id)->setIcon(commandIcon(id));

    auto *looks = new QActionGroup(this);
    // Commands 210 to 218 are the looks of the View menu's sub-menu. The action group makes
    // checking one uncheck the rest.
    for (int look = 210; look <= 218; ++look) {
        QAction *action = m_commands->Action(look);
        action->setCheckable(true);
        action->setChecked(look == m_look);
        looks->addAction(action);
        m_commands->SetHandler(look, [this, look] { OnApplicationLook(look); });
    }
    // The View menu's pane toggles become checkable. UpdateCommandStates sets their checks from
    // the panes' visibility.
    for (auto it = PaneOfCommand.cbegin(); it != PaneOfCommand.cend(); ++it) {
        m_commands->Action(it.key())->setCheckable(true);
        m_commands->SetHandler(it.key(), [this, id = it.key()] { TogglePane(id); });
    }
    // 506 toggles the users toolbar rather than a pane. TogglePane handles it as a special case.
    m_commands->Action(506)->setCheckable(true);
    m_commands->SetHandler(506, [this] { TogglePane(506); });
    m_commands->Action(33041)->setCheckable(true);
    m_commands->SetHandler(33041, [this] { OnToggleForecastView(); });
    // Three commands share the forecast toggle; only 33041 shows a check.
    m_commands->SetHandler(521, [this] { OnToggleForecastView(); });
    m_commands->SetHandler(33101, [this] { OnToggleForecastView(); });
    m_commands->SetHandler(33099, [this] { OnForecastFloating(); });
    m_commands->SetHandler(33100, [this] { OnForecastDockable(); });
    // "Tabbed document" is the forecast document's own state: shown checked.
    m_commands->Action(33057)->setCheckable(true);
    m_commands->Action(33057)->setChecked(true);
    m_commands->SetHandler(57665, [this] { close(); });
    m_commands->SetHandler(32840, [this] { m_app.UpdateFromLan(true); });
    // F1 opens the help's first page, as "Rubriques d'aide" does; the
    // dialogs answer F1 with their own page.
    m_commands->Action(57670)->setShortcut(QKeySequence::HelpContents);
}

void CMainFrame::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    // open[d] holds the last pop-up made at depth d, and an item at depth d goes into open[d-1].
    // For example, {-3,0} puts View at open[0]; {-4,1} makes a sub-menu inside View and stores it
    // at open[1], which then takes the {210,2} rows; and {-5,0} shrinks `open` back to one entry.
    QList<QMenu *> open; // the pop-up of each depth being filled
    for (const MenuRow &row : MenuRows) {
        if (row.id < 0) {
            const QString title = CCommandTable::MenuText(row.id);
            QMenu *popup = row.depth == 0 ? menuBar()->addMenu(title) : open.value(row.depth - 1)->addMenu(title);
            // The object name is the key as text, such as "-3", which the search for the View menu
            // below relies on. popupKey lets ApplyLanguage find each pop-up's title again.
            popup->setObjectName(QString::number(row.id));
            popup->setProperty("popupKey", row.id);
            open.resize(row.depth + 1);
            open[row.depth] = popup;
            continue;
        }
        // value() gives null out of range, so a row with no open pop-up above it is skipped, as is
        // a depth-0 row that is not a pop-up.
        QMenu *menu = open.value(row.depth - 1);
        if (!menu)
            continue;
        if (row.id == 0)
            menu->addSeparator();
        else
            menu->addAction(m_commands->Action(row.id));
    }
    // A key works only on an action placed in the window: the commands
    // that only the toolbar shows (the report's) take their keys from the
    // frame itself.
    for (int id : m_commands->Ids()) {
        QAction *action = m_commands->Action(id);
        // Only commands with a key are added to the frame.
        if (!action->shortcuts().isEmpty())
            addAction(action);
    }
    // The View menu offers only the previous/next pair of the shown view.
    if (QMenu *view = menuBar()->findChild<QMenu *>(QStringLiteral("-3"))) {
        connect(view, &QMenu::aboutToShow, this, [this, view] {
            // With no calendar document the view type is 0, and FilterNavigationItems then shows
            // all six navigation items.
            FilterNavigationItems(view, m_calendarFrame ? m_views->CalendarViewType() : 0);
            UpdateCommandStates();
        });
    }
}

void CMainFrame::CreateToolBars()
{
    m_mainToolBar = new QToolBar(this);
    m_mainToolBar->setObjectName(QString::number(MainToolBarId));
    m_mainToolBar->setIconSize(QSize(24, 24));
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_mainToolBar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_mainToolBar);
    // Each entry of MainButtons becomes a separator, the date picker or a button that follows its
    // command, and is recorded so that UpdateToolBarForActiveView can show or hide it.
    for (int i = 0; i < MainButtons.size(); ++i) {
        const int id = MainButtons.at(i);
        QAction *placed = nullptr;
        if (id == Separator) {
            placed = m_mainToolBar->addSeparator();
            placed->setObjectName(QStringLiteral("separator%1").arg(i));
        } else if (id == DatePickerId) {
            m_datePicker = new CMyMFCToolBarDateTimeCtrl(m_mainToolBar);
            m_datePicker->SetFirstDayOfWeek(m_app.Configuration().firstDayOfWeek);
            m_datePicker->setLocale(m_app.Configuration().Locale());
            m_datePicker->setDisplayFormat(m_app.Configuration().Locale().dateFormat(QLocale::ShortFormat));
            connect(m_datePicker, &CMyMFCToolBarDateTimeCtrl::command, this, [this] { OnDateSelected(); });
            placed = m_mainToolBar->addWidget(m_datePicker);
        } else {
            placed = toolBarButton(m_commands->Action(id), m_mainToolBar);
            m_mainToolBar->addAction(placed);
        }
        // Separators are keyed -(position + 1), so each has its own key and none collides with a
        // command id. The separator at position 2 gets key -3, matching the keys
        // HiddenToolBarButtons produces.
        m_toolBarActions.insert(id == Separator ? -(i + 1) : id, placed);
    }

    m_usersToolBar = new QToolBar(this);
    m_usersToolBar->setObjectName(QString::number(UsersToolBarId));
    m_usersToolBar->setIconSize(QSize(24, 24));
    m_usersToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_usersToolBar->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_usersToolBar);
    // The same command 32956 is also given to the users pane.
    m_usersToolBar->addAction(toolBarButton(m_commands->Action(32956), m_usersToolBar));
    m_userCombo = new QComboBox(m_usersToolBar);
    ComboPopupBound::Apply(m_userCombo);
    m_userCombo->setObjectName(QString::number(UserComboId));
    m_userCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_userCombo->setMinimumContentsLength(12);
    m_usersToolBar->addWidget(m_userCombo);
    // activated fires only on the user's choice, so the clear and refill in FillUserCombo switch
    // no user.
    connect(m_userCombo, &QComboBox::activated, this, &CMainFrame::OnUserSelected);
    // Keeps the check of the users-toolbar toggle, 506, true to the toolbar's visibility.
    connect(m_usersToolBar, &QToolBar::visibilityChanged, this, [this] { UpdateCommandStates(); });
    m_mainToolBar->setWindowTitle(Platform::Texts::get(124));
    m_usersToolBar->setWindowTitle(Platform::Texts::get(506));
}

void CMainFrame::CreateDockingWindows()
{
    const struct
    {
        int id;
        // A text number for the pane's title.
        int caption;
    } panes[] = {{PaneProject, 259}, {PaneCalendar, 155}, {PaneUsers, 156},
                 {PaneTasks, 257},   {PaneReports, 258},  {PaneForecast, 521}};
    for (const auto &p : panes) {
        CMyDockablePane *pane = MakePane(p.id, p.caption);
        // The View menu's checks follow every show and hide of a pane.
        connect(pane, &QDockWidget::visibilityChanged, this, [this] { UpdateCommandStates(); });
        m_panes.insert(p.id, pane);
    }
    // The forecast window belongs to the frame; it starts in its pane. Its
    // library makes it (the shell only holds it); without one the pane
    // holds an empty window.
    if (m_app.Startup().makeForecastWindow)
        m_forecast = m_app.Startup().makeForecastWindow(this);
    // A factory that gave no window is dropped whole, callbacks included, and a plain widget takes
    // its place.
    if (!m_forecast.window) {
        m_forecast = tForecastWindow();
        m_forecast.window = new QWidget(this);
    }
    m_forecastWindow = m_forecast.window;
    m_forecastWindow->setObjectName(QString::number(ForecastWindowId));
    CMyDockablePane *pane = m_panes.value(PaneForecast);
    pane->setWidget(m_forecastWindow);
    // Shown again, the window catches up with what changed while hidden.
    connect(pane, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            RefreshForecastWindow(false, false, false, true);
    });
}

CMyDockablePane *CMainFrame::MakePane(int id, int caption)
{
    switch (id) {
    case PaneCalendar: {
        auto *calendar = new CPaneCalendar(this);
        calendar->SetCalendarLocale(m_app.Configuration().Locale());
        connect(calendar, &CPaneCalendar::dateChosen, this, [this](const QDate &date) { m_app.SetCurrentDate(date, true); });
        return calendar;
    }
    case PaneUsers:
        return new CPaneUser(m_app, m_commands->Action(32956), this);
    case PaneForecast:
        return new CPaneForecast(this);
    case PaneProject:
        return new CPaneProject(m_app, this);
    case PaneTasks:
        return new CPaneTask(m_app, this);
    case PaneReports:
        return new CPaneReport(m_app, this);
    default: {
        // A pane without a class of its own gets an empty placeholder, at least 200 by 200.
        auto *pane = new CMyDockablePane(id, caption, this);
        pane->setWidget(new QWidget(pane));
        pane->widget()->setMinimumSize(200, 200);
        return pane;
    }
    }
}

CPaneCalendar *CMainFrame::CalendarPane() const
{
    return qobject_cast<CPaneCalendar *>(m_panes.value(PaneCalendar));
}

CPaneUser *CMainFrame::UsersPane() const
{
    return qobject_cast<CPaneUser *>(m_panes.value(PaneUsers));
}

CPaneForecast *CMainFrame::ForecastPane() const
{
    return qobject_cast<CPaneForecast *>(m_panes.value(PaneForecast));
}

int CMainFrame::TabsWidth(const QList<QDockWidget *> &panes)
{
    // A tab bar like the one the dock area puts below tabbed panes, in this
    // window's font and style, never shown.
    QTabBar probe(this);
    probe.hide();
    probe.setShape(QTabBar::RoundedSouth);
    for (const QDockWidget *pane : panes) {
        if (pane)
            probe.addTab(pane->windowTitle());
    }
    return probe.sizeHint().width();
}

void CMainFrame::DockDefaultLayout()
{
    CMyDockablePane *calendar = m_panes.value(PaneCalendar);
    CMyDockablePane *users = m_panes.value(PaneUsers);
    CMyDockablePane *project = m_panes.value(PaneProject);
    // The calendar goes on the left with the project pane split below it. The users pane is tabbed
    // with the calendar, and the tasks and reports panes with the project pane. The raise() calls
    // pick the tab shown in front.
    addDockWidget(Qt::LeftDockWidgetArea, calendar);
    splitDockWidget(calendar, project, Qt::Vertical);
    tabifyDockWidget(calendar, users);
    users->raise();
    tabifyDockWidget(project, m_panes.value(PaneTasks));
    tabifyDockWidget(project, m_panes.value(PaneReports));
    project->raise();
    addDockWidget(Qt::BottomDockWidgetArea, m_panes.value(PaneForecast));
    for (CMyDockablePane *pane : std::as_const(m_panes))
        pane->show();
    // Wide enough for the tabs below the tabbed panes to show their
    // captions whole.
    const int left = std::max({200, TabsWidth({calendar, users}),
                               TabsWidth({project, m_panes.value(PaneTasks), m_panes.value(PaneReports)})});
    resizeDocks({calendar, project}, {left, left}, Qt::Horizontal);
    // The forecast pane at the bottom starts 200 high.
    resizeDocks({m_panes.value(PaneForecast)}, {200}, Qt::Vertical);
}

void CMainFrame::FillTreePanes()
{
    // Filled only once the start-up has loaded the user. The task pane refreshes before it
    // restores its saved state.
    if (auto *projects = qobject_cast<CPaneProject *>(Pane(PaneProject)))
        projects->FillTree();
    if (auto *reports = qobject_cast<CPaneReport *>(Pane(PaneReports)))
        reports->FillTree(false);
    if (auto *tasks = qobject_cast<CPaneTask *>(Pane(PaneTasks))) {
        tasks->Refresh(false, true);
        tasks->RestoreState();
    }
}

void CMainFrame::SetPaneWidget(int id, QWidget *widget)
{
    CMyDockablePane *pane = m_panes.value(id);
    // The forecast pane is left alone because its widget is the forecast window, which moves
    // between the pane and its document.
    if (!pane || id == PaneForecast)
        return;
    QWidget *old = pane->widget();
    pane->setWidget(widget);
    // The old widget is deleted only after the pane holds the new one.
    delete old;
}

void CMainFrame::SetViews(CMainFrameViews *views)
{
    // Null restores the frame's own views.
    m_views = views ? views : m_ownViews.get();
}

QMdiSubWindow *CMainFrame::CreateChildFrame(QWidget *content, const QString &title)
{
    QMdiSubWindow *child = m_mdi->addSubWindow(content);
    if (!child)
        return nullptr;
    // The document is deleted when it closes; its window opens maximized, and null comes back when
    // the area refuses the widget.
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(title);
    child->showMaximized();
    return child;
}

// ---------------------------------------------------------------------------
// Change notices, timer, messages
// ---------------------------------------------------------------------------

void CMainFrame::OnDataChanged(qint64 wParam, qint64 lParam)
{
    // `lParam` depends on the notice. For time entries, bit 0 asks to reload the projects too, and
    // bit 1 lets the forecast lose its scroll position. For example, 3 reloads the forecast, the
    // projects branch and the task pane, and does not keep the scroll. For project fields,
    // `lParam` is the project's id.
    switch (wParam) {
    case CDataChangedNotifier::TimeEntries: {
        const bool projectsToo = (lParam & 1) != 0;
        m_views->RefreshForecast(projectsToo, (lParam & 2) == 0);
        if (projectsToo) {
            m_views->ReloadProjectsBranch();
            m_views->RefreshTaskPane();
        }
        m_views->RefreshActiveViews();
        break;
    }
    case CDataChangedNotifier::ProjectFields:
        m_views->RefreshForecast(false, true);
        m_views->RefreshProjectItem(int(lParam));
        m_views->RefreshActiveViews();
        break;
    case CDataChangedNotifier::ProjectTree:
        m_views->RefreshForecast(true, true);
        m_views->ReloadProjectsBranch();
        m_views->RefreshActiveViews();
        m_views->RefreshTaskPane();
        break;
    case CDataChangedNotifier::Activities:
        m_views->ReloadActivitiesBranch();
        m_views->RefreshForecast(false, true);
        m_views->RefreshActiveViews();
        m_views->RefreshTaskPane();
        break;
    default:
        break;
    }
    // Every notice, known or not, ends by updating the checks.
    UpdateCommandStates();
}

void CMainFrame::RefreshRunningEntry()
{
    tCurrentEntry &current = m_app.CurrentEntry();
    // An id of -1 means no entry is running. Otherwise the elapsed time is worked out again from
    // the entry's start to now.
    if (current.Entry.Id != -1)
        current.Elapsed = TimeEntryOverlap::RunningWorked(current.Entry.Debut, Platform::Clock::now(), current.Met);
    // Only a shown calendar document needs the running task redrawn.
    if (m_calendarFrame)
        m_views->RefreshRunningTask();
}

void CMainFrame::OnWake()
{
    RefreshRunningEntry();
}

void CMainFrame::OnTimer()
{
    RefreshRunningEntry();
    // The forecast's per-tick refresh runs only when it has a window.
    if (m_forecastWindow)
        m_views->RefreshForecastOnTimer();
    m_views->CheckActiveReport();
    const int lanTime = m_app.Configuration().lanTime;
    // A lanTime of 0 or less turns the timed network update off. Each tick adds the interval's
    // whole seconds, so a 1000 ms interval with lanTime 60 updates on every 60th tick.
    if (lanTime > 0) {
        m_lanSeconds += TimerIntervalMs / 1000;
        if (m_lanSeconds >= lanTime) {
            m_lanSeconds = 0;
            m_app.UpdateFromLan(false);
        }
    }
}

qint64 CMainFrame::OnAreYouZarvo()
{
    // The answer is the registered message's number.
    return Platform::MessageBus::registerMessage(RegisteredMessages::AreYouZarvo);
}

qint64 CMainFrame::OnRefreshFromTray()
{
    {
        // The connection is closed before the notices go out.
        CBdD db;
        db.RefreshCurrentEntry();
    }
    // The tray's change is not one of ours to undo: the history goes before
    // the change notice, which greys "Annuler" by it.
    m_app.Annulation().Reset();
    // The days are marked stale before the notice that refreshes the views.
    m_app.DayCache().MarkForReload();
    CAppData::DataChangedNotifier().Send(CDataChangedNotifier::TimeEntries, 0);
    m_views->RefreshTaskPane();
    UpdateCommandStates();
    // The answer is the registered message's number.
    return Platform::MessageBus::registerMessage(RegisteredMessages::RefreshFromTray);
}

void CMainFrame::OnSettingChange()
{
    CConfiguration &settings = m_app.Configuration();
    settings.LoadLocaleFormats();
    if (settings.firstDayFromLocale) {
        // The locale's own first day, Saturday included (Sunday = 1).
        const int first = CConfiguration::WeekdayFromLocale(QLocale());
        // A value outside 1 to 7 falls back to 1, Sunday.
        settings.firstDayOfWeek = first >= 1 && first <= 7 ? first : 1;
    }
    if (m_datePicker)
        m_datePicker->SetFirstDayOfWeek(settings.firstDayOfWeek);
    if (CPaneCalendar *calendar = CalendarPane())
        calendar->ApplyFirstDayOfWeek();
    // Open views redraw with the new formats and first day.
    m_views->RefreshActiveViews();
    if (CPaneUser *users = UsersPane())
        users->View()->Refill();
}

// ---------------------------------------------------------------------------
// Looks, language, users
// ---------------------------------------------------------------------------

void CMainFrame::OnApplicationLook(int look)
{
    // The wait cursor pushed here is popped at the end. Nothing between returns early.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool changed = look != m_look;
    m_look = look;
    LookPalette::Apply(look);
    if (m_commands) {
        if (QAction *action = m_commands->Action(look))
            action->setChecked(true);
    }
    update();
    Platform::Settings settings;
    // The look is saved and announced when it changed or was never saved. Reapplying the saved
    // look at start-up therefore writes nothing.
    if (changed || !settings.contains(u"Workspace", u"", u"ApplicationLook")) {
        settings.setInt(u"Workspace", u"", u"ApplicationLook", look);
        Platform::MessageBus::post(Platform::MessageBus::registerMessage(RegisteredMessages::ZarvoChange), 5, 0);
    }
    QGuiApplication::restoreOverrideCursor();
}

void CMainFrame::ApplyLanguage(bool firstLoad)
{
    QStringList &texts = m_app.CommonTexts();
    // Resized first so that the indexed writes below stay in range.
    texts.resize(CZarvoWinApp::CommonTextCount);
    for (int i = 0; i < CZarvoWinApp::CommonTextCount; ++i)
        texts[i] = commonText(CommonTextIds[i]);
    if (firstLoad)
        return;

    {
        Platform::Settings settings;
        CZarvoWinApp::ResetSavedLayout(settings, false);
    }
    m_commands->ApplyLanguage();
    // findChildren also finds sub-menus. A menu without popupKey reads as 0, which no pop-up row's
    // negative key matches.
    for (QMenu *popup : menuBar()->findChildren<QMenu *>()) {
        const int key = popup->property("popupKey").toInt();
        for (const MenuRow &row : MenuRows) {
            if (row.id == key && row.id < 0)
                popup->setTitle(CCommandTable::MenuText(row.id));
        }
    }
    statusBar()->showMessage(IdleText());
    menuBar()->setWindowTitle(Platform::Texts::get(445));
    m_mainToolBar->setWindowTitle(Platform::Texts::get(124));
    m_usersToolBar->setWindowTitle(Platform::Texts::get(506));
    for (CMyDockablePane *pane : std::as_const(m_panes))
        pane->ApplyLanguage();
    if (CPaneUser *users = UsersPane())
        users->View()->Translate();
    if (m_forecastFrame)
        m_forecastFrame->setWindowTitle(Platform::Texts::get(521));
    if (m_syncFrame) {
        if (auto *review = qobject_cast<CViewSynchro *>(m_syncFrame->widget()))
            review->Retranslate();
    }
    if (m_forecast.retranslate)
        m_forecast.retranslate();
    m_app.UpdateMainTitle();
}

void CMainFrame::FillUserCombo()
{
    if (m_userCombo) {
        m_userCombo->clear();
        CComboBoxFiller filler(m_userCombo);
        const int current = m_app.Users().GetCurrentId();
        // The current user is passed so that the combo can show that user selected.
        m_app.Users().FillUserCombo(nullptr, filler, current);
    }
    // The users pane shows the same users and the current one's database.
    if (CPaneUser *users = UsersPane())
        users->View()->Refill();
}

void CMainFrame::OnUserSelected(int index)
{
    if (index < 0)
        return;
    // The user's id is read from the item's data, not from its position.
    const int id = m_userCombo->itemData(index, CComboBoxFiller::DataRole).toInt();
    m_app.SwitchUser(id);
}

void CMainFrame::OnDateSelected()
{
    m_app.SetCurrentDate(m_datePicker->date(), true);
}

// ---------------------------------------------------------------------------
// Toolbar and menus
// ---------------------------------------------------------------------------

int CMainFrame::ActiveChildKind() const
{
    // The current document, also while the frame itself is not active.
    QMdiSubWindow *active = m_mdi ? m_mdi->currentSubWindow() : nullptr;
    if (!active)
        return ChildCalendar;
    // The forecast and review documents are known by their frames.
    if (active == m_forecastFrame)
        return ChildForecast;
    if (active == m_syncFrame)
        return ChildSynchro;
    for (const QPointer<QWidget> &report : m_app.ReportWindows()) {
        // A report counts whether the list holds its sub-window or the widget inside it.
        if (report && (report == active || report == active->widget()))
            return ChildReport;
    }
    return ChildCalendar;
}

QList<int> CMainFrame::HiddenToolBarButtons(int childKind, int viewType)
{
    // In the lists below, command ids and negative separator keys match those of m_toolBarActions.
    const QList<int> calendar = groupPositions(32849, 32912);
    const QList<int> report = groupPositions(32803, 57607);
    QList<int> hidden; // command ids, separators as -(position + 1)
    auto hide = [&hidden](int position) {
        const int id = MainButtons.at(position);
        hidden << (id == Separator ? -(position + 1) : id);
    };
    // The forecast keeps the calendar group's first separator (position 16) and commands 32921,
    // 32920 and 32938. It hides the rest of the group, separators 19 and 23 included as -20 and
    // -24, and the whole report group. Separators 27 and 35 lie outside both groups and stay.
    if (childKind == ChildForecast) {
        bool firstSeparator = true;
        for (int position : calendar) {
            const int id = MainButtons.at(position);
            if (id == Separator && firstSeparator) {
                firstSeparator = false;
                continue;
            }
            if (id != 32921 && id != 32920 && id != 32938)
                hide(position);
        }
        for (int position : report)
            hide(position);
    } else if (childKind == ChildReport) {
        for (int position : calendar)
            hide(position);
    } else if (childKind == ChildSynchro) {
        for (int position : calendar)
            hide(position);
        for (int position : report)
            hide(position);
    } else {
        // The calendar keeps one previous/next pair: 32852/32856 for view type 2, 32854/32858 for
        // 3, and 32849/32850 for any other. For view type 1 this hides 32852, 32856, 32854 and
        // 32858.
        QList<int> pairs = {32849, 32850, 32852, 32856, 32854, 32858};
        const QList<int> shown = viewType == 2 ? QList<int>{32852, 32856}
                                 : viewType == 3 ? QList<int>{32854, 32858}
                                                 : QList<int>{32849, 32850};
        for (int id : pairs) {
            if (!shown.contains(id))
                hidden << id;
        }
        for (int position : report)
            hide(position);
    }
    return hidden;
}

void CMainFrame::UpdateToolBarForActiveView()
{
    const int kind = ActiveChildKind();
    const int viewType = m_calendarFrame ? m_views->CalendarViewType() : 0;
    // Nothing changes when the kind is the same and, for the calendar, the view type is too.
    if (kind == m_lastChildKind && (kind != ChildCalendar || viewType == m_lastViewType))
        return;
    m_lastChildKind = kind;
    m_lastViewType = viewType;
    const QList<int> hidden = HiddenToolBarButtons(kind, viewType);
    // Buttons not in the hidden list are shown, so each change of document starts from a full
    // toolbar.
    for (auto it = m_toolBarActions.cbegin(); it != m_toolBarActions.cend(); ++it)
        it.value()->setVisible(!hidden.contains(it.key()));
}

void CMainFrame::FilterNavigationItems(QMenu *menu, int viewType)
{
    const QList<int> shown = viewType == 2 ? QList<int>{32852, 32856}
                             : viewType == 3 ? QList<int>{32854, 32858}
                                             : QList<int>{32849, 32850};
    for (QAction *action : menu->actions()) {
        const int id = action->data().toInt();
        if (id == 32849 || id == 32850 || id == 32852 || id == 32856 || id == 32854 || id == 32858)
            action->setVisible(viewType < 1 || viewType > 3 || shown.contains(id));
    }
}

void CMainFrame::TogglePane(int commandId)
{
    if (commandId == 506) {
        m_usersToolBar->setVisible(!m_usersToolBar->isVisible());
    } else if (CMyDockablePane *pane = m_panes.value(PaneOfCommand.value(commandId))) {
        if (pane->isVisible()) {
            pane->hide();
        } else {
            pane->show();
            // Shown and raised, so that a pane tabbed behind another comes to the front.
            pane->raise();
        }
    }
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates()
{
    if (!m_commands)
        return;
    for (auto it = PaneOfCommand.cbegin(); it != PaneOfCommand.cend(); ++it) {
        if (CMyDockablePane *pane = m_panes.value(it.value()))
            m_commands->Action(it.key())->setChecked(pane->isVisible());
    }
    if (m_usersToolBar)
        m_commands->Action(506)->setChecked(m_usersToolBar->isVisible());
    const CMyDockablePane *forecast = m_panes.value(PaneForecast);
    // The forecast toggle is checked while the forecast is a document or its pane is visible.
    m_commands->Action(33041)->setChecked(m_forecastFrame || (forecast && forecast->isVisible()));
}

void CMainFrame::ShowStatusText(const QString &text)
{
    statusBar()->showMessage(text.isEmpty() ? IdleText() : text);
}

QString CMainFrame::IdleText() const
{
    // Falls back to text 57345 when common text 0 is still empty.
    return m_app.CommonTextAt(0).isEmpty() ? commonText(57345) : m_app.CommonTextAt(0);
}

bool CMainFrame::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // An empty prompt shows the idle text.
        ShowStatusText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    case QEvent::Show:
        // After the show, the timer polls until the window manager has framed the window.
        if (m_placeWhenFramed) {
            m_frameWatchTicks = 0;
            m_frameWatch->start();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // Each move or resize also tries the pending placement.
        PlaceAgainWhenFramed();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

// ---------------------------------------------------------------------------
// The window on its screen
// ---------------------------------------------------------------------------

namespace {

// Platforms without a window manager, where Qt's own measure is the frame.
bool withoutWindowManager()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

bool CMainFrame::Framed() const
{
    // Under a window manager, only once it shows the window framed: a
    // measure taken while it is still framing the window would place it by
    // a frame it does not have.
    if (withoutWindowManager())
        return isVisible() && windowHandle() && !windowHandle()->frameMargins().isNull();
    // Elsewhere, a frame is read from ScreenFit; a null frame means the window manager has not
    // framed the window yet.
    return !ScreenFit::KnownFrame(this).isNull();
}

QMargins CMainFrame::FrameMargins() const
{
    // Platforms that draw no frame give none; elsewhere, until the window
    // manager has framed the window, a frame of the style's own size.
    if (withoutWindowManager())
        return Framed() ? windowHandle()->frameMargins() : QMargins();
    return ScreenFit::FrameOf(this);
}

void CMainFrame::PlaceOnScreen(bool first)
{
    QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect available = shownOn->availableGeometry();
    const QMargins frame = FrameMargins();
    // The minimum size is set even for a maximized or full-screen window, which is not moved.
    setMinimumSize(MainFramePlacement::Minimum(available, frame));
    // When the frame is not there yet, the placement is redone once it is.
    m_placeWhenFramed = !Framed();
    m_placedFirst = first;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // The first placement uses the preferred place; a later one fits the current geometry, frame
    // included.
    const QRect inside = first ? MainFramePlacement::First(available, frame)
                               : ScreenFit::Fit(geometry(), available, frame);
    if (inside != geometry())
        setGeometry(inside);
}

void CMainFrame::PlaceAgainWhenFramed()
{
    if (!m_placeWhenFramed || !isVisible() || !windowHandle())
        return;
    if (!Framed()) {
        // The window manager frames the window a moment after it is shown;
        // without one, there never is a frame to wait for.
        if (++m_frameWatchTicks > FrameWatchTicks) {
            m_placeWhenFramed = false;
            m_frameWatch->stop();
        }
        return;
    }
    // Cleared before the placement: the move or resize it causes comes back here and must return
    // at once.
    m_placeWhenFramed = false;
    m_frameWatch->stop();
    // The first size again with the frame as it is, else the window as it
    // was placed, fitted to it.
    PlaceOnScreen(m_placedFirst);
    // PlaceOnScreen recomputes the flag from Framed(); this clears it again, so the frame found
    // above ends the wait.
    m_placeWhenFramed = false;
}

// ---------------------------------------------------------------------------
// The forecast window
// ---------------------------------------------------------------------------

void CMainFrame::OpenForecastAsDocument()
{
    CMyDockablePane *pane = m_panes.value(PaneForecast);
    // The pane is hidden and emptied before the window moves into its document frame.
    pane->hide();
    pane->setWidget(nullptr);
    auto *frame = new CForecastFrame(this);
    frame->setWidget(m_forecastWindow);
    // Hidden with its pane a moment ago: shown again in its document.
    m_forecastWindow->show();
    m_forecastFrame = frame;
    m_mdi->addSubWindow(frame);
    frame->setWindowTitle(Platform::Texts::get(521));
    frame->showMaximized();
    // Remembered, so the next toggle opens the document again instead of the pane.
    m_forecastAsDocument = true;
    // The window catches up with changes made while it was hidden.
    RefreshForecastWindow(false, false, false, true);
    UpdateCommandStates();
}

void CMainFrame::RefreshForecastWindow(bool reload, bool restoreSaved, bool recompute, bool keepOffset)
{
    if (m_forecast.refresh)
        m_forecast.refresh(reload, restoreSaved, recompute, keepOffset);
}

void CMainFrame::TakeForecastBack()
{
    if (!m_forecastFrame || !m_forecastWindow)
        return;
    // Detached first, so the window outlives its document's close.
    if (m_forecastFrame->widget() == m_forecastWindow)
        m_forecastFrame->setWidget(nullptr);
    CMyDockablePane *pane = m_panes.value(PaneForecast);
    if (pane)
        pane->setWidget(m_forecastWindow);
    else
        m_forecastWindow->setParent(this);
    m_forecastWindow->show();
    m_forecastFrame = nullptr;
}

void CMainFrame::OnToggleForecastView()
{
    CMyDockablePane *pane = m_panes.value(PaneForecast);
    // Four cases: an open document is closed and the window goes back into its pane, which stays
    // hidden; a visible pane is hidden; otherwise the forecast opens as a document when that mode
    // was last used, and as a pane when not.
    if (m_forecastFrame) {
        QMdiSubWindow *frame = m_forecastFrame;
        TakeForecastBack();
        frame->close();
    } else if (pane->isVisible()) {
        pane->hide();
    } else if (m_forecastAsDocument) {
        OpenForecastAsDocument();
    } else {
        pane->show();
    }
    m_views->RefreshForecast(false, true);
    UpdateCommandStates();
}

void CMainFrame::ToggleForecastMode()
{
    if (m_forecastFrame) {
        QMdiSubWindow *frame = m_forecastFrame;
        TakeForecastBack();
        // Back to pane mode: the remembered mode is cleared and the pane is shown.
        m_forecastAsDocument = false;
        frame->close();
        m_panes.value(PaneForecast)->show();
    } else {
        OpenForecastAsDocument();
    }
    UpdateCommandStates();
}

void CMainFrame::OnForecastFloating()
{
    ToggleForecastMode();
    CMyDockablePane *pane = m_panes.value(PaneForecast);
    // Floats the pane only when the toggle turned the document into a pane.
    if (!m_forecastFrame) {
        pane->setFloating(true);
        pane->show();
    }
}

void CMainFrame::OnForecastDockable()
{
    ToggleForecastMode();
    CMyDockablePane *pane = m_panes.value(PaneForecast);
    // Docks the pane whether the toggle just made it a pane or left it as one.
    if (pane->isFloating())
        pane->setFloating(false);
}

bool CMainFrame::RestoreForecastView()
{
    Platform::Settings settings;
    // The three keys are those SaveWorkspace writes. Whether the forecast document was active is
    // returned for the caller to act on.
    m_forecastAsDocument = settings.getInt(u"Workspace", u"Forecast", u"ForecastView", 0) != 0;
    const bool active = settings.getInt(u"Workspace", u"Forecast", u"ForecastView Active", 0) != 0;
    if (settings.getInt(u"Workspace", u"Forecast", u"ForecastView MDI", 0) != 0 && !m_forecastFrame)
        OpenForecastAsDocument();
    return active;
}

void CMainFrame::ShowMDITabContextMenu(const QPoint &globalPos)
{
    // The menu offers itself only for the active forecast document.
    if (!m_forecastFrame || m_mdi->currentSubWindow() != m_forecastFrame)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("504"));
    for (int id : {33099, 33100, 33057, 33101})
        menu.addAction(m_commands->Action(id));
    menu.exec(globalPos);
}

// ---------------------------------------------------------------------------
// Closing and the saved layout
// ---------------------------------------------------------------------------

void CMainFrame::SaveWorkspace()
{
    Platform::Settings settings;
    // Written before closeEvent closes the forecast document, so the document's state is still
    // there to record.
    settings.setInt(u"Workspace", u"Forecast", u"ForecastView MDI", m_forecastFrame ? 1 : 0);
    settings.setInt(u"Workspace", u"Forecast", u"ForecastView Active",
                    m_forecastFrame && m_mdi->currentSubWindow() == m_forecastFrame ? 1 : 0);
    settings.setInt(u"Workspace", u"Forecast", u"ForecastView", m_forecastAsDocument ? 1 : 0);
    settings.setBinary(u"Workspace", u"MainFrame", u"Geometry", saveGeometry());
    settings.setBinary(u"Workspace", u"MainFrame", u"State", saveState());
}

bool CMainFrame::RestoreWorkspace()
{
    Platform::Settings settings;
    const QByteArray geometry = settings.getBinary(u"Workspace", u"MainFrame", u"Geometry");
    const QByteArray state = settings.getBinary(u"Workspace", u"MainFrame", u"State");
    // A layout saved on another screen, or before panels took their room,
    // is fitted to the screen as it is now.
    PlaceOnScreen(geometry.isEmpty() || !restoreGeometry(geometry));
    // A missing or rejected dock state falls back to the default layout, and false tells the
    // caller.
    if (state.isEmpty() || !restoreState(state)) {
        DockDefaultLayout();
        return false;
    }
    return true;
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // The reports' close callback may refuse; the close is then ignored and the window stays.
    if (m_closeReports && !m_closeReports()) {
        event->ignore();
        return;
    }
    // The review ends first; then the workspace is saved while the forecast document is still
    // open, so its state is recorded before the document closes.
    EndSyncReview();
    SaveWorkspace();
    if (m_forecast.saveSettings)
        m_forecast.saveSettings();
    if (m_forecastFrame) {
        QMdiSubWindow *frame = m_forecastFrame;
        TakeForecastBack();
        frame->close();
    }
    event->accept();
}

// ---------------------------------------------------------------------------
// The review of a device synchronisation
// ---------------------------------------------------------------------------

void CMainFrame::ShowSyncReview(CViewSynchro *view)
{
    if (!view)
        return;
    // The same view already shown is brought to the front, not reopened.
    if (m_syncFrame && m_syncFrame->widget() == view) {
        m_mdi->setActiveSubWindow(m_syncFrame);
        return;
    }
    // One review at a time: a new one ends the previous as "Annuler".
    EndSyncReview();
    // The review's window title becomes the document's title.
    m_syncFrame = CreateChildFrame(view, view->windowTitle());
    if (m_syncFrame)
        m_mdi->setActiveSubWindow(m_syncFrame);
    UpdateToolBarForActiveView();
}

void CMainFrame::CloseSyncReview(CViewSynchro *view)
{
    // Null closes whichever review is open. A view not shown in the frame is closed on its own.
    if (m_syncFrame && (!view || m_syncFrame->widget() == view))
        m_syncFrame->close();
    else if (view)
        view->close();
}

const ImageList *CMainFrame::SmallImages() const
{
    // The small set of the application's images.
    return &m_app.Images(false);
}

void CMainFrame::EndSyncReview()
{
    if (m_syncFrame)
        m_syncFrame->close();
}
