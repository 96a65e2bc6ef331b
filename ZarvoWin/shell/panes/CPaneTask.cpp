/*
 * Runs a dockable tree pane with two top-level groups, favourites and history, whose children come
 * from the database and the project store. The constructor reads the sort mode from settings,
 * builds the actions and toolbar, creates both roots, loads the saved expansion state and fills
 * the tree. The destructor records and writes that state unless it belongs to another user. Fill
 * rebuilds both groups through a CTreeWidgetFiller between recording or loading the state and
 * restoring it. Commands act on the selected item, whose kind KindOf reads from its image and
 * parents, and most end with a forced Refresh that keeps the tree as the user left it.
 */
#include "CPaneTask.h"

#include "ApplicationImages.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CClassToolBar.h"
#include "CClassViewMenuButton.h"
#include "CMyOleDropSource.h"
#include "CProjectStore.h"
#include "CTranslationStore.h"
#include "CTreePaneBody.h"
#include "CTreeWidgetFiller.h"
#include "CViewTree.h"
#include "CZarvoWinApp.h"
#include "Clock.h"
#include "DragPayload.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RememberedMessageBox.h"
#include "Settings.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "WidgetIds.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QTreeWidgetItem>

namespace {

// Pairs a command id with the icon name that CreateActions passes to AddAction for it.
struct ActionIcon
{
    int id;
    const char *icon;
};
// CreateActions makes one action per entry, so an id listed here is one that Action can look up.
constexpr ActionIcon ActionIcons[] = {
    {32883, "bookmark-new"},        {32884, "document-edit"}, {32885, "edit-delete"},
    {32963, "bookmark-add-folder"}, {32978, "view-sort"},     {32979, "project-development"},
    {32980, "view-pim-tasks"},      {32997, "media-playback-start"},
};

// Menu 383: a command or a separator (0).
constexpr int ContextMenuRows[] = {32883, 32884, 32885, 32963, 0, 32978, 32979, 32980, 0, 32997};

} // namespace

CPaneTask::CPaneTask(CZarvoWinApp &app, QWidget *parent)
    : CTreePane(app, PaneNumber, CaptionText, ToolBarId, parent)
{
    // A stored value outside 0 to 2, such as -1 or 3, falls back to 0, which SortCommandOf maps to
    // sorting by use.
    m_sortMode = Platform::Settings().getInt(u"Config", u"Favoris", u"Sorting", 0);
    if (m_sortMode < 0 || m_sortMode > 2)
        m_sortMode = 0;
    m_sortCommand = SortCommandOf(m_sortMode);
    CreateActions();
    // Only the two roots are treated as folders whose picture follows their open state.
    FollowFolderPictures(
        [this](const QTreeWidgetItem *item) { return item == m_favoritesRoot || item == m_historyRoot; });

    // The reset state depends on whether the tree is grouped, that is by project (1) or by
    // activity (2).
    m_state.Reset(m_sortMode == 1 || m_sortMode == 2);
    // The saved state is loaded before the roots exist; Fill restores it once the tree has been
    // built.
    m_state.LoadState(m_app.Users());
    m_favoritesRoot = new QTreeWidgetItem(QStringList{Platform::Texts::get(181)});
    m_historyRoot = new QTreeWidgetItem(QStringList{Platform::Texts::get(182)});
    for (QTreeWidgetItem *root : {m_favoritesRoot, m_historyRoot}) {
        CViewTree::SetItemImage(root, 1);
        // The roots hold 0 under the filler's data role; KindOf still tells them apart by pointer,
        // not by this value.
        root->setData(0, CTreeWidgetFiller::DataRole, QVariant::fromValue<qlonglong>(0));
        Tree()->addTopLevelItem(root);
    }
    // Keep uses the state just loaded rather than recording it from a tree that is still empty.
    Fill(StateSource::Keep, true, true);
    // The data store asks for a forced refresh after a favourite was used.
    CAppData::SetTaskPaneRefreshHook([this] { Refresh(true, true); });
}

CPaneTask::~CPaneTask()
{
    // The hook is cleared first so the data store cannot call Refresh on a pane being destroyed.
    CAppData::SetTaskPaneRefreshHook({});
    // After SaveStateForSwitch this user's state is already written, and the tree may no longer be
    // this user's to record.
    if (!m_stateOfOtherUser) {
        m_state.RecordState(*Tree(), m_favoritesRoot, m_historyRoot);
        m_state.WriteState(m_app.Users());
    }
}

int CPaneTask::SortCommandOf(int mode)
{
    // Maps 1 to project, 2 to activity and any other value to use; OnSort performs the reverse
    // mapping.
    return mode == 1 ? CmdSortByProject : mode == 2 ? CmdSortByActivity : CmdSortByUse;
}

void CPaneTask::CreateActions()
{
    for (const ActionIcon &a : ActionIcons)
        AddAction(a.id, a.icon);
    connect(Action(CmdAddFavorite), &QAction::triggered, this, &CPaneTask::OnAddFavorite);
    connect(Action(CmdEditFavorite), &QAction::triggered, this, &CPaneTask::OnEditFavorite);
    connect(Action(CmdDeleteFavorite), &QAction::triggered, this, &CPaneTask::OnDeleteFavorite);
    connect(Action(CmdMakeFavorite), &QAction::triggered, this, &CPaneTask::OnMakeFavorite);
    // Shift held at the moment of the trigger asks for the dialog, the same rule as a double
    // click.
    connect(Action(CmdResumeNow), &QAction::triggered, this,
            [this] { StartFromItem(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)); });

    // The sort button offers the three sort actions; each one triggers OnSort with its own id.
    m_sortButton = new CClassViewMenuButton(CmdSortButton, ToolBar());
    for (int id : {CmdSortByUse, CmdSortByProject, CmdSortByActivity}) {
        m_sortButton->AddChoice(Action(id));
        connect(Action(id), &QAction::triggered, this, [this, id] { OnSort(id); });
    }
    m_sortButton->SetCurrent(Action(m_sortCommand));
    ToolBar()->addWidget(m_sortButton);
    ToolBar()->addSeparator();
    for (int id : {CmdAddFavorite, CmdEditFavorite, CmdDeleteFavorite})
        ToolBar()->addAction(Action(id));
    // Translation runs last because ApplyLanguage reads m_sortButton and the actions made above.
    ApplyLanguage();
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------

void CPaneTask::Fill(StateSource source, bool force, bool forceHistory)
{
    // Updates stay off until the state is restored, so the rebuilt tree is never drawn half
    // expanded.
    Tree()->setUpdatesEnabled(false);
    // While the tree still shows another user's layout, recording it would save the wrong state,
    // so the saved one is loaded instead.
    if (source == StateSource::Record && m_stateOfOtherUser)
        source = StateSource::Load;
    m_stateOfOtherUser = false;
    if (source == StateSource::Record)
        m_state.RecordState(*Tree(), m_favoritesRoot, m_historyRoot);
    else if (source == StateSource::Load)
        m_state.LoadState(m_app.Users());
    {
        // The filler and the database object live only for the rebuild; the state is applied after
        // both are gone.
        CTreeWidgetFiller filler(Tree());
        CBdD db;
        // force makes the favourites load even when m_favoritesStamp says nothing is newer.
        db.LoadFavorites(filler, m_favoritesRoot, force, m_sortMode, m_favoritesStamp);
        m_app.ProjectStore().FillHistoryTree(filler, m_historyRoot, forceHistory);
    }
    ++m_refills;
    m_state.RestoreTreeFromState(*Tree(), m_favoritesRoot, m_historyRoot);
    Tree()->setUpdatesEnabled(true);
    // Repaints at once instead of waiting for the updates that were held back.
    Tree()->viewport()->repaint();
    UpdateCommandStates();
}

void CPaneTask::Refresh(bool keepState, bool force)
{
    // Skipped while StartFromItem runs, which refreshes by itself once the start returns.
    if (m_busy)
        return;
    // Refresh(true, false) records the state and fills unforced; Refresh(false, false) loads the
    // saved state and forces both groups.
    const bool forced = !keepState || force;
    Fill(keepState ? StateSource::Record : StateSource::Load, forced, forced);
}

// Applies the saved state without refilling, then marks the tree ready so later language changes
// refill it.
void CPaneTask::RestoreState()
{
    Tree()->setUpdatesEnabled(false);
    m_state.LoadState(m_app.Users());
    m_state.RestoreTreeFromState(*Tree(), m_favoritesRoot, m_historyRoot);
    m_treeReady = true;
    Tree()->setUpdatesEnabled(true);
    Tree()->viewport()->repaint();
}

// Writes only once per switch: the flag makes the destructor and repeat calls skip, and makes the
// next Fill load rather than record.
void CPaneTask::SaveStateForSwitch()
{
    if (m_stateOfOtherUser)
        return;
    m_state.RecordState(*Tree(), m_favoritesRoot, m_historyRoot);
    m_state.WriteState(m_app.Users());
    m_stateOfOtherUser = true;
}

void CPaneTask::ApplyLanguage()
{
    CMyDockablePane::ApplyLanguage();
    CTranslationStore store;
    TranslateActions(store, MenuId, {CmdAddFavorite, CmdEditFavorite, CmdDeleteFavorite, CmdMakeFavorite, CmdResumeNow});
    TranslateActions(store, SortMenuId, {CmdSortByUse, CmdSortByProject, CmdSortByActivity});
    // The button's tooltip follows whichever sort action is current.
    m_sortButton->setToolTip(Action(m_sortCommand)->toolTip());
    if (m_favoritesRoot)
        m_favoritesRoot->setText(0, Platform::Texts::get(181));
    if (m_historyRoot)
        m_historyRoot->setText(0, Platform::Texts::get(182));
    // The groups' names come from the interface language too.
    if (m_treeReady && m_favoritesRoot)
        Fill(StateSource::Record, true, false);
}

// ---------------------------------------------------------------------------
// Items and commands
// ---------------------------------------------------------------------------

int CPaneTask::KindOf(const QTreeWidgetItem *item) const
{
    // A null item and both roots count as neither favourite, history nor group.
    if (!item || item == m_favoritesRoot || item == m_historyRoot)
        return KindOther;
    // The image decides favourite or history; any other item at any depth under the favourites
    // root is a group.
    const int image = CViewTree::ItemImage(item);
    if (image == CFavoritesTreeState::FavoriteImage)
        return KindFavorite;
    if (image == CFavoritesTreeState::HistoryImage)
        return KindHistory;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent()) {
        if (p == m_favoritesRoot)
            return KindGroup;
    }
    return KindOther;
}

void CPaneTask::UpdateCommandStates()
{
    const int kind = KindOf(SelectedItem());
    // The edit callback may be empty, which disables both adding and editing.
    const bool editor = bool(m_app.Windows().editFavorite);
    Action(CmdAddFavorite)->setEnabled(editor);
    Action(CmdEditFavorite)->setEnabled(editor && kind == KindFavorite);
    Action(CmdDeleteFavorite)->setEnabled(kind == KindFavorite);
    Action(CmdMakeFavorite)->setEnabled(kind == KindHistory);
    Action(CmdResumeNow)->setEnabled(kind == KindFavorite || kind == KindHistory);
    for (int id : {CmdSortByUse, CmdSortByProject, CmdSortByActivity})
        Action(id)->setChecked(id == m_sortCommand);
}

std::unique_ptr<QMenu> CPaneTask::BuildContextMenu(const QTreeWidgetItem *item)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(MenuId));
    for (int id : ContextMenuRows) {
        if (id == 0)
            menu->addSeparator();
        else
            menu->addAction(Action(id));
    }
    // Favourites lose make-favourite, history entries lose edit, and every other item loses resume
    // and all item commands.
    const int kind = KindOf(item);
    if (kind == KindFavorite) {
        menu->removeAction(Action(CmdMakeFavorite));
    } else if (kind == KindHistory) {
        menu->removeAction(Action(CmdEditFavorite));
    } else {
        menu->removeAction(Action(CmdResumeNow));
        // With resume gone, the entry left last goes as well.
        menu->removeAction(menu->actions().constLast());
        for (int id : {CmdEditFavorite, CmdDeleteFavorite, CmdMakeFavorite})
            menu->removeAction(Action(id));
    }
    // Brings the enabled states into line with the item the menu was built for.
    UpdateCommandStates();
    return menu;
}

void CPaneTask::ShowContextMenu(const QPoint &pos)
{
    // The item under the cursor is selected first, because every command acts on the selection.
    SelectAt(pos);
    std::unique_ptr<QMenu> menu = BuildContextMenu(SelectedItem());
    menu->exec(Tree()->viewport()->mapToGlobal(pos));
    UpdateCommandStates();
}

void CPaneTask::OnTreeDoubleClick()
{
    StartFromItem(QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
}

// Choosing the current sort only refreshes the checks, putting back the one the click may have
// toggled.
void CPaneTask::OnSort(int command)
{
    if (command == m_sortCommand) {
        UpdateCommandStates();
        return;
    }
    m_sortCommand = command;
    // Reverse of SortCommandOf; the mode is stored so the next start sorts the same way.
    m_sortMode = command == CmdSortByProject ? 1 : command == CmdSortByActivity ? 2 : 0;
    Platform::Settings().setInt(u"Config", u"Favoris", u"Sorting", m_sortMode);
    m_sortButton->SetCurrent(Action(command));
    m_sortButton->setToolTip(Action(command)->toolTip());
    ToolBar()->update();
    // The state of the other grouping means nothing in this one: the tree
    // starts open, as reset, rather than as saved at the last exit.
    m_state.Reset(m_sortMode == 1 || m_sortMode == 2);
    // While a start is running, the fill is left to the Refresh that follows it.
    if (!m_busy)
        Fill(StateSource::Keep, true, true);
}

void CPaneTask::StartFromItem(bool withDialog)
{
    QTreeWidgetItem *item = SelectedItem();
    const int kind = KindOf(item);
    if (kind != KindFavorite && kind != KindHistory)
        return;
    // m_busy blocks fills asked for during the start, for example through the refresh hook.
    m_busy = true;
    // The item's data is the id of the favourite or the history entry.
    m_app.StartFavoriteOrRecent(int(CViewTree::ItemData(item)), kind == KindFavorite, withDialog);
    m_busy = false;
    // The tree stays as the user left it.
    Refresh(true, true);
}

// After a change of its own the pane reads the favourites whatever their
// newest stamp says: a change made within the second of the last read
// carries the same stamp and would not be seen.
void CPaneTask::OnAddFavorite()
{
    if (m_app.Windows().editFavorite && m_app.Windows().editFavorite(-1))
        Refresh(true, true);
}

void CPaneTask::OnEditFavorite()
{
    QTreeWidgetItem *item = SelectedItem();
    if (KindOf(item) != KindFavorite || !m_app.Windows().editFavorite)
        return;
    if (m_app.Windows().editFavorite(int(CViewTree::ItemData(item))))
        Refresh(true, true);
}

void CPaneTask::OnDeleteFavorite()
{
    QTreeWidgetItem *item = SelectedItem();
    if (KindOf(item) != KindFavorite)
        return;
    const QString text = Platform::Formatter::sprintf(Platform::Texts::get(678), {item->text(0)});
    // Only a Yes answer deletes; any other answer leaves the favourite in place.
    if (RememberedMessageBox(text, Platform::Texts::get(166), this, 12, 2,
                             MessageBoxType::YesNo | MessageBoxType::IconQuestion)
        != MessageBoxAnswer::Yes)
        return;
    bool deleted = false;
    {
        CBdD db;
        // The database object is closed before the pane refreshes.
        deleted = db.DeleteFavorite(int(CViewTree::ItemData(item)));
    }
    if (deleted)
        Refresh(true, true);
    else
        ShowWriteFailure();
}

void CPaneTask::OnMakeFavorite()
{
    QTreeWidgetItem *item = SelectedItem();
    if (KindOf(item) != KindHistory)
        return;
    // Returns when the history entry can no longer be read.
    int project = -1, activity = -1, rate = -1;
    if (!m_app.ProjectStore().GetHistoryEntry(int(CViewTree::ItemData(item)), project, activity, rate))
        return;
    int result = CBdD::FavoriteFailed;
    {
        CBdD db;
        // A favourite is for the tasks to come: it takes the rate made in
        // place of the combination's since.
        result = db.AddFavorite(-1, project, activity, db.RateInPlaceOf(rate, Platform::Clock::now()), QString());
    }
    // A write failure ends here; an existing duplicate is reported but the tree still refreshes.
    if (result == CBdD::FavoriteFailed) {
        ShowWriteFailure();
        return;
    }
    if (result == CBdD::FavoriteExists)
        m_app.ShowMessage(MessageBoxType::IconExclamation, Platform::Texts::get(222), Platform::Texts::get(472));
    Refresh(true, true);
}

bool CPaneTask::DragInfoOf(const QTreeWidgetItem *item, bool shift, DragInfo &info) const
{
    const int kind = KindOf(item);
    const qint64 data = CViewTree::ItemData(item);
    // Only favourites and history entries with an id other than -1 can be dragged.
    if ((kind != KindFavorite && kind != KindHistory) || data == -1)
        return false;
    info = DragInfo();
    info.id = int(data);
    info.kind = kind == KindFavorite ? DragKind::Favorite : DragKind::Recent;
    info.openDialog = shift;
    return true;
}

void CPaneTask::OnTreeDrag(QTreeWidgetItem *item, Qt::KeyboardModifiers keys)
{
    DragInfo info;
    if (DragInfoOf(item, keys.testFlag(Qt::ShiftModifier), info))
        RunDrag(info, Qt::CopyAction);
}

bool CPaneTask::HandlesCommand(int id) const
{
    // The shared delete command belongs to this pane only while deleting a favourite is enabled,
    // that is when a favourite is selected.
    return id == CmdDelete && Action(CmdDeleteFavorite)->isEnabled();
}

void CPaneTask::OnCommand(int id)
{
    if (id == CmdDelete)
        OnDeleteFavorite();
}
