/*
 * Checks how CBdD makes, opens, refuses and upgrades its SQLite files on disk. Each test first
 * leaves a file in a folder. It does this through CBdD itself, through a raw SQLite::CmyDataBase,
 * or by writing plain bytes. The test then opens the file through CBdD and checks the schema, the
 * seed rows, the outcome of UpdateDb and the files left beside it. The helpers column and rows
 * read query results back as strings, and makeOldFile writes the tables that versions 0 and 1 had.
 * SetUp fixes the clock so the copies' names and the upgrade's stamps are known in advance, and
 * TearDown drops the shared connection and CAppData so no test inherits another's state.
 */
#include "CAppData.h"
#include "CBdD.h"
#include "CrashedCreation.h"
#include "ShortBusyWait.h"
#include "TestFolders.h"
#include "WithoutFileRights.h"
#include "tElement.h"

#include "Clock.h"
#include "Settings.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <ostream>

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

using Outcome = CBdD::tUpgradeResult::Outcome;

namespace {

// The statements a new file must be made with, as the database keeps them.
const QStringList ExpectedTables = {
    "create table Favoris(Id integer PRIMARY KEY, IdProject integer, IdActivite integer, IdTauxHoraire integer, "
    "Ordre integer, Date_Modif integer, Origine_Modif integer, Deleted integer, Share integer default 0, "
    "Title text default '')",
    "Create table Taches(Id integer primary key, Debut integer, Fin integer, IdActivite integer, IdProjet integer, "
    "Facture integer, IdTauxHoraire integer, Date_Modif integer, Origine_Modif integer, Deleted integer, "
    "Title text default '', Notes text default '')",
    "create table Projets(Id integer PRIMARY KEY, Nom text default '', Title text default '', Commentaire text "
    "default '', Red integer, Green integer, Blue integer, IdTauxHoraire integer, Visible integer, Ordre integer, "
    "Date_Modif integer, Origine_Modif integer, Deleted integer, Share integer default 0, Parent integer default -1, "
    "Type integer default 0, Activity integer default -1)",
    "create table Activites(Id integer PRIMARY KEY, Nom text, Commentaire text, Red integer, Green integer, "
    "Blue integer, IdTauxHoraire integer, Visible integer, Ordre integer, Date_Modif integer, Origine_Modif integer, "
    "Deleted integer, Share integer default 0, Parent integer default -1)",
    "create table TauxHoraire(Id integer PRIMARY KEY, Nom text, Commentaire text, Valeur real, Date_Modif integer, "
    "Origine_Modif integer, Deleted integer, Share integer default 0)",
    "create table Forecast(IdProject integer, IdActivity integer, Priority integer default 0, Status integer "
    "default 0, bJours integer default 0, bModeAuto integer default 1, bPrevuAuto integer default 1, Prevu integer "
    "default 0, TypePrevu integer default 1, DateDebut integer default 0, TypeDateDebut integer default 0, "
    "Predecesseurs text default '', DateFin integer default 0, TypeDateFin integer default 0, Delta integer default "
    "0, TypeDelta integer default 0, DateAlerte integer default 0, DureeSupp integer default 0, TypeDureeSupp "
    "integer default 1, Total integer default -1, Visible integer default 1, Title text default '', Notes text "
    "default '', Date_Modif integer, Origine_Modif integer, Deleted integer default 0)",
    "create table ProjectChilds(IdProject integer, Childs text, Date_Modif integer, Origine_Modif integer)",
    "create table Infos(Name text, Value text)",
    "create table NextRowId(Name text, Ppc integer, Pc integer, Serveur integer)",
};

// Returns the first cell of every row as a string. When Query gives no table the loop's check of t
// ends it at once, so the result is an empty list, not a crash.
QStringList column(SQLite::CmyDataBase &db, const QString &sql)
{
    QStringList values;
    SQLite::MyTablePtr t = db.Query(sql);
    for (int r = 0; t && r < t->rowCount(); ++r)
        values.append(t->GetCell(r, 0));
    return values;
}

// Joins each row's cells with '|', so a Name of "Backup" with an empty Value reads "Backup|". A
// NULL cell and an empty text look the same here.
QStringList rows(SQLite::CmyDataBase &db, const QString &sql)
{
    QStringList values;
    SQLite::MyTablePtr t = db.Query(sql);
    for (int r = 0; t && r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells.append(t->GetCell(r, c));
        values.append(cells.join(u'|'));
    }
    return values;
}

// ASSERT_EQ in a void helper only returns from the helper: a failing statement marks the test
// failed and prints the SQL, but the caller goes on.
void exec(SQLite::CmyDataBase &db, const QString &sql)
{
    ASSERT_EQ(db.Execute(sql), 0) << sql.toStdString();
}

// An old file as the earlier versions of the program left it.
void makeOldFile(const QString &path, int version, bool withInfos = true, bool withHistory = true)
{
    SQLite::CmyDataBase db;
    ASSERT_EQ(db.Open(path), 0);
    // Version 0 has no Title columns. From version 1, Favoris and History get Title, and Taches
    // gets Title and Notes.
    const QString titles = version >= 1 ? QStringLiteral(", Title text default ''") : QString();
    exec(db, "create table Favoris(Id integer PRIMARY KEY, IdProject integer, IdActivite integer, IdTauxHoraire "
             "integer, Ordre integer, Date_Modif integer, Origine_Modif integer, Deleted integer, Share integer "
             "default 0" + titles + ")");
    exec(db, "Create table Taches(Id integer primary key, Debut integer, Fin integer, IdActivite integer, IdProjet "
             "integer, Facture integer, IdTauxHoraire integer, Date_Modif integer, Origine_Modif integer, Deleted "
             "integer" + (version >= 1 ? QStringLiteral(", Title text default '', Notes text default ''") : QString())
                 + ")");
    // At every version Projets lacks Title, Type and Activity, so any upgrade must add all three.
    exec(db, "create table Projets(Id integer PRIMARY KEY, Nom text default '', Commentaire text default '', Red "
             "integer, Green integer, Blue integer, IdTauxHoraire integer, Visible integer, Ordre integer, "
             "Date_Modif integer, Origine_Modif integer, Deleted integer, Share integer default 0, Parent integer "
             "default -1)");
    exec(db, "create table Activites(Id integer PRIMARY KEY, Nom text, Commentaire text, Red integer, Green "
             "integer, Blue integer, IdTauxHoraire integer, Visible integer, Ordre integer, Date_Modif integer, "
             "Origine_Modif integer, Deleted integer, Share integer default 0, Parent integer default -1)");
    exec(db, "create table TauxHoraire(Id integer PRIMARY KEY, Nom text, Commentaire text, Valeur real, Date_Modif "
             "integer, Origine_Modif integer, Deleted integer, Share integer default 0)");
    // The failing-upgrade test leaves History out, and that is enough to make the version-0
    // upgrade stop with SQLITE_ERROR.
    if (withHistory)
        exec(db, "create table History(IdProjet integer, IdActivite integer, IdTauxHoraire integer" + titles + ")");
    exec(db, "create table NextRowId(Name text, Ppc integer, Pc integer, Serveur integer)");
    exec(db, "insert into NextRowId values ('Taches',100,101,102)");
    // With withInfos false there is no Infos table at all. A version-0 file never gets a VersionDB
    // row, even with Infos.
    if (withInfos) {
        exec(db, "create table Infos(Name text, Value text)");
        if (version >= 1)
            exec(db, QStringLiteral("insert into Infos values ('VersionDB','%1')").arg(version));
        exec(db, "insert into Infos values ('Modif','5')");
    }
    // Date_Modif and Origine_Modif stay NULL on entry 101, so the version-0 upgrade's stamping of
    // unstamped rows shows on it.
    exec(db, "insert into Taches(Id, Debut, Fin, IdActivite, IdProjet, Facture, IdTauxHoraire, Deleted) "
             "values (101, 1000, 2000, 32, 32, 0, -1, 0)");
    // Project 32 is already stamped (7, origin 1), which lets a test show that existing stamps are
    // kept.
    exec(db, "insert into Projets(Id, Nom, Date_Modif, Origine_Modif, Deleted) values (32, 'Ancien', 7, 1, 0)");
}

class SchemaTest : public ::testing::Test
{
protected:
    // The fixed time 1706719502 comes back as the Modif and Date_Modif stamps, and, formatted as
    // yyyyMMddhhmmss, in the safety copies' names.
    void SetUp() override
    {
        // 31 January 2024 17:45:02 in Paris.
        Platform::Clock::setFixedNow(1706719502);
    }
    void TearDown() override
    {
        // Default-built CBdD objects share a connection to the current user's file. Closing it
        // here keeps one test's connection out of the next, and Clear forgets the current path.
        CBdD::CloseSharedConnection();
        CAppData::Clear();
    }
    QStringList filesBeside(const QString &path)
    {
        // Names of the ordinary files in path's folder, sorted by name. Tests compare it with the
        // file alone to show that no copy or journal was left.
        return QDir(QFileInfo(path).path()).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(SchemaTest, NewFileHasExactlyTheSchemaAndSeedRows)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    {
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
        // A file made from nothing is at version 2 straight away.
        EXPECT_EQ(db.GetVersion(), 2);
        // SQLite keeps each statement as given, but for its first two
        // words, which it writes in capitals.
        QStringList expected;
        // mid(12) drops the first 12 characters, which are "create table" or "Create table" (both
        // 12 long), and puts "CREATE TABLE" in their place.
        for (const QString &statement : ExpectedTables)
            expected.append(QStringLiteral("CREATE TABLE") + statement.mid(12));
        // Ordering by rowid gives the tables in the order they were made, so the order of
        // ExpectedTables is checked too.
        EXPECT_EQ(column(*db.Connection(), "select sql from sqlite_master where type='table' order by rowid"),
                  expected);
        // Infos is seeded with four rows, and only VersionDB has a value.
        EXPECT_EQ(rows(*db.Connection(), "select Name, Value from Infos order by rowid"),
                  QStringList({"VersionDB|2", "Backup|", "Modif|", "MajLan|"}));
        // Each NextRowId row seeds three counters per table. For example, Taches gets 100, 101 and
        // 102.
        EXPECT_EQ(rows(*db.Connection(), "select Name, Ppc, Pc, Serveur from NextRowId order by rowid"),
                  QStringList({"Projets|31|32|33", "Activites|31|32|33", "Taches|100|101|102",
                               "TauxHoraire|1|2|3", "Favoris|1|2|3"}));
        // Already current: nothing to do, no copy.
        EXPECT_EQ(db.UpdateDb().outcome, Outcome::Current);
        // A mark written here lets the second open prove the file was not made again.
        db.Execute(u"insert into Infos values ('Marque','x')");
    }
    // A second time the file is only opened.
    CBdD again(path);
    ASSERT_TRUE(again.IsOpen());
    EXPECT_EQ(column(*again.Connection(), "select Value from Infos where Name='Marque'"), QStringList{"x"});
    EXPECT_EQ(filesBeside(path), QStringList{"Zarvo.sdb"});
}

// A file without any table is new, whatever its size: an empty file, or the
// one a crash left while the file was being made (partly written, with the
// journal that undoes it beside it). It is given the schema, not taken for
// an old version to upgrade.
TEST_F(SchemaTest, AFileWithoutAnyTableIsMadeNew)
{
    // Each case gives a name, which also names its folder, and the way it leaves the file before
    // CBdD sees it.
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> leave;
    };
    // Opening for writing makes a zero-length file, and the temporary QFile closes it at the end
    // of the statement.
    const Case cases[] = {
        {"empty file", [](const QString &path) { QFile(path).open(QIODevice::WriteOnly); }},
        {"creation cut short", [](const QString &path) { LeaveCrashedCreation(path); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, named after it with spaces replaced by underscores
        // ("empty_file"), so filesBeside sees only that case's files.
        const QString folder = TestFolders::root() + u'/' + QString::fromLatin1(c.name).replace(u' ', u'_');
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Zarvo.sdb");
        c.leave(path);
        ASSERT_TRUE(QFileInfo::exists(path));
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
        EXPECT_EQ(db.GetVersion(), 2);
        // All nine tables of ExpectedTables must be there, not a partial set.
        EXPECT_EQ(column(*db.Connection(), "select count(*) from sqlite_master where type='table'"),
                  QStringList{QString::number(ExpectedTables.size())});
        const CBdD::tUpgradeResult result = db.UpdateDb();
        EXPECT_EQ(result.outcome, Outcome::Current);
        EXPECT_TRUE(result.copyPath.isEmpty());
        // The journal the cut-short creation left has gone as well.
        EXPECT_EQ(filesBeside(path), QStringList{"Zarvo.sdb"});
    }
}

TEST_F(SchemaTest, UnusableFilesAreRefusedAndLeftAsTheyWere)
{
    // An empty content means the file is made by CBdD as a sound database; code is the OpenError
    // expected.
    struct Case
    {
        const char *name;
        QByteArray content;
        bool readOnly;
        int code;
    };
    // The text is repeated so the file is far from empty: an empty file is taken as new, as the
    // previous test shows.
    const QList<Case> cases = {
        {"text.sdb", QByteArray("ceci n'est pas une base de données, ni un en-tête SQLite valable.\n").repeated(20),
         false, SQLITE_NOTADB},
        {"readonly.sdb", QByteArray(), true, SQLITE_READONLY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = TestFolders::file(c.name);
        if (c.content.isEmpty()) {
            CBdD made(path);
            ASSERT_TRUE(made.IsOpen());
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // The read-only case keeps only the owner's read right; the other case gets read and write
        // back.
        QFile::setPermissions(path, c.readOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The bytes before any open, compared at the end to show nothing was written.
        const QByteArray bytes = before.readAll();

        // Root writes files it has no permission for: that right is put
        // aside while the file is opened.
        WithoutFileRights asAnyUser;
        // If the file can still be opened for writing, the read-only case cannot be tested. The
        // failure is recorded and the case skipped, and continue also ends asAnyUser's scope.
        if (c.readOnly) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
            if (fd >= 0) {
                ::close(fd);
                ADD_FAILURE() << "the read-only file stays writable";
                continue;
            }
        }
        CBdD db(path);
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(db.OpenError(), c.code);
        // A file that failed to open reports version -1, and UpdateDb does nothing but say
        // NotOpen.
        EXPECT_EQ(db.GetVersion(), -1);
        EXPECT_EQ(db.UpdateDb().outcome, Outcome::NotOpen);
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
}

// Opened only if it exists (the tray's way): a file that is not a user
// database of this program, or that cannot be written, leaves no
// connection, no new file and the file as it was; an older one is opened as
// it stands, without an index, until its upgrade.
TEST_F(SchemaTest, AnExistingFileIsOpenedAsItStandsOrNotAtAll)
{
    // version is the FileVersion expected, and -1 also means IsOpen must be false. leave being
    // null means no file is made.
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> leave; // null: no file
        bool readOnly;
        int version; // -1: not opened
        int code;
    };
    // Builds a maker for a version. Below 2 it uses makeOldFile. From 2 up it makes a current file
    // with CBdD, then rewrites its VersionDB, so made(3) gives a current schema that claims
    // version 3.
    const auto made = [](int version) {
        return [version](const QString &path) {
            if (version < 2) {
                makeOldFile(path, version);
                return;
            }
            CBdD db(path);
            db.Execute(QStringLiteral("update Infos set Value='%1' where Name='VersionDB'").arg(version));
        };
    };
    // A missing file and a later version both fail with SQLITE_CANTOPEN. Empty, text and foreign
    // files fail with SQLITE_NOTADB, and versions 0 to 2 open with code 0.
    const Case cases[] = {
        {"missing.sdb", nullptr, false, -1, SQLITE_CANTOPEN},
        {"empty.sdb", [](const QString &path) { QFile(path).open(QIODevice::WriteOnly); }, false, -1, SQLITE_NOTADB},
        {"text.sdb",
         [](const QString &path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("pas une base de données\n").repeated(40));
         },
         false, -1, SQLITE_NOTADB},
        {"foreign.sdb",
         [](const QString &path) {
             SQLite::CmyDataBase other;
             other.Open(path);
             other.Execute(u"create table Autre(Id integer)");
         },
         false, -1, SQLITE_NOTADB},
        {"readonly.sdb", made(2), true, -1, SQLITE_READONLY},
        {"v3.sdb", made(3), false, -1, SQLITE_CANTOPEN},
        {"v0.sdb", made(0), false, 0, 0},
        {"v1.sdb", made(1), false, 1, 0},
        {"v2.sdb", made(2), false, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is the name without its four-character ".sdb" ("v1", "v2"); the end of the
        // test reopens those two by these paths.
        const QString folder = TestFolders::root() + u'/' + QString::fromLatin1(c.name).chopped(4);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + u'/' + QString::fromLatin1(c.name);
        if (c.leave)
            c.leave(path);
        if (c.readOnly)
            QFile::setPermissions(path, QFile::ReadOwner);
        const QStringList files = filesBeside(path);
        // The bytes are read before CBdD is built, so they show the file as the case left it.
        const QByteArray bytes = TestFolders::readFile(path);
        {
            WithoutFileRights asAnyUser;
            CBdD db(path, CBdD::ExistingFile);
            EXPECT_EQ(db.IsOpen(), c.version >= 0);
            EXPECT_EQ(db.FileVersion(), c.version);
            EXPECT_EQ(db.OpenError(), c.code);
        }
        // The same files before and after means no file was made where none was, and no journal
        // was left.
        EXPECT_EQ(filesBeside(path), files);
        // A version-2 file may be written when opened (it gets its indexes, checked below), so
        // only the other cases must keep their bytes.
        if (c.version != 2) {
            EXPECT_EQ(TestFolders::readFile(path), bytes) << "written to";
        }
    }
    // A current file gets the indexes, and the upgrade of an older one
    // leaves it current.
    CBdD current(TestFolders::root() + QStringLiteral("/v2/v2.sdb"), CBdD::ExistingFile);
    EXPECT_EQ(column(*current.Connection(), "select name from sqlite_master where name='TachesNewest'"),
              QStringList{"TachesNewest"});
    CBdD old(TestFolders::root() + QStringLiteral("/v1/v1.sdb"), CBdD::ExistingFile);
    // Opened as it stands, the version-1 file is upgraded only when UpdateDb is called, and after
    // that it reports version 2.
    EXPECT_EQ(old.UpdateDb().outcome, Outcome::Upgraded);
    EXPECT_EQ(old.FileVersion(), 2);
}

TEST_F(SchemaTest, VersionOneIsUpgradedAfterADatedCopy)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    makeOldFile(path, 1);
    CBdD db(path);
    ASSERT_EQ(db.GetVersion(), 1);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    EXPECT_EQ(result.outcome, Outcome::Upgraded);
    EXPECT_EQ(result.oldVersion, 1);
    // The copy's name is the base name, "_V" and the old version, the fixed clock's stamp, then
    // the original suffix.
    const QString copy = QFileInfo(path).path() + QStringLiteral("/Zarvo_V1_20240131174502.sdb");
    EXPECT_EQ(result.copyPath, copy);
    // For an upgrade with a copy, the deferred notice is the copy's path, and FromDeferredNotice
    // rebuilds the same text from that path alone.
    EXPECT_EQ(result.TextId(), 621);
    EXPECT_EQ(result.DeferredNotice(), copy);
    EXPECT_EQ(CBdD::tUpgradeResult::FromDeferredNotice(copy).Text(), result.Text());
    EXPECT_EQ(db.GetVersion(), 2);

    SQLite::CmyDataBase &c = *db.Connection();
    // Projets gains the three columns that makeOldFile never made.
    EXPECT_EQ(column(c, "select name from pragma_table_info('Projets') where name in ('Type','Activity','Title')"),
              QStringList({"Type", "Activity", "Title"}));
    // The upgrade drops History and adds Forecast and ProjectChilds.
    EXPECT_EQ(column(c, "select name from sqlite_master where name in ('Forecast','ProjectChilds','History') "
                        "order by name"),
              QStringList({"Forecast", "ProjectChilds"}));
    // The old row gets the new columns' defaults: Type 0, Activity -1, Title empty.
    EXPECT_EQ(rows(c, "select Id, Nom, Type, Activity, Title from Projets"), QStringList{"32|Ancien|0|-1|"});

    // The copy is a database of the old version with the old rows.
    SQLite::CmyDataBase old;
    // Opened read-only so that checking the copy cannot change it.
    ASSERT_EQ(old.OpenReadOnly(copy), 0);
    EXPECT_EQ(column(old, "select Value from Infos where Name='VersionDB'"), QStringList{"1"});
    EXPECT_EQ(column(old, "select name from sqlite_master where name='History'"), QStringList{"History"});
    EXPECT_EQ(column(old, "select count(*) from Taches"), QStringList{"1"});
}

TEST_F(SchemaTest, AWorkingCopyIsUpgradedWithoutASafetyCopy)
{
    // The synchronisation's copy of a device database: what it was made
    // from is still there, so nothing is left beside it.
    const QString path = TestFolders::tempDb(QStringLiteral("DbCopy.sdb"));
    makeOldFile(path, 1);
    // OtherFile gets the upgrade without the dated copy, so the folder holds only the file.
    CBdD db(path, CBdD::OtherFile);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    EXPECT_EQ(result.outcome, Outcome::Upgraded);
    EXPECT_TRUE(result.copyPath.isEmpty());
    EXPECT_EQ(db.GetVersion(), 2);
    EXPECT_EQ(filesBeside(path), QStringList{"DbCopy.sdb"});
}

TEST_F(SchemaTest, VersionZeroWithoutInfosGainsInfosAndStamps)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    // withInfos false: the upgrade must make Infos itself.
    makeOldFile(path, 0, /*withInfos=*/false);
    CBdD db(path);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    ASSERT_EQ(result.outcome, Outcome::Upgraded) << result.code;
    EXPECT_EQ(result.oldVersion, 0);
    EXPECT_TRUE(result.copyPath.endsWith(QStringLiteral("/Zarvo_V0_20240131174502.sdb")));
    SQLite::CmyDataBase &c = *db.Connection();
    // Infos, when made by the upgrade, gets Backup, Modif set to the fixed time, MajLan, and
    // VersionDB last.
    EXPECT_EQ(rows(c, "select Name, Value from Infos order by rowid"),
              QStringList({"Backup|", "Modif|1706719502", "MajLan|", "VersionDB|2"}));
    // Rows never stamped get this program's origin and the upgrade time.
    EXPECT_EQ(rows(c, "select Id, Origine_Modif, Date_Modif, Title, Notes from Taches"),
              QStringList{"101|1|1706719502||"});
    // Project 32 already had Date_Modif 7, and it is kept: only the entry with no stamp got the
    // upgrade time.
    EXPECT_EQ(rows(c, "select Id, Origine_Modif, Date_Modif from Projets"), QStringList{"32|1|7"});
    EXPECT_EQ(column(c, "select name from pragma_table_info('Favoris') where name='Title'"), QStringList{"Title"});
    // History is dropped from version 0 as from version 1.
    EXPECT_EQ(column(c, "select count(*) from sqlite_master where name='History'"), QStringList{"0"});
}

TEST_F(SchemaTest, VersionZeroWithInfosKeepsItsRowsAndGainsBackup)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    makeOldFile(path, 0);
    CBdD db(path);
    ASSERT_EQ(db.UpdateDb().outcome, Outcome::Upgraded);
    // When Infos already exists, its Modif row keeps its value of 5 and stays first. Backup and
    // VersionDB are added after it, and MajLan is not added.
    EXPECT_EQ(rows(*db.Connection(), "select Name, Value from Infos order by rowid"),
              QStringList({"Modif|5", "Backup|", "VersionDB|2"}));
}

TEST_F(SchemaTest, AFailingUpgradeChangesNothingAndKeepsTheCopy)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    // History is left out, which makes this upgrade fail.
    makeOldFile(path, 0, true, /*withHistory=*/false);
    CBdD db(path);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // SQLITE_ERROR is 1, the number that appears in both the text and the notice below.
    EXPECT_EQ(result.code, SQLITE_ERROR);
    EXPECT_EQ(result.TextId(), 618);
    EXPECT_TRUE(result.Text().endsWith(QStringLiteral("Erreur n°\u00A0: 1")));
    EXPECT_EQ(result.DeferredNotice(), QStringLiteral("Error : 1"));
    EXPECT_EQ(CBdD::tUpgradeResult::FromDeferredNotice(result.DeferredNotice()).Text(), result.Text());
    // The safety copy is made before the failing step and is kept afterwards.
    EXPECT_TRUE(QFileInfo::exists(result.copyPath));
    SQLite::CmyDataBase &c = *db.Connection();
    // None of the upgrade's changes remain: no Title column, no Forecast, no Backup or VersionDB
    // row, and the version is still 0.
    EXPECT_EQ(column(c, "select count(*) from pragma_table_info('Taches') where name='Title'"), QStringList{"0"});
    EXPECT_EQ(column(c, "select count(*) from sqlite_master where name='Forecast'"), QStringList{"0"});
    EXPECT_EQ(rows(c, "select Name, Value from Infos"), QStringList{"Modif|5"});
    EXPECT_EQ(db.GetVersion(), 0);
}

TEST_F(SchemaTest, CopiesInTheSameSecondAreNumberedAndRunOutSafely)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    const QString folder = QFileInfo(path).path();
    makeOldFile(path, 1);
    // Someone already upgraded a file in this very second.
    QFile(folder + "/Zarvo_V1_20240131174502.sdb").open(QIODevice::WriteOnly);
    {
        CBdD db(path);
        const CBdD::tUpgradeResult result = db.UpdateDb();
        EXPECT_EQ(result.outcome, Outcome::Upgraded);
        // The next free name puts "(2)" before the suffix.
        EXPECT_EQ(result.copyPath, folder + "/Zarvo_V1_20240131174502(2).sdb");
    }

    // Every name taken: the upgrade is refused rather than run without copy.
    const QString second = TestFolders::tempDb(QStringLiteral("Autre.db"));
    makeOldFile(second, 1);
    QFile(folder + "/Autre_V1_20240131174502.db").open(QIODevice::WriteOnly);
    // With the plain name and (2) to (9) all taken, no name is left for the copy, and the upgrade
    // is refused with NoCopy.
    for (int n = 2; n <= 9; ++n)
        QFile(folder + QStringLiteral("/Autre_V1_20240131174502(%1).db").arg(n)).open(QIODevice::WriteOnly);
    CBdD db(second);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    EXPECT_EQ(result.outcome, Outcome::NoCopy);
    EXPECT_EQ(result.TextId(), 618);
    EXPECT_TRUE(result.copyPath.isEmpty());
    EXPECT_EQ(db.GetVersion(), 1);
    // The last candidate is still empty, so it was not overwritten.
    EXPECT_EQ(QFileInfo(folder + "/Autre_V1_20240131174502(9).db").size(), 0);
}

TEST_F(SchemaTest, VersionTwoWithoutVisibleIsCompletedInPlace)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    {
        CBdD made(path);
        // A version-2 file that lacks a column the current schema has.
        made.Execute(u"alter table Forecast drop column Visible");
    }
    CBdD db(path);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    // Completed: the missing column is added in place, with its default of 1, without a copy and
    // with TextId 0.
    EXPECT_EQ(result.outcome, Outcome::Completed);
    EXPECT_EQ(result.TextId(), 0);
    EXPECT_EQ(column(*db.Connection(), "select dflt_value from pragma_table_info('Forecast') where name='Visible'"),
              QStringList{"1"});
    EXPECT_EQ(filesBeside(path), QStringList{"Zarvo.sdb"});
}

TEST_F(SchemaTest, FutureVersionAndLockedFileAreLeftUntouched)
{
    // A file of a later version, without an index and a column that this
    // version would add.
    const QString path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
    {
        CBdD made(path);
        made.Execute(u"update Infos set Value='3' where Name='VersionDB'");
        made.Execute(u"alter table Forecast drop column Visible");
        // A later version's file that lacks both a column and an index.
        made.Execute(u"drop index TachesFin");
    }
    const QByteArray bytes = TestFolders::readFile(path);
    {
        // It is not opened, by path nor as the current user's file, and a
        // write finds no file to write to.
        CBdD db(path);
        EXPECT_FALSE(db.IsOpen());
        // The later version is reported through NewerVersion even though the file is not open.
        EXPECT_EQ(db.NewerVersion(), 3);
        EXPECT_EQ(db.OpenError(), SQLITE_CANTOPEN);
        const CBdD::tUpgradeResult result = db.UpdateDb();
        EXPECT_EQ(result.outcome, Outcome::TooNew);
        EXPECT_EQ(result.oldVersion, 3);
        EXPECT_EQ(result.TextId(), CBdD::TextTooNew);
        const QString text = QStringLiteral(
            "Cette base de données a été enregistrée par une version plus récente de Zarvo (version 3 de la base)\u00A0: "
            "elle n'a pas été ouverte et n'a pas été modifiée.\nVeuillez installer la dernière version de Zarvo "
            "pour l'utiliser.");
        EXPECT_EQ(result.Text(), text);
        // Kept for later while start-up defers its messages, it reads back
        // to the same message.
        EXPECT_EQ(result.DeferredNotice(), QStringLiteral("Version : 3"));
        EXPECT_EQ(CBdD::tUpgradeResult::FromDeferredNotice(result.DeferredNotice()).Text(), text);

        // With the current path set to this file, the default constructor is refused the same way
        // as the path constructor.
        CAppData::SetCurrentDatabasePath(path);
        CBdD current;
        EXPECT_FALSE(current.IsOpen());
        EXPECT_EQ(current.UpdateDb().outcome, Outcome::TooNew);
        tElement activity;
        activity.Nom = QStringLiteral("Refusée");
        // A write through the refused connection fails, and the bytes below show it wrote nothing.
        EXPECT_FALSE(current.SaveActivity(activity));
    }
    // Neither open, nor the refused write, changed a byte or added a file.
    EXPECT_EQ(TestFolders::readFile(path), bytes);
    EXPECT_EQ(filesBeside(path), QStringList{"Zarvo.sdb"});

    // Another connection holds the write lock past every wait and retry.
    const QString old = TestFolders::tempDb(QStringLiteral("Vieux.sdb"));
    makeOldFile(old, 1);
    // Stays in force until the end of the test, and so covers the whole upgrade below.
    const ShortBusyWait noWait;
    SQLite::CmyDataBase holder;
    ASSERT_EQ(holder.Open(old), 0);
    // The other connection's open transaction is the lock this upgrade meets.
    ASSERT_TRUE(holder.BeginTransaction());
    CBdD db(old);
    const CBdD::tUpgradeResult result = db.UpdateDb();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // A busy file fails with SQLITE_BUSY before any copy is made.
    EXPECT_EQ(result.code, SQLITE_BUSY);
    EXPECT_TRUE(result.copyPath.isEmpty());
    // The lock is released before the version is read, so the read shows the file was left at
    // version 1.
    holder.RollbackTransaction();
    EXPECT_EQ(db.GetVersion(), 1);
    // No file named like a copy of Vieux is left.
    EXPECT_TRUE(filesBeside(old).filter(QStringLiteral("Vieux_V")).isEmpty());
}

// The current user's file removed while the program runs is not made again
// empty in its place: the writes fail. A current file never opened before
// (a new user's) is still made.
TEST_F(SchemaTest, ACurrentFileThatWentAwayIsNotMadeAgain)
{
    const QString path = TestFolders::tempDb(QStringLiteral("Parti.sdb"));
    CAppData::SetCurrentDatabasePath(path);
    {
        // Built without a path, CBdD uses the current user's file, which is made the first time.
        CBdD db;
        ASSERT_TRUE(db.IsOpen()) << "made at first";
    }
    // The shared connection is closed first, so the file can be removed under it.
    CBdD::CloseSharedConnection();
    ASSERT_TRUE(QFile::remove(path));
    {
        CBdD db;
        EXPECT_FALSE(db.IsOpen());
        // The removed current file now fails with SQLITE_CANTOPEN instead of being made again.
        EXPECT_EQ(db.OpenError(), SQLITE_CANTOPEN);
        tElement activity;
        activity.Nom = QStringLiteral("Perdue");
        EXPECT_FALSE(db.SaveActivity(activity));
    }
    // The failed open and the failed save left no file behind.
    EXPECT_FALSE(QFileInfo::exists(path));
    // Put back (a restore, the user's own copy): opened again.
    {
        // Built with an explicit path, CBdD still makes the file.
        CBdD made(path);
        ASSERT_TRUE(made.IsOpen());
    }
    {
        CBdD db;
        EXPECT_TRUE(db.IsOpen());
    }
    CBdD::CloseSharedConnection();
    // The current path is reset so that later tests do not build on this file.
    CAppData::SetCurrentDatabasePath(QString());
}
