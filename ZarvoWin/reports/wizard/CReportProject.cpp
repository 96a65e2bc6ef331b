/*
 * Builds a report-wizard page that offers projects, project and activity pairs, or activities as
 * check boxes in a tree, and writes the checked choice back into the report definition.
 * OnInitDialog creates and lays out the widgets, translates them and fills the tree from the
 * snapshot and the definition's stored list. FillProjects walks the snapshot's node tree depth
 * first, while FillActivities sorts the activities by name. UpdateWarning runs on each check
 * change and shows the warning, with the wizard's navigation off, when nothing is checked;
 * ValidatePage refuses while it shows. OnOK collects the checked ids or pairs in tree order and
 * writes them through ReportSelectionList with the all-checked flag.
 */
#include "CReportProject.h"

#include "CWizardDialog.h"
#include "CmyTreeCtrl.h"
#include "ImageList.h"
#include "ReportSelectionList.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UiUtilities.h"
#include "WidgetIds.h"
#include "tReportDefinition.h"
#include "tReportSnapshot.h"

#include <QCollator>
#include <QHash>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// ProjectRole holds the project id in projects mode but the activity id in activities mode, and -1
// on the item of entries without one. ActivityRole is -2 on project items and the activity id on
// activity items.
constexpr int ProjectRole = Qt::UserRole;
constexpr int ActivityRole = Qt::UserRole + 1;
// Items that stand for a project and activity pair (not the extra item).
constexpr int PairRole = Qt::UserRole + 2;
// Pictures of the application's image list: an activity, and the item of
// entries without a project or activity.
constexpr int ActivityImage = 16;
constexpr int UndefinedImage = 29;

// Registers the control id and uses the same number as the object name, then returns the widget so
// that creation and numbering fit in one expression.
template <typename T> T *numbered(T *widget, int id)
{
    WidgetIds::SetControlId(widget, id);
    widget->setObjectName(QString::number(id));
    return widget;
}

// A one-column item the user can tick but not edit. No tristate flag is set, so a parent's box
// does not follow its children's boxes.
QTreeWidgetItem *checkable(const QString &text, bool checked)
{
    auto *item = new QTreeWidgetItem(QStringList(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Preorder over the descendants of `item`, not `item` itself: each parent is visited before its
// children, which is the order CheckedIds and CheckedPairs return.
template <typename F> void walk(QTreeWidgetItem *item, const F &f)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        f(child);
        walk(child, f);
    }
}

} // namespace

// Pairs are only possible in projects mode, so an activities page never takes the pairs paths.
CReportProject::CReportProject(bool projectsMode, bool pairsMode)
    : CReportWizardPage(DialogId)
    , m_projects(projectsMode)
    , m_pairs(projectsMode && pairsMode)
{
}

void CReportProject::OnInitDialog()
{
    m_label = numbered(new QLabel(this), ListLabel);
    m_tree = numbered(new CmyTreeCtrl(this), Tree);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_warningIcon = numbered(new QLabel(this), WarningIcon);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_warningIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    m_warning = numbered(new QLabel(this), WarningText);
    m_warning->setWordWrap(true);
    ImageList::UseFallbackIconTheme();
    m_checkAll = numbered(new QPushButton(this), CheckAllButton);
    m_checkAll->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all")));
    m_checkAll->setAutoDefault(false);
    m_uncheckAll = numbered(new QPushButton(this), UncheckAllButton);
    m_uncheckAll->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-none")));
    m_uncheckAll->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(m_label, 1);
    top->addWidget(m_checkAll);
    top->addWidget(m_uncheckAll);
    auto *warningRow = new QHBoxLayout;
    warningRow->addWidget(m_warningIcon);
    warningRow->addWidget(m_warning, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tree, 1);
    layout->addLayout(warningRow);

    TranslatePage();
    FillTree();

    // The signals are connected after the fill; FillTree has already run UpdateWarning once for
    // the initial state.
    connect(m_tree, &CmyTreeCtrl::checkChanged, this, [this] { UpdateWarning(); });
    connect(m_checkAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(m_uncheckAll, &QPushButton::clicked, this, [this] { CheckAll(false); });
}

void CReportProject::TranslatePage()
{
    // TranslatePage can be called before OnInitDialog has made the labels; the guard keeps it from
    // touching null widgets.
    if (!IsCreated() || !m_tree)
        return;
    TranslateDialog(this, DialogId);
    // The texts of the instance: projects or activities.
    m_label->setText(Platform::Texts::get(m_projects ? 302 : 309));
    m_warning->setText(Platform::Texts::get(m_projects ? 303 : 310));
    m_checkAll->setToolTip(Platform::Texts::get(m_projects ? 300 : 307));
    m_uncheckAll->setToolTip(Platform::Texts::get(m_projects ? 301 : 308));
}

void CReportProject::FillTree()
{
    // Without a definition the tree stays empty, so UpdateWarning shows the warning and turns
    // navigation off.
    m_tree->clear();
    if (m_definition) {
        if (m_projects)
            FillProjects(m_definition->Projets);
        else
            FillActivities(m_definition->Activites);
    }
    // After a refill the view is scrolled to the top and no row is selected or current.
    m_tree->verticalScrollBar()->setValue(0);
    m_tree->clearSelection();
    m_tree->setCurrentItem(nullptr);
    UpdateWarning();
}

QIcon CReportProject::Image(int index) const
{
    return m_images ? m_images->Icon(index) : QIcon();
}

void CReportProject::FillProjects(const QString &list)
{
    QList<QTreeWidgetItem *> top;
    // One icon per picture, shared by the items.
    QHash<int, QIcon> icons;
    // Caches each picture index, so the image list is asked only once per index during one fill.
    const auto icon = [this, &icons](int index) {
        auto it = icons.find(index);
        if (it == icons.end())
            it = icons.insert(index, Image(index));
        return *it;
    };
    // The project items by id, for the deleted projects the list names.
    QHash<int, QTreeWidgetItem *> projectItems;
    // nodes[0] is the root. Its children are pushed in reverse so that popping from the back
    // visits them in stored order: children {3,7,9} are pushed as 9,7,3, and 3 is popped first.
    if (m_snapshot && !m_snapshot->Nodes.empty()) {
        const std::vector<tReportSnapshot::tNode> &nodes = m_snapshot->Nodes;
        // Depth first from the root, the items made before they join the
        // tree so that the tree lays them out once.
        struct Pending
        {
            int node;
            QTreeWidgetItem *parent;
        };
        std::vector<Pending> stack;
        for (auto it = nodes[0].Children.rbegin(); it != nodes[0].Children.rend(); ++it)
            stack.push_back({*it, nullptr});
        while (!stack.empty()) {
            const Pending p = stack.back();
            stack.pop_back();
            // Child indices outside the node vector are skipped along with their subtree.
            if (p.node < 0 || p.node >= int(nodes.size()))
                continue;
            const tReportSnapshot::tNode &node = nodes[size_t(p.node)];
            // An ActivityId of -2 marks a project node. A skipped activity node never pushes its
            // children, so its whole subtree is left out.
            const bool activity = node.ActivityId != -2;
            if (activity && !(m_pairs && m_showActivities))
                continue;
            const QString text = activity ? m_snapshot->ActivityName(node.ActivityId) : m_snapshot->ProjectName(node.ProjectId);
            // In pairs mode a project item is also looked up as a pair, with activity -2.
            const bool checked = m_pairs ? ReportSelectionList::IsPairChecked(list, node.ProjectId, node.ActivityId)
                                         : ReportSelectionList::IsIdChecked(list, node.ProjectId);
            QTreeWidgetItem *item = checkable(text, checked);
            item->setData(0, ProjectRole, node.ProjectId);
            item->setData(0, ActivityRole, node.ActivityId);
            item->setData(0, PairRole, true);
            if (m_images) {
                const tReportSnapshot::tProject *project = m_snapshot->Project(node.ProjectId);
                // A project missing from the snapshot gets the state picture of type 0.
                item->setIcon(0, icon(activity ? ActivityImage : GetProjectStateImage(project ? project->Type : 0)));
            }
            if (p.parent)
                p.parent->addChild(item);
            else
                top.append(item);
            // Only project items are registered, so deleted projects can attach only below project
            // items.
            if (!activity)
                projectItems.insert(node.ProjectId, item);
            for (auto it = node.Children.rbegin(); it != node.Children.rend(); ++it)
                stack.push_back({*it, item});
        }
    }
    // Deleted projects and the item for entries without a project appear only in plain projects
    // mode. The latter carries ProjectRole -1 and no PairRole.
    if (!m_pairs) {
        AddDeletedProjects(list, projectItems, top);
        QTreeWidgetItem *none = checkable(Platform::Texts::get(501), ReportSelectionList::IsUndefinedChecked(list));
        none->setData(0, ProjectRole, -1);
        none->setIcon(0, Image(UndefinedImage));
        top.append(none);
    }
    // All top-level items join the tree in one call, with their children already attached.
    m_tree->addTopLevelItems(top);
}

void CReportProject::AddDeletedProjects(const QString &list, QHash<int, QTreeWidgetItem *> &items,
                                        QList<QTreeWidgetItem *> &top) const
{
    if (!m_snapshot)
        return;
    // Parents before their children, each depth in the snapshot's order.
    std::vector<std::pair<size_t, const tReportSnapshot::tProject *>> deleted;
    // Keeps the ids the list names that the snapshot knows as deleted and that are not already
    // shown. Each is keyed by its ancestry depth.
    for (int id : ReportSelectionList::ParseIds(list)) {
        const tReportSnapshot::tProject *project = m_snapshot->Project(id);
        if (project && project->Deleted && !items.contains(id))
            deleted.emplace_back(m_snapshot->Ancestry(id).size(), project);
    }
    // Sorting by depth, then by Order, inserts each parent before its children. Example: deleted A
    // at depth 1 and its child B at depth 2; A is added and registered first, so B then finds A's
    // item and goes below it.
    std::sort(deleted.begin(), deleted.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second->Order < b.second->Order;
    });
    for (const auto &[depth, project] : deleted) {
        // The first copy of an id was registered in `items`, so a repeat of the same id is skipped
        // here.
        if (items.contains(project->Id))
            continue; // named twice
        // A Parent of -1, or a parent with no item, puts the project at the top level under its
        // full name.
        QTreeWidgetItem *parent = project->Parent != -1 ? items.value(project->Parent) : nullptr;
        // Below its parent's item it shows its own name, as every item
        // does; without one, its ancestors' names too.
        QTreeWidgetItem *item = checkable(parent ? project->Nom : m_snapshot->FullName(project->Id), true);
        item->setData(0, ProjectRole, project->Id);
        item->setData(0, ActivityRole, -2);
        item->setData(0, PairRole, true);
        if (m_images)
            item->setIcon(0, Image(GetProjectStateImage(project->Type)));
        if (parent)
            parent->addChild(item);
        else
            top.append(item);
        items.insert(project->Id, item);
    }
}

void CReportProject::FillActivities(const QString &list)
{
    QList<QTreeWidgetItem *> top;
    if (m_snapshot) {
        std::vector<std::pair<QString, int>> activities;
        // A deleted activity is offered where the list names it, by its
        // name marked as deleted: the report keeps its entries.
        const std::vector<int> named = ReportSelectionList::ParseIds(list);
        // The activities map is filtered: non-deleted activities are always kept, and deleted ones
        // only when the list names their id.
        for (auto it = m_snapshot->Activities.cbegin(); it != m_snapshot->Activities.cend(); ++it)
            if (!it.value().Deleted || std::find(named.begin(), named.end(), it.key()) != named.end())
                activities.emplace_back(it.value().Nom, it.key());
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // Names are compared with a case-insensitive collator, and ties are broken by id so the
        // order is stable. Two names that compare equal ignoring case are ordered by the lower id
        // first.
        std::sort(activities.begin(), activities.end(), [&collator](const auto &a, const auto &b) {
            const int c = collator.compare(a.first, b.first);
            return c != 0 ? c < 0 : a.second < b.second;
        });
        const QIcon activityIcon = Image(ActivityImage);
        for (const auto &[name, id] : activities) {
            QTreeWidgetItem *item = checkable(name, ReportSelectionList::IsIdChecked(list, id));
            // Activity items carry only ProjectRole, holding the activity id, which CheckedIds
            // reads back.
            item->setData(0, ProjectRole, id);
            item->setIcon(0, activityIcon);
            top.append(item);
        }
    }
    // The item for entries without an activity is always added, even without a snapshot, so this
    // tree is never empty.
    QTreeWidgetItem *none = checkable(Platform::Texts::get(502), ReportSelectionList::IsUndefinedChecked(list));
    none->setData(0, ProjectRole, -1);
    none->setIcon(0, Image(UndefinedImage));
    top.append(none);
    m_tree->addTopLevelItems(top);
}

void CReportProject::focusInEvent(QFocusEvent *event)
{
    CReportWizardPage::focusInEvent(event);
    // Clears the selection whenever the page gains focus.
    if (m_tree)
        m_tree->clearSelection();
}

bool CReportProject::IsWarningShown() const
{
    // Before OnInitDialog there is no warning label, so this answers false and ValidatePage
    // accepts.
    return m_warning && !m_warning->isHidden();
}

void CReportProject::UpdateWarning()
{
    bool any = false;
    QTreeWidgetItem *root = m_tree->invisibleRootItem();
    // Iterative depth-first search that stops at the first checked box at any depth; for example,
    // a single checked grandchild is still found.
    std::vector<QTreeWidgetItem *> stack{root};
    while (!stack.empty() && !any) {
        QTreeWidgetItem *item = stack.back();
        stack.pop_back();
        for (int i = 0; i < item->childCount() && !any; ++i) {
            any = item->child(i)->checkState(0) == Qt::Checked;
            stack.push_back(item->child(i));
        }
    }
    m_warning->setVisible(!any);
    m_warningIcon->setVisible(!any);
    // Navigation is enabled exactly when some box is checked.
    CWizardDialog::PostEnableNavigation(this, any);
}

void CReportProject::CheckAll(bool checked)
{
    // The warning and navigation follow `checked` directly instead of recounting the tree.
    m_tree->SetCheckRecursive(m_tree->invisibleRootItem(), checked ? Qt::Checked : Qt::Unchecked);
    m_warning->setVisible(!checked);
    m_warningIcon->setVisible(!checked);
    CWizardDialog::PostEnableNavigation(this, checked);
}

bool CReportProject::ValidatePage()
{
    return !IsWarningShown();
}

std::vector<int> CReportProject::CheckedIds(bool &allChecked) const
{
    std::vector<int> ids;
    allChecked = true;
    // Every unchecked item clears `allChecked`. In plain projects mode the item for entries
    // without a project contributes -1 when checked.
    walk(m_tree->invisibleRootItem(), [&](QTreeWidgetItem *item) {
        if (item->checkState(0) == Qt::Checked)
            ids.push_back(item->data(0, ProjectRole).toInt());
        else
            allChecked = false;
    });
    return ids;
}

std::vector<std::pair<int, int>> CReportProject::CheckedPairs(bool &allChecked) const
{
    std::vector<std::pair<int, int>> pairs;
    allChecked = true;
    walk(m_tree->invisibleRootItem(), [&](QTreeWidgetItem *item) {
        if (item->checkState(0) != Qt::Checked) {
            allChecked = false;
            // This return leaves only the lambda: walk still visits the children of an unchecked
            // item, so a checked activity below an unchecked project is still collected.
            return;
        }
        // Items without PairRole set read as false and add nothing, though they still count for
        // `allChecked`.
        if (item->data(0, PairRole).toBool())
            pairs.emplace_back(item->data(0, ProjectRole).toInt(), item->data(0, ActivityRole).toInt());
    });
    return pairs;
}

void CReportProject::OnOK()
{
    if (!m_definition || !m_tree)
        return;
    bool all = false;
    if (m_projects) {
        // Only the projects page of the report's kind writes the list.
        if (m_pairs != (m_definition->Type == 4))
            return;
        if (m_pairs) {
            const auto pairs = CheckedPairs(all);
            m_definition->Projets = ReportSelectionList::WritePairs(pairs, all);
        } else {
            const auto ids = CheckedIds(all);
            m_definition->Projets = ReportSelectionList::WriteIds(ids, all);
        }
    } else {
        const auto ids = CheckedIds(all);
        m_definition->Activites = ReportSelectionList::WriteIds(ids, all);
    }
}
