// The tray's dialogs and its Infos window, driven offscreen on a user
// database written as the main program writes it, read back from the
// settings file and the database.
#include "TrayWindowFixture.h"

#include "ApplicationHelp.h"
#include "CComboBoxSuper.h"
#include "CDlgOptions.h"
#include "CDlgTask.h"
#include "CDlgUser.h"
#include "CLanguageSelector.h"
#include "CMyDesktopAlertWnd.h"
#include "CReadOnlyCB.h"
#include "CTransparentImage.h"
#include "CTrayToolTip.h"
#include "ContextHelp.h"
#include "EscapeKeys.h"
#include "HelpTopics.h"
#include "RichMessageBoxDialog.h"
#include "TrayAutostart.h"
#include "TrayDialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

// Fixture for every test here: it starts the tray through the base fixture, installs the tray's
// dialogs on the application, and records each opacity the dialogs apply in `alphas`, so a test
// can check a preview and its undoing without a real window changing.
class TrayDialogsTest : public TrayWindowFixture
{
protected:
    // The base SetUp runs first and start() before Install, since Install is handed `*app`.
    void SetUp() override
    {
        TrayWindowFixture::SetUp();
        start();
        TrayDialogs::Install(*app);
        // Assigned last in SetUp, so this recorder is the hook in place when each test body
        // begins; it captures `this`, and `alphas` lives as long as the fixture.
        CZarvoTrayDlg::Dialogs().applyOpacity = [this](int alpha) { alphas << alpha; };
    }
    // The three help hooks are reset to empty functions before the base teardown, because the help
    // test installs lambdas that capture its locals by reference; left in place, they would point
    // at destroyed stack variables in the next test.
    void TearDown() override
    {
        ApplicationHelp::SetUrlOpener({});
        ContextHelp::SetOpener({});
        RichMessageBoxDialog::SetHelpHandler({});
        TrayWindowFixture::TearDown();
    }
    // The window is shown and made active, and activation is awaited before F1 is sent, so the key
    // reaches a focused window. The ASSERT only returns from this helper, not from the calling
    // test.
    static void pressF1(QWidget *window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F1);
    }
    // True only when the key exists in the settings under Tray/Config. This proves nothing was
    // written, which a value equal to the default could not show.
    bool written(const char16_t *name) const { return Platform::Settings().contains(u"Tray", u"Config", name); }
    // Opacities passed to the applyOpacity hook, in call order.
    QList<int> alphas;
};

} // namespace

// Unchecking all five views and pressing OK must bring up one notice and leave the dialog
// unaccepted. Neither the file nor the loaded settings may change.
TEST_F(TrayDialogsTest, OptionsRefuseToHideEveryViewAndWriteNothing)
{
    CDlgOptions dialog(*app);
    for (int id : {CDlgOptions::ShowToolBar, CDlgOptions::ShowResume, CDlgOptions::ShowDay, CDlgOptions::ShowTask,
                   CDlgOptions::ShowFav})
        dialog.Check(id)->setChecked(false);
    // Records each message box the code asks, so its text can be checked and no box is left
    // waiting for a click.
    MessageBoxAnswers answers;
    answers.AnswerNotices();
    dialog.accept();
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes()[0].text,
              QStringLiteral("Veuillez sélectionner au moins un élément à afficher dans la fenêtre principale."));
    // result() is Rejected for a dialog that was never accepted, so this shows accept() refused to
    // close it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "stays open";
    EXPECT_FALSE(written(u"Opacity"));
    EXPECT_FALSE(written(u"ShowFav"));
    EXPECT_TRUE(app->Settings().showFav);
}

// Escape in any field of the tray's dialogs is their "Annuler": the
// options' preview of the opacity is undone and nothing is written.
TEST_F(TrayDialogsTest, EscapeInEveryFieldOfTheDialogsIsAnnuler)
{
    // One entry per dialog: a name for the trace, and a function that builds a fresh dialog,
    // presses Escape in the given field and returns what happened.
    struct Dialog
    {
        const char *name;
        std::function<EscapeKeys::Outcome(int field)> open;
    };
    const Dialog dialogs[] = {
        {"options",
         [this](int field) {
             CDlgOptions dialog(*app);
             // Moving the slider previews opacity 100. The record is then cleared so that only
             // what Escape triggers is compared: the one restore to the stored 255.
             dialog.Slider()->setValue(100);
             alphas.clear();
             const EscapeKeys::Outcome outcome = EscapeKeys::PressIn(&dialog, field);
             EXPECT_EQ(alphas, QList<int>{255}) << "the stored opacity again";
             return outcome;
         }},
        {"task", [this](int field) {
             CDlgTask dialog(*app);
             return EscapeKeys::PressIn(&dialog, field);
         }},
        {"user", [this](int field) {
             CDlgUser dialog(*app);
             return EscapeKeys::PressIn(&dialog, field);
         }},
    };
    for (const Dialog &d : dialogs) {
        SCOPED_TRACE(d.name);
        // The loop starts at -1 with a bound of 1 so it runs at least once. After that, each
        // outcome's `fields` count becomes the bound, so later passes cover every field the dialog
        // reports. With fields = 4, dialogs are opened for -1, 0, 1, 2 and 3.
        int count = 1;
        for (int field = -1; field < count; ++field) {
            const EscapeKeys::Outcome outcome = d.open(field);
            count = outcome.fields;
            SCOPED_TRACE(outcome.field.toStdString());
            EXPECT_TRUE(outcome.closed);
            EXPECT_EQ(outcome.result, int(QDialog::Rejected));
        }
        // Guards against a dialog that reports no fields, which would end the loop after its first
        // pass.
        EXPECT_GT(count, 1);
    }
    // Checked after all three dialogs, so no Escape anywhere wrote a setting.
    EXPECT_FALSE(written(u"Opacity"));
    EXPECT_FALSE(written(u"ShowFav"));
}

TEST_F(TrayDialogsTest, OptionsOkWithoutChangeWritesOnlyTheOpacityAndCancelUndoesThePreview)
{
    {
        CDlgOptions dialog(*app);
        dialog.Slider()->setValue(100);
        // The slider's value reaches the hook once, right away, with nothing accepted yet.
        EXPECT_EQ(alphas, QList<int>{100}) << "previewed at once";
        dialog.reject();
        // Cancelling undoes the preview with the stored value. The file stays untouched and the
        // loaded setting keeps 255.
        EXPECT_EQ(alphas.last(), 255) << "the stored opacity again";
        EXPECT_FALSE(written(u"Opacity"));
        EXPECT_EQ(app->Settings().opacity, 255);
    }
    CDlgOptions dialog(*app);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.IsLayoutChanged());
    // The -1 default tells a missing key apart from a written 255. OK with nothing changed still
    // writes the opacity, and only that key of these eleven.
    EXPECT_EQ(settings.getInt(u"Tray", u"Config", u"Opacity", -1), 255);
    for (const char16_t *name : {u"AutoHide", u"AutoHideInfos", u"EndTaskOnStandby", u"LeftClick", u"ActionOnRestart",
                                 u"ShowToolBar", u"ShowResume", u"ShowDay", u"ShowTask", u"ShowFav"})
        EXPECT_FALSE(written(name)) << QString::fromUtf16(name).toStdString();
}

TEST_F(TrayDialogsTest, OptionsWriteWhatChanged)
{
    // Written before LoadSettings so the dialog opens on these values. The stored 3 shows at index
    // 1, so the stored value and the list index differ.
    settings.setInt(u"Tray", u"Config", u"LeftClick", 3);
    settings.setInt(u"Tray", u"Config", u"EndTaskOnStandby", 0);
    app->LoadSettings();
    CDlgOptions dialog(*app);
    EXPECT_EQ(dialog.LeftClickCombo()->currentIndex(), 1) << "'Afficher la fenêtre Infos' is the second item";
    EXPECT_EQ(dialog.LeftClickCombo()->currentText(), QStringLiteral("Afficher la fenêtre Infos"));
    // The resume list is enabled only while end-on-standby is checked. Two clicks turn it on and
    // back off, so the list is disabled again when its index is set below.
    EXPECT_FALSE(dialog.ResumeCombo()->isEnabled()) << "standby off";
    QTest::mouseClick(dialog.Check(CDlgOptions::EndTaskOnStandby), Qt::LeftButton);
    EXPECT_TRUE(dialog.ResumeCombo()->isEnabled());
    QTest::mouseClick(dialog.Check(CDlgOptions::EndTaskOnStandby), Qt::LeftButton);
    dialog.ResumeCombo()->setCurrentIndex(1);
    // Removing a view from the main window is what IsLayoutChanged is expected to report after OK.
    dialog.Check(CDlgOptions::ShowDay)->setChecked(false);
    dialog.Check(CDlgOptions::AutoHide)->setChecked(false);
    dialog.accept();
    EXPECT_TRUE(dialog.IsLayoutChanged());
    EXPECT_EQ(settings.getInt(u"Tray", u"Config", u"ActionOnRestart", -1), 1) << "written, the list disabled or not";
    EXPECT_EQ(settings.getInt(u"Tray", u"Config", u"ShowDay", -1), 0);
    EXPECT_EQ(settings.getInt(u"Tray", u"Config", u"AutoHide", -1), 0);
    // ShowFav was left as loaded, so it is not written. The loaded settings follow the changed
    // values at once.
    EXPECT_FALSE(written(u"ShowFav"));
    EXPECT_FALSE(app->Settings().showDay);
    EXPECT_EQ(app->Settings().actionOnRestart, 1);
}

TEST_F(TrayDialogsTest, OptionsStartWithTheSessionThroughTheAutostartEntry)
{
    // The entry's path is taken up front so the file can be checked after each dialog closes.
    const QString entry = TrayAutostart::EntryPath();
    {
        // Scoped so the first dialog is destroyed before the second one reads the entry back.
        CDlgOptions dialog(*app);
        EXPECT_FALSE(dialog.Check(CDlgOptions::StartWithSession)->isChecked());
        dialog.Check(CDlgOptions::StartWithSession)->setChecked(true);
        dialog.accept();
    }
    // Checking the box creates the entry file, and IsStartWithWindows then reports it. Reopening
    // shows the box checked, and unchecking it removes the file.
    EXPECT_TRUE(QFile::exists(entry));
    EXPECT_TRUE(app->IsStartWithWindows());
    CDlgOptions dialog(*app);
    EXPECT_TRUE(dialog.Check(CDlgOptions::StartWithSession)->isChecked());
    dialog.Check(CDlgOptions::StartWithSession)->setChecked(false);
    dialog.accept();
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(TrayDialogsTest, OptionsTellWhenTheStartWithTheSessionCannotBeWrittenOrRemoved)
{
    const QString entry = TrayAutostart::EntryPath();
    const QString autostart = QFileInfo(entry).absolutePath();
    MessageBoxAnswers answers;
    answers.AnswerNotices();
    {
        // A file where the entries' folder should be: nothing can be written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(autostart).absolutePath()));
        // The parent folder must exist but the autostart path must not, so the file created next
        // takes the folder's place.
        ASSERT_FALSE(QFileInfo::exists(autostart));
        QFile file(autostart);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        CDlgOptions dialog(*app);
        dialog.Check(CDlgOptions::StartWithSession)->setChecked(true);
        dialog.Check(CDlgOptions::AutoHide)->setChecked(false);
        dialog.accept();
        ASSERT_EQ(answers.AskedBoxes().size(), 1u);
        EXPECT_EQ(answers.AskedBoxes()[0].text,
                  QStringLiteral("Le démarrage avec la session n'a pas pu être enregistré\u00A0: le fichier suivant n'a pas "
                                 "pu être écrit.\n%1")
                      .arg(entry));
        EXPECT_EQ(answers.AskedBoxes()[0].caption, QStringLiteral("Erreur"));
        // The failed entry is reported in one "Erreur" box naming the entry's path. Every other
        // choice, here AutoHide off, is still applied and the dialog accepted. Start-with-session
        // stays off.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the other choices are kept";
        EXPECT_FALSE(app->Settings().autoHide);
        EXPECT_FALSE(app->IsStartWithWindows());
    }
    {
        // The blocking file goes away so Set can write a real entry, and the dialog opens with the
        // box checked.
        ASSERT_TRUE(QFile::remove(autostart));
        ASSERT_TRUE(TrayAutostart::Set(true, app->ProgramPath()));
        CDlgOptions dialog(*app);
        ASSERT_TRUE(dialog.Check(CDlgOptions::StartWithSession)->isChecked());
        // Replaced meanwhile by something that cannot be removed.
        ASSERT_TRUE(QFile::remove(entry));
        // A folder with something inside now stands at the entry's path. It cannot be removed as a
        // file, so unchecking must fail and give a second box that starts with the removal message
        // and ends with the path.
        ASSERT_TRUE(QDir().mkpath(entry + QStringLiteral("/inside")));
        dialog.Check(CDlgOptions::StartWithSession)->setChecked(false);
        dialog.accept();
        ASSERT_EQ(answers.AskedBoxes().size(), 2u);
        EXPECT_TRUE(answers.AskedBoxes()[1].text.startsWith(
            QStringLiteral("Le démarrage avec la session n'a pas pu être supprimé")));
        EXPECT_TRUE(answers.AskedBoxes()[1].text.endsWith(entry));
    }
}

TEST_F(TrayDialogsTest, TheUserDialogFollowsTheMainProgramsUserByExactName)
{
    {
        // Scoped so the user database is closed before the dialog reads it. The two added users
        // are not selected, and "anne" differs from the fixture's "Anne" only by case.
        SQLite::CmyDataBase users;
        ASSERT_EQ(users.Open(folder + QStringLiteral("Users.sdb")), 0);
        ASSERT_EQ(users.Execute(u"insert into Users (Nom, Selected) values ('anne', 0)"), 0);
        ASSERT_EQ(users.Execute(u"insert into Users (Nom, Selected) values ('Bruno', 0)"), 0);
    }
    CDlgUser dialog(*app);
    // Three users: the fixture's plus the two added. While the dialog follows the main program,
    // the list shows that user and is disabled.
    ASSERT_EQ(dialog.Users()->count(), 3);
    EXPECT_EQ(dialog.Users()->currentText(), QStringLiteral("Anne"));
    EXPECT_TRUE(dialog.FollowMainUser()->isChecked());
    EXPECT_FALSE(dialog.Users()->isEnabled());
    QTest::mouseClick(dialog.FollowMainUser(), Qt::LeftButton);
    EXPECT_TRUE(dialog.Users()->isEnabled());
    // Bruno is picked by hand. Following the main program again must bring back "Anne" by exact
    // name, not the first case-insensitive match.
    dialog.Users()->setCurrentIndex(dialog.Users()->findText(QStringLiteral("Bruno")));
    QTest::mouseClick(dialog.FollowMainUser(), Qt::LeftButton);
    EXPECT_EQ(dialog.Users()->currentText(), QStringLiteral("Anne")) << "not 'anne'";
    // No user marked selected: the selection is cleared.
    {
        SQLite::CmyDataBase users;
        ASSERT_EQ(users.Open(folder + QStringLiteral("Users.sdb")), 0);
        // With Selected cleared on every row, unticking and ticking again leaves no current item
        // (-1).
        ASSERT_EQ(users.Execute(u"update Users set Selected=0"), 0);
    }
    QTest::mouseClick(dialog.FollowMainUser(), Qt::LeftButton);
    QTest::mouseClick(dialog.FollowMainUser(), Qt::LeftButton);
    EXPECT_EQ(dialog.Users()->currentIndex(), -1);
}

TEST_F(TrayDialogsTest, OkInTheUserDialogWithoutAUserLeavesNoDatabase)
{
    // The hook the tray calls to choose a user is replaced by a dialog that stops following the
    // main program, clears the user and presses OK.
    CZarvoTrayDlg::Dialogs().chooseUser = [this](QWidget *) {
        CDlgUser dialog(*app);
        QTest::mouseClick(dialog.FollowMainUser(), Qt::LeftButton);
        dialog.Users()->setCurrentIndex(-1);
        dialog.accept();
        return true;
    };
    window->ChooseUser();
    // Auto is written as 0 and Id as -1; the Id default of 0 shows -1 was written. No database
    // path is kept, the tray falls back to its compact form, and no database file is created.
    EXPECT_EQ(settings.getInt(u"Tray", u"User", u"Auto", -1), 0);
    EXPECT_EQ(settings.getInt(u"Tray", u"User", u"Id", 0), -1);
    EXPECT_EQ(app->User().userId, -1);
    EXPECT_TRUE(app->User().databasePath.isEmpty());
    EXPECT_TRUE(app->IsCompact()) << "the missing-database message";
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Zarvo.sdb")));
}

TEST_F(TrayDialogsTest, TheTaskDialogStartsAtItsOpeningWithTheDefaultsOfItsChoices)
{
    {
        // Rates 7 (zero) and 8 (95.5) are live, rate 9 is deleted. Activities 4 (Ordre 2, no rate)
        // and 5 (Ordre 1, rate 8) are live, activity 6 is deleted. Project 32 is given activity 4
        // and rate 7. The Infos row named Modif is set before notice(1).
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                             u"(7,'Standard',0,0,1,1),(8,'Expert',95.5,0,1,1),(9,'Ancien',10,1,1,1)"),
                  0);
        ASSERT_EQ(db.Execute(u"insert into Activites (Id,Nom,Ordre,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) "
                             u"values (4,'Réunion',2,-1,0,1,1),(5,'Conseil',1,8,0,1,1),(6,'Vieille',0,-1,1,1,1)"),
                  0);
        ASSERT_EQ(db.Execute(u"update Projets set Activity=4, IdTauxHoraire=7 where Id=32"), 0);
        ASSERT_EQ(db.Execute(u"update Infos set Value='1' where Name='Modif'"), 0);
    }
    notice(1);
    CDlgTask dialog(*app);
    // The time when the dialog opened, kept before `now` moves on.
    const qint64 opened = now;
    // Deleted rows are left out. Index 0 comes before the live rows, so each list counts 3. A zero
    // rate shows only its name, another rate adds the app's currency text in parentheses, and
    // activities follow Ordre, so Conseil (1) precedes Réunion (2).
    EXPECT_EQ(dialog.Rates()->count(), 3);
    EXPECT_EQ(dialog.Rates()->itemText(1), QStringLiteral("Standard")) << "a zero rate by its name";
    EXPECT_EQ(dialog.Rates()->itemText(2), QStringLiteral("Expert (%1)").arg(app->Texts().CurrencyText(95.5)));
    ASSERT_EQ(dialog.Activities()->count(), 3);
    EXPECT_EQ(dialog.Activities()->itemText(1), QStringLiteral("Conseil")) << "by order";
    // With no project or activity chosen, OK is disabled and the warning picture shows.
    EXPECT_FALSE(dialog.Ok()->isEnabled());
    EXPECT_FALSE(dialog.WarningPicture()->isHidden());

    // The project brings its activity and rate; an activity its own rate.
    dialog.Projects()->setCurrentIndex(dialog.Projects()->findData(32));
    // Choosing project 32 sets its activity (4, Réunion) and its rate (7, Standard). Its extra
    // field shows "Client" and its item carries an icon.
    EXPECT_EQ(dialog.Activities()->currentText(), QStringLiteral("Réunion"));
    EXPECT_EQ(dialog.Rates()->currentText(), QStringLiteral("Standard"));
    EXPECT_EQ(dialog.Projects()->FieldText(dialog.Projects()->currentIndex()), QStringLiteral("Client"));
    EXPECT_FALSE(dialog.Projects()->itemIcon(dialog.Projects()->currentIndex()).isNull()) << "the project's picture";
    // Picking Conseil (activity 5) brings in its own rate 8, Expert. A choice then exists, so OK
    // is enabled and the warning hidden.
    dialog.Activities()->setCurrentIndex(1);
    EXPECT_TRUE(dialog.Rates()->currentText().startsWith(QStringLiteral("Expert")));
    EXPECT_TRUE(dialog.Ok()->isEnabled());
    EXPECT_TRUE(dialog.WarningPicture()->isHidden());

    // An activity alone is enough; the entry begins when the dialog opened.
    dialog.Projects()->setCurrentIndex(0);
    EXPECT_TRUE(dialog.Ok()->isEnabled());
    dialog.Title()->setText(QStringLiteral("Atelier & suite"));
    dialog.Notes()->setPlainText(QStringLiteral("Préparer"));
    dialog.InvoicedBox()->setChecked(true);
    // Time moves 300 seconds before OK, yet Debut must equal the opening time. The row reads: Fin
    // 0, project -1 (none), activity 5, rate 8, Facture 1, and title and notes as typed, the '&'
    // included.
    now += 300;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(cell(QStringLiteral("select Debut||'/'||Fin||'/'||IdProjet||'/'||IdActivite||'/'||IdTauxHoraire||'/'||"
                                  "Facture||'/'||Title||'/'||Notes from Taches order by Id desc limit 1")),
              QStringLiteral("%1/0/-1/5/8/1/Atelier & suite/Préparer").arg(opened));
}

// The main program chose another user while the dialog was open: the
// dialog's lists are Anne's, so OK writes into no database, says that the
// user changed and the task was not started (not that a write failed), and
// closes; the project keeps the name it was listed with.
TEST_F(TrayDialogsTest, TheTaskDialogWritesIntoNoOtherUsersDatabase)
{
    // addBruno returns Bruno's database path. Anne's entries are captured so that any later write
    // into them would show as a change.
    const QString bruno = addBruno();
    put(101, at(17, 0), 0);
    const QString anne = entriesOf(path);
    CDlgTask dialog(*app);
    EXPECT_EQ(dialog.DatabasePath(), path);
    dialog.Projects()->setCurrentIndex(dialog.Projects()->findData(32));
    // After the main program switches to Bruno, the store gives project 32 Bruno's name "Autre".
    // The dialog still lists it as "Client".
    mainSelects(QStringLiteral("Bruno"));
    EXPECT_EQ(app->Store().GetProjectFullName(32), QStringLiteral("Autre"));
    EXPECT_EQ(dialog.Projects()->FieldText(dialog.Projects()->currentIndex()), QStringLiteral("Client"));
    MessageBoxAnswers answers;
    answers.AnswerNotices();
    // The dialog is shown so the click reaches OK and closing can be seen in isVisible.
    dialog.show();
    QTest::mouseClick(dialog.Ok(), Qt::LeftButton);
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes()[0].text, QStringLiteral("L'utilisateur a été changé dans Zarvo pendant que cette "
                                                           "fenêtre était ouverte.\nLa tâche n'a pas été démarrée."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(entriesOf(bruno), QString());
    // Neither database changed: Bruno's has no entries and Anne's matches the snapshot.
    EXPECT_EQ(entriesOf(path), anne);

    // Back on Anne, a dialog opened meanwhile writes into her database.
    mainSelects(QStringLiteral("Anne"));
    CDlgTask again(*app);
    again.Projects()->setCurrentIndex(again.Projects()->findData(32));
    again.accept();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    // Two rows: entry 101 and the task just started, both in Anne's database.
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches")), QStringLiteral("2"));
    EXPECT_EQ(entriesOf(bruno), QString());
}

TEST_F(TrayDialogsTest, TheInfosWindowKeepsItsPlaceAndComesBackAfterARestart)
{
    // Entry 101 running since 17:00 reads "1:00" on the task button, an hour of work.
    put(101, at(17, 0), 0);
    window->ToggleInfos();
    CMyDesktopAlertWnd *infos = TrayDialogs::Infos();
    ASSERT_NE(infos, nullptr);
    EXPECT_TRUE(infos->isVisible());
    EXPECT_TRUE(infos->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(infos->Content()->TaskButton()->text(), QStringLiteral("1:00"));
    // Showing the window records Visible=1. Moving it writes Left at once, not only when the tray
    // ends.
    EXPECT_EQ(settings.getInt(u"Tray", u"PopupInfos", u"Visible", 0), 1);
    EXPECT_TRUE(window->Command(ShowInfos)->isEnabled());
    infos->move(321, 234);
    EXPECT_EQ(settings.getInt(u"Tray", u"PopupInfos", u"Left", 0), 321);
    // The tray's tips on its buttons, made when they show.
    const auto tipOf = [](QWidget *button) {
        QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &help);
        auto *tip = button->findChild<CTrayToolTip *>();
        return tip ? tip->Content() : tToolTipContent();
    };
    QWidget *task = infos->Content()->TaskButton();
    EXPECT_EQ(WidgetIds::ControlId(task), CMyDesktopAlertWnd::TaskButtonId);
    EXPECT_EQ(tipOf(task).title, QStringLiteral("Dernière tâche\u00A0:"));
    EXPECT_TRUE(tipOf(task).description.endsWith(QStringLiteral("(Cliquez pour mettre en pause)")));
    EXPECT_EQ(tipOf(infos->Content()->TodayButton()).description, QStringLiteral("1 tâche\nDurée\u00A0: 1:00"));
    infos->SetAlpha(128);
    // An alpha of 128 is about 128/255 ≈ 0.502 window opacity.
    EXPECT_NEAR(infos->windowOpacity(), 128 / 255.0, 0.01);

    // A click on the time pauses; with "AutoHideInfos" off the window stays.
    app->Settings().autoHideInfos = false;
    QTest::mouseClick(infos->Content()->TaskButton(), Qt::LeftButton);
    // The click ends entry 101 at the current time. With AutoHideInfos off, the window stays
    // visible.
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QString::number(now));
    EXPECT_TRUE(infos->isVisible());

    // The tray ends with the window open: it opens again at the same place.
    window->Quit();
    // Both pointers are dropped before the app goes away, so neither outlives what it points to.
    // The DeferredDelete flush destroys the Infos window, after which Infos() is null.
    window = nullptr;
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TrayDialogs::Infos(), nullptr);
    // Cleared so the restart reads the settings again. The window comes back at the position saved
    // by the move.
    CAppData::Clear();
    startAsProgram();
    ASSERT_NE(TrayDialogs::Infos(), nullptr);
    EXPECT_EQ(TrayDialogs::Infos()->pos(), QPoint(321, 234));

    // Closed by the user: not at the next start.
    window->ToggleInfos();
    // Closing by toggle and flushing deletions leaves no window, and Visible=0 is written.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TrayDialogs::Infos(), nullptr);
    EXPECT_EQ(settings.getInt(u"Tray", u"PopupInfos", u"Visible", 1), 0);
}

// While the Infos window shows, kept on top of the other windows in the
// corner it shares with the tray window, the task dialog, the options and
// the user dialog open above it, their OK and Annuler out of it; with the
// Infos window closed they open as any dialog, where they are put.
TEST_F(TrayDialogsTest, TheDialogsOpenAboveTheInfosWindowAndOutOfItsWay)
{
    // The tray window is shown before the dialogs open.
    window->ShowOrHide();
    const struct
    {
        const char *name;
        std::function<void()> open;
        const char *dialog;
    } opens[] = {
        {"the task dialog", [this] { window->NewTask(); }, "CDlgTask"},
        {"the options", [this] { window->Options(); }, "CDlgOptions"},
        {"the user dialog", [this] { window->ChooseUser(); }, "CDlgUser"},
    };
    // Each pass first toggles the Infos window to match the wanted state. `infos` is null or
    // hidden on the second pass, which is why it is only dereferenced when shown.
    for (bool infosShown : {true, false}) {
        if ((TrayDialogs::Infos() && TrayDialogs::Infos()->isVisible()) != infosShown)
            window->ToggleInfos();
        const CMyDesktopAlertWnd *infos = TrayDialogs::Infos();
        ASSERT_EQ(infos && infos->isVisible(), infosShown);
        for (const auto &o : opens) {
            SCOPED_TRACE(std::string(o.name) + (infosShown ? ", the Infos window shown" : ", no Infos window"));
            QString shown;
            bool onTop = false;
            QList<QRect> buttons;
            // The zero timer is queued before open(). It is expected to fire inside the dialog's
            // modal loop, read the active modal dialog and reject it so open() returns. If no
            // modal dialog comes up, `shown` stays empty and the next assert fails.
            QTimer::singleShot(0, [&] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                shown = QString::fromLatin1(dialog->metaObject()->className());
                onTop = dialog->windowFlags() & Qt::WindowStaysOnTopHint;
                for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                    // Control ids 1 and 2 are taken as the OK and Annuler buttons, and the assert
                    // below expects exactly two of them.
                    if (WidgetIds::ControlId(button) == 1 || WidgetIds::ControlId(button) == 2)
                        buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                }
                dialog->reject();
            });
            o.open();
            ASSERT_EQ(shown, QString::fromLatin1(o.dialog));
            // The dialogs stay on top only while the Infos window shows, and their buttons are
            // checked against its frame only then.
            EXPECT_EQ(onTop, infosShown);
            ASSERT_EQ(buttons.size(), 2) << "OK and Annuler";
            for (const QRect &button : buttons) {
                if (infosShown) {
                    EXPECT_FALSE(button.intersects(infos->frameGeometry()));
                }
            }
        }
    }
}

// The Infos window over Annuler alone, its left edge between OK's right
// and Annuler's, where neither the whole task dialog nor its buttons can
// move up (the screen's top) or down (the room below) clear of it, and the
// whole dialog not left either (the screen's left edge): the buttons move
// left, both of them clear of it, at the height they had.
TEST_F(TrayDialogsTest, AnInfosWindowOverAnnulerAloneMovesBothButtonsClearOfIt)
{
    window->ShowOrHide();
    struct Opened
    {
        QRect frame, ok, cancel;
    };
    // Opens the task dialog through the tray the same way as the test above. It returns the
    // dialog's frame and its OK and Annuler rectangles in screen coordinates, or null rectangles
    // if no task dialog came up.
    const auto openTask = [this] {
        Opened opened;
        QTimer::singleShot(0, [&opened] {
            auto *dialog = qobject_cast<CDlgTask *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened.frame = dialog->frameGeometry();
            for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
                const QRect rect(button->mapToGlobal(QPoint(0, 0)), button->size());
                if (WidgetIds::ControlId(button) == CDlgTask::OkButton)
                    opened.ok = rect;
                else if (WidgetIds::ControlId(button) == CDlgTask::CancelButton)
                    opened.cancel = rect;
            }
            dialog->reject();
        });
        window->NewTask();
        return opened;
    };
    // The tray window moved for the dialog to open at the screen's top,
    // 38 pixels from its left edge: first over the screen's middle, then
    // by what the dialog lacks.
    window->move(window->screen()->availableGeometry().center().x() - window->frameGeometry().width() / 2, -200);
    const Opened first = openTask();
    ASSERT_FALSE(first.frame.isNull());
    // The tray window is shifted by however far the dialog's left edge is from 38. With
    // first.frame.left() at 500 it moves 462 pixels left, and the dialog then opens at x 38, at
    // the screen's top.
    window->move(window->x() + 38 - first.frame.left(), -200);
    const Opened alone = openTask();
    ASSERT_EQ(alone.frame.topLeft(), QPoint(38, 0));
    // The layout the test depends on: OK lies left of Annuler.
    ASSERT_LT(alone.ok.right(), alone.cancel.left()) << "OK on Annuler's left";

    // The Infos window's left edge as far from the screen's left edge as
    // the dialog is wide: the whole dialog cannot lie clear of it on the
    // left by the gap kept between them, its buttons can. Its top just
    // above the buttons' top.
    window->ToggleInfos();
    CMyDesktopAlertWnd *infos = TrayDialogs::Infos();
    ASSERT_NE(infos, nullptr);
    // With a 400-pixel-wide dialog, the Infos window's left is at 400. Keeping the whole dialog
    // left of it with a gap would push the dialog past the screen's left edge. Its top is 2 pixels
    // above the buttons'.
    infos->move(alone.frame.width(), alone.ok.top() - 2);
    const QRect obstacle = infos->frameGeometry();
    // These asserts pin the setup: the obstacle starts between OK's right and Annuler's right, and
    // it covers Annuler but not OK.
    ASSERT_GT(obstacle.left(), alone.ok.right());
    ASSERT_LT(obstacle.left(), alone.cancel.right());
    ASSERT_TRUE(obstacle.intersects(alone.cancel));
    ASSERT_FALSE(obstacle.intersects(alone.ok));

    // Formats a rectangle as "x,y wxh" for the failure messages.
    const auto text = [](const QRect &r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    const Opened cleared = openTask();
    ASSERT_FALSE(cleared.frame.isNull());
    EXPECT_FALSE(cleared.ok.intersects(obstacle)) << "OK at " << text(cleared.ok) << ", the Infos window at "
                                                  << text(obstacle);
    EXPECT_FALSE(cleared.cancel.intersects(obstacle))
        << "Annuler at " << text(cleared.cancel) << ", the Infos window at " << text(obstacle);
    EXPECT_LT(cleared.cancel.left(), alone.cancel.left()) << "moved left";
    // Annuler moved left and kept its height, so the buttons moved rather than the dialog.
    EXPECT_EQ(cleared.cancel.top(), alone.cancel.top()) << "at the height it had";
}

// A window manager that minimises the tray window takes the Infos window
// along: the commands then offer to show it, one shows it where the user
// sees it, and the tray's end still records it open for the next start.
TEST_F(TrayDialogsTest, AnInfosWindowMinimisedWithTheTrayWindowIsShownByOneCommand)
{
    window->ToggleInfos();
    ASSERT_NE(TrayDialogs::Infos(), nullptr);
    // The command's tip title follows the window's state: "hide" while shown, a plain title once
    // minimised.
    EXPECT_EQ(CTrayToolTip::CommandContent(window->CommandText(ShowInfos)).title,
              QStringLiteral("Masquer la fenêtre Infos"));
    TrayDialogs::Infos()->showMinimized();
    EXPECT_EQ(CTrayToolTip::CommandContent(window->CommandText(ShowInfos)).title, QStringLiteral("Fenêtre Infos"));
    window->ShowPopupMenu(QPoint(100, 100));
    QAction *item = nullptr;
    // The last action whose command id is ShowInfos is kept.
    for (QAction *action : window->PopupMenu()->actions()) {
        if (WidgetIds::CommandId(action) == ShowInfos)
            item = action;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Afficher la fenêtre Infos"));
    // Hidden before triggering, so the item is fired outside the menu's own loop.
    window->PopupMenu()->hide();

    // Triggering shows the window restored, not minimised, and keeps Visible=1.
    item->trigger();
    CMyDesktopAlertWnd *infos = TrayDialogs::Infos();
    ASSERT_NE(infos, nullptr);
    EXPECT_TRUE(infos->isVisible());
    EXPECT_FALSE(infos->isMinimized());
    EXPECT_EQ(settings.getInt(u"Tray", u"PopupInfos", u"Visible", 0), 1);

    // Minimised along again when the tray ends: open at the next start.
    infos->showMinimized();
    // Quitting with the window minimised still records it as open.
    window->Quit();
    EXPECT_EQ(settings.getInt(u"Tray", u"PopupInfos", u"Visible", 0), 1);
}

TEST_F(TrayDialogsTest, AStandbyRecordAskingForTheInfosWindowOpensItAtTheNextStart)
{
    // The session ended with an entry running, an hour ago.
    put(101, at(16, 0), 0);
    window->OnSuspend();
    ASSERT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), 101);
    // The tray is dropped without Quit, so Visible stays 0. Only the standby record can bring the
    // window back.
    window = nullptr;
    app.reset();
    CAppData::Clear();
    ASSERT_EQ(settings.getInt(u"Tray", u"PopupInfos", u"Visible", 0), 0);
    // ActionOnRestart 2 is the action this test expects to open the Infos window. The restart
    // comes an hour later.
    settings.setInt(u"Tray", u"Config", u"ActionOnRestart", 2);
    now += 3600;
    startAsProgram();
    ASSERT_NE(TrayDialogs::Infos(), nullptr);
    EXPECT_TRUE(TrayDialogs::Infos()->isVisible());
    // The record is reset to -1, which the default 0 tells apart, and no entry is left with Fin=0.
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1) << "the record is used once";
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Fin=0")), QStringLiteral("0"));
}

TEST_F(TrayDialogsTest, TheInfosWindowTakesTheWideFormForALongDayText)
{
    // The template changes between 89 and 90: the narrow form below, the wide one from 90 on.
    EXPECT_EQ(CMyDesktopAlertWnd::TemplateFor(89), CMyDesktopAlertWnd::NarrowTemplate);
    EXPECT_EQ(CMyDesktopAlertWnd::TemplateFor(90), CMyDesktopAlertWnd::WideTemplate);
    window->ToggleInfos();
    const int narrow = TrayDialogs::Infos()->width();
    EXPECT_EQ(TrayDialogs::Infos()->Template(), CMyDesktopAlertWnd::NarrowTemplate);
    // Closed and asked again at once: it opens.
    window->ToggleInfos();
    window->ToggleInfos();
    ASSERT_NE(TrayDialogs::Infos(), nullptr);
    EXPECT_TRUE(TrayDialogs::Infos()->isVisible());
    window->ToggleInfos();
    // Deletions are flushed so the next toggle builds a new window with the new format.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A longer duration format makes the day text longer. After notice(4), the window opens in the
    // wide form and is wider than before.
    settings.setString(u"Config", u"Format", u"sDuree", QStringLiteral("%1!d! heures et %2!02d! minutes"));
    notice(4);
    window->ToggleInfos();
    EXPECT_EQ(TrayDialogs::Infos()->Template(), CMyDesktopAlertWnd::WideTemplate);
    EXPECT_GT(TrayDialogs::Infos()->width(), narrow);
}

TEST_F(TrayDialogsTest, WithoutADatabaseTheInfosWindowShowsNoOnesDay)
{
    put(101, at(17, 0), 0);
    window->Reload(false, false);
    window->ToggleInfos();
    // The same content object is kept across the poll, so the changes below happen in the open
    // window.
    CViewResume *content = TrayDialogs::Infos()->Content();
    EXPECT_EQ(content->TaskButton()->text(), QStringLiteral("1:00"));
    // With the database removed, the poll puts the tray in compact form. Both buttons then show a
    // single space and no picture.
    ASSERT_TRUE(QFile::remove(path));
    window->OnPollTimer();
    ASSERT_TRUE(app->IsCompact());
    EXPECT_EQ(content->TaskButton()->text(), QStringLiteral(" "));
    EXPECT_EQ(content->TodayButton()->text(), QStringLiteral(" "));
    EXPECT_EQ(content->CurrentPicture(), CViewResume::TaskPicture::None);
}

TEST_F(TrayDialogsTest, F1TheMenuAndTheHelpButtonsOpenTheTrayPagesAndAFailingBrowserIsTold)
{
    // The help pages of the tray's language beside a program folder.
    const QString programFolder = TestFolders::root() + QStringLiteral("/programme/");
    // Help pages are looked for under the language folder beside the program. The URL opener
    // records each page's local path and returns `browserOpens`, so a failing browser can be
    // simulated.
    const QString helpFolder = programFolder + QStringLiteral("Fra/ZarvoFra/");
    const auto page = [&](int topic) { return helpFolder + HelpTopics::PageName(topic); };
    CLanguageSelector languages(programFolder + QStringLiteral("ZarvoTray"));
    // No system languages are offered before the program's language is chosen.
    languages.SetSystemLanguages({});
    languages.ChooseLanguage();
    QStringList opened;
    bool browserOpens = true;
    ApplicationHelp::SetUrlOpener([&](const QUrl &url) {
        opened << url.toLocalFile();
        return browserOpens;
    });
    ApplicationHelp::Register(languages);
    // Without pages the help is greyed.
    languages.ChooseHelpLanguage();
    notice(3);
    EXPECT_FALSE(window->Command(Help)->isEnabled());
    icon->RightClick();
    EXPECT_FALSE(menuItem(Help)->isEnabled());

    // Pages are written for topic 0 and the four tray topics. Choosing the help language again
    // enables help.
    for (int topic : {0, HelpTopics::TrayWindowTopic, HelpTopics::TrayOptionsTopic, HelpTopics::TrayTaskTopic,
                      HelpTopics::TrayUserTopic})
        TestFolders::writeFile(QDir(TestFolders::root()).relativeFilePath(helpFolder + HelpTopics::PageName(topic)),
                               "<!DOCTYPE html>\n<html lang=\"fr\"></html>\n");
    languages.ChooseHelpLanguage();
    notice(3);
    ASSERT_TRUE(window->Command(Help)->isEnabled());
    window->Command(Help)->trigger();
    ASSERT_EQ(opened.size(), 1);
    icon->RightClick();
    ASSERT_TRUE(menuItem(Help)->isEnabled());
    menuItem(Help)->trigger();
    // The popup is closed by hand after its item is triggered.
    window->PopupMenu()->close();
    ASSERT_EQ(opened.size(), 2);
    window->ShowOrHide();
    pressF1(window);
    // The command, the menu item and F1 on the tray window open the same tray-window page, three
    // times in all.
    EXPECT_EQ(opened, QStringList(3, page(HelpTopics::TrayWindowTopic)));

    // Each dialog its own page, by F1 and by its help button.
    const auto helpOf = [&](QDialog &dialog, int topic) {
        opened.clear();
        pressF1(&dialog);
        auto *button = dialog.findChild<QToolButton *>(QStringLiteral("help"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(opened, QStringList(2, page(topic))) << topic;
    };
    {
        CDlgOptions options(*app, window);
        helpOf(options, HelpTopics::TrayOptionsTopic);
    }
    {
        CDlgTask task(*app, window);
        helpOf(task, HelpTopics::TrayTaskTopic);
    }
    {
        CDlgUser user(*app, window);
        helpOf(user, HelpTopics::TrayUserTopic);
    }

    // A browser that does not start is told, with the page.
    MessageBoxAnswers answers;
    answers.AnswerNotices();
    // With the opener now failing, the help command gives one box naming the page in native
    // separators.
    browserOpens = false;
    window->Command(Help)->trigger();
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes()[0].text,
              QStringLiteral("La page d'aide n'a pas pu être ouverte dans le navigateur\u00A0:\n%1")
                  .arg(QDir::toNativeSeparators(helpFolder + HelpTopics::PageName(HelpTopics::TrayWindowTopic))));
}
