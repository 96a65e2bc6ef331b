// A user's backups across a rename in "Gérer les utilisateurs": the backup
// folder named after the user moves with the user's folder, so the backups
// are listed and restored under the new name; a rename whose backup folder
// cannot move is refused, saying why, with nothing moved; and a rename cut
// short puts the backup folder where the user's folder goes at the next
// start.
#include "AppFixture.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CDlgBackup.h"
#include "CDlgUser.h"
#include "CLanguageSelector.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "ShellWindows.h"
#include "Texts.h"
#include "UserFolderChanges.h"
#include "WithoutFileRights.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// The digest of every file of a folder, by name.
QMap<QString, QByteArray> contents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files.insert(name, digestOf(QDir(folder).filePath(name)));
    return files;
}

class RenamedUserBackupsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        backupRoot = TestFolders::root() + QStringLiteral("/backups/");
        ASSERT_TRUE(QDir().mkpath(backupRoot));
        // Where the program reads it at start, and in the running settings.
        Platform::Settings settings;
        settings.setString(u"Config", u"Backup", u"Rep", backupRoot);
        settings.sync();
        app->Configuration().backupFolder = backupRoot;
        addUser(QStringLiteral("Anne"));
        bruno = addUser(QStringLiteral("Bruno")); // current
        answers->AnswerNotices();
        // Two backups of Bruno's: one of a project, one of two.
        Platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 3), QTime(18, 0)).toSecsSinceEpoch());
        project(1);
        ASSERT_TRUE(app->BackupDatabase(true, -1, false, false));
        Platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 4), QTime(18, 0)).toSecsSinceEpoch());
        project(2);
        ASSERT_TRUE(app->BackupDatabase(true, -1, false, false));
        project(3);
        backups = contents(backupsOf(QStringLiteral("Bruno")));
        ASSERT_EQ(backups.size(), 2);
    }
    void TearDown() override
    {
        UserFolderChanges::SetRenameFault({});
        UserFolderChanges::SetRenamedStop({});
        AppFixture::TearDown();
        CLanguageSelector::SetApplication(nullptr);
        languages.reset();
    }
    void project(int id)
    {
        CBdD db;
        db.Execute(QStringLiteral("insert into Projets(Id, Nom, Deleted) values (%1, 'P%1', 0)").arg(id));
    }
    int projects() const
    {
        SQLite::CmyDataBase db;
        if (db.OpenReadOnly(app->Users().GetCurrentDatabasePath(true)) != 0)
            return -1;
        auto t = db.Query(u"select count(*) from Projets");
        return t.hasRows() ? t->GetFirstInt() : -1;
    }
    QString backupsOf(const QString &name) const { return backupRoot + name + u'/'; }
    QString folderOf(const QString &name) const { return usersFolder + name + u'/'; }
    QStringList texts() const
    {
        QStringList shown;
        for (const Box &box : boxes())
            shown << box.text;
        return shown;
    }
    // "Modifier" on Bruno with `name` typed and OK pressed; true when it
    // closed.
    bool rename(const QString &name)
    {
        CDlgUser dialog(app->Users(), bruno, false, 0xE6E6E6);
        dialog.show();
        dialog.NameControl()->setText(name);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    }
    QString storedName() const
    {
        tUsers user;
        return app->Users().LoadUserById(user, bruno) ? user.Nom : QString();
    }
    // Bruno's folder and backup folder at `name` (the backups as they
    // were), at no other name, no record of a rename left.
    void allAt(const QString &name) const
    {
        EXPECT_EQ(storedName(), name);
        EXPECT_EQ(QDir(usersFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{QStringLiteral("Anne"), name}));
        EXPECT_TRUE(QFileInfo::exists(databaseOf(name)));
        EXPECT_EQ(QDir(backupRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{name});
        EXPECT_EQ(contents(backupsOf(name)), backups);
        EXPECT_EQ(QDir(usersFolder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Users.sdb")});
    }
    // The program started with the main frame, as at a start.
    void start()
    {
        languages = std::make_unique<CLanguageSelector>();
        CLanguageSelector::SetApplication(languages.get());
        RegisterShellWindows(*app, *languages);
        ASSERT_TRUE(app->InitInstance());
    }

    QString backupRoot;
    int bruno = -1;
    QMap<QString, QByteArray> backups;
    std::unique_ptr<CLanguageSelector> languages;
};

} // namespace

TEST_F(RenamedUserBackupsTest, TheBackupsAreListedAndRestoredUnderTheNewName)
{
    ASSERT_TRUE(rename(QStringLiteral("Bruno Martin")));
    EXPECT_TRUE(boxes().empty());
    allAt(QStringLiteral("Bruno Martin"));

    CDlgBackup dialog(*app);
    dialog.show();
    ASSERT_EQ(dialog.Backups().size(), 2);
    dialog.ListControl()->setCurrentItem(dialog.ListControl()->topLevelItem(0));
    answers->Push(MessageBoxAnswer::Yes);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QString::number(CDlgBackup::RestoreButton)), Qt::LeftButton);
    EXPECT_EQ(projects(), 1);
    // The copy kept of what it replaced joins them there.
    EXPECT_EQ(dialog.Backups().size(), 3);
    EXPECT_EQ(QDir(backupsOf(QStringLiteral("Bruno Martin"))).entryList(QDir::Files).size(), 3);
    EXPECT_FALSE(QFileInfo::exists(backupsOf(QStringLiteral("Bruno"))));
}

TEST_F(RenamedUserBackupsTest, ARenameWhoseBackupsCannotMoveIsRefusedWithNothingMoved)
{
    const QString moveFailed = Platform::Formatter::sprintf(
        Platform::Texts::get(CDlgUser::TextBackupFolderNotMoved),
        {QDir::toNativeSeparators(backupRoot + QStringLiteral("Bruno")),
         QDir::toNativeSeparators(backupRoot + QStringLiteral("Bruno Martin"))});
    const QString userFolderFailed = Platform::Formatter::sprintf(
        Platform::Texts::get(177), {QDir::toNativeSeparators(folderOf(QStringLiteral("Bruno"))),
                                    QDir::toNativeSeparators(folderOf(QStringLiteral("Bruno Martin")))});
    // The backup folder cannot be written: its user's folder cannot move.
    {
        QFile::setPermissions(backupRoot, QFile::ReadOwner | QFile::ExeOwner);
        WithoutFileRights asAnyUser;
        clearBoxes();
        EXPECT_FALSE(rename(QStringLiteral("Bruno Martin")));
        QFile::setPermissions(backupRoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(texts(), QStringList{moveFailed});
        allAt(QStringLiteral("Bruno"));
    }
    // The backups moved, then the user's folder cannot: they come back.
    int renames = 0;
    UserFolderChanges::SetRenameFault([&renames](const QString &, const QString &) { return ++renames == 2; });
    clearBoxes();
    EXPECT_FALSE(rename(QStringLiteral("Bruno Martin")));
    UserFolderChanges::SetRenameFault({});
    EXPECT_EQ(renames, 3); // the backups away, the user's folder (failed), the backups back
    EXPECT_EQ(texts(), QStringList{userFolderFailed});
    allAt(QStringLiteral("Bruno"));

    // Backups of that name already there would be listed as Bruno's: the
    // rename is refused before anything is asked, even with a folder of
    // that name in the users folder.
    ASSERT_TRUE(QDir().mkpath(backupsOf(QStringLiteral("Bruno Martin"))));
    TestFolders::writeFile(QStringLiteral("backups/Bruno Martin/Zarvo_M20200101000000.sdb"), QByteArrayLiteral("x"));
    ASSERT_TRUE(QDir().mkpath(folderOf(QStringLiteral("Bruno Martin"))));
    clearBoxes();
    EXPECT_FALSE(rename(QStringLiteral("Bruno Martin")));
    EXPECT_EQ(texts(), QStringList{Platform::Formatter::sprintf(
                           Platform::Texts::get(CDlgUser::TextBackupFolderInTheWay),
                           {QDir::toNativeSeparators(backupRoot + QStringLiteral("Bruno Martin"))})});
    EXPECT_EQ(storedName(), QStringLiteral("Bruno"));
    EXPECT_EQ(contents(backupsOf(QStringLiteral("Bruno"))), backups);
    EXPECT_TRUE(QFileInfo::exists(backupsOf(QStringLiteral("Bruno Martin")) + QStringLiteral("Zarvo_M20200101000000.sdb")));

    // An empty one gives way.
    ASSERT_TRUE(QFile::remove(backupsOf(QStringLiteral("Bruno Martin")) + QStringLiteral("Zarvo_M20200101000000.sdb")));
    ASSERT_TRUE(QDir().rmdir(folderOf(QStringLiteral("Bruno Martin"))));
    clearBoxes();
    EXPECT_TRUE(rename(QStringLiteral("Bruno Martin")));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(u'|').toStdString();
    allAt(QStringLiteral("Bruno Martin"));
}

// A rename cut short for good (the program killed) once both folders
// moved: at the next start both go back where the stored name says, or
// both stay at the new name once it was stored.
TEST_F(RenamedUserBackupsTest, ARenameCutShortPutsTheBackupsWithTheUsersFolderAtTheNextStart)
{
    using Stage = UserFolderChanges::RenameStage;
    for (const Stage stage : {Stage::FolderRenamed, Stage::NameStored}) {
        SCOPED_TRACE(stage == Stage::FolderRenamed ? "before the name was stored" : "once the name was stored");
        const QString from = storedName();
        const QString to = from == QStringLiteral("Bruno") ? QStringLiteral("Bruno Martin") : QStringLiteral("Bruno");
        UserFolderChanges::SetRenamedStop([stage](Stage at, const QString &, const QString &) { return at == stage; });
        ASSERT_TRUE(rename(to));
        UserFolderChanges::SetRenamedStop({});
        // Both folders moved; the record left.
        EXPECT_TRUE(QFileInfo(backupsOf(to)).isDir());
        EXPECT_TRUE(QFileInfo(folderOf(to)).isDir());
        EXPECT_TRUE(QFileInfo::exists(usersFolder + QStringLiteral(".zarvo-rename-%1").arg(bruno)));

        app.reset();
        app = std::make_unique<CZarvoWinApp>();
        ASSERT_NO_FATAL_FAILURE(start());
        allAt(stage == Stage::FolderRenamed ? from : to);
        EXPECT_TRUE(boxes().empty());
    }
}

// The backup folder out of reach at the start that ends a rename (its
// drive away): the user opens on the database at the new name all the
// same, and the backups follow at the first start that reaches them.
TEST_F(RenamedUserBackupsTest, BackupsOutOfReachFollowAtTheStartThatReachesThem)
{
    using Stage = UserFolderChanges::RenameStage;
    UserFolderChanges::SetRenamedStop([](Stage at, const QString &, const QString &) { return at == Stage::NameStored; });
    ASSERT_TRUE(rename(QStringLiteral("Bruno Martin")));
    UserFolderChanges::SetRenamedStop({});
    // The backups were moved already; they go back to the old name, as a
    // kill between the two moves would leave them, and their drive away.
    ASSERT_TRUE(QDir(backupRoot).rename(QStringLiteral("Bruno Martin"), QStringLiteral("Bruno")));
    const QString away = TestFolders::root() + QStringLiteral("/away");
    ASSERT_TRUE(QDir().rename(backupRoot, away));

    app.reset();
    app = std::make_unique<CZarvoWinApp>();
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(storedName(), QStringLiteral("Bruno Martin"));
    EXPECT_EQ(app->Users().GetCurrentDatabasePath(true), databaseOf(QStringLiteral("Bruno Martin")));
    EXPECT_EQ(projects(), 3);
    EXPECT_TRUE(QFileInfo::exists(usersFolder + QStringLiteral(".zarvo-rename-%1").arg(bruno)));

    ASSERT_TRUE(QDir().rename(away, backupRoot));
    app.reset();
    app = std::make_unique<CZarvoWinApp>();
    ASSERT_NO_FATAL_FAILURE(start());
    allAt(QStringLiteral("Bruno Martin"));
}
