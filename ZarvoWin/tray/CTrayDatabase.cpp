/*
 * Wraps one CBdD connection for the tray, and the time-entry calls hand on to the data store's own
 * operations. Each write checks CanWrite first, so nothing is written until the file is open and
 * at the current version. SetUpProcess must run before any action: the project order of
 * FillFavourites, and LoadPart, refuse to work unless the process's project store is the given
 * store's. The project parts are reloaded through LoadPart, which compares the stamps from
 * PartStamps with those the store kept at its last load and skips the read when nothing changed.
 * Favourites become DataItems lines: grouped by the project tree, grouped by activity name, or
 * flat.
 */
#include "CTrayDatabase.h"

#include "CAppData.h"
#include "CProject.h"
#include "CTrayProjectStore.h"
#include "Clock.h"
#include "Formatter.h"
#include "IntParse.h"
#include "TrayTexts.h"
#include "tTacheParams.h"

#include <sqlite3.h>

#include <algorithm>

using Platform::Formatter;

CTrayDatabase::CTrayDatabase(const QString &path)
    : m_db(path, CBdD::ExistingFile)
{
}

void CTrayDatabase::SetUpProcess(CTrayProjectStore &store)
{
    // Points the process-wide project store at the tray's store; LoadPart and FillFavourites
    // compare against this pointer, so passing a different store later makes them fail.
    CAppData::SetProjectStore(&store.Store());
    CAppData::SetLandedWriteNotice(CAppData::LandedWriteMessage::RefreshFromTray);
    CAppData::SetSqlLogTag(QStringLiteral("ZarvoTray"));
    CAppData::SetSqlLog(CAppData::SqlLogSwitch::Off);
}

void CTrayDatabase::SetLogOn(bool on)
{
    CAppData::SetSqlLog(on ? CAppData::SqlLogSwitch::On : CAppData::SqlLogSwitch::Off);
}

bool CTrayDatabase::CanWrite() const
{
    // Both conditions are needed: a closed connection has no version to check, and a file below or
    // above CurrentVersion (not upgraded, or made by a later program) stays read-only.
    return m_db.IsOpen() && m_db.FileVersion() == CBdD::CurrentVersion;
}

CBdD::tUpgradeResult CTrayDatabase::UpdateDb()
{
    const CBdD::tUpgradeResult result = m_db.UpdateDb();
    // An older file was opened without the indexes of the reads.
    if (result.outcome == CBdD::tUpgradeResult::Outcome::Upgraded)
        m_db.EnsureIndexes();
    return result;
}

// ---------------------------------------------------------------------------
// Time entries
// ---------------------------------------------------------------------------

bool CTrayDatabase::GetTaskInHand(TaskInHand &hand, qint64 now)
{
    return m_db.GetTaskInHand(hand, now);
}

bool CTrayDatabase::StartTask(const tTacheFull &task, int favouriteId, std::vector<tTacheFull> *cutAtStart)
{
    if (!CanWrite())
        return false;
    // Always a new entry, whatever id the record carries.
    tTacheFull entry = task;
    entry.Id = -1;
    return m_db.SaveTimeEntry(entry, favouriteId, cutAtStart);
}

bool CTrayDatabase::StartTasks(const std::vector<tTacheFull> &tasks, std::vector<tTacheFull> *cutAtStart)
{
    // CanWrite is checked first, so with a read-only file StartTimeEntries never runs and
    // cutAtStart is left as the caller gave it.
    return CanWrite() && m_db.StartTimeEntries(tasks, cutAtStart);
}

bool CTrayDatabase::StopTask(int id, qint64 end)
{
    CBdD::tStopResult result;
    // Goes through StopTasks with a local result so that a call that succeeds without stopping
    // anything (the entry no longer ran) still reports false.
    return StopTasks({id}, end, &result) && !result.stopped.empty();
}

bool CTrayDatabase::StopTasks(const std::vector<int> &ids, qint64 end, CBdD::tStopResult *result,
                              CBdD::StopMode mode)
{
    if (result)
        *result = CBdD::tStopResult();
    return CanWrite() && m_db.StopTimeEntries(ids, end, result, mode);
}

bool CTrayDatabase::ReopenTasks(const std::vector<tStoppedEntry> &stopped, std::vector<int> *reopened)
{
    return CanWrite() && m_db.ReopenStoppedEntries(stopped, reopened);
}

bool CTrayDatabase::ReopenTask(int id, qint64 stoppedAt)
{
    std::vector<int> reopened;
    // Builds one stopped record with `id` in both of its first two fields and stoppedAt as its
    // stop time; a true return alone is not enough, the row must also come back as reopened.
    return ReopenTasks({tStoppedEntry{id, id, stoppedAt, 0, false}}, &reopened) && !reopened.empty();
}

bool CTrayDatabase::LoadDayTasks(std::vector<tTacheFull> &tasks, const QDate &day, bool &runningIncluded,
                                 std::set<int> *ranBeside)
{
    tasks.clear();
    if (ranBeside)
        ranBeside->clear();
    // tasks and ranBeside are already emptied here, so a false return leaves them empty, while
    // runningIncluded keeps whatever it held.
    if (!day.isValid() || !m_db.IsOpen())
        return false;
    std::vector<tTacheParams> entries;
    if (!m_db.LoadTimeEntries(entries, day))
        return false;
    tasks.reserve(entries.size());
    for (const tTacheParams &e : entries) {
        tasks.push_back(e);
        // runningIncluded is only ever set to true, so a caller can accumulate it over several
        // days.
        if (e.IsRunning())
            runningIncluded = true;
        if (e.ranBeside && ranBeside)
            ranBeside->insert(e.Id);
    }
    return true;
}

bool CTrayDatabase::GetModifStamp(QString &stamp)
{
    return m_db.GetModifStamp(stamp);
}

// ---------------------------------------------------------------------------
// Favourites
// ---------------------------------------------------------------------------

bool CTrayDatabase::GetFavourite(tTacheFull &task, int id, bool includeDeleted)
{
    int project = -1;
    int activity = -1;
    int rate = -1;
    QString title;
    if (!m_db.GetFavorite(id, project, activity, rate, title, includeDeleted))
        return false;
    task.IdProjet = project;
    task.IdActivite = activity;
    task.IdTauxHoraire = rate;
    task.Title = title;
    return true;
}

bool CTrayDatabase::FillFavourites(std::vector<DataItems> &items, int sortOrder, const CTrayProjectStore &store,
                                   const TrayTexts &texts)
{
    // Any order other than by project or by activity falls back to last use, e.g. sortOrder 7 is
    // read as FavoritesByUse.
    const int order = sortOrder == CBdD::FavoritesByProject || sortOrder == CBdD::FavoritesByActivity
        ? sortOrder
        : CBdD::FavoritesByUse;
    // The project order tells the projects and activities it does not know
    // by the process's store: it must be this one.
    if (order == CBdD::FavoritesByProject && CAppData::ProjectStore() != &store.Store())
        return false;
    std::vector<tFavorite> favourites;
    if (!m_db.ReadFavorites(order, favourites))
        return false;
    // Cleared only after the read succeeded, so a failure leaves the caller's items as they were.
    items.clear();
    const auto entry = [&items](const tFavorite &f, int level) {
        items.push_back(DataItems{DataItems::Entry, f.Title, f.IdProject, f.IdActivite, level, f.Id, f.Deleted});
    };
    switch (order) {
    case CBdD::FavoritesByProject:
        // AddFavouritesByProject removes each favourite it places, so deeper levels see fewer; a
        // favourite whose project is not found under the root is not listed at all.
        AddFavouritesByProject(items, 0, *store.Store().GetRoot(), favourites);
        break;
    case CBdD::FavoritesByActivity: {
        QString group;
        for (size_t i = 0; i < favourites.size(); ++i) {
            const tFavorite &f = favourites[i];
            // A header is written at the first favourite and whenever the activity name differs
            // from the one before, so one activity forms a single group only if its favourites
            // arrive next to each other; an empty name gets the no-activity text and id -1.
            if (i == 0 || f.ActivityName != group) {
                group = f.ActivityName;
                const bool named = !group.isEmpty();
                items.push_back(DataItems{DataItems::ExpandedGroup, named ? group : texts.Text(TrayTexts::NoActivity),
                                          -1, -1, 0, named ? f.IdActivite : -1, {}});
            }
            entry(f, 1);
        }
        break;
    }
    default:
        for (const tFavorite &f : favourites)
            entry(f, 0);
        break;
    }
    return true;
}

void CTrayDatabase::AddFavouritesByProject(std::vector<DataItems> &items, int level, const CProject &node,
                                           std::vector<tFavorite> &favourites)
{
    // The root stands for favourites with no project, keyed -1; a node's own favourites are listed
    // at its level before any child project's header.
    const int key = node.IsRoot() ? -1 : node.ProjectId();
    for (auto it = favourites.begin(); it != favourites.end();) {
        if (it->IdProject != key) {
            ++it;
            continue;
        }
        items.push_back(
            DataItems{DataItems::Entry, it->Title, it->IdProject, it->IdActivite, level, it->Id, it->Deleted});
        // erase returns the next element, so the loop goes on without skipping, and a removed
        // favourite cannot be matched again by a later node.
        it = favourites.erase(it);
    }
    // A project gets a header only when its subtree holds favourites.
    for (const CProject *child : node.Children()) {
        // Activities in the tree get no header: these groups follow projects only.
        if (child->IsActivity())
            continue;
        items.push_back(
            DataItems{DataItems::ExpandedGroup, child->Element().Nom, -1, -1, level, child->ProjectId(), {}});
        // The header is pushed before the recursion and removed when nothing was added after it,
        // e.g. a size of 5 after the push and still 5 after the call means an empty subtree.
        const size_t lines = items.size();
        AddFavouritesByProject(items, level + 1, *child, favourites);
        if (items.size() == lines)
            items.pop_back();
    }
}

// ---------------------------------------------------------------------------
// The project store
// ---------------------------------------------------------------------------

QString CTrayDatabase::PartStamps(std::initializer_list<const char16_t *> tables, qint64 &newest)
{
    newest = 0;
    QString stamps;
    for (const char16_t *table : tables) {
        // The newest stamp alone misses a stamp put back to an earlier value
        // (the main program's undo restores the stamps it replaced) and a
        // row removed: the sum and the count of the stamps see them.
        SQLite::MyTablePtr t = m_db.ReadRows(
            Formatter::sprintf(u"select max(Date_Modif), sum(Date_Modif), count(*) from %s", {table}));
        // A failed read of any table makes the whole text empty, which LoadPart treats as unknown
        // and so reads the part again.
        if (!t.hasRows())
            return QString();
        newest = std::max(newest, Platform::wtoi64(t->GetCellView(0, 0)));
        // Each table adds "max,sum,count;", so two tables give two groups in the order listed; the
        // text is only ever compared for equality with the kept one.
        stamps += t->GetCell(0, 0) + u',' + t->GetCell(0, 1) + u',' + t->GetCell(0, 2) + u';';
    }
    return stamps;
}

bool CTrayDatabase::LoadPart(CTrayProjectStore &store, int part, std::initializer_list<const char16_t *> tables,
                             const std::function<bool()> &read)
{
    // The data store's loaders fill the process's store: it must be this
    // one.
    if (!m_db.IsOpen() || CAppData::ProjectStore() != &store.Store())
        return false;
    const CTrayProjectStore::Part which = CTrayProjectStore::Part(part);
    const qint64 loaded = store.LoadedAt(which);
    // Taken before the read, so that a change made while it reads is seen
    // by the next load.
    qint64 newest = 0;
    const QString stamps = PartStamps(tables, newest);
    const qint64 now = Platform::Clock::now();
    // Current only when loaded, with the same stamps as then, none of them
    // from the second of that load or later (a row written again in that
    // second after the read keeps the same stamps). Stamps that cannot be
    // read may hide a change.
    if (loaded != 0 && !stamps.isEmpty() && stamps == store.LoadedStamps(which) && newest < loaded)
        return false;
    if (!read())
        return false;
    // Only a successful read records the time and stamps; after a failure the old values stay, so
    // the next call tries again.
    store.SetLoadedAt(which, now, stamps);
    return true;
}

bool CTrayDatabase::LoadProjects(CTrayProjectStore &store)
{
    // A new child order changes ProjectChilds alone.
    return LoadPart(store, CTrayProjectStore::Projects, {u"Projets", u"ProjectChilds"},
                    [this] { return m_db.LoadProjects(-1, nullptr, false); });
}

bool CTrayDatabase::LoadActivities(CTrayProjectStore &store)
{
    return LoadPart(store, CTrayProjectStore::Activities, {u"Activites"},
                    [this] { return m_db.LoadActivities(nullptr, nullptr, true, QString()); });
}

bool CTrayDatabase::LoadRates(CTrayProjectStore &store)
{
    return LoadPart(store, CTrayProjectStore::Rates, {u"TauxHoraire"},
                    [this] { return m_db.LoadRates(nullptr, nullptr); });
}

bool CTrayDatabase::LoadHistory(CTrayProjectStore &store)
{
    // History is cleared before the read, so a failed read leaves the store with no recent
    // combinations and no load time.
    store.ClearPart(CTrayProjectStore::History);
    std::vector<tHistory> recent;
    if (!m_db.ReadRecentCombinations(recent))
        return false;
    for (const tHistory &h : recent)
        store.Store().AppendHistory(h.IdProjet, h.IdActivite, h.IdTauxHoraire);
    // No stamps are kept for history: it is always read again and never goes through LoadPart's
    // comparison.
    store.SetLoadedAt(CTrayProjectStore::History, Platform::Clock::now());
    return true;
}

void CTrayDatabase::LogSqlError(const QString &name, bool reset)
{
    m_db.LogSqlError(name, reset);
}
