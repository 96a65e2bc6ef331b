/*
 * Copies a project store into a self-contained snapshot and answers lookups on that copy. Take
 * walks the live tree depth-first through copyNode, filling Nodes and the live Projects while a
 * shared counter hands out Order. It then copies activities and rates, and appends the deleted
 * projects sorted by name, with their orders following the live ones. The lookups read only the
 * hashes, giving empty names or rate 0 for unknown ids, and FullName joins Ancestry's chain with
 * the separator.
 */
#include "tReportSnapshot.h"

#include <cmath>

#include "CAppData.h"
#include "CConfiguration.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "DeletedName.h"
#include "tReportEntry.h"

#include <algorithm>

namespace {

// Appends the node, records its index in the parent's Children, then recurses into each child in
// turn, so node indices follow depth-first preorder. Only children that are not activities enter
// Projects, and a child of the root gets parent -1. Because order is passed by reference, each
// project's Order is its place among all projects in the walk.
void copyNode(const CProject &node, int parentIndex, tReportSnapshot &snapshot, int &order)
{
    const int index = int(snapshot.Nodes.size());
    snapshot.Nodes.push_back({node.ProjectId(), node.ActivityId(), parentIndex, {}});
    if (parentIndex >= 0)
        snapshot.Nodes[size_t(parentIndex)].Children.push_back(index);
    for (const CProject *child : node.Children()) {
        if (!child->IsActivity()) {
            const tElement &e = child->Element();
            snapshot.Projects.insert(child->ProjectId(),
                                     {child->ProjectId(), node.IsRoot() ? -1 : node.ProjectId(), e.Nom, e.Title,
                                      e.Commentaire, e.Type, order++, false});
        }
        copyNode(*child, index, snapshot, order);
    }
}

} // namespace

tReportSnapshot tReportSnapshot::Take(const CProjectStore *store)
{
    tReportSnapshot snapshot;
    // With no store and no application store, the result is an empty snapshot that keeps the
    // default separator.
    if (!store)
        store = CAppData::ProjectStore();
    if (!store)
        return snapshot;
    snapshot.Separator = store->Context().separator;
    int order = 0;
    copyNode(*store->GetRoot(), -1, snapshot, order);
    for (auto it = store->Activities().cbegin(); it != store->Activities().cend(); ++it)
        snapshot.Activities.insert(it.key(), {it->Nom, it->Commentaire, false});
    for (auto it = store->Rates().cbegin(); it != store->Rates().cend(); ++it)
        snapshot.Rates.insert(it.key(), {it->Nom, it->Commentaire, it->Valeur, false});

    // The deleted ones, named as every window names them.
    using DeletedName::Kind;
    using DeletedName::Marked;
    std::vector<const tElement *> deleted;
    for (const tElement &e : store->DeletedProjects())
        deleted.push_back(&e);
    // Sorting by name, then by id for equal names, fixes the deleted projects' Order so that they
    // come after the live ones in a stable sequence.
    std::sort(deleted.begin(), deleted.end(), [](const tElement *a, const tElement *b) {
        return a->Nom != b->Nom ? a->Nom < b->Nom : a->Id < b->Id;
    });
    for (const tElement *e : deleted) {
        snapshot.Projects.insert(e->Id, {e->Id, e->Parent, Marked(Kind::Project, e->Nom), Marked(Kind::Project, e->Title),
                                         e->Commentaire, e->Type, order++, true});
    }
    for (auto it = store->DeletedActivities().cbegin(); it != store->DeletedActivities().cend(); ++it)
        snapshot.Activities.insert(it.key(), {Marked(Kind::Activity, it->Nom), it->Commentaire, true});
    for (auto it = store->DeletedRates().cbegin(); it != store->DeletedRates().cend(); ++it)
        snapshot.Rates.insert(it.key(), {Marked(Kind::Rate, it->Nom), it->Commentaire, it->Valeur, true});
    return snapshot;
}

const tReportSnapshot::tProject *tReportSnapshot::Project(int id) const
{
    const auto it = Projects.constFind(id);
    return it == Projects.cend() ? nullptr : &*it;
}

bool tReportSnapshot::IsDeletedProject(int id) const
{
    const tProject *p = Project(id);
    return p && p->Deleted;
}

QString tReportSnapshot::ProjectName(int id) const
{
    const tProject *p = Project(id);
    return p ? p->Nom : QString();
}

QString tReportSnapshot::ActivityName(int id) const
{
    const auto it = Activities.constFind(id);
    return it == Activities.cend() ? QString() : it->Nom;
}

float tReportSnapshot::RateValue(int id) const
{
    const auto it = Rates.constFind(id);
    return it == Rates.cend() ? 0.0f : it->Valeur;
}

double tReportSnapshot::LineCost(const tReportEntry &entry, qint64 now) const
{
    // Worked out in cents from the whole seconds, rounded once: an amount
    // on a half cent (11:27 at 90,50 €, 1 036,225 €) rounds up as on an
    // invoice, where an amount in euros held in a float lost the half cent.
    const double cents = double(entry.Seconds(now)) * double(RateValue(entry.IdTauxHoraire)) / 36.0;
    if (!std::isfinite(cents))
        return cents;
    // Dividing seconds times rate by 36 gives cents. For example, 41220 s at 90.50 gives 103622.5,
    // which std::round takes away from zero to 103623, returned as 1036.23.
    return std::round(cents) / 100.0;
}

std::vector<int> tReportSnapshot::Ancestry(int projectId) const
{
    // Each project is inserted at the front, so the chain comes out top-level first. The walk
    // stops at the first id the copy does not know, and the size bound ends a parent loop after
    // Projects.size() + 1 steps.
    std::vector<int> chain;
    // A parent loop in a damaged file must not hang the build.
    for (const tProject *p = Project(projectId); p && chain.size() <= size_t(Projects.size());
         p = Project(p->Parent))
        chain.insert(chain.begin(), p->Id);
    return chain;
}

QString tReportSnapshot::FullName(int projectId) const
{
    QString name;
    // A chain of projects named A then B gives "A / B" with the default separator. An unknown
    // project gives an empty chain and so an empty name.
    for (int id : Ancestry(projectId))
        name = name.isEmpty() ? ProjectName(id) : name + Separator + ProjectName(id);
    return name;
}
