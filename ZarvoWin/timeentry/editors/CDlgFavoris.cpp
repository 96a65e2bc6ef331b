/*
 * Runs a dialog that creates or edits one favourite: a project, an activity, a rate and a title.
 * Prepare runs once from exec. It reads the stored favourite into the working ids m_project,
 * m_activity, m_rate and m_title, keeps a copy in m_stored, and fills the three lists so that they
 * select those ids. Choosing a project or an activity preselects its defaults in the other lists.
 * The "new" buttons run the other editors and then refill the lists from the working ids, which
 * ReadChoices first takes from the lists. OnOk rereads the stored row to catch changes made
 * meanwhile, then writes through CBdD::AddFavorite.
 */
#include "CDlgFavoris.h"
#include "ContextHelp.h"
#include "UiUtilities.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CComboBoxFiller.h"
#include "CComboBoxSuper.h"
#include "CDlgActivity.h"
#include "CDlgForecast.h"
#include "CDlgRate.h"
#include "CProjectStore.h"
#include "CReadOnlyCB.h"
#include "DialogAnswers.h"
#include "CTransparentImage.h"
#include "EntryDialogWidgets.h"
#include "EntryRecordCombos.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RecordEditorServices.h"
#include "RecordEditorTools.h"
#include "Texts.h"
#include "TranslateWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>


CDlgFavoris::CDlgFavoris(int favoriteId, QWidget *parent)
    : QDialog(parent)
    , m_favoriteId(favoriteId)
{
    // Helper lambdas for numbered labels and buttons. The buttons get auto-default off, so Enter
    // still goes to OK.
    auto label = [this](int id) { return Numbered(new QLabel(this), id); };
    auto button = [this](int id) {
        QPushButton *b = Numbered(new QPushButton(this), id);
        b->setAutoDefault(false);
        return b;
    };
    m_projects = Numbered(new CComboBoxSuper(this), IdProject);
    // Without a project store the full name is an empty string.
    m_projects->SetFullNameProvider([](qlonglong id) {
        const CProjectStore *store = CAppData::ProjectStore();
        // A deleted project the favourite keeps shows its full name too.
        return store ? store->EntryProjectFullName(int(id)) : QString();
    });
    m_projects->SetShowFullName(true);
    m_activities = Numbered(new CReadOnlyCB(this), IdActivity);
    m_rates = Numbered(new CReadOnlyCB(this), IdRate);
    m_titleEdit = Numbered(new QLineEdit(this), IdTitle);
    m_warning = MakeWarningImage(this, IdWarning, 370);
    // The warning picture's width reserves column 3, so the lists keep their width whether the
    // warning shows or not.
    const int iconSize = m_warning->width();
    // Room for a project's full name, and for a deleted record's name with
    // its marker ("Déplacement (activité supprimée)").
    for (QWidget *w : std::initializer_list<QWidget *>{m_projects, m_activities, m_rates})
        w->setMinimumWidth(fontMetrics().averageCharWidth() * 46);

    QPushButton *addProject = button(IdAddProject);
    QPushButton *addActivity = button(IdAddActivity);
    QPushButton *addRate = button(IdAddRate);
    auto *grid = new QGridLayout;
    grid->addWidget(label(IdProjectLabel), 0, 0);
    grid->addWidget(m_projects, 0, 1);
    grid->addWidget(addProject, 0, 2);
    grid->addWidget(label(IdActivityLabel), 1, 0);
    grid->addWidget(m_activities, 1, 1);
    grid->addWidget(addActivity, 1, 2);
    // The warning spans rows 0 and 1, beside the project and activity lists it is about.
    grid->addWidget(m_warning, 0, 3, 2, 1, Qt::AlignVCenter);
    grid->addWidget(label(IdRateLabel), 2, 0);
    grid->addWidget(m_rates, 2, 1);
    grid->addWidget(addRate, 2, 2);
    grid->addWidget(label(IdTitleLabel), 3, 0);
    grid->addWidget(m_titleEdit, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(3, iconSize + 4);

    m_ok = Numbered(new QPushButton(this), IdOk);
    m_ok->setDefault(true);
    auto *cancel = button(IdCancel);
    auto *buttons = ButtonRow({m_ok, cancel});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // activated fires only on a user's choice, so refills and preselection by code do not run
    // these handlers again.
    connect(m_projects, &QComboBox::activated, this, [this] { OnProjectChosen(); });
    connect(m_activities, &QComboBox::activated, this, [this] { OnActivityChosen(); });
    connect(addProject, &QPushButton::clicked, this, [this] { OnNewProject(); });
    connect(addActivity, &QPushButton::clicked, this, [this] { OnNewActivity(); });
    connect(addRate, &QPushButton::clicked, this, [this] { OnNewRate(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);
}

int CDlgFavoris::exec()
{
    Prepare();
    if (DialogAnswers<CDlgFavoris> *answers = DialogAnswers<CDlgFavoris>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

void CDlgFavoris::Prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    // For an existing favourite, the stored values become the working ids and the m_stored
    // baseline that CheckChangedMeanwhile compares against.
    if (m_favoriteId == -1) {
        setWindowTitle(Platform::Texts::get(187));
    } else {
        setWindowTitle(Platform::Texts::get(186));
        m_stored = ReadStored();
        m_project = m_stored.project;
        m_activity = m_stored.activity;
        m_rate = m_stored.rate;
        m_title = m_stored.title;
        m_titleEdit->setText(m_title);
    }
    // The lists are filled after the ids are known, so each selects its id. UpdateOkState comes
    // last and reads the selections.
    FillProjects();
    FillActivities();
    FillRates();
    UpdateOkState();
}

// Each list keeps the record the favourite names when it is deleted or no
// row holds it any more (EntryRecordCombos::KeepBooked): OK stores the
// favourite as it was unless the user picks another record.
void CDlgFavoris::FillProjects()
{
    m_projects->clear();
    CComboBoxFiller filler(m_projects, [](int image) { return RecordEditorServices::Image(image); });
    // The leading row has data -1 and is selected first. UpdateOkState counts index 0 as no
    // choice.
    filler.SetCurSel(filler.AddItem(Platform::Texts::get(501), -1, -1, 0));
    if (const CProjectStore *store = CAppData::ProjectStore())
        store->FillProjectCombo(filler, nullptr, m_project);
    EntryRecordCombos::KeepBooked(m_projects, filler, DeletedName::Kind::Project, m_project);
}

void CDlgFavoris::FillActivities()
{
    m_activities->clear();
    CComboBoxFiller filler(m_activities);
    // As for projects, row 0 with data -1 stands for no activity.
    filler.SetCurSel(filler.AddItem(Platform::Texts::get(502), -1, -1, 0));
    CBdD db;
    db.FillElementCombo(filler, nullptr, false, m_activity, -1, -1);
    EntryRecordCombos::KeepBooked(m_activities, filler, DeletedName::Kind::Activity, m_activity);
}

void CDlgFavoris::FillRates()
{
    RecordEditorTools::FillRateList(m_rates, m_rate);
    CComboBoxFiller filler(m_rates);
    EntryRecordCombos::KeepBooked(m_rates, filler, DeletedName::Kind::Rate, m_rate);
}

void CDlgFavoris::UpdateOkState()
{
    // Index 0 is each list's "none" row and -1 means no row, so only an index above 0 counts as a
    // choice. With neither list chosen, OK is off and the warning shows.
    const bool chosen = m_projects->currentIndex() > 0 || m_activities->currentIndex() > 0;
    m_ok->setEnabled(chosen);
    m_warning->setVisible(!chosen);
}

void CDlgFavoris::ReadChoices()
{
    m_project = RecordEditorTools::SelectedData(m_projects);
    m_activity = RecordEditorTools::SelectedData(m_activities);
    m_rate = RecordEditorTools::SelectedData(m_rates);
}

void CDlgFavoris::OnProjectChosen()
{
    m_project = RecordEditorTools::SelectedData(m_projects);
    const CProjectStore *store = CAppData::ProjectStore();
    // An id of -1, a missing node and the root node give no defaults.
    const CProject *node = store && m_project != -1 ? store->GetNode(m_project) : nullptr;
    if (node && !node->IsRoot()) {
        const tElement &project = node->Element();
        // Only defaults that are set (not -1) change the selection, so an unset default leaves the
        // user's choice in place.
        if (project.IdTauxHoraire != -1)
            RecordEditorTools::SelectRowWithData(m_rates, project.IdTauxHoraire, 1);
        if (project.Activity != -1)
            RecordEditorTools::SelectRowWithData(m_activities, project.Activity, 1);
    }
    // Only m_project is updated here; the rate and activity ids are read from the lists by
    // ReadChoices at OK.
    UpdateOkState();
}

void CDlgFavoris::OnActivityChosen()
{
    m_activity = RecordEditorTools::SelectedData(m_activities);
    const CProjectStore *store = CAppData::ProjectStore();
    // Selecting an activity preselects its default rate, when it has one.
    const tElement *activity = store && m_activity != -1 ? store->GetActivity(m_activity) : nullptr;
    if (activity && activity->IdTauxHoraire != -1)
        RecordEditorTools::SelectRowWithData(m_rates, activity->IdTauxHoraire, 1);
    UpdateOkState();
}

void CDlgFavoris::OnNewProject()
{
    // Reads what the lists show, so the refills after the editor keep the user's current choices
    // and not older ids.
    ReadChoices();
    CDlgForecast editor(this);
    editor.exec();
    // When the editor saved nothing, SavedId is -1 and the earlier project stays chosen.
    if (editor.SavedId() != -1)
        m_project = editor.SavedId();
    FillRates();
    FillProjects();
    // Run after the refill, so the project's default activity and rate are applied to the rebuilt
    // lists.
    OnProjectChosen();
}

void CDlgFavoris::OnNewActivity()
{
    ReadChoices();
    CDlgActivity editor(this);
    editor.LoadActivity(-1);
    editor.exec();
    // A Record Id of -1 means nothing was stored, and the earlier activity stays chosen.
    if (editor.Record().Id != -1)
        m_activity = editor.Record().Id;
    FillRates();
    FillActivities();
    OnActivityChosen();
}

void CDlgFavoris::OnNewRate()
{
    CDlgRate editor(this);
    // A rate counts as stored only when the editor was accepted and its record has an id.
    const bool stored = editor.exec() == QDialog::Accepted && editor.Record().Id != -1;
    ReadChoices();
    // A rate kept for its entries gave its place to a new one for what
    // comes, in the stored favourite too: that change is not another
    // window's.
    m_rate = stored ? editor.Record().Id : editor.RateInPlaceOf(m_rate);
    m_stored.rate = editor.RateInPlaceOf(m_stored.rate);
    FillRates();
    UpdateOkState();
}

void CDlgFavoris::OnOk()
{
    // No row chosen reads as none (-1).
    ReadChoices();
    m_title = m_titleEdit->text();
    // Back leaves the dialog open, KeepStored closes it as Rejected without writing, and KeepMine
    // goes on to the write.
    switch (CheckChangedMeanwhile()) {
    case ChangedMeanwhile::Choice::Back: return;
    case ChangedMeanwhile::Choice::KeepStored: reject(); return;
    case ChangedMeanwhile::Choice::KeepMine: break;
    }
    CBdD db;
    // m_favoriteId -1 asks for a new favourite; any other id names the one to change.
    const int result = db.AddFavorite(m_favoriteId, m_project, m_activity, m_rate, m_title);
    if (result == CBdD::FavoriteDone) {
        accept();
    } else if (result == CBdD::FavoriteExists) {
        // A duplicate favourite is refused with a message, and the dialog stays open for another
        // choice.
        RecordEditorTools::Ask(this, MessageBoxType::Ok | MessageBoxType::IconExclamation,
                               Platform::Texts::get(472), 222);
    } else {
        RecordEditorTools::ShowWriteFailure(this);
    }
}

CDlgFavoris::tStored CDlgFavoris::ReadStored() const
{
    tStored stored;
    CBdD db;
    // live records whether the row could be read. When it could not, the ids stay -1 and the title
    // stays empty.
    stored.live = db.GetFavorite(m_favoriteId, stored.project, stored.activity, stored.rate, stored.title);
    return stored;
}

QString CDlgFavoris::Describe(int project, int activity, int rate, const QString &title)
{
    QStringList parts;
    // A deleted record keeps its name, marked as deleted.
    if (const CProjectStore *store = CAppData::ProjectStore())
        parts << store->EntryProjectFullName(project) << store->EntryActivityName(activity)
              << store->EntryRateName(rate);
    if (!title.isEmpty())
        parts << title;
    // Empty names are dropped so the separator never doubles. For example, project "A", no
    // activity name, rate "R" and an empty title give "A / R".
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" / "));
}

ChangedMeanwhile::Choice CDlgFavoris::CheckChangedMeanwhile()
{
    using ChangedMeanwhile::Choice;
    // A new favourite has no stored row to compare; one that could not be
    // read at opening is told by the write.
    if (m_favoriteId == -1 || !m_stored.live)
        return Choice::KeepMine;
    const tStored now = ReadStored();
    // The comparison covers all five fields, live included, so a favourite deleted since also
    // counts as changed.
    if (now == m_stored)
        return Choice::KeepMine;
    const QString mine = Describe(m_project, m_activity, m_rate, m_title);
    // A favourite still stored shows its stored and its new description side by side; a deleted
    // one shows only the user's version.
    const Choice choice = now.live
        ? ChangedMeanwhile::Ask(this,
                                Platform::Formatter::sprintf(Platform::Texts::get(TextChanged),
                                                             {Describe(now.project, now.activity, now.rate, now.title),
                                                              mine}),
                                TextChangedButtons)
        : ChangedMeanwhile::AskDeleted(this,
                                       Platform::Formatter::sprintf(Platform::Texts::get(TextDeleted), {mine}));
    if (choice == Choice::KeepMine)
        m_stored = now;
    return choice;
}
