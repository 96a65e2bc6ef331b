// The application object: what it owns and plugs in, the layout version,
// the upgrade notice, the title and the start-up sequence.
#include "AppFixture.h"
#include "CAnnulation.h"
#include "CConfiguration.h"
#include "CFirstDayOfWeek.h"
#include "CProjectStore.h"
#include "CmyDataBase.h"
#include "FolderMoveMarker.h"
#include "Formatter.h"
#include "Texts.h"

#include <QApplication>
#include <QLocale>

namespace {

// Adds nothing to AppFixture; it only gives these tests their own suite name.
class ApplicationTest : public AppFixture
{
};

} // namespace

// While the application lives, the static CAppData accessors must return its own members. Once it
// is destroyed they must return null, so no accessor is left pointing at a freed application.
TEST_F(ApplicationTest, OwnsItsMembersAndPlugsThemIntoTheDataStore)
{
    EXPECT_EQ(CZarvoWinApp::Instance(), app.get());
    EXPECT_EQ(CAppData::Users(), &app->Users());
    EXPECT_EQ(CAppData::ProjectStore(), &app->ProjectStore());
    EXPECT_EQ(CAppData::Annulation(), &app->Annulation());
    EXPECT_EQ(CAppData::Configuration(), &app->Configuration());
    EXPECT_EQ(CAppData::CurrentEntry(), &app->CurrentEntry());
    EXPECT_EQ(app->CommonTexts().size(), CZarvoWinApp::CommonTextCount);
    // Before any database is read, the current entry holds id -1. The backup tests expect the same
    // value when no entry runs.
    EXPECT_EQ(app->CurrentEntry().Entry.Id, -1);
    // Until InitInstance has run, the application reports itself as starting and not ready. The
    // notice tests below rely on this state to hold a notice back.
    EXPECT_TRUE(app->InStartup());
    EXPECT_FALSE(app->IsReady());
    // The calendars of the controls read the configured first day.
    for (int weekday : {7, 2}) {
        // Two different values are written in turn, so a pass shows the first day is read from the
        // live configuration at each call rather than kept from the first call.
        app->Configuration().firstDayOfWeek = weekday;
        EXPECT_EQ(CFirstDayOfWeek::Configured(), weekday);
    }
    // Resetting the owning pointer destroys the application and must clear every registration
    // checked above.
    app.reset();
    EXPECT_EQ(CZarvoWinApp::Instance(), nullptr);
    EXPECT_EQ(CAppData::Users(), nullptr);
    EXPECT_EQ(CAppData::ProjectStore(), nullptr);
    // With no application left, the first day falls back to the one the system locale gives.
    EXPECT_EQ(CFirstDayOfWeek::Configured(), CFirstDayOfWeek::FromLocale(QLocale::system()));
}

TEST_F(ApplicationTest, ASavedLayoutOfAnotherVersionIsReset)
{
    // Each case gives the stored Misc workspace and toolbar markers (-1 for absent) and the value
    // CheckLayoutVersion must return. It also says which saved groups must survive. For example,
    // {1, -1} gives 1: the toolbar groups go and the docking groups stay. {0, 2} gives 2: both go.
    const struct
    {
        int workspace, toolbars; // -1: absent
        int reset;
        bool toolbarsKept, dockingKept;
    } cases[] = {
        {-1, -1, 2, false, false},
        {1, -1, 1, false, true},
        {1, 2, 0, true, true},
        {0, 2, 2, false, false},
    };
    for (const auto &c : cases) {
        Platform::Settings s;
        // Clears the markers so none carries over from the previous case.
        s.removePrefix(QStringLiteral("Misc/"));
        if (c.workspace >= 0)
            s.setInt(u"Misc", u"", u"Workspace", c.workspace);
        if (c.toolbars >= 0)
            s.setInt(u"Misc", u"", u"Toolbars", c.toolbars);
        // One key is written in each saved layout group, plus the visual style, so the checks
        // below can see which groups the call removed.
        s.setInt(u"Workspace", u"", u"ApplicationLook", 212);
        s.setInt(u"Workspace", u"MFCToolBar-129", u"Buttons", 7);
        s.setInt(u"Workspace", u"MFCToolBarParameters", u"Tooltips", 1);
        s.setInt(u"Workspace", u"Forecast", u"ForecastView", 1);
        s.setInt(u"Workspace", u"DockingManager", u"State", 3);

        EXPECT_EQ(CZarvoWinApp::CheckLayoutVersion(s), c.reset) << c.workspace << "/" << c.toolbars;
        // Whatever was stored, the workspace marker reads 1 afterwards.
        EXPECT_EQ(s.getInt(u"Misc", u"", u"Workspace", 0), 1);
        // The toolbar marker is present after a return of 0 or 1. After a full reset it stays only
        // if it was already there. So {-1, -1} leaves it absent.
        EXPECT_EQ(s.contains(u"Misc", u"", u"Toolbars"), c.reset != 2 || c.toolbars >= 0);
        // The toolbar groups go on either kind of reset. The docking and forecast groups below go
        // only when 2 is returned.
        EXPECT_EQ(s.contains(u"Workspace", u"MFCToolBar-129", u"Buttons"), c.toolbarsKept);
        EXPECT_EQ(s.contains(u"Workspace", u"MFCToolBarParameters", u"Tooltips"), c.toolbarsKept);
        EXPECT_EQ(s.contains(u"Workspace", u"DockingManager", u"State"), c.dockingKept);
        EXPECT_EQ(s.contains(u"Workspace", u"Forecast", u"ForecastView"), c.dockingKept);
        // The visual style is a value of the base, no saved layout.
        EXPECT_EQ(s.getInt(u"Workspace", u"", u"ApplicationLook", 0), 212);
    }
    // From the first start on: two resets, then none.
    Platform::Settings s;
    s.removePrefix(QStringLiteral("Misc/"));
    // Empty markers give 2, which writes only the workspace marker. The toolbar marker is still
    // absent, so the next call gives 1. Once both markers are set, the third call gives 0.
    EXPECT_EQ(CZarvoWinApp::CheckLayoutVersion(s), 2);
    EXPECT_EQ(CZarvoWinApp::CheckLayoutVersion(s), 1);
    EXPECT_EQ(CZarvoWinApp::CheckLayoutVersion(s), 0);
}

TEST_F(ApplicationTest, AnUpgradeNoticeNamesItsOutcome)
{
    const QString done = QStringLiteral("La mise à jour de la base de données s'est terminée avec succès.");
    // Each case pairs a notice with the text id reported through the out parameter and the tail of
    // the returned text. An empty notice gives 620 and a file path gives 621, both ending with the
    // success text. "Error : N" gives 618 with N, and a bare "Error" shows 0. "Version : 3" gives
    // TextTooNew.
    const struct
    {
        QString notice;
        int textId;
        QString text;
    } cases[] = {
        {QString(), 620, done},
        {QStringLiteral("/home/anne/Zarvo_V1_20240131174502.sdb"), 621, done},
        {QStringLiteral("Error : -3"), 618, QStringLiteral("Erreur n°\u00A0: -3")},
        {QStringLiteral("Error : 11"), 618, QStringLiteral("Erreur n°\u00A0: 11")},
        {QStringLiteral("Error"), 618, QStringLiteral("Erreur n°\u00A0: 0")},
        {QStringLiteral("Version : 3"), CBdD::TextTooNew,
         QStringLiteral("(version 3 de la base)\u00A0: elle n'a pas été ouverte et n'a pas été modifiée.\n"
                        "Veuillez installer la dernière version de Zarvo pour l'utiliser.")},
    };
    for (const auto &c : cases) {
        int id = 0;
        // Only the tail of the text is compared, so whatever the text puts before it is left open.
        const QString text = CZarvoWinApp::UpgradeNoticeText(c.notice, &id);
        EXPECT_EQ(id, c.textId) << c.notice.toStdString();
        EXPECT_TRUE(text.endsWith(c.text)) << text.toStdString();
    }
}

TEST_F(ApplicationTest, AnUpgradeNoticeWaitsForTheEndOfStartUpThenShowsAtOnce)
{
    answers->AnswerNotices();
    // Start-up has not run yet, so the notice is held and no box appears.
    app->OnUpgradeNotice(QStringLiteral("Error : 5"));
    EXPECT_TRUE(app->HasPendingNotice());
    EXPECT_TRUE(boxes().empty());

    // InitInstance only succeeds with a main window, as NoMainWindowEndsTheStart shows with a
    // factory that returns null.
    useMainWindow();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(boxes().size(), 1u);
    // An error notice is shown with the exclamation icon and the error caption. The success notice
    // further down uses the asterisk icon and "Information".
    EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Erreur"));
    EXPECT_TRUE(boxes()[0].text.endsWith(QStringLiteral("Erreur n°\u00A0: 5")));
    EXPECT_FALSE(app->HasPendingNotice());

    // Once start-up is over, a notice goes straight to a box: the count rises from 1 to 2 with no
    // further call.
    app->OnUpgradeNotice(QString());
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].icon, MessageBoxType::IconAsterisk);
    EXPECT_EQ(boxes()[1].caption, QStringLiteral("Information"));
}

TEST_F(ApplicationTest, AUsersDatabaseOfALaterVersionIsToldOnceStartedAndLeftAsItIs)
{
    answers->AnswerNotices();
    addUser(QStringLiteral("Anne"));
    const QString usersDatabase = CUsers::GetUsersDatabasePath();
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(usersDatabase), 0);
        // The inner scope closes this connection before the file's bytes are read, so they match
        // what start-up finds.
        ASSERT_EQ(db.Execute(u"update Infos set Value='4' where Name='VersionDB'"), 0);
    }
    // These bytes let the last check prove that start-up wrote nothing to the newer users
    // database.
    const QByteArray before = TestFolders::readFile(usersDatabase);
    clearBoxes();
    useMainWindow();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
    // The text is TextLaterUsersDatabase, filled with the path in native separators and the stored
    // version 4.
    EXPECT_EQ(boxes()[0].text, Platform::Formatter::sprintf(Platform::Texts::get(CZarvoWinApp::TextLaterUsersDatabase),
                                                            {QDir::toNativeSeparators(usersDatabase), 4}));
    // Read all the same: the selected user is the current one.
    EXPECT_EQ(app->MainWindow()->windowTitle(), QStringLiteral("Zarvo (Anne)"));
    EXPECT_EQ(TestFolders::readFile(usersDatabase), before);
}

TEST_F(ApplicationTest, AFolderMoveKilledWhileItRemovedTheOriginalsIsEndedAtStart)
{
    addUser(QStringLiteral("Anne"));
    // What such a move leaves: the users folder the settings name holds the
    // copies and the move's record; the old one an original not yet removed
    // and a locked database set aside.
    const QString old = TestFolders::root() + QStringLiteral("/oldUsers/");
    // The notes file is recorded in the move and kept.txt is not. The .zarvo-moved entry stands
    // for the locked database set aside.
    TestFolders::writeFile(QStringLiteral("oldUsers/Anne/notes.txt"), "notes");
    TestFolders::writeFile(QStringLiteral("oldUsers/.zarvo-moved/0"), "database");
    TestFolders::writeFile(QStringLiteral("oldUsers/kept.txt"), "not moved");
    {
        // The record is built in its own scope and left in the removing stage, the point where the
        // move was stopped, before start-up reads it.
        FolderMoveMarker record;
        ASSERT_TRUE(record.Begin(old, usersFolder));
        ASSERT_TRUE(record.Add(QStringLiteral("Anne"), true));
        ASSERT_TRUE(record.Add(QStringLiteral("Anne/notes.txt"), false));
        ASSERT_TRUE(record.Add(QStringLiteral("Anne/Zarvo.sdb"), false));
        ASSERT_TRUE(record.MarkCopied());
        ASSERT_TRUE(record.MarkRemoving());
    }
    useMainWindow();
    ASSERT_TRUE(app->InitInstance());
    // Hidden entries are listed too, so the set-aside folder must also be gone. Only the
    // unrecorded file remains.
    EXPECT_EQ(QDir(old).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept.txt")});
    EXPECT_TRUE(FolderMoveMarker::RecordsIn(usersFolder).isEmpty());
    // The copy in the folder the settings name is kept while the originals are removed.
    EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Anne"))));
}

TEST_F(ApplicationTest, OpeningAnOldDatabaseTellsTheUpgrade)
{
    addUser(QStringLiteral("Anne"));
    clearBoxes();
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(databaseOf(QStringLiteral("Anne"))), 0);
        // A version the program knows nothing of is left alone and told as
        // nothing; a version 1 mark on a current schema is upgraded or fails,
        // and either way the user hears of it.
        ASSERT_EQ(db.Execute(u"update Infos set Value='1' where Name='VersionDB'"), 0);
    }
    // Closing the shared connection makes the load below open the file again and see the version
    // written above.
    CBdD::CloseSharedConnection();
    app->Users().LoadSelectedUser();
    // No InitInstance has run, so the application is still starting and the upgrade notice is held
    // rather than shown.
    EXPECT_TRUE(app->HasPendingNotice()); // still starting: kept for later
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ApplicationTest, StartUpSetsTheTitleAndRunsTheStepsInOrder)
{
    addUser(QStringLiteral("Anne"));
    std::vector<std::string> steps;
    // Each start-up hook is replaced by one that records its name, so the expected list gives the
    // order InitInstance calls them in.
    auto &s = app->Startup();
    s.chooseLanguage = [&] { steps.push_back("language"); };
    s.loadReportColumns = [&] { steps.push_back("columns"); };
    // Returning null means no splash widget is shown.
    s.showSplash = [&]() -> QWidget * {
        steps.push_back("splash");
        return nullptr;
    };
    s.runFirstStartWizard = [&] { steps.push_back("wizard"); };
    s.restoreTaskPane = [&] { steps.push_back("tasks"); };
    s.openCalendar = [&] { steps.push_back("calendar"); };
    s.restoreForecastView = [&] {
        steps.push_back("forecast");
        return false;
    };
    s.reopenReports = [&] { steps.push_back("reports"); };
    useMainWindow();
    // A fixed clock makes CurrentDate predictable: 31 March 2024.
    Platform::Clock::setFixedNow(QDateTime(QDate(2024, 3, 31), QTime(12, 0)).toSecsSinceEpoch());
    ASSERT_TRUE(app->InitInstance());
    // The data folder exists: no wizard.
    EXPECT_EQ(steps, (std::vector<std::string>{"language", "columns", "splash", "tasks", "calendar", "forecast",
                                               "reports"}));
    ASSERT_NE(app->MainWindow(), nullptr);
    EXPECT_EQ(app->MainWindow()->windowTitle(), QStringLiteral("Zarvo (Anne)"));
    EXPECT_EQ(app->CurrentDate(), QDate(2024, 3, 31));
    EXPECT_TRUE(app->IsReady());
    EXPECT_FALSE(app->InStartup());
}

TEST_F(ApplicationTest, TheTitleNamesTheUserOrWithoutOneTheProgramAlone)
{
    // Started without a user: no empty parentheses after the name.
    useMainWindow();
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(app->MainWindow(), nullptr);
    EXPECT_EQ(app->Users().GetCurrentName(), QString());
    EXPECT_EQ(app->MainWindow()->windowTitle(), QStringLiteral("Zarvo"));
    // A user made and chosen: named; a users folder without one: the
    // name alone again.
    addUser(QStringLiteral("Anne"));
    app->UpdateMainTitle();
    EXPECT_EQ(app->MainWindow()->windowTitle(), QStringLiteral("Zarvo (Anne)"));
    const QString empty = TestFolders::root() + QStringLiteral("/no users/");
    QDir().mkpath(empty);
    // Points the users folder at an empty directory. After reloading there is no current user, so
    // the title drops the parentheses.
    Platform::Settings().setString(u"Config", u"Rep", u"Users", empty);
    app->Users().LoadSelectedUser();
    app->UpdateMainTitle();
    EXPECT_EQ(app->MainWindow()->windowTitle(), QStringLiteral("Zarvo"));
}

TEST_F(ApplicationTest, WithoutADataFolderTheWizardRunsAndTheTrayStartsWhenInstalled)
{
    // The data folder named in the settings does not exist; Configuration().Load() reads that path
    // in.
    Platform::Settings().setString(u"Config", u"Rep", u"Data", TestFolders::root() + QStringLiteral("/gone/"));
    int wizards = 0;
    QStringList started;
    app->Startup().runFirstStartWizard = [&] { ++wizards; };
    // The launcher only records the path it is given and reports success, so no process is
    // started.
    app->SetTrayLauncher([&](const QString &path) {
        started << path;
        return true;
    });
    app->Configuration().Load();
    // No tray program installed: the wizard runs, nothing is started.
    app->SetProgramFolder(TestFolders::root());
    app->RunFirstStart();
    EXPECT_EQ(wizards, 1);
    EXPECT_TRUE(started.isEmpty());
    // Installed beside the program: started after the wizard.
    const QString tray = TestFolders::writeFile(QStringLiteral("ZarvoTray"), QByteArray("#!/bin/sh\n"));
    app->RunFirstStart();
    EXPECT_EQ(wizards, 2);
    EXPECT_EQ(started, QStringList{tray});
    // A data folder that exists: neither.
    app->Configuration().dataFolder = dataFolder;
    app->RunFirstStart();
    EXPECT_EQ(wizards, 2);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(ApplicationTest, NoMainWindowEndsTheStart)
{
    // A factory returning null must make InitInstance report failure.
    app->SetMainWindowFactory([] { return nullptr; });
    EXPECT_FALSE(app->InitInstance());
}
