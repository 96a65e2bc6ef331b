/*
 * Fills and reads the project, activity and rate combos of the entry dialogs and applies their
 * default-rate and default-activity rules. Each fill blocks the combo's signals, clears it, adds
 * and selects "none" with id -1, lets the project store or the database append the records and
 * select the given id, then KeepBooked gives a booked id that is missing an item of its own. Ids
 * are read back from CComboBoxFiller::DataRole. SelectId changes a selection with signals blocked,
 * so the rules do not trigger one another through the combos' change signals.
 */
#include "EntryRecordCombos.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CComboBoxFiller.h"
#include "CComboBoxSuper.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "EntryDialogServices.h"
#include "Texts.h"
#include "UiUtilities.h"

#include <QSignalBlocker>

namespace {

// A combo emptied and given its "none" item, selected.
void StartFill(QComboBox *combo, CComboBoxFiller &filler, int noneText)
{
    combo->clear();
    // The none item has no picture (-1) and id -1; selected first, it stays selected when the
    // given id is none.
    filler.SetCurSel(filler.AddItem(Platform::Texts::get(noneText), -1, -1, 0));
}

} // namespace

EntryRecordCombos::EntryRecordCombos(CComboBoxSuper *projects, QComboBox *activities, QComboBox *rates)
    : m_projects(projects)
    , m_activities(activities)
    , m_rates(rates)
{
}

void EntryRecordCombos::FillProjects(int selectedId)
{
    // Blocked for the whole fill, so clearing and refilling emit no change signals that would run
    // a rule on a half-filled combo.
    const QSignalBlocker block(m_projects);
    CComboBoxFiller filler(m_projects, EntryDialogServices::Registered().projectImage);
    StartFill(m_projects, filler, 501);
    if (const CProjectStore *store = CAppData::ProjectStore())
        store->FillProjectCombo(filler, nullptr, selectedId, 0);
    KeepBooked(m_projects, filler, DeletedName::Kind::Project, selectedId);
}

void EntryRecordCombos::FillActivities(int selectedId)
{
    const QSignalBlocker block(m_activities);
    CComboBoxFiller filler(m_activities);
    StartFill(m_activities, filler, 502);
    CBdD db;
    db.FillElementCombo(filler, nullptr, false, selectedId, -1, -2);
    KeepBooked(m_activities, filler, DeletedName::Kind::Activity, selectedId);
}

void EntryRecordCombos::FillRates(int selectedId)
{
    const QSignalBlocker block(m_rates);
    CComboBoxFiller filler(m_rates);
    StartFill(m_rates, filler, 185);
    CBdD db;
    db.FillRateCombo(filler, selectedId);
    KeepBooked(m_rates, filler, DeletedName::Kind::Rate, selectedId);
}

void EntryRecordCombos::KeepBooked(QComboBox *combo, CComboBoxFiller &filler, DeletedName::Kind kind, int id)
{
    // Ids start at 1: 0 is what an empty cell reads, none as -1 is.
    if (id <= 0 || SelectedId(combo) == id)
        return;
    // From index 1, past the none item: an item found here was listed by the fill but not
    // selected.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemData(i, CComboBoxFiller::DataRole).toInt() == id) {
            filler.SetCurSel(i);
            return;
        }
    }
    // Without a project store, every missing id falls through to the vanished name.
    const CProjectStore *store = CAppData::ProjectStore();
    QString text;
    int image = -1;
    switch (kind) {
    case DeletedName::Kind::Project:
        if (const tElement *deleted = store ? store->GetDeletedProject(id) : nullptr) {
            text = store->EntryProjectName(id, false);
            image = GetProjectStateImage(deleted->Type);
        }
        break;
    case DeletedName::Kind::Activity:
        if (store && store->GetDeletedActivity(id))
            text = store->EntryActivityName(id);
        break;
    case DeletedName::Kind::Rate:
        if (const tRate *deleted = store ? store->GetDeletedRate(id) : nullptr)
            text = CBdD::RateText(store->EntryRateName(id), deleted->Valeur);
        break;
    }
    // No deleted record of that id was found, or its name came back empty.
    if (text.isEmpty())
        text = DeletedName::Vanished(kind);
    filler.SetCurSel(filler.AddItem(text, image, id, 0));
}

int EntryRecordCombos::SelectedId(const QComboBox *combo)
{
    const int index = combo->currentIndex();
    // -1 without a selection; item data that is not an integer also reads as -1.
    if (index < 0)
        return -1;
    bool ok = false;
    const int id = combo->itemData(index, CComboBoxFiller::DataRole).toInt(&ok);
    return ok ? id : -1;
}

int EntryRecordCombos::ProjectId() const
{
    return SelectedId(m_projects);
}

int EntryRecordCombos::ActivityId() const
{
    return SelectedId(m_activities);
}

int EntryRecordCombos::RateId() const
{
    return SelectedId(m_rates);
}

bool EntryRecordCombos::SelectId(QComboBox *combo, int id)
{
    // The search skips the none item at index 0, so this never selects none.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemData(i, CComboBoxFiller::DataRole).toInt() == id) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

bool EntryRecordCombos::ApplyProjectRule(int projectId, bool activityRule)
{
    const CProjectStore *store = CAppData::ProjectStore();
    const CProject *node = store && projectId != -1 ? store->GetNode(projectId) : nullptr;
    // No store, no project, or the root: no rule applies.
    if (!node || node->IsRoot())
        return false;
    const tElement &project = node->Element();
    // The rate is set before the activity is checked, so a project whose default activity is
    // missing still brings its rate. Example: rate 5, activity 9 not listed: rate 5 selected,
    // false returned.
    if (project.IdTauxHoraire != -1)
        SelectId(m_rates, project.IdTauxHoraire);
    // False both when the project has no default activity and when the list lacks it; the
    // activity's rate is then not applied.
    if (project.Activity == -1 || !SelectId(m_activities, project.Activity))
        return false;
    if (activityRule)
        ApplyActivityRule(project.Activity);
    return true;
}

void EntryRecordCombos::ApplyActivityRule(int activityId)
{
    const CProjectStore *store = CAppData::ProjectStore();
    const tElement *activity = store && activityId != -1 ? store->GetActivity(activityId) : nullptr;
    // An activity without a default rate (-1), or one the store does not have, leaves the rate
    // selection as it is.
    if (activity && activity->IdTauxHoraire != -1)
        SelectId(m_rates, activity->IdTauxHoraire);
}
