/*
 * Dialog that edits a user's name and colour or, in copy mode, makes a new user from an existing
 * one together with a copy of its files. The constructor loads the user by id, or starts from a
 * blank user with a random light colour, then lays out the name rows, colour controls and buttons
 * and translates them. accept reads the controls into an edited copy and hands it to FinishCopy or
 * FinishModify, whose false result keeps the dialog open. A rename moves the user's folder and
 * backups through UserFolderChanges before the stored name changes, and moves them back if storing
 * fails.
 */
#include "CDlgUser.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CMyEdit.h"
#include "ContextHelp.h"
#include "DialogAnswers.h"
#include "CUsers.h"
#include "CWaitCursor.h"
#include "Formatter.h"
#include "MessageBoxParams.h"
#include "NewUserFiles.h"
#include "OptionPageTools.h"
#include "RichMessageBox.h"
#include "SyncPendingDatabase.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "CTranslationStore.h"
#include "UiUtilities.h"
#include "UserColourControls.h"
#include "UserFolderChanges.h"
#include "UserNameRows.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using OptionPageTools::Numbered;

CDlgUser::CDlgUser(CUsers &users, int id, bool copy, quint32 automaticColour, QWidget *parent)
    : QDialog(parent)
    , m_users(users)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Copy mode is honoured only when the user was actually loaded.
    if (id == -1 || !m_users.LoadUserById(m_user, id)) {
        m_user = tUsers();
        m_user.Id = -1;
        m_user.TypeColor = 1;
        m_user.Color = int(GetRandomLightColor());
    } else {
        m_copy = copy;
    }
    // The name at opening is how FinishModify tells a rename from other edits.
    m_openingName = m_user.Nom;

    auto *grid = new QGridLayout;
    m_nameRows = std::make_unique<UserNameRows>(this, grid);
    m_name = m_nameRows->Name();
    m_folder = m_nameRows->Folder();
    m_folder->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    // A half-line gap in row 3 separates the name rows from the colour controls starting at row 4.
    grid->setRowMinimumHeight(3, fontMetrics().height() / 2);
    m_colours = std::make_unique<UserColourControls>(this, grid, 4, automaticColour);
    grid->setColumnStretch(1, 1);

    m_ok = Numbered(new QPushButton(this), OkButton);
    m_ok->setDefault(true);
    auto *cancel = Numbered(new QPushButton(this), CancelButton);
    connect(m_ok, &QPushButton::clicked, this, &CDlgUser::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = ButtonRow({m_ok, cancel});
    ContextHelp::AddButton(buttons, this);

    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(fontMetrics().height() / 2);
    column->addLayout(buttons);

    TranslateDialog(this, DialogId);
    ContextHelp::Install(this, DialogId);
    m_colours->Translate();
    // In copy mode the name field stays empty so a new name is typed, and the title names the
    // source user.
    if (m_copy) {
        setWindowTitle(Platform::Formatter::sprintf(Platform::Texts::get(645), {m_user.Nom}));
        m_ok->setText(CTranslationStore().GetDialogString(UsersDialogId, CopyButtonText));
    } else {
        m_name->setText(m_user.Nom);
    }
    m_colours->SetUser(m_user.TypeColor, quint32(m_user.Color));
    m_name->setFocus();
    // The colour button and the preview come and go with the kind: the
    // dialog takes the size its controls need each time.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

CDlgUser::~CDlgUser() = default;

int CDlgUser::exec()
{
    int result = Rejected;
    // DialogAnswers may supply a result without showing the dialog at all.
    if (DialogAnswers<CDlgUser>::AnswerInstead(*this, result))
        return result;
    return QDialog::exec();
}

int CDlgUser::Warn(const QString &text)
{
    return RichMessageBox(MessageBoxType::IconExclamation, this, text, Platform::Texts::get(173));
}

// Returns true only when the user agreed and the folder was removed; a refusal or failure leaves
// the folder and returns false.
bool CDlgUser::ClearFolderInTheWay(const QString &folder)
{
    const QString question = Platform::Formatter::sprintf(Platform::Texts::get(418), {QDir::toNativeSeparators(folder)});
    if (RichMessageBox(MessageBoxType::YesNo | MessageBoxType::IconQuestion, this, question,
                       Platform::Texts::get(166))
        != MessageBoxAnswer::Yes)
        return false;
    // Only a user's own folder below the users folder goes, and whole, to
    // the trash: nothing is half deleted before a step that may fail.
    if (!UserFolderChanges::IsUserFolder(CUsers::GetUsersFolder(), folder)
        || !DeleteUserFiles(CUsers::GetUsersFolder(), folder, false)) {
        Warn(Platform::Texts::get(424));
        return false;
    }
    return true;
}

void CDlgUser::accept()
{
    // Edits go to a copy, so m_user keeps the opening values: the source of a copy and the old
    // name of a rename.
    tUsers user = m_user;
    user.Nom = m_name->text();
    user.TypeColor = m_colours->TypeColor();
    user.Color = int(m_colours->Colour());
    if (user.Nom.isEmpty()) {
        Warn(Platform::Texts::get(174));
        m_name->setFocus();
        return;
    }
    if (m_copy ? FinishCopy(user) : FinishModify(user))
        QDialog::accept();
}

bool CDlgUser::FinishCopy(tUsers user)
{
    // The copy gets a new id and no backup date of its own.
    user.Id = -1;
    user.LastBackup = 0;
    if (const QString refusal = NewUserFiles::NameRefusal(m_users, user); !refusal.isEmpty()) {
        Warn(refusal);
        m_name->setFocus();
        return false;
    }
    const QString root = CUsers::GetUsersFolder();
    const QString folder = user.GetFolder();
    // A folder already at the new path must be cleared before one can be made there.
    if (QFileInfo::exists(folder) && !ClearFolderInTheWay(folder))
        return false;
    if (!NewUserFiles::MakeFolder(user)) {
        Warn(Platform::Texts::get(422));
        return false;
    }
    bool copied = false;
    {
        CWaitCursor wait;
        copied = UserFolderChanges::CopyUserFiles(m_user, user);
    }
    if (!copied) {
        // Nothing half made stays behind: the folder was made just now.
        UserFolderChanges::RemoveFailedCopy(root, user);
        Warn(Platform::Formatter::sprintf(Platform::Texts::get(177), {QDir::toNativeSeparators(m_user.GetFolder()),
                                                                         QDir::toNativeSeparators(folder)}));
        return false;
    }
    // A taken name keeps the dialog open; any other failure warns and closes it, both after
    // removing the new folder.
    const int added = m_users.AddUser(user);
    if (added != CUsers::Done) {
        UserFolderChanges::RemoveFailedCopy(root, user);
        Warn(Platform::Texts::get(added == CUsers::NameTaken ? 175 : 226));
        return added != CUsers::NameTaken;
    }
    // user.Id is as AddUser left it.
    m_created = user.Id;
    return true;
}

bool CDlgUser::FinishModify(tUsers user)
{
    // A user that was never loaded cannot be modified.
    if (user.Id == -1)
        return false;
    const QString root = CUsers::GetUsersFolder();
    // Without a configuration the backup root is empty.
    const QString backupRoot = CAppData::Configuration() ? CAppData::Configuration()->backupFolder : QString();
    const QString oldFolder = m_user.GetFolder();
    const QString newFolder = user.GetFolder();
    bool moved = false;
    // With the name unchanged only the stored record is updated and no folder moves.
    if (user.Nom != m_openingName) {
        if (const QString refusal = NewUserFiles::NameRefusal(m_users, user); !refusal.isEmpty()) {
            Warn(refusal);
            m_name->setFocus();
            return false;
        }
        // Told before anything is asked or cleared: the backups of another
        // would be listed as the renamed user's.
        if (const QString inTheWay = UserFolderChanges::BackupFolderInTheWay(root, backupRoot, m_user.Nom, user.Nom);
            !inTheWay.isEmpty()) {
            Warn(Platform::Formatter::sprintf(Platform::Texts::get(TextBackupFolderInTheWay),
                                              {QDir::toNativeSeparators(inTheWay)}));
            m_name->setFocus();
            return false;
        }
        const bool sameFolder = UserFolderChanges::SameFolder(oldFolder, newFolder);
        // isSymLink catches a dangling link, for which exists returns false.
        if (!sameFolder && (QFileInfo::exists(newFolder) || QFileInfo(newFolder).isSymLink())
            && !ClearFolderInTheWay(newFolder))
            return false;
        // A rename is needed only when the old folder exists or there are backups to move.
        if (QFileInfo(oldFolder).isDir() || UserFolderChanges::MovesBackups(root, backupRoot, m_user.Nom)) {
            // The current user's database is reopened on its new path.
            if (user.Id == m_users.GetCurrentId())
                CBdD::CloseSharedConnection();
            // The rename keeps a record until the folders, the stored name
            // and the records of stopped synchronisations agree: one cut
            // short is ended at the next start. The user's backups move
            // with the user's folder, or nothing moves.
            switch (UserFolderChanges::RenameUserFolder(m_users, root, backupRoot, user.Id, m_user.Nom, user.Nom)) {
            case UserFolderChanges::RenameResult::Done:
                break;
            case UserFolderChanges::RenameResult::BackupFolderNotMoved:
                Warn(Platform::Formatter::sprintf(
                    Platform::Texts::get(TextBackupFolderNotMoved),
                    {QDir::toNativeSeparators(QDir(backupRoot).filePath(m_user.Nom)),
                     QDir::toNativeSeparators(QDir(backupRoot).filePath(user.Nom))}));
                return false;
            case UserFolderChanges::RenameResult::UserFolderNotMoved:
                Warn(Platform::Formatter::sprintf(Platform::Texts::get(177), {QDir::toNativeSeparators(oldFolder),
                                                                                 QDir::toNativeSeparators(newFolder)}));
                return false;
            }
            moved = true;
            // When StopsAfterRename returns true, the dialog closes here with the remaining stages
            // left undone.
            if (UserFolderChanges::StopsAfterRename(UserFolderChanges::RenameStage::FolderRenamed, oldFolder,
                                                    newFolder))
                return true;
        }
    }
    // A failed update warns and still closes the dialog.
    if (m_users.UpdateUser(user, m_users) != CUsers::Done) {
        // The folders follow the stored name: they go back.
        if (moved)
            UserFolderChanges::EndRename(m_users, root, backupRoot, user.Id, m_user.Nom);
        Warn(Platform::Texts::get(226));
        return true;
    }
    if (moved) {
        if (UserFolderChanges::StopsAfterRename(UserFolderChanges::RenameStage::NameStored, oldFolder, newFolder))
            return true;
        // The record of a stopped synchronisation follows the database.
        SyncPendingDatabase::FollowMove(oldFolder, newFolder);
        UserFolderChanges::EndRename(m_users, root, backupRoot, user.Id, user.Nom);
        // The current user's connection was closed before the move, so a change is posted.
        if (user.Id == m_users.GetCurrentId())
            CBdD::PostChange(0);
    }
    return true;
}
