/*
 * Runs the new-user wizard's finish: it checks the chosen name, makes the user's folder, fills the
 * database (sample data, kept, emptied or imported tables) and only then adds the user to
 * `m_users`. In sample mode there is one page and Finish sits on it; otherwise Next shows the
 * database page, told first whether a database already lies at the new user's path. accept closes
 * the dialog only when the chosen finish path returns true and records the new id in `m_created`.
 */
#include "CWizardUser.h"

#include "CBdD.h"
#include "CUsers.h"
#include "CWaitCursor.h"
#include "CWizardUser1.h"
#include "CWizardUser2.h"
#include "DialogAnswers.h"
#include "MessageBoxParams.h"
#include "NewUserFiles.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "UiUtilities.h"

#include <QFileInfo>
#include <QPushButton>

CWizardUser::CWizardUser(CUsers &users, const CLanguageSelector &languages, bool sampleData, QWidget *parent)
    : CWizardFrame(DialogId, true, parent)
    , m_users(users)
    , m_languages(languages)
    , m_sample(sampleData)
    , m_step1(std::make_unique<CWizardUser1>(users))
    , m_step2(std::make_unique<CWizardUser2>(users))
{
    // Finish is page 0 in sample mode because the database page is never added; otherwise it is
    // page 1.
    SetButtonStyle(ButtonStyle::OneShown);
    AddPage(m_step1.get());
    if (!m_sample)
        AddPage(m_step2.get());
    SetFinishIndex(m_sample ? 0 : 1);
}

CWizardUser::~CWizardUser() = default;

void CWizardUser::OnInitDialog()
{
    TranslateDialog(this, DialogId);
    // The second step exists from the start, hidden behind the first.
    if (!m_sample)
        CreatePage(1);
}

void CWizardUser::OnNext()
{
    // Next does its own work only from page 0 in normal mode, and only once the name page
    // validates.
    if (m_sample || CurrentPage() != 0 || !m_step1->ValidatePage())
        return;
    const tUsers user = m_step1->ReadUser();
    // The database page is told whether the new user's database file already exists, so that its
    // choices can match.
    m_step2->ShowForExistingDatabase(QFileInfo::exists(user.GetDatabasePath(true)));
    ShowPage(1);
}

int CWizardUser::exec()
{
    // `result` stays Rejected unless a test's answer sets it.
    int result = Rejected;
    if (DialogAnswers<CWizardUser>::AnswerInstead(*this, result))
        return result;
    return CWizardFrame::exec();
}

void CWizardUser::Warn(const QString &text)
{
    RichMessageBox(MessageBoxType::IconExclamation, this, text, Platform::Texts::get(173));
}

void CWizardUser::accept()
{
    // Enter can reach accept while Finish is hidden or greyed, as on the name page of the normal
    // mode; that must not finish.
    if (!FinishButton()->isVisible() || !FinishButton()->isEnabled())
        return;
    if (m_sample ? FinishSampleMode() : FinishNormalMode())
        QDialog::accept();
}

bool CWizardUser::FinishSampleMode()
{
    if (!m_step1->ValidatePage())
        return false;
    tUsers user = m_step1->ReadUser();
    if (!NewUserFiles::MakeFolder(user)) {
        Warn(Platform::Texts::get(422));
        return false;
    }
    // The sample never takes the place of a database that was there.
    if (QFileInfo::exists(user.GetDatabasePath(true))) {
        Warn(Platform::Texts::get(424));
        return false;
    }
    // A failed sample import only warns: the user is still added, with whatever the import left.
    const bool imported = NewUserFiles::ImportSample(m_languages, user);
    if (!imported)
        Warn(Platform::Texts::get(427));
    if (m_users.AddUser(user) != CUsers::Done) {
        // What was made for the user goes with it, so that a second try
        // does not find a database in the way.
        DeleteUserFiles(CUsers::GetUsersFolder(), user.GetFolder(), true);
        Warn(Platform::Texts::get(428));
        return false;
    }
    m_created = user.Id;
    return true;
}

bool CWizardUser::FinishNormalMode()
{
    tUsers user = m_step1->ReadUser();
    if (!NewUserFiles::MakeFolder(user)) {
        Warn(Platform::Texts::get(422));
        return false;
    }
    const CWizardUser2::Choice choice = m_step2->CurrentChoice();
    // Any choice but Keep first clears the user's existing files; if that fails, nothing else is
    // done.
    if (choice != CWizardUser2::Keep
        && !DeleteUserFiles(CUsers::GetUsersFolder(), user.GetFolder(), true)) {
        Warn(Platform::Texts::get(424));
        return false;
    }
    bool copied = true;
    if (choice == CWizardUser2::Import) {
        CWaitCursor wait;
        const CWizardUser2::Tables tables = m_step2->ChosenTables();
        tUsers source;
        const bool hasSource = m_users.LoadUserById(source, m_step2->SourceUserId());
        // The database is opened only when a table of its own is chosen; `tracking` is passed only
        // as a flag of that import and does not open it alone.
        if (tables.projects || tables.activities || tables.rates || tables.favourites) {
            CBdD database(user.GetDatabasePath(true));
            copied = hasSource && database.IsOpen()
                     && database.ImportChosenTables(source.GetDatabasePath(true), tables.projects,
                                                    tables.activities, tables.rates, tables.favourites,
                                                    tables.tracking);
        }
        const QString sourceReports = hasSource ? source.GetReportDatabasePath() : QString();
        // Reports are copied only when everything before succeeded, reports were chosen, and the
        // source's report file exists.
        if (copied && tables.reports && !sourceReports.isEmpty() && QFileInfo::exists(sourceReports))
            copied = NewUserFiles::CopyDatabase(sourceReports, user.GetReportDatabasePath());
    }
    // A failed copy skips AddUser and counts as a database error, so it gets the general text 226;
    // only NameTaken gets 175.
    const int added = copied ? m_users.AddUser(user) : CUsers::DatabaseError;
    if (added != CUsers::Done) {
        if (added == CUsers::NameTaken)
            Warn(Platform::Texts::get(175));
        else
            Warn(Platform::Texts::get(226));
        return false;
    }
    m_created = user.Id;
    return true;
}
