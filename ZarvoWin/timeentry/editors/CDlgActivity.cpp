/*
 * Runs a dialog that creates or edits one activity record held in m_record. LoadActivity fills the
 * record, either reset for a new activity or read from the database. exec calls Prepare once,
 * which copies the record into the widgets and picks a random light colour for the automatic
 * choice. The save buttons read the widgets back into m_record, check a new name against stored
 * activities, and write through CBdD. Because Prepare runs only once, LoadActivity must come
 * before exec or Prepare.
 */
#include "CDlgActivity.h"

#include "CBdD.h"
#include "CColorChoiceButton.h"
#include "CColorStatic.h"
#include "CComboBoxFiller.h"
#include "CDlgRate.h"
#include "ContextHelp.h"
#include "CReadOnlyCB.h"
#include "CWaitCursor.h"
#include "DialogAnswers.h"
#include "EntryDialogWidgets.h"
#include "EntryRecordCombos.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RecordEditorTools.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UiUtilities.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace {

// Sets up the record used for a new activity: besides Reset, it empties the name and comment, sets
// the colour to 0 and the rate to -1, the value the other editors treat as no rate.
void resetRecord(tElement &record)
{
    record.Reset();
    record.Nom.clear();
    record.Commentaire.clear();
    record.Color = 0;
    record.IdTauxHoraire = -1;
}

} // namespace

CDlgActivity::CDlgActivity(QWidget *parent)
    : QDialog(parent)
{
    resetRecord(m_record);

    m_name = Numbered(new QLineEdit(this), IdName);
    m_name->setMaxLength(tElement::MaxNameLength);
    // The name field is at least 36 average characters wide, so a typical name shows without
    // scrolling.
    m_name->setMinimumWidth(m_name->fontMetrics().averageCharWidth() * 36);
    m_comment = Numbered(new QLineEdit(this), IdComment);
    m_sample = Numbered(new CColorStatic(this), IdSample);
    m_sample->setAlignment(Qt::AlignCenter);
    // The sample is twice a text line high, so its text sits centred on a visible band of the
    // colour.
    m_sample->setMinimumHeight(m_sample->fontMetrics().height() * 2);
    m_rate = Numbered(new CReadOnlyCB(this), IdRate);
    auto *addRate = Numbered(new QPushButton(this), IdAddRate);
    // With auto-default off, Enter goes to the default button, "save and close", and not to this
    // one.
    addRate->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(Numbered(new QLabel(this), IdNameLabel), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(Numbered(new QLabel(this), IdCommentLabel), 1, 0);
    grid->addWidget(m_comment, 1, 1, 1, 2);
    auto *colourLabel = Numbered(new QLabel(this), IdColourLabel);
    grid->addWidget(colourLabel, 2, 0);
    // Found by its number, but given no text: it shows a colour.
    m_colourButton = new CColorChoiceButton(this);
    m_colourButton->setObjectName(QString::number(IdColour));
    // The automatic colour given here is 0; Prepare replaces it with a random colour before the
    // dialog shows.
    m_colourButton->EnableAutomatic(Platform::Texts::get(276), 0);
    m_colourButton->EnableOtherColors(Platform::Texts::get(161));
    // As buddy, the button takes the focus when the label's shortcut is used.
    colourLabel->setBuddy(m_colourButton);
    grid->addWidget(m_colourButton, 2, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(Numbered(new QLabel(this), IdSampleLabel), 3, 0);
    grid->addWidget(m_sample, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *rates = Numbered(new QGroupBox(this), IdRateGroup);
    auto *rateRow = new QHBoxLayout(rates);
    rateRow->addWidget(Numbered(new QLabel(rates), IdRateLabel));
    rateRow->addWidget(m_rate, 1);
    rateRow->addWidget(addRate);

    m_save = Numbered(new QPushButton(this), IdSave);
    m_save->setAutoDefault(false);
    m_saveClose = Numbered(new QPushButton(this), IdSaveClose);
    m_saveClose->setDefault(true);
    auto *close = Numbered(new QPushButton(this), IdClose);
    close->setAutoDefault(false);
    auto *buttons = ButtonRow({m_save, m_saveClose, close});
    ContextHelp::AddButton(buttons, this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(rates);
    layout->addStretch(1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Tab runs down the fields as they read.
    QWidget *const order[] = {m_name, m_comment, m_colourButton, m_rate, addRate, m_save, m_saveClose, close};
    // Starting at 1 links each widget to the one before it, so order[0]→order[1]→…→order[7]
    // becomes the Tab chain.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(m_colourButton, &CColorChoiceButton::colorChosen, this,
            [this] { OnColourChosen(m_colourButton->IsAutomatic(), m_colourButton->Color()); });
    connect(addRate, &QPushButton::clicked, this, [this] { OnAddRate(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_saveClose, &QPushButton::clicked, this, [this] { OnSaveClose(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    ContextHelp::Install(this, DialogId);

    // Called after every numbered widget exists, so each can be found by its number.
    TranslateDialog(this, DialogId);
}

void CDlgActivity::LoadActivity(int id)
{
    // Id -1 starts a blank record; any other id is read from the database into m_record, which
    // Prepare shows later.
    if (id == -1) {
        resetRecord(m_record);
        return;
    }
    CBdD db;
    db.GetElement(false, id, m_record, true);
}

int CDlgActivity::exec()
{
    Prepare();
    // In tests an active DialogAnswers replies in place of the modal loop, after Prepare has
    // filled the widgets.
    if (DialogAnswers<CDlgActivity> *answers = DialogAnswers<CDlgActivity>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

void CDlgActivity::Prepare()
{
    // The guard makes Prepare run once, so exec after a direct Prepare call neither refills the
    // fields over edits nor draws another colour.
    if (m_prepared)
        return;
    m_prepared = true;
    // "Enregistrer" appears only for a new record (Id -1).
    m_save->setVisible(m_record.Id == -1);
    // The rate list is filled before the other fields and selects m_record.IdTauxHoraire.
    FillRates();
    m_name->setText(m_record.Nom);
    m_comment->setText(m_record.Commentaire);
    // Each Prepare draws a new random light colour. A new record takes it with the button on
    // automatic; a stored record shows its own colour.
    m_automatic = GetRandomLightColor();
    m_colourButton->SetAutomaticColor(m_automatic);
    if (m_record.Id == -1) {
        m_record.Color = m_automatic;
        m_colourButton->SetAutomatic();
    } else {
        m_colourButton->SetColor(m_record.Color);
    }
    // ShowColour also sets m_colour, which ReadControls copies into the record.
    ShowColour(m_record.Color);
    m_name->setFocus();
    if (m_record.Id != -1)
        m_saveClose->setDefault(true);
}

void CDlgActivity::ShowColour(quint32 colour)
{
    m_colour = colour;
    m_sample->SetBkColor(colour);
    // The text colour is chosen to contrast with the background, so the sample text stays readable
    // on any colour.
    m_sample->SetTextColor(GetContrastTextColor(colour));
}

void CDlgActivity::OnColourChosen(bool automatic, quint32 colour)
{
    // With the automatic choice on, the colour passed in is ignored and m_automatic is shown.
    ShowColour(automatic ? m_automatic : colour);
}

void CDlgActivity::OnAddRate()
{
    // The row chosen now stays chosen unless a new rate takes its place:
    // the rate stored, or the one made for what comes in place of the
    // chosen one (see CDlgRate).
    const int chosen = RecordEditorTools::SelectedData(m_rate);
    CDlgRate editor(this);
    editor.exec();
    // If CDlgRate stored a rate (Id not -1), that rate is selected. Otherwise the rate that
    // replaces the chosen one is selected. FillRates then selects m_record.IdTauxHoraire.
    m_record.IdTauxHoraire = editor.Record().Id != -1 ? editor.Record().Id : editor.RateInPlaceOf(chosen);
    FillRates();
}

// The list keeps the default rate the activity names when it is deleted or
// no row holds it any more: Enregistrer stores the activity's rate as it
// was unless the user picks another.
void CDlgActivity::FillRates()
{
    RecordEditorTools::FillRateList(m_rate, m_record.IdTauxHoraire);
    CComboBoxFiller filler(m_rate);
    // KeepBooked adds a row for m_record.IdTauxHoraire when the filled list lacks it.
    EntryRecordCombos::KeepBooked(m_rate, filler, DeletedName::Kind::Rate, m_record.IdTauxHoraire);
}

void CDlgActivity::ReadControls()
{
    m_record.Nom = m_name->text();
    m_record.Commentaire = m_comment->text();
    m_record.Color = m_colour;
    // A list with no row chosen gives -1, so the record then names no rate.
    m_record.IdTauxHoraire = RecordEditorTools::SelectedData(m_rate);
}

bool CDlgActivity::Store()
{
    bool saved;
    {
        // The wait cursor lives only in this block, so it is gone before any failure message
        // shows.
        CWaitCursor wait;
        CBdD db;
        saved = db.SaveActivity(m_record);
    }
    if (!saved)
        RecordEditorTools::ShowWriteFailure(this);
    return saved;
}

void CDlgActivity::OnSaveClose()
{
    ReadControls();
    if (m_record.Nom.isEmpty()) {
        RecordEditorTools::ShowNameMissing(this);
        return;
    }
    int found = -1;
    // The name check runs only for a new record. On a match, Yes turns the write into an update of
    // the found activity by taking its Id, No closes the dialog without storing, and Cancel stays
    // in the dialog.
    if (m_record.Id == -1 && CBdD().FindActivityByName(m_record.Nom, found)) {
        const int answer = RecordEditorTools::Ask(
            this, MessageBoxType::YesNoCancel | MessageBoxType::IconQuestion,
            Platform::Formatter::sprintf(Platform::Texts::get(196), {m_record.Nom}), 166);
        if (answer == MessageBoxAnswer::No) {
            reject();
            return;
        }
        if (answer != MessageBoxAnswer::Yes)
            return;
        m_record.Id = found;
    }
    if (Store())
        accept();
}

void CDlgActivity::OnSave()
{
    ReadControls();
    if (m_record.Nom.isEmpty()) {
        RecordEditorTools::ShowNameMissing(this);
        return;
    }
    int found = -1;
    if (m_record.Id == -1 && CBdD().FindActivityByName(m_record.Nom, found)) {
        const int answer = RecordEditorTools::Ask(
            this, MessageBoxType::YesNo | MessageBoxType::IconQuestion,
            Platform::Formatter::sprintf(Platform::Texts::get(196), {m_record.Nom}), 166);
        // Here the question has only Yes and No, and any answer but Yes returns to the dialog
        // without storing.
        if (answer != MessageBoxAnswer::Yes)
            return;
        m_record.Id = found;
    }
    if (!Store())
        return;
    // After a store the record becomes new again (Id -1), so the next Save creates another
    // activity and the caller sees -1 after closing. The rate list and m_record.IdTauxHoraire are
    // left as they were, so the next activity starts with the same rate.
    m_record.Id = -1;
    m_record.Nom.clear();
    m_record.Commentaire.clear();
    m_name->clear();
    m_comment->clear();
    // The next activity gets a fresh automatic colour, and the button is set back to automatic.
    m_automatic = GetRandomLightColor();
    m_colourButton->SetAutomaticColor(m_automatic);
    m_colourButton->SetAutomatic();
    ShowColour(m_automatic);
    m_name->setFocus();
}
