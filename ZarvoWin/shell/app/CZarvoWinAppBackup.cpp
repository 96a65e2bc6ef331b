// The application's backups, network-folder update and the reload of a
// replaced database.
#include "CZarvoWinApp.h"

#include "CAnnulation.h"
#include "CAppData.h"
#include "CBackupCheck.h"
#include "CBackupFiles.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CDayCache.h"
#include "MessageBoxParams.h"
#include "CNetworkUpdate.h"
#include "CProjectStore.h"
#include "CReportStore.h"
#include "CUsers.h"
#include "Formatter.h"
#include "Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

bool CZarvoWinApp::BackupDatabase(bool currentUser, int userId, bool automatic, bool checkDue)
{
    CBackupFiles::Request request;
    request.automatic = automatic;
    request.checkDue = checkDue;
    if (currentUser) {
        request.databasePath = m_users->GetCurrentDatabasePath(true);
        request.reportsPath = m_users->GetCurrentReportDatabasePath();
        request.userName = m_users->GetCurrentName();
    } else {
        tUsers user;
        if (!m_users->LoadUserById(user, userId))
            return false;
        request.databasePath = user.GetDatabasePath(true);
        request.reportsPath = user.GetReportDatabasePath();
        request.userName = user.Nom;
    }
    return CBackupFiles::Make(*m_config, request);
}

void CZarvoWinApp::UpdateFromLan(bool interactive)
{
    if (m_deviceSyncOpen)
        return;
    if (m_store->NodesHeld()) {
        m_networkUpdatePutOff = true;
        m_networkUpdateInteractive = m_networkUpdateInteractive || interactive;
        return;
    }
    const bool withWindow = m_mainWindow != nullptr;
    if (withWindow && m_frame.statusText)
        m_frame.statusText(Platform::Texts::get(260));
    CNetworkUpdate::Request request;
    request.shareFolder = m_config->lanFolder;
    request.userName = m_users->GetCurrentName();
    request.localDatabase = m_users->GetCurrentDatabasePath(true);
    CNetworkUpdate::Steps steps;
    steps.backupIfDue = [this] { BackupDatabase(true, -1, true, true); };
    steps.reloadReplaced = [this] { ReloadReplacedDatabase(); };
    const CNetworkUpdate::Outcome outcome = CNetworkUpdate::Run(request, steps);
    if (withWindow && m_frame.statusText)
        m_frame.statusText(QString());

    if (!interactive || !withWindow || CNetworkUpdate::TextId(outcome) == 0)
        return;
    if (outcome == CNetworkUpdate::Outcome::ReplaceFailed)
        ShowMessage(MessageBoxType::IconExclamation, Platform::Texts::get(173),
                    CNetworkUpdate::Text(outcome));
    else
        ShowMessage(MessageBoxType::IconAsterisk, Platform::Texts::get(222),
                    CNetworkUpdate::Text(outcome));
}

void CZarvoWinApp::ReloadReplacedDatabase()
{
    // Read again as at a change of user, in the same order.
    m_users->ReloadCurrentUserData();
    if (m_frame.forgetCallingReport)
        m_frame.forgetCallingReport();
    ForgetDatabase();
    if (m_frame.refreshAfterChange)
        m_frame.refreshAfterChange();
    else
        RefreshAfterChange(false, false);
    m_history->Reset();
}

bool CZarvoWinApp::IsRestorableBackup(const QString &path)
{
    return CDatabaseFile::CheckReplacement(path).ok();
}

CZarvoWinApp::RestoreOutcome CZarvoWinApp::RestoreBackup(const QString &backupPath)
{
    RestoreOutcome outcome;
    const QString database = m_users->GetCurrentDatabasePath(true);
    const QString reports = m_users->GetCurrentReportDatabasePath();
    if (database.isEmpty())
        return outcome;
    outcome.refusal = CBackupCheck::Refusal(backupPath);
    if (!outcome.refusal.isEmpty())
        return outcome;
    const QString backupReports = CBackupFiles::CompanionPath(backupPath);
    const bool withReports = !reports.isEmpty() && backupReports != backupPath && QFileInfo(backupReports).isFile();

    // The report windows show definitions of the reports being replaced:
    // each may save first (into what is kept), Cancel stops the restore.
    QList<OnScreenReport> onScreen;
    if (withReports) {
        if (!QuerySaveReportWindows(onScreen)) {
            outcome.cancelled = true;
            return outcome;
        }
        CloseAskedReportWindows(onScreen);
    }
    const auto reopenReports = [this, withReports] {
        if (withReports && m_reportHooks.reopenOnScreen)
            m_reportHooks.reopenOnScreen();
    };

    // What is replaced is kept first, as an automatic backup: restoring it
    // undoes this restore.
    CBackupFiles::Request keep;
    keep.databasePath = database;
    keep.reportsPath = reports;
    keep.userName = m_users->GetCurrentName();
    keep.automatic = true;
    keep.evenWhenOff = true;
    bool kept = CBackupFiles::Make(*m_config, keep, &outcome.kept);
    // A user who saved no report yet gets them from the backup: what is
    // kept says "no report", so that restoring it takes them away again.
    if (kept && withReports && !QFileInfo::exists(reports)
        && !CReportStore(CBackupFiles::CompanionPath(outcome.kept)).OpenDatabase(true)) {
        CBackupFiles::Remove(outcome.kept);
        kept = false;
    }
    if (!kept) {
        outcome.kept.clear();
        outcome.refusal = Platform::Formatter::sprintf(
            Platform::Texts::get(TextNotKeptBeforeRestore),
            {QDir::toNativeSeparators(CBackupFiles::UserFolder(m_config->backupFolder, keep.userName))});
        reopenReports();
        return outcome;
    }

    // Written into the live file under SQLite's locks: the tray's
    // connection reads the restored rows at its next statement, and a
    // failure leaves the database as it was.
    CBdD::CloseSharedConnection();
    if (!CDatabaseFile::ReplaceLive(backupPath, database)) {
        // Nothing was replaced: the copy kept of it is not needed.
        CBackupFiles::Remove(outcome.kept);
        outcome.kept.clear();
        reopenReports();
        return outcome;
    }
    // The reports follow the database, or the database goes back.
    if (withReports && !CDatabaseFile::CopyLive(backupReports, reports, CDatabaseFile::Target::Replace)) {
        // Where even that fails, the database stays restored and the
        // current reports stay: the user is told so.
        const bool putBack = CDatabaseFile::ReplaceLive(outcome.kept, database);
        outcome.restored = !putBack;
        outcome.refusal = Platform::Texts::get(putBack ? TextReportsNotRestored : TextOnlyDatabaseRestored);
        ReloadReplacedDatabase();
        CBdD::PostChange(0);
        reopenReports();
        return outcome;
    }
    ReloadReplacedDatabase();
    CBdD::PostChange(0);
    reopenReports();
    outcome.restored = true;
    return outcome;
}
