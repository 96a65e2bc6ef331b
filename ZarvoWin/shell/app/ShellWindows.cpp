/*
 * Fills the application's startup hook and its table of window openers with lambdas that build,
 * run and read back the shell's dialogs when called. Each lambda captures the application and the
 * language selector by reference, so both must outlive every call of an opener. The modal openers
 * answer through a bool and an int out-parameter: false when the dialog was not accepted,
 * otherwise true with the chosen or created user id. One new-user wizard runner is shared by the
 * users, synchronisation and association dialogs. The synchronisation dialog alone runs modeless,
 * found again between calls through a static guarded pointer.
 */
#include "ShellWindows.h"

#include "CAnnulation.h"
#include "CAutoUpdater.h"
#include "CConnexion.h"
#include "CUsers.h"
#include "CViewSynchro.h"
#include "CDlgAbout.h"
#include "CDlgAssocier.h"
#include "CDlgBackup.h"
#include "CDlgUsers.h"
#include "CMainFrame.h"
#include "CConfiguration.h"
#include "CWizardConfig.h"
#include "CWizardUser.h"
#include "CZarvoWinApp.h"
#include "DeviceFolder.h"

#include <QPointer>

void RegisterShellWindows(CZarvoWinApp &app, CLanguageSelector &languages)
{
    app.Startup().runFirstStartWizard = [&app, &languages] {
        CWizardConfig wizard(app.Users(), languages, [&app] { app.ReloadLanguageTexts(); }, app.MainWindow());
        wizard.DoModal();
        // The folders it stored are the settings' from now on.
        app.Configuration().Load();
    };
    app.Windows().sampleData = [&app, &languages](int &userId) {
        CWizardUser wizard(app.Users(), languages, true, app.MainWindow());
        // DoModal gives 1 for a finished wizard; any other result leaves userId untouched and
        // reports false.
        if (wizard.DoModal() != 1)
            return false;
        userId = wizard.CreatedUserId();
        return true;
    };
    app.Windows().updateCheck = [&app] { CAutoUpdater::RunCheck(app.MainWindow()); };
    app.Windows().about = [&app] {
        CDlgAbout box(app.MainWindow());
        box.exec();
    };
    app.Windows().backupList = [&app] {
        CDlgBackup dialog(app, app.MainWindow());
        dialog.exec();
    };
    // The new-user wizard as the users dialogs run it: the new user's id.
    const auto newUser = [&app, &languages](QWidget *owner) {
        CWizardUser wizard(app.Users(), languages, false, owner);
        // -1 stands for no user created, which includes a cancelled wizard.
        return wizard.DoModal() == 1 ? wizard.CreatedUserId() : -1;
    };
    app.Windows().manageUsers = [&app, newUser](int &userId) {
        CDlgUsers dialog(app.Users(), app.Configuration(), newUser, app.MainWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        userId = dialog.ChosenUserId();
        return true;
    };
    // The synchronisation dialog stays open beside the main window (its
    // review is a tab there); a second command brings it forward.
    app.Windows().syncDevice = [&app, newUser](bool &) {
        // QPointer turns null once the dialog deletes itself on close, so the next call after a
        // close builds a new dialog.
        static QPointer<CConnexion> open;
        if (open) {
            // A hidden dialog with a review waiting opens that review instead of showing itself
            // again.
            if (!open->isVisible() && open->ReviewPending() && open->Review())
                open->Review()->Open();
            else {
                open->show();
                open->raise();
                open->activateWindow();
            }
            // False on both paths: the modeless dialog's outcome comes through the finished
            // handler below, not through this return value.
            return false;
        }
        CConnexion::Hooks hooks;
        hooks.addUser = newUser;
        // The opener table is read when the hook runs, so the association opener set later in this
        // function is found; false when none is set.
        hooks.chooseUser = [&app](int &userId) { return app.Windows().associateUser && app.Windows().associateUser(userId); };
        hooks.currentUserId = [&app] { return app.Users().GetCurrentId(); };
        // "Annuler" and "Rétablir" follow at once: the run may end without
        // anything else refreshing them (a local write that could not be made).
        hooks.emptyUndo = [&app] {
            app.Annulation().Reset();
            app.UpdateCommandStates();
        };
        hooks.sharedFolder = [&app] { return app.Configuration().lanFolder; };
        hooks.backupFirst = [&app] { return app.Configuration().backupSynchro; };
        auto *dialog = new CConnexion(app.Users(), app.MainFrame(), hooks, Platform::DeviceFolder::ConfiguredRoot(),
                                      app.MainWindow());
        // The dialog deletes itself when closed; the static pointer is the only handle kept on it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        open = dialog;
        app.SetDeviceSyncOpen(true);
        // Runs on any result: the open flag is cleared and the users the run added are passed to
        // the application.
        QObject::connect(dialog, &QDialog::finished, dialog, [&app, dialog] {
            app.SetDeviceSyncOpen(false);
            app.AfterDeviceSync(dialog->UsersAdded());
        });
        dialog->show();
        return false;
    };
    app.Windows().associateUser = [&app, newUser](int &userId) {
        // Refills the main frame's user combo when the association dialog changes the users; does
        // nothing when there is no main frame.
        const auto usersChanged = [&app] {
            if (CMainFrame *frame = app.MainFrame())
                frame->FillUserCombo();
        };
        CDlgAssocier dialog(app.Users(), userId, newUser, usersChanged, app.MainWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        userId = dialog.ChosenUserId();
        return true;
    };
}
