/*
 * Lists the installation's users and acts on the one selected in the list: add through the
 * injected new-user runner, modify or copy through CDlgUser, delete after a question, or choose it
 * with "Sélectionner". Every change ends in Refill, which rebuilds the list from CUsers and then
 * runs UpdateSelection once, so the buttons and the information pane always follow the selection
 * that Refill leaves. SelectedUserId is the one source of the acted-on id, and every handler
 * returns early on -1. After accept, the chosen id is kept in m_chosen for the caller.
 */
#include "CDlgUsers.h"
#include "CutTextTips.h"
#include "ContextHelp.h"
#include "UiUtilities.h"

#include "CBdD.h"
#include "CConfiguration.h"
#include "CDlgUser.h"
#include "CUsers.h"
#include "DialogAnswers.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "OptionPageTools.h"
#include "RichMessageBox.h"
#include "SyncPendingDatabase.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "tUsers.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using OptionPageTools::Numbered;

namespace {

// Yes/No with the question icon, the check box above the buttons (its
// state in the answer's "don't tell again" bit) and our own captions.
constexpr quint32 DeleteQuestionType = MessageBoxType::YesNo | MessageBoxType::IconQuestion
                                       | MessageBoxType::DontTellAgain | MessageBoxType::CheckBoxAbove
                                       | MessageBoxType::NoTexts;

} // namespace

// Builds the list with the information pane and buttons beside it, wires the handlers, then
// translates the dialog and fills the list with the current user selected.
CDlgUsers::CDlgUsers(CUsers &users, const CConfiguration &settings, NewUserRunner newUser, QWidget *parent)
    : QDialog(parent)
    , m_users(users)
    , m_settings(settings)
    , m_newUser(std::move(newUser))
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_list = Numbered(new QListWidget(this), List);
    m_list->setMinimumSize(fontMetrics().averageCharWidth() * 30, fontMetrics().height() * 14);
    CutTextTips::Apply(m_list);
    m_information = Numbered(new QPlainTextEdit(this), Information);
    m_information->setReadOnly(true);
    m_information->setFocusPolicy(Qt::ClickFocus);
    m_information->setMinimumWidth(fontMetrics().averageCharWidth() * 36);
    m_information->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *add = Numbered(new QPushButton(this), AddButton);
    m_modify = Numbered(new QPushButton(this), ModifyButton);
    m_copy = Numbered(new QPushButton(this), CopyButton);
    m_delete = Numbered(new QPushButton(this), DeleteButton);
    m_select = Numbered(new QPushButton(this), SelectButton);
    m_select->setIcon(QIcon::fromTheme(QStringLiteral("dialog-ok-apply")));
    auto *close = Numbered(new QPushButton(this), CloseButton);

    auto *side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(m_modify);
    side->addWidget(m_copy);
    side->addWidget(m_delete);
    side->addSpacing(fontMetrics().height());
    side->addWidget(m_information, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *bottom = ButtonRow({m_select, close});
    ContextHelp::AddButton(bottom, this);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top, 1);
    column->addLayout(bottom);

    // A click makes a row current before it selects it: the buttons follow
    // the selection, which is what they act on.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CDlgUsers::UpdateSelection);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CDlgUsers::OnModify);
    connect(add, &QPushButton::clicked, this, &CDlgUsers::OnAdd);
    connect(m_modify, &QPushButton::clicked, this, &CDlgUsers::OnModify);
    connect(m_copy, &QPushButton::clicked, this, &CDlgUsers::OnCopy);
    connect(m_delete, &QPushButton::clicked, this, &CDlgUsers::OnDelete);
    connect(m_select, &QPushButton::clicked, this, &CDlgUsers::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);
    // Refill runs after the signals are connected, so its UpdateSelection sets the buttons and the
    // information pane for the first time.
    Refill(m_users.GetCurrentId());
    m_select->setDefault(true);
    m_list->setFocus();
}

CDlgUsers::~CDlgUsers() = default;

int CDlgUsers::exec()
{
    int result = Rejected;
    // The result starts as Rejected, and that value is returned when a test's answer stands in for
    // the loop without setting it.
    if (DialogAnswers<CDlgUsers>::AnswerInstead(*this, result))
        return result;
    return QDialog::exec();
}

int CDlgUsers::SelectedUserId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // A current item that is not selected counts as no selection, so after a Refill with no row
    // current, or a deselected row, the buttons are disabled.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : -1;
}

void CDlgUsers::Refill(int selectId)
{
    // Blocks selection signals while the list is cleared and rebuilt; without this,
    // UpdateSelection would run for every intermediate state. It is called once at the end
    // instead.
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    int selected = -1;
    // With no id to select (-1), nothing is.
    const QList<CUsers::Choice> choices = m_users.ReadUserChoices(selectId, &selected);
    for (const CUsers::Choice &choice : choices) {
        auto *item = new QListWidgetItem(choice.name, m_list);
        item->setData(Qt::UserRole, choice.id);
    }
    // The index from ReadUserChoices is checked against the row count, so an out-of-range answer
    // leaves nothing selected instead of setting an invalid row.
    if (selectId != -1 && selected >= 0 && selected < m_list->count()) {
        m_list->setCurrentRow(selected);
        m_list->scrollToItem(m_list->item(selected));
    } else {
        m_list->setCurrentRow(-1);
    }
    UpdateSelection();
}

QString CDlgUsers::InformationText(const tUsers &user, const CConfiguration &settings)
{
    QStringList lines;
    const QString path = user.GetDatabasePath(true);
    // Opened read-only, so a user whose database file is missing gets no file created by merely
    // being selected.
    CBdD database(path, CBdD::ReadOnly);
    QString lastSync;
    QString lastChange;
    if (database.IsOpen())
        database.GetSyncStamps(lastSync, lastChange);
    if (!lastSync.isEmpty()) {
        lines << Platform::Texts::get(209) + settings.FormatDate(lastSync.toLongLong(), false, true, false);
    } else if (!path.isEmpty() && QFileInfo::exists(path)) {
        const QFileInfo file(path);
        QDateTime created = file.birthTime();
        if (!created.isValid())
            created = file.lastModified();
        lines << Platform::Texts::get(438) + settings.FormatOleDate(created.toLocalTime(), false, true, false);
    }
    if (!lastChange.isEmpty())
        lines << Platform::Texts::get(208) + settings.FormatDate(lastChange.toLongLong(), false, true, false);
    // Each count comes from AllocateRowId with false, or is -1 when the database did not open, so
    // the three lines are always present.
    const auto count = [&database](int table) {
        return database.IsOpen() ? database.AllocateRowId(table, false) : -1;
    };
    lines << Platform::Formatter::sprintf(Platform::Texts::get(579), {count(CBdD::TableTaches)});
    lines << Platform::Formatter::sprintf(Platform::Texts::get(580), {count(CBdD::TableProjets)});
    lines << Platform::Formatter::sprintf(Platform::Texts::get(581), {count(CBdD::TableActivites)});
    return lines.join(u'\n');
}

void CDlgUsers::UpdateSelection()
{
    const int id = SelectedUserId();
    const bool any = id != -1;
    // All four buttons share one rule: enabled only while a row is selected.
    for (QPushButton *button : {m_modify, m_delete, m_select, m_copy})
        button->setEnabled(any);
    if (!any) {
        m_information->clear();
        return;
    }
    tUsers user;
    // A row whose user no longer loads clears the pane instead of showing stale facts from the
    // previous selection.
    if (!m_users.LoadUserById(user, id)) {
        m_information->clear();
        return;
    }
    m_information->setPlainText(InformationText(user, m_settings));
}

int CDlgUsers::Warn(const QString &text)
{
    return RichMessageBox(MessageBoxType::IconExclamation, this, text, Platform::Texts::get(173));
}

void CDlgUsers::OnAdd()
{
    if (!m_newUser)
        return;
    const int created = m_newUser(this);
    // A runner answer of -1 means no user was made, and the list is left as it is.
    if (created != -1)
        Refill(created);
}

void CDlgUsers::OnModify()
{
    const int id = SelectedUserId();
    if (id == -1)
        return;
    CDlgUser dialog(m_users, id, false, m_settings.neutralColour, this);
    // Refilled with the same id because the dialog may have renamed the user, which changes the
    // row's text and possibly its position.
    if (dialog.exec() == QDialog::Accepted)
        Refill(id);
}

void CDlgUsers::OnCopy()
{
    const int id = SelectedUserId();
    if (id == -1)
        return;
    CDlgUser dialog(m_users, id, true, m_settings.neutralColour, this);
    // Only a new id that differs from the source leads to a refill, which selects the copy; a
    // cancelled or failed copy leaves the list untouched.
    if (dialog.exec() == QDialog::Accepted && dialog.CreatedUserId() != -1 && dialog.CreatedUserId() != id)
        Refill(dialog.CreatedUserId());
}

void CDlgUsers::OnDelete()
{
    const int id = SelectedUserId();
    if (id == -1)
        return;
    // Deleting the only remaining user or the current user is refused with a warning before any
    // question is asked.
    if (m_list->count() <= 1) {
        Warn(Platform::Texts::get(420));
        return;
    }
    if (id == m_users.GetCurrentId()) {
        Warn(Platform::Texts::get(468));
        return;
    }
    MessageBoxParams params;
    InitMessageBoxParams(params);
    params.useOwnCaptions = true;
    params.buttonCaptions[MessageBoxParams::CaptionDontTellAgain] = Platform::Texts::get(163);
    params.buttonCaptions[MessageBoxParams::CaptionYes] = Platform::Texts::get(164);
    params.buttonCaptions[MessageBoxParams::CaptionNo] = Platform::Texts::get(165);
    const QString question =
        Platform::Formatter::sprintf(Platform::Texts::get(162), {m_list->currentItem()->text()});
    const int answer = RichMessageBox(DeleteQuestionType, this, question, Platform::Texts::get(166), &params);
    // The low byte of the answer holds the button and a separate bit holds the check box. For
    // example, Yes with the box ticked gives Yes | DontTellAgain, which passes this test and sets
    // withFiles to true below.
    if (answer == MessageBoxAnswer::Failed || (answer & 0xFF) != MessageBoxAnswer::Yes)
        return;
    const bool withFiles = (answer & int(MessageBoxType::DontTellAgain)) != 0;
    tUsers deleted;
    // The database path is read before DeleteUser, because once the record is gone it can no
    // longer be loaded.
    const QString database = m_users.LoadUserById(deleted, id) ? deleted.GetDatabasePath(true) : QString();
    QString kept;
    if (!m_users.DeleteUser(id, withFiles, &kept)) {
        Warn(Platform::Texts::get(421));
        return;
    }
    // A stopped synchronisation of the user's database is nobody's any
    // more: the next user given the same id has a database of its own.
    if (!database.isEmpty())
        SyncPendingDatabase::DropFor(id, database);
    // The list is rebuilt with nothing selected because the deleted row was the selected one; the
    // kept-folder warning comes after the refill, so the list is already up to date behind it.
    Refill(-1);
    if (!kept.isEmpty())
        Warn(Platform::Formatter::sprintf(Platform::Texts::get(TextFolderKept), {QDir::toNativeSeparators(kept)}));
}

void CDlgUsers::accept()
{
    // Both the Select button and Enter (Select is the default button) end here; with no selection
    // the dialog stays open and m_chosen is unchanged.
    const int id = SelectedUserId();
    if (id == -1)
        return;
    m_chosen = id;
    QDialog::accept();
}
