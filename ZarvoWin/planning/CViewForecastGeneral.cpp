/*
 * The general page of the project editor: a tree for choosing the parent (or, for an activity row,
 * the activity's colour in its place), the title, a colour with its preview, the default hourly
 * rate and the default activity. SetProject takes the node being edited and fills every control
 * including the tree; FillControls refills all but the tree. Picking a tree item runs
 * ChooseParent, which checks the move, sets the node's parent at once and emits parentChanged.
 * StoreControls writes the title, colour, rate and activity back to the node's element, except for
 * activity rows. The automatic colour is drawn once per page and serves both the preview and
 * StoreControls.
 */
#include "CViewForecastGeneral.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CColorChoiceButton.h"
#include "CColorStatic.h"
#include "CComboBoxFiller.h"
#include "CMyEdit.h"
#include "CProject.h"
#include "CProjectStore.h"
#include "CReadOnlyCB.h"
#include "CTreeWidgetFiller.h"
#include "EntryDialogServices.h"
#include "EntryDialogWidgets.h"
#include "EntryRecordCombos.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "RecordEditorServices.h"
#include "RecordEditorTools.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UiUtilities.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

int itemData(const QTreeWidgetItem *item)
{
    // A null item stands for the top level, RootData; the item's stored long long is narrowed to
    // int.
    return item ? int(item->data(0, CTreeWidgetFiller::DataRole).toLongLong()) : CViewForecastGeneral::RootData;
}

} // namespace

CViewForecastGeneral::CViewForecastGeneral(QWidget *parent)
    : CForecastPage(parent)
{
    m_tree = Numbered(new QTreeWidget(this), IdTree);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_activityColour = Numbered(new CColorStatic(this), IdActivityColour);
    m_activityColour->setFrameShape(QFrame::Box);
    m_fullName = Numbered(new CMyEdit(this), IdFullName);
    m_fullName->SetIdentifierMode();
    m_fullName->setReadOnly(true);
    m_fullName->setFocusPolicy(Qt::ClickFocus);

    m_titleLabel = Numbered(new QLabel(this), IdTitleLabel);
    m_title = Numbered(new QLineEdit(this), IdTitle);
    // The title cannot grow past the length an element's name may hold.
    m_title->setMaxLength(tElement::MaxNameLength);
    m_titleLabel->setBuddy(m_title);
    m_colourLabel = Numbered(new QLabel(this), IdColourLabel);
    m_colour = Numbered(new CColorChoiceButton(this), IdColour);
    m_colour->EnableAutomatic(Platform::Texts::get(276), 0);
    m_colour->EnableOtherColors(Platform::Texts::get(161));
    m_colourLabel->setBuddy(m_colour);
    m_previewLabel = Numbered(new QLabel(this), IdPreviewLabel);
    m_preview = Numbered(new CColorStatic(this), IdPreview);
    m_preview->setAlignment(Qt::AlignCenter);
    // Two text lines high, so the contrast text in the preview stays readable.
    m_preview->setMinimumHeight(fontMetrics().height() * 2);
    m_preview->setFrameShape(QFrame::Box);

    m_rateGroup = Numbered(new QGroupBox(this), IdRateGroup);
    auto *rateLabel = Numbered(new QLabel(m_rateGroup), IdRateLabel);
    m_rate = Numbered(new CReadOnlyCB(m_rateGroup), IdRate);
    m_addRate = Numbered(new QPushButton(m_rateGroup), IdAddRate);
    // Without this the button becomes the default when it takes focus, and Enter in the dialog
    // would open the rate editor.
    m_addRate->setAutoDefault(false);
    rateLabel->setBuddy(m_rate);
    auto *rateRow = new QGridLayout(m_rateGroup);
    rateRow->addWidget(rateLabel, 0, 0, 1, 2);
    rateRow->addWidget(m_rate, 1, 0);
    rateRow->addWidget(m_addRate, 1, 1);
    rateRow->setColumnStretch(0, 1);

    m_activityGroup = Numbered(new QGroupBox(this), IdActivityGroup);
    auto *activityLabel = Numbered(new QLabel(m_activityGroup), IdActivityLabel);
    m_activity = Numbered(new CReadOnlyCB(m_activityGroup), IdActivity);
    m_addActivity = Numbered(new QPushButton(m_activityGroup), IdAddActivity);
    m_addActivity->setAutoDefault(false);
    activityLabel->setBuddy(m_activity);
    auto *activityRow = new QGridLayout(m_activityGroup);
    activityRow->addWidget(activityLabel, 0, 0, 1, 2);
    activityRow->addWidget(m_activity, 1, 0);
    activityRow->addWidget(m_addActivity, 1, 1);
    activityRow->setColumnStretch(0, 1);

    // The activity's colour lies exactly over the tree.
    auto *treeStack = new QStackedLayout;
    // StackAll keeps both widgets in the same place; ApplyVisibility decides which one is seen.
    treeStack->setStackingMode(QStackedLayout::StackAll);
    treeStack->addWidget(m_tree);
    treeStack->addWidget(m_activityColour);
    auto *left = new QVBoxLayout;
    left->addLayout(treeStack, 1);
    left->addWidget(m_fullName);

    auto *fields = new QGridLayout;
    fields->addWidget(m_titleLabel, 0, 0);
    fields->addWidget(m_title, 0, 1);
    fields->addWidget(m_colourLabel, 1, 0);
    fields->addWidget(m_colour, 1, 1, Qt::AlignLeft);
    fields->addWidget(m_previewLabel, 2, 0);
    fields->addWidget(m_preview, 2, 1);
    fields->setColumnStretch(1, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(m_rateGroup);
    right->addWidget(m_activityGroup);
    right->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // Every change of the current item is a parent choice; FillTree and refuse block the tree's
    // signals so their own selections are not taken as one.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) { OnTreeChanged(current, previous); });
    connect(m_colour, &CColorChoiceButton::colorChosen, this,
            [this] { ShowColour(m_colour->IsAutomatic() ? m_automatic : m_colour->Color()); });
    connect(m_addRate, &QPushButton::clicked, this, [this] { OnAddRate(); });
    connect(m_addActivity, &QPushButton::clicked, this, [this] { OnAddActivity(); });

    TranslateDialog(this, DialogId);
}

void CViewForecastGeneral::SetProject(bool, CProject *node)
{
    m_node = node;
    // The first argument is ignored; the tree is always rebuilt here.
    Fill(true);
}

void CViewForecastGeneral::FillControls()
{
    Fill(false);
}

QLineEdit *CViewForecastGeneral::FullNameEdit() const
{
    return m_fullName;
}

void CViewForecastGeneral::Fill(bool withTree)
{
    // With no node the controls keep whatever they showed before.
    if (!m_node)
        return;
    const tElement &e = m_node->Element();
    // Zero marks a colour not drawn yet, so later fills reuse the same automatic colour.
    if (m_automatic == 0)
        m_automatic = GetRandomLightColor();
    m_colour->SetAutomaticColor(m_automatic);
    m_colour->SetColor(e.Color);
    m_activityColour->SetBkColor(e.Color);
    ShowColour(e.Color);
    FillRates(e.IdTauxHoraire);
    FillActivities(e.Activity);
    m_title->setText(e.Title);
    if (withTree)
        FillTree();
    ApplyVisibility();
}

void CViewForecastGeneral::FillTree()
{
    const QSignalBlocker quiet(m_tree);
    m_tree->setUpdatesEnabled(false);
    // A project cannot go below itself: its own subtree is not offered.
    QTreeWidgetItem *top = RecordEditorTools::FillParentTree(
        m_tree, !m_node->IsActivity() && m_node->Element().Id != -1 ? m_node->Element().Id : -1);
    const int parentId = m_node->Element().Parent;
    // A parent that is not in the tree, such as -1, falls back to the top item.
    QTreeWidgetItem *parent = FindItem(parentId);
    if (!parent)
        parent = top;
    m_tree->setCurrentItem(parent);
    m_tree->scrollToItem(parent);
    MarkParentItem(parent, true);
    const CProjectStore *store = CAppData::ProjectStore();
    const CProject *parentNode = store && parentId != -1 ? store->GetNode(parentId) : nullptr;
    // Left blank when there is no parent or the parent is the store's root.
    m_fullName->setText(parentNode && !parentNode->IsRoot() ? parentNode->GetFullName() : QString());
    m_tree->setUpdatesEnabled(true);
}

QTreeWidgetItem *CViewForecastGeneral::FindItem(int projectId) const
{
    return RecordEditorTools::FindParentItem(m_tree, projectId);
}

// Both lists keep the rate and the activity the project names when they are
// deleted or no row holds them any more (EntryRecordCombos::KeepBooked): OK
// stores the project's defaults as they were unless the user picks others.
void CViewForecastGeneral::FillRates(int selectedId)
{
    const QSignalBlocker quiet(m_rate);
    RecordEditorTools::FillRateList(m_rate, selectedId);
    CComboBoxFiller filler(m_rate);
    if (!RecordEditorTools::SelectRowWithData(m_rate, selectedId))
        filler.SetCurSel(0);
    EntryRecordCombos::KeepBooked(m_rate, filler, DeletedName::Kind::Rate, selectedId);
}

void CViewForecastGeneral::FillActivities(int selectedId)
{
    const QSignalBlocker quiet(m_activity);
    m_activity->clear();
    CComboBoxFiller filler(m_activity);
    // A first row with data -1 comes before the database's activities and is the fallback
    // selection below.
    filler.AddItem(Platform::Texts::get(502), -1, -1, 0);
    {
        // The database object lives only for this fill.
        CBdD db;
        db.FillElementCombo(filler, nullptr, false, selectedId, -1, -1);
    }
    if (!RecordEditorTools::SelectRowWithData(m_activity, selectedId))
        filler.SetCurSel(0);
    EntryRecordCombos::KeepBooked(m_activity, filler, DeletedName::Kind::Activity, selectedId);
}

void CViewForecastGeneral::ApplyVisibility()
{
    const bool activity = m_node && m_node->IsActivity();
    const bool unchosen = m_node && m_node->ActivityId() == -3;
    // A project shows every row. An activity whose ActivityId is -3 hides the title, colour
    // button, activity group, colour rows and rate group and keeps the tree; any other activity
    // shows the colour rows and a disabled rate group and puts its colour where the tree was.
    const bool colourRows = !activity || !unchosen;
    m_titleLabel->setVisible(!activity);
    m_title->setVisible(!activity);
    m_colour->setVisible(!activity);
    m_activityGroup->setVisible(!activity);
    m_colourLabel->setVisible(colourRows);
    m_previewLabel->setVisible(colourRows);
    m_preview->setVisible(colourRows);
    m_rateGroup->setVisible(colourRows);
    m_rate->setEnabled(!activity);
    m_addRate->setEnabled(!activity);
    // An activity row shows its colour where the tree stands.
    const bool activityColour = activity && !unchosen;
    m_activityColour->setVisible(activityColour);
    m_tree->setVisible(!activityColour);
    m_fullName->setVisible(!activityColour);
}

void CViewForecastGeneral::ShowColour(quint32 colour)
{
    m_preview->SetBkColor(colour);
    // The text colour is chosen against the background so the preview text stays legible.
    m_preview->SetTextColor(GetContrastTextColor(colour));
}

void CViewForecastGeneral::StoreControls()
{
    // Activity rows are read-only on this page: nothing is written back.
    if (!m_node || m_node->IsActivity())
        return;
    tElement &e = m_node->Element();
    e.Title = m_title->text();
    // Automatic stores the drawn colour, never 0.
    e.Color = m_colour->IsAutomatic() ? m_automatic : m_colour->Color();
    e.IdTauxHoraire = RecordEditorTools::SelectedData(m_rate);
    // Both ids come from the lists, so one kept by KeepBooked is stored unchanged.
    e.Activity = RecordEditorTools::SelectedData(m_activity);
}

void CViewForecastGeneral::MarkParentItem(QTreeWidgetItem *item, bool marked)
{
    if (!item)
        return;
    QFont font = item->font(0);
    font.setBold(marked);
    item->setFont(0, font);
}

bool CViewForecastGeneral::ChooseParent(QTreeWidgetItem *item)
{
    if (!item || !m_node)
        return false;
    QTreeWidgetItem *old = FindItem(m_node->Element().Parent);
    // Choosing the current parent again succeeds without a message or a signal.
    if (item == old)
        return true;
    CProjectStore *store = CAppData::ProjectStore();
    const int id = itemData(item);
    // Refusing puts the selection back on the old parent with signals blocked, so the restore does
    // not call ChooseParent again, and returns false.
    auto refuse = [this, old] {
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(old);
        return false;
    };
    // An activity row belongs to its project.
    if (m_node->IsActivity() && m_node->Element().Parent != -1)
        return refuse();
    CProject *parent = nullptr;
    if (id != RootData) {
        parent = store ? store->GetNode(id) : nullptr;
        if (!parent || parent->IsRoot())
            return refuse();
        // The node and the new parent's names go into the warning; the selection then returns to
        // the old parent.
        if (!parent->CanAdopt(m_node)) {
            RichMessageBox(MessageBoxType::IconExclamation, this,
                           Platform::Formatter::sprintf(Platform::Texts::get(616),
                                                        {m_node->GetName(), parent->GetName()}),
                           Platform::Texts::get(173));
            return refuse();
        }
    }
    MarkParentItem(old, false);
    MarkParentItem(item, true);
    // The element takes the item's data as it is, RootData included for the top.
    m_node->Element().Parent = id;
    if (parent) {
        m_node->SetParent(parent);
        m_fullName->setText(parent->GetFullName());
    } else {
        // The top: the working copy's ancestors are the store's root alone.
        if (store)
            m_node->SetParent(store->GetRoot());
        m_fullName->clear();
    }
    {
        // Needed when ChooseParent is called directly; blocked so the selection does not come back
        // here.
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(item);
    }
    // Emitted only after the element, the working parent and the full name agree.
    emit parentChanged();
    return true;
}

void CViewForecastGeneral::OnTreeChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (current)
        ChooseParent(current);
}

void CViewForecastGeneral::OnAddRate()
{
    // The application's rate editor on a new rate: the id it stored.
    const EntryDialogServices &services = EntryDialogServices::Registered();
    // Unregistered or answering -1, the rate editor changes nothing and the list is refilled on
    // its current selection; otherwise the node's default becomes the new rate at once and the
    // refilled list selects it.
    int id = services.newRate ? services.newRate() : -1;
    if (id == -1)
        id = RecordEditorTools::SelectedData(m_rate);
    else if (m_node)
        m_node->Element().IdTauxHoraire = id;
    FillRates(id);
}

void CViewForecastGeneral::OnAddActivity()
{
    const EntryDialogServices &services = EntryDialogServices::Registered();
    // As for rates: -1 keeps the current activity, any other id becomes the node's activity and is
    // selected after the refill.
    int id = services.newActivity ? services.newActivity() : -1;
    if (id == -1)
        id = RecordEditorTools::SelectedData(m_activity);
    else if (m_node)
        m_node->Element().Activity = id;
    FillActivities(id);
}
