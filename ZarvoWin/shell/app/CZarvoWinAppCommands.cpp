// The application's commands: navigation, views, undo and redo, starting
// and pausing time entries, user switch, options, save as.
#include "CZarvoWinApp.h"

#include "CAnnulation.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDataChangedNotifier.h"
#include "CDatabaseFile.h"
#include "CDayCache.h"
#include "CMainFrame.h"
#include "CMainFrameViews.h"
#include "CMyMFCToolBarDateTimeCtrl.h"
#include "CPaneCommandTarget.h"
#include "CProjectStore.h"
#include "CUsers.h"
#include "ContextHelp.h"
#include "DeletedRecordStart.h"
#include "EntryNotices.h"
#include "HelpTopics.h"
#include "Clock.h"
#include "Formatter.h"
#include "LocalTime.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "tElement.h"
#include "UnattendedDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <sys/stat.h>

namespace {

// The wait cursor for the length of a command.
class WaitCursor
{
public:
    // The constructor pushes a wait cursor and the destructor pops it, so each scope that makes
    // one gives the previous cursor back on any way out, early returns included. Copying is
    // deleted so that one push always pairs with one pop.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A new entry running from now on the given ids.
tTacheFull newEntry(int project, int activity, int rate)
{
    // Callers pass -1 for an id they leave open: OnAddTask passes all three, and StartActivityTask
    // passes only an activity. Some callers overwrite the rate, title or notes afterwards.
    tTacheFull entry;
    entry.IdProjet = project;
    entry.IdActivite = activity;
    entry.IdTauxHoraire = rate;
    entry.Debut = Platform::Clock::now();
    entry.Fin = 0;
    return entry;
}

// Whether two paths name one file (the same path, a symbolic or a hard link).
bool sameFile(const QString &a, const QString &b)
{
    // stat follows symbolic links, so a link gives its target's device and inode, and comparing
    // the device and inode pair also matches hard links. If either path cannot be stat'ed, for one
    // that does not exist, the answer is false.
    struct stat sa{};
    struct stat sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The order matters: index i stands for view type i + 1 in UpdateCommandStates, matching
// SetViewType(1..3) in ConnectCommands. For example, 32801 at index 1 is checked when
// CalendarViewType() returns 2.
constexpr int ViewCommands[] = {32800, 32801, 32802};

// The pane around the focused widget that takes `id`, if any.
CPaneCommandTarget *focusedTarget(int id)
{
    // Walks up from the focused widget through its parents, and the first CPaneCommandTarget that
    // accepts the id wins. A nearer pane that refuses the id lets an outer one take it. With no
    // focused widget the loop never runs and the result is nullptr.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto *target = dynamic_cast<CPaneCommandTarget *>(w); target && target->HandlesCommand(id))
            return target;
    }
    return nullptr;
}

} // namespace

// Null when there is no main frame, which is why every caller tests the result before using it.
CMainFrameViews *CZarvoWinApp::FrameViews() const
{
    CMainFrame *frame = MainFrame();
    return frame ? &frame->Views() : nullptr;
}

// One message serves read failures as well as write failures: it is used for ReadFailed decisions,
// a closed database, a failed stop and a failed undo or redo.
void CZarvoWinApp::ShowWriteFailure()
{
    ShowMessage(MessageBoxType::IconExclamation, Platform::Texts::get(173),
                Platform::Texts::get(226));
}

// ---------------------------------------------------------------------------
// The command table
// ---------------------------------------------------------------------------

void CZarvoWinApp::ConnectCommands(CCommandTable &commands)
{
    // Binds each command id to its handler. Handlers built on an optional opener test it before
    // calling it, and UpdateCommandStates disables the same ids when the opener is empty.
    const auto on = [&commands](int id, std::function<void()> handler) { commands.SetHandler(id, std::move(handler)); };
    on(57664, [this] {
        if (m_openers.about)
            m_openers.about();
    });
    on(57600, [this] { OnNewReport(); });
    on(57670, [] { ContextHelp::Open(HelpTopics::ContentsTopic); });
    on(32816, [this] { OnToday(); });
    on(32784, [this] {
        // A true return from the opener means something was saved. Only then are the tree branches
        // and views refreshed, without forcing the forecast.
        if (m_openers.newProject && m_openers.newProject(-1))
            RefreshAfterChange(false, false);
    });
    on(32785, [this] {
        if (m_openers.newActivity && m_openers.newActivity())
            RefreshAfterChange(false, false);
    });
    on(32787, [this] {
        if (m_openers.newRate && m_openers.newRate())
            RefreshAfterChange(false, false);
    });
    on(32794, [this] { OnSyncDevice(); });
    on(32796, [this] { ShowOptions(0); });
    on(32800, [this] { SetViewType(1); });
    on(32801, [this] { SetViewType(2); });
    on(32802, [this] { SetViewType(3); });
    on(32849, [this] { MoveCurrentDate(-1); });
    on(32850, [this] { MoveCurrentDate(1); });
    on(32852, [this] { MoveCurrentDate(-7); });
    on(32856, [this] { MoveCurrentDate(7); });
    on(32854, [this] { MoveMonth(-1); });
    on(32858, [this] { MoveMonth(1); });
    on(32933, [this] {
        if (m_openers.updateCheck)
            m_openers.updateCheck();
    });
    on(32942, [this] { OnUndo(); });
    on(32943, [this] { OnRedo(); });
    on(32896, [this] {
        if (m_openers.backupList)
            m_openers.backupList();
    });
    on(32956, [this] { OnManageUsers(); });
    on(32959, [this] { OnSampleData(); });
    on(32977, [this] { OnRenameColumns(); });
    on(32938, [this] { OnAddTask(); });
    on(32921, [this] { OnPause(); });
    on(32920, [this] { OnResume(); });
    on(33138, [this] { OnSaveDatabaseAs(); });
    // These two ids are not handled by the application: each run goes to whichever pane around the
    // focus handles the id at that moment.
    for (int id : {32789, 32791}) {
        on(id, [id] {
            if (CPaneCommandTarget *target = focusedTarget(id))
                target->OnCommand(id);
        });
    }
    // Whether these two ids are offered depends on focus rather than on data, so every focus
    // change re-checks them. Passing &commands as the context ends the connection when the table
    // is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, &commands, [&commands] {
        for (int id : {32789, 32791})
            commands.SetEnabled(id, focusedTarget(id) != nullptr);
    });

    // The group is parented to the table and made exclusive, so checking one view unchecks the
    // others. UpdateCommandStates briefly lifts the exclusivity to leave none checked.
    auto *views = new QActionGroup(&commands);
    views->setExclusive(true);
    for (int id : ViewCommands) {
        commands.Action(id)->setCheckable(true);
        views->addAction(commands.Action(id));
    }
    // Every data change re-derives which commands are enabled. The call that follows sets the
    // states before the first change arrives.
    QObject::connect(&CAppData::DataChangedNotifier(), &CDataChangedNotifier::dataChanged, &commands,
                     [this] { UpdateCommandStates(); });
    UpdateCommandStates();
}

void CZarvoWinApp::UpdateCommandStates()
{
    CMainFrame *frame = MainFrame();
    if (!frame)
        return;
    CCommandTable &commands = frame->Commands();
    commands.SetEnabled(32942, m_history->CanUndo());
    commands.SetEnabled(32943, m_history->CanRedo());
    // Pause while an entry runs, Reprendre while a task was worked and
    // none runs. A read that failed leaves both offered: the command tells
    // the failure.
    // A database gone from under the program keeps Reprendre offered, whose
    // write then says so.
    TaskInHand hand;
    bool readFailed = false;
    bool open = false;
    {
        CBdD db;
        open = db.IsOpen();
        // readFailed can only be true for an open database. With the database closed, hand stays
        // unread and readFailed stays false.
        readFailed = open && !db.GetTaskInHand(hand, Platform::Clock::now());
    }
    // Cases: open, read ok and an entry running gives Pause on and Resume off. Open, read ok and a
    // known task not running gives Pause off and Resume on. Closed gives Resume on through !open,
    // and Pause then depends only on the unread hand.
    commands.SetEnabled(32921, hand.IsRunning() || readFailed);
    commands.SetEnabled(32920, (hand.IsKnown() && !hand.IsRunning()) || readFailed || !open);

    const bool calendar = frame->CalendarFrame() != nullptr;
    // Without a calendar the view type is 0, which matches no i + 1 in the loop. Each checked view
    // action is therefore unchecked and all three are disabled.
    const int viewType = calendar ? frame->Views().CalendarViewType() : 0;
    for (int i = 0; i < 3; ++i) {
        QAction *action = commands.Action(ViewCommands[i]);
        commands.SetEnabled(ViewCommands[i], calendar);
        if (viewType == i + 1) {
            action->setChecked(true);
        } else if (action->isChecked()) {
            // None checked without a calendar window.
            action->actionGroup()->setExclusive(false);
            action->setChecked(false);
            action->actionGroup()->setExclusive(true);
        }
    }
    // Each command that needs an opener is enabled only when that opener is set. New report also
    // needs the canMakeNew hook to exist and return true.
    const std::pair<int, bool> openers[] = {
        {57664, bool(m_openers.about)},         {32784, bool(m_openers.newProject)},
        {32785, bool(m_openers.newActivity)},   {32787, bool(m_openers.newRate)},
        {32794, bool(m_openers.syncDevice)},    {32796, bool(m_openers.options)},
        {32896, bool(m_openers.backupList)},    {32956, bool(m_openers.manageUsers)},
        {32959, bool(m_openers.sampleData)},    {32977, bool(m_openers.renameColumns)},
        {32938, bool(m_openers.entryDialog)},   {57600, bool(m_openers.reportFrame) && m_reportHooks.canMakeNew && m_reportHooks.canMakeNew()},
        {32933, bool(m_openers.updateCheck)},
    };
    for (const auto &[id, available] : openers)
        commands.SetEnabled(id, available);
    // Save as needs a current user, whose database path it copies.
    commands.SetEnabled(33138, m_users->Current() != nullptr);
    commands.SetEnabled(57670, ContextHelp::IsAvailable());
    for (int id : {32789, 32791})
        commands.SetEnabled(id, focusedTarget(id) != nullptr);
}

// ---------------------------------------------------------------------------
// Navigation and views
// ---------------------------------------------------------------------------

void CZarvoWinApp::SetCurrentDate(const QDate &date, bool reload)
{
    // An invalid date is ignored and leaves m_currentDate as it was.
    if (!date.isValid())
        return;
    m_currentDate = date;
    if (CMainFrame *frame = MainFrame()) {
        frame->Views().SelectCalendarDate(date);
        if (frame->DatePicker())
            frame->DatePicker()->SetTimeAll(date);
        // The views are reloaded only on request and only when a calendar window exists. The
        // selection and the date picker are updated either way.
        if (reload && frame->CalendarFrame())
            frame->Views().RefreshActiveViews();
    }
}

void CZarvoWinApp::OnToday()
{
    // The clock's instant is turned into a local date, so the day selected is the user's day.
    SetCurrentDate(Platform::LocalTime::localDate(Platform::Clock::now()), true);
    BringCalendarForward();
}

void CZarvoWinApp::BringCalendarForward()
{
    CMainFrame *frame = MainFrame();
    QMdiSubWindow *calendar = frame ? frame->CalendarFrame() : nullptr;
    if (!calendar)
        return;
    // Its tab becomes the current one, scrolled into view in a full bar.
    frame->MdiArea()->setActiveSubWindow(calendar);
    // The focus goes with it: left in the window that was in front, it
    // would bring that window forward again when the main window is
    // activated (after a menu, for one).
    calendar->setFocus(Qt::OtherFocusReason);
}

void CZarvoWinApp::MoveCurrentDate(int days)
{
    // Unlike SetCurrentDate, this neither checks the date nor refreshes the views. The calendar is
    // shifted by the same number of days unless its view type is 3. For example, the command that
    // passes 7 moves both the date and the shown week forward by seven days.
    m_currentDate = m_currentDate.addDays(days);
    if (CMainFrame *frame = MainFrame()) {
        frame->Views().SelectCalendarDate(m_currentDate);
        if (frame->DatePicker())
            frame->DatePicker()->SetTimeAll(m_currentDate);
        if (frame->Views().CalendarViewType() != 3)
            frame->Views().ShiftWeek(days);
    }
}

void CZarvoWinApp::MoveMonth(int direction)
{
    // MonthStep works out the target date from the direction, -1 or 1, and the views are reloaded
    // for it.
    SetCurrentDate(CCommandRules::MonthStep(m_currentDate, direction), true);
}

void CZarvoWinApp::GoToDate(const QDate &date, QWidget *callingReport)
{
    SetCurrentDate(date, true);
    // The report that asked is remembered before the calendar comes forward, and the toolbar is
    // then set for the view now in front.
    m_callingReport = callingReport;
    BringCalendarForward();
    if (CMainFrame *frame = MainFrame())
        frame->UpdateToolBarForActiveView();
}

void CZarvoWinApp::SetViewType(int viewType)
{
    CMainFrame *frame = MainFrame();
    // Without a frame or a calendar window the request is dropped, and no command state changes.
    if (!frame || !frame->CalendarFrame())
        return;
    // The view is shown: with a report or the project tracking in front,
    // the calendar comes forward.
    BringCalendarForward();
    frame->Views().SetCalendarViewType(viewType);
    frame->UpdateToolBarForActiveView();
    UpdateCommandStates();
}

// Reloads each tree branch, the forecast (force and second are passed on to it), the task pane,
// the report pane and the user combo, then the active views and the command states. Dialog
// handlers pass false, false, while undo and redo force the forecast.
void CZarvoWinApp::RefreshAfterChange(bool force, bool second)
{
    if (CMainFrameViews *views = FrameViews()) {
        views->ReloadProjectsBranch();
        views->RefreshForecast(force, second);
        views->ReloadActivitiesBranch();
        views->ReloadRatesBranch();
        views->RefreshTaskPane();
        views->RefillReportPane(true);
        // MainFrame() is not null here, because FrameViews() returns views only when a frame
        // exists.
        MainFrame()->FillUserCombo();
    }
    RefreshViews();
}

void CZarvoWinApp::RefreshViews()
{
    if (CMainFrameViews *views = FrameViews())
        views->RefreshActiveViews();
    UpdateCommandStates();
}

void CZarvoWinApp::ForgetDatabase()
{
    // The day cache is cleared before the views hear of the change, so whatever they read next
    // comes from the new database.
    m_dayCache->Clear();
    if (CMainFrameViews *views = FrameViews())
        views->OnDatabaseChanged();
}

void CZarvoWinApp::ReloadAll()
{
    // A heavier path than RefreshAfterChange: it reloads the whole project tree and the forecast
    // zoom, refills the report pane with false instead of true, and also updates the main title.
    ForgetDatabase();
    if (CMainFrameViews *views = FrameViews()) {
        views->ReloadForecastZoom();
        views->RefreshForecast(true, false);
        views->ReloadProjectTree();
        views->RefreshTaskPane();
        views->RefillReportPane(false);
        MainFrame()->FillUserCombo();
    }
    RefreshViews();
    UpdateMainTitle();
}

void CZarvoWinApp::RefreshForecast(bool force)
{
    if (CMainFrameViews *views = FrameViews())
        views->RefreshForecast(force, false);
}

void CZarvoWinApp::ReloadLanguageTexts()
{
    // Texts and the duration format are loaded before the frame applies the language, so the
    // relabelled views use the new ones.
    m_config->LoadTexts();
    m_config->LoadDurationFormat();
    if (CMainFrame *frame = MainFrame()) {
        frame->ApplyLanguage(false);
        frame->Views().RefreshActiveViews();
        frame->Views().RefreshReportLabels();
    }
}

// ---------------------------------------------------------------------------
// Undo and redo
// ---------------------------------------------------------------------------

void CZarvoWinApp::OnUndo()
{
    ReplayHistory(true);
}

void CZarvoWinApp::OnRedo()
{
    ReplayHistory(false);
}

void CZarvoWinApp::ReplayHistory(bool undo)
{
    CAnnulation::Outcome outcome;
    {
        WaitCursor wait;
        // The replay runs under the wait cursor. The cursor is restored before any refresh or
        // message.
        outcome = undo ? m_history->Undo() : m_history->Redo();
    }
    // Only Done refreshes the views and only Failed shows a message. Any other outcome shows
    // nothing, and the command states are updated in every case.
    if (outcome == CAnnulation::Outcome::Done) {
        m_current.Elapsed = 0;
        // The replay may leave the change stamp on the second the day cache
        // was read in: it is read again whatever the stamp says.
        m_dayCache->MarkForReload();
        // The forecast is refreshed with force set, then a change is posted through CBdD after the
        // local refresh.
        RefreshAfterChange(true, false);
        CBdD::PostChange(0);
    } else if (outcome == CAnnulation::Outcome::Failed) {
        ShowWriteFailure();
    }
    UpdateCommandStates();
}

// ---------------------------------------------------------------------------
// Starting, pausing, resuming
// ---------------------------------------------------------------------------

bool CZarvoWinApp::StartTask(tTacheFull entry, int favoriteId)
{
    CBdD db;
    std::vector<int> running;
    // The running ids are collected, and the start is read only when exactly one entry runs. With
    // none or several running, runningStart stays 0 and readFailed stays false for DecideStart.
    const int count = db.CountRunningEntries(&running);
    qint64 runningStart = 0;
    bool readFailed = false;
    if (count == 1) {
        tTacheFull current;
        readFailed = !db.GetTimeEntry(current, running.front());
        runningStart = current.Debut;
    }
    // A meeting under way asks nothing: it ends at the start, as the tray's
    // start ends it, and the user is told.
    switch (CCommandRules::DecideStart(count, runningStart, entry.Debut, readFailed)) {
    case CCommandRules::StartDecision::ReadFailed:
        ShowWriteFailure();
        return false;
    // This path returns false whether or not the dialog saved, so a caller sees true only when
    // this call wrote the entry itself.
    case CCommandRules::StartDecision::Dialog:
        // Without the entry dialog nothing is written.
        if (m_openers.entryDialog && m_openers.entryDialog(entry, nullptr))
            RefreshAfterChange(false, false);
        return false;
    case CCommandRules::StartDecision::Save:
        break;
    }
    // The entry and the favourite's order land in one write, one undo group.
    std::vector<tTacheFull> cut;
    // cut receives the entries the save cut at the new start. The user is told of them after the
    // views are refreshed.
    if (!db.SaveTimeEntry(entry, favoriteId, &cut)) {
        ShowWriteFailure();
        return false;
    }
    RefreshViews();
    UpdateCommandStates();
    EntryNotices::TellCutAtStart(MainWindow(), cut, entry.Debut);
    return true;
}

bool CZarvoWinApp::StartFavoriteOrRecent(int key, bool isFavorite, bool withDialog)
{
    // The ids start at -1. A favourite also fills in the title, while a recent entry keeps the
    // title empty.
    int project = -1;
    int activity = -1;
    int rate = -1;
    QString title;
    if (isFavorite) {
        CBdD db;
        if (!db.GetFavorite(key, project, activity, rate, title))
            return false;
    } else if (!m_store->GetHistoryEntry(key, project, activity, rate)) {
        return false;
    }
    tTacheFull entry = newEntry(project, activity, rate);
    entry.Title = title;
    // A recent combination copies a past entry's rate: the rate made in its
    // place since is the one booked.
    if (!isFavorite)
        entry.IdTauxHoraire = CBdD().RateInPlaceOf(entry.IdTauxHoraire, entry.Debut);
    // The favourite's key goes with the check only for a favourite, together with the editFavorite
    // opener for the deleted-record check.
    DeletedRecordStart::tStart start;
    start.source = isFavorite ? DeletedRecordStart::Source::Favourite : DeletedRecordStart::Source::Recent;
    start.favoriteId = isFavorite ? key : -1;
    if (!DeletedRecordStart::MayStart(MainWindow(), entry, start, m_openers.editFavorite))
        return false;
    // With the dialog the entry is only proposed, and the result is false even if the dialog
    // saved.
    if (withDialog) {
        if (m_openers.entryDialog && m_openers.entryDialog(entry, nullptr))
            RefreshViews();
        return false;
    }
    // The favourite key reaches SaveTimeEntry, and -1 is passed for a recent entry.
    return StartTask(entry, isFavorite ? key : -1);
}

bool CZarvoWinApp::StartProjectTask(int projectId, int activityId)
{
    tElement project;
    if (!m_store->GetProject(projectId, project))
        return false;
    // An activity of -2 takes the project's default. For example, StartProjectTask(12, -2) for a
    // project whose Activity is 5 books activity 5, while start.activity keeps the -2 as asked.
    const int activity = activityId == -2 ? project.Activity : activityId;
    tTacheFull entry = newEntry(projectId, activity, project.IdTauxHoraire);
    // The project's default activity and rate are not picked by the user
    // at this start: one deleted since is refused, named.
    DeletedRecordStart::tStart start;
    start.source = DeletedRecordStart::Source::Record;
    start.project = projectId;
    start.activity = activityId;
    if (!DeletedRecordStart::MayStart(MainWindow(), entry, start))
        return false;
    return StartTask(entry, -1);
}

bool CZarvoWinApp::StartActivityTask(int activityId)
{
    // Only the activity is set. The project and rate stay -1.
    tTacheFull entry = newEntry(-1, activityId, -1);
    DeletedRecordStart::tStart start;
    start.source = DeletedRecordStart::Source::Record;
    start.activity = activityId;
    if (!DeletedRecordStart::MayStart(MainWindow(), entry, start))
        return false;
    return StartTask(entry, -1);
}

bool CZarvoWinApp::OnPause()
{
    CBdD db;
    // The user's file gone (removed under the program): said, not listed
    // as no running entry.
    if (!db.IsOpen()) {
        ShowWriteFailure();
        return false;
    }
    std::vector<int> running;
    // The entry is read only when exactly one runs. For other counts, entry keeps its
    // default-built Debut when it is passed to DecidePause.
    const int count = db.CountRunningEntries(&running);
    tTacheFull entry;
    if (count == 1 && !db.GetTimeEntry(entry, running.front())) {
        ShowWriteFailure();
        return false;
    }
    const qint64 now = Platform::Clock::now();
    // DecidePause turns the count, the start and now into one of four paths, and only Stop goes on
    // to write.
    switch (CCommandRules::DecidePause(count, entry.Debut, now)) {
    case CCommandRules::PauseDecision::ReadFailed:
        ShowWriteFailure();
        return false;
    case CCommandRules::PauseDecision::List:
        if (m_openers.runningEntries && m_openers.runningEntries())
            RefreshViews();
        return false;
    case CCommandRules::PauseDecision::Dialog: {
        // The dialog proposes the end; what it checks at OK is the row as
        // read here, still running.
        const tTacheFull asRead = entry;
        entry.Fin = now;
        if (m_openers.entryDialog && m_openers.entryDialog(entry, &asRead))
            RefreshViews();
        return false;
    }
    case CCommandRules::PauseDecision::Stop:
        break;
    }
    bool stopped = false;
    CBdD::tStopResult result;
    {
        WaitCursor wait;
        // The stop runs under the wait cursor and fills result, whose refusal tells a refused stop
        // apart from a failed write.
        stopped = db.StopTimeEntry(entry.Id, now, &result);
    }
    // A refusal gets its own notice. Any other failed stop gets the generic write-failure message.
    if (!stopped && result.refusal != CBdD::StopRefusal::None) {
        // A start that is no time is never split over the whole history.
        EntryNotices::TellStopRefused(MainWindow(), result);
        return false;
    }
    if (!stopped) {
        ShowWriteFailure();
        return false;
    }
    // RefreshViews also re-derives the command states, so Pause and Reprendre switch over after
    // the stop.
    RefreshViews();
    return true;
}

bool CZarvoWinApp::OnResume()
{
    // The task in hand: the entry last worked, never a meeting planned for
    // later (which ends last of all).
    TaskInHand hand;
    {
        CBdD db;
        // A closed database and a failed read give the same message. Both return false before
        // anything is built.
        if (!db.IsOpen() || !db.GetTaskInHand(hand, Platform::Clock::now())) {
            ShowWriteFailure();
            return false;
        }
    }
    // With no known task nothing happens and nothing is shown.
    if (!hand.IsKnown())
        return false;
    const tTacheFull &last = hand.Entry();
    tTacheFull entry = newEntry(last.IdProjet, last.IdActivite, last.IdTauxHoraire);
    // As for a recent entry, the copied rate is replaced by the one in its place now.
    entry.IdTauxHoraire = CBdD().RateInPlaceOf(entry.IdTauxHoraire, entry.Debut);
    // A copy books new time: never on a record deleted since, in silence.
    if (!DeletedRecordStart::MayStart(MainWindow(), entry, {DeletedRecordStart::Source::Copy}))
        return false;
    // Billing state, title and notes are copied only after the deleted-record check has passed.
    entry.Facture = last.Facture;
    entry.Title = last.Title;
    entry.Notes = last.Notes;
    // queryKeyboardModifiers reads the keys held now, not those of a queued event. With Shift
    // held, the entry goes to the dialog instead of being started.
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)) {
        if (m_openers.entryDialog && m_openers.entryDialog(entry, nullptr))
            RefreshAfterChange(false, false);
        return false;
    }
    return StartTask(entry, -1);
}

void CZarvoWinApp::OnAddTask()
{
    // A blank entry starting now, with all three ids at -1, is offered in the dialog. Views
    // refresh only if it was saved.
    tTacheFull entry = newEntry(-1, -1, -1);
    if (m_openers.entryDialog && m_openers.entryDialog(entry, nullptr))
        RefreshViews();
}

// ---------------------------------------------------------------------------
// Report windows
// ---------------------------------------------------------------------------

void CZarvoWinApp::OnNewReport()
{
    // -1 asks the opener for a new report. The title is updated even when no window opens.
    if (m_openers.reportFrame && m_reportHooks.canMakeNew && m_reportHooks.canMakeNew())
        m_openers.reportFrame(-1, false, 2, false);
    UpdateMainTitle();
}

QWidget *CZarvoWinApp::OpenReport(int reportId, bool preview, int zoom, bool atStartup)
{
    // An open window with the same reportId is reused. The subwindow is activated whether it is
    // the window itself or its container, and reportFrame is not called.
    for (const QPointer<QWidget> &window : std::as_const(m_reportWindows)) {
        if (window && window->property("reportId").toInt() == reportId) {
            if (CMainFrame *frame = MainFrame()) {
                for (QMdiSubWindow *sub : frame->MdiArea()->subWindowList()) {
                    if (sub == window || sub->widget() == window)
                        frame->MdiArea()->setActiveSubWindow(sub);
                }
            }
            UpdateMainTitle();
            return window;
        }
    }
    QWidget *window = nullptr;
    // With no reportType hook every id counts as known. A hook returning -1 means no window is
    // made and nullptr is returned.
    const bool known = !m_reportHooks.reportType || m_reportHooks.reportType(reportId) != -1;
    if (known && m_openers.reportFrame)
        window = m_openers.reportFrame(reportId, preview, zoom, atStartup);
    UpdateMainTitle();
    return window;
}

void CZarvoWinApp::RenameReportWindow(int reportId, const QString &title)
{
    // Every open window carrying the id is renamed, not only the first one found.
    for (const QPointer<QWidget> &window : std::as_const(m_reportWindows)) {
        if (window && window->property("reportId").toInt() == reportId)
            window->setWindowTitle(title);
    }
}

void CZarvoWinApp::ForgetReport(int reportId)
{
    // Setting -1 keeps the window open but stops OpenReport from reusing it and
    // QuerySaveReportWindows from listing it.
    for (const QPointer<QWidget> &window : std::as_const(m_reportWindows)) {
        if (window && window->property("reportId").toInt() == reportId)
            window->setProperty("reportId", -1);
    }
}

// ---------------------------------------------------------------------------
// Users
// ---------------------------------------------------------------------------

bool CZarvoWinApp::QuerySaveReportWindows(QList<OnScreenReport> &onScreen)
{
    // The loop runs over a copy, so changes to m_reportWindows made during a querySave hook do not
    // disturb it.
    onScreen.clear();
    // A report brought forward to be asked, or the timer ticking while a
    // question is open, offers no refresh meanwhile.
    const bool wasReady = m_ready;
    m_ready = false;
    const QList<QPointer<QWidget>> windows = m_reportWindows;
    for (const QPointer<QWidget> &window : windows) {
        if (!window)
            continue;
        if (m_reportHooks.querySave && !m_reportHooks.querySave(window)) {
            // On Cancel, m_ready gets its earlier value back before returning, just as after a
            // full pass.
            m_ready = wasReady;
            return false;
        }
        const int id = window->property("reportId").toInt();
        // A window with no reportId property would read as 0, so the isValid test skips it, and
        // the -1 test skips forgotten reports.
        if (window->property("reportId").isValid() && id != -1)
            onScreen.append({id, window->property("preview").toBool(), window->property("zoom").toInt()});
    }
    m_ready = wasReady;
    return true;
}

bool CZarvoWinApp::CloseReportWindows()
{
    QList<OnScreenReport> onScreen;
    if (!QuerySaveReportWindows(onScreen))
        return false;
    // The program closes: nothing more is offered until it has gone.
    m_ready = false;
    if (m_reportHooks.saveOnScreen)
        m_reportHooks.saveOnScreen(onScreen);
    return true;
}

void CZarvoWinApp::CloseAskedReportWindows(const QList<OnScreenReport> &onScreen)
{
    // m_closingForSwitch is true only while the windows below are being closed.
    m_closingForSwitch = true;
    const QList<QPointer<QWidget>> windows = m_reportWindows;
    for (const QPointer<QWidget> &window : windows) {
        // A closed window may live on until the event loop deletes it: it
        // leaves the list at once, so that a report of the next user (or of
        // the restored reports) with the same id is not taken for it.
        if (window && window->close())
            m_reportWindows.removeAll(window);
    }
    m_closingForSwitch = false;
    // saveOnScreen gets the reports listed before the windows were closed.
    if (m_reportHooks.saveOnScreen)
        m_reportHooks.saveOnScreen(onScreen);
}

bool CZarvoWinApp::SwitchUser(int userId)
{
    WaitCursor wait;
    CMainFrame *frame = MainFrame();
    // The window in front is remembered so it can come back after the reports reopen. A report in
    // front first gives way to the calendar.
    QMdiSubWindow *active = frame ? frame->MdiArea()->currentSubWindow() : nullptr;
    if (frame && frame->CalendarFrame() && frame->ActiveChildKind() == CMainFrame::ChildReport)
        frame->MdiArea()->setActiveSubWindow(frame->CalendarFrame());

    // Every report window may save first; Cancel on any stops the switch
    // before anything is closed.
    QList<OnScreenReport> onScreen;
    // Cancel returns false with nothing closed. The wait cursor ends with the scope.
    if (!QuerySaveReportWindows(onScreen))
        return false;
    // A review of a device synchronisation belongs to the previous user's
    // database: it ends as "Annuler".
    if (frame)
        frame->EndSyncReview();
    CloseAskedReportWindows(onScreen);
    if (CMainFrameViews *views = FrameViews())
        views->SaveTreeStates();

    // The steps after this run whether or not the switch succeeded, and only the result says
    // which.
    const bool switched = m_users->SwitchUser(userId);

    // m_ready is false while the reports reopen and true once the frame is set up again.
    m_ready = false;
    if (m_reportHooks.reopenOnScreen)
        m_reportHooks.reopenOnScreen();
    if (frame) {
        // The remembered window is restored only if it is still among the subwindows. Otherwise
        // the calendar comes forward.
        if (active && frame->MdiArea()->subWindowList().contains(active))
            frame->MdiArea()->setActiveSubWindow(active);
        else if (frame->CalendarFrame())
            frame->MdiArea()->setActiveSubWindow(frame->CalendarFrame());
        frame->FillUserCombo();
    }
    m_ready = true;
    UpdateMainTitle();
    UpdateCommandStates();
    return switched;
}

void CZarvoWinApp::OnManageUsers()
{
    if (!m_openers.manageUsers)
        return;
    // chosen stays -1 unless the dialog picks a user. Without a switch, a change is posted
    // instead.
    int chosen = -1;
    if (m_openers.manageUsers(chosen) && chosen != -1)
        SwitchUser(chosen);
    else
        CBdD::PostChange(0);
    if (CMainFrame *frame = MainFrame())
        frame->FillUserCombo();
    RefreshViews();
}

void CZarvoWinApp::OnSampleData()
{
    if (!m_openers.sampleData)
        return;
    int created = -1;
    // Nothing happens unless the dialog succeeds and returns a created user, which then becomes
    // the current one.
    if (!m_openers.sampleData(created) || created == -1)
        return;
    SwitchUser(created);
    CMainFrameViews *views = FrameViews();
    if (views)
        views->ZoomForecastToWeek();
    RefreshViews();
    const QString caption = Platform::Texts::get(666);
    // The two notices are independent, so both may be shown one after the other.
    if (!m_config->showActivities)
        ShowMessage(MessageBoxType::IconExclamation, caption,
                    Platform::Texts::get(665));
    if (views && views->ForecastHidesCompleted())
        ShowMessage(MessageBoxType::IconAsterisk, caption,
                    Platform::Texts::get(667));
}

void CZarvoWinApp::OnSyncDevice()
{
    if (!m_openers.syncDevice)
        return;
    bool usersChanged = false;
    // usersChanged is set by the opener and decides whether the user combo is refilled.
    if (m_openers.syncDevice(usersChanged))
        AfterDeviceSync(usersChanged);
}

void CZarvoWinApp::AfterDeviceSync(bool usersChanged)
{
    if (usersChanged) {
        if (CMainFrame *frame = MainFrame())
            frame->FillUserCombo();
    }
    ReloadReplacedDatabase();
    UpdateCommandStates();
}

void CZarvoWinApp::OnRenameColumns()
{
    if (m_openers.renameColumns && m_openers.renameColumns()) {
        if (CMainFrameViews *views = FrameViews())
            views->RefreshReportLabels();
    }
}

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

void CZarvoWinApp::ShowOptions(int startPage)
{
    if (!m_openers.options)
        return;
    // Without a languageCount opener one language is assumed, both for the pages and for the start
    // index.
    const int languages = m_openers.languageCount ? m_openers.languageCount() : 1;
    OptionsRequest request;
    request.pages = CCommandRules::OptionsPages(languages);
    request.startIndex = CCommandRules::OptionsStartIndex(startPage, languages);
    // The first day of the week and the big-icon setting are noted before the dialog. On OK, day
    // names are reloaded only if the first day changed. On Cancel, a bigIcon changed while the
    // dialog was open is set back and the toolbar images are reloaded.
    const int firstDay = m_config->firstDayOfWeek;
    const bool bigIcon = m_config->bigIcon;
    CMainFrameViews *views = FrameViews();
    if (m_openers.options(request)) {
        if (views) {
            if (m_config->firstDayOfWeek != firstDay)
                views->ReloadDayNames();
            views->RefreshActiveViews();
            views->RefreshForecast(true, false);
            views->RelayoutPreviews();
        }
    } else if (m_config->bigIcon != bigIcon) {
        m_config->bigIcon = bigIcon;
        if (views)
            views->ReloadToolbarImages();
    }
}

// ---------------------------------------------------------------------------
// Save as
// ---------------------------------------------------------------------------

bool CZarvoWinApp::OnSaveDatabaseAs()
{
    // An empty current path ends the command silently with false.
    const QString current = m_users->GetCurrentDatabasePath(true);
    if (current.isEmpty())
        return false;
    QString path;
    if (m_openers.saveFileName) {
        path = m_openers.saveFileName(QStringLiteral("Zarvo.sdb"));
    } else if (!UnattendedDialogs::Report(QStringLiteral("file dialog to save the database"))) {
        // The dialog's own overwrite prompt is turned off, because the question below comes after
        // the same-file check.
        path = QFileDialog::getSaveFileName(m_mainWindow, QString(), QStringLiteral("Zarvo.sdb"),
                                            QStringLiteral("*.sdb (*.sdb);;* (*)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    }
    if (path.isEmpty())
        return false;
    // The extension is added only when there is none: "backup" becomes "backup.sdb", while
    // "backup.db" is kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".sdb");

    // The lambda shows the failure and returns false, so each failing step can simply return
    // failed().
    const auto failed = [this] {
        ShowMessage(MessageBoxType::IconExclamation, Platform::Texts::get(173),
                    Platform::Texts::get(647));
        return false;
    };
    if (QFileInfo::exists(path)) {
        // The live database itself (by any of its names) is never the target.
        if (sameFile(path, current))
            return failed();
        const QString question = Platform::Formatter::sprintf(
            Platform::Texts::get(648), {path});
        const int answer = ShowMessage(MessageBoxType::OkCancel | MessageBoxType::IconQuestion,
                                       Platform::Texts::get(166), question);
        // Stops on a failed box, or when the low 16 bits of the answer are not Ok, Cancel for one.
        if (answer == MessageBoxAnswer::Failed || (answer & 0xFFFF) != MessageBoxAnswer::Ok)
            return false;
    }
    // The copy replaces any existing target and shows the same failure message as the same-file
    // case.
    if (!CDatabaseFile::CopyLive(current, path, CDatabaseFile::Target::Replace))
        return failed();
    return true;
}
