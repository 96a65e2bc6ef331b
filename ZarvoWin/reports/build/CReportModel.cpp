/*
 * Builds and serves the row tree of a report from the lines an extraction hands it, then answers
 * the list view and export with texts, images and checked entries. A build runs ResetForRefresh,
 * the columns (BuildColumns or DefineCrossTabColumns), SetTotalRow, then AddEntryLine or
 * AddCrossTabLine once per entry in start order, and ends with ShowRows. Rows of an earlier build
 * stay in the tree marked not kept; each line marks the group and entry rows it reaches as kept
 * and adds its time to them, and ShowRows removes the rows left unkept. Each row made or kept is
 * told to m_fitRows, which ShowRows marks valid for the tree's current generation.
 */
#include "CReportModel.h"

#include "CAppData.h"
#include "CConfiguration.h"
#include "Clock.h"
#include "Formatter.h"
#include "ReportColumnCatalogue.h"
#include "UiUtilities.h"
#include "tReportDefinition.h"

#include <climits>

using Platform::Formatter;

namespace {

// True for group lines and cross-table total lines; the first export row in mode 2 is found by
// stepping past these.
bool isGroup(const CTreeItem *row)
{
    const int kind = row->Item().GetKind();
    return kind == tReportItem::GroupLine || kind == tReportItem::TotalLine;
}

// The level kind and key id of a group or cross-table group row.
bool groupLevel(const CTreeItem *row, int &levelKind, int &keyId)
{
    // Both shapes of group row carry a level kind and key id; for entries, pairs and text lines it
    // returns false and leaves the outputs as they were.
    if (const tReportGroupLine *g = row->Item().GroupLineOf()) {
        levelKind = g->LevelKind;
        keyId = g->KeyId;
        return true;
    }
    if (const tReportTotalLine *t = row->Item().TotalLineOf()) {
        levelKind = t->LevelKind;
        keyId = t->KeyId;
        return true;
    }
    return false;
}

// ",1,5," as "(1,5)", or empty for no id.
QString idList(const QList<int> &ids, bool parentheses)
{
    // No id gives an empty string, not "()" or ",,". With ids {1, 5} the result is "(1,5)" with
    // parentheses and ",1,5," without.
    if (ids.isEmpty())
        return QString();
    QStringList texts;
    texts.reserve(ids.size());
    for (int id : ids)
        texts << QString::number(id);
    return parentheses ? u'(' + texts.join(u',') + u')' : u',' + texts.join(u',') + u',';
}

// Visits each root, then every row GetNextItem yields below it with its last argument false;
// ExpandAll, CollapseAll and the checked-entry readers all go through it.
template<typename Visit>
void walk(const CReportRowTree &tree, Visit visit)
{
    for (int r = 0; r < tree.RootCount(); ++r) {
        const CTreeItem *root = tree.Root(r);
        for (const CTreeItem *row = root; row; row = tree.GetNextItem(root, row, false))
            visit(row);
    }
}

} // namespace

CReportModel::CReportModel()
{
    // DefineCrossTabColumns empties this set and types it as a cross table again each time it is
    // called.
    m_crossColumns.SetType(CReportColumnSet::CrossTable);
    ReloadLabels();
}

CReportModel::~CReportModel() = default;

void CReportModel::SetDefinition(const tReportDefinition &definition)
{
    // m_levels caches the grouping levels, since Descend reads them for every entry line.
    m_definition = std::make_unique<tReportDefinition>(definition);
    m_levels = m_definition->Levels();
}

const tReportDefinition &CReportModel::Definition() const
{
    // A static default stands in when no definition is set, so callers get a reference and never
    // test for null.
    static const tReportDefinition defaults;
    return m_definition ? *m_definition : defaults;
}

void CReportModel::SetSnapshot(std::shared_ptr<const tReportSnapshot> snapshot)
{
    m_snapshot = std::move(snapshot);
    // The ancestry chains come from the snapshot's projects, so they are dropped along with it.
    m_chains.clear();
}

const tReportSnapshot &CReportModel::Snapshot() const
{
    static const tReportSnapshot empty;
    return m_snapshot ? *m_snapshot : empty;
}

const CConfiguration &CReportModel::Configuration() const
{
    static const CConfiguration defaults;
    // The model's own configuration wins, then the application's, then static defaults.
    if (m_configuration)
        return *m_configuration;
    const CConfiguration *application = CAppData::Configuration();
    return application ? *application : defaults;
}

void CReportModel::ReloadLabels()
{
    // Labels are read from whatever Configuration() resolves to at call time, so they must be
    // reloaded after the configuration changes.
    m_labels.Load(&Configuration());
}

CReportCells CReportModel::Cells() const
{
    // Made on each call; it carries m_now, so cell durations count up to the same present the
    // build used.
    return CReportCells(Configuration(), Snapshot(), m_labels, m_store, m_now);
}

const CReportColumnSet &CReportModel::ColumnSet() const
{
    static const CReportColumnSet none;
    // A cross table (type 3) shows the columns that DefineCrossTabColumns made, not those of the
    // definition.
    if (m_definition && m_definition->Type == 3)
        return m_crossColumns;
    return m_definition ? m_definition->Columns : none;
}

// --- Building ----------------------------------------------------------

void CReportModel::ResetForRefresh()
{
    // Taken once per build: every line's seconds and cost, and every fit classification, count up
    // to this instant.
    m_now = Platform::Clock::now();
    // PrepareRefresh refills this from the entry rows checked now, so checks survive the refresh.
    m_checked.clear();
    m_fitRows.Clear();
    // Fit rows are not trusted until ShowRows ends the build.
    m_fitValid = false;
    m_building = true;
    // A full reset drops every row; otherwise the rows stay and wait for the build to keep them.
    if (m_fullReset) {
        m_tree.DeleteAll();
        m_fullReset = false;
    } else {
        PrepareRefresh();
    }
    m_columns.clear();
    m_chains.clear();
    // The export cursor may point at a row that is about to go.
    m_exportCursor = nullptr;
}

void CReportModel::PrepareRefresh()
{
    // The visible list can hold rows that will be removed; Sweep fills it again.
    m_tree.VisibleRows().clear();
    // A project-tracking tree is made again whole.
    if (const CTreeItem *first = m_tree.FirstRoot(); first && first->Item().PairOf()) {
        m_tree.DeleteAll();
        return;
    }
    // One walk: every row waits to be kept again, the groups start from 0,
    // and the entries checked now come back checked. Entry rows stay where
    // they are for the build to find them again (AddEntryLine): the rows of
    // the entries that no longer come go with the groups left empty.
    std::vector<CTreeItem *> pending;
    // Stack walk: each row is reset on its own, so the order of visits does not matter.
    for (int r = 0; r < m_tree.RootCount(); ++r)
        pending.push_back(m_tree.Root(r));
    while (!pending.empty()) {
        CTreeItem *row = pending.back();
        pending.pop_back();
        // A row that this build does not mark kept again is removed by Sweep in ShowRows.
        row->Kept = false;
        row->ListIndex = -1;
        // NextEntry is the cursor at which KeptEntryRow looks and AddEntryLine inserts entry rows,
        // restarted at the first child.
        row->NextEntry = 0;
        if (tReportGroupLine *g = row->Item().GroupLineOf()) {
            // Sums start from zero, so AddToGroup adds only this build's lines.
            g->Duree = 0;
            g->Cout = 0.0;
        } else if (tReportTotalLine *t = row->Item().TotalLineOf()) {
            std::fill(t->Sums.begin(), t->Sums.end(), 0);
        } else if (const tReportEntry *e = row->Item().EntryOf()) {
            // Checked entries are remembered by id; AddEntryLine gives their rows the check back.
            if (row->Record().Check == 1)
                m_checked.insert(e->Id);
        }
        for (int i = 0; i < row->ChildCount(); ++i)
            pending.push_back(row->Child(i));
    }
}

void CReportModel::BuildColumns()
{
    m_columns.clear();
    const CReportColumnSet &set = ColumnSet();
    const bool cross = m_definition && m_definition->Type == 3;
    // List columns map back to the set through SetIndex. Hidden columns are skipped, except in a
    // cross table. A set of 5 with column 2 hidden gives 4 list columns with SetIndex 0, 1, 3, 4.
    // A negative width becomes 100.
    for (int i = 0; i < set.Count(); ++i) {
        const tReportColumn &column = set[i];
        if (!cross && !column.Shown)
            continue;
        tListColumn list;
        list.SetIndex = i;
        list.Kind = column.Kind;
        list.Align = column.GetAlign();
        list.Width = column.Width >= 0 ? column.Width : 100;
        list.Caption = cross ? CrossCaption(i) : column.GetCaption();
        m_columns.push_back(list);
    }
}

void CReportModel::RelabelColumns()
{
    // Rebuilding the whole list also resets every width to the set's value.
    BuildColumns();
}

void CReportModel::DefineCrossTabColumns(const std::vector<tCrossTabColumn> &columns)
{
    // The set is emptied and typed as a cross table, then the columns are appended in the order
    // given.
    m_crossColumns.Clear();
    m_crossColumns.SetType(CReportColumnSet::CrossTable);
    for (const tCrossTabColumn &c : columns) {
        tReportColumn column(c.Kind, true);
        column.Caption = c.Value;
        // The label column is left-aligned and value columns right-aligned; any other kind, such
        // as the total column, takes its default.
        column.Align = c.Kind == CrossTabLabelKind   ? ColumnAlignLeft
                       : c.Kind == CrossTabValueKind ? ColumnAlignRight
                                                     : GetReportColumnDefaultAlign(c.Kind);
        m_crossColumns.Append(column);
    }
    BuildColumns();
}

QString CReportModel::CrossCaption(int setIndex) const
{
    const CReportColumnSet &set = m_crossColumns;
    // Index 0 is the label column and has no caption; the last index is the total column.
    if (setIndex <= 0)
        return QString();
    if (setIndex == set.Count() - 1)
        return m_labels.TotalCaption;
    const QString value = set[setIndex].Caption;
    // When the rows already group by year or month, the stored column value holds only the rest of
    // the date, which changes how it is read below.
    bool yearLevel = false;
    bool monthLevel = false;
    for (int level : Definition().Levels()) {
        yearLevel = yearLevel || level == 0;
        monthLevel = monthLevel || level == 1;
    }
    const CConfiguration &config = Configuration();
    switch (Definition().Grp_Col) {
    case 0:
        return value;
    case 1:
        // Under a year level the value is a month number, so 3 gives the third month name; a
        // number outside 1 to 12 shows as stored.
        if (yearLevel) {
            const int month = value.toInt();
            return month >= 1 && month <= 12 ? m_labels.MonthNames[size_t(month - 1)] : value;
        }
        // Otherwise the value is year-month: its first 4 characters are the year and characters 5
        // to 6 are the month.
        return config.FormatMonthNumberYear(value.mid(5, 2).toInt(), value.left(4).toInt());
    case 2:
        if (monthLevel)
            return value;
        // Under a year level only month and day are stored: characters 0 to 1 are the month and
        // characters 3 to 4 the day.
        if (yearLevel)
            return config.FormatMonthDay(value.left(2).toInt(), value.mid(3, 2).toInt());
        return config.FormatIsoDate(value);
    case 3: {
        const int id = value.toInt();
        const tReportSnapshot::tProject *project = Snapshot().Project(id);
        // An id the snapshot does not know gets an empty caption; with DetailCross the full name
        // shows, otherwise the title, or Nom when the title is empty.
        if (!project)
            return QString();
        if (Definition().DetailCross)
            return Snapshot().FullName(id);
        return project->Title.isEmpty() ? project->Nom : project->Title;
    }
    case 4:
        return Snapshot().ActivityName(value.toInt());
    default:
        return value;
    }
}

void CReportModel::SetTotalRow(const QString &label, bool grouped)
{
    // One slot per column after the label column. Label, 3 values and total make 5 columns and 4
    // slots, and the index 4 serves as the total column in AddToGroup.
    const int slotCount = std::max(m_crossColumns.Count() - 1, 0);
    CTreeItem *first = m_tree.FirstRoot();
    // The existing first root is reused only if its shape matches: a group line for a grouped
    // report, a total line otherwise.
    const bool right = first
                       && (grouped ? first->Item().GroupLineOf() != nullptr
                                   : first->Item().TotalLineOf() != nullptr);
    if (!right) {
        // A root of the wrong shape is removed, and a new one goes first among the roots.
        if (first)
            m_tree.DeleteItem(first);
        tReportRow row;
        row.GroupMarker = 0;
        if (grouped)
            row.Item.SetGroupLine({});
        else
            row.Item.SetTotalLine(label, slotCount);
        first = m_tree.InsertItemBefore(nullptr, 0, std::move(row));
    }
    // Marked kept so that Sweep leaves it.
    first->Kept = true;
    first->Record().GroupMarker = 0;
    if (tReportGroupLine *g = first->Item().GroupLineOf()) {
        g->Title = label;
        // Level and key -1 mark the root as the grand total rather than a grouping level.
        g->LevelKind = -1;
        g->KeyId = -1;
    } else if (tReportTotalLine *t = first->Item().TotalLineOf()) {
        t->Title = label;
        // The sums are resized to this build's slots, all zero.
        t->Sums.assign(size_t(slotCount), 0);
    }
}

const QString &CReportModel::DateKey(int levelKind, qint64 t)
{
    const LocalDayCache::tDay day = m_days.Day(t);
    // Entries arrive in start order, so consecutive lines often share a day and the three keys are
    // formatted only when the day changes or on first use. An invalid date formats as zeros.
    if (day.Date != m_keyDate || m_keys[0].isEmpty()) {
        m_keyDate = day.Date;
        const int y = day.Date.isValid() ? day.Date.year() : 0;
        const int m = day.Date.isValid() ? day.Date.month() : 0;
        const int d = day.Date.isValid() ? day.Date.day() : 0;
        m_keys[0] = Formatter::sprintf(u"%04d", {y});
        m_keys[1] = Formatter::sprintf(u"%04d-%02d", {y, m});
        m_keys[2] = Formatter::sprintf(u"%04d-%02d-%02d", {y, m, d});
        // m_keyNumbers is filled together with the texts; Descend reads it right after this call.
        for (int k = 0; k < 3; ++k)
            m_keyNumbers[k] = tGroupKey::DateNumber(m_keys[k]);
    }
    return m_keys[levelKind];
}

const std::vector<int> &CReportModel::ProjectChain(int projectId)
{
    auto it = m_chains.find(projectId);
    if (it == m_chains.end()) {
        std::vector<int> chain;
        // No project (-1), or an ancestry the snapshot returns empty, gives the chain {-1}, so the
        // entry still gets a group row for no project.
        if (projectId != -1)
            chain = Snapshot().Ancestry(projectId);
        if (chain.empty())
            chain.push_back(-1);
        it = m_chains.insert(projectId, std::move(chain));
    }
    return *it;
}

int CReportModel::Preorder(int projectId) const
{
    const tReportSnapshot::tProject *project = Snapshot().Project(projectId);
    // Unknown projects get INT_MAX and sort after every known one.
    return project ? project->Order : INT_MAX;
}

void CReportModel::AddToGroup(CTreeItem *row, qint64 seconds, double cost, int column) const
{
    // Group lines add both time and cost; total lines add only time, per column.
    if (tReportGroupLine *g = row->Item().GroupLineOf()) {
        g->Duree += seconds;
        g->Cout += cost;
    } else if (tReportTotalLine *t = row->Item().TotalLineOf()) {
        // A row kept from a build with other columns starts this one with
        // the new columns (its sums were cleared by the refresh).
        const size_t slotCount = size_t(std::max(m_crossColumns.Count() - 1, 0));
        // A kept total row may come from a build with another column count.
        if (t->Sums.size() != slotCount)
            t->Sums.assign(slotCount, 0);
        row->Item().AddToTotal(column, seconds);
        // Each line counts in its own column and in the total column, whose index is the slot
        // count.
        row->Item().AddToTotal(int(t->Sums.size()), seconds);
    }
}

CTreeItem *CReportModel::Group(CTreeItem *parent, int levelKind, int levelIndex, const QString &key, qint64 number,
                               qint64 seconds, double cost, int column, bool treeOrder)
{
    // Only project (3) and activity (4) levels carry a key id; date levels are found by their
    // number alone.
    const int keyId = levelKind == 3 || levelKind == 4 ? int(number) : -1;
    if (CTreeItem *found = parent->FindGroup(tGroupKey{levelKind, number})) {
        // A negative column means a list report, which wants group lines; a cross table wants
        // total lines.
        if ((column < 0) == (found->Item().GroupLineOf() != nullptr)) {
            // The first time a build reaches a kept row it is marked and told to fit rows once;
            // later lines only add to its sums.
            if (!found->Kept) {
                found->Kept = true;
                m_fitRows.Add(*found, Snapshot(), m_days, m_now);
            }
            AddToGroup(found, seconds, cost, column);
            return found;
        }
        // A row of the other shape, kept from a report of another kind.
        m_tree.DeleteItem(found);
    }
    // A project the selection does not name gets no row: its entries count
    // in the rows above. The selection names live projects: a deleted one,
    // whose entries it takes as without a project, has its row where the
    // selection names none (-1).
    if (levelKind == 3 && !Definition().ContainsProject(keyId)
        && !(Snapshot().IsDeletedProject(keyId) && Definition().ContainsProject(-1)))
        return parent;
    // Projects and activities are named when their row is made.
    const QString title = levelKind == 3   ? Snapshot().ProjectName(keyId)
                          : levelKind == 4 ? Snapshot().ActivityName(keyId)
                                           : key;
    tReportRow row;
    row.GroupMarker = 0;
    // The new row starts from zero sums; AddToGroup adds the line just below.
    if (column < 0) {
        row.Item.SetGroupLine({title, 0, 0.0, levelKind, keyId, levelIndex});
    } else {
        row.Item.SetTotalLine(title, std::max(m_crossColumns.Count() - 1, 0));
        tReportTotalLine *t = row.Item.TotalLineOf();
        t->LevelKind = levelKind;
        t->KeyId = keyId;
        t->LevelIndex = levelIndex;
    }
    CTreeItem *made = nullptr;
    if (treeOrder) {
        // Project rows follow the project tree's order of siblings.
        const int order = Preorder(keyId);
        // The row goes before the first project sibling with a higher preorder, or at the end.
        // With siblings of order 2 and 7 and a new order 5, it goes at index 1.
        int position = parent->ChildCount();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            int kind = -1;
            int id = -1;
            if (groupLevel(parent->Child(i), kind, id) && kind == 3 && Preorder(id) > order) {
                position = i;
                break;
            }
        }
        made = m_tree.InsertItemBefore(parent, position, std::move(row));
    } else {
        // Other levels are placed by InsertItemSorted.
        made = m_tree.InsertItemSorted(parent, std::move(row));
    }
    AddToGroup(made, seconds, cost, column);
    // Made rows are told to fit rows here, kept ones in the reuse branch above.
    m_fitRows.Add(*made, Snapshot(), m_days, m_now);
    return made;
}

CTreeItem *CReportModel::Descend(const tReportEntry &entry, qint64 seconds, double cost, int column)
{
    // Starts at the total root; each level adds one nested row, and the deepest row is returned to
    // hold the entry.
    CTreeItem *parent = m_tree.FirstRoot();
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const int level = m_levels[i];
        switch (level) {
        case 0:
        case 1:
        case 2: {
            // DateKey must run first: the key number read on the next line is set by this call.
            const QString &key = DateKey(level, entry.Debut); // sets the key's number too
            parent = Group(parent, level, int(i), key, m_keyNumbers[level], seconds, cost, column, false);
            break;
        }
        case 4:
            parent = Group(parent, 4, int(i), QString(), entry.IdActivite, seconds, cost, column, false);
            break;
        case 3:
            // The project level can nest several rows, one per id of the chain, all with the same
            // level index.
            for (int id : ProjectChain(entry.IdProjet))
                parent = Group(parent, 3, int(i), QString(), id, seconds, cost, column, true);
            break;
        default:
            break;
        }
    }
    return parent;
}

void CReportModel::AddEntryLine(const tReportEntry &entry)
{
    CTreeItem *total = m_tree.FirstRoot();
    // Lines before SetTotalRow, or without a definition, are dropped.
    if (!total || !m_definition)
        return;
    // The time worked: nothing after the build's present.
    const qint64 seconds = entry.Seconds(m_now);
    // Each line's amount is rounded to the cent once; the groups add the
    // rounded amounts (in double, exact to the cent over many lines), so
    // that the lines shown add up to the totals shown.
    const double cost = Snapshot().LineCost(entry, m_now);
    // The total and every group on the entry's path all get the same seconds and cost.
    AddToGroup(total, seconds, cost, -1);
    CTreeItem *parent = Descend(entry, seconds, cost, -1);
    // Only a detail report has entry rows; otherwise the line only adds to the sums.
    if (m_definition->Detail) {
        const int check = m_checked.contains(entry.Id) ? 1 : 0;
        // A kept row takes the new entry data and gets its check back from m_checked.
        if (CTreeItem *kept = KeptEntryRow(parent, entry)) {
            *kept->Item().EntryOf() = entry;
            kept->Record().Check = check;
            kept->Kept = true;
            m_fitRows.Add(*kept, Snapshot(), m_days, m_now);
            return;
        }
        tReportRow row;
        row.Item.SetEntry(entry);
        row.Check = check;
        // New rows go at the cursor: after the entries placed so far and before kept rows of later
        // starts still waiting for their entries.
        const CTreeItem *made = m_tree.InsertItemBefore(parent, int(parent->NextEntry), std::move(row));
        ++parent->NextEntry;
        m_fitRows.Add(*made, Snapshot(), m_days, m_now);
    }
}

CTreeItem *CReportModel::KeptEntryRow(CTreeItem *parent, const tReportEntry &entry)
{
    // The entries come in start order, as they came to the rows a refresh
    // kept: a row of the same entry and start is found at or after the
    // last one found. Rows of entries that start earlier and were not
    // found no longer come; a row that starts later waits for its entry,
    // and a new entry goes before it.
    size_t i = parent->NextEntry;
    // Walk as in this worked case: kept rows start at t1, t2 (id 7), t2 (id 9), t3 and the cursor
    // is 0. An entry with id 9 starting at t2 steps past t1, finds id 9 at 2 and sets the cursor
    // to 1, so id 7 can still be found. Had id 7 come first, the cursor would move to 2. The t1
    // row stays unkept and goes at Sweep.
    for (; i < size_t(parent->ChildCount()); ++i) {
        CTreeItem *row = parent->Child(int(i));
        const tReportEntry *e = row->Item().EntryOf();
        // Group rows, and rows already taken in this build, are stepped over.
        if (!e || row->Kept)
            continue;
        // A later start means this entry has no kept row; the cursor stays here so its new row
        // goes before that one.
        if (e->Debut > entry.Debut)
            break;
        if (e->Debut < entry.Debut)
            continue;
        // Of the rows of this start, the one of this entry.
        for (size_t j = i; j < size_t(parent->ChildCount()); ++j) {
            CTreeItem *same = parent->Child(int(j));
            const tReportEntry *f = same->Item().EntryOf();
            if (!f || same->Kept)
                continue;
            if (f->Debut != entry.Debut)
                break;
            if (f->Id == entry.Id) {
                parent->NextEntry = quint32(j == i ? j + 1 : i);
                return same;
            }
        }
        // No row with this id among the rows of the same start: the new row is placed before them.
        break;
    }
    parent->NextEntry = quint32(i);
    return nullptr;
}

void CReportModel::AddCrossTabLine(const tReportEntry &entry, int column)
{
    CTreeItem *total = m_tree.FirstRoot();
    // Column 0 is the label column; a column below 1 is dropped.
    if (!total || !m_definition || column < 1)
        return;
    const qint64 seconds = entry.Seconds(m_now);
    // Cross tables sum time only, with a cost of 0, and make no entry rows.
    AddToGroup(total, seconds, 0.0, column);
    Descend(entry, seconds, 0.0, column);
}

void CReportModel::AddForecastRows()
{
    // The nodes follow the project tree: fitting looks at each of them.
    m_fitRows.WalkAll();
    BuildColumns();
    CTreeItem *first = m_tree.FirstRoot();
    if (!first || !first->Item().PairOf()) {
        if (first)
            m_tree.DeleteItem(first);
        tReportRow row;
        // Activity -2 is the value GetRowImage reads as a project row rather than an activity row.
        row.Item.SetPair(-1, -2);
        first = m_tree.InsertItemBefore(nullptr, 0, std::move(row));
    }
    first->Kept = true;
    // Node 0 is the root; its children are the first rows under the pair root.
    if (!Snapshot().Nodes.empty())
        AddForecastNode(first, 0);
}

void CReportModel::AddForecastNode(CTreeItem *row, int nodeIndex)
{
    const tReportSnapshot &snapshot = Snapshot();
    for (int childIndex : snapshot.Nodes[size_t(nodeIndex)].Children) {
        const tReportSnapshot::tNode &node = snapshot.Nodes[size_t(childIndex)];
        const QString key = Formatter::sprintf(u";%d,%d;", {node.ProjectId, node.ActivityId});
        // When Projets is empty every node gets a row. A node it does not name gets none, but its
        // children are still visited under the same row, so a named descendant hangs under its
        // nearest named ancestor.
        if (!Definition().Projets.isEmpty() && !Definition().Projets.contains(key)) {
            AddForecastNode(row, childIndex);
            continue;
        }
        tReportRow record;
        record.Item.SetPair(node.ProjectId, node.ActivityId);
        AddForecastNode(m_tree.InsertItem(row, std::move(record)), childIndex);
    }
}

void CReportModel::Sweep(CTreeItem *item, bool shown)
{
    if (!item->HasChildren())
        return;
    // Unkept children are removed before the rest are listed, so no removed row reaches the
    // visible list.
    m_tree.RemoveChildrenIf(item, [](const CTreeItem &row) { return !row.Kept; });
    for (int i = 0; i < item->ChildCount(); ++i) {
        CTreeItem *child = item->Child(i);
        // Shown rows are listed depth-first, in display order; rows under a folded one get
        // ListIndex -1.
        if (shown)
            m_tree.VisibleRows().push_back(child);
        else
            child->ListIndex = -1;
        // The recursion goes on below folded rows too, so unkept rows at any depth are removed.
        Sweep(child, shown && !child->Collapsed);
    }
}

void CReportModel::ShowRows()
{
    std::vector<CTreeItem *> &visible = m_tree.VisibleRows();
    visible.clear();
    if (CTreeItem *first = m_tree.FirstRoot()) {
        // The first root is always listed; its children are listed only while it is unfolded.
        visible.push_back(first);
        Sweep(first, !first->Collapsed);
    }
    m_tree.RenumberRows();
    // The export cursor may point at a row that was just removed.
    m_exportCursor = nullptr;
    // The rows a build told stand for the tree as long as no row leaves it.
    if (m_building) {
        m_building = false;
        m_fitGeneration = m_tree.Generation();
        m_fitValid = true;
    }
}

std::vector<std::vector<const CTreeItem *>> CReportModel::FitRows(int first, int last) const
{
    // If the generation has changed since the build (rows left the tree), Rows walks the shown
    // rows instead.
    const bool told = m_fitValid && m_fitGeneration == m_tree.Generation();
    return m_fitRows.Rows(*this, first, last, !told);
}

void CReportModel::UpdateCheckStates()
{
    // Checks are recomputed only while checkboxes are shown.
    if (!m_showCheckBoxes)
        return;
    for (int r = 0; r < m_tree.RootCount(); ++r)
        m_tree.RecomputeChecks(m_tree.Root(r));
}

// --- Commands ----------------------------------------------------------

void CReportModel::ExpandAll()
{
    // walk hands out const rows; the rows belong to this model's tree, so they are changed through
    // const_cast.
    walk(m_tree, [](const CTreeItem *row) { const_cast<CTreeItem *>(row)->Collapsed = false; });
    ShowRows();
}

void CReportModel::CollapseAll()
{
    walk(m_tree, [](const CTreeItem *row) {
        // Only rows with children fold; GetRowImage shows fold state only for those.
        if (row->HasChildren())
            const_cast<CTreeItem *>(row)->Collapsed = true;
    });
    ShowRows();
}

void CReportModel::ShowGroupsOnly()
{
    std::vector<CTreeItem *> pending;
    for (int r = 0; r < m_tree.RootCount(); ++r)
        pending.push_back(m_tree.Root(r));
    while (!pending.empty()) {
        CTreeItem *row = pending.back();
        pending.pop_back();
        if (!row->HasChildren())
            continue;
        // A row folds when none of its children has children. Under year, month and entries, the
        // year row unfolds and the month rows fold.
        bool groupsBelow = false;
        for (int i = 0; i < row->ChildCount() && !groupsBelow; ++i)
            groupsBelow = row->Child(i)->HasChildren();
        row->Collapsed = !groupsBelow;
        if (groupsBelow) {
            for (int i = 0; i < row->ChildCount(); ++i)
                pending.push_back(row->Child(i));
        }
    }
    ShowRows();
}

void CReportModel::SetFirstRowLabel(const QString &label)
{
    CTreeItem *first = m_tree.FirstRoot();
    if (!first)
        return;
    // Whichever shape the first root has, its label takes the text.
    if (tReportTextLine *t = first->Item().TextLineOf())
        t->Text = label;
    else if (tReportGroupLine *g = first->Item().GroupLineOf())
        g->Title = label;
    else if (tReportTotalLine *c = first->Item().TotalLineOf())
        c->Title = label;
}

// --- Reading -----------------------------------------------------------

const tReportEntry *CReportModel::GetSelectedEntry(int row) const
{
    // row indexes the visible rows; a row that is not an entry gives null.
    const CTreeItem *item = m_tree.VisibleRow(row);
    return item ? item->Item().EntryOf() : nullptr;
}

QString CReportModel::GetCheckedEntryIds(bool parentheses) const
{
    QList<int> ids;
    for (const tReportEntry &entry : GetCheckedEntries())
        ids << entry.Id;
    return idList(ids, parentheses);
}

std::vector<tReportEntry> CReportModel::GetCheckedEntries() const
{
    std::vector<tReportEntry> entries;
    // An entry id can appear in more than one row; each is collected once, in tree order.
    QSet<int> seen;
    walk(m_tree, [&](const CTreeItem *row) {
        const tReportEntry *entry = row->Item().EntryOf();
        if (entry && row->Record().Check == 1 && !seen.contains(entry->Id)) {
            seen.insert(entry->Id);
            entries.push_back(*entry);
        }
    });
    return entries;
}

void CReportModel::GetBillingLists(QString &billing, QString &unbilling) const
{
    billing.clear();
    unbilling.clear();
    // Both lists stay empty while checkboxes are hidden.
    if (!m_showCheckBoxes)
        return;
    QList<int> bill;
    QList<int> unbill;
    QSet<int> billed;
    QSet<int> unbilled;
    walk(m_tree, [&](const CTreeItem *row) {
        const tReportEntry *entry = row->Item().EntryOf();
        if (!entry)
            return;
        // Checked and not invoiced goes to the billing list; unchecked and invoiced goes to the
        // unbilling list.
        if (row->Record().Check == 1 && !entry->Facture && !billed.contains(entry->Id)) {
            billed.insert(entry->Id);
            bill << entry->Id;
        } else if (row->Record().Check != 1 && entry->Facture && !unbilled.contains(entry->Id)) {
            unbilled.insert(entry->Id);
            unbill << entry->Id;
        }
    });
    // A piece of an entry checked for invoicing wins over another piece
    // of it left unchecked.
    unbill.removeIf([&](int id) { return billed.contains(id); });
    billing = idList(bill, true);
    unbilling = idList(unbill, true);
}

QStringList CReportModel::GetColumnCaptions() const
{
    QStringList captions;
    for (const tListColumn &column : m_columns)
        captions << column.Caption;
    return captions;
}

QString CReportModel::GetCellText(int column, const CTreeItem *row, bool keepLineBreaks, bool cut) const
{
    // Out-of-range columns and null rows give an empty text; the total root is passed along with
    // the row to CellText.
    if (!row || column < 0 || column >= ColumnCount())
        return QString();
    const CTreeItem *total = m_tree.FirstRoot();
    return Cells().CellText(column, m_columns[size_t(column)].Kind, row->Item(), total ? &total->Item() : nullptr,
                            keepLineBreaks, cut);
}

bool CReportModel::GetCellValue(int column, const CTreeItem *row, tReportCellValue &value) const
{
    if (!row || column < 0 || column >= ColumnCount())
        return false;
    const CTreeItem *total = m_tree.FirstRoot();
    value = Cells().CellValue(column, m_columns[size_t(column)].Kind, row->Item(), total ? &total->Item() : nullptr);
    return true;
}

int CReportModel::GetRowImage(const CTreeItem *row) const
{
    if (!row)
        return -1;
    int levelKind = -1;
    int keyId = -1;
    if (groupLevel(row, levelKind, keyId)) {
        if (levelKind == 3) {
            const tReportSnapshot::tProject *project = Snapshot().Project(keyId);
            const int image = project ? GetProjectStateImage(project->Type) : -1;
            if (image != -1)
                return image;
        } else if (levelKind == 4) {
            return 16;
        }
    } else if (const tReportPair *pair = row->Item().PairOf(); pair && pair->IdProjet != -1) {
        if (pair->IdActivite != -2)
            return 16;
        const tReportSnapshot::tProject *project = Snapshot().Project(pair->IdProjet);
        return project ? GetProjectStateImage(project->Type) : -1;
    }
    if (row->HasChildren())
        return row->Collapsed ? 1 : 0;
    return -1;
}

int CReportModel::GetCheckImage(const CTreeItem *row)
{
    return row ? GetReportRowImage(row->Record().Check) : -1;
}

QString CReportModel::GetWrittenText(int column, const CTreeItem *row, bool keepLineBreaks, bool cut) const
{
    if (!row || column < 0 || column >= ColumnCount())
        return QString();
    const tReportEntry *entry = row->Item().EntryOf();
    // For an entry row, a column of kind 8 is written as Yes or No from Facture; every other cell
    // uses its list text.
    if (entry && m_columns[size_t(column)].Kind == 8)
        return entry->Facture ? m_labels.Yes : m_labels.No;
    return GetCellText(column, row, keepLineBreaks, cut);
}

QString CReportModel::GetExportText(int column, const CTreeItem *row) const
{
    // Export text drops line breaks and passes cut as true.
    return GetWrittenText(column, row, false, true);
}

bool CReportModel::IsRowLabel(int column, const CTreeItem *row)
{
    // In the first column, group, total and text rows show their label; entry and pair rows do
    // not.
    return column == 0 && row && !row->Item().EntryOf() && !row->Item().PairOf();
}

void CReportModel::ExportCells(const CTreeItem *row, QStringList &cells) const
{
    cells.clear();
    for (int c = 0; c < ColumnCount(); ++c)
        cells << GetExportText(c, row);
}

bool CReportModel::ExportSkips(int mode, const CTreeItem *row) const
{
    // Mode 2 exports entry rows only.
    return mode == 2 && !row->Item().EntryOf();
}

const CTreeItem *CReportModel::FirstExportItem(int mode)
{
    CTreeItem *first = m_tree.FirstRoot();
    m_exportCursor = first;
    // In mode 2 the cursor steps past group and total rows to the first row that is neither.
    if (first && mode == 2) {
        while (m_exportCursor && isGroup(m_exportCursor))
            m_exportCursor = m_tree.GetNextItem(first, m_exportCursor, false);
    }
    return m_exportCursor;
}

const CTreeItem *CReportModel::NextExportItem(int mode)
{
    CTreeItem *first = m_tree.FirstRoot();
    if (!first || !m_exportCursor)
        return nullptr;
    do {
        // GetNextItem gets true as its last argument only in mode 0.
        m_exportCursor = m_tree.GetNextItem(first, m_exportCursor, mode == 0);
    } while (m_exportCursor && ExportSkips(mode, m_exportCursor));
    return m_exportCursor;
}

bool CReportModel::FirstExportRow(int mode, QStringList &cells)
{
    const CTreeItem *row = FirstExportItem(mode);
    // False when the tree is empty, or when mode 2 finds nothing past the groups; the cells are
    // then left as they were.
    if (!row)
        return false;
    ExportCells(row, cells);
    return true;
}

bool CReportModel::NextExportRow(int mode, QStringList &cells)
{
    // False once the cursor runs past the last row, and on every call after that until
    // FirstExportRow starts again.
    const CTreeItem *row = NextExportItem(mode);
    if (!row)
        return false;
    ExportCells(row, cells);
    return true;
}
