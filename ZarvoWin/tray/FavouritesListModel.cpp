/*
 * Keeps the favourites and history lists as rows over records, with no window involved. m_rows
 * maps each visible row to a record position (grouped) or to a history index. m_tops holds running
 * row tops, which Relayout rebuilds after every change to the rows, the records or the line
 * height, so RowTop, TotalHeight and RowAt stay in step. ToggleGroup folds a group by erasing a
 * header's deeper rows and unfolds it by reinserting them. CaptureView and RestoreView carry the
 * folded headers and the top row across a reload, and RowNames and HoverText turn a row into the
 * names and tip the list draws.
 */
#include "FavouritesListModel.h"

#include "CTrayProjectStore.h"
#include "TrayTexts.h"

#include <QStringList>

#include <algorithm>

FavouritesListModel::FavouritesListModel(bool grouped)
    : m_grouped(grouped)
{
    // Even with no rows, m_tops needs its single 0 for TotalHeight and RowTop to read.
    Relayout();
}

void FavouritesListModel::SetRecords(std::vector<DataItems> records)
{
    m_records = std::move(records);
    m_rows.clear();
    for (size_t i = 0; i < m_records.size(); ++i) {
        // Every record gets a row, so the rows must match the fully unfolded tree: any folded
        // state from the loader is reset.
        if (m_records[i].IsGroup())
            m_records[i].State = DataItems::ExpandedGroup;
        m_rows.push_back(int(i));
    }
    Relayout();
}

void FavouritesListModel::SetHistoryCount(int count)
{
    // History rows are only the indices 0 to count-1, and RowItem ignores m_records when not
    // grouped.
    m_rows.clear();
    for (int i = 0; i < count; ++i)
        m_rows.push_back(i);
    Relayout();
}

DataItems FavouritesListModel::RowItem(int row) const
{
    DataItems item;
    if (row < 0 || row >= RowCount())
        return item;
    if (m_grouped)
        return m_records[size_t(m_rows[size_t(row)])];
    // A history row gives a default entry carrying only its index: no text, level 0, project and
    // activity -1.
    item.Id = m_rows[size_t(row)];
    return item;
}

bool FavouritesListModel::IsHeader(int row) const
{
    return m_grouped && row >= 0 && row < RowCount() && m_records[size_t(m_rows[size_t(row)])].IsGroup();
}

int FavouritesListModel::StartId(int row) const
{
    // Headers are excluded because their Id is a project or activity id, which is not something a
    // click can start.
    if (row < 0 || row >= RowCount() || IsHeader(row))
        return -1;
    return RowItem(row).Id;
}

int FavouritesListModel::Level(int row) const
{
    return IsGroupedDisplay() ? RowItem(row).Level : 0;
}

void FavouritesListModel::SetLineHeight(int lineHeight)
{
    m_lineHeight = lineHeight;
    Relayout();
}

int FavouritesListModel::RowHeight(int row) const
{
    if (row < 0 || row >= RowCount())
        return 0;
    const DataItems item = RowItem(row);
    const bool titled = !item.Text.isEmpty();
    int height = 0;
    int lines = 1;
    if (item.IsGroup()) {
        height = 22;
    } else if (IsGroupedDisplay()) {
        height = titled ? 34 : 22;
        lines = titled ? 2 : 1;
    } else {
        height = titled ? 48 : 34;
        lines = titled ? 3 : 2;
    }
    // With lineHeight 14, a titled flat entry gives max(48, 3·14+4 = 46) = 48; with lineHeight 20
    // it gives max(48, 64) = 64.
    return std::max(height, lines * m_lineHeight + 4);
}

void FavouritesListModel::Relayout()
{
    // m_tops[k] is the top of row k and the last entry is the total height: heights 22 and 34 give
    // {0, 22, 56}.
    m_tops.assign(1, 0);
    for (int row = 0; row < RowCount(); ++row)
        m_tops.push_back(m_tops.back() + RowHeight(row));
}

int FavouritesListModel::RowTop(int row) const
{
    // Clamping lets RowTop(RowCount()) give the total height and a negative row give 0.
    return m_tops[size_t(std::clamp(row, 0, RowCount()))];
}

int FavouritesListModel::TotalHeight() const
{
    return m_tops.back();
}

int FavouritesListModel::RowAt(int y) const
{
    if (y < 0 || y >= TotalHeight())
        return -1;
    // upper_bound finds the first top above y, and the row before it holds y: with tops {0, 22,
    // 56}, y = 22 points at index 2, which gives row 1.
    const auto next = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return int(next - m_tops.begin()) - 1;
}

bool FavouritesListModel::ToggleGroup(int row)
{
    if (!IsHeader(row))
        return false;
    const int record = m_rows[size_t(row)];
    DataItems &header = m_records[size_t(record)];
    if (header.State == DataItems::ExpandedGroup) {
        header.State = DataItems::CollapsedGroup;
        auto end = m_rows.begin() + row + 1;
        // Folding stops at the first row whose level is not deeper than the header's, which is the
        // end of its subtree.
        while (end != m_rows.end() && m_records[size_t(*end)].Level > header.Level)
            ++end;
        m_rows.erase(m_rows.begin() + row + 1, end);
    } else {
        header.State = DataItems::ExpandedGroup;
        std::vector<int> shown;
        for (size_t i = size_t(record) + 1; i < m_records.size() && m_records[i].Level > header.Level; ++i) {
            shown.push_back(int(i));
            if (m_records[i].State == DataItems::CollapsedGroup) {
                const int level = m_records[i].Level;
                // A nested folded header is shown but its deeper records are skipped, and the
                // loop's ++i then moves past them. For a level-0 header at record 0 with a folded
                // level-1 header at 1, its children at 2 and 3, and an entry at 4 of level 1,
                // shown becomes {1, 4}.
                while (i + 1 < m_records.size() && m_records[i + 1].Level > level)
                    ++i;
            }
        }
        m_rows.insert(m_rows.begin() + row + 1, shown.begin(), shown.end());
    }
    Relayout();
    return true;
}

FavouritesListModel::tTreeLines FavouritesListModel::TreeLines(int row) const
{
    tTreeLines lines;
    if (!IsGroupedDisplay() || row < 0 || row >= RowCount())
        return lines;
    const int level = Level(row);
    for (int next = row + 1; next < RowCount(); ++next) {
        const int l = Level(next);
        // The first later row at the same or a shallower level decides: the same level means a
        // later sibling, so last is false. A shallower row, or none at all, leaves last true.
        if (l <= level) {
            lines.last = l < level;
            break;
        }
    }
    // Top-level headers are not joined: lines start at level 1.
    for (int k = 1; k < level; ++k) {
        for (int next = row + 1; next < RowCount(); ++next) {
            const int l = Level(next);
            // An ancestor's line at level k crosses this row only when the next row at level k or
            // above is exactly at k, meaning the ancestor has a later sibling.
            if (l <= k) {
                if (l == k)
                    lines.passing.push_back(k);
                break;
            }
        }
    }
    return lines;
}

FavouritesListModel::tViewState FavouritesListModel::CaptureView(int topRow) const
{
    tViewState state;
    if (RowCount() == 0)
        return state;
    const DataItems top = RowItem(std::clamp(topRow, 0, RowCount() - 1));
    state.firstIsHeader = top.IsGroup();
    state.firstId = top.Id;
    if (IsGroupedDisplay()) {
        // Only visible rows are scanned, so a folded header hidden inside a folded parent is not
        // recorded.
        for (int record : m_rows) {
            if (m_records[size_t(record)].State == DataItems::CollapsedGroup)
                state.collapsed.insert(record);
        }
    }
    return state;
}

int FavouritesListModel::RestoreView(const tViewState &state)
{
    if (IsGroupedDisplay()) {
        // RowCount is read again on each pass because folding erases rows. Folding only removes
        // rows after the current one, so earlier indices stay valid. A header inside a group
        // folded earlier in this loop has no row left and stays unfolded.
        for (int row = 0; row < RowCount(); ++row) {
            const int record = m_rows[size_t(row)];
            if (state.collapsed.count(record) && m_records[size_t(record)].State == DataItems::ExpandedGroup)
                ToggleGroup(row);
        }
    }
    if (state.firstId == -1)
        return -1;
    for (int row = 0; row < RowCount(); ++row) {
        const DataItems item = RowItem(row);
        // Both the kind and the id must match, since a header's project or activity id can equal a
        // favourite's id.
        if (item.IsGroup() == state.firstIsHeader && item.Id == state.firstId)
            return row;
    }
    return -1;
}

QString FavouritesListModel::CollapsedText(const std::set<int> &collapsed)
{
    QString text;
    for (int record : collapsed)
        text += QString::number(record) + u';';
    return text;
}

std::set<int> FavouritesListModel::ParseCollapsed(const QString &text)
{
    std::set<int> collapsed;
    const QStringList items = text.split(u';');
    // The last item follows the last ";": it was never closed.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        // "3;;7;" reads only 3, "3;x;7;" reads 3 and 7, and "3;7" reads only 3 because the 7 is
        // never closed.
        if (items[i].isEmpty())
            break;
        bool ok = false;
        const int record = items[i].toInt(&ok);
        if (ok && record >= 0)
            collapsed.insert(record);
    }
    return collapsed;
}

FavouritesListModel::tRowNames FavouritesListModel::RowNames(int row, const CTrayProjectStore &store,
                                                             const TrayTexts &texts) const
{
    using Kind = DeletedName::Kind;
    tRowNames names;
    if (row < 0 || row >= RowCount())
        return names;
    DataItems item = RowItem(row);
    if (IsHeader(row)) {
        // A deleted activity's header, in the activities' order.
        const tElement *activity = IsGroupedDisplay() && m_sortMode == 2 && !store.Store().GetActivity(item.Id)
            ? store.Store().GetDeletedActivity(item.Id)
            : nullptr;
        if (activity)
            names.deleted.push_back({Kind::Activity, item.Id, activity->Nom});
        return names;
    }
    if (m_grouped) {
        // Grouped rows use the loader's deleted records. A history row asks the store for its
        // combination and gives empty names when the lookup fails.
        names.deleted = item.Deleted;
    } else {
        int rate = -1;
        if (!store.Store().GetHistoryEntry(item.Id, item.IdProject, item.IdActivite, rate))
            return names;
        names.deleted = store.Store().DeletedRecordsOf(item.IdProject, item.IdActivite, rate);
    }
    const auto deletedOne = [&names](Kind kind) -> const tDeletedRecord * {
        for (const tDeletedRecord &record : names.deleted) {
            if (record.kind == kind)
                return &record;
        }
        return nullptr;
    };
    // The record names what the store cannot: a project the grouping by
    // projects took out of the tree, a record gone from the file.
    const tDeletedRecord *project = deletedOne(Kind::Project);
    const tDeletedRecord *activity = deletedOne(Kind::Activity);
    // The marked name from a deleted record takes precedence over the store's lookup.
    names.project = project ? project->MarkedName() : store.GetProjectName(item.IdProject, texts);
    names.activity = activity ? activity->MarkedName() : store.GetActivityName(item.IdActivite, texts);
    const unsigned both = tDeletedRecord::ShownKind(Kind::Project) | tDeletedRecord::ShownKind(Kind::Activity);
    if (IsGroupedDisplay() && m_sortMode == 1) {
        // The header above names the live project. A deleted one has no
        // header: the favourite stands on top, its project named first.
        names.groupedLine = project
            ? tDeletedRecord::Label(names.project + QStringLiteral(" - ") + names.activity, names.deleted, both)
            : tDeletedRecord::Label(names.activity, names.deleted, tDeletedRecord::ShownKind(Kind::Activity));
    } else if (IsGroupedDisplay()) {
        // The header above names the activity, marked when deleted, unless
        // it is gone and has no name left.
        const unsigned shown = tDeletedRecord::ShownKind(Kind::Project)
            | (activity && !activity->name.isEmpty() ? tDeletedRecord::ShownKind(Kind::Activity) : 0u);
        // The project is always passed as named, and the activity only when its header names it,
        // so the rest of the deleted records follow the project.
        names.groupedLine = tDeletedRecord::Label(names.project, names.deleted, shown);
    }
    // Project and activity are passed as already named, so a deleted rate's marked name follows
    // the activity.
    names.activity = tDeletedRecord::Label(names.activity, names.deleted, both);
    return names;
}

QString FavouritesListModel::HoverText(int row, const CTrayProjectStore &store, const TrayTexts &texts) const
{
    if (row < 0 || row >= RowCount() || IsHeader(row))
        return QString();
    const tRowNames names = RowNames(row, store, texts);
    if (names.project.isEmpty())
        return QString();
    const QString title = RowItem(row).Text;
    // A no-break space before each French colon, as in every tip.
    QString text = texts.Text(TrayTexts::Project) + QStringLiteral("\u00A0: ") + names.project + u'\n'
        + texts.Text(TrayTexts::Activity) + QStringLiteral("\u00A0: ") + names.activity;
    if (!title.isEmpty())
        text += u'\n' + texts.Text(TrayTexts::Title) + QStringLiteral("\u00A0: ") + title;
    // A click on it starts nothing: the tip says why.
    const QString after =
        names.deleted.empty() ? texts.Text(TrayTexts::ClickToResume) : tDeletedRecord::Sentences(names.deleted);
    // A blank line separates the names from the hint or from the deletion sentences.
    return text + QStringLiteral("\n\n") + after;
}
