/*
 * Keeps the tree of rows the project-tracking grid shows, built from the project store, then
 * filtered, sorted and flattened into the list of visible rows. BuildTree wraps store nodes in
 * CTreeItem objects while applying the hidden list and the completed and inactive filters. Relist
 * flattens the items that are not collapsed into m_rows, numbering each one. Sorting reorders each
 * item's children in place and then relists. Around every rebuild or resort, the scroll anchor,
 * selection and collapsed items are saved by project and activity id and found again afterwards,
 * so the view keeps its place. Refresh chooses between reloading, rebuilding, resorting or doing
 * nothing, and store access and user-settings I/O go through the tData callbacks.
 */
#include "ForecastGridModel.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "CUsers.h"
#include "ForecastColumns.h"
#include "ForecastGridCells.h"
#include "ForecastSettings.h"
#include "IntParse.h"

#include <QHash>
#include <algorithm>

namespace {

// One sort key: a number, or a text compared by character code.
struct SortKey
{
    double number = 0;
    QString text;

    // Text keys compare case-sensitively by character code, so "b" sorts after "Z". Number keys
    // use < and >, so two values that compare neither way count as equal.
    int Compare(const SortKey &other, bool isText) const
    {
        if (isText)
            return text.compare(other.text, Qt::CaseSensitive);
        return number < other.number ? -1 : (number > other.number ? 1 : 0);
    }
};

bool isTextColumn(int id)
{
    // Only name (0), status (3) and notes (16) sort as text, status by its shown name; every other
    // id, including -1 for store order, sorts by number.
    return id == 0 || id == 3 || id == 16;
}

// storePosition is read only for id -1. The date columns sort on GetDate values rather than
// formatted text, so they order by time. An unknown id leaves both parts of the key empty, so all
// children compare equal and keep their order.
SortKey keyOf(int id, const CProject &node, int storePosition)
{
    SortKey key;
    switch (id) {
    case -1: key.number = storePosition; break;
    case 0:
    case 3:
    case 16: key.text = ForecastGridCells::CellText(id, node, false); break;
    case 1: key.number = node.GetAlertState(); break;
    case 2: key.number = node.Forecast().Priority; break;
    case 4: key.number = double(node.GetDate(2)); break;
    case 5: key.number = double(node.GetDate(4)); break;
    case 6: key.number = double(node.GetDate(6)); break;
    case 7: key.number = double(node.GetDate(3)); break;
    case 8: key.number = double(node.GetDate(5)); break;
    case 9: key.number = double(node.GetPlannedWork(false)); break;
    case 10: key.number = double(node.GetExpectedWork()); break;
    case 11: key.number = double(node.GetDoneWork(true)); break;
    case 12: key.number = double(node.GetRemainingWork()); break;
    case 13: key.number = node.GetProgress(); break;
    case 14: key.number = node.GetPlannedRatio(); break;
    case 15: key.number = node.GetTaskCount(true); break;
    default: break;
    }
    return key;
}

using Keyed = std::pair<SortKey, std::unique_ptr<ForecastGridModel::CTreeItem>>;

// The sort of one item's children: a quicksort that is not stable and
// never exchanges two elements of equal keys.
void quickSort(std::vector<Keyed> &v, int first, int last, bool isText, bool ascending)
{
    // Partitions around the middle element's key and moves whole pairs, so each item travels with
    // its key. It needs first <= last, which SortChildren ensures by sorting only two or more
    // children. Descending order swaps the roles of the before and after tests.
    const SortKey pivot = v[size_t((first + last) / 2)].first;
    const auto before = [&](const SortKey &k) {
        const int c = k.Compare(pivot, isText);
        return ascending ? c < 0 : c > 0;
    };
    const auto after = [&](const SortKey &k) {
        const int c = k.Compare(pivot, isText);
        return ascending ? c > 0 : c < 0;
    };
    int lo = first;
    int hi = last;
    while (lo <= hi) {
        // The lo < last and hi > first bounds keep both scans inside the range when every key
        // falls on one side of the pivot.
        while (lo < last && before(v[size_t(lo)].first))
            ++lo;
        while (hi > first && after(v[size_t(hi)].first))
            --hi;
        if (lo <= hi) {
            // Equal keys are stepped over without a swap, so when all keys are equal the order
            // stays as it was.
            if (v[size_t(lo)].first.Compare(v[size_t(hi)].first, isText) != 0)
                std::swap(v[size_t(lo)], v[size_t(hi)]);
            ++lo;
            --hi;
        }
    }
    if (first < hi)
        quickSort(v, first, hi, isText, ascending);
    if (lo < last)
        quickSort(v, lo, last, isText, ascending);
}

// "<project id>;<activity id>;<offset>"; anything else is no row.
ForecastGridModel::tRowRef readRef(QStringView item)
{
    // Each part is trimmed, so "12; 3;0" gives {12, 3, 0}; "12;3" or "12;x;0" give {-1, -1, -1}.
    const QList<QStringView> parts = item.split(u';');
    if (parts.size() != 3)
        return {-1, -1, -1};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return {-1, -1, -1};
    }
    return {values[0], values[1], values[2]};
}

QString writeRef(const ForecastGridModel::tRowRef &ref)
{
    // Each ref ends with the '|' that ReadPos splits on; {12, 3, 0} gives "12;3;0|".
    return QStringLiteral("%1;%2;%3|").arg(ref.projectId).arg(ref.activityId).arg(ref.offset);
}

} // namespace

ForecastGridModel::tData ForecastGridModel::ApplicationData()
{
    tData data;
    // Each callback opens its own database object on every call. Without a store, computeForecast
    // returns an empty run, and without settings, realTime counts as true.
    data.reloadProjects = [] {
        CBdD db;
        db.LoadProjects(-1, nullptr);
    };
    data.readForecastChanges = [] {
        CBdD db;
        return db.InitForecast(false);
    };
    data.computeForecast = [] {
        CProjectStore *store = CAppData::ProjectStore();
        return store ? store->ComputeForecast() : tForecastRun();
    };
    data.realTime = [] {
        const CConfiguration *config = CAppData::Configuration();
        return config ? config->realTime : true;
    };
    data.readUserSettings = [](QStringList &names) {
        const CUsers *users = CAppData::Users();
        return users && users->GetUserSettings(names);
    };
    data.writeUserSettings = [](const QStringList &names, const QStringList &values) {
        const CUsers *users = CAppData::Users();
        return users && users->SetUserSettings(names, values);
    };
    return data;
}

ForecastGridModel::ForecastGridModel(CProjectStore *store)
    : m_store(store ? store : CAppData::ProjectStore()), m_data(ApplicationData())
{
}

ForecastGridModel::~ForecastGridModel() = default;

// ---------------------------------------------------------------- rows

ForecastGridModel::CTreeItem *ForecastGridModel::Item(int row) const
{
    // Any row outside the visible list gives null.
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

tTreeRowShape ForecastGridModel::RowShape(int row) const
{
    // Gives a tree-line painter what it needs. ancestorHasLaterSibling[d - 1] says whether the
    // ancestor at depth d has a later sibling, meaning a vertical line carries on in that column.
    // The root is at depth 1, so an item at depth 3 gets two entries: [0] for the root, always
    // false, and [1] for its parent.
    tTreeRowShape shape;
    const CTreeItem *item = Item(row);
    if (!item)
        return shape;
    shape.depth = item->depth;
    shape.hasChildren = !item->children.empty();
    shape.collapsed = item->collapsed;
    const auto hasLaterSibling = [](const CTreeItem *i) {
        return i->parent && i->parent->children.back().get() != i;
    };
    shape.hasLaterSibling = hasLaterSibling(item);
    shape.ancestorHasLaterSibling.assign(size_t(std::max(item->depth - 1, 0)), false);
    for (const CTreeItem *a = item->parent; a; a = a->parent) {
        if (a->depth >= 1 && a->depth <= int(shape.ancestorHasLaterSibling.size()))
            shape.ancestorHasLaterSibling[size_t(a->depth - 1)] = hasLaterSibling(a);
    }
    return shape;
}

int ForecastGridModel::FindRow(int projectId, int activityId) const
{
    // Searches only the visible rows, so an item inside a collapsed parent gives -1; when ids
    // repeat, the first listed row wins.
    for (const CTreeItem *item : m_rows)
        if (item->projectId == projectId && item->activityId == activityId)
            return item->row;
    return -1;
}

QString ForecastGridModel::HiddenKey(int projectId, int activityId)
{
    // The hidden string is a run of these keys ended by one ';', such as ";12,0;15,3;". IsHidden
    // appends ';' to the key so that ";12,3" does not match inside ";12,34;".
    return QStringLiteral(";%1,%2").arg(projectId).arg(activityId);
}

bool ForecastGridModel::IsHidden(int projectId, int activityId) const
{
    return !hidden.isEmpty() && hidden.contains(HiddenKey(projectId, activityId) + u';');
}

void ForecastGridModel::SetSort(int id, bool ascending)
{
    // Ids that ForecastColumns rejects fall back to store order (-1).
    m_sortId = ForecastColumns::IsValidId(id) ? id : -1;
    m_ascending = ascending;
}

// ---------------------------------------------------------------- building

bool ForecastGridModel::Takes(const CProject *node) const
{
    // The hidden list drops rows only in filter mode 1. In the other modes, hidden rows are still
    // built and simply show unticked.
    return (filterMode != 1 || !IsHidden(node->ProjectId(), node->ActivityId()))
        && (!hideCompleted || !node->IsCompleted()) && (!hideInactive || !node->IsInactive());
}

int ForecastGridModel::BuildChildren(CTreeItem *item)
{
    // A deleted project whose entries count here has its row after the
    // live ones, so that the rows add up to their parent's figures.
    std::vector<CProject *> nodes = item->node->Children();
    const std::vector<CProject *> &deleted = item->node->DeletedChildren();
    nodes.insert(nodes.end(), deleted.begin(), deleted.end());
    if (nodes.empty())
        return -1;
    bool anyTicked = false;
    for (CProject *node : nodes) {
        if (!Takes(node))
            continue;
        auto child = std::make_unique<CTreeItem>();
        child->parent = item;
        child->depth = item->depth + 1;
        child->node = node;
        child->projectId = node->ProjectId();
        child->activityId = node->ActivityId();
        const int below = BuildChildren(child.get());
        child->check = below == 1 || !IsHidden(child->projectId, child->activityId) ? 1 : 0;
        anyTicked = anyTicked || child->check == 1;
        item->children.push_back(std::move(child));
    }
    return anyTicked ? 1 : 0;
}

void ForecastGridModel::BuildTree()
{
    // Cleared before the old tree is freed, because it points into that tree; any item pointer
    // taken before a rebuild is invalid afterwards.
    m_selected = nullptr;
    m_rows.clear();
    m_root.reset();
    if (!m_store)
        return;
    m_root = std::make_unique<CTreeItem>();
    m_root->node = m_store->GetRoot();
    m_root->projectId = m_root->node->ProjectId();
    m_root->activityId = m_root->node->ActivityId();
    m_root->depth = 1;
    const int below = BuildChildren(m_root.get());
    // A root with no children at all (-1) counts as ticked.
    m_root->check = below == -1 ? 1 : below;
    m_built = true;
    // Recorded so that IsStale can tell when the store has changed since this build.
    m_builtChange = m_store->ChangeCount();
    Relist();
}

bool ForecastGridModel::IsStale() const
{
    // Without a store nothing is stale; otherwise a tree never built, or a change count that has
    // moved, calls for a rebuild.
    return m_store && (!m_built || m_builtChange != m_store->ChangeCount());
}

void ForecastGridModel::ListItem(CTreeItem *item)
{
    // Pre-order numbering, so an item's row comes right before its children's. A collapsed item
    // only marks its direct children -1, which is why Relist first clears the whole tree.
    item->row = int(m_rows.size());
    m_rows.push_back(item);
    for (const auto &child : item->children) {
        if (item->collapsed)
            child->row = -1;
        else
            ListItem(child.get());
    }
}

void ForecastGridModel::Relist()
{
    const auto unlist = [](auto &self, CTreeItem *item) -> void {
        item->row = -1;
        for (const auto &child : item->children)
            self(self, child.get());
    };
    if (m_root)
        unlist(unlist, m_root.get());
    m_rows.clear();
    if (m_root)
        ListItem(m_root.get());
    // A selection hidden by collapsing is dropped.
    if (m_selected && m_selected->row < 0)
        m_selected = nullptr;
}

// ---------------------------------------------------------------- sorting

void ForecastGridModel::SortChildren(CTreeItem *item)
{
    // Sorts bottom-up: each subtree first, then this item's children.
    for (const auto &child : item->children)
        if (!child->children.empty())
            SortChildren(child.get());
    if (item->children.size() < 2)
        return;

    // The store's order: the position of each node among its parent's
    // children.
    QHash<const CProject *, int> positions;
    // In store order, each live child's key is its index and deleted children are numbered after
    // them; three live and two deleted children give 0 to 4.
    if (m_sortId == -1) {
        const std::vector<CProject *> &nodes = item->node->Children();
        for (int i = 0; i < int(nodes.size()); ++i)
            positions.insert(nodes[size_t(i)], i);
        const std::vector<CProject *> &deleted = item->node->DeletedChildren();
        for (int i = 0; i < int(deleted.size()); ++i)
            positions.insert(deleted[size_t(i)], int(nodes.size()) + i);
    }
    std::vector<Keyed> keyed;
    keyed.reserve(item->children.size());
    for (auto &child : item->children) {
        // A node in neither list gets -1 and sorts first in ascending order. The children are
        // moved out into pairs here, so item->children holds null pointers until the loop below
        // moves them back.
        SortKey key = keyOf(m_sortId, *child->node, positions.value(child->node, -1));
        keyed.emplace_back(std::move(key), std::move(child));
    }
    quickSort(keyed, 0, int(keyed.size()) - 1, isTextColumn(m_sortId), m_ascending);
    for (size_t i = 0; i < keyed.size(); ++i)
        item->children[i] = std::move(keyed[i].second);
}

void ForecastGridModel::Resort()
{
    if (m_root && m_root->node)
        SortChildren(m_root.get());
    // Relists even without a root, which leaves m_rows empty.
    Relist();
}

void ForecastGridModel::ResortKeepingView()
{
    // Saving has to come first, because the saved references are read from the current row
    // numbers.
    SaveViewState();
    Resort();
    RestoreViewState(true);
}

void ForecastGridModel::ApplyFilter()
{
    SaveViewState();
    // A rebuild loses the collapsed flags and the selection; RestoreViewState brings them back by
    // id.
    BuildTree();
    Resort();
    RestoreViewState(true);
}

void ForecastGridModel::SortOn(int id, bool resetAllowed)
{
    if (!ForecastColumns::IsValidId(id))
        id = -1;
    // Clicking the same column cycles through ascending, descending and then, with resetAllowed,
    // store order; store order itself only flips direction. For example, column 9 ascending goes
    // to 9 descending, then to -1 ascending, or to 9 ascending without reset. A new column always
    // starts ascending.
    if (id == m_sortId) {
        if (id == -1) {
            m_ascending = !m_ascending;
        } else if (m_ascending) {
            m_ascending = false;
        } else {
            m_ascending = true;
            if (resetAllowed)
                m_sortId = -1;
        }
    } else {
        m_sortId = id;
        m_ascending = true;
    }
    ForecastSettings::WriteInt(ForecastSettings::Sorting, m_sortId);
    ForecastSettings::WriteInt(ForecastSettings::Ascending, m_ascending ? 1 : 0);
    // A built tree that has gone stale is rebuilt through ApplyFilter; in every other case it is
    // only resorted.
    if (IsStale() && m_built)
        ApplyFilter();
    else
        ResortKeepingView();
}

// ---------------------------------------------------------------- checks

void ForecastGridModel::TickDescendants(CTreeItem *item, int check)
{
    for (const auto &child : item->children) {
        // Sets every descendant but not the item itself.
        child->check = check;
        TickDescendants(child.get(), check);
    }
}

void ForecastGridModel::TickAncestors(CTreeItem *item)
{
    // Ticking a row ticks every ancestor up to the root, which keeps the rule that a ticked row is
    // never under an unticked one.
    for (CTreeItem *a = item->parent; a; a = a->parent)
        a->check = 1;
}

void ForecastGridModel::ToggleCheck(CTreeItem *item)
{
    if (!item)
        return;
    // Unticking clears the whole subtree, while ticking ticks the ancestors and leaves the
    // descendants as they were. The hidden string is then rebuilt from the whole tree.
    const bool wasTicked = item->check == 1;
    item->check = wasTicked ? 0 : 1;
    if (wasTicked && !item->children.empty())
        TickDescendants(item, 0);
    if (!wasTicked)
        TickAncestors(item);
    UpdateHiddenList();
}

void ForecastGridModel::SelectChildren(CTreeItem *item)
{
    if (!item)
        return;
    // Ticks the item, all its descendants and all its ancestors.
    item->check = 1;
    TickDescendants(item, 1);
    TickAncestors(item);
    UpdateHiddenList();
}

void ForecastGridModel::CollectHidden(const CTreeItem *item, QString &text) const
{
    // Every unticked item adds its key in pre-order, even when its ancestors are unticked too.
    if (item->check != 1)
        text += HiddenKey(item->projectId, item->activityId);
    for (const auto &child : item->children)
        CollectHidden(child.get(), text);
}

void ForecastGridModel::UpdateHiddenList()
{
    QString text;
    if (m_root)
        CollectHidden(m_root.get(), text);
    // The trailing ';' closes the last key for IsHidden's match, so keys ";12,0" and ";15,3" give
    // ";12,0;15,3;"; with no unticked items the string stays empty.
    if (!text.isEmpty())
        text += u';';
    hidden = text;
}

bool ForecastGridModel::ToggleExpanded(CTreeItem *item)
{
    // Leaves cannot be toggled and give false.
    if (!item || item->children.empty())
        return false;
    item->collapsed = !item->collapsed;
    Relist();
    return true;
}

// ---------------------------------------------------------------- refresh

ForecastGridModel::tRefreshResult ForecastGridModel::Refresh(bool reload, bool restoreSaved, bool recompute,
                                                              bool keepOffset, bool visible)
{
    tRefreshResult result;
    // Returns at once while showWarning is running, so a refresh called during the warning does
    // nothing.
    if (m_showingWarning)
        return result;

    bool rebuild = false;
    bool dataChanged = false;
    if (reload) {
        if (m_data.reloadProjects)
            m_data.reloadProjects();
        rebuild = true;
    } else if (m_needsFullRebuild) {
        rebuild = true;
    } else {
        // Forecast changes are read before the visibility check, so they are taken in even while
        // the grid is hidden.
        dataChanged = m_data.readForecastChanges && m_data.readForecastChanges();
        rebuild = IsStale();
    }
    // While the grid is hidden, only a reload or a pending full rebuild goes on.
    if (!visible && !reload && !m_needsFullRebuild) {
        m_needsFullRebuild = false;
        return result;
    }

    const bool realTime = m_data.realTime && m_data.realTime();
    tForecastRun run;
    // The forecast is computed only in real-time mode or when recompute is set, and
    // result.scheduled reports the request even when no callback is set.
    const auto schedule = [&] {
        if (!realTime && !recompute)
            return;
        if (m_data.computeForecast)
            run = m_data.computeForecast();
        result.scheduled = true;
    };
    // Restoring from settings or a pending full rebuild reads the saved state from the user
    // settings; otherwise the live view is captured.
    const auto takeViewState = [&] {
        if (restoreSaved || m_needsFullRebuild)
            LoadSettings();
        else
            SaveViewState();
    };

    // The view state is taken before BuildTree frees the items, and the forecast runs on the new
    // tree before sorting. The change count is read again after the forecast, so changes made by
    // that run do not mark the tree stale.
    if (rebuild) {
        takeViewState();
        BuildTree();
        schedule();
        m_builtChange = m_store ? m_store->ChangeCount() : 0;
        Resort();
        RestoreViewState(keepOffset);
        result.rebuilt = true;
        result.resorted = true;
    } else if (dataChanged) {
        // Here the forecast runs before the view state is taken.
        schedule();
        takeViewState();
        Resort();
        RestoreViewState(keepOffset);
        result.resorted = true;
    } else if (!realTime && !recompute) {
        // Without a forecast run, only the done-work, remaining and progress columns (11, 12, 13)
        // are resorted.
        if (m_sortId == 11 || m_sortId == 12 || m_sortId == 13) {
            SaveViewState();
            Resort();
            RestoreViewState(keepOffset);
            result.resorted = true;
        }
    } else {
        schedule();
        // After a forecast run, the forecast start and end columns (7, 8) are resorted as well.
        if (m_sortId == 7 || m_sortId == 8 || m_sortId == 11 || m_sortId == 12 || m_sortId == 13) {
            SaveViewState();
            Resort();
            RestoreViewState(keepOffset);
            result.resorted = true;
        }
    }
    m_needsFullRebuild = false;

    // The warning is shown only after the rows are settled, and m_showingWarning brackets the call
    // so that a refresh it causes returns at once.
    const QString warning = run.Warning();
    if (!warning.isEmpty() && m_data.showWarning) {
        m_showingWarning = true;
        m_data.showWarning(warning);
        m_showingWarning = false;
    }
    return result;
}

// ---------------------------------------------------------------- view state

void ForecastGridModel::SaveViewState()
{
    tViewState &s = m_viewState;
    const int count = RowCount();
    // The anchor is the first visible row, but the root at row 0 is replaced by row 1 with offset
    // 1. Two neighbours are kept as fallbacks: the rows before and after, or only the row after
    // when the anchor is row 1. With firstRow 10, the anchor is row 10 at offset 0 and the
    // neighbours are rows 9 and 11.
    const int anchorRow = m_firstRow == 0 ? 1 : m_firstRow;
    if (anchorRow < 0 || anchorRow >= count) {
        s.anchor = {-1, -1, 0};
        s.neighbour1 = {-1, -1, 0};
        s.neighbour2 = {-1, -1, 0};
    } else {
        const int offset = anchorRow - m_firstRow;
        const auto refOf = [&](int row) {
            const CTreeItem *item = Item(row);
            return item ? tRowRef{item->projectId, item->activityId, offset} : tRowRef{-1, -1, offset};
        };
        s.anchor = refOf(anchorRow);
        if (anchorRow < 2) {
            s.neighbour1 = refOf(anchorRow + 1);
            s.neighbour2 = {-1, -1, offset};
        } else {
            s.neighbour1 = refOf(anchorRow - 1);
            s.neighbour2 = refOf(anchorRow + 1);
        }
    }

    if (m_selected) {
        const int row = m_selected->row;
        const bool onPage = row >= 0 && row >= m_firstRow && row <= m_firstRow + m_rowsPerPage;
        // A selection off the page keeps offset -1, so RestoreViewState reselects it without
        // scrolling to it.
        s.selection = {m_selected->projectId, m_selected->activityId, onPage ? row - m_firstRow : -1};
    } else {
        s.selection = {-1, -1, -1};
    }

    s.collapsed.clear();
    if (m_root)
        CollectCollapsed(m_root.get(), s.collapsed);
}

void ForecastGridModel::CollectCollapsed(const CTreeItem *item, std::vector<int> &ids) const
{
    // Only items with children are recorded, and by project id alone, so CollapseByIds collapses
    // every item carrying that id.
    if (!item->children.empty() && item->collapsed)
        ids.push_back(item->projectId);
    for (const auto &child : item->children)
        CollectCollapsed(child.get(), ids);
}

void ForecastGridModel::CollapseByIds(CTreeItem *item, const std::vector<int> &ids)
{
    // Only sets flags; it never expands an item.
    if (std::find(ids.begin(), ids.end(), item->projectId) != ids.end())
        item->collapsed = true;
    for (const auto &child : item->children)
        CollapseByIds(child.get(), ids);
}

int ForecastGridModel::RowOf(const tRowRef &ref) const
{
    return ref.IsNone() ? -1 : FindRow(ref.projectId, ref.activityId);
}

void ForecastGridModel::RestoreViewState(bool keepOffset)
{
    const tViewState &s = m_viewState;
    // Collapsed ids are applied and the list rebuilt first, so the rows looked up next match what
    // will be shown.
    if (m_root && !s.collapsed.empty()) {
        CollapseByIds(m_root.get(), s.collapsed);
        Relist();
    }

    m_selected = nullptr;
    int target = -1;
    int offset = 0;
    if (!s.selection.IsNone()) {
        const int row = RowOf(s.selection);
        if (row >= 0) {
            m_selected = Item(row);
            // With keepOffset and an on-page offset, the view scrolls to keep the selection at the
            // same distance from the top; offset 3 at row 40 requests first row 37.
            if (keepOffset && s.selection.offset >= 0) {
                target = row;
                offset = s.selection.offset;
            }
        }
    }
    if (target < 0) {
        if (s.anchor.IsNone())
            return;
        // The anchor, then its neighbours, are tried in that order, and the anchor's offset is
        // used even when a neighbour matched.
        for (const tRowRef *ref : {&s.anchor, &s.neighbour1, &s.neighbour2}) {
            target = RowOf(*ref);
            if (target >= 0)
                break;
        }
        if (target < 0)
            return;
        offset = s.anchor.offset;
    }
    // Clamped at 0, so row 2 with offset 5 gives 0. The view picks the request up through
    // TakeFirstRowRequest.
    m_firstRowRequest = std::max(0, target - offset);
    m_firstRow = m_firstRowRequest;
}

// ---------------------------------------------------------------- settings

QString ForecastGridModel::WritePos(const tViewState &state)
{
    // Four refs in a fixed order, each ended by '|', which is the order ReadPos expects.
    return writeRef(state.anchor) + writeRef(state.neighbour1) + writeRef(state.neighbour2)
        + writeRef(state.selection);
}

void ForecastGridModel::ReadPos(const QString &text, tViewState &state)
{
    // A missing '|' empties the rest, so that entry and every later one become none. A malformed
    // piece becomes none, but reading goes on with the next piece, so "1;2;0|bad|" gives anchor
    // {1, 2, 0} and none for the other three.
    tRowRef *entries[] = {&state.anchor, &state.neighbour1, &state.neighbour2, &state.selection};
    QStringView rest(text);
    for (tRowRef *entry : entries) {
        const qsizetype end = rest.indexOf(u'|');
        if (end < 0) {
            *entry = {-1, -1, -1};
            rest = QStringView();
            continue;
        }
        *entry = readRef(rest.left(end));
        rest = rest.mid(end + 1);
    }
}

QString ForecastGridModel::WriteCollapsed(const std::vector<int> &ids)
{
    QString text;
    // {4, 9} gives "4|9|".
    for (int id : ids)
        text += QString::number(id) + u'|';
    return text;
}

std::vector<int> ForecastGridModel::ReadCollapsed(const QString &text)
{
    std::vector<int> ids;
    // Anything after the last '|' is ignored, so "4|9|" and "4|9|x" both give {4, 9}, and text
    // without a '|' gives none.
    const qsizetype end = text.lastIndexOf(u'|');
    if (end < 0)
        return ids;
    for (QStringView piece : QStringView(text).left(end).split(u'|'))
        ids.push_back(Platform::wtoi(piece));
    return ids;
}

void ForecastGridModel::LoadSettings()
{
    using S = ForecastSettings;
    hideCompleted = S::ReadInt(S::HideCompleted, 0) != 0;
    hideInactive = S::ReadInt(S::HideInactive, 0) != 0;
    const int mode = S::ReadInt(S::FilterMode, 0);
    // A filter mode outside 0 to 2 falls back to 0, and a sort id outside -1 to 16 falls back to
    // store order.
    filterMode = mode >= 0 && mode <= 2 ? mode : 0;
    const int sorting = S::ReadInt(S::Sorting, -1);
    SetSort(sorting >= -1 && sorting <= 16 ? sorting : -1, S::ReadInt(S::Ascending, 1) != 0);

    QStringList values{S::UserPos(), S::UserCollapsed(), S::UserHidden()};
    // The user strings apply only when the read succeeds with exactly three values; otherwise the
    // current view state and hidden list stay. In Refresh this runs before BuildTree, so the
    // loaded filters shape the new tree.
    if (m_data.readUserSettings && m_data.readUserSettings(values) && values.size() == 3) {
        ReadPos(values[0], m_viewState);
        m_viewState.collapsed = ReadCollapsed(values[1]);
        hidden = values[2];
    }
}

void ForecastGridModel::SaveSettings()
{
    using S = ForecastSettings;
    // Captures the current view so the saved position matches the screen. The sort is not written
    // here, because SortOn writes it whenever it changes.
    SaveViewState();
    S::WriteInt(S::FilterMode, filterMode);
    S::WriteInt(S::HideCompleted, hideCompleted ? 1 : 0);
    S::WriteInt(S::HideInactive, hideInactive ? 1 : 0);
    if (m_data.writeUserSettings)
        m_data.writeUserSettings({S::UserPos(), S::UserCollapsed(), S::UserHidden()},
                                 {WritePos(m_viewState), WriteCollapsed(m_viewState.collapsed), hidden});
}

// ---------------------------------------------------------------- viewport

void ForecastGridModel::SetViewport(int firstRow, int rowsPerPage, int selectedRow)
{
    // The view reports its scroll position, page size and selection here. The page size is at
    // least 1, and a selected row outside the list clears the selection.
    m_firstRow = std::max(firstRow, 0);
    m_rowsPerPage = std::max(rowsPerPage, 1);
    m_selected = Item(selectedRow);
}

int ForecastGridModel::TakeFirstRowRequest()
{
    // Cleared once taken, so the view acts on each scroll request only once.
    const int request = m_firstRowRequest;
    m_firstRowRequest = -1;
    return request;
}

int ForecastGridModel::SelectedRow() const
{
    return m_selected ? m_selected->row : -1;
}

void ForecastGridModel::SelectRow(int row)
{
    m_selected = Item(row);
}
