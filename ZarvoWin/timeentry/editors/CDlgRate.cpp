/*
 * Edits one rate record (name, comment, amount per hour) and writes it through CBdD. ShowRecord
 * puts m_record into the controls and ReadControls reads them back. Both save buttons then check
 * the name and, for a new record, look for a rate with the same name before calling Store. Store
 * may ask, through AskNewValue, whether a changed amount already in use replaces the old one or is
 * saved as a successor rate. Successors are remembered in order so that RateInPlaceOf can follow a
 * chain; Save keeps the dialog open with a blank record, while Save and close accepts it.
 */
#include "CDlgRate.h"
#include "tRate.h"
#include "UiUtilities.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CMyEdit.h"
#include "CProjectStore.h"
#include "ContextHelp.h"
#include "CWaitCursor.h"
#include "DialogAnswers.h"
#include "EntryDialogWidgets.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RecordEditorServices.h"
#include "RecordEditorTools.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "TranslateWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>


namespace {

constexpr int HelpTopic = 200;
constexpr int ConfirmationCaption = 166;

// An amount per hour as the rates list shows it ("90,00 €").
QString amountText(float value)
{
    // Without a project store, the amount is formatted by a default-constructed context.
    const CProjectStore *store = CAppData::ProjectStore();
    return store ? store->Context().FormatCurrency(double(value)) : tProjectContext().FormatCurrency(double(value));
}

// The value as the database keeps it: two decimals.
QString storedText(float value)
{
    // Amounts are compared in this form: 90.004 and 90.001 both give "90.00", so such a change
    // asks nothing.
    return Platform::Formatter::sprintf(u"%0.2f", {double(value)});
}

} // namespace

CDlgRate::CDlgRate(QWidget *parent)
    : QDialog(parent)
{
    // Id -1 marks a record not yet in the database; ShowRecord and both save paths rely on it.
    m_record.Id = -1;
    m_record.Nom.clear();
    m_record.Commentaire.clear();
    m_record.Valeur = 0.0f;

    m_name = Numbered(new QLineEdit(this), IdName);
    m_name->setMaxLength(tRate::MaxNameLength);
    m_comment = Numbered(new QLineEdit(this), IdComment);
    m_value = Numbered(new CMyEdit(this), IdValue);
    m_value->SetNumberMode(false);
    m_value->SetShowZero(true);
    // The name field is at least 36 average characters wide and the amount field at most 14.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 36);
    m_value->setMaximumWidth(m_value->fontMetrics().averageCharWidth() * 14);

    auto *grid = new QGridLayout;
    grid->addWidget(Numbered(new QLabel(this), IdNameLabel), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(Numbered(new QLabel(this), IdCommentLabel), 1, 0);
    grid->addWidget(m_comment, 1, 1);
    grid->addWidget(Numbered(new QLabel(this), IdValueLabel), 2, 0);
    grid->addWidget(m_value, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    m_save = Numbered(new QPushButton(this), IdSave);
    m_save->setAutoDefault(false);
    m_saveClose = Numbered(new QPushButton(this), IdSaveClose);
    // Enter triggers Save and close; the other buttons are kept from becoming the default when
    // they take focus.
    m_saveClose->setDefault(true);
    auto *close = Numbered(new QPushButton(this), IdClose);
    close->setAutoDefault(false);
    auto *buttons = ButtonRow({m_save, m_saveClose, close});
    ContextHelp::AddButton(buttons, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    // The dialog cannot be shrunk below what the layout needs.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_saveClose, &QPushButton::clicked, this, [this] { OnSaveClose(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Rates are explained with the activities they are given to.
    ContextHelp::Install(this, [] { return quint32(HelpTopic); });

    // Texts are set before ShowRecord fills the fields.
    TranslateDialog(this, DialogId);
    ShowRecord();
}

void CDlgRate::LoadRate(int id)
{
    // -1 resets to a blank new rate; any other id is read from the database.
    if (id == -1) {
        m_record.Id = -1;
        m_record.Nom.clear();
        m_record.Commentaire.clear();
        m_record.Valeur = 0.0f;
    } else {
        CBdD db;
        db.GetRate(m_record, id, true);
    }
    ShowRecord();
}

int CDlgRate::exec()
{
    // When test answers are registered, the dialog is answered without being shown.
    if (DialogAnswers<CDlgRate> *answers = DialogAnswers<CDlgRate>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

void CDlgRate::ShowRecord()
{
    // The plain Save button, which keeps the dialog open for the next rate, is offered only for a
    // new record.
    m_save->setVisible(m_record.Id == -1);
    m_name->setText(m_record.Nom);
    m_comment->setText(m_record.Commentaire);
    m_value->SetDoubleValue(u"%g", double(m_record.Valeur));
    m_name->setFocus();
}

float CDlgRate::ReadValue(const CMyEdit *edit)
{
    // Non-finite or out-of-range input becomes 0: 1e39 gives 0.0f.
    const double value = edit->GetDoubleValue();
    // A value a float cannot hold would be written as "inf".
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

void CDlgRate::ReadControls()
{
    m_record.Nom = m_name->text();
    m_record.Commentaire = m_comment->text();
    m_record.Valeur = ReadValue(m_value);
}

int CDlgRate::RateInPlaceOf(int id) const
{
    // In order: a rate made in place of one may itself have been replaced.
    for (const auto &[kept, made] : m_successors) {
        // With the pairs (5, 8) then (8, 12), id 5 becomes 8 at the first pair and 12 at the
        // second; an id never replaced comes back unchanged.
        if (kept == id)
            id = made;
    }
    return id;
}

CDlgRate::Stored CDlgRate::AskNewValue(bool &successor)
{
    successor = false;
    // A new rate prices nothing yet.
    if (m_record.Id == -1)
        return Stored::Done;
    // Reads the stored record, how many entries use it and how many of those are invoiced.
    tElement stored;
    int entries = 0;
    int invoiced = 0;
    {
        CBdD db;
        if (!db.GetRate(stored, m_record.Id, true) || !db.GetRateUse(m_record.Id, entries, invoiced)) {
            RecordEditorTools::ShowWriteFailure(this);
            return Stored::Failed;
        }
    }
    // Nothing is asked when no entry uses the rate or the amount is unchanged at two decimals.
    if (entries == 0 || storedText(stored.Valeur) == storedText(m_record.Valeur))
        return Stored::Done;

    MessageBoxParams params;
    InitMessageBoxParams(params);
    params.customButtonsId = TextNewValueButtons;
    // The third button goes back to the dialog, as Escape does.
    params.customEscape = 3;
    const QString text = Platform::Formatter::message(
        Platform::Texts::get(TextNewValue), {stored.Nom, amountText(stored.Valeur), amountText(m_record.Valeur),
                                             entries, invoiced, m_record.Nom});
    // Enter keeps what was billed: the new rate is the default answer.
    const int answer = RichMessageBox(MessageBoxType::IconQuestion | MessageBoxType::DefaultButton2, this, text,
                                      Platform::Texts::get(ConfirmationCaption), &params);
    switch (answer) {
    // First button: the existing rate takes the new amount; second: a successor rate is made and
    // the old one is kept.
    case MessageBoxAnswer::Custom1: return Stored::Done;
    case MessageBoxAnswer::Custom1 + 1: successor = true; return Stored::Done;
    default: return Stored::Back;
    }
}

CDlgRate::Stored CDlgRate::Store(int idBefore)
{
    bool successor = false;
    const Stored asked = AskNewValue(successor);
    // Going back undoes the id that a duplicate-name answer set, so a record that was new is new
    // again.
    if (asked == Stored::Back)
        m_record.Id = idBefore;
    if (asked != Stored::Done)
        return asked;
    const int keptId = m_record.Id;
    bool saved;
    {
        CWaitCursor wait;
        CBdD db;
        // A successor save writes the record as a new rate tied to keptId; otherwise the rate is
        // written in place.
        saved = successor ? db.SaveSuccessorRate(keptId, m_record) : db.SaveRate(m_record);
    }
    if (!saved) {
        RecordEditorTools::ShowWriteFailure(this);
        return Stored::Failed;
    }
    // The record's id after the save is recorded as the rate made in place of keptId.
    if (successor)
        m_successors.emplace_back(keptId, m_record.Id);
    const RecordEditorServices &services = RecordEditorServices::Registered();
    // Lets other views reload their rates when a handler is registered.
    if (services.reloadRates)
        services.reloadRates();
    return Stored::Done;
}

void CDlgRate::OnSaveClose()
{
    ReadControls();
    if (m_record.Nom.isEmpty()) {
        RecordEditorTools::ShowNameMissing(this);
        return;
    }
    const int idBefore = m_record.Id;
    int found = -1;
    // Only a new record is checked for an existing rate with the same name.
    if (m_record.Id == -1 && CBdD().FindRateByName(m_record.Nom, found)) {
        const int answer = RecordEditorTools::Ask(
            this, MessageBoxType::YesNoCancel | MessageBoxType::IconQuestion,
            Platform::Formatter::sprintf(Platform::Texts::get(194), {m_record.Nom}), 166);
        // No closes without saving, Yes edits the rate found instead, and any other answer stays
        // in the dialog.
        if (answer == MessageBoxAnswer::No) {
            reject();
            return;
        }
        if (answer != MessageBoxAnswer::Yes)
            return;
        m_record.Id = found;
    }
    // Back and Failed leave the dialog open.
    if (Store(idBefore) == Stored::Done)
        accept();
}

void CDlgRate::OnSave()
{
    ReadControls();
    if (m_record.Nom.isEmpty()) {
        RecordEditorTools::ShowNameMissing(this);
        return;
    }
    const int idBefore = m_record.Id;
    int found = -1;
    if (m_record.Id == -1 && CBdD().FindRateByName(m_record.Nom, found)) {
        const int answer = RecordEditorTools::Ask(
            this, MessageBoxType::YesNo | MessageBoxType::IconQuestion,
            Platform::Formatter::sprintf(Platform::Texts::get(194), {m_record.Nom}), 166);
        // Yes edits the rate found, No stores a new rate under the same name, and any other answer
        // stops here.
        if (answer == MessageBoxAnswer::Yes)
            m_record.Id = found;
        else if (answer != MessageBoxAnswer::No)
            return;
    }
    if (Store(idBefore) != Stored::Done)
        return;
    // After a save, the fields are cleared for the next rate.
    m_record.Id = -1;
    m_record.Nom.clear();
    m_record.Commentaire.clear();
    m_record.Valeur = 0.0f;
    ShowRecord();
}
