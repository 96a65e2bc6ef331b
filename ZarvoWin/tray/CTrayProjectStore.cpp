/*
 * Holds the tray's CProjectStore together with, for each part (projects, activities, rates,
 * history), the time of its last load and the stamps seen then. CTrayDatabase reads and writes
 * these to decide whether a part must be read again. Stored ids are turned into display names and
 * menu texts, with deleted records marked. Project combo boxes are filled through
 * DefaultsRecorder, which passes each item to the real combo while noting the project's default
 * activity and rate in lists kept parallel to the combo's items.
 */
#include "CTrayProjectStore.h"

#include "CComboBoxSuper.h"
#include "TrayTexts.h"
#include "WidgetIds.h"

#include <QAction>
#include <QMenu>

namespace {

// Adds what the store puts into a combo box to the real one, and notes each
// project's default activity and rate beside it.
class DefaultsRecorder : public CComboFiller
{
public:
    DefaultsRecorder(CComboFiller &combo, const CProjectStore &store, std::vector<int> &activityIds,
                     std::vector<int> &rateIds)
        : m_combo(combo)
        , m_store(store)
        , m_activityIds(activityIds)
        , m_rateIds(rateIds)
    {
    }

    // Each added item pushes exactly one activity and one rate, so activityIds[i] and rateIds[i]
    // belong to combo index i when the vectors start empty; an item whose data names no node gets
    // -1 in both.
    int AddItem(const QString &text, int image, qintptr data, int indent) override
    {
        const int index = m_combo.AddItem(text, image, data, indent);
        const CProject *node = m_store.GetNode(int(data));
        m_activityIds.push_back(node ? node->Element().Activity : -1);
        m_rateIds.push_back(node ? node->Element().IdTauxHoraire : -1);
        return index;
    }
    void SetCurSel(int index) override { m_combo.SetCurSel(index); }
    int GetCount() const override { return m_combo.GetCount(); }

private:
    CComboFiller &m_combo;
    const CProjectStore &m_store;
    std::vector<int> &m_activityIds;
    std::vector<int> &m_rateIds;
};

} // namespace

CTrayProjectStore::CTrayProjectStore()
{
    m_store.Context().separator = QStringLiteral("/");
}

void CTrayProjectStore::Clear()
{
    for (Part part : {Projects, Activities, Rates, History})
        ClearPart(part);
}

void CTrayProjectStore::ClearPart(Part part)
{
    m_store.ClearPart(int(part));
    // A zero load time marks the part as never loaded, so LoadPart reads it on the next call
    // whatever the stamps say.
    m_loadedAt[part] = 0;
    m_loadedStamps[part].clear();
}

qint64 CTrayProjectStore::LoadedAt(Part part) const
{
    return m_loadedAt[part];
}

QString CTrayProjectStore::LoadedStamps(Part part) const
{
    return m_loadedStamps[part];
}

void CTrayProjectStore::SetLoadedAt(Part part, qint64 time, const QString &stamps)
{
    m_loadedAt[part] = time;
    m_loadedStamps[part] = stamps;
}

void CTrayProjectStore::ForgetLoadTimes()
{
    // Unlike Clear, the store's data stays; only the load times and stamps are forgotten, so each
    // part is read again on its next load.
    for (qint64 &t : m_loadedAt)
        t = 0;
    for (QString &s : m_loadedStamps)
        s.clear();
}

QString CTrayProjectStore::GetProjectFullName(int projectId) const
{
    return m_store.EntryProjectFullName(projectId);
}

QString CTrayProjectStore::GetProjectName(int projectId, const TrayTexts &texts) const
{
    // A deleted project keeps its name, marked; one no row holds any more
    // shows the marker alone: only none is "no project".
    const QString name = m_store.EntryProjectName(projectId, false);
    return name.isEmpty() ? texts.Text(TrayTexts::NoProject) : name;
}

QString CTrayProjectStore::GetActivityName(int activityId, const TrayTexts &texts) const
{
    const QString name = m_store.EntryActivityName(activityId);
    return name.isEmpty() ? texts.Text(TrayTexts::NoActivity) : name;
}

QString CTrayProjectStore::FavouriteMenuText(const DataItems &favourite) const
{
    QString text = favourite.Text;
    unsigned shown = 0;
    // A favourite with no title shows its project's full name instead, and only then is the
    // project kind passed to Label as the shown one.
    if (text.isEmpty()) {
        text = GetProjectFullName(favourite.IdProject);
        if (!text.isEmpty())
            shown = tDeletedRecord::ShownKind(DeletedName::Kind::Project);
    }
    return tDeletedRecord::Label(text, favourite.Deleted, shown);
}

QString CTrayProjectStore::RecentMenuText(int index) const
{
    int project = -1;
    int activity = -1;
    int rate = -1;
    // When the history entry cannot be read, the text is empty.
    if (!m_store.GetHistoryEntry(index, project, activity, rate))
        return QString();
    const std::vector<tDeletedRecord> deleted = m_store.DeletedRecordsOf(project, activity, rate);
    const QString name = GetProjectFullName(project);
    return tDeletedRecord::Label(name, deleted,
                                 name.isEmpty() ? 0u : tDeletedRecord::ShownKind(DeletedName::Kind::Project));
}

void CTrayProjectStore::AppendHistoryMenu(QMenu &menu, int firstId) const
{
    for (int i = 0; i < m_store.GetHistoryCount(); ++i) {
        QString name = RecentMenuText(i);
        // A single '&' would mark a menu shortcut, so each one is doubled to show literally;
        // command ids follow the index, e.g. firstId 500 gives 500, 501 and so on.
        QAction *action = menu.addAction(name.replace(u'&', QStringLiteral("&&")));
        WidgetIds::SetCommandId(action, firstId + i);
    }
}

void CTrayProjectStore::FillProjectCombo(CComboFiller &combo, std::vector<int> &activityIds,
                                         std::vector<int> &rateIds, int selectedId) const
{
    DefaultsRecorder recorder(combo, m_store, activityIds, rateIds);
    // The store fills the recorder rather than the combo, so every item it adds also passes
    // through the recording of defaults.
    m_store.FillProjectCombo(recorder, nullptr, selectedId, 0);
}

void CTrayProjectStore::FillProjectCombo(CComboBoxSuper &combo, const CComboBoxFiller::ImageProvider &images,
                                         std::vector<int> &activityIds, std::vector<int> &rateIds,
                                         int selectedId) const
{
    CComboBoxFiller filler(&combo, images);
    FillProjectCombo(filler, activityIds, rateIds, selectedId);
}
