/*
 * Edits or deletes one time entry in a dialog whose two modes share one set of controls:
 * BuildControls creates them all and ApplyMode shows only the ones for the current mode. m_entry
 * is the working copy that the pickers, the combos and the texts feed. m_read and m_readLive keep
 * the version of the stored row last seen. Before anything is written, OK and Delete read the row
 * again and compare it with m_read, and they ask when it has changed. In edit mode, StoreEntry
 * then saves the entry directly, or asks CDlgInsertion how to resolve overlaps and inserts it that
 * way. In delete mode it is deleted by id.
 */
#include "CDlgTask.h"
#include "ContextHelp.h"
#include "UiUtilities.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CComboBoxSuper.h"
#include "CConfiguration.h"
#include "CDlgInsertion.h"
#include "CEditReadOnly.h"
#include "CMyDateTimeCtrl.h"
#include "CProjectStore.h"
#include "CReadOnlyCB.h"
#include "CTransparentImage.h"
#include "CWaitCursor.h"
#include "Clock.h"
#include "DateTimeTyping.h"
#include "DialogAnswers.h"
#include "EntryDialogRules.h"
#include "EntryDialogServices.h"
#include "LocalTime.h"
#include "EntryDialogWidgets.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Formatter.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "WriteFailureBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <iterator>
#include <vector>

namespace {

// The date and time formats of the pickers: the configured ones, so the
// dialog writes dates as the calendar and the toolbar do, whatever the
// system's locale.
QString PickerDateFormat()
{
    // Without a configuration the system locale's short date format is used, so the pickers can
    // still be built without application data.
    if (const CConfiguration *config = CAppData::Configuration())
        return config->Locale().dateFormat(QLocale::ShortFormat);
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

// A format with no 's' at all gets ":ss" after its last "mm". For example, "HH:mm" becomes
// "HH:mm:ss" and "h:mm AP" becomes "h:mm:ss AP". A format that has no "mm" is returned unchanged.
QString PickerTimeFormat()
{
    if (const CConfiguration *config = CAppData::Configuration())
        return config->GetTimeFormatWithSeconds();
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    if (!format.contains(u's')) {
        const qsizetype minutes = format.lastIndexOf(QStringLiteral("mm"));
        if (minutes >= 0)
            format.insert(minutes + 2, QStringLiteral(":ss"));
    }
    return format;
}

// Signals are blocked while both pickers are set, so setting them never runs UpdateState; each
// caller that needs the new instant read calls UpdateState itself.
void ShowInstant(CMyDateTimeCtrl *date, QTimeEdit *time, qint64 instant)
{
    const QDateTime local = Platform::LocalTime::toLocal(instant);
    const QSignalBlocker blockDate(date);
    const QSignalBlocker blockTime(time);
    date->setDate(local.date());
    time->setTime(local.time());
}

// The instant the pickers show; `current` when they still show it, so an
// hour the autumn change repeats keeps the instant it had.
qint64 PickedInstant(const CMyDateTimeCtrl *date, const QTimeEdit *time, qint64 current)
{
    // Compares the current instant in local time with what the pickers show; only a real
    // difference is converted again through LocalInstant.
    const QDateTime shown = Platform::LocalTime::toLocal(current);
    // A current of 0 (an end not yet read) is never kept, so the pickers are always converted for
    // it.
    if (current != 0 && shown.date() == date->date() && shown.time() == time->time())
        return current;
    return EntryDialogRules::LocalInstant(date->date(), time->time());
}


// Swallows the clicks and keys of a control that only shows a value.
class InputEater : public QObject
{
public:
    using QObject::QObject;

protected:
    // Mouse presses, releases, double clicks and key events are consumed by returning true; every
    // other event, such as painting, passes on to the control.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

// Any mode other than DeleteMode opens in edit mode. m_rowRead is set only for an entry whose Id
// is not -1, so a new entry is never checked against a stored row.
CDlgTask::CDlgTask(int mode, const tTacheFull *entry, QWidget *parent, const tTacheFull *asRead)
    : QDialog(parent)
    , m_mode(mode == DeleteMode ? DeleteMode : EditMode)
{
    if (entry) {
        m_entry = *entry;
        // What OK compares the stored row with: the row the caller read,
        // so that a change landing before this dialog opened is not taken
        // for the state the user saw.
        m_read = asRead ? *asRead : *entry;
        // The row was seen as existing; CheckChangedMeanwhile compares later reads with this.
        m_readLive = true;
        m_rowRead = m_entry.Id != -1;
    } else {
        // A new entry starts now and runs, because a Fin of 0 means it has no end.
        m_entry.Debut = Platform::Clock::now();
        m_entry.Fin = 0;
    }
    // m_hadEnd keeps the state at opening, even after the user gives or removes an end; ApplyMode
    // uses it to decide whether the start's "Maintenant" button is shown.
    m_hasEnd = m_entry.Fin != 0;
    m_hadEnd = m_hasEnd;
    BuildControls();
    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);

    // Both start pickers show the start; the end pickers show the end, or
    // now for a running entry, ready for when it gets one.
    ShowInstant(m_startDate, m_startTime, m_entry.Debut);
    // The end pickers of a running entry show now, so that "give end" or a switch to an end starts
    // from a sensible value.
    ShowInstant(m_endDate, m_endTime, m_hasEnd ? m_entry.Fin : Platform::Clock::now());
    ShowEndGroup(m_hasEnd);

    // Each fill selects the id given; the three ids are then read back from the combos, so m_entry
    // holds exactly what they show.
    m_combos.FillProjects(m_entry.IdProjet);
    m_combos.FillActivities(m_entry.IdActivite);
    m_combos.FillRates(m_entry.IdTauxHoraire);
    // A deleted record the entry is booked to stays selected, named as
    // deleted, and so does one no row holds any more: OK keeps the booking
    // unless another record was chosen.
    m_entry.IdProjet = m_combos.ProjectId();
    m_entry.IdActivite = m_combos.ActivityId();
    m_entry.IdTauxHoraire = m_combos.RateId();

    m_title->setText(m_entry.Title);
    m_notes->setPlainText(m_entry.Notes);
    m_invoiced->setChecked(m_entry.Facture != 0);

    // UpdateState(false) uses the instants in m_entry as they are, without reading them back from
    // the pickers the constructor has just set.
    ApplyMode();
    UpdateState(false);
}

// Same as the three-argument form with EditMode.
CDlgTask::CDlgTask(const tTacheFull *entry, QWidget *parent, const tTacheFull *asRead)
    : CDlgTask(EditMode, entry, parent, asRead)
{
}

CDlgTask::~CDlgTask() = default;

// When a DialogAnswers<CDlgTask> is active, it gives the result without the dialog being shown
// modally; otherwise the dialog runs normally.
int CDlgTask::exec()
{
    if (DialogAnswers<CDlgTask> *answers = DialogAnswers<CDlgTask>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

// Looks up a child by the number that Numbered gave it when it was built.
QWidget *CDlgTask::Control(int id) const
{
    return FindControl(this, id);
}

void CDlgTask::BuildControls()
{
    auto label = [this](int id) { return Numbered(new QLabel(this), id); };
    auto button = [this](int id) {
        QPushButton *b = Numbered(new QPushButton(this), id);
        // Not auto-default, so Enter always reaches the dialog's default button (OK or Delete) and
        // never the push button that has focus.
        b->setAutoDefault(false);
        return b;
    };
    auto readOnly = [this](int id) {
        CEditReadOnly *edit = Numbered(new CEditReadOnly(this), id);
        edit->setReadOnly(true);
        return edit;
    };

    // The question band of delete mode.
    m_questionIcon = MakeQuestionIcon(this);
    m_questionText = label(IdQuestionText);
    m_questionText->setWordWrap(true);
    auto *question = new QHBoxLayout;
    question->addWidget(m_questionIcon, 0, Qt::AlignTop);
    question->addWidget(m_questionText, 1);

    m_project = Numbered(new CComboBoxSuper(this), IdProject);
    m_activity = Numbered(new CReadOnlyCB(this), IdActivity);
    m_rate = Numbered(new CReadOnlyCB(this), IdRate);
    // m_combos drives the three record combos together: it fills them and applies the project and
    // activity rules between them.
    m_combos = EntryRecordCombos(m_project, m_activity, m_rate);
    SetUpRecordCombos(m_project, m_activity, m_rate);
    m_addProject = button(IdAddProject);
    m_addActivity = button(IdAddActivity);
    m_addRate = button(IdAddRate);
    m_projectName = readOnly(IdProjectName);
    m_activityName = readOnly(IdActivityName);
    m_rateName = readOnly(IdRateName);

    m_startDate = Numbered(new CMyDateTimeCtrl(this), IdStartDate);
    m_startTime = Numbered(new QTimeEdit(this), IdStartTime);
    m_endDate = Numbered(new CMyDateTimeCtrl(this), IdEndDate);
    m_endTime = Numbered(new QTimeEdit(this), IdEndTime);
    for (CMyDateTimeCtrl *date : {m_startDate, m_endDate})
        date->setDisplayFormat(PickerDateFormat());
    for (QTimeEdit *time : {m_startTime, m_endTime}) {
        time->setDisplayFormat(PickerTimeFormat());
        DateTimeTyping::Install(time);
    }
    m_startNow = button(IdStartNow);
    m_endNow = button(IdEndNow);
    m_makeRunning = button(IdMakeRunning);
    m_giveEnd = button(IdGiveEnd);
    m_runningText = label(IdRunningText);
    m_startText = readOnly(IdStartText);
    m_endText = readOnly(IdEndText);

    m_invoiced = Numbered(new QCheckBox(this), IdInvoiced);
    // The text stands before the box, as the labels of the other fields.
    m_invoiced->setLayoutDirection(Qt::RightToLeft);
    m_title = Numbered(new CEditReadOnly(this), IdTitle);
    m_notes = Numbered(new QPlainTextEdit(this), IdNotes);
    m_notes->setTabChangesFocus(true);
    // At least four lines of notes stay visible however small the dialog is made.
    m_notes->setMinimumHeight(m_notes->fontMetrics().lineSpacing() * 4);

    m_noRecordWarning = MakeWarningImage(this, IdNoRecordWarning, 370);
    m_endWarning = MakeWarningImage(this, IdEndWarning, 371);

    m_ok = Numbered(new QPushButton(this), IdOk);
    m_ok->setDefault(true);
    m_cancel = button(IdCancel);
    m_delete = button(IdDelete);
    m_delete->setIcon(ThemeIcon("edit-delete"));

    // Fields in a grid: label, then the field with its button at the
    // right, then the warning.
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // Puts the label in column 0 and the fields in one row in column 1. A stretch goes before the
    // field whose index equals stretchAt; -1 matches none, so nothing is pushed right. Start uses
    // 3, which pushes m_startNow to the right edge; end uses 6, which does the same for m_endNow.
    auto fieldRow = [&](int row, int labelId, std::initializer_list<QWidget *> fields, int stretchAt) {
        grid->addWidget(label(labelId), row, 0);
        auto *box = new QHBoxLayout;
        int index = 0;
        for (QWidget *field : fields) {
            if (index++ == stretchAt)
                box->addStretch(1);
            box->addWidget(field);
        }
        grid->addLayout(box, row, 1);
    };
    // A combo, or its name in delete mode, takes the free width.
    fieldRow(0, IdProjectLabel, {m_project, m_projectName, m_addProject}, -1);
    fieldRow(1, IdActivityLabel, {m_activity, m_activityName, m_addActivity}, -1);
    fieldRow(2, IdRateLabel, {m_rate, m_rateName, m_addRate}, -1);
    // Expanding horizontally, these fields take the width the stretch would otherwise get; only
    // one of each pair is visible in a given mode.
    for (QWidget *w : std::initializer_list<QWidget *>{m_project, m_activity, m_rate, m_projectName, m_activityName,
                                                       m_rateName, m_startText, m_endText})
        w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
    fieldRow(3, IdStartLabel, {m_startDate, m_startTime, m_startText, m_startNow}, 3);
    fieldRow(4, IdEndLabel, {m_endDate, m_endTime, m_makeRunning, m_runningText, m_giveEnd, m_endText, m_endNow}, 6);
    // The warning about missing records spans the project and activity rows in the third column.
    grid->addWidget(m_noRecordWarning, 0, 2, 2, 1, Qt::AlignVCenter);
    grid->addWidget(m_endWarning, 4, 2);
    grid->addWidget(m_invoiced, 5, 0, Qt::AlignLeft);
    grid->addWidget(label(IdTitleLabel), 6, 0);
    grid->addWidget(m_title, 6, 1);
    grid->addWidget(label(IdNotesLabel), 7, 0, Qt::AlignTop);
    grid->addWidget(m_notes, 7, 1);
    // Only the notes row grows when the dialog gets taller.
    grid->setRowStretch(7, 1);

    auto *buttons = ButtonRow({m_delete, m_ok, m_cancel});

    ContextHelp::AddButton(buttons, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(question);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // The dialog cannot be shrunk below what its visible controls need, and it grows when hidden
    // controls appear.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // The keyboard goes through the fields row by row.
    QWidget *order[] = {m_project,   m_addProject, m_activity, m_addActivity, m_rate,     m_addRate,
                        m_startDate, m_startTime,  m_startNow, m_endDate,     m_endTime,  m_makeRunning,
                        m_giveEnd,   m_endNow,     m_invoiced, m_title,       m_notes,    m_delete,
                        m_ok,        m_cancel};
    // Each pair links one control to the next, building a single chain; controls hidden in the
    // current mode are skipped when tabbing.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // activated fires only on a user's pick, so the fills and rule changes made in code do not run
    // these handlers again.
    connect(m_project, &QComboBox::activated, this, [this] { OnProjectSelected(); });
    connect(m_activity, &QComboBox::activated, this, [this] { OnActivitySelected(); });
    connect(m_rate, &QComboBox::activated, this, [this] { OnRateSelected(); });
    connect(m_addProject, &QPushButton::clicked, this, [this] { OnAddProject(); });
    connect(m_addActivity, &QPushButton::clicked, this, [this] { OnAddActivity(); });
    connect(m_addRate, &QPushButton::clicked, this, [this] { OnAddRate(); });
    for (CMyDateTimeCtrl *date : {m_startDate, m_endDate})
        connect(date, &QDateEdit::dateChanged, this, [this] { UpdateState(true); });
    for (QTimeEdit *time : {m_startTime, m_endTime})
        connect(time, &QTimeEdit::timeChanged, this, [this] { UpdateState(true); });
    // ShowInstant blocks the pickers' signals, so the new start is read into m_entry explicitly.
    connect(m_startNow, &QPushButton::clicked, this, [this] {
        ShowInstant(m_startDate, m_startTime, Platform::Clock::now());
        UpdateState(true);
    });
    connect(m_endNow, &QPushButton::clicked, this, [this] {
        ShowInstant(m_endDate, m_endTime, Platform::Clock::now());
        UpdateState(true);
    });
    connect(m_giveEnd, &QPushButton::clicked, this, [this] { OnGiveEnd(); });
    connect(m_makeRunning, &QPushButton::clicked, this, [this] { OnMakeRunning(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
}

// Also records in m_hasEnd whether the entry has an end. In edit mode, an entry with an end shows
// the end pickers with "running" and "now", and a running one shows the running text with "give
// end". In delete mode both groups stay hidden; the end text set by ApplyMode shows instead.
void CDlgTask::ShowEndGroup(bool hasEnd)
{
    m_hasEnd = hasEnd;
    const bool edit = m_mode == EditMode;
    const std::initializer_list<QWidget *> withEnd{m_endDate, m_endTime, m_makeRunning, m_endNow};
    const std::initializer_list<QWidget *> running{m_runningText, m_giveEnd};
    // What goes away first: a layout that saw both states at once would
    // widen the dialog for good.
    for (QWidget *w : hasEnd && edit ? running : withEnd)
        w->setVisible(false);
    if (!edit) {
        for (QWidget *w : running)
            w->setVisible(false);
        return;
    }
    for (QWidget *w : hasEnd ? withEnd : running)
        w->setVisible(true);
}

// Hides the other mode's controls before showing this mode's controls, for the same reason as in
// ShowEndGroup.
void CDlgTask::ApplyMode()
{
    const bool edit = m_mode == EditMode;
    const EntryDialogServices &services = EntryDialogServices::Registered();
    const std::initializer_list<QWidget *> editing{m_project, m_activity, m_rate, m_addProject, m_addActivity,
                                                   m_addRate, m_startDate, m_startTime, m_startNow, m_ok};
    const std::initializer_list<QWidget *> deleting{m_questionIcon, m_questionText, m_projectName, m_activityName,
                                                    m_rateName, m_startText, m_endText, m_delete};
    for (QWidget *w : edit ? deleting : editing)
        w->setVisible(false);
    for (QWidget *w : edit ? editing : deleting)
        w->setVisible(true);
    // The start's "Maintenant" only for an entry that had an end.
    m_startNow->setVisible(edit && m_hadEnd);
    // Each add button works only when a service is registered that can create that kind of record.
    m_addProject->setEnabled(bool(services.newProject));
    m_addActivity->setEnabled(bool(services.newActivity));
    m_addRate->setEnabled(bool(services.newRate));
    // Run again now that the mode is known, so delete mode hides both end groups.
    ShowEndGroup(m_hasEnd);
    if (edit) {
        m_ok->setDefault(true);
        m_project->setFocus();
        return;
    }
    // The delete view shows the entry as read-only texts, the names taken from the filled combos.
    ShowDeletedEntry();
    m_title->setReadOnly(true);
    m_notes->setReadOnly(true);
    // No warnings in delete mode: their column goes.
    for (QWidget *warning : {static_cast<QWidget *>(m_noRecordWarning), static_cast<QWidget *>(m_endWarning)}) {
        QSizePolicy policy = warning->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        warning->setSizePolicy(policy);
    }
    // The invoiced box shows the flag and takes no click.
    m_invoiced->installEventFilter(new InputEater(m_invoiced));
    m_invoiced->setFocusPolicy(Qt::NoFocus);
    m_ok->setDefault(false);
    // Enter deletes in this mode; OK is hidden.
    m_delete->setDefault(true);
    m_delete->setFocus();
}

void CDlgTask::ShowDeletedEntry()
{
    // The combos' current texts are used, so a deleted record appears under the name the combos
    // gave it.
    m_projectName->setText(m_project->currentText());
    m_activityName->setText(m_activity->currentText());
    m_rateName->setText(m_rate->currentText());
    m_startText->setText(EntryDateTimeText(m_entry.Debut));
    // An entry with a Fin of 0 gets a fixed text instead of a date.
    m_endText->setText(m_entry.Fin == 0 ? Platform::Texts::get(252) : EntryDateTimeText(m_entry.Fin));
}

// With readPickers, the start and end are read back from the pickers; a running entry keeps Fin at
// 0. EntryDialogRules decides the warnings and whether OK is enabled from the project, the
// activity and the two instants. The warnings appear only in edit mode.
void CDlgTask::UpdateState(bool readPickers)
{
    if (readPickers) {
        m_entry.Debut = PickedInstant(m_startDate, m_startTime, m_entry.Debut);
        m_entry.Fin = m_hasEnd ? PickedInstant(m_endDate, m_endTime, m_entry.Fin) : 0;
    }
    const EntryDialogRules::tTaskState state = EntryDialogRules::TaskState(
        m_combos.ProjectId(), m_combos.ActivityId(), m_entry.Debut, m_entry.Fin, m_hasEnd);
    const bool edit = m_mode == EditMode;
    m_noRecordWarning->setVisible(edit && state.noRecordWarning);
    m_endWarning->setVisible(edit && state.endWarning);
    m_ok->setEnabled(state.okEnabled);
}

void CDlgTask::OnProjectSelected()
{
    m_entry.IdProjet = m_combos.ProjectId();
    // The project rule may change the activity; the rate is read back afterwards, so m_entry
    // follows whatever the combos show.
    if (m_combos.ApplyProjectRule(m_entry.IdProjet, true))
        m_entry.IdActivite = m_combos.ActivityId();
    m_entry.IdTauxHoraire = m_combos.RateId();
    UpdateState(false);
}

void CDlgTask::OnActivitySelected()
{
    m_entry.IdActivite = m_combos.ActivityId();
    m_combos.ApplyActivityRule(m_entry.IdActivite);
    m_entry.IdTauxHoraire = m_combos.RateId();
    UpdateState(false);
}

void CDlgTask::OnRateSelected()
{
    // The rate does not count in TaskState, so no update of the state is needed.
    m_entry.IdTauxHoraire = m_combos.RateId();
}

void CDlgTask::OnAddProject()
{
    const EntryDialogServices &services = EntryDialogServices::Registered();
    if (!services.newProject)
        return;
    // The service gives the new record's id, or -1 when nothing was created; the combos are
    // refilled in either case, and the booking is kept on -1.
    const int id = services.newProject();
    if (id != -1)
        m_entry.IdProjet = id;
    m_combos.FillRates(m_entry.IdTauxHoraire);
    m_combos.FillProjects(m_entry.IdProjet);
    m_entry.IdProjet = m_combos.ProjectId();
    if (m_combos.ApplyProjectRule(m_entry.IdProjet, true))
        m_entry.IdActivite = m_combos.ActivityId();
    m_entry.IdTauxHoraire = m_combos.RateId();
    UpdateState(true);
}

void CDlgTask::OnAddActivity()
{
    const EntryDialogServices &services = EntryDialogServices::Registered();
    if (!services.newActivity)
        return;
    const int id = services.newActivity();
    if (id != -1)
        m_entry.IdActivite = id;
    m_combos.FillRates(m_entry.IdTauxHoraire);
    // The combo is refilled around the new or unchanged activity; then the activity rule runs as
    // if it had been picked.
    m_combos.FillActivities(m_entry.IdActivite);
    m_entry.IdActivite = m_combos.ActivityId();
    m_combos.ApplyActivityRule(m_entry.IdActivite);
    m_entry.IdTauxHoraire = m_combos.RateId();
    UpdateState(true);
}

void CDlgTask::OnAddRate()
{
    const EntryDialogServices &services = EntryDialogServices::Registered();
    if (!services.newRate)
        return;
    const int id = services.newRate();
    // On -1 the rate booked so far stays selected after the refill.
    if (id != -1)
        m_entry.IdTauxHoraire = id;
    m_combos.FillRates(m_entry.IdTauxHoraire);
    m_entry.IdTauxHoraire = m_combos.RateId();
}

void CDlgTask::OnGiveEnd()
{
    // The end pickers are shown proposing an end for the entry's start at the current time, with
    // their signals blocked.
    ShowInstant(m_endDate, m_endTime, EntryDialogRules::ProposedEnd(m_entry.Debut, Platform::Clock::now()));
    // A Fin of 0 never matches in PickedInstant, so UpdateState takes the end freshly from the
    // pickers.
    m_entry.Fin = 0; // read from the pickers below
    ShowEndGroup(true);
    UpdateState(true);
    m_endTime->setFocus();
}

void CDlgTask::OnMakeRunning()
{
    // UpdateState then sets Fin to 0, because the entry no longer has an end.
    ShowEndGroup(false);
    UpdateState(true);
    m_giveEnd->setFocus();
}

void CDlgTask::OnOk()
{
    // Also guards direct calls made while the button is hidden (delete mode) or disabled.
    if (m_mode != EditMode || !m_ok->isEnabled())
        return;
    // The typed fields go into the working copy first; if the check below keeps the stored row,
    // they are replaced by it.
    m_entry.Facture = m_invoiced->isChecked() ? 1 : 0;
    m_entry.Title = m_title->text();
    m_entry.Notes = m_notes->toPlainText();
    // A running entry has used its time up to now: one that would start
    // later books time not worked yet. The user moves its start or gives it
    // an end; nothing typed is lost.
    if (!m_hasEnd && m_entry.Debut > Platform::Clock::now()) {
        RichMessageBox(MessageBoxType::IconExclamation, this,
                       Platform::Formatter::sprintf(Platform::Texts::get(TextRunningFromLater),
                                                    {EntryDateTimeText(m_entry.Debut)}),
                       Platform::Texts::get(173));
        m_startTime->setFocus();
        return;
    }
    // The check runs before the overlap search, so the user decides which version is stored before
    // being asked how it should fit.
    switch (CheckChangedMeanwhile()) {
    case ChangedMeanwhile::Choice::Back: return;
    case ChangedMeanwhile::Choice::KeepStored: EndWithStored(); return;
    case ChangedMeanwhile::Choice::KeepMine: break;
    }
    switch (StoreEntry()) {
    case Stored::Written: accept(); break;
    case Stored::KeptStored: EndWithStored(); break;
    case Stored::NotWritten: break;
    }
}

// After CheckChangedMeanwhile, m_readLive says whether the row still exists; when it does, m_entry
// has become the stored row, so the caller receives it through an accepted dialog.
void CDlgTask::EndWithStored()
{
    // Nothing is written: the stored entry is given back, or none when it
    // was deleted.
    if (m_readLive)
        accept();
    else
        reject();
}

// NeedsSeconds looks at all four instants of both versions to decide whether each instant is
// written with seconds. With records, the project, activity, rate and title follow the times;
// empty parts are dropped, so an entry with no title reads as project / activity / rate.
QString CDlgTask::VersionText(const tTacheFull &entry, const tTacheFull &other, bool withRecords) const
{
    using EntryDialogRules::NeedsSeconds;
    const std::vector<qint64> shown{entry.Debut, entry.Fin, other.Debut, other.Fin};
    const QString start = EntryDateTimeText(entry.Debut, NeedsSeconds(entry.Debut, shown));
    const QString end =
        entry.Fin == 0 ? Platform::Texts::get(252) : EntryDateTimeText(entry.Fin, NeedsSeconds(entry.Fin, shown));
    if (!withRecords)
        return Platform::Formatter::sprintf(Platform::Texts::get(TextVersion), {start, end});
    QStringList parts;
    if (const CProjectStore *store = CAppData::ProjectStore()) {
        // A deleted record keeps its name, marked as deleted.
        parts << store->EntryProjectFullName(entry.IdProjet) << store->EntryActivityName(entry.IdActivite)
              << store->EntryRateName(entry.IdTauxHoraire);
    }
    parts << entry.Title;
    parts.removeAll(QString());
    return Platform::Formatter::sprintf(Platform::Texts::get(TextVersionWithRecords),
                                        {start, end, parts.join(QStringLiteral(" / "))});
}

// Returns false when the read failed; live is true when the row with the entry's id still exists.
bool CDlgTask::ReadStoredRow(tTacheFull &stored, bool &live) const
{
    CBdD db;
    bool failed = true;
    live = db.GetTimeEntry(stored, m_entry.Id, &failed);
    return !failed;
}

// An entry never read, or a row that cannot be read, goes ahead with the user's version. Nothing
// is asked when the row exists as before and equals m_read, or is gone both then and now.
// Otherwise the user chooses: a changed row shows the stored version next to the user's version,
// and a deleted row shows the user's version alone.
ChangedMeanwhile::Choice CDlgTask::CheckChangedMeanwhile()
{
    using ChangedMeanwhile::Choice;
    if (!m_rowRead)
        return Choice::KeepMine;
    // The whole row, not its stamp alone: two writes within one second
    // leave the same stamp.
    tTacheFull stored;
    bool live = false;
    if (!ReadStoredRow(stored, live))
        return Choice::KeepMine;
    if (live == m_readLive && (!live || stored == m_read))
        return Choice::KeepMine;
    Choice choice = Choice::Back;
    if (live) {
        // The records and title appear in the two versions only when they differ from what the
        // user has; otherwise the times alone are compared.
        const bool records = stored.IdProjet != m_entry.IdProjet || stored.IdActivite != m_entry.IdActivite
            || stored.IdTauxHoraire != m_entry.IdTauxHoraire || stored.Title != m_entry.Title;
        choice = ChangedMeanwhile::Ask(this,
                                       Platform::Formatter::sprintf(Platform::Texts::get(TextChanged),
                                                                    {VersionText(stored, m_entry, records),
                                                                     VersionText(m_entry, stored, records)}),
                                       TextChangedButtons);
    } else {
        choice = ChangedMeanwhile::AskDeleted(
            this, Platform::Formatter::sprintf(Platform::Texts::get(TextDeleted),
                                               {VersionText(m_entry, m_entry, false)}));
    }
    // Back leaves m_read unchanged, so the next OK asks again about the same change.
    if (choice == Choice::Back)
        return choice;
    // Decided on: the next check asks only when the row changes again
    // (the overlap question cancelled, then OK once more).
    m_read = stored;
    m_readLive = live;
    // Keeping a row that was deleted leaves m_entry as it is; EndWithStored then rejects the
    // dialog.
    if (choice == Choice::KeepStored && live)
        m_entry = stored;
    return choice;
}

// FindOverlappingEntries returns true when nothing overlaps. A false with a list of overlaps leads
// to the question, and a false with an empty list is a read failure. The record written is a copy,
// and it is committed to m_entry only after a successful write.
CDlgTask::Stored CDlgTask::StoreEntry()
{
    // The working copy keeps what the user entered until a write landed.
    tTacheFull record = m_entry;
    std::vector<tTacheFull> overlaps;
    bool free = false;
    {
        CBdD db;
        free = db.FindOverlappingEntries(record, overlaps);
    }
    if (!free && overlaps.empty()) {
        // The overlaps could not be read: nothing is written.
        ShowEntryWriteFailure(this);
        return Stored::NotWritten;
    }
    bool stored = false;
    if (free) {
        const CWaitCursor wait;
        CBdD db;
        stored = db.SaveTimeEntry(record);
    } else {
        // Without the apply-to-next box: only this one entry is stored.
        CDlgInsertion question(false, this);
        question.SetEntries(overlaps);
        if (question.exec() != QDialog::Accepted)
            return Stored::NotWritten;
        // The question may have stayed open while the other program wrote
        // the entry.
        switch (CheckChangedMeanwhile()) {
        case ChangedMeanwhile::Choice::Back: return Stored::NotWritten;
        case ChangedMeanwhile::Choice::KeepStored: return Stored::KeptStored;
        case ChangedMeanwhile::Choice::KeepMine: break;
        }
        const CWaitCursor wait;
        CBdD db;
        // The method the user chose in the question decides how the overlaps are resolved.
        stored = db.InsertTimeEntry(record, question.StoreMethod());
    }
    if (!stored) {
        ShowEntryWriteFailure(this);
        return Stored::NotWritten;
    }
    // The working copy takes whatever the write left in the record.
    m_entry = record;
    return Stored::Written;
}

// An entry never read, or a failed read, deletes as asked. A row that is gone reports Gone, and an
// unchanged row deletes. A changed row asks yes or no, and the dialog is refreshed to the stored
// row whatever the answer is.
CDlgTask::DeleteCheck CDlgTask::CheckBeforeDelete()
{
    if (!m_rowRead)
        return DeleteCheck::Delete;
    tTacheFull stored;
    bool live = false;
    if (!ReadStoredRow(stored, live))
        return DeleteCheck::Delete;
    if (!live)
        return DeleteCheck::Gone;
    if (stored == m_read)
        return DeleteCheck::Delete;
    // Compared with m_read rather than m_entry, because nothing can be edited in delete mode.
    const bool records = stored.IdProjet != m_read.IdProjet || stored.IdActivite != m_read.IdActivite
        || stored.IdTauxHoraire != m_read.IdTauxHoraire || stored.Title != m_read.Title;
    const int answer = RichMessageBox(
        MessageBoxType::YesNo | MessageBoxType::IconExclamation, this,
        Platform::Formatter::sprintf(Platform::Texts::get(TextDeleteChanged),
                                     {VersionText(stored, m_read, records), VersionText(m_read, stored, records)}),
        Platform::Texts::get(166));
    // Decided on: the dialog shows the entry as it is now, and a second
    // "Supprimer" deletes that one unless it changes again.
    m_read = stored;
    // The combos are refilled, so ShowDeletedEntry names the stored row's records.
    m_entry = stored;
    m_combos.FillProjects(m_entry.IdProjet);
    m_combos.FillActivities(m_entry.IdActivite);
    m_combos.FillRates(m_entry.IdTauxHoraire);
    m_title->setText(m_entry.Title);
    m_notes->setPlainText(m_entry.Notes);
    m_invoiced->setChecked(m_entry.Facture != 0);
    ShowDeletedEntry();
    return answer == MessageBoxAnswer::Yes ? DeleteCheck::Delete : DeleteCheck::Back;
}

void CDlgTask::OnDelete()
{
    // Guards direct calls while the dialog is in edit mode.
    if (m_mode != DeleteMode)
        return;
    switch (CheckBeforeDelete()) {
    case DeleteCheck::Back: return;
    case DeleteCheck::Gone: accept(); return; // deleted already, as asked
    case DeleteCheck::Delete: break;
    }
    bool deleted = false;
    {
        const CWaitCursor wait;
        CBdD db;
        // Only the id is used, so the row deleted is the one most recently confirmed by
        // CheckBeforeDelete.
        deleted = db.DeleteTimeEntry(m_entry.Id);
    }
    // On failure the dialog stays open, so the user can try again or cancel.
    if (!deleted) {
        ShowEntryWriteFailure(this);
        return;
    }
    accept();
}
