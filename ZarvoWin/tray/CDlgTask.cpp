/*
 * Builds the tray's dialog that starts a new running entry, fills its three lists and writes the
 * entry on OK. The constructor records the opening time and the user's database path, creates
 * widgets tagged with control numbers and translates them. It then fills the project, activity and
 * rate lists, each beginning with an undefined item whose data is -1, alongside vectors holding
 * each item's defaults. The selection handlers push those defaults down the chain (project to
 * activity and rate, activity to rate) and keep OK enabled only while something is chosen. accept
 * checks that the user is still the same, then writes through CTrayDatabase::StartTask.
 */
#include "CDlgTask.h"

#include "ApplicationImageList.h"
#include "CComboBoxSuper.h"
#include "CReadOnlyCB.h"
#include "CTransparentImage.h"
#include "CTranslationStore.h"
#include "CTrayDatabase.h"
#include "CTrayToolTip.h"
#include "CZarvoTrayApp.h"
#include "Clock.h"
#include "ContextHelp.h"
#include "HelpTopics.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "TranslateWidgets.h"
#include "TrayUserChange.h"
#include "UiUtilities.h"
#include "WidgetIds.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Tags a widget with its control number and hands it back, so a widget can be created, tagged and
// stored in one expression.
template <typename W>
W *numbered(W *widget, int id)
{
    WidgetIds::SetControlId(widget, id);
    return widget;
}

} // namespace

// m_start is the construction moment and becomes the entry's start; m_databasePath is later
// compared with the live user's path to detect a user change.
CDlgTask::CDlgTask(CZarvoTrayApp &app, QWidget *parent)
    : QDialog(parent)
    , m_app(app)
    , m_start(Platform::Clock::now())
    , m_databasePath(app.User().databasePath)
{
    // Context help comes from the button ContextHelp::AddButton puts in the bottom row, not from
    // the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_projects = numbered(new CComboBoxSuper(this), ProjectList);
    m_activities = numbered(new CReadOnlyCB(this), ActivityList);
    m_rates = numbered(new CReadOnlyCB(this), RateList);
    m_invoiced = numbered(new QCheckBox(this), Invoiced);
    m_invoiced->setLayoutDirection(Qt::RightToLeft); // "Facturée :" before its box
    m_title = numbered(new QLineEdit(this), TitleEdit);
    m_notes = numbered(new QPlainTextEdit(this), NotesEdit);
    m_notes->setTabChangesFocus(true);
    // The notes box is at least four text lines tall, and the project list at least about forty
    // average characters wide.
    m_notes->setMinimumHeight(fontMetrics().height() * 4);
    m_projects->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto *startText = numbered(new QLabel(this), StartText);
    auto *endText = numbered(new QLabel(this), EndText);
    m_warning = numbered(new CTransparentImage(this), Warning);
    m_warning->SetIcon(QIcon::fromTheme(QStringLiteral("dialog-warning")).pixmap(32, 32));
    m_warning->setFixedSize(32, 32);

    auto *grid = new QGridLayout;
    // Makes a numbered label; a buddy lets its mnemonic focus that field. The start and end labels
    // get none because their values are plain labels.
    const auto label = [this](int id, QWidget *buddy) {
        auto *l = numbered(new QLabel(this), id);
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(ProjectLabel, m_projects), 0, 0);
    grid->addWidget(m_projects, 0, 1, 1, 3);
    grid->addWidget(label(ActivityLabel, m_activities), 1, 0);
    grid->addWidget(m_activities, 1, 1, 1, 3);
    grid->addWidget(label(RateLabel, m_rates), 2, 0);
    grid->addWidget(m_rates, 2, 1, 1, 3);
    grid->addWidget(label(StartLabel, nullptr), 3, 0);
    grid->addWidget(startText, 3, 1);
    grid->addWidget(label(EndLabel, nullptr), 4, 0);
    grid->addWidget(endText, 4, 1);
    // The invoiced box shares the start row's last column; the stretch on column 2 pushes it to
    // the right edge.
    grid->addWidget(m_invoiced, 3, 3, Qt::AlignRight);
    grid->addWidget(label(TitleLabel, m_title), 5, 0);
    grid->addWidget(m_title, 5, 1, 1, 3);
    grid->addWidget(label(NotesLabel, m_notes), 6, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 6, 1, 1, 3);
    grid->setColumnStretch(2, 1);

    m_ok = numbered(new QPushButton(this), OkButton);
    m_ok->setDefault(true);
    auto *cancel = numbered(new QPushButton(this), CancelButton);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_warning);
    bottom->addStretch(1);
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    ContextHelp::Install(this, [] { return quint32(HelpTopics::TrayTaskTopic); });
    ContextHelp::AddButton(bottom, this);
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(bottom);
    // OK goes to the overridden accept, which may refuse or stay open; Cancel rejects directly.
    connect(m_ok, &QPushButton::clicked, this, &CDlgTask::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    CTranslationStore texts(app.Languages(), CTranslationStore::Program::Tray);
    // The labels and buttons were created without text, and this call runs only once they all
    // exist.
    TranslateDialogWithStore(this, texts, DialogId);
    // The picture's tip says what OK waits for.
    auto *tip = new CTrayToolTip(false, m_warning);
    // The callback always returns true, so the picture always has a tip titled with the "choose
    // one" text.
    tip->Attach(m_warning, [this](const QPoint &, tToolTipContent &content) {
        content.title = m_app.Text(TextChooseOne);
        return true;
    });

    // Only the start is shown; the end label stays empty because the entry is written with no end.
    startText->setText(app.Texts().DateText(m_start, false, true));

    // The activity and rate lists come from this database, while the projects come from the
    // application's store.
    CTrayDatabase db(m_databasePath);
    // Projects: the undefined one, then the tree with its defaults. The
    // store holds another user's projects once the user changed: the
    // items then keep the names they were listed with.
    m_projects->setIconSize(QSize(16, 16));
    m_projects->SetFullNameProvider([this](qlonglong id) {
        return m_app.User().databasePath == m_databasePath ? m_app.Store().GetProjectFullName(int(id)) : QString();
    });
    m_projects->SetShowFullName(true);
    m_projects->addItem(app.Texts().Text(TrayTexts::NoProject), -1);
    // Index 0 of each defaults vector matches the undefined item, so vector index i lines up with
    // list row i once the filled items are appended.
    m_projectActivities = {-1};
    m_projectRates = {-1};
    {
        std::vector<int> activities, rates;
        // The images must be loaded before FillProjectCombo, because its icon callback reads
        // m_images.
        FillApplicationImages(m_images);
        app.Store().FillProjectCombo(*m_projects, [this](int image) { return m_images.Icon(image); }, activities,
                                     rates);
        m_projectActivities.insert(m_projectActivities.end(), activities.begin(), activities.end());
        m_projectRates.insert(m_projectRates.end(), rates.begin(), rates.end());
    }
    // The signals are connected only after this, so filling and selecting index 0 do not run the
    // handlers.
    m_projects->setCurrentIndex(0);
    m_activities->addItem(app.Texts().Text(TrayTexts::NoActivity), -1);
    m_activityRates = {-1};
    FillActivityCombo(db, *m_activities, m_activityRates);
    m_activities->setCurrentIndex(0);
    m_rates->addItem(app.Text(TextNoRate), -1);
    FillRateCombo(db, *m_rates);
    m_rates->setCurrentIndex(0);
    // Both lists are at index 0 here, so OK starts disabled and the warning picture is shown.
    UpdateOkState();

    connect(m_projects, &QComboBox::currentIndexChanged, this, &CDlgTask::OnSelChangeProject);
    connect(m_activities, &QComboBox::currentIndexChanged, this, &CDlgTask::OnSelChangeActivity);
}

void CDlgTask::FillActivityCombo(CTrayDatabase &db, CReadOnlyCB &combo, std::vector<int> &rates)
{
    // A closed database or an empty result leaves the combo unchanged. Items are appended, so the
    // caller adds the undefined item first.
    if (!db.IsOpen())
        return;
    SQLite::MyTablePtr t = db.Database().Query(u"Select * FROM Activites where Deleted=0 order by Ordre asc, Nom asc");
    if (!t.hasRows() || !t->MoveFirst())
        return;
    do {
        combo.addItem(t->GetValue(u"Nom"), t->GetInt(u"Id"));
        // A null rate becomes 0 rather than -1, so OnSelChangeActivity will look for rate id 0 and
        // leave the rate list unchanged if none has it.
        rates.push_back(t->GetIntOr(u"IdTauxHoraire", 0));
    } while (t->MoveNext());
}

void CDlgTask::FillRateCombo(CTrayDatabase &db, CReadOnlyCB &combo) const
{
    if (!db.IsOpen())
        return;
    SQLite::MyTablePtr t = db.Database().Query(u"Select * FROM TauxHoraire where Deleted=0 order by Id");
    if (!t.hasRows() || !t->MoveFirst())
        return;
    do {
        const QString name = t->GetValue(u"Nom");
        const double value = t->GetValue(u"Valeur").toDouble();
        // A value of 50 gives name + " (" + CurrencyText(50) + ")", while a value of 0, or one
        // that does not parse, gives the name alone.
        const QString text = value == 0 ? name
                                        : name + QStringLiteral(" (") + m_app.Texts().CurrencyText(value)
                + u')';
        combo.addItem(text, t->GetInt(u"Id"));
    } while (t->MoveNext());
}

void CDlgTask::UpdateOkState()
{
    // Index 0 is the undefined item and -1 means an empty list, so only a real project or activity
    // counts.
    const bool chosen = m_projects->currentIndex() >= 1 || m_activities->currentIndex() >= 1;
    m_ok->setEnabled(chosen);
    m_warning->setVisible(!chosen);
}

void CDlgTask::SelectId(CReadOnlyCB *combo, int id)
{
    // The search starts at 1 to skip the undefined item and takes the first match; if nothing
    // matches, the selection is left as it was.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemData(i).toInt() == id) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

void CDlgTask::OnSelChangeProject()
{
    UpdateOkState();
    const int i = m_projects->currentIndex();
    if (i < 1 || size_t(i) >= m_projectActivities.size())
        return;
    // Selecting the activity fires OnSelChangeActivity at once, which applies the activity's rate.
    // The project's own rate is applied after that, so it wins.
    if (m_projectActivities[size_t(i)] != -1)
        SelectId(m_activities, m_projectActivities[size_t(i)]);
    if (m_projectRates[size_t(i)] != -1)
        SelectId(m_rates, m_projectRates[size_t(i)]);
}

void CDlgTask::OnSelChangeActivity()
{
    UpdateOkState();
    const int i = m_activities->currentIndex();
    if (i < 1 || size_t(i) >= m_activityRates.size() || m_activityRates[size_t(i)] == -1)
        return;
    SelectId(m_rates, m_activityRates[size_t(i)]);
}

void CDlgTask::accept()
{
    // accept is public and can be reached without clicking, so the rule that something must be
    // chosen is checked again here.
    if (!m_ok->isEnabled())
        return;
    tTacheFull task;
    // An empty list gives -1, and the undefined items carry -1 as their data.
    const auto id = [](const QComboBox *combo) { return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt(); };
    task.IdProjet = id(m_projects);
    task.IdActivite = id(m_activities);
    task.IdTauxHoraire = id(m_rates);
    // The entry began when the dialog opened, not at OK.
    task.Debut = m_start;
    // A zero end marks the entry as running.
    task.Fin = 0;
    task.Facture = m_invoiced->isChecked() ? 1 : 0;
    task.Title = m_title->text();
    task.Notes = m_notes->toPlainText();
    // If the tray's user changed since the dialog opened, nothing is written and the dialog closes
    // as rejected.
    if (!TrayUserChange::StillCurrent(m_app, m_databasePath, this, TrayUserChange::Undone::Start)) {
        reject();
        return;
    }
    bool ok = false;
    {
        // The scope closes the database before any message box is shown or the dialog closes.
        CTrayDatabase db(m_databasePath);
        ok = db.StartTask(task, -1, &m_cutAtStart);
    }
    if (!ok) {
        // On a failed write the dialog stays open, so the user can try again or cancel.
        RichMessageBox(MessageBoxType::IconExclamation, this, m_app.Text(TextWriteFailed), m_app.Text(TextError));
        return;
    }
    QDialog::accept();
}
