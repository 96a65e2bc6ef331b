// The backup list: how it reads the backup folder, what its buttons do,
// and a restore that either takes the backup whole or leaves the database
// exactly as it was.
#include "AppFixture.h"
#include "CAnnulation.h"
#include "CBackupCheck.h"
#include "CBackupFiles.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CDlgBackup.h"
#include "CReportStore.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "Texts.h"
#include "tReportDefinition.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void touch(const QString &path, qint64 size = 10)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

int projects(const QString &database)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(database) != 0)
        return -1;
    auto t = db.Query(u"select count(*) from Projets");
    return t.hasRows() ? t->GetFirstInt() : -1;
}

class BackupListTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        anne = addUser(QStringLiteral("Anne"));
        backupRoot = TestFolders::root() + QStringLiteral("/backups/");
        anneBackups = backupRoot + QStringLiteral("Anne/");
        QDir().mkpath(anneBackups);
        app->Configuration().backupFolder = backupRoot;
        // What the dialog tells (a failure) is read from the boxes asked.
        answers->AnswerNotices();
    }
    void TearDown() override
    {
        dialog.reset();
        CDlgBackup::SetFilePicker({});
        AppFixture::TearDown();
    }
    void open()
    {
        dialog = std::make_unique<CDlgBackup>(*app);
        dialog->show();
    }
    QPushButton *button(int id) const { return dialog->findChild<QPushButton *>(QString::number(id)); }
    void selectRow(int row)
    {
        QTreeWidget *list = dialog->ListControl();
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    QStringList names() const
    {
        QStringList listed;
        for (const auto &backup : dialog->Backups())
            listed << backup.fileName;
        return listed;
    }
    // A backup of Anne's database holding `count` projects.
    QString backupWithProjects(const QString &name, int count)
    {
        {
            CBdD db(databaseOf(QStringLiteral("Anne")));
            db.Execute(u"delete from Projets");
            for (int i = 0; i < count; ++i)
                db.Execute(QStringLiteral("insert into Projets(Id, Nom, Deleted) values (%1, 'P%1', 0)").arg(100 + i));
        }
        const QString path = anneBackups + name;
        EXPECT_TRUE(CDatabaseFile::CopyLive(databaseOf(QStringLiteral("Anne")), path,
                                            CDatabaseFile::Target::Replace));
        return path;
    }

    // Restores row `row`, answering Yes (and OK to a box that may follow);
    // the question asked.
    QString restore(int row)
    {
        clearBoxes();
        selectRow(row);
        answers->Push(MessageBoxAnswer::Yes);
        QTest::mouseClick(button(CDlgBackup::RestoreButton), Qt::LeftButton);
        return boxes().empty() ? QString() : boxes().front().text;
    }
    // "Importer…" with `path` chosen in the file dialog.
    void import(const QString &path)
    {
        clearBoxes();
        CDlgBackup::SetFilePicker([path](QWidget *, const QString &, const QString &) { return path; });
        QTest::mouseClick(button(CDlgBackup::ImportButton), Qt::LeftButton);
        CDlgBackup::SetFilePicker({});
    }
    QString selectedName() const
    {
        return dialog->Selected() < 0 ? QString() : dialog->Backups().at(dialog->Selected()).fileName;
    }
    // The entries of a database: "id:start-end" for each one not deleted.
    static QStringList entries(const QString &database)
    {
        SQLite::CmyDataBase db;
        if (db.OpenReadOnly(database) != 0)
            return {QStringLiteral("unreadable")};
        QStringList rows;
        auto t = db.Query(u"select Id, Debut, Fin from Taches where Deleted=0 order by Id");
        for (int r = 0; t && r < t->rowCount(); ++r)
            rows << t->GetCell(r, 0) + u':' + t->GetCell(r, 1) + u'-' + t->GetCell(r, 2);
        return rows;
    }
    static void exec(const QString &database, const QString &sql)
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(database), 0);
        ASSERT_EQ(db.Execute(sql), 0) << sql.toStdString();
    }
    // The names of the saved reports in a report file.
    static QStringList reports(const QString &path)
    {
        SQLite::CmyDataBase db;
        if (!QFileInfo::exists(path) || db.OpenReadOnly(path) != 0)
            return {};
        QStringList names;
        auto t = db.Query(u"select Nom from Reports order by Nom");
        for (int r = 0; t && r < t->rowCount(); ++r)
            names << t->GetCell(r, 0);
        return names;
    }
    static void saveReport(const QString &path, const QString &name)
    {
        tReportDefinition report;
        report.Nom = name;
        ASSERT_TRUE(CReportStore(path).SaveReport(report));
    }
    QString anneReports() const { return usersFolder + QStringLiteral("Anne/Zarvo.rpt"); }
    QStringList backupFiles() const { return QDir(anneBackups).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    int anne = -1;
    QString backupRoot;
    QString anneBackups;
    std::unique_ptr<CDlgBackup> dialog;
};

// An entry row of Taches.
QString entry(int id, qint64 start, qint64 end, qint64 stamp, int deleted = 0)
{
    return QStringLiteral("insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, IdTauxHoraire, Deleted, "
                          "Date_Modif, Origine_Modif) values (%1, %2, %3, -1, -1, -1, %4, %5, 0)")
        .arg(id)
        .arg(start)
        .arg(end)
        .arg(deleted)
        .arg(stamp);
}

} // namespace

TEST_F(BackupListTest, ListsBothKindsInDateOrderWithTheirSizes)
{
    touch(anneBackups + QStringLiteral("Zarvo_M20250301101500.sdb"), 30);
    touch(anneBackups + QStringLiteral("Zarvo_A20250301101500.sdb"), 20);
    touch(anneBackups + QStringLiteral("Zarvo_A20240101000000.sdb"), 10);
    touch(anneBackups + QStringLiteral("Zarvo_x.sdb"), 5);            // too short for a stamp
    touch(anneBackups + QStringLiteral("Other_A20250301101500.sdb")); // not this database
    touch(anneBackups + QStringLiteral("Zarvo_A20250301101500.rpt")); // not this extension
    QDir().mkpath(backupRoot + QStringLiteral("Bruno"));
    touch(backupRoot + QStringLiteral("Bruno/Zarvo_A20250401101500.sdb")); // another user's
    // A sparse file above 4 GB keeps its size.
    const qint64 big = 3LL * 1024 * 1024 * 1024 + 7;
    touch(anneBackups + QStringLiteral("Zarvo_M20250501000000.sdb"), big);

    app->Configuration().SetLocale(QLocale(QLocale::French, QLocale::France));
    open();
    // Of two equal stamps the one found later (in name order) comes first.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Zarvo_x.sdb"), QStringLiteral("Zarvo_A20240101000000.sdb"),
                                    QStringLiteral("Zarvo_M20250301101500.sdb"),
                                    QStringLiteral("Zarvo_A20250301101500.sdb"),
                                    QStringLiteral("Zarvo_M20250501000000.sdb")}));
    QTreeWidget *list = dialog->ListControl();
    ASSERT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QString());
    EXPECT_EQ(list->topLevelItem(2)->text(0),
              app->Configuration().FormatOleDate(QDateTime(QDate(2025, 3, 1), QTime(10, 15)), true, true, true));
    EXPECT_EQ(list->topLevelItem(2)->text(1), Platform::Texts::get(404));
    EXPECT_EQ(list->topLevelItem(3)->text(1), Platform::Texts::get(403));
    // Sizes in bytes, grouped by thousands as the locale writes them.
    EXPECT_EQ(list->topLevelItem(3)->text(2), QStringLiteral("20"));
    const QString group = QLocale(QLocale::French).groupSeparator();
    EXPECT_EQ(list->topLevelItem(4)->text(2), QStringList({"3", "221", "225", "479"}).join(group));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Taille du fichier (octets)"));
    EXPECT_FALSE(button(CDlgBackup::DeleteButton)->isEnabled());
    EXPECT_FALSE(button(CDlgBackup::RestoreButton)->isEnabled());
    EXPECT_TRUE(button(CDlgBackup::BackupButton)->isEnabled());
    EXPECT_FALSE(button(CDlgBackup::ConfigureButton)->isVisible());
}

TEST_F(BackupListTest, StampsAreReadWithinTheName)
{
    struct Case
    {
        const char *name;
        bool dated;
        bool automatic;
    };
    for (const Case &c : {Case{"Zarvo_A20250301101500.sdb", true, true}, Case{"Zarvo_a20250301101500.sdb", true, true},
                          Case{"Zarvo_Q20250301101500.sdb", true, false}, Case{"20250301101500.sdb", true, false},
                          Case{"A.sdb", false, false}, Case{".sdb", false, false},
                          Case{"Zarvo_A2025x301101500.sdb", false, true},
                          Case{"Zarvo_A20251301101500.sdb", false, true}}) {
        const CDlgBackup::tBackupFile read = CDlgBackup::ReadName(QString::fromLatin1(c.name), QStringLiteral(".sdb"));
        EXPECT_EQ(read.date.isValid(), c.dated) << c.name;
        EXPECT_EQ(read.automatic, c.automatic) << c.name;
    }
}

TEST_F(BackupListTest, AFolderUnsetOrOutOfReachIsToldAndOnlyConfigureHelps)
{
    for (const QString &folder : {QString(), TestFolders::root() + QStringLiteral("/gone/")}) {
        app->Configuration().backupFolder = folder;
        open();
        const auto *message = dialog->findChild<QLabel *>(QString::number(CDlgBackup::Message));
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(message->text(), Platform::Texts::get(folder.isEmpty() ? 407 : 408));
        EXPECT_TRUE(button(CDlgBackup::ConfigureButton)->isVisible());
        EXPECT_FALSE(button(CDlgBackup::BackupButton)->isEnabled());
        EXPECT_EQ(dialog->ListControl()->topLevelItemCount(), 0);
    }
}

TEST_F(BackupListTest, DeleteKeepsTheSelectionOnTheSameRowOrTheOneBefore)
{
    for (const char *name : {"Zarvo_A20250101000000.sdb", "Zarvo_A20250102000000.sdb", "Zarvo_M20250103000000.sdb"})
        touch(anneBackups + QString::fromLatin1(name));
    open();
    selectRow(2);
    QTest::mouseClick(button(CDlgBackup::DeleteButton), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(anneBackups + QStringLiteral("Zarvo_M20250103000000.sdb")));
    EXPECT_EQ(dialog->Selected(), 1);
    selectRow(0);
    QTest::mouseClick(button(CDlgBackup::DeleteButton), Qt::LeftButton);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Zarvo_A20250102000000.sdb")});
    EXPECT_EQ(dialog->Selected(), 0);
    QTest::mouseClick(button(CDlgBackup::DeleteButton), Qt::LeftButton);
    EXPECT_EQ(dialog->Selected(), -1);
    EXPECT_FALSE(button(CDlgBackup::DeleteButton)->isEnabled());
    EXPECT_FALSE(button(CDlgBackup::RestoreButton)->isEnabled());
}

TEST_F(BackupListTest, BackUpNowAddsAManualBackupShownLast)
{
    touch(anneBackups + QStringLiteral("Zarvo_A20000101000000.sdb"));
    open();
    QTest::mouseClick(button(CDlgBackup::BackupButton), Qt::LeftButton);
    ASSERT_EQ(dialog->Backups().size(), 2);
    EXPECT_FALSE(dialog->Backups().last().automatic);
    EXPECT_TRUE(CDatabaseFile::Check(anneBackups + dialog->Backups().last().fileName).ok());
    EXPECT_TRUE(boxes().empty());

    // A copy that fails is told, and the list stays as it was.
    CDatabaseFile::SetFaultHook([](CDatabaseFile::Stage stage) { return stage == CDatabaseFile::Stage::CopyBeforeRename; });
    answers->Push(MessageBoxAnswer::Ok);
    QTest::mouseClick(button(CDlgBackup::BackupButton), Qt::LeftButton);
    CDatabaseFile::SetFaultHook({});
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, Platform::Texts::get(406));
    EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
    EXPECT_EQ(boxes()[0].caption, Platform::Texts::get(173));
    EXPECT_EQ(dialog->Backups().size(), 2);
}

TEST_F(BackupListTest, RestoreTakesTheBackupIntoTheLiveDatabase)
{
    const QString database = databaseOf(QStringLiteral("Anne"));
    backupWithProjects(QStringLiteral("Zarvo_M20250101000000.sdb"), 3);
    {
        CBdD db(database);
        db.Execute(u"delete from Projets");
        db.Execute(u"insert into Projets(Id, Nom, Deleted) values (1, 'Now', 0)");
    }
    // An undoable change made before the restore.
    {
        CBdD db;
        ASSERT_TRUE(db.BeginWrite());
        db.ExecuteWithUndo(QStringLiteral("update Projets set Nom='Later' where Id=1"),
                           QStringLiteral("update Projets set Nom='Now' where Id=1"));
        ASSERT_TRUE(db.EndWrite());
    }
    // Another program keeps its connection open across the restore.
    SQLite::CmyDataBase tray;
    ASSERT_EQ(tray.Open(database), 0);
    EXPECT_EQ(tray.Query(u"select count(*) from Projets")->GetFirstInt(), 1);

    open();
    selectRow(0);
    answers->Push(MessageBoxAnswer::No);
    QTest::mouseClick(button(CDlgBackup::RestoreButton), Qt::LeftButton);
    EXPECT_EQ(projects(database), 1);
    answers->Push(MessageBoxAnswer::Yes);
    QTest::mouseClick(button(CDlgBackup::RestoreButton), Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 2u);
    // The question names the backup by its date.
    EXPECT_TRUE(boxes()[1].text.startsWith(Platform::Formatter::sprintf(
        Platform::Texts::get(CDlgBackup::TextRestoreDated),
        {app->Configuration().FormatOleDate(QDateTime(QDate(2025, 1, 1), QTime(0, 0)), true, true, true)})))
        << boxes()[1].text.toStdString();
    EXPECT_EQ(boxes()[1].caption, Platform::Texts::get(166));
    EXPECT_EQ(boxes()[1].icon, MessageBoxType::IconQuestion);
    EXPECT_EQ(projects(database), 3);
    EXPECT_EQ(tray.Query(u"select count(*) from Projets")->GetFirstInt(), 3);
    // The undo history of the replaced data is gone: undo changes nothing.
    app->OnUndo();
    EXPECT_EQ(projects(database), 3);
    EXPECT_FALSE(app->Annulation().CanUndo());
}

// After a restore the running entry the program follows is the backup's
// own: the one running there, or none where none or several run. The entry
// that ran before is never kept by its id, which names another entry once
// the contents are replaced.
TEST_F(BackupListTest, TheRunningEntryAfterARestoreIsTheBackupsOwn)
{
    const qint64 nine = QDateTime(QDate(2025, 1, 10), QTime(9, 0)).toSecsSinceEpoch();
    Platform::Clock::setFixedNow(nine + 3600);
    const QString database = databaseOf(QStringLiteral("Anne"));
    const QString backup = anneBackups + QStringLiteral("Zarvo_M20250110093000.sdb");
    const struct
    {
        const char *what;
        const char16_t *inBackup;
        int running;
    } cases[] = {
        {"one running", u"update Taches set Fin=0 where Id=8", 8},
        {"none running", u"update Taches set Fin=Debut+600 where Id=7", -1},
        {"two running", u"update Taches set Fin=0 where Id in (8, 9)", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The copies kept by the restores before are not this case's.
        ASSERT_TRUE(QDir(anneBackups).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(anneBackups));
        {
            // Entry 7 runs in the live database, 8 and 9 are done.
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(database), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
            ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Deleted) "
                                                "values (7, %1, 0, -1, -1, 0), (8, %2, %3, -1, -1, 0), "
                                                "(9, %3, %1, -1, -1, 0)")
                                     .arg(nine)
                                     .arg(nine - 7200)
                                     .arg(nine - 3600)),
                      0);
        }
        QFile::remove(backup);
        ASSERT_TRUE(CDatabaseFile::CopyLive(database, backup, CDatabaseFile::Target::Replace));
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(backup), 0);
            ASSERT_EQ(db.Execute(u"update Taches set Fin=Debut+600 where Id=7"), 0);
            ASSERT_EQ(db.Execute(c.inBackup), 0);
        }
        {
            CBdD db;
            ASSERT_TRUE(db.RefreshCurrentEntry());
        }
        ASSERT_EQ(app->CurrentEntry().Entry.Id, 7);
        open();
        ASSERT_EQ(dialog->Backups().size(), 1);
        selectRow(0);
        answers->Push(MessageBoxAnswer::Yes);
        QTest::mouseClick(button(CDlgBackup::RestoreButton), Qt::LeftButton);
        EXPECT_EQ(app->CurrentEntry().Entry.Id, c.running);
    }
}

TEST_F(BackupListTest, AFailedRestoreLeavesTheDatabaseByteForByte)
{
    const QString database = databaseOf(QStringLiteral("Anne"));
    const QString good = backupWithProjects(QStringLiteral("Zarvo_M20250109000000.sdb"), 4);
    {
        CBdD db(database);
        db.Execute(u"delete from Projets");
    }
    const QByteArray whole = TestFolders::readFile(good);
    const auto write = [this](const char *name, const QByteArray &bytes) {
        QFile file(anneBackups + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto sql = [this](const char *name, std::initializer_list<const char16_t *> statements) {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(anneBackups + QLatin1String(name)), 0);
        for (const char16_t *statement : statements)
            ASSERT_EQ(db.Execute(statement), 0);
    };
    // Not a database, but named like a backup.
    touch(anneBackups + QStringLiteral("Zarvo_M20250101000000.sdb"), 8192);
    // Cut short: by half, and by one byte inside its last page (SQLite
    // itself reads that one without a word).
    write("Zarvo_M20250102000000.sdb", whole.left(whole.size() / 2));
    write("Zarvo_M20250103000000.sdb", whole.chopped(1));
    // Of a later version than this program reads.
    {
        const QString later = anneBackups + QStringLiteral("Zarvo_M20250104000000.sdb");
        ASSERT_TRUE(CDatabaseFile::CopyLive(good, later, CDatabaseFile::Target::Replace));
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(later), 0);
        db.Execute(u"update Infos set Value='3' where Name='VersionDB'");
    }
    // Other databases: one of no table of ours, the user's report
    // definitions, and one holding only some of our tables.
    sql("Zarvo_M20250105000000.sdb", {u"create table Notes(Id integer)"});
    ASSERT_TRUE(CReportStore(anneBackups + QStringLiteral("Zarvo_M20250106000000.sdb")).OpenDatabase(true));
    sql("Zarvo_M20250107000000.sdb",
        {u"create table Infos(Name text, Value text)", u"insert into Infos values ('VersionDB','2')",
         u"create table Taches(Id integer primary key)", u"create table Projets(Id integer primary key)",
         u"create table Activites(Id integer primary key)"});
    // Sound pages, but an index that no longer matches its rows (which
    // only the full integrity check reads), and code of its own that would
    // run in the user's database.
    for (const char *name : {"Zarvo_M20250108000000.sdb", "Zarvo_M20250108120000.sdb"})
        ASSERT_TRUE(CDatabaseFile::CopyLive(good, anneBackups + QLatin1String(name), CDatabaseFile::Target::Replace));
    sql("Zarvo_M20250108000000.sdb",
        {u"insert into Activites(Id, Nom, Deleted) values (700, 'Un', 0), (701, 'Deux', 0)",
         u"create index ParNom on Activites(Nom)", u"PRAGMA writable_schema=ON",
         u"update sqlite_master set sql='CREATE INDEX ParNom on Activites(Deleted)' where name='ParNom'",
         u"PRAGMA writable_schema=OFF"});
    sql("Zarvo_M20250108120000.sdb",
        {u"create trigger Espion after insert on Taches begin delete from Projets; end"});
    const QByteArray before = digestOf(database);
    open();
    ASSERT_EQ(dialog->Backups().size(), 10);
    const auto restoreRow = [&](int row) {
        clearBoxes();
        selectRow(row);
        answers->Push(MessageBoxAnswer::Yes);
        answers->Push(MessageBoxAnswer::Ok);
        QTest::mouseClick(button(CDlgBackup::RestoreButton), Qt::LeftButton);
    };
    // Each refused with its reason, which names the file (and what it
    // lacks, or its version).
    const struct
    {
        int text;
        QString more;
    } reasons[] = {{CBackupCheck::TextNotDatabase, {}},
                   {CBackupCheck::TextNotDatabase, {}}, // its schema cut away
                   {CBackupCheck::TextTruncated, {}},
                   {CBackupCheck::TextUnknownVersion, QStringLiteral("3")},
                   {CBackupCheck::TextNotDatabase, {}},
                   {CBackupCheck::TextNotDatabase, {}},
                   {CBackupCheck::TextNotUserDatabase, QStringLiteral("Activites.Nom")},
                   {CBackupCheck::TextDamaged, {}},
                   {CBackupCheck::TextCodeOfItsOwn, {}}};
    for (int row = 0; row < 9; ++row) {
        const QString file = anneBackups + dialog->Backups().at(row).fileName;
        SCOPED_TRACE(file.toStdString());
        restoreRow(row);
        ASSERT_EQ(boxes().size(), 2u);
        QString reason = Platform::Texts::get(reasons[row].text);
        reason.replace(reason.indexOf(QStringLiteral("%s")), 2, QDir::toNativeSeparators(file));
        reason.replace(QStringLiteral("%d"), reasons[row].more).replace(QStringLiteral("%s"), reasons[row].more);
        EXPECT_EQ(boxes()[1].text, Platform::Texts::get(410) + QStringLiteral("\n\n") + reason);
        EXPECT_EQ(boxes()[1].caption, Platform::Texts::get(173));
        EXPECT_EQ(digestOf(database), before);
        // Nothing was kept: nothing was replaced.
        EXPECT_EQ(dialog->Backups().size(), 10);
    }

    // A writer holding the database's lock: the good backup is refused too.
    SQLite::CmyDataBase writer;
    ASSERT_EQ(writer.Open(database), 0);
    writer.Execute(u"begin immediate");
    writer.Execute(u"insert into Activites(Id, Nom, Deleted) values (900, 'Held', 0)");
    restoreRow(9);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].text, Platform::Texts::get(410));
    writer.Execute(u"rollback");
    writer.Close();
    EXPECT_EQ(digestOf(database), before);
    EXPECT_EQ(projects(database), 0);
    // The copy kept of the database it did not replace is gone again.
    open();
    EXPECT_EQ(dialog->Backups().size(), 10);

    // Once the lock is free, the same backup comes back whole.
    restoreRow(9);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(projects(database), 4);
    EXPECT_EQ(dialog->Backups().size(), 11);
}

// A restore over entries saved since the backup: the question gives the
// backup's date and how many entries were saved since; the database it
// replaces is kept as an automatic backup, listed and chosen, and
// restoring that one brings those entries back.
TEST_F(BackupListTest, ARestoreOverNewerEntriesKeepsThemInABackupThatUndoesIt)
{
    const QDateTime monday(QDate(2025, 3, 3), QTime(18, 0));
    const qint64 t0 = monday.toSecsSinceEpoch();
    Platform::Clock::setFixedNow(t0);
    const QString database = databaseOf(QStringLiteral("Anne"));
    for (int id = 1; id <= 3; ++id)
        exec(database, entry(id, t0 - id * 7200, t0 - id * 7200 + 3600, t0 - 60));
    const QStringList atBackup = entries(database);
    open();
    QTest::mouseClick(button(CDlgBackup::BackupButton), Qt::LeftButton);
    ASSERT_EQ(dialog->Backups().size(), 1);

    // The next day: one entry made, one changed, one deleted, and one
    // made then deleted (nothing of it to take back).
    const qint64 t1 = t0 + 86400;
    Platform::Clock::setFixedNow(t1);
    exec(database, entry(4, t1 - 5340, t1, t1)); // 1:29
    exec(database, QStringLiteral("update Taches set Fin=Fin+900, Date_Modif=%1 where Id=2").arg(t1));
    exec(database, QStringLiteral("update Taches set Deleted=1, Date_Modif=%1 where Id=3").arg(t1));
    exec(database, entry(5, t1 - 600, t1 - 300, t1, 1));
    const QStringList newer = entries(database);
    ASSERT_NE(newer, atBackup);

    const QString question = restore(0);
    EXPECT_EQ(question,
              Platform::Formatter::sprintf(Platform::Texts::get(CDlgBackup::TextRestoreDated),
                                           {app->Configuration().FormatOleDate(monday, true, true, true)})
                  + QStringLiteral("\n\n")
                  + Platform::Formatter::sprintf(Platform::Texts::get(CDlgBackup::TextEntriesSaved), {3})
                  + u'\n' + Platform::Texts::get(CDlgBackup::TextWithoutReports) + QStringLiteral("\n\n")
                  + Platform::Texts::get(CDlgBackup::TextKeptFirst));
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(entries(database), atBackup);
    // The database it replaced, listed as an automatic backup of now and
    // chosen.
    ASSERT_EQ(dialog->Backups().size(), 2);
    EXPECT_EQ(dialog->Selected(), 1);
    EXPECT_EQ(selectedName(), CBackupFiles::FileName(QStringLiteral("Zarvo"), CBackupFiles::Automatic,
                                                     monday.addDays(1), QStringLiteral(".sdb")));
    EXPECT_EQ(dialog->ListControl()->topLevelItem(1)->text(1), Platform::Texts::get(403));
    EXPECT_TRUE(button(CDlgBackup::RestoreButton)->isEnabled());

    // Undone: the newer entries are back, as they were.
    Platform::Clock::setFixedNow(t1 + 60);
    const QString undo = restore(1);
    EXPECT_TRUE(undo.contains(Platform::Formatter::sprintf(Platform::Texts::get(CDlgBackup::TextEntriesSaved), {2})))
        << undo.toStdString();
    EXPECT_EQ(entries(database), newer);
    EXPECT_EQ(dialog->Backups().size(), 3);

    // With nothing saved since, the question says so.
    EXPECT_TRUE(restore(1).contains(Platform::Texts::get(CDlgBackup::TextNoEntrySaved)));
    EXPECT_EQ(entries(database), newer);
}

// A backup made elsewhere (another computer, a key, a copy made with
// "Enregistrer la BdD sous…") is brought in on a fresh start, where the
// list is empty: copied into the user's backup folder under a backup's
// name, with the saved reports found beside it, listed, chosen, and
// restored. No backup is ever replaced by one brought in.
TEST_F(BackupListTest, ABackupBroughtInFromElsewhereIsListedAndRestored)
{
    const QString database = databaseOf(QStringLiteral("Anne"));
    const qint64 saved = QDateTime(QDate(2025, 2, 14), QTime(17, 45, 10)).toSecsSinceEpoch();
    const QString key = TestFolders::root() + QStringLiteral("/clé USB/");
    ASSERT_TRUE(QDir().mkpath(key));
    const QString copy = key + QStringLiteral("ma base.sdb");
    {
        // Another computer's database, copied onto the key.
        const QString other = TestFolders::tempDb(QStringLiteral("other.sdb"));
        {
            CBdD db(other);
            ASSERT_TRUE(db.IsOpen());
        }
        exec(other, entry(11, saved - 7200, saved - 3600, saved));
        exec(other, QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(saved));
        exec(other, QStringLiteral("insert into Projets(Id, Nom, Deleted) values (100, 'Client', 0)"));
        ASSERT_TRUE(CDatabaseFile::CopyLive(other, copy, CDatabaseFile::Target::Replace));
    }
    saveReport(key + QStringLiteral("ma base.rpt"), QStringLiteral("Facture semaine"));
    // A fresh start: the user has no backup folder yet.
    ASSERT_TRUE(QDir(anneBackups).removeRecursively());

    open();
    EXPECT_EQ(dialog->ListControl()->topLevelItemCount(), 0);
    EXPECT_TRUE(button(CDlgBackup::ImportButton)->isEnabled());
    EXPECT_FALSE(button(CDlgBackup::RestoreButton)->isEnabled());
    // Cancelled: nothing.
    import(QString());
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(QFileInfo::exists(anneBackups));

    // Named after the last change saved in it, as a manual backup.
    import(copy);
    EXPECT_TRUE(boxes().empty());
    const QString name = QStringLiteral("Zarvo_M20250214174510.sdb");
    EXPECT_EQ(backupFiles(), (QStringList{QStringLiteral("Zarvo_M20250214174510.rpt"), name}));
    ASSERT_EQ(dialog->Backups().size(), 1);
    EXPECT_EQ(selectedName(), name);
    EXPECT_TRUE(button(CDlgBackup::RestoreButton)->isEnabled());
    EXPECT_EQ(TestFolders::readFile(anneBackups + name), TestFolders::readFile(copy));

    // Brought in again: a second later, the first one kept as it was.
    const QByteArray first = digestOf(anneBackups + name);
    import(copy);
    EXPECT_EQ(selectedName(), QStringLiteral("Zarvo_M20250214174511.sdb"));
    EXPECT_EQ(digestOf(anneBackups + name), first);
    // One named as a backup keeps its stamp; a listed one is only chosen.
    ASSERT_TRUE(QFile::copy(copy, key + QStringLiteral("Zarvo_A20240301101500.sdb")));
    import(key + QStringLiteral("Zarvo_A20240301101500.sdb"));
    EXPECT_EQ(selectedName(), QStringLiteral("Zarvo_M20240301101500.sdb"));
    import(anneBackups + name);
    EXPECT_EQ(selectedName(), name);
    EXPECT_EQ(dialog->Backups().size(), 3);
    EXPECT_EQ(backupFiles().size(), 5u);

    // Restored with its saved reports.
    restore(2);
    EXPECT_EQ(entries(database), QStringList{QStringLiteral("11:%1-%2").arg(saved - 7200).arg(saved - 3600)});
    EXPECT_EQ(projects(database), 1);
    EXPECT_EQ(reports(anneReports()), QStringList{QStringLiteral("Facture semaine")});
}

TEST_F(BackupListTest, AFileThatFailsTheCheckIsRefusedWithItsReasonAndNothingCopied)
{
    const QString key = TestFolders::root() + QStringLiteral("/key/");
    ASSERT_TRUE(QDir().mkpath(key));
    const QString good = key + QStringLiteral("good.sdb");
    ASSERT_TRUE(CDatabaseFile::CopyLive(databaseOf(QStringLiteral("Anne")), good, CDatabaseFile::Target::Replace));
    const QByteArray whole = TestFolders::readFile(good);
    const auto write = [&key](const QString &name, const QByteArray &bytes) {
        TestFolders::writeFile(QStringLiteral("key/") + name, bytes);
        return key + name;
    };
    const QString later = key + QStringLiteral("later.sdb");
    ASSERT_TRUE(QFile::copy(good, later));
    exec(later, QStringLiteral("update Infos set Value='3' where Name='VersionDB'"));
    // A sound database whose saved reports beside it are no report file.
    const QString withBadReports = key + QStringLiteral("with bad reports.sdb");
    ASSERT_TRUE(QFile::copy(good, withBadReports));
    write(QStringLiteral("with bad reports.rpt"), QByteArrayLiteral("not a database"));

    const struct
    {
        const char *what;
        QString path;
        int reason;
        QString shown; // the file the reason names, when not `path`
    } cases[] = {
        {"missing", key + QStringLiteral("gone.sdb"), CBackupCheck::TextMissing, {}},
        {"a text file", write(QStringLiteral("notes.sdb"), QByteArrayLiteral("hello")), CBackupCheck::TextNotDatabase, {}},
        {"cut short", write(QStringLiteral("cut.sdb"), whole.chopped(1)), CBackupCheck::TextTruncated, {}},
        {"of a later version", later, CBackupCheck::TextUnknownVersion, {}},
        {"the saved reports unreadable", withBadReports, CBackupCheck::TextReportsUnreadable,
         key + QStringLiteral("with bad reports.rpt")},
    };
    const QStringList before = backupFiles();
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        import(c.path);
        ASSERT_EQ(boxes().size(), 1u);
        QString reason = Platform::Texts::get(c.reason);
        reason.replace(reason.indexOf(QStringLiteral("%s")), 2,
                       QDir::toNativeSeparators(c.shown.isEmpty() ? c.path : c.shown));
        reason.replace(QStringLiteral("%d"), QStringLiteral("3"));
        EXPECT_EQ(boxes()[0].text, Platform::Texts::get(CDlgBackup::TextImportFailed) + QStringLiteral("\n\n") + reason);
        EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
        EXPECT_EQ(backupFiles(), before);
        EXPECT_EQ(dialog->Backups().size(), 0);
    }
}

// The saved reports go into each backup beside the database, with its
// stamp, and come back with it: on a user who saved none (restoring the
// copy kept then takes them away again), and never from a backup made
// before they went in, which leaves the current ones as they are.
TEST_F(BackupListTest, SavedReportsGoIntoEachBackupAndComeBackWithIt)
{
    Platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 7), QTime(17, 0)).toSecsSinceEpoch());
    saveReport(anneReports(), QStringLiteral("Facture semaine"));
    open();
    QTest::mouseClick(button(CDlgBackup::BackupButton), Qt::LeftButton);
    EXPECT_EQ(backupFiles(),
              (QStringList{QStringLiteral("Zarvo_M20250307170000.rpt"), QStringLiteral("Zarvo_M20250307170000.sdb")}));
    EXPECT_TRUE(CReportStore::IsRestorable(anneBackups + QStringLiteral("Zarvo_M20250307170000.rpt")));

    // A user with no report saved.
    ASSERT_TRUE(QFile::remove(anneReports()));
    Platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 8), QTime(9, 0)).toSecsSinceEpoch());
    EXPECT_TRUE(restore(0).contains(Platform::Texts::get(CDlgBackup::TextWithReports)));
    EXPECT_EQ(reports(anneReports()), QStringList{QStringLiteral("Facture semaine")});
    // Undone: no report again.
    ASSERT_EQ(selectedName(), QStringLiteral("Zarvo_A20250308090000.sdb"));
    Platform::Clock::setFixedNow(QDateTime(QDate(2025, 3, 8), QTime(9, 5)).toSecsSinceEpoch());
    restore(1);
    EXPECT_EQ(reports(anneReports()), QStringList());

    // A backup without saved reports: the current ones stay, byte for byte.
    saveReport(anneReports(), QStringLiteral("Temps du mois"));
    const QByteArray current = digestOf(anneReports());
    ASSERT_TRUE(CDatabaseFile::CopyLive(databaseOf(QStringLiteral("Anne")),
                                        anneBackups + QStringLiteral("Zarvo_M20240101000000.sdb"),
                                        CDatabaseFile::Target::Replace));
    open();
    ASSERT_EQ(selectedName(), QString());
    EXPECT_TRUE(restore(0).contains(Platform::Texts::get(CDlgBackup::TextWithoutReports)));
    EXPECT_EQ(digestOf(anneReports()), current);
    EXPECT_EQ(reports(anneReports()), QStringList{QStringLiteral("Temps du mois")});

    // A backup deleted goes with its saved reports.
    const int rows = int(dialog->Backups().size());
    int made = 0;
    while (made < rows && dialog->Backups().at(made).fileName != QStringLiteral("Zarvo_M20250307170000.sdb"))
        ++made;
    ASSERT_LT(made, rows);
    selectRow(made);
    QTest::mouseClick(button(CDlgBackup::DeleteButton), Qt::LeftButton);
    EXPECT_EQ(dialog->Backups().size(), rows - 1);
    EXPECT_FALSE(QFileInfo::exists(anneBackups + QStringLiteral("Zarvo_M20250307170000.rpt")));
}

// A restore that brings saved reports asks the report windows to save
// first: Cancel in one stops it before anything is kept or replaced, and
// nothing more is said; otherwise the windows close before the reports
// they show are replaced.
TEST_F(BackupListTest, AReportWindowAskedToSaveMayStopARestoreOfReports)
{
    saveReport(anneReports(), QStringLiteral("Facture semaine"));
    ASSERT_TRUE(CDatabaseFile::CopyLive(databaseOf(QStringLiteral("Anne")),
                                        anneBackups + QStringLiteral("Zarvo_M20250101000000.sdb"),
                                        CDatabaseFile::Target::Replace));
    ASSERT_TRUE(CDatabaseFile::CopyLive(anneReports(), anneBackups + QStringLiteral("Zarvo_M20250101000000.rpt"),
                                        CDatabaseFile::Target::Replace));
    exec(databaseOf(QStringLiteral("Anne")), entry(7, 1000, 2000, 3000));
    const QByteArray database = digestOf(databaseOf(QStringLiteral("Anne")));
    QWidget report;
    report.show();
    app->ReportWindows().append(&report);
    int asked = 0;
    bool letGo = false;
    app->Reports().querySave = [&](QWidget *window) {
        EXPECT_EQ(window, &report);
        ++asked;
        return letGo;
    };
    open();
    restore(0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(boxes().size(), 1u); // the question alone
    EXPECT_EQ(digestOf(databaseOf(QStringLiteral("Anne"))), database);
    EXPECT_EQ(dialog->Backups().size(), 1);
    EXPECT_TRUE(report.isVisible());

    letGo = true;
    restore(0);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(report.isVisible());
    EXPECT_EQ(entries(databaseOf(QStringLiteral("Anne"))), QStringList());
    EXPECT_EQ(dialog->Backups().size(), 2);
    app->Reports().querySave = {};
}
