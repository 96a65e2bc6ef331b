// Where the record of a synchronisation stopped between its two writes goes
// besides a run. A run of the user is killed in another process once it
// wrote the device. The record ends with its user, deleted in the users
// dialog: the next synchronisation of another database of the same user
// id, run from the menu as suggested, tells nothing and applies nothing of
// it, and the entry made there whose id the record listed lives on both
// sides. It follows its database when the options move the folders with
// their files and when the users dialog renames the user, and the run is
// then finished from the menu; a move or a rename stopped for good before
// the record followed (a kill there) leaves the record with its database
// all the same, and a rename stopped before the new name was stored, or
// left at its detour, is undone at the next start, the user opening on
// their own database; a record of a rename left by hand never takes
// another user's folder. A users folder only pointed elsewhere moves
// nothing: the database found there is told once that the record is not
// its own, and the record still serves its database when the first folder
// is chosen again, also when that database was away meanwhile.
#include "AppFixture.h"
#include "CCommandTable.h"
#include "CConnexion.h"
#include "CDlgSynchro.h"
#include "CDlgUser.h"
#include "CDlgUsers.h"
#include "CDatabaseFile.h"
#include "CLanguageSelector.h"
#include "CMainFrame.h"
#include "COptDir.h"
#include "COptionsDialog.h"
#include "CPrefsDialog.h"
#include "CViewSynchro.h"
#include "CmyDataBase.h"
#include "DialogAnswers.h"
#include "FolderMovePlan.h"
#include "Formatter.h"
#include "RefusedUserNames.h"
#include "ReviewedEntry.h"
#include "ShellWindows.h"
#include "SqliteShell.h"
#include "SyncAnalysis.h"
#include "SyncPending.h"
#include "SyncRunAnswers.h"
#include "SyncRunPeer.h"
#include "Texts.h"
#include "UserFolderChanges.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

constexpr const char *InstallKey = "[HKLM\\Software\\Apps\\Quellmark Zarvo]\r\nInstallDir=\\Program Files\\Zarvo\\\r\n";

class StoppedRunEndsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(1'700'000'000);
        CConnexion::SetMinimumAnalysisTime(0);
        root = TestFolders::file(QStringLiteral("Device"));
        deviceDb = root + QStringLiteral("/Program Files/Zarvo/Db/Zarvo.sdb");
        Platform::Settings().setString(u"Synchronisation", u"", u"DeviceFolder", root);
        Platform::Settings().setInt(u"Synchronisation", u"", u"Wmdc", 1);
    }
    void TearDown() override
    {
        FolderMovePlan::SetFaultHook({});
        UserFolderChanges::SetRenamedStop({});
        UserFolderChanges::SetRenameFault({});
        COptionsDialog::SetRunner({});
        CPrefsDialog::SetTranslator({});
        CUsers::SetUsersFolderSource({});
        AppFixture::TearDown();
        CLanguageSelector::SetApplication(nullptr);
    }
    void start()
    {
        CLanguageSelector::SetApplication(&languages);
        RegisterShellWindows(*app, languages);
        COptionsDialog::Register(*app);
        ASSERT_TRUE(app->InitInstance());
        app->Configuration().backupSynchro = false;
        ASSERT_NE(app->MainFrame(), nullptr);
        app->MainFrame()->resize(1280, 800);
        app->MainFrame()->show();
    }

    // Bruno's run stopped, Bruno renamed "Bruno Martin" in the users
    // dialog, then the run finished from the menu, the device associated
    // again by the name Bruno has then. `stop`: where the rename stopped for
    // good, as a kill there would, the program then started again: once
    // the folder was renamed, before the new name was stored (the rename is
    // undone), or once the user was stored under the new name, before the
    // record followed (the rename is finished). `current`: Bruno is the
    // current user; otherwise Anne is, and Bruno is chosen once started.
    void renameAndFinish(std::optional<UserFolderChanges::RenameStage> stop, bool current = true)
    {
        const int anne = addUser(QStringLiteral("Anne"));
        const int bruno = addUser(QStringLiteral("Bruno"));
        exec(databaseOf(QStringLiteral("Bruno")), ownEntry());
        if (!current) {
            ASSERT_TRUE(app->Users().SwitchUser(anne));
        }
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Bruno"), bruno, databaseOf(QStringLiteral("Bruno"))));
        if (stop)
            UserFolderChanges::SetRenamedStop(
                [stop](UserFolderChanges::RenameStage stage, const QString &, const QString &) { return stage == *stop; });
        ASSERT_NO_FATAL_FAILURE(rename(bruno, QStringLiteral("Bruno Martin")));
        UserFolderChanges::SetRenamedStop({});
        ASSERT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno Martin"))));
        ASSERT_FALSE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))));
        const QString name = stop == UserFolderChanges::RenameStage::FolderRenamed ? QStringLiteral("Bruno")
                                                                                   : QStringLiteral("Bruno Martin");
        if (stop) {
            // The folder renamed, the record naming the first.
            ASSERT_EQ(storedName(bruno), stop == UserFolderChanges::RenameStage::FolderRenamed
                                             ? QStringLiteral("Bruno")
                                             : QStringLiteral("Bruno Martin"));
            ASSERT_EQ(recordedDatabase(bruno), databaseOf(QStringLiteral("Bruno")));
            clearBoxes();
            ASSERT_NO_FATAL_FAILURE(restart());
            EXPECT_TRUE(boxes().empty());
        }
        // The folder, the stored name and the record agree; nothing of the
        // rename is left.
        const QString own = databaseOf(name);
        ASSERT_NO_FATAL_FAILURE(agree(bruno, name));
        EXPECT_EQ(recordedDatabase(bruno), own);
        if (!current) {
            ASSERT_TRUE(app->Users().SwitchUser(bruno));
        }
        ASSERT_NO_FATAL_FAILURE(opensOnItsEntries(own));
        TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Id.txt"), name.toUtf8());
        ASSERT_NO_FATAL_FAILURE(finishFromTheMenu(bruno, own));
        if (name == QStringLiteral("Bruno")) {
            // The name asked for given again: no folder is in the way.
            clearBoxes();
            ASSERT_NO_FATAL_FAILURE(rename(bruno, QStringLiteral("Bruno Martin")));
            EXPECT_TRUE(boxes().empty());
            ASSERT_NO_FATAL_FAILURE(agree(bruno, QStringLiteral("Bruno Martin")));
            ASSERT_NO_FATAL_FAILURE(opensOnItsEntries(databaseOf(QStringLiteral("Bruno Martin"))));
        }
    }
    // The users dialog's Modifier: `id` given the name `name`, OK pressed.
    void rename(int id, const QString &name)
    {
        CDlgUser dialog(app->Users(), id, false, 0xE6E6E6);
        dialog.show();
        EnterName(dialog.NameControl(), name);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
    }
    QString storedName(int id) const
    {
        tUsers user;
        return app->Users().LoadUserById(user, id) ? user.Nom : QString();
    }
    // User `id` stored as `name`, the one folder of that name beside
    // Anne's holding its database, and no record of a rename left.
    void agree(int id, const QString &name) const
    {
        EXPECT_EQ(storedName(id), name);
        EXPECT_TRUE(QFileInfo::exists(databaseOf(name)));
        EXPECT_EQ(QDir(usersFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("Anne"), name}));
        EXPECT_EQ(QDir(usersFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Users.sdb")});
    }
    // The current user's database is `path`, read by the program's own
    // connection: the entry made before the rename is there, and its only
    // entry 301.
    void opensOnItsEntries(const QString &path, const QString &title = QStringLiteral("mine")) const
    {
        ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), path);
        CBdD db;
        ASSERT_TRUE(db.IsOpen());
        SQLite::MyTablePtr mine = db.Query(u"select group_concat(Title) from Taches where Id=301 and Deleted=0");
        ASSERT_TRUE(mine.hasRows());
        EXPECT_EQ(mine->GetCell(0, 0), title);
    }
    // An entry of the user's own, never synchronised.
    static QString ownEntry(const QString &title = QStringLiteral("mine"))
    {
        return QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                              "Origine_Modif,Title) values (301,3000,4000,-1,-1,-1,0,1000,0,'%1')")
            .arg(title);
    }
    // The program ended and started again, as after a kill.
    void restart()
    {
        app.reset();
        app = std::make_unique<CZarvoWinApp>();
        start();
    }

    static void exec(const QString &path, const QString &sql)
    {
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
        for (const QString &statement : sql.split(u';', Qt::SkipEmptyParts))
            ASSERT_EQ(db.Execute(statement.trimmed()), 0) << statement.toStdString();
    }
    // Rows read by the sqlite3 program, an independent reader, as JSON.
    static QString json(const QString &path, const QString &sql) { return SqliteShell::Json(path, sql); }

    // Entry 201, which both sides held at their last synchronisation and
    // the device has deleted since; a run of the user `name` (`id`) killed
    // once it wrote the device: its record lists 201 as deleted.
    void stopARun(const QString &name, int id, const QString &localPath)
    {
        TestFolders::writeFile(QStringLiteral("Device/registry.ini"), InstallKey);
        QDir().mkpath(QFileInfo(deviceDb).absolutePath());
        for (const QString &side : {localPath, deviceDb})
            exec(side, "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                       "Origine_Modif,Title) values (201,1000,2000,-1,-1,-1,0,1000,0,'e1')");
        exec(deviceDb, "update Taches set Deleted=1, Date_Modif=1600 where Id=201; "
                       "insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                       "(33,'appareil',-1,0,1500,1); update Infos set Value='1500' where Name='Modif'");
        TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Id.txt"), name.toUtf8());
        KillSyncRunPeer(localPath, root, id, "local");
        const std::optional<SyncPending::Record> kept = SyncPending::Load(id);
        ASSERT_TRUE(kept.has_value());
        ASSERT_EQ(kept->deleted.value(CBdD::TableTaches), std::vector<qint64>{201});
        ASSERT_EQ(json(deviceDb, "select count(*) n from Taches where Id=201"), "[{\"n\":0}]");
    }
    // Entry 201 made in another database, never synchronised, before the
    // stop.
    void makeEntryThere(const QString &path)
    {
        exec(path, "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                   "Origine_Modif,Title) values (201,20000,21000,-1,-1,-1,0,1800,1,'autre'); "
                   "update Infos set Value='1800' where Name='Modif'");
    }
    static void nothingKeptFor(int id)
    {
        for (const QString &path : {SyncPending::RecordPath(id), SyncPending::CopyPath(id),
                                    SyncPending::OldRecordPath(id), SyncPending::OldCopyPath(id)})
            EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }

    // The synchronisation from the menu, its decisions as suggested: nothing
    // is told, and entry 201 is offered as made here.
    void synchroniseAsSuggested()
    {
        QAction *sync = app->MainFrame()->Commands().Action(32794);
        ASSERT_NE(sync, nullptr);
        sync->trigger();
        QPointer<CConnexion> dialog = shownSynchronisation();
        ASSERT_TRUE(dialog);
        dialog->OnDeviceNotice(0);
        ASSERT_TRUE(dialog->Control(CConnexion::SynchroniseButton)->isEnabled());
        MessageBoxAnswers none;
        QTest::mouseClick(dialog->Control(CConnexion::SynchroniseButton), Qt::LeftButton);
        EXPECT_TRUE(none.AskedBoxes().empty());
        ASSERT_TRUE(dialog->ReviewPending());
        EXPECT_EQ(SuggestedAction(*dialog, 201), int(SyncItem::KeepLocal));
        runAsSuggested(*dialog);
        closeSynchronisation(*dialog);
    }
    // The analysis started in the dialog, which tells one thing: what.
    static QString analyseTellingOne(CConnexion &dialog)
    {
        MessageBoxAnswers boxes;
        boxes.Push(1);
        QTest::mouseClick(dialog.Control(CConnexion::SynchroniseButton), Qt::LeftButton);
        EXPECT_EQ(boxes.AskedBoxes().size(), 1u);
        return boxes.AskedBoxes().empty() ? QString() : boxes.AskedBoxes().front().text;
    }
    // The review's decisions run as suggested.
    static void runAsSuggested(CConnexion &dialog)
    {
        DialogAnswers<CDlgSynchro> runs;
        SyncRun::Outcome outcome = SyncRun::Outcome::Failed;
        LetTheNextRunEnd(runs, outcome);
        QTest::mouseClick(dialog.Review()->SynchroniseButtonCtrl(), Qt::LeftButton);
        EXPECT_EQ(outcome, SyncRun::Outcome::Succeeded);
    }
    static void closeSynchronisation(CConnexion &dialog)
    {
        QTest::mouseClick(dialog.Control(CConnexion::CloseButton), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The synchronisation from the menu, which finishes the stopped run at
    // once: only that is told, and entry 201, which the run deleted, is
    // back on neither side.
    void finishFromTheMenu(int id, const QString &localPath)
    {
        QPointer<CConnexion> dialog = openSynchronisation();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(analyseTellingOne(*dialog), Platform::Texts::get(CConnexion::FinishedText));
        EXPECT_FALSE(dialog->ReviewPending());
        closeSynchronisation(*dialog);
        for (const QString &side : {localPath, deviceDb})
            EXPECT_EQ(json(side, "select count(*) n from Taches where Id=201"), "[{\"n\":0}]") << side.toStdString();
        nothingKeptFor(id);
    }
    // The analysis from the menu, then Annuler in the review: the boxes it
    // showed, and entry 201 offered as made there.
    std::vector<QString> analyseThenCancel()
    {
        std::vector<QString> told;
        QPointer<CConnexion> dialog = openSynchronisation();
        EXPECT_TRUE(dialog);
        if (!dialog)
            return told;
        MessageBoxAnswers boxes;
        boxes.Push(1);
        QTest::mouseClick(dialog->Control(CConnexion::SynchroniseButton), Qt::LeftButton);
        for (const auto &box : boxes.AskedBoxes())
            told.push_back(box.text);
        EXPECT_TRUE(dialog->ReviewPending());
        if (dialog->ReviewPending()) {
            EXPECT_EQ(SuggestedAction(*dialog, 201), int(SyncItem::KeepLocal));
            dialog->Review()->Cancel();
        }
        closeSynchronisation(*dialog);
        return told;
    }
    QPointer<CConnexion> openSynchronisation()
    {
        QAction *sync = app->MainFrame()->Commands().Action(32794);
        EXPECT_NE(sync, nullptr);
        if (!sync)
            return nullptr;
        sync->trigger();
        QPointer<CConnexion> dialog = shownSynchronisation();
        if (dialog) {
            dialog->OnDeviceNotice(0);
            EXPECT_TRUE(dialog->Control(CConnexion::SynchroniseButton)->isEnabled());
        }
        return dialog;
    }
    // The synchronisation dialog shown (the last one listed), or null.
    static QPointer<CConnexion> shownSynchronisation()
    {
        QPointer<CConnexion> dialog;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<CConnexion *>(widget); found && found->isVisible())
                dialog = found;
        }
        return dialog;
    }
    // The folders page run through the options: `users` and `data` typed
    // (null: left as they are), `move` the answer to each question.
    void setFolders(const QString &users, const QString &data, int move)
    {
        COptionsDialog::SetRunner([&](CPrefsDialog &frame) {
            frame.InitDialog();
            frame.show();
            if (!users.isNull()) {
                frame.findChild<QLineEdit *>(QString::number(COptDir::UsersEdit))->setText(users);
            }
            if (!data.isNull()) {
                frame.findChild<QLineEdit *>(QString::number(COptDir::TemplatesEdit))->setText(data);
            }
            // One question for each folder typed.
            if (!users.isNull()) {
                answers->Push(move);
            }
            if (!data.isNull()) {
                answers->Push(move);
            }
            QTest::mouseClick(frame.OkButton(), Qt::LeftButton);
            return frame.result() == QDialog::Accepted ? 1 : 2;
        });
        app->ShowOptions(3);
        if (!users.isNull()) {
            EXPECT_EQ(app->Configuration().usersFolder, users);
        }
        if (!data.isNull()) {
            EXPECT_EQ(app->Configuration().dataFolder, data);
        }
    }
    // A users folder `folder` beside the program's, holding a user `name`
    // and that user's database; `id` is the user's id there.
    static void userInAnotherFolder(const QString &folder, const QString &name, int &id)
    {
        QDir().mkpath(folder + name);
        CUsers::SetUsersFolderSource([folder] { return folder; });
        {
            CUsers list;
            tUsers user;
            user.Nom = name;
            ASSERT_EQ(list.AddUser(user), CUsers::Done);
            id = user.Id;
            tUsers selected;
            ASSERT_TRUE(list.SelectUser(user.Id, selected));
            CBdD db(folder + name + QStringLiteral("/Zarvo.sdb"));
            ASSERT_TRUE(db.IsOpen());
        }
        CUsers::SetUsersFolderSource({});
    }
    static QString recordedDatabase(int id)
    {
        const std::optional<SyncPending::Record> kept = SyncPending::Load(id);
        return kept ? kept->databasePath : QString();
    }

    // Entry 201 as made in the other database, live on both sides.
    void entryLivesOnBothSides(const QString &localPath)
    {
        for (const QString &side : {localPath, deviceDb})
            EXPECT_EQ(json(side, "select Title, Deleted from Taches where Id=201"),
                      "[{\"Title\":\"autre\",\"Deleted\":0}]")
                << side.toStdString();
    }

    CLanguageSelector languages;
    QString root;
    QString deviceDb;
};

} // namespace

TEST_F(StoppedRunEndsTest, TheRecordGoesWithItsUserAndServesNoneGivenTheSameIdLater)
{
    const int anne = addUser(QStringLiteral("Anne"));
    const int bruno = addUser(QStringLiteral("Bruno"));
    ASSERT_TRUE(app->Users().SwitchUser(anne));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Bruno"), bruno, databaseOf(QStringLiteral("Bruno"))));

    {
        CDlgUsers dialog(app->Users(), app->Configuration(), [](QWidget *) { return -1; });
        dialog.show();
        const auto found = dialog.ListControl()->findItems(QStringLiteral("Bruno"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.ListControl()->setCurrentItem(found.front());
        answers->Push(MessageBoxAnswer::Yes, true);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QString::number(CDlgUsers::DeleteButton)), Qt::LeftButton);
    }
    tUsers gone;
    ASSERT_FALSE(app->Users().LoadUserByName(QStringLiteral("Bruno"), gone));
    nothingKeptFor(bruno);

    // The program installed again with a users folder made anew, whose
    // second user has Bruno's id and a database of its own.
    app.reset();
    usersFolder = TestFolders::root() + QStringLiteral("/users again/");
    {
        Platform::Settings settings;
        settings.setString(u"Config", u"Rep", u"Users", usersFolder);
        settings.sync();
    }
    app = std::make_unique<CZarvoWinApp>();
    addUser(QStringLiteral("Anne"));
    const int carla = addUser(QStringLiteral("Carla"));
    ASSERT_EQ(carla, bruno);
    makeEntryThere(databaseOf(QStringLiteral("Carla")));
    ASSERT_NO_FATAL_FAILURE(start());
    TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Id.txt"), "Carla");
    ASSERT_NO_FATAL_FAILURE(synchroniseAsSuggested());
    entryLivesOnBothSides(databaseOf(QStringLiteral("Carla")));
}

TEST_F(StoppedRunEndsTest, TheRecordStaysWhenTheOptionsPointTheUsersFolderElsewhere)
{
    const int anne = addUser(QStringLiteral("Anne"));
    const QString first = usersFolder;
    // Another users folder, with an Anne of the same id and her database.
    const QString other = TestFolders::root() + QStringLiteral("/other/");
    int there = -1;
    ASSERT_NO_FATAL_FAILURE(userInAnotherFolder(other, QStringLiteral("Anne"), there));
    ASSERT_EQ(there, anne);
    makeEntryThere(other + QStringLiteral("Anne/Zarvo.sdb"));
    ASSERT_NO_FATAL_FAILURE(start());
    const QString own = databaseOf(QStringLiteral("Anne"));
    ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Anne"), anne, own));
    const QString record = SyncPending::RecordPath(anne);

    // The folders page: the other folder typed, its files not moved.
    setFolders(other, QString(), MessageBoxAnswer::No);
    ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), other + QStringLiteral("Anne/Zarvo.sdb"));
    EXPECT_EQ(recordedDatabase(anne), own);

    // The database found there is told once, nothing of the record applied.
    EXPECT_EQ(analyseThenCancel(),
              std::vector<QString>{Platform::Formatter::sprintf(
                  Platform::Texts::get(SyncAnalysis::RecordOfAnotherDatabaseText), {own, record})});
    EXPECT_EQ(analyseThenCancel(), std::vector<QString>{});
    EXPECT_EQ(recordedDatabase(anne), own);

    // The first folder chosen again: the record finishes its run.
    setFolders(first, QString(), MessageBoxAnswer::No);
    ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), own);
    ASSERT_NO_FATAL_FAILURE(finishFromTheMenu(anne, own));
    EXPECT_EQ(json(other + QStringLiteral("Anne/Zarvo.sdb"), "select Title from Taches where Id=201"),
              "[{\"Title\":\"autre\"}]");
}

TEST_F(StoppedRunEndsTest, TheRecordStaysWhileItsDatabaseIsAwayAndFinishesItsRunWhenItIsBack)
{
    const int anne = addUser(QStringLiteral("Anne"));
    const QString first = usersFolder;
    const QString other = TestFolders::root() + QStringLiteral("/other/");
    int there = -1;
    ASSERT_NO_FATAL_FAILURE(userInAnotherFolder(other, QStringLiteral("Anne"), there));
    makeEntryThere(other + QStringLiteral("Anne/Zarvo.sdb"));
    ASSERT_NO_FATAL_FAILURE(start());
    const QString own = databaseOf(QStringLiteral("Anne"));
    ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Anne"), anne, own));
    const QString record = SyncPending::RecordPath(anne);
    setFolders(other, QString(), MessageBoxAnswer::No);
    // Its database's folder away for a while (a disk not mounted yet).
    ASSERT_TRUE(QDir().rename(first + QStringLiteral("Anne"), first + QStringLiteral("Anne ailleurs")));

    // The database met is told once that the record is another's, and
    // nothing of it is applied; the record stays, whatever else it says
    // as it was.
    const std::optional<SyncPending::Record> before = SyncPending::Load(anne);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(analyseThenCancel(),
              std::vector<QString>{Platform::Formatter::sprintf(
                  Platform::Texts::get(SyncAnalysis::RecordOfAnotherDatabaseText), {own, record})});
    EXPECT_EQ(analyseThenCancel(), std::vector<QString>{});
    const std::optional<SyncPending::Record> kept = SyncPending::Load(anne);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->databasePath, own);
    EXPECT_EQ(kept->token, before->token);
    EXPECT_EQ(kept->localCounter, before->localCounter);
    EXPECT_EQ(kept->deleted, before->deleted);
    EXPECT_EQ(kept->told, QStringList{other + QStringLiteral("Anne/Zarvo.sdb")});

    // Back, and chosen again: its run is finished, nothing it deleted back.
    ASSERT_TRUE(QDir().rename(first + QStringLiteral("Anne ailleurs"), first + QStringLiteral("Anne")));
    setFolders(first, QString(), MessageBoxAnswer::No);
    ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), own);
    ASSERT_NO_FATAL_FAILURE(finishFromTheMenu(anne, own));
    EXPECT_EQ(json(other + QStringLiteral("Anne/Zarvo.sdb"), "select Title, Deleted from Taches where Id=201"),
              "[{\"Title\":\"autre\",\"Deleted\":0}]");
}

TEST_F(StoppedRunEndsTest, TheRecordFollowsItsDatabaseWhenTheOptionsMoveTheFolders)
{
    const int anne = addUser(QStringLiteral("Anne"));
    ASSERT_NO_FATAL_FAILURE(start());
    const QString first = usersFolder;
    const QString firstData = dataFolder;
    TestFolders::writeFile(QStringLiteral("data/Facture.tpl"), "template");
    ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Anne"), anne, databaseOf(QStringLiteral("Anne"))));

    // Moved with its files, the record names the database at its new
    // place; moved back, at the first again.
    const QString moved = TestFolders::root() + QStringLiteral("/Ailleurs/Utilisateurs/");
    setFolders(moved, QString(), MessageBoxAnswer::Yes);
    ASSERT_FALSE(QFileInfo::exists(databaseOf(QStringLiteral("Anne"))));
    EXPECT_EQ(recordedDatabase(anne), moved + QStringLiteral("Anne/Zarvo.sdb"));
    setFolders(first, QString(), MessageBoxAnswer::Yes);
    ASSERT_FALSE(QFileInfo::exists(moved + QStringLiteral("Anne/Zarvo.sdb")));
    EXPECT_EQ(recordedDatabase(anne), databaseOf(QStringLiteral("Anne")));
    // The templates folder holds no database: the record stays as it is.
    const QString data = TestFolders::root() + QStringLiteral("/Modeles/");
    setFolders(QString(), data, MessageBoxAnswer::Yes);
    ASSERT_FALSE(QFileInfo::exists(firstData + QStringLiteral("Facture.tpl")));
    EXPECT_EQ(recordedDatabase(anne), databaseOf(QStringLiteral("Anne")));

    // The users folder moved once more, and the run finished there.
    setFolders(moved, QString(), MessageBoxAnswer::Yes);
    ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), moved + QStringLiteral("Anne/Zarvo.sdb"));
    ASSERT_NO_FATAL_FAILURE(finishFromTheMenu(anne, moved + QStringLiteral("Anne/Zarvo.sdb")));
}

TEST_F(StoppedRunEndsTest, TheRecordFollowsAUserRenamedInTheUsersDialog)
{
    renameAndFinish(std::nullopt);
}

// A move of the users folder with its files stopped for good once the
// settings named the new place, before the record followed its database
// (a kill there): the program started again on the new folder takes the
// move up, and its synchronisation finishes the run, telling only that.
TEST_F(StoppedRunEndsTest, AMoveStoppedBeforeTheRecordFollowedIsTakenUpAtTheNextStart)
{
    const int anne = addUser(QStringLiteral("Anne"));
    ASSERT_NO_FATAL_FAILURE(start());
    const QString own = databaseOf(QStringLiteral("Anne"));
    ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Anne"), anne, own));
    const QString moved = TestFolders::root() + QStringLiteral("/Ailleurs/Utilisateurs/");
    FolderMovePlan::SetFaultHook(
        [](FolderMovePlan::Stage stage, const QString &) { return stage == FolderMovePlan::Stage::Switched; });
    setFolders(moved, QString(), MessageBoxAnswer::Yes);
    FolderMovePlan::SetFaultHook({});
    // Both files there, the record naming the first.
    ASSERT_TRUE(QFileInfo::exists(own));
    ASSERT_TRUE(QFileInfo::exists(moved + QStringLiteral("Anne/Zarvo.sdb")));
    ASSERT_EQ(recordedDatabase(anne), own);

    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), moved + QStringLiteral("Anne/Zarvo.sdb"));
    EXPECT_EQ(recordedDatabase(anne), moved + QStringLiteral("Anne/Zarvo.sdb"));
    ASSERT_NO_FATAL_FAILURE(finishFromTheMenu(anne, moved + QStringLiteral("Anne/Zarvo.sdb")));
}

// The same for a user renamed in the users dialog, stopped once the folder
// was renamed and the user stored under the new name: the next start has
// the record follow.
TEST_F(StoppedRunEndsTest, ARenameStoppedBeforeTheRecordFollowedLeavesTheRecordWithItsDatabase)
{
    renameAndFinish(UserFolderChanges::RenameStage::NameStored);
}

TEST_F(StoppedRunEndsTest, ARenameOfAnotherUserStoppedBeforeTheRecordFollowedIsFinishedAtTheNextStart)
{
    renameAndFinish(UserFolderChanges::RenameStage::NameStored, false);
}

// A rename stopped once the folder was renamed, before the new name was
// stored: the users database names a folder no longer there. The next start
// puts the folder back under the stored name, so that the user opens on
// their own database (not on none, with an empty calendar), the record
// still names it, and the name asked for, given again, finds no folder in
// the way that it would offer to clear.
TEST_F(StoppedRunEndsTest, ARenameStoppedBeforeTheNewNameWasStoredIsUndoneAtTheNextStart)
{
    renameAndFinish(UserFolderChanges::RenameStage::FolderRenamed);
}

TEST_F(StoppedRunEndsTest, ARenameOfAnotherUserStoppedBeforeTheNewNameWasStoredIsUndoneAtTheNextStart)
{
    renameAndFinish(UserFolderChanges::RenameStage::FolderRenamed, false);
}

// A rename to another spelling takes a detour through a temporary name;
// where its second step and its way back both fail, the folder lies under
// that temporary name, told to the user, the dialog left open. The next
// start puts it back under the stored name.
TEST_F(StoppedRunEndsTest, ARenameLeftAtItsDetourIsPutBackAtTheNextStart)
{
    addUser(QStringLiteral("Anne"));
    const int bruno = addUser(QStringLiteral("Bruno"));
    exec(databaseOf(QStringLiteral("Bruno")), ownEntry());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Bruno"), bruno, databaseOf(QStringLiteral("Bruno"))));
    int renames = 0;
    UserFolderChanges::SetRenameFault([&](const QString &, const QString &) { return ++renames > 1; });
    {
        clearBoxes();
        answers->Push(MessageBoxAnswer::Ok);
        CDlgUser dialog(app->Users(), bruno, false, 0xE6E6E6);
        dialog.show();
        EnterName(dialog.NameControl(), QStringLiteral("BRUNO"));
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text,
                  Platform::Formatter::sprintf(Platform::Texts::get(177),
                                               {QDir::toNativeSeparators(usersFolder + QStringLiteral("Bruno/")),
                                                QDir::toNativeSeparators(usersFolder + QStringLiteral("BRUNO/"))}));
    }
    UserFolderChanges::SetRenameFault({});
    ASSERT_FALSE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))));
    ASSERT_FALSE(QFileInfo::exists(databaseOf(QStringLiteral("BRUNO"))));

    clearBoxes();
    ASSERT_NO_FATAL_FAILURE(restart());
    EXPECT_TRUE(boxes().empty());
    ASSERT_NO_FATAL_FAILURE(agree(bruno, QStringLiteral("Bruno")));
    ASSERT_NO_FATAL_FAILURE(opensOnItsEntries(databaseOf(QStringLiteral("Bruno"))));
    EXPECT_EQ(recordedDatabase(bruno), databaseOf(QStringLiteral("Bruno")));
    ASSERT_NO_FATAL_FAILURE(finishFromTheMenu(bruno, databaseOf(QStringLiteral("Bruno"))));
}

// A record of a rename left by hand or by another tool, met at the next
// start. A folder it names that is another user's is never taken for the
// user's (each would then open on the other's entries): nothing moves and
// the record stays, Bruno opening on no database of his own, Anne on hers;
// a folder of his own that it also names comes back. A record that does
// not read goes once the folder is at the stored name (it refused every
// later rename of the user), and stays as it is while it is not. Bruno's
// folder in place, he is then renamed in the users dialog without a word.
// Anne's folder reached under another name (hers a link to "Anne 2024",
// as on a file system blind to case) is hers under that name too.
TEST_F(StoppedRunEndsTest, ARecordOfARenameNeverTakesAnotherUsersFolder)
{
    struct Case
    {
        const char *what;
        const char *record; // %1: Bruno's id
        QString brunoAt;    // where Bruno's folder lies; empty: gone
        bool stays;         // the record
        bool anneLinked = false; // "Anne" a link to Anne's folder "Anne 2024"
    };
    const Case cases[] = {
        {"the new name Anne's, Bruno's folder gone", "zarvo user rename 1\nuser %1\nfrom Bruno\nto Anne\n", {}, true},
        {"the new name Anne's, Bruno's folder at a detour it lists",
         "zarvo user rename 1\nuser %1\nfrom Bruno\nto Anne\nvia Bruno.rename0\n", QStringLiteral("Bruno.rename0"),
         false},
        {"the old name Anne's, the new one stored, Bruno's folder gone",
         "zarvo user rename 1\nuser %1\nfrom Anne\nto Bruno\n", {}, true},
        {"a record that does not read, Bruno's folder in place", "zarvo user rename 9\nuser %1\n",
         QStringLiteral("Bruno"), false},
        {"a record that does not read, Bruno's folder gone", "zarvo user rename 9\nuser %1\n", {}, true},
        {"the old name Anne's folder under another name, the new one stored, Bruno's folder gone",
         "zarvo user rename 1\nuser %1\nfrom Anne 2024\nto Bruno\n", {}, true, true},
    };
    int folder = 0;
    // One row; a fatal failure ends that row alone.
    const auto run = [&](const Case &c) {
        // A users folder of its own, Anne's entry 301 and Bruno's.
        app.reset();
        usersFolder = TestFolders::root() + QStringLiteral("/users %1/").arg(++folder);
        {
            Platform::Settings settings;
            settings.setString(u"Config", u"Rep", u"Users", usersFolder);
            settings.sync();
        }
        app = std::make_unique<CZarvoWinApp>();
        const int anne = addUser(QStringLiteral("Anne"));
        const int bruno = addUser(QStringLiteral("Bruno"));
        exec(databaseOf(QStringLiteral("Anne")), ownEntry(QStringLiteral("Anne")));
        exec(databaseOf(QStringLiteral("Bruno")), ownEntry(QStringLiteral("Bruno")));
        ASSERT_NO_FATAL_FAILURE(start());

        // The program ended; meanwhile, the record and Bruno's folder.
        app.reset();
        const QString record = usersFolder + QStringLiteral(".zarvo-rename-%1").arg(bruno);
        const QByteArray text = QString::fromLatin1(c.record).arg(bruno).toUtf8();
        {
            QFile file(record);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(text), text.size());
        }
        if (c.brunoAt.isEmpty()) {
            ASSERT_TRUE(QDir(usersFolder + QStringLiteral("Bruno")).removeRecursively());
        } else if (c.brunoAt != QStringLiteral("Bruno")) {
            ASSERT_TRUE(QDir().rename(usersFolder + QStringLiteral("Bruno"), usersFolder + c.brunoAt));
        }
        if (c.anneLinked) {
            ASSERT_TRUE(QDir().rename(usersFolder + QStringLiteral("Anne"), usersFolder + QStringLiteral("Anne 2024")));
            ASSERT_TRUE(QFile::link(QStringLiteral("Anne 2024"), usersFolder + QStringLiteral("Anne")));
        }

        clearBoxes();
        app = std::make_unique<CZarvoWinApp>();
        ASSERT_NO_FATAL_FAILURE(start());
        EXPECT_TRUE(boxes().empty());
        // Anne's folder is where it was; each user opens on their own
        // entries, or on none.
        QStringList folders{QStringLiteral("Anne")};
        if (c.anneLinked)
            folders << QStringLiteral("Anne 2024");
        if (!c.brunoAt.isEmpty())
            folders << QStringLiteral("Bruno");
        EXPECT_EQ(QDir(usersFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), folders);
        if (c.brunoAt.isEmpty()) {
            EXPECT_EQ(app->Users().GetCurrentDatabasePath(true), databaseOf(QStringLiteral("Bruno")));
            EXPECT_FALSE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))));
        } else {
            ASSERT_NO_FATAL_FAILURE(opensOnItsEntries(databaseOf(QStringLiteral("Bruno")), QStringLiteral("Bruno")));
        }
        ASSERT_TRUE(app->Users().SwitchUser(anne));
        ASSERT_NO_FATAL_FAILURE(opensOnItsEntries(databaseOf(QStringLiteral("Anne")), QStringLiteral("Anne")));
        EXPECT_EQ(TestFolders::readFile(record), c.stays ? text : QByteArray());
        EXPECT_EQ(QFileInfo::exists(record), c.stays);

        if (!c.brunoAt.isEmpty()) {
            clearBoxes();
            ASSERT_NO_FATAL_FAILURE(rename(bruno, QStringLiteral("Bruno Martin")));
            EXPECT_TRUE(boxes().empty());
            ASSERT_NO_FATAL_FAILURE(agree(bruno, QStringLiteral("Bruno Martin")));
            ASSERT_TRUE(app->Users().SwitchUser(bruno));
            ASSERT_NO_FATAL_FAILURE(
                opensOnItsEntries(databaseOf(QStringLiteral("Bruno Martin")), QStringLiteral("Bruno")));
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run(c);
    }
}

// An entry edited by another connection after a stop, then the users
// folder moved with its files, or the user renamed in the users dialog:
// the database the record follows is not the state it was written over,
// so its synchronisation compares afresh, and the edit lives on both
// sides. So do entries saved there after a move until the file's change
// counter (the copy's own, counted from its making) is the one the
// database had at the stop.
class EditAfterAStopTest : public StoppedRunEndsTest
{
protected:
    // How Anne's database reaches the synchronisation after the edit.
    enum class Carried {
        Moved,                              // the options' move of the users folder
        MovedAndWrittenUpToTheStopsCounter, // the same, then saved into until that counter
        Renamed,                            // Anne, the current user, renamed
        RenamedWhileBrunoIsCurrent,         // Anne renamed while Bruno is current, then chosen
    };
    void editStopCarryAndSynchronise(Carried carried)
    {
        const int anne = addUser(QStringLiteral("Anne"));
        if (carried == Carried::RenamedWhileBrunoIsCurrent)
            addUser(QStringLiteral("Bruno"));
        ASSERT_NO_FATAL_FAILURE(start());
        const QString own = databaseOf(QStringLiteral("Anne"));
        ASSERT_NO_FATAL_FAILURE(stopARun(QStringLiteral("Anne"), anne, own));
        const quint32 stopped = SyncPending::Load(anne)->localCounter;
        exec(own, "update Taches set Title='édité', Date_Modif=1700000060, Origine_Modif=1 where Id=201; "
                  "update Infos set Value='1700000060' where Name='Modif'");
        QString there;
        if (carried == Carried::Moved || carried == Carried::MovedAndWrittenUpToTheStopsCounter) {
            const QString moved = TestFolders::root() + QStringLiteral("/Ailleurs/Utilisateurs/");
            setFolders(moved, QString(), MessageBoxAnswer::Yes);
            there = moved + QStringLiteral("Anne/Zarvo.sdb");
        } else {
            // The device associated again by the name Anne has then.
            ASSERT_NO_FATAL_FAILURE(rename(anne, QStringLiteral("Anne Martin")));
            there = databaseOf(QStringLiteral("Anne Martin"));
            ASSERT_FALSE(QFileInfo::exists(own));
            TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Id.txt"), "Anne Martin");
            if (carried == Carried::RenamedWhileBrunoIsCurrent) {
                ASSERT_TRUE(app->Users().SwitchUser(anne));
            }
        }
        ASSERT_EQ(app->Users().GetCurrentDatabasePath(true), there);
        ASSERT_EQ(recordedDatabase(anne), there);
        int saved = 0;
        if (carried == Carried::MovedAndWrittenUpToTheStopsCounter) {
            // One commit an entry.
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(there), 0);
            quint32 counter = 0;
            while (CDatabaseFile::ReadChangeCounter(there, counter) && counter < stopped) {
                ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,"
                                                    "IdTauxHoraire,Deleted,Date_Modif,Origine_Modif,Title) values "
                                                    "(%1,%2,%3,-1,-1,-1,0,1700000100,1,'après')")
                                         .arg(600 + saved)
                                         .arg(50000 + saved * 100)
                                         .arg(50050 + saved * 100)),
                          0);
                ++saved;
            }
            ASSERT_EQ(counter, stopped);
            ASSERT_GT(saved, 0);
        }

        // Compared afresh: told why, then the review, its decisions as
        // suggested.
        QPointer<CConnexion> dialog = openSynchronisation();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(analyseTellingOne(*dialog),
                  Platform::Formatter::sprintf(Platform::Texts::get(SyncAnalysis::NotFinishedText),
                                               {Platform::Texts::get(SyncAnalysis::LocalChangedText)}));
        EXPECT_TRUE(dialog->ReviewPending());
        if (dialog->ReviewPending())
            runAsSuggested(*dialog);
        closeSynchronisation(*dialog);
        for (const QString &side : {there, deviceDb}) {
            EXPECT_EQ(json(side, "select Title, Deleted from Taches where Id=201"),
                      "[{\"Title\":\"édité\",\"Deleted\":0}]")
                << side.toStdString();
            EXPECT_EQ(json(side, "select count(*) n from Taches where Title='après' and Deleted=0"),
                      QStringLiteral("[{\"n\":%1}]").arg(saved))
                << side.toStdString();
        }
        nothingKeptFor(anne);
    }
};

TEST_F(EditAfterAStopTest, SynchronisedOnceMoved)
{
    editStopCarryAndSynchronise(Carried::Moved);
}

TEST_F(EditAfterAStopTest, SynchronisedOnceMovedAndWrittenUpToTheStopsCounter)
{
    editStopCarryAndSynchronise(Carried::MovedAndWrittenUpToTheStopsCounter);
}

TEST_F(EditAfterAStopTest, SynchronisedOnceTheCurrentUserIsRenamed)
{
    editStopCarryAndSynchronise(Carried::Renamed);
}

TEST_F(EditAfterAStopTest, SynchronisedOnceRenamedWhileAnotherUserIsCurrent)
{
    editStopCarryAndSynchronise(Carried::RenamedWhileBrunoIsCurrent);
}

