/*
 * Shows the current user's projects, activities and rates as three top branches of one tree, and
 * runs the commands and project drags offered on them. Projects come from the in-memory project
 * store; activities and rates are read from the database, into a detached item first so that a
 * failed read changes nothing. Every rebuild saves the expanded, selected and scrolled state into
 * m_state first and restores it afterwards; the state is read from the user's settings before the
 * first fill and written back when the pane is destroyed. A project drop is checked by
 * GetDropMode, both while dragging and on the drop, before PlanDrop decides what the drop does.
 */
#include "CPaneProject.h"

#include "ApplicationImages.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CClassToolBar.h"
#include "CMyOleDropSource.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "CTranslationStore.h"
#include "CTreePaneBody.h"
#include "CTreeWidgetFiller.h"
#include "CUsers.h"
#include "CViewTree.h"
#include "CWaitCursor.h"
#include "CZarvoWinApp.h"
#include "DragPayload.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "ProjectMenuSource.h"
#include "RateDefaults.h"
#include "RememberedMessageBox.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UiUtilities.h"
#include "WidgetIds.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QTreeWidgetItem>
#include <functional>

namespace {

// The names of the three user settings that hold the tree state. LoadTreeState reads them and
// WriteTreeState writes them in this same order, so each value lands in the matching setting.
const QString RootName = QStringLiteral("Projects Root");
const QString PosName = QStringLiteral("Projects Pos");
const QString CollapsedName = QStringLiteral("Projects Collapsed");

// The texts of the project types, in type order.
const Platform::TextId TypeTexts[] = {141, 554, 555, 551, 552, 556};

// Pairs a command id with the icon of its action. CreateActions makes one action for each entry
// and ApplyLanguage translates the same ids, so an entry added here gets both an action and its
// translation.
struct ActionIcon
{
    int id;
    const char *icon;
};
constexpr ActionIcon ActionIcons[] = {
    {32784, "folder-new"},    {32785, "task-new"},    {32787, "list-add"},
    {32789, "document-edit"}, {32791, "edit-delete"}, {32997, "media-playback-start"},
    {33145, "edit-copy"},
};

// Visits every descendant of `item` depth first, each parent before its children, but not `item`
// itself. A null item visits nothing, so callers may pass a root that was never created.
void walk(QTreeWidgetItem *item, const std::function<void(QTreeWidgetItem *)> &visit)
{
    for (int i = 0; item && i < item->childCount(); ++i) {
        visit(item->child(i));
        walk(item->child(i), visit);
    }
}

} // namespace

// The actions must exist before FillTree runs, because FillTree ends in UpdateCommandStates, which
// enables and disables them. Only the top-level items follow the folder pictures.
CPaneProject::CPaneProject(CZarvoWinApp &app, QWidget *parent)
    : CTreePane(app, PaneNumber, CaptionText, ToolBarId, parent)
{
    CreateActions();
    FollowFolderPictures([](const QTreeWidgetItem *item) { return !item->parent(); });
    FillTree();
    new CInterfaceDropTarget(Tree()->viewport(), this);
}

// SaveTreeState first captures the tree as it is now into m_state; WriteTreeState then stores it,
// unless no user was shown.
CPaneProject::~CPaneProject()
{
    SaveTreeState();
    WriteTreeState();
}

void CPaneProject::CreateActions()
{
    for (const ActionIcon &a : ActionIcons)
        AddAction(a.id, a.icon);
    connect(Action(CmdAddProject), &QAction::triggered, this, &CPaneProject::OnAddProject);
    // The new activity and new rate windows are optional openers. The application refreshes only
    // when the opener returns true.
    connect(Action(CmdAddActivity), &QAction::triggered, this, [this] {
        if (m_app.Windows().newActivity && m_app.Windows().newActivity())
            m_app.RefreshAfterChange(false, false);
    });
    connect(Action(CmdAddRate), &QAction::triggered, this, [this] {
        if (m_app.Windows().newRate && m_app.Windows().newRate())
            m_app.RefreshAfterChange(false, false);
    });
    connect(Action(CmdEdit), &QAction::triggered, this, &CPaneProject::OnEdit);
    connect(Action(CmdDelete), &QAction::triggered, this, &CPaneProject::OnDelete);
    connect(Action(CmdResumeNow), &QAction::triggered, this, &CPaneProject::OnResumeNow);
    connect(Action(CmdCopyProject), &QAction::triggered, this, &CPaneProject::OnCopyProject);
    // The toolbar gets five of the seven actions; resume and copy are reached only through the
    // menu.
    for (int id : {CmdAddProject, CmdAddActivity, CmdAddRate, CmdEdit, CmdDelete})
        ToolBar()->addAction(Action(id));
    // Gives the new actions their translated texts.
    ApplyLanguage();
}

// ---------------------------------------------------------------------------
// The tree
// ---------------------------------------------------------------------------

QTreeWidgetItem *CPaneProject::InsertTopItem(int textId)
{
    auto *item = new QTreeWidgetItem(QStringList{Platform::Texts::get(textId)});
    CViewTree::SetItemImage(item, 1);
    // Top items carry 0 as data. FindItem finds them by their kind alone, never by this value.
    item->setData(0, CTreeWidgetFiller::DataRole, QVariant::fromValue<qlonglong>(0));
    Tree()->addTopLevelItem(item);
    return item;
}

void CPaneProject::FillTree()
{
    // Painting is off while the tree is rebuilt, so the cleared and half-filled states are never
    // shown.
    Tree()->setUpdatesEnabled(false);
    Tree()->clear();
    // The state must be loaded before filling, because its collapsed keys decide which projects
    // FillProjectTree leaves collapsed.
    LoadTreeState();
    // With no current user (id -1) all three roots stay null and the tree stays empty. Every
    // method that reaches a root checks for this case.
    m_projectsRoot = m_activitiesRoot = m_ratesRoot = nullptr;
    if (m_app.Users().GetCurrentId() != -1) {
        m_projectsRoot = InsertTopItem(146);
        {
            // This filler lives in its own block and is gone before the activities and rates roots
            // are inserted.
            CTreeWidgetFiller filler(Tree());
            m_app.ProjectStore().FillProjectTree(filler, m_projectsRoot, false, true, nullptr, QString(),
                                                 m_state.CollapsedKeys());
        }
        m_activitiesRoot = InsertTopItem(147);
        m_ratesRoot = InsertTopItem(180);
        CTreeWidgetFiller filler(Tree());
        CBdD db;
        db.LoadActivities(&filler, m_activitiesRoot, true, QString());
        db.LoadRates(&filler, m_ratesRoot);
    }
    // Restores the expansion, scroll position and selection onto the items just made.
    RestoreTreeState();
    Tree()->setUpdatesEnabled(true);
    Tree()->viewport()->repaint();
    UpdateCommandStates();
}

// Activities and rates are read into a detached item first: a read that
// fails leaves the branch shown as it was. (They have no children, so
// nothing of their expanded states is lost on the way.)
bool CPaneProject::RefillFlatBranch(QTreeWidgetItem *root, bool activities)
{
    // Stack item that holds the new children. Its children are moved out when the read succeeds;
    // otherwise they are deleted together with it at scope end.
    QTreeWidgetItem fresh;
    bool read = false;
    {
        // The filler and the database object are ended before the children are swapped in.
        CTreeWidgetFiller filler(Tree());
        CBdD db;
        read = activities ? db.LoadActivities(&filler, &fresh, true, QString()) : db.LoadRates(&filler, &fresh);
    }
    if (read) {
        qDeleteAll(root->takeChildren());
        root->addChildren(fresh.takeChildren());
    }
    return read;
}

// `projects` false means the activities branch. Rates are reloaded only through ReloadRates. A
// missing root (no user) does nothing.
void CPaneProject::ReloadBranch(bool projects)
{
    QTreeWidgetItem *root = projects ? m_projectsRoot : m_activitiesRoot;
    if (!root)
        return;
    // Saved before the children are replaced, so the selection and scroll position can be found
    // again among the new items.
    SaveTreeState();
    Tree()->setUpdatesEnabled(false);
    if (projects) {
        // The store is in memory: nothing can fail here.
        qDeleteAll(root->takeChildren());
        CTreeWidgetFiller filler(Tree());
        m_app.ProjectStore().FillProjectTree(filler, root, false, true, nullptr, QString(), m_state.CollapsedKeys());
    } else {
        RefillFlatBranch(root, true);
    }
    RestoreTreeState();
    Tree()->setUpdatesEnabled(true);
    Tree()->viewport()->repaint();
    UpdateCommandStates();
}

void CPaneProject::ReloadRates()
{
    // No user: there is no rates branch to reload.
    if (!m_ratesRoot)
        return;
    SaveTreeState();
    Tree()->setUpdatesEnabled(false);
    RefillFlatBranch(m_ratesRoot, false);
    RestoreTreeState();
    Tree()->setUpdatesEnabled(true);
    Tree()->viewport()->repaint();
    UpdateCommandStates();
}

// Changes only the text and picture of a project that is already shown. It returns when the item
// is not in the tree, or when the node is missing or is the store's root (a node without a
// parent).
void CPaneProject::RefreshProjectItem(int projectId)
{
    QTreeWidgetItem *item = FindProjectItem(projectId);
    const CProject *node = m_app.ProjectStore().GetNode(projectId);
    if (!item || !node || !node->GetParent())
        return;
    item->setText(0, node->Element().Nom);
    CViewTree::SetItemImage(item, GetProjectStateImage(node->Element().Type));
}

void CPaneProject::ApplyLanguage()
{
    // The root texts are set once from text ids when the roots are inserted, so they are set again
    // here in the new language.
    CMyDockablePane::ApplyLanguage();
    if (m_projectsRoot)
        m_projectsRoot->setText(0, Platform::Texts::get(146));
    if (m_activitiesRoot)
        m_activitiesRoot->setText(0, Platform::Texts::get(147));
    if (m_ratesRoot)
        m_ratesRoot->setText(0, Platform::Texts::get(180));
    CTranslationStore store;
    QList<int> ids;
    for (const ActionIcon &a : ActionIcons)
        ids << a.id;
    TranslateActions(store, MenuId, ids);
}

// ---------------------------------------------------------------------------
// The per-user state
// ---------------------------------------------------------------------------

int CPaneProject::KindOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return KindNone;
    if (item == m_projectsRoot)
        return KindProjectsRoot;
    if (item == m_activitiesRoot)
        return KindActivitiesRoot;
    if (item == m_ratesRoot)
        return KindRatesRoot;
    const QTreeWidgetItem *parent = item->parent();
    if (parent && parent == m_activitiesRoot)
        return KindActivity;
    if (parent && parent == m_ratesRoot)
        return KindRate;
    for (const QTreeWidgetItem *p = parent; p; p = p->parent()) {
        if (p == m_projectsRoot)
            return KindProject;
    }
    return KindNone;
}

int CPaneProject::SelectedKind() const
{
    return KindOf(SelectedItem());
}

// The item's data is read as a project id. The store's root has no parent and is never returned,
// so every result is a real project.
CProject *CPaneProject::NodeOf(const QTreeWidgetItem *item) const
{
    if (KindOf(item) != KindProject)
        return nullptr;
    CProject *node = m_app.ProjectStore().GetNode(int(CViewTree::ItemData(item)));
    return node && node->GetParent() ? node : nullptr;
}

// Returns the first match in the walk's order. The walk still runs over the whole branch after a
// match, and `found` stops it from being overwritten.
QTreeWidgetItem *CPaneProject::FindProjectItem(int projectId) const
{
    QTreeWidgetItem *found = nullptr;
    walk(m_projectsRoot, [&found, projectId](QTreeWidgetItem *item) {
        if (!found && CViewTree::ItemData(item) == projectId)
            found = item;
    });
    return found;
}

// Activities and rates are looked for only among the direct children of their root. For a root
// kind, `data` is ignored.
QTreeWidgetItem *CPaneProject::FindItem(int kind, int data) const
{
    switch (kind) {
    case KindProjectsRoot:
        return m_projectsRoot;
    case KindActivitiesRoot:
        return m_activitiesRoot;
    case KindRatesRoot:
        return m_ratesRoot;
    case KindProject:
        return FindProjectItem(data);
    case KindActivity:
    case KindRate: {
        QTreeWidgetItem *root = kind == KindActivity ? m_activitiesRoot : m_ratesRoot;
        for (int i = 0; root && i < root->childCount(); ++i) {
            if (CViewTree::ItemData(root->child(i)) == data)
                return root->child(i);
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

void CPaneProject::SaveTreeState()
{
    // With no roots (no user) m_state is left as it was, so an empty pane does not overwrite a
    // state that was loaded.
    if (!m_projectsRoot && !m_activitiesRoot && !m_ratesRoot)
        return;
    // A missing or childless root counts as expanded. A branch that is empty now will therefore
    // open once it gets children.
    auto open = [](const QTreeWidgetItem *root) { return !root || root->childCount() == 0 || root->isExpanded(); };
    m_state.projectsExpanded = open(m_projectsRoot);
    m_state.activitiesExpanded = open(m_activitiesRoot);
    m_state.ratesExpanded = open(m_ratesRoot);
    const QTreeWidgetItem *selected = SelectedItem();
    m_state.selectedKind = KindOf(selected);
    m_state.selectedData = selected ? int(CViewTree::ItemData(selected)) : 0;
    m_state.selectedIndex = selected ? Tree()->VisibleIndex(selected) : -1;
    const QTreeWidgetItem *first = Tree()->FirstVisibleItem();
    m_state.firstVisibleKind = KindOf(first);
    m_state.firstVisibleData = first ? int(CViewTree::ItemData(first)) : 0;
    // Always stored as 0 here.
    m_state.firstVisibleThird = 0;
    QStringList collapsed;
    // Collects the ids of projects that have children and are collapsed, joined by commas, for
    // example "12,40". Leaves are never listed, whatever their expanded flag.
    walk(m_projectsRoot, [&collapsed](QTreeWidgetItem *item) {
        if (item->childCount() > 0 && !item->isExpanded())
            collapsed << QString::number(CViewTree::ItemData(item));
    });
    m_state.collapsedProjects = collapsed.join(u',');
}

void CPaneProject::RestoreTreeState()
{
    if (m_projectsRoot)
        m_projectsRoot->setExpanded(m_state.projectsExpanded);
    if (m_activitiesRoot)
        m_activitiesRoot->setExpanded(m_state.activitiesExpanded);
    if (m_ratesRoot)
        m_ratesRoot->setExpanded(m_state.ratesExpanded);
    // The first top-level item is the fallback both for the scroll position and for the selection
    // when the saved item no longer exists, for example because it was deleted.
    QTreeWidgetItem *firstRoot = Tree()->topLevelItem(0);
    QTreeWidgetItem *first = FindItem(m_state.firstVisibleKind, m_state.firstVisibleData);
    Tree()->ScrollToTop(first ? first : firstRoot);
    QTreeWidgetItem *selected = FindItem(m_state.selectedKind, m_state.selectedData);
    if (!selected)
        selected = firstRoot;
    if (selected) {
        Tree()->setCurrentItem(selected);
        selected->setSelected(true);
    }
}

void CPaneProject::LoadTreeState()
{
    // The list holds the setting names going in and their values coming out.
    QStringList values = {RootName, PosName, CollapsedName};
    // If the settings cannot be read, three empty strings go to Read instead.
    if (!m_app.Users().GetUserSettings(values))
        values = QStringList{QString(), QString(), QString()};
    m_state = tProjectTreeState::Read(values.value(0), values.value(1), values.value(2));
}

void CPaneProject::WriteTreeState()
{
    if (!m_projectsRoot)
        return; // no user, nothing shown: nothing to keep
    // The three values go in the same order as the names, and the names are the ones LoadTreeState
    // reads.
    m_app.Users().SetUserSettings({RootName, PosName, CollapsedName},
                                  {m_state.RootText(), m_state.PosText(), m_state.collapsedProjects});
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

void CPaneProject::UpdateCommandStates()
{
    // Edit needs an opener for the selected kind. Delete is enabled for any project, activity or
    // rate, whether or not an opener exists. The add commands follow only whether their openers
    // exist.
    const int kind = SelectedKind();
    const bool item = kind == KindProject || kind == KindActivity || kind == KindRate;
    const CZarvoWinApp::Openers &windows = m_app.Windows();
    const bool canEdit = (kind == KindProject && windows.editProject) || (kind == KindActivity && windows.editActivity)
                         || (kind == KindRate && windows.editRate);
    Action(CmdEdit)->setEnabled(canEdit);
    Action(CmdDelete)->setEnabled(item);
    Action(CmdAddProject)->setEnabled(bool(windows.newProject));
    Action(CmdAddActivity)->setEnabled(bool(windows.newActivity));
    Action(CmdAddRate)->setEnabled(bool(windows.newRate));
    Action(CmdResumeNow)->setEnabled(kind == KindProject || kind == KindActivity);
    // Copy needs a real project (not the store's root) and a copy opener.
    Action(CmdCopyProject)->setEnabled(NodeOf(SelectedItem()) && windows.copyProject);
}

std::unique_ptr<QMenu> CPaneProject::BuildContextMenu(int kind)
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QString::number(MenuId));
    // The menu starts from the shared project menu, and the entries this pane does not offer are
    // then taken out of it.
    ProjectMenuSource::Fill(menu.get(), [this](int id) { return Action(id); });
    // What the project pane does not offer.
    for (int key : {-6, -7, -3, -4})
        menu->removeAction(ProjectMenuSource::FindPopup(menu.get(), key));
    menu->removeAction(ProjectMenuSource::FindCommand(menu.get(), CmdInitialise));
    ProjectMenuSource::RemoveWithSeparatorAbove(menu.get(),
                                                ProjectMenuSource::FindCommand(menu.get(), CmdSelectChildren));
    ProjectMenuSource::RemoveWithSeparatorAbove(menu.get(), ProjectMenuSource::FindPopup(menu.get(), -5));
    CTranslationStore store;
    TranslateMenu(menu.get(), MenuId, store);

    // The type submenu is rebuilt on each opening. There is one checkable entry for each text in
    // TypeTexts; entry `i` carries command CmdFirstType + i and is checked when the project's type
    // equals `i`.
    QAction *types = ProjectMenuSource::FindPopup(menu.get(), -2);
    if (kind == KindProject) {
        QMenu *typeMenu = types->menu();
        typeMenu->clear();
        const CProject *node = NodeOf(SelectedItem());
        for (int type = 0; type < int(std::size(TypeTexts)); ++type) {
            QAction *action = typeMenu->addAction(Platform::Texts::get(TypeTexts[type]));
            const int command = CmdFirstType + type;
            WidgetIds::SetCommandId(action, command);
            action->setCheckable(true);
            action->setChecked(node && node->Element().Type == type);
            action->setEnabled(node != nullptr);
            connect(action, &QAction::triggered, this, [this, command] { OnSetType(command); });
        }
    } else {
        menu->removeAction(types);
        menu->removeAction(Action(CmdCopyProject));
        if (kind == KindRate)
            menu->removeAction(Action(CmdResumeNow));
        // The roots and empty space keep only the add commands.
        if (kind == KindNone || kind == KindProjectsRoot || kind == KindActivitiesRoot || kind == KindRatesRoot) {
            for (int id : {CmdEdit, CmdDelete, CmdResumeNow})
                menu->removeAction(Action(id));
        }
        // For every kind except activities, the separators left at the end by the removals are
        // stripped.
        if (kind != KindActivity) {
            while (!menu->actions().isEmpty() && menu->actions().constLast()->isSeparator())
                menu->removeAction(menu->actions().constLast());
        }
    }
    UpdateCommandStates();
    return menu;
}

void CPaneProject::ShowContextMenu(const QPoint &pos)
{
    // Selects the row under the cursor first, so the menu is built for the item that was clicked.
    SelectAt(pos);
    std::unique_ptr<QMenu> menu = BuildContextMenu(SelectedKind());
    menu->exec(Tree()->viewport()->mapToGlobal(pos));
    // The command run from the menu may have changed the tree or the selection.
    UpdateCommandStates();
}

int CPaneProject::AskDelete(int questionId, const QString &text)
{
    // `questionId` keys the remembered answer, so each kind of deletion keeps its own "don't ask
    // again" choice.
    return RememberedMessageBox(text, Platform::Texts::get(166), this, questionId, 2,
                                MessageBoxType::YesNo | MessageBoxType::IconQuestion);
}

void CPaneProject::OnEdit()
{
    QTreeWidgetItem *item = SelectedItem();
    const int id = int(CViewTree::ItemData(item));
    const CZarvoWinApp::Openers &windows = m_app.Windows();
    switch (KindOf(item)) {
    case KindProject:
        if (windows.editProject && NodeOf(item))
            windows.editProject(id);
        break;
    case KindActivity:
        if (windows.editActivity)
            windows.editActivity(id);
        break;
    case KindRate:
        // Rates announce no change of their own.
        if (windows.editRate && windows.editRate(id))
            ReloadRates();
        break;
    default:
        break;
    }
}

void CPaneProject::OnAddProject()
{
    if (!m_app.Windows().newProject)
        return;
    const CProject *parent = NodeOf(SelectedItem());
    // With no project selected, or the store's root selected, the new project gets parent -1.
    m_app.Windows().newProject(parent ? parent->ProjectId() : -1);
}

void CPaneProject::OnDelete()
{
    QTreeWidgetItem *item = SelectedItem();
    const int id = int(CViewTree::ItemData(item));
    const QString confirm = Platform::Texts::get(162);
    // Stays true for the branches that return early; only a failed delete sets it false.
    bool done = true;
    switch (KindOf(item)) {
    case KindProject: {
        const CProject *node = m_app.ProjectStore().GetNode(id);
        if (!node)
            return;
        // A project with subprojects gets its own text and question id (9 rather than 8), so
        // remembering the answer for leaves does not skip the warning for whole subtrees.
        const bool withChildren = node->HasSubProjects();
        const QString text =
            Platform::Formatter::sprintf(withChildren ? Platform::Texts::get(567) : confirm, {node->GetFullName()});
        if (AskDelete(withChildren ? 9 : 8, text) != MessageBoxAnswer::Yes)
            return;
        CBdD db;
        done = db.DeleteProject(id);
        break;
    }
    case KindActivity: {
        if (AskDelete(10, Platform::Formatter::sprintf(confirm, {item->text(0)})) != MessageBoxAnswer::Yes)
            return;
        CBdD db;
        done = db.DeleteActivity(id);
        break;
    }
    case KindRate: {
        // The projects and activities that default to the rate are named:
        // a start on them would book it, and is refused once it is gone.
        // That question is asked every time, whatever answer the plain one
        // keeps.
        const QStringList defaulting = RateDefaults::NamesOf(m_app.ProjectStore(), id);
        // The rich question keeps no answer and defaults to its second button. The remembered
        // question 11 is asked only when no project or activity defaults to the rate.
        const int answer = defaulting.isEmpty()
            ? AskDelete(11, Platform::Formatter::sprintf(confirm, {item->text(0)}))
            : RichMessageBox(MessageBoxType::YesNo | MessageBoxType::IconQuestion | MessageBoxType::DefaultButton2,
                             this, RateDefaults::DeleteQuestion(item->text(0), defaulting),
                             Platform::Texts::get(166));
        if (answer != MessageBoxAnswer::Yes)
            return;
        {
            CBdD db;
            done = db.DeleteRate(id);
        }
        if (done) {
            ReloadRates();
            // The favourites and recent combinations on the rate show it
            // deleted.
            CAppData::RunTaskPaneRefresh();
        }
        break;
    }
    default:
        return;
    }
    if (!done)
        ShowWriteFailure();
}

void CPaneProject::OnResumeNow()
{
    QTreeWidgetItem *item = SelectedItem();
    switch (KindOf(item)) {
    case KindProject:
        // A project starts with its own activity id.
        if (const CProject *node = NodeOf(item))
            m_app.StartProjectTask(node->ProjectId(), node->ActivityId());
        break;
    case KindActivity:
        m_app.StartActivityTask(int(CViewTree::ItemData(item)));
        break;
    default:
        break;
    }
}

void CPaneProject::OnSetType(int command)
{
    CProject *node = NodeOf(SelectedItem());
    // Nothing is done when the type would not change, or when the command is outside CmdFirstType
    // to CmdLastTypeRange. For example, CmdFirstType + 3 sets type 3.
    if (!node || command == CmdFirstType + node->Element().Type || command < CmdFirstType
        || command > CmdLastTypeRange)
        return;
    // A copy of the element is changed and saved; the node itself is not touched here.
    tElement element = node->Element();
    element.Type = command - CmdFirstType;
    CBdD db;
    if (!db.SaveProject(&element, nullptr))
        ShowWriteFailure();
}

void CPaneProject::OnCopyProject()
{
    const CProject *node = NodeOf(SelectedItem());
    if (!node || !m_app.Windows().copyProject)
        return;
    // Copies the project under its own parent, with no reference sibling (-1) and false as the
    // last argument.
    m_app.Windows().copyProject(node->ProjectId(), node->GetParent()->ProjectId(), -1, false);
}

bool CPaneProject::HandlesCommand(int id) const
{
    // Only edit and delete are taken over from the application's command routing, and only while
    // their actions are enabled.
    return (id == CmdEdit || id == CmdDelete) && Action(id)->isEnabled();
}

void CPaneProject::OnCommand(int id)
{
    if (id == CmdEdit)
        OnEdit();
    else if (id == CmdDelete)
        OnDelete();
}

// ---------------------------------------------------------------------------
// Drag and drop
// ---------------------------------------------------------------------------

bool CPaneProject::DragInfoOf(const QTreeWidgetItem *item, bool shift, DragInfo &info) const
{
    // Only projects and activities can be dragged, and an item whose data is -1 is not. Shift
    // marks the drag to open a dialog.
    const int kind = KindOf(item);
    const qint64 data = CViewTree::ItemData(item);
    if ((kind != KindProject && kind != KindActivity) || data == -1)
        return false;
    info = DragInfo();
    info.id = int(data);
    info.kind = kind == KindProject ? DragKind::Project : DragKind::Activity;
    info.openDialog = shift;
    return true;
}

void CPaneProject::OnTreeDrag(QTreeWidgetItem *item, Qt::KeyboardModifiers keys)
{
    DragInfo info;
    if (!DragInfoOf(item, keys.testFlag(Qt::ShiftModifier), info))
        return;
    // Copy, move and the five finer effects travel as copy or move.
    RunDrag(info, Qt::CopyAction | Qt::MoveAction, &m_drag);
}

// Returns the drop effect for the zone, with 0 meaning refused. DropProject calls it again with
// the same arguments, so a drop is only done when it was offered while dragging. A copy needs
// canCopy; the store's root can never be dragged.
int CPaneProject::GetDropMode(const CProject *dragged, const CProject *target, DropZone zone, bool ctrl,
                              bool canCopy)
{
    if (!dragged || !dragged->GetParent() || (ctrl && !canCopy))
        return 0;
    if (zone == DropZone::ProjectsRoot) {
        // Only a project that is not at the top already.
        if (dragged->IsTopLevel())
            return 0;
        return ctrl ? CMyOleDropSource::CopyUnder : CMyOleDropSource::Move;
    }
    if (!target || !target->GetParent())
        return 0;
    // True when the target lies inside the dragged project's subtree. Moving or copying there is
    // refused in every zone.
    const bool below = target->HasAncestor(dragged);
    switch (zone) {
    case DropZone::RightOfLabel:
        if (ctrl)
            return target != dragged && !below ? CMyOleDropSource::CopyUnder : 0;
        // Moving onto the project's current parent is refused because it is already there; a copy
        // under that parent is allowed.
        return target != dragged && target != dragged->GetParent() && !below ? CMyOleDropSource::Move : 0;
    case DropZone::UpperHalf:
    case DropZone::LowerHalf: {
        const bool lower = zone == DropZone::LowerHalf;
        if (ctrl)
            return below ? 0 : lower ? CMyOleDropSource::CopyAfter : CMyOleDropSource::CopyBefore;
        // A copy may go beside the project itself, but a move beside itself is refused.
        return below || target == dragged ? 0 : lower ? CMyOleDropSource::MoveAfter : CMyOleDropSource::MoveBefore;
    }
    default:
        return 0;
    }
}

// Works out where the drop goes. Position 0 means under newParent, 1 before the reference and 2
// after it. A copy returns before the subtree check; GetDropMode has already refused copies into
// the subtree.
CPaneProject::tDropPlan CPaneProject::PlanDrop(CProject *dragged, CProject *target, DropZone zone, bool ctrl)
{
    tDropPlan plan;
    if (!dragged || !dragged->GetParent() || !target)
        return plan;
    if (zone == DropZone::ProjectsRoot) {
        // For the projects root zone the caller passes the store's root as `target`.
        plan.newParent = target; // the store's root
        plan.action = ctrl ? tDropPlan::Copy : tDropPlan::ToTopLevel;
        return plan;
    }
    if (!target->GetParent())
        return plan;
    switch (zone) {
    case DropZone::RightOfLabel:
        plan.newParent = target;
        plan.position = 0;
        break;
    case DropZone::UpperHalf:
    case DropZone::LowerHalf:
        plan.newParent = target->GetParent();
        plan.reference = target;
        plan.position = zone == DropZone::LowerHalf ? 2 : 1;
        break;
    default:
        return plan;
    }
    if (ctrl) {
        plan.action = tDropPlan::Copy;
        return plan;
    }
    if (target == dragged || target->HasAncestor(dragged))
        return plan;
    // The new parent may still reject the project (CanAdopt); that case is told to the user rather
    // than ignored.
    plan.action = plan.newParent->CanAdopt(dragged) ? tDropPlan::Move : tDropPlan::Refused;
    return plan;
}

CPaneProject::DropZone CPaneProject::ZoneAt(const QPoint &point, QTreeWidgetItem **item) const
{
    QTreeWidgetItem *hit = Tree()->itemAt(point);
    if (item)
        *item = hit;
    const int kind = KindOf(hit);
    if (kind == KindProjectsRoot)
        return DropZone::ProjectsRoot;
    if (kind != KindProject)
        return DropZone::Elsewhere;
    // Past the label's right edge means under the project. Left of the label (the indentation and
    // picture) offers nothing. On the label, the row's halves mean before or after: for a row at
    // top 100 with height 20, y 110 and below is the lower half.
    const QRect label = Tree()->ItemLabelRect(hit);
    if (point.x() > label.right())
        return DropZone::RightOfLabel;
    if (point.x() < label.left())
        return DropZone::Elsewhere;
    const QRect row = Tree()->visualItemRect(hit);
    return point.y() >= row.top() + row.height() / 2 ? DropZone::LowerHalf : DropZone::UpperHalf;
}

Qt::DropAction CPaneProject::DragOver(const QMimeData *data, Qt::KeyboardModifiers keys, const QPoint &point)
{
    // The keys are kept for DropItem, which gets none of its own.
    m_dragKeys = keys;
    DragInfo info;
    int effect = 0;
    // Only project payloads get an effect. A dragged activity shows as refused over this tree.
    if (ReadDragPayload(data, info) && info.kind == DragKind::Project) {
        CProjectStore &store = m_app.ProjectStore();
        CProject *dragged = store.GetNode(info.id);
        QTreeWidgetItem *item = nullptr;
        const DropZone zone = ZoneAt(point, &item);
        effect = GetDropMode(dragged, NodeOf(item), zone, keys.testFlag(Qt::ControlModifier),
                             bool(m_app.Windows().copyProject));
    }
    if (m_drag)
        CMyOleDropSource::GiveFeedback(*m_drag, effect);
    return CMyOleDropSource::CarryingAction(effect);
}

void CPaneProject::DropItem(const DragInfo &info, const QPoint &point)
{
    if (info.kind == DragKind::Project)
        DropProject(info.id, point, m_dragKeys.testFlag(Qt::ControlModifier));
}

void CPaneProject::DropProject(int projectId, const QPoint &point, bool ctrl)
{
    CProjectStore &store = m_app.ProjectStore();
    CProject *dragged = store.GetNode(projectId);
    QTreeWidgetItem *item = nullptr;
    const DropZone zone = ZoneAt(point, &item);
    // NodeOf gives null on the projects root, and GetDropMode does not use the target in that
    // zone, so the check still holds there.
    CProject *target = zone == DropZone::ProjectsRoot ? store.GetRoot() : NodeOf(item);
    // The same rules as while dragging: nothing that was not offered.
    if (!GetDropMode(dragged, NodeOf(item), zone, ctrl, bool(m_app.Windows().copyProject)))
        return;
    const tDropPlan plan = PlanDrop(dragged, target, zone, ctrl);
    switch (plan.action) {
    case tDropPlan::ToTopLevel: {
        tElement element = dragged->Element();
        // Parent -1 makes the project top level. The change goes through the database, not through
        // the store's MoveNode.
        element.Parent = -1;
        CBdD db;
        if (!db.SaveProject(&element, nullptr))
            ShowWriteFailure();
        break;
    }
    case tDropPlan::Move: {
        bool moved = false;
        {
            CWaitCursor wait;
            // Passes the reference sibling when there is one (before or after), otherwise the new
            // parent with position 0.
            moved = store.MoveNode(dragged, plan.reference ? plan.reference : plan.newParent, plan.position);
        }
        if (!moved)
            ShowWriteFailure();
        break;
    }
    case tDropPlan::Refused:
        m_app.ShowMessage(MessageBoxType::IconExclamation, Platform::Texts::get(173),
                          Platform::Formatter::sprintf(Platform::Texts::get(616),
                                                       {dragged->GetName(), plan.newParent->GetName()}));
        break;
    case tDropPlan::Copy:
        // Position 1 is passed as true (before the reference). For a drop under a project there is
        // no reference, so -1 is passed as the reference id.
        if (m_app.Windows().copyProject)
            m_app.Windows().copyProject(dragged->ProjectId(), plan.newParent->ProjectId(),
                                        plan.reference ? plan.reference->ProjectId() : -1, plan.position == 1);
        break;
    case tDropPlan::Nothing:
        break;
    }
}
