/*
 * Holds the project tree together with look-up tables by project id, plus activities, rates, their
 * deleted records and the recent-entry list, and runs forecasts and predecessor loop checks over
 * that data. AddProject and AddProjects create nodes and register them in m_projects, with the
 * root always under -1. MoveNode and ReparentProject change where nodes sit; MoveNode also
 * rebuilds the child-order texts and passes them to a writer set through SetDatabaseAccess.
 * Deleted projects whose entries still count get nodes of their own, made on demand by
 * DeletedNodeFor and dropped again by PruneDeletedNodes. tNodeHold objects put off a node reload
 * until the last hold ends. Changes to nodes and to the recent list call Touch.
 */
#include "CProjectStore.h"

#include "PredecessorGraph.h"

#include "CAppData.h"
#include "CConfiguration.h"
#include "CComboFiller.h"
#include "Clock.h"
#include "DeletedName.h"
#include "Formatter.h"
#include "IntParse.h"
#include "Texts.h"
#include "UiUtilities.h"

#include <QSet>
#include <QStringView>
#include <algorithm>
#include <utility>

using Platform::Formatter;

namespace {

// ";%d,%d;" of one entry of a key list ("%d,%d", or "%d" for a project node).
QString normaliseKey(QStringView entry)
{
    // Without a comma the whole entry is the project id and the activity id becomes -2, which is a
    // project node's key. So "7" and "7,-2" both give ";7,-2;" and compare equal in a set.
    const qsizetype comma = entry.indexOf(u',');
    const int projectId = Platform::wtoi(comma < 0 ? entry : entry.left(comma));
    const int activityId = comma < 0 ? -2 : Platform::wtoi(entry.mid(comma + 1));
    return Formatter::sprintf(u";%d,%d;", {projectId, activityId});
}

QSet<QString> parseKeys(const QString &text)
{
    // Empty and blank entries between the separators are skipped, and duplicates collapse in the
    // set. For example ";3,5;;4;" gives {";3,5;", ";4,-2;"}.
    QSet<QString> keys;
    for (QStringView entry : QStringView(text).split(u';', Qt::SkipEmptyParts))
        if (!entry.trimmed().isEmpty())
            keys.insert(normaliseKey(entry));
    return keys;
}

// One (project id, activity id) key as a number, so that a tree of many
// thousand nodes is filled without building a text per node.
qint64 pairKey(int projectId, int activityId)
{
    // The project id fills the high 32 bits. The activity id fills the low 32 bits, taken unsigned
    // so its sign does not spread into the project part. So (3, -2) gives (3<<32)|0xFFFFFFFE,
    // which stays distinct from (3, 5) = (3<<32)|5.
    return (qint64(projectId) << 32) | quint32(activityId);
}

// The keys of a ";%d,%d;" list ("%d" alone is a project node).
QSet<qint64> parsePairKeys(const QString &text)
{
    // Uses the same entry rules as parseKeys but keys each entry with pairKey. FillTreeLevel can
    // then test every node with a number rather than building a text for it.
    QSet<qint64> keys;
    for (QStringView entry : QStringView(text).split(u';', Qt::SkipEmptyParts)) {
        if (entry.trimmed().isEmpty())
            continue;
        const qsizetype comma = entry.indexOf(u',');
        const int projectId = Platform::wtoi(comma < 0 ? entry : entry.left(comma));
        const int activityId = comma < 0 ? -2 : Platform::wtoi(entry.mid(comma + 1));
        keys.insert(pairKey(projectId, activityId));
    }
    return keys;
}

// Image index given to activity nodes in FillTreeLevel.
constexpr int ActivityImage = 16;

} // namespace

// The root is a member rather than a heap node. It is registered under -1 so that GetNode(-1)
// finds it, and ClearPart(0) puts this entry back after clearing the map.
CProjectStore::CProjectStore() : m_root(this)
{
    m_projects.insert(-1, &m_root);
}

void CProjectStore::SetDatabaseAccess(tDatabaseAccess access)
{
    // Each callback is taken only while none is set yet. A second call therefore fills only the
    // gaps and never replaces a callback already in place.
    m_databaseAccessGiven = true;
    if (!m_childOrderWriter)
        m_childOrderWriter = std::move(access.writeChildOrders);
    if (!m_historyLoader)
        m_historyLoader = std::move(access.loadHistory);
    if (!m_bookedPeriodsReader)
        m_bookedPeriodsReader = std::move(access.readBookedPeriods);
    if (!m_nodeReloader)
        m_nodeReloader = std::move(access.reloadNodes);
}

CProjectStore::tNodeHold::tNodeHold(CProjectStore *store)
    : m_store(store)
{
    // A null store makes a hold that counts nothing, and Release on it ends nothing.
    if (m_store)
        ++m_store->m_nodeHolds;
}

CProjectStore::tNodeHold::~tNodeHold()
{
    Release();
}

void CProjectStore::tNodeHold::Release()
{
    // std::exchange clears the store pointer before EndHold runs. A second Release, or the
    // destructor after an explicit Release, therefore ends the hold only once.
    if (CProjectStore *store = std::exchange(m_store, nullptr))
        store->EndHold();
}

void CProjectStore::EndHold()
{
    // Only the last hold to end does anything; earlier ones just lower the count.
    if (--m_nodeHolds > 0)
        return;
    // What the application put off first: it may read the tree itself,
    // which makes the put-off reload needless.
    if (m_holdEnded)
        m_holdEnded();
    // The count is checked again after the callback, so a hold taken during it keeps the reload
    // waiting. If the callback cleared the tree through ClearPart(0), the flag is already false
    // and the reload is skipped.
    if (m_nodeReloadPutOff && m_nodeHolds == 0) {
        m_nodeReloadPutOff = false;
        if (m_nodeReloader)
            m_nodeReloader();
    }
}

CProjectStore::~CProjectStore() = default;

void CProjectStore::Touch()
{
    // m_changeCount moves on every call, so two changes that land on the same clock value still
    // differ.
    m_lastModified = Platform::Clock::now();
    ++m_changeCount;
}

void CProjectStore::Clear()
{
    // Kinds 0 to 3 in turn: the tree with its totals and booked periods, then activities, then
    // rates, then the recent list.
    for (int kind = 0; kind <= 3; ++kind)
        ClearPart(kind);
}

void CProjectStore::ClearPart(int kind)
{
    switch (kind) {
    case 0:
        // A reload put off while the nodes were held is being made.
        m_nodeReloadPutOff = false;
        // ClearChildren runs first. The nodes the two maps point to are gone once it returns, so
        // the maps are emptied below before anything looks them up.
        m_root.ClearChildren();
        m_root.m_element = tElement();
        m_root.m_forecast = tForecast();
        m_root.SetChildOrder(QString());
        m_root.m_predecessors.clear();
        m_root.m_computedStart = m_root.m_computedEnd = m_root.m_remainingWork = 0;
        // The root goes back under -1, as in the constructor.
        m_projects.clear();
        m_projects.insert(-1, &m_root);
        m_deletedNodes.clear();
        m_deletedProjects.clear();
        m_totalsRows.clear();
        m_totalsOpen.clear();
        m_totalsAppliedAt = 0;
        // Unlike Touch, the modification time is reset to 0 rather than stamped, while the change
        // count still moves on.
        m_lastModified = 0;
        ++m_changeCount;
        m_totalsLoadTime = 0;
        m_totalsReadAt = 0;
        m_totalsBoundary.clear();
        ResetBookedPeriods();
        break;
    case 1:
        m_activities.clear();
        m_deletedActivities.clear();
        break;
    case 2:
        m_rates.clear();
        m_deletedRates.clear();
        break;
    case 3:
        m_history.clear();
        break;
    // Unknown kinds clear nothing.
    default:
        break;
    }
}

void CProjectStore::ResetBookedPeriods()
{
    // An m_bookedFrom of 0 means nothing has been read, so the next LoadTaskPeriods reads again.
    // The configuration's copy is cleared as well, so both agree.
    m_booked.clear();
    m_bookedFrom = 0;
    if (CConfiguration *config = CAppData::Configuration())
        config->ClearBookedIntervals();
}

// ---------------------------------------------------------------- nodes

CProject *CProjectStore::AddProject(const tElement &element, CProject *parent,
                                    const QString &childOrder)
{
    // -1 is the root's key; a known id is never added twice.
    if (element.Id == -1 || m_projects.contains(element.Id))
        return nullptr;
    // The node's forecast key is set here: the project id comes from the element, and the activity
    // id is -2 for a project node.
    auto *node = new CProject(this);
    node->m_element = element;
    node->m_forecast.IdProject = element.Id;
    node->m_forecast.IdActivity = -2;
    // The node's own child order is set before it is placed, so its later children find their
    // positions. A null parent means the root.
    node->SetChildOrder(childOrder);
    (parent ? parent : &m_root)->AddChildProject(node);
    // The node is registered only after it has been placed below its parent.
    m_projects.insert(element.Id, node);
    Touch();
    return node;
}

std::vector<CProject *> CProjectStore::AddProjects(const std::vector<tNewProject> &projects,
                                                   CProject *parent)
{
    // Returns one entry per input, in input order. The entry is null for -1 or for an id already
    // known, including one repeated earlier in the same list, since each node is registered as
    // soon as it is made.
    std::vector<CProject *> nodes;
    nodes.reserve(projects.size());
    std::vector<CProject *> added;
    added.reserve(projects.size());
    for (const tNewProject &p : projects) {
        if (p.element.Id == -1 || m_projects.contains(p.element.Id)) {
            nodes.push_back(nullptr);
            continue;
        }
        auto *node = new CProject(this);
        node->m_element = p.element;
        node->m_forecast.IdProject = p.element.Id;
        node->m_forecast.IdActivity = -2;
        node->SetChildOrder(p.childOrder);
        m_projects.insert(p.element.Id, node);
        nodes.push_back(node);
        added.push_back(node);
    }
    (parent ? parent : &m_root)->AddChildProjects(added);
    if (!added.empty())
        Touch();
    return nodes;
}

bool CProjectStore::SetForecast(const tForecast &record)
{
    // A record for -1 only copies bJours to the root and reports no change.
    if (record.IdProject == -1) {
        m_root.m_forecast.bJours = record.bJours;
        return false;
    }
    CProject *node = GetNode(record.IdProject);
    // A record for a project not in the tree is dropped.
    if (!node)
        return false;
    const bool changed = node->ApplyForecast(record);
    // Touch runs only when ApplyForecast reports a change.
    if (changed)
        Touch();
    return changed;
}

bool CProjectStore::AddTaskStatistics(int projectId, int activityId, int count, qint64 seconds,
                                      qint64 firstStart, qint64 lastEnd)
{
    // A project id not in the map gives false. The store is touched only when the node's call
    // returns true.
    CProject *node = m_projects.value(projectId, nullptr);
    if (!node)
        return false;
    const bool created = node->AddTaskStatistics(activityId, count, seconds, firstStart, lastEnd);
    if (created)
        Touch();
    return created;
}

CProject *CProjectStore::UpdateProject(const tElement &element)
{
    CProject *node = GetNode(element.Id);
    // An unknown id is added as a new project below its parent. The root is used when the parent
    // is unknown too.
    if (!node)
        return AddProject(element, GetNode(element.Parent), QString());
    tElement copy = element;
    if (node->m_element.Parent != element.Parent) {
        CProject *newParent = GetNode(element.Parent);
        // A parent id the tree does not hold moves the node to the root.
        if (!newParent)
            newParent = &m_root;
        // A project cannot move below itself; it then stays where it is.
        if (newParent == node || newParent->HasAncestor(node))
            copy.Parent = node->m_parent ? node->m_parent->ProjectId() : -1;
        else
            ReparentProject(node, node->m_parent, newParent);
    }
    // The whole element is replaced after the move. Its Parent is therefore the one given (or the
    // one kept above), not the one ReparentProject wrote.
    node->m_element = copy;
    Touch();
    return node;
}

void CProjectStore::ReparentProject(CProject *node, CProject *oldParent, CProject *newParent)
{
    // Moves below the node itself or below one of its descendants are ignored.
    if (!node || !newParent || node == newParent || newParent->HasAncestor(node))
        return;
    if (oldParent)
        oldParent->RemoveChild(node);
    // The node is appended at the end of the new parent's list. There is no child-order placement,
    // no rebuild of either parent's child-order text and no database write here.
    newParent->m_children.push_back(node);
    node->m_parent = newParent;
    // An activity node's element is not a project's, so its Parent is left alone.
    if (!node->IsActivity())
        node->m_element.Parent = newParent->ProjectId();
    Touch();
}

bool CProjectStore::MoveNode(CProject *node, CProject *target, int mode)
{
    // Mode 0 puts the node into target as its last child. Any other mode puts it beside target
    // under target's parent: before target for mode 1, after it otherwise. The root never moves.
    if (!node || !target || node->IsRoot() || node == target || target->HasAncestor(node))
        return false;
    CProject *newParent = mode == 0 ? target : target->m_parent;
    CProject *oldParent = node->m_parent;
    // newParent is null when target is the root and mode is not 0.
    if (!newParent || !oldParent)
        return false;
    // An activity node belongs to its project.
    if (node->IsActivity() && newParent != oldParent)
        return false;

    // The old index and parent id are kept so the move can be undone when the database write
    // fails.
    const int oldIndex = oldParent->IndexOfChild(node);
    const int oldParentId = node->m_element.Parent;
    auto place = [this, node](CProject *from, CProject *to, CProject *reference, int how, int index) {
        // RemoveChild runs first, so within one parent the reference's index is read after
        // removal. For example, moving A after C in [A,B,C,D]: removing A gives [B,C,D], C is at
        // 1, and A goes in at 2, giving [B,C,A,D].
        from->RemoveChild(node);
        if (reference) {
            const int at = to->IndexOfChild(reference);
            to->m_children.insert(to->m_children.begin() + (how == 1 ? at : at + 1), node);
        } else if (index >= 0 && index <= int(to->m_children.size())) {
            to->m_children.insert(to->m_children.begin() + index, node);
        } else {
            to->m_children.push_back(node);
        }
        node->m_parent = to;
        // Both parents' child-order texts are rebuilt from their lists as they now stand. The same
        // parent is rebuilt only once.
        from->BuildChildOrder();
        if (to != from)
            to->BuildChildOrder();
        Touch();
    };
    place(oldParent, newParent, mode == 0 ? nullptr : target, mode, -1);
    if (!node->IsActivity())
        node->m_element.Parent = newParent->ProjectId();

    // Without a writer the move stays in the model only. A project moved into a target, or moved
    // to another parent, has both parents' lists written with its own id. Every other move writes
    // only the old parent's list, passing -2 and -1 for the absent second parent and node.
    if (!m_childOrderWriter)
        return true;
    // An activity node carries its project's id: writing it as the moved
    // project would make that project its own parent. Activities only move
    // within their project, so their parent's list is all there is to write.
    const bool written =
        !node->IsActivity() && (mode == 0 || newParent != oldParent)
            ? m_childOrderWriter(oldParent->ProjectId(), oldParent->GetChildOrder(),
                                 newParent->ProjectId(), newParent->GetChildOrder(),
                                 node->ProjectId())
            : m_childOrderWriter(oldParent->ProjectId(), oldParent->GetChildOrder(), -2, QString(), -1);
    // A refused write moves the node back to its old index in the old parent and restores the
    // element's parent id. That index is in range because it was taken before removal. The second
    // place call touches the store again.
    if (!written) {
        // The database keeps the old place: so does the model, or the two
        // would part until the next reload.
        place(newParent, oldParent, nullptr, 0, oldIndex);
        node->m_element.Parent = oldParentId;
    }
    return written;
}

// ---------------------------------------------------------------- look-ups

CProject *CProjectStore::GetNode(int projectId) const
{
    // -1 gives the root; unknown ids give null.
    return m_projects.value(projectId, nullptr);
}

CProject *CProjectStore::GetDeletedNode(int projectId) const
{
    // Holds only the nodes DeletedNodeFor has made so far.
    return m_deletedNodes.value(projectId, nullptr);
}

CProject *CProjectStore::DeletedNodeFor(int projectId)
{
    // Gives null when the id has no deleted record. For example, with deleted 9 below deleted 8
    // below live 3, the chain is [9,8] and the parent is 3. Node 8 is made under 3 and node 9
    // under 8, and node 9 is returned.
    if (CProject *node = m_deletedNodes.value(projectId, nullptr))
        return node;
    const tElement *deleted = GetDeletedProject(projectId);
    if (!deleted)
        return nullptr;
    // Up through its deleted parents to the live project the chain lay
    // below, or to a deleted parent that has its node already; the top
    // when there is neither. A parent loop in a damaged file is followed
    // once.
    std::vector<const tElement *> chain{deleted};
    QSet<int> seen{projectId};
    // A chain that ends at -1 or at an unknown id hangs from the root.
    CProject *parent = &m_root;
    for (;;) {
        const int up = chain.back()->Parent;
        if (up == -1)
            break;
        if (CProject *live = GetNode(up); live && !live->IsRoot()) {
            parent = live;
            break;
        }
        if (CProject *made = m_deletedNodes.value(up, nullptr)) {
            parent = made;
            break;
        }
        const tElement *above = GetDeletedProject(up);
        // An id already in the chain ends the climb, so a parent loop is followed only once.
        if (!above || seen.contains(up))
            break;
        seen.insert(up);
        chain.push_back(above);
    }
    // Nodes are built from the top of the chain down. Each new node becomes the parent of the
    // next, and the last one made, the requested project's, is returned.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto *node = new CProject(this);
        node->m_element = **it;
        node->m_forecast.IdProject = (*it)->Id;
        node->m_forecast.IdActivity = -2;
        node->m_deletedProject = true;
        // Only m_parent is set and the node never enters m_children, so walks over Children()
        // never meet it.
        node->m_parent = parent;
        // In name order after one another, as the deleted ones come last.
        std::vector<CProject *> &siblings = parent->m_deletedChildren;
        // upper_bound keeps the deleted siblings sorted by name and then by id, and puts a new
        // node after any equal ones.
        const auto at = std::upper_bound(siblings.begin(), siblings.end(), node, [](const CProject *a, const CProject *b) {
            return a->m_element.Nom != b->m_element.Nom ? a->m_element.Nom < b->m_element.Nom
                                                        : a->ProjectId() < b->ProjectId();
        });
        siblings.insert(at, node);
        m_deletedNodes.insert(node->ProjectId(), node);
        parent = node;
    }
    // The store is touched once for the whole chain.
    Touch();
    return parent;
}

bool CProjectStore::PruneDeletedNodes()
{
    bool removed = false;
    // Removes the map entries of the node and of its deleted descendants, so m_deletedNodes keeps
    // no entry for any of them after the delete below.
    const auto forget = [this](auto &self, const CProject *node) -> void {
        m_deletedNodes.remove(node->ProjectId());
        for (const CProject *child : node->m_deletedChildren)
            self(self, child);
    };
    // Works deepest first: a node's live and deleted children are pruned before the node itself is
    // judged. A deleted node is dropped when its subtree has no tasks and no done work.
    const auto prune = [&](auto &self, CProject *node) -> void {
        for (CProject *child : node->m_children)
            self(self, child);
        std::vector<CProject *> &deleted = node->m_deletedChildren;
        for (auto it = deleted.begin(); it != deleted.end();) {
            CProject *child = *it;
            self(self, child);
            if (child->GetTaskCount(true) == 0 && child->GetDoneWork(false) == 0) {
                forget(forget, child);
                delete child;
                // erase returns the next position, so the iterator advances only past nodes that
                // are kept.
                it = deleted.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
    };
    // The walk is skipped when no deleted node exists.
    if (!m_deletedNodes.isEmpty())
        prune(prune, &m_root);
    if (removed)
        Touch();
    return removed;
}

CProject *CProjectStore::FindNode(int activityId, int projectId) const
{
    // Takes the activity id first. -2 asks for the project node itself; any other activity id is
    // looked up among the project's activity children, and null is returned when none matches.
    CProject *node = GetNode(projectId);
    if (!node || activityId == -2)
        return node;
    return node->FindActivityChild(activityId);
}

bool CProjectStore::GetProject(int id, tElement &element) const
{
    const CProject *node = GetNode(id);
    // The root is refused even though -1 finds it.
    if (!node || node->IsRoot())
        return false;
    element = node->m_element;
    return true;
}

QString CProjectStore::GetProjectName(int id) const
{
    const CProject *node = GetNode(id);
    return node && !node->IsRoot() ? node->m_element.Nom : QString();
}

QString CProjectStore::GetActivityName(int id) const
{
    const auto it = m_activities.constFind(id);
    return it == m_activities.constEnd() ? QString() : it->Nom;
}

quint32 CProjectStore::GetActivityColor(int id) const
{
    const auto it = m_activities.constFind(id);
    // Unknown ids get a fixed default colour.
    return it == m_activities.constEnd() ? 0x808080u : it->Color;
}

float CProjectStore::GetRateValue(int id) const
{
    const auto it = m_rates.constFind(id);
    // Unknown ids give 0.
    return it == m_rates.constEnd() ? 0.0f : it->Valeur;
}

QString CProjectStore::GetNodeFullName(int projectId, int activityId) const
{
    // The tree's node is preferred. When the project exists but has no child for the activity, the
    // activity's name is appended with the separator. An unknown activity is left off.
    if (const CProject *node = FindNode(activityId, projectId); node && !node->IsRoot())
        return node->GetFullName();
    const CProject *project = GetNode(projectId);
    if (!project || project->IsRoot())
        return QString();
    QString name = project->GetFullName();
    if (activityId != -2 && m_activities.contains(activityId))
        name += m_context.separator + GetActivityName(activityId);
    return name;
}

const tElement *CProjectStore::GetActivity(int id) const
{
    const auto it = m_activities.constFind(id);
    // The pointer refers into m_activities, so a later SetActivity or ClearPart(1) may move the
    // entry.
    return it == m_activities.constEnd() ? nullptr : &*it;
}

const tRate *CProjectStore::GetRate(int id) const
{
    const auto it = m_rates.constFind(id);
    return it == m_rates.constEnd() ? nullptr : &*it;
}

void CProjectStore::SetActivity(int id, const tElement &activity)
{
    // Replaces any record with the same id, without Touch.
    m_activities.insert(id, activity);
}

void CProjectStore::SetRate(int id, const tRate &rate)
{
    m_rates.insert(id, rate);
}

// ---------------------------------------------------------------- deleted records

void CProjectStore::SetDeletedProject(const tElement &project)
{
    // Keyed by the record's own id, so a second record for an id replaces the first. No node is
    // made here; DeletedNodeFor makes one on demand.
    m_deletedProjects.insert(project.Id, project);
}

void CProjectStore::SetDeletedActivity(const tElement &activity)
{
    m_deletedActivities.insert(activity.Id, activity);
}

void CProjectStore::SetDeletedRate(int id, const tRate &rate)
{
    m_deletedRates.insert(id, rate);
}

const tElement *CProjectStore::GetDeletedProject(int id) const
{
    const auto it = m_deletedProjects.constFind(id);
    return it == m_deletedProjects.constEnd() ? nullptr : &*it;
}

const tElement *CProjectStore::GetDeletedActivity(int id) const
{
    const auto it = m_deletedActivities.constFind(id);
    return it == m_deletedActivities.constEnd() ? nullptr : &*it;
}

const tRate *CProjectStore::GetDeletedRate(int id) const
{
    const auto it = m_deletedRates.constFind(id);
    return it == m_deletedRates.constEnd() ? nullptr : &*it;
}

QString CProjectStore::EntryProjectName(int id, bool useTitle) const
{
    // Gives the live name first, then the deleted record's name marked as deleted. Failing both,
    // it gives the vanished text for a positive id, or an empty text otherwise.
    if (const CProject *node = GetNode(id); node && !node->IsRoot())
        return node->GetName(useTitle);
    const tElement *deleted = GetDeletedProject(id);
    if (!deleted)
        return VanishedName(DeletedName::Kind::Project, id);
    // The title is used only when asked for and not empty; otherwise the name is used.
    return DeletedName::Marked(DeletedName::Kind::Project,
                               useTitle && !deleted->Title.isEmpty() ? deleted->Title : deleted->Nom);
}

QString CProjectStore::EntryProjectFullName(int id) const
{
    if (const CProject *node = GetNode(id); node && !node->IsRoot())
        return node->GetFullName();
    QString name;
    // Up through the deleted ancestors to a live one, which names the rest;
    // a parent loop in a damaged file is followed once.
    int steps = 0;
    // Runs at most one step more than there are deleted records, so a parent loop ends with the
    // names gathered so far. For example, with deleted 9 under deleted 8 under live 3, the result
    // is 3's full name, then marked 8, then marked 9, joined by the separator.
    for (const tElement *deleted = GetDeletedProject(id); deleted && steps <= m_deletedProjects.size(); ++steps) {
        const QString own = DeletedName::Marked(DeletedName::Kind::Project, deleted->Nom);
        name = name.isEmpty() ? own : own + m_context.separator + name;
        if (const CProject *parent = GetNode(deleted->Parent); parent && !parent->IsRoot())
            return parent->GetFullName() + m_context.separator + name;
        // A parent of -1 ends the walk at the top.
        deleted = deleted->Parent == -1 ? nullptr : GetDeletedProject(deleted->Parent);
    }
    return name.isEmpty() ? VanishedName(DeletedName::Kind::Project, id) : name;
}

QString CProjectStore::EntryActivityName(int id) const
{
    if (const tElement *activity = GetActivity(id))
        return activity->Nom;
    const tElement *deleted = GetDeletedActivity(id);
    return deleted ? DeletedName::Marked(DeletedName::Kind::Activity, deleted->Nom)
                   : VanishedName(DeletedName::Kind::Activity, id);
}

QString CProjectStore::EntryRateName(int id) const
{
    if (const tRate *rate = GetRate(id))
        return rate->Nom;
    const tRate *deleted = GetDeletedRate(id);
    return deleted ? DeletedName::Marked(DeletedName::Kind::Rate, deleted->Nom)
                   : VanishedName(DeletedName::Kind::Rate, id);
}

QString CProjectStore::VanishedName(DeletedName::Kind kind, int id)
{
    // Ids start at 1: -1 is none, and 0 what an empty cell reads.
    return id > 0 ? DeletedName::Vanished(kind) : QString();
}

std::vector<tDeletedRecord> CProjectStore::DeletedRecordsOf(int projectId, int activityId, int rateId) const
{
    using Kind = DeletedName::Kind;
    // Lists each of the three ids that is positive but no longer live. Each entry carries the
    // deleted record's name, or an empty name when no record is known either. A project also
    // counts when its id finds the root.
    std::vector<tDeletedRecord> found;
    // NULL ids read as 0: no id the program gives.
    if (projectId > 0) {
        if (const CProject *node = GetNode(projectId); !node || node->IsRoot()) {
            const tElement *deleted = GetDeletedProject(projectId);
            found.push_back({Kind::Project, projectId, deleted ? deleted->Nom : QString()});
        }
    }
    if (activityId > 0 && !GetActivity(activityId)) {
        const tElement *deleted = GetDeletedActivity(activityId);
        found.push_back({Kind::Activity, activityId, deleted ? deleted->Nom : QString()});
    }
    if (rateId > 0 && !GetRate(rateId)) {
        const tRate *deleted = GetDeletedRate(rateId);
        QString name = deleted ? deleted->Nom : QString();
        // Checks for another rate, live or deleted, with the same name. In that case the deleted
        // rate's value is added to its name so the two can be told apart.
        const auto namesake = [&](const QHash<int, tRate> &rates) {
            for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
                if (it.key() != rateId && it->Nom == name)
                    return true;
            }
            return false;
        };
        if (deleted && (namesake(m_rates) || namesake(m_deletedRates)))
            name = RateText(this, name, double(deleted->Valeur));
        found.push_back({Kind::Rate, rateId, name});
    }
    return found;
}

QString CProjectStore::RateText(const CProjectStore *store, const QString &name, double value)
{
    // A zero value leaves the name bare. Otherwise the result is "name (amount)", formatted by the
    // store's context, or by a default context when store is null.
    if (value == 0.0)
        return name;
    const QString amount = store ? store->Context().FormatCurrency(value) : tProjectContext().FormatCurrency(value);
    return Formatter::sprintf(u"%s (%s)", {name, amount});
}

void CProjectStore::CombinationNames(int projectId, int activityId, const std::vector<tDeletedRecord> &deleted,
                                     QString &projectName, QString &activityName) const
{
    // Fills either name that came back empty from the matching deleted record's marked name, when
    // such a record is listed.
    projectName = EntryProjectFullName(projectId);
    activityName = EntryActivityName(activityId);
    for (const tDeletedRecord &record : deleted) {
        if (record.kind == DeletedName::Kind::Project && projectName.isEmpty())
            projectName = record.MarkedName();
        else if (record.kind == DeletedName::Kind::Activity && activityName.isEmpty())
            activityName = record.MarkedName();
    }
}

QString CProjectStore::CombinationName(int projectId, int activityId,
                                      const std::vector<tDeletedRecord> &deleted) const
{
    QString projectName;
    QString activityName;
    CombinationNames(projectId, activityId, deleted, projectName, activityName);
    // Returns whichever name is not empty when only one is; both empty gives an empty text.
    if (projectName.isEmpty())
        return activityName;
    if (activityName.isEmpty())
        return projectName;
    return Formatter::sprintf(u"%s - %s", {projectName, activityName});
}

// ---------------------------------------------------------------- recent list

void CProjectStore::AddHistory(int projectId, int activityId, int rateId, const std::function<int(int)> &booked)
{
    const tHistory entry{projectId, activityId, rateId};
    // An entry matches on the same project and activity plus the same rate. When a booked function
    // is given, a rate that maps to the same value under it also matches. The first match is the
    // one replaced.
    const auto sameLine = [&](const tHistory &h) {
        return h.IdProjet == projectId && h.IdActivite == activityId
            && (h.IdTauxHoraire == rateId || (booked && booked(h.IdTauxHoraire) == booked(rateId)));
    };
    const auto it = std::find_if(m_history.begin(), m_history.end(), sameLine);
    // When the entry is already first and identical, nothing changes and the store is not touched.
    if (it != m_history.end() && it == m_history.begin() && *it == entry)
        return;
    if (it != m_history.end()) {
        const size_t index = size_t(it - m_history.begin());
        // The entry is inserted first, which shifts the old one down a place. So an old entry at
        // index 3 is erased at index 4.
        m_history.insert(m_history.begin(), entry);
        m_history.erase(m_history.begin() + qsizetype(index) + 1);
    } else {
        const size_t count = m_history.size();
        m_history.insert(m_history.begin(), entry);
        // Once nine or more entries exist, the last one is dropped after the insert, so the length
        // stays as it was: 9 stays 9.
        if (count >= 9)
            m_history.erase(m_history.begin() + qsizetype(count));
    }
    Touch();
}

void CProjectStore::AppendHistory(int projectId, int activityId, int rateId)
{
    // Appends at the end with no length limit, no duplicate check and no Touch.
    m_history.push_back(tHistory{projectId, activityId, rateId});
}

bool CProjectStore::GetHistoryEntry(int i, int &projectId, int &activityId, int &rateId) const
{
    // An index out of range sets all three ids to -1 and returns false.
    if (i < 0 || i >= int(m_history.size())) {
        projectId = activityId = rateId = -1;
        return false;
    }
    const tHistory &h = m_history[size_t(i)];
    projectId = h.IdProjet;
    activityId = h.IdActivite;
    rateId = h.IdTauxHoraire;
    return true;
}

// ---------------------------------------------------------------- controls

void CProjectStore::FillProjectCombo(CComboFiller &combo, const CProject *parent, int selectedId,
                                     int depth) const
{
    const CProject *start = parent ? parent : &m_root;
    // Works depth-first: each project is followed by its own sub-projects at depth + 1. Activity
    // nodes are skipped together with their subtrees, and deleted projects' nodes are never listed
    // because they are not in m_children.
    for (const CProject *child : start->m_children) {
        if (child->IsActivity())
            continue;
        const int index = combo.AddItem(child->m_element.Nom,
                                        GetProjectStateImage(child->m_element.Type),
                                        child->ProjectId(), depth);
        if (child->ProjectId() == selectedId)
            combo.SetCurSel(index);
        FillProjectCombo(combo, child, selectedId, depth + 1);
    }
}

void CProjectStore::FillProjectTree(CTreeFiller &tree, CTreeFiller::Item parentItem,
                                    bool showActivities, bool dataIsIds, const CProject *start,
                                    const QString &checked, const QString &collapsed) const
{
    // A checked list that does not start with ";" is a list of project ids
    // such as "(3,12)"; otherwise it holds ";%d,%d;" keys.
    const bool keysAsIds = !checked.startsWith(u';');
    QSet<qint64> checkedKeys;
    if (keysAsIds) {
        // Parentheses become commas, so "(3,12)" splits into 3 and 12. In this mode only project
        // ids are compared, so every activity node of a checked project is checked too.
        QString ids = checked;
        ids.replace(u'(', u',').replace(u')', u',');
        for (QStringView entry : QStringView(ids).split(u',', Qt::SkipEmptyParts))
            checkedKeys.insert(Platform::wtoi(entry));
    } else {
        checkedKeys = parsePairKeys(checked);
    }
    const QSet<qint64> collapsedKeys = parsePairKeys(collapsed);
    tree.BeginFill();
    // An empty checked text checks every item, and an empty collapsed text expands every item.
    FillTreeLevel(tree, parentItem, showActivities, dataIsIds, start ? start : &m_root, keysAsIds,
                  checkedKeys, collapsedKeys, checked.isEmpty(), collapsed.isEmpty());
    tree.EndFill();
}

void CProjectStore::FillTreeLevel(CTreeFiller &tree, CTreeFiller::Item parentItem,
                                  bool showActivities, bool dataIsIds, const CProject *node,
                                  bool keysAsIds, const QSet<qint64> &checked,
                                  const QSet<qint64> &collapsed, bool checkAll,
                                  bool expandAll) const
{
    for (const CProject *child : node->m_children) {
        if (child->IsActivity() && !showActivities)
            continue;
        QString text;
        int image;
        if (child->IsActivity()) {
            // A deleted activity's node, made by the entries that still
            // count there, is named as deleted.
            text = EntryActivityName(child->ActivityId());
            image = ActivityImage;
        } else {
            text = child->m_element.Nom;
            image = GetProjectStateImage(child->m_element.Type);
        }
        // The item data is either the project id, which activity nodes share with their project,
        // or the node's address, which is usable only while that node exists.
        const qintptr data = dataIsIds ? qintptr(child->ProjectId())
                                       : reinterpret_cast<qintptr>(child);
        CTreeFiller::Item item = tree.InsertItem(parentItem, text, image, image, data);
        const qint64 key = pairKey(child->ProjectId(), child->ActivityId());
        const bool isChecked = checkAll || checked.contains(keysAsIds ? qint64(child->ProjectId()) : key);
        tree.SetCheck(item, isChecked);
        FillTreeLevel(tree, item, showActivities, dataIsIds, child, keysAsIds, checked, collapsed,
                      checkAll, expandAll);
        // Each item is expanded or collapsed only after its children are in. It is collapsed only
        // when its key is listed in a non-empty collapsed text.
        tree.Expand(item, expandAll || !collapsed.contains(key));
    }
}

void CProjectStore::FillHistoryTree(CTreeFiller &tree, CTreeFiller::Item parentItem, bool reload)
{
    // The list is loaded when asked for or when it is empty. Without a loader the current list is
    // shown, even if empty.
    if (reload || m_history.empty()) {
        if (m_historyLoader)
            m_historyLoader(*this);
    }
    // Existing child items are reused in order, new ones are appended for extra entries, and the
    // rest are deleted afterwards. The branch ends with one item per recent entry, each carrying
    // its index as data.
    CTreeFiller::Item item = tree.GetChildItem(parentItem);
    for (size_t i = 0; i < m_history.size(); ++i) {
        const tHistory &h = m_history[i];
        // A deleted project, activity or rate is named marked, so that the
        // combination shows why it starts nothing.
        const std::vector<tDeletedRecord> deleted = DeletedRecordsOf(h.IdProjet, h.IdActivite, h.IdTauxHoraire);
        QString project;
        QString activity;
        CombinationNames(h.IdProjet, h.IdActivite, deleted, project, activity);
        const QString text =
            tDeletedRecord::Label(Formatter::sprintf(u"%s - %s", {project, activity}), deleted,
                                  tDeletedRecord::ShownKind(DeletedName::Kind::Project)
                                      | tDeletedRecord::ShownKind(DeletedName::Kind::Activity));
        // Every item of the branch carries the recent entry's image, which
        // is how the task pane tells it from the other kinds of item.
        if (item) {
            tree.SetItemText(item, text);
            tree.SetItemData(item, qintptr(i));
            tree.SetItemImage(item, HistoryImage, HistoryImage);
            item = tree.GetNextSiblingItem(item);
        } else {
            tree.InsertItem(parentItem, text, HistoryImage, HistoryImage, qintptr(i));
        }
    }
    while (item) {
        CTreeFiller::Item next = tree.GetNextSiblingItem(item);
        tree.DeleteItem(item);
        item = next;
    }
}

// ---------------------------------------------------------------- loops

bool CProjectStore::LoopCheckTimedOut() const
{
    // Measured from the last StartLoopCheck; each check with a budget calls that first.
    return Platform::Clock::tickMs() - m_loopCheckTick >= LoopCheckBudgetMs;
}

void CProjectStore::StartLoopCheck()
{
    m_loopCheckTick = Platform::Clock::tickMs();
}

bool CProjectStore::CheckPredecessorLoops(const QString &familyKeys, const QString &candidateKeys)
{
    // Either list empty means no loop. visited is shared by all candidates, so a node reached from
    // an earlier candidate is not walked again, and the first failure returns false.
    if (familyKeys.isEmpty() || candidateKeys.isEmpty())
        return true;
    StartLoopCheck();
    const QSet<QString> family = parseKeys(familyKeys);
    QSet<QString> visited;
    for (QStringView entry : QStringView(candidateKeys).split(u';', Qt::SkipEmptyParts)) {
        if (entry.trimmed().isEmpty())
            continue;
        const QString key = normaliseKey(entry);
        const CProject *node = nullptr;
        {
            // Parsed the same way as normaliseKey, to find the node for the key. Entries naming no
            // node, or the root, are skipped.
            const qsizetype comma = entry.indexOf(u',');
            const int projectId = Platform::wtoi(comma < 0 ? entry : entry.left(comma));
            const int activityId = comma < 0 ? -2 : Platform::wtoi(entry.mid(comma + 1));
            node = FindNode(activityId, projectId);
        }
        if (!node || node->IsRoot() || visited.contains(key))
            continue;
        if (!node->CheckPredecessorChain(family, visited))
            return false;
    }
    return true;
}

bool CProjectStore::CheckOwnLinks(const std::vector<const CProject *> &nodes)
{
    StartLoopCheck();
    // The graph walk stops when the budget runs out.
    return PredecessorGraph(*this, [this] { return LoopCheckTimedOut(); }).LinksCloseNoLoop(nodes);
}

int CProjectStore::AddPredecessorLink(CProject *node, CProject *predecessor, int lag, int unit)
{
    // The link is added only on LinkAdded. The answer is returned either way so PredecessorMessage
    // can say why a link was refused.
    const int answer = CheckNewPredecessor(node, predecessor, true);
    if (answer == LinkAdded)
        node->SetPredecessor(predecessor->ProjectId(), predecessor->ActivityId(), lag, unit);
    return answer;
}

int CProjectStore::CheckNewPredecessor(CProject *node, CProject *predecessor, bool withBudget)
{
    // A null node, or the root on either side, reads as a loop.
    if (!node || !predecessor || node->IsRoot() || predecessor->IsRoot())
        return LinkLoop;
    // A link that is already there is reported before any graph walk.
    if (node->HasPredecessor(predecessor->ProjectId(), predecessor->ActivityId()))
        return LinkExists;
    // The link would close a loop when the predecessor reaches the node, one
    // of its ancestors or one of its descendants.
    StartLoopCheck();
    // An editor's working copy stands for the store's node of its ids; a
    // node the tree does not hold yet is checked by the keys of its family.
    const CProject *inTree = FindNode(node->ActivityId(), node->ProjectId());
    // The node counts as held when it is the tree's node itself, or when its key finds a non-root
    // node and its ids are neither -1 for the project nor -3 for the activity.
    const bool held = inTree == node
                      || (inTree && !inTree->IsRoot() && node->ProjectId() != -1 && node->ActivityId() != -3);
    if (!held) {
        // For a node that is not held, the family is its own key plus the keys the parent's
        // AppendIdList gives with downwards false. The candidates are the predecessor's key, its
        // predecessors' keys and its descendants' keys.
        QString family = Formatter::sprintf(u";%d,%d;", {node->ProjectId(), node->ActivityId()});
        if (const CProject *parent = node->GetParent())
            parent->AppendIdList(family, false, false);
        QString candidates = Formatter::sprintf(u";%d,%d;", {predecessor->ProjectId(), predecessor->ActivityId()});
        predecessor->CollectPredecessorKeys(candidates);
        predecessor->AppendIdList(candidates, true, false);
        if (CheckPredecessorLoops(family, candidates))
            return LinkAdded;
        // A failed check is reported as a timeout only when a budget applies and it has run out;
        // otherwise it is reported as a loop.
        return withBudget && LoopCheckTimedOut() ? LinkTimedOut : LinkLoop;
    }
    // Without a budget the graph check never stops early.
    if (!withBudget)
        return PredecessorGraph(*this, [] { return false; }).LinkWouldCloseNoLoop(inTree, predecessor) ? LinkAdded
                                                                                                     : LinkLoop;
    // A negative answer after the budget has run out may come from the cut-off, so it is reported
    // as LinkTimedOut rather than as a loop.
    if (!PredecessorGraph(*this, [this] { return LoopCheckTimedOut(); }).LinkWouldCloseNoLoop(inTree, predecessor))
        return LoopCheckTimedOut() ? LinkTimedOut : LinkLoop;
    return LinkAdded;
}

QString CProjectStore::PredecessorMessage(int answer, const QString &name)
{
    // Only LinkExists names the predecessor. LinkAdded and any other answer give an empty text.
    switch (answer) {
    case LinkExists:
        return Formatter::sprintf(Platform::Texts::get(603), {name});
    case LinkLoop:
        return Platform::Texts::get(574);
    case LinkTimedOut:
        return Platform::Texts::get(664);
    default:
        return QString();
    }
}

// ---------------------------------------------------------------- forecast

tForecastRun CProjectStore::ComputeForecast()
{
    // A call made while a run is going on, for instance from the status callback, returns a
    // default-constructed result. The ran flag is set only further below.
    if (m_forecastBusy)
        return tForecastRun(); // a run is going on: never started again from inside it
    m_forecastBusy = true;
    if (m_forecastStatus)
        m_forecastStatus(Platform::Texts::get(646));
    const CConfiguration *config = CAppData::Configuration();
    // A default configuration is used when the application has none, with 0 passed in place of
    // pctNonComptabilise.
    const CConfiguration fallback;
    const qint64 now = Platform::Clock::now();
    m_forecastFrom = now;
    // Booked periods from now onwards are in place before the scheduler is built.
    LoadTaskPeriods(now);
    CForecastScheduler run(*this, config ? *config : fallback, config ? config->pctNonComptabilise : 0);
    // m_currentRun points at the local scheduler only during Run, so IsForecastTimedOut asks it
    // only then. The pointer is cleared before the scheduler leaves scope.
    m_currentRun = &run;
    run.Run(now);
    m_currentRun = nullptr;
    tForecastRun result = run.Result();
    result.ran = true;
    if (m_forecastStatus)
        m_forecastStatus(QString());
    m_forecastBusy = false;
    return result;
}

bool CProjectStore::IsForecastTimedOut()
{
    return m_currentRun && m_currentRun->IsTimedOut();
}

void CProjectStore::LoadTaskPeriods(qint64 date)
{
    // Periods read from an earlier or equal date already cover this one. For example, after a read
    // from 100, a request for 150 is skipped and one for 50 reads again.
    if (m_bookedFrom != 0 && m_bookedFrom <= date)
        return;
    // Booked time that could not be read (the file busy or gone) is not
    // kept as "nothing booked": the next run reads it again.
    if (m_bookedPeriodsReader && m_bookedPeriodsReader(m_booked, date)) {
        m_bookedFrom = date;
    } else {
        // Only a missing reader empties the list; a failed read leaves the old list in place. In
        // both cases the reset date makes the next call read again.
        if (!m_bookedPeriodsReader)
            m_booked.clear();
        m_bookedFrom = 0;
    }
    // The configuration gets the list in every case, so it mirrors m_booked.
    if (CConfiguration *config = CAppData::Configuration())
        config->SetBookedIntervals(m_booked);
}
