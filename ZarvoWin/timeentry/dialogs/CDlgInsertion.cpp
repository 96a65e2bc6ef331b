/*
 * Asks how an entry that overlaps others is to be stored. It shows the entry and the ones it meets
 * one at a time, with a counter and arrows, and offers three animated diagrams as the choices:
 * others give way, fit into the free time, split around others. Under each choice a line states
 * what that choice drops. SetEntries takes the list (the entry first, the others after) and works
 * out every figure from one instant. showEvent fits the window to the screen, focuses the
 * preselected choice and starts the animation timer, which hideEvent stops. Ask wraps the whole
 * use and returns the chosen method, or -1.
 */
#include "CDlgInsertion.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "Clock.h"
#include "CEditReadOnly.h"
#include "CMyStatic.h"
#include "ContextHelp.h"
#include "CTranslationStore.h"
#include "CViewAnimInsert.h"
#include "DialogAnswers.h"
#include "Formatter.h"
#include "InsertDiagram.h"
#include "LocalTime.h"
#include "ScreenFit.h"
#include "EntryDialogWidgets.h"
#include "Texts.h"
#include "TextFormatFlags.h"
#include "TimeEntryOverlap.h"
#include "TranslateWidgets.h"
#include "ViewConfiguration.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The height each diagram asks for when there are three.
constexpr int ThreeChoicesHeight = 85;

// The heading's colour (0x00BBGGRR) on white.
constexpr quint32 HeadingColour = 0xCB470E;
constexpr quint32 White = 0xFFFFFF;


} // namespace

CDlgInsertion::CDlgInsertion(bool showApplyBox, QWidget *parent)
    : QDialog(parent)
    , m_showApplyBox(showApplyBox)
{
    m_boldFont = font();
    m_boldFont.setWeight(QFont::Bold);
    // The large font, half again the normal size, serves the heading and the choices. A font set
    // in pixels (pointSizeF not above 0) grows by its pixel size instead: 12 px gives 18.
    m_largeFont = font();
    if (m_largeFont.pointSizeF() > 0)
        m_largeFont.setPointSizeF(m_largeFont.pointSizeF() * 1.5);
    else
        m_largeFont.setPixelSize(m_largeFont.pixelSize() * 3 / 2);
    m_largeFont.setWeight(QFont::Normal);

    // Built first: the translation, the help and the arrow tooltips that follow work on the
    // controls already made.
    BuildControls();
    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);
    // The arrows show their pictures; their texts become their tooltips.
    for (QToolButton *arrow : {m_previous, m_next})
        arrow->setToolTip(arrow->text());
    {
        CTranslationStore texts;
        m_heading->SetText(texts.GetDialogString(DialogId, IdHeading));
    }
    // Ask builds the dialog with `false`, so the box stays hidden on that path.
    m_applyBox->setVisible(m_showApplyBox);
    // The split is offered only for entries that cover others begun inside.
    m_splitAroundOthers->setVisible(false);
    m_splitConsequence->setVisible(false);

    // Each tick advances the diagrams one step. The timer runs only while the dialog is shown.
    m_timer = new QTimer(this);
    m_timer->setInterval(AnimationInterval);
    m_timer->setObjectName(QString::number(AnimationTimer));
    connect(m_timer, &QTimer::timeout, this, &CDlgInsertion::AdvanceAnimation);
    // With no entries yet, every field is cleared.
    ShowEntry(0);
}

CDlgInsertion::~CDlgInsertion() = default;

void CDlgInsertion::BuildControls()
{
    // Every control and the dialog itself on white.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_heading = Numbered(new CMyStatic(this), IdHeading);
    m_heading->SetOwnFont(m_largeFont);
    m_heading->SetTextColor(HeadingColour);
    m_heading->SetBkColor(White);
    m_heading->SetTextFormat(TextFormatFlags::SingleLine | TextFormatFlags::Middle | TextFormatFlags::EndEllipsis);
    m_heading->setMinimumHeight(QFontMetrics(m_largeFont).height() + 6);

    auto *group = Numbered(new QGroupBox(this), IdInformation);
    auto boldLabel = [&](int id) {
        QLabel *label = Numbered(new QLabel(group), id);
        label->setFont(m_boldFont);
        return label;
    };
    auto field = [&](int id) {
        CEditReadOnly *edit = Numbered(new CEditReadOnly(group), id);
        edit->setReadOnly(true);
        return edit;
    };
    m_projectName = field(IdProjectName);
    m_activityName = field(IdActivityName);
    m_start = field(IdStart);
    m_end = field(IdEnd);
    m_counter = field(IdCounter);
    m_counter->setAlignment(Qt::AlignCenter);
    // The counter's width fits " 888 / 888 " plus 8 pixels, so counts of up to three digits each
    // fit without the field changing size as the arrows step.
    m_counter->setFixedWidth(m_counter->fontMetrics().horizontalAdvance(QStringLiteral(" 888 / 888 ")) + 8);
    // Tabbing skips the counter; the arrows alone move through the entries.
    m_counter->setFocusPolicy(Qt::NoFocus);
    m_previous = Numbered(new QToolButton(group), IdPrevious);
    m_previous->setIcon(ThemeIcon("go-previous"));
    m_next = Numbered(new QToolButton(group), IdNext);
    m_next->setIcon(ThemeIcon("go-next"));
    for (QToolButton *arrow : {m_previous, m_next})
        arrow->setAutoRaise(true);

    auto *grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grid->addWidget(boldLabel(IdProjectLabel), 0, 0);
    grid->addWidget(m_projectName, 0, 1, 1, 2);
    grid->addWidget(boldLabel(IdActivityLabel), 1, 0);
    grid->addWidget(m_activityName, 1, 1, 1, 2);
    grid->addWidget(boldLabel(IdStartLabel), 2, 0);
    grid->addWidget(m_start, 2, 1);
    grid->addWidget(boldLabel(IdEndLabel), 3, 0);
    grid->addWidget(m_end, 3, 1);
    auto *stepper = new QHBoxLayout;
    stepper->addWidget(m_previous);
    stepper->addWidget(m_counter);
    stepper->addWidget(m_next);
    // The arrows and counter sit right-aligned beside the end field, which is why the project and
    // activity names span both columns 1 and 2.
    grid->addLayout(stepper, 3, 2, Qt::AlignRight);

    auto *prompt = Numbered(new QLabel(this), IdPrompt);
    prompt->setWordWrap(true);
    m_othersGiveWay = Numbered(new CViewAnimInsert(this), IdOthersGiveWay);
    m_fitIntoFreeTime = Numbered(new CViewAnimInsert(this), IdFitIntoFreeTime);
    m_splitAroundOthers = Numbered(new CViewAnimInsert(this), IdSplitAroundOthers);
    for (CViewAnimInsert *choice : {m_othersGiveWay, m_fitIntoFreeTime, m_splitAroundOthers})
        choice->SetLargeFont(m_largeFont);
    // Under each choice, what it drops.
    auto consequence = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        return label;
    };
    m_consequence = consequence("consequence");
    m_fitConsequence = consequence("fitConsequence");
    m_splitConsequence = consequence("splitConsequence");
    m_applyBox = Numbered(new QCheckBox(this), IdApplyToNext);
    auto *cancel = Numbered(new QPushButton(this), IdCancel);
    // Cancel does not become the default button when it takes the focus.
    cancel->setAutoDefault(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_applyBox);
    bottom->addStretch(1);
    bottom->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(group);
    layout->addWidget(prompt);
    // The split, when offered, first: it is the choice preselected.
    layout->addWidget(m_splitAroundOthers, 1);
    layout->addWidget(m_splitConsequence);
    layout->addWidget(m_othersGiveWay, 1);
    layout->addWidget(m_consequence);
    layout->addWidget(m_fitIntoFreeTime, 1);
    layout->addWidget(m_fitConsequence);
    ContextHelp::AddButton(bottom, this);
    layout->addLayout(bottom);

    // The tab order follows the layout from the split down, then the arrows, the apply box and
    // Cancel.
    setTabOrder(m_splitAroundOthers, m_othersGiveWay);
    setTabOrder(m_othersGiveWay, m_fitIntoFreeTime);
    setTabOrder(m_fitIntoFreeTime, m_previous);
    setTabOrder(m_previous, m_next);
    setTabOrder(m_next, m_applyBox);
    setTabOrder(m_applyBox, cancel);

    connect(m_next, &QToolButton::clicked, this, &CDlgInsertion::ShowNext);
    connect(m_previous, &QToolButton::clicked, this, &CDlgInsertion::ShowPrevious);
    connect(m_othersGiveWay, &QAbstractButton::clicked, this, [this] { Choose(OthersGiveWay); });
    connect(m_fitIntoFreeTime, &QAbstractButton::clicked, this, [this] { Choose(FitIntoFreeTime); });
    connect(m_splitAroundOthers, &QAbstractButton::clicked, this, [this] { Choose(SplitAroundOthers); });
    // Only the box's clicks update m_applyToNext; it starts as the member's initial value.
    connect(m_applyBox, &QCheckBox::clicked, this, [this](bool checked) { m_applyToNext = checked; });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgInsertion::SetEntries(const std::vector<tTacheFull> &entries)
{
    // The first entry is the one being stored; the rest are the entries it overlaps.
    m_entries = entries;
    // One instant for the buttons, the counts and the diagrams: a running
    // entry's time ends there, as in the write that follows.
    const qint64 now = Platform::Clock::now();
    std::vector<tTacheFull> others;
    if (!m_entries.empty())
        others.assign(m_entries.begin() + 1, m_entries.end());
    const tTacheFull entry = m_entries.empty() ? tTacheFull() : m_entries.front();
    // The longest free stretch in the entry's span. When there is none, fitting is shown as
    // unavailable and has no consequence line.
    std::optional<tDebutFin> gap;
    std::vector<tDebutFin> stretches;
    bool offersSplit = false;
    if (!m_entries.empty()) {
        gap = TimeEntryOverlap::LongestFreeGap(entry, others, now);
        stretches = TimeEntryOverlap::SplitAround(entry, others, now);
        // Offered where it keeps what fitting cannot (the entry covers an
        // entry begun inside its time) and has something to keep.
        offersSplit = !stretches.empty() && TimeEntryOverlap::MeetsEntriesBegunInside(entry, others, now);
    }
    // Giving way is always available; fitting needs a gap, and splitting needs at least one
    // stretch.
    m_othersGiveWay->Initialise(InsertDiagram::OthersGiveWay, m_entries, true, now);
    m_fitIntoFreeTime->Initialise(InsertDiagram::FitIntoFreeTime, m_entries, gap.has_value(), now);
    m_splitAroundOthers->Initialise(InsertDiagram::SplitAroundOthers, m_entries, !stretches.empty(), now);
    m_offersSplit = offersSplit;
    m_splitAroundOthers->setVisible(offersSplit);
    // Three diagrams ask for less height each than two, so that the
    // question stays within an 800 by 600 screen as it opens.
    for (CViewAnimInsert *choice : {m_othersGiveWay, m_fitIntoFreeTime, m_splitAroundOthers})
        choice->SetPreferredHeight(offersSplit ? ThreeChoicesHeight : CViewAnimInsert::PreferredHeight);

    // What each choice drops, before the click: giving way deletes and
    // shortens others, fitting and splitting shorten the entry.
    const CConfiguration &config = ViewConfiguration();
    TimeEntryOverlap::tOverwritePlan plan;
    if (!m_entries.empty())
        plan = TimeEntryOverlap::PlanOverwrite(entry, others, now);
    // Every other entry that giving way shortens, moves or splits counts once: two cut and one
    // moved give 3. Deleted entries are counted apart from these.
    const int shortened = int(plan.cut.size() + plan.moved.size() + plan.split.size());
    m_consequence->setText(Platform::Formatter::message(
        Platform::Texts::get(OthersGiveWayText),
        {int(plan.deleted.size()), shortened,
         config.FormatDuration(m_entries.empty() ? 0 : TimeEntryOverlap::SecondsOthersGiveUp(entry, others, now))}));
    // Fitting keeps the entry only within the gap; the line states the time it loses outside it.
    m_fitConsequence->setText(
        gap ? Platform::Formatter::message(
                  Platform::Texts::get(FitDropsText),
                  {config.FormatDuration(TimeEntryOverlap::SecondsDropped(entry, std::span(&*gap, 1), now))})
            : QString());
    m_fitConsequence->setVisible(gap.has_value());
    // Kept in one part, the entry is shortened as by fitting.
    m_splitConsequence->setText(
        !offersSplit ? QString()
                     : Platform::Formatter::message(
                           Platform::Texts::get(stretches.size() > 1 ? SplitDropsText : FitDropsText),
                           {config.FormatDuration(TimeEntryOverlap::SecondsDropped(entry, stretches, now)),
                            int(stretches.size())}));
    m_splitConsequence->setVisible(offersSplit);
    ShowEntry(0);
}

// An unknown method gets the giving-way text, as ToStoreMethod and ChoiceButton treat it.
QString CDlgInsertion::Consequence(int method) const
{
    switch (method) {
    case FitIntoFreeTime: return m_fitConsequence->text();
    case SplitAroundOthers: return m_splitConsequence->text();
    default: return m_consequence->text();
    }
}

// Each dialog method maps to the database's method; any other value means the others are
// overwritten.
CBdD::InsertMethod CDlgInsertion::ToStoreMethod(int method)
{
    switch (method) {
    case FitIntoFreeTime: return CBdD::FitIntoGap;
    case SplitAroundOthers: return CBdD::SplitAroundOthers;
    default: return CBdD::OverwriteNeighbours;
    }
}

void CDlgInsertion::SetDatabasePath(const QString &path)
{
    // Reshows the current entry, so that its names come from the new database.
    m_databasePath = path;
    ShowEntry(m_current);
}

int CDlgInsertion::exec()
{
    // When a DialogAnswers for this dialog is active, it answers without the dialog being shown.
    if (DialogAnswers<CDlgInsertion> *answers = DialogAnswers<CDlgInsertion>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

void CDlgInsertion::ShowEntry(int index)
{
    m_current = index;
    // An index outside the list clears the fields, but the diagrams still get it as their
    // highlight.
    if (index < 0 || index >= Count()) {
        for (CEditReadOnly *edit : {m_counter, m_projectName, m_activityName, m_start, m_end})
            edit->clear();
    } else {
        const tTacheFull &entry = m_entries[size_t(index)];
        // Shown from 1: index 1 of 5 entries reads "2 / 5".
        m_counter->setText(Platform::Formatter::sprintf(u"%d / %d", {index + 1, Count()}));
        QString project;
        QString activity;
        // With no path the names come from the current database; otherwise they are read from the
        // given one, read-only.
        if (m_databasePath.isEmpty()) {
            CBdD db;
            db.GetElementNames(entry.IdProjet, entry.IdActivite, project, activity);
        } else {
            CBdD db(m_databasePath, CBdD::ReadOnly);
            db.GetElementNames(entry.IdProjet, entry.IdActivite, project, activity);
        }
        m_projectName->setText(project);
        m_activityName->setText(activity);
        m_start->setText(EntryDateTimeText(entry.Debut));
        // A running entry shows a fixed text in place of an end time.
        m_end->setText(entry.Fin == 0 ? Platform::Texts::get(252) : EntryDateTimeText(entry.Fin));
    }
    for (CViewAnimInsert *choice : {m_othersGiveWay, m_fitIntoFreeTime, m_splitAroundOthers})
        choice->SetHighlighted(index);
}

void CDlgInsertion::ShowNext()
{
    // Wraps around: from the last entry it goes back to the first.
    ShowEntry(m_current + 1 < Count() ? m_current + 1 : 0);
}

void CDlgInsertion::ShowPrevious()
{
    // Wraps around: from the first of 5 entries it goes to index 4.
    ShowEntry(m_current - 1 >= 0 ? m_current - 1 : Count() - 1);
}

void CDlgInsertion::AdvanceAnimation()
{
    m_othersGiveWay->Advance();
    m_fitIntoFreeTime->Advance();
    // The split diagram is animated only while it is offered and shown.
    if (OffersSplit())
        m_splitAroundOthers->Advance();
}

void CDlgInsertion::Choose(int method)
{
    // A click on an unavailable choice, or on the split when it is not offered, leaves the dialog
    // open with nothing chosen.
    if (!ChoiceButton(method)->IsAvailable() || (method == SplitAroundOthers && !OffersSplit()))
        return;
    m_method = method;
    accept();
}

QWidget *CDlgInsertion::Control(int id) const
{
    return FindControl(this, id);
}

CViewAnimInsert *CDlgInsertion::ChoiceButton(int method) const
{
    switch (method) {
    case FitIntoFreeTime: return m_fitIntoFreeTime;
    case SplitAroundOthers: return m_splitAroundOthers;
    default: return m_othersGiveWay;
    }
}

int CDlgInsertion::Ask(const std::vector<tTacheFull> &entries, QWidget *parent, const QString &databasePath)
{
    // Ask always hides the apply box, and uses a database path only when one is given.
    CDlgInsertion dialog(false, parent);
    dialog.SetEntries(entries);
    if (!databasePath.isEmpty())
        dialog.SetDatabasePath(databasePath);
    // Cancelling, or closing by any other way than a choice, gives -1.
    return dialog.exec() == QDialog::Accepted ? dialog.Method() : -1;
}

void CDlgInsertion::showEvent(QShowEvent *event)
{
    // Where the screen lacks height, the diagrams give it up (down to a few
    // lines each) rather than the frame and its buttons reach past the
    // screen's edge; it opens over its owner, within the free area.
    // Each line under a choice stays on one line where the screen is wide
    // enough, the window widening for it: a wrapped line would take its
    // second line from the diagrams.
    const QMargins margins = layout()->contentsMargins();
    // The width the screen leaves for a line: the free area's width less the layout's left and
    // right margins.
    const int across = ScreenFit::RoomFor(this).width() - margins.left() - margins.right();
    for (QLabel *line : {m_splitConsequence, m_consequence, m_fitConsequence})
        line->setWordWrap(line->fontMetrics().horizontalAdvance(line->text()) > across);
    QList<QWidget *> diagrams{m_othersGiveWay, m_fitIntoFreeTime};
    // Prepended so that the diagrams reach ShrinkParts in their layout order, the split first.
    if (OffersSplit())
        diagrams.prepend(m_splitAroundOthers);
    ScreenFit::ShrinkParts(this, diagrams);
    ScreenFit::Into(this);
    QDialog::showEvent(event);
    // The split, when offered, is preselected: it keeps every minute that
    // no other entry takes, as a stop does, and leaves the others alone.
    if (OffersSplit())
        m_splitAroundOthers->setFocus();
    else
        m_othersGiveWay->setFocus();
    // Started after the focus is set; hideEvent stops it again.
    m_timer->start();
}

void CDlgInsertion::hideEvent(QHideEvent *event)
{
    // No ticks run while the dialog is hidden; the next show starts the timer again.
    m_timer->stop();
    QDialog::hideEvent(event);
}
