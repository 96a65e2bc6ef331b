// The records of synchronisations stopped between their two writes, over
// real files and runs killed in another process: two databases of one user
// id (two users folders) with a record each, what a record lists and how it
// is read, and the names of its files.
#include "SyncAnalysis.h"
#include "SyncFileStages.h"
#include "SyncPending.h"
#include "SyncPendingDatabase.h"
#include "SyncPendingRows.h"
#include "SyncRun.h"
#include "SyncRunPeer.h"
#include "UserSyncSetup.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "Clock.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "QStringPrinter.h"
#include "ShortBusyWait.h"
#include "SqliteShell.h"
#include "TestFolders.h"
#include "Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr const char *InstallKey = "[HKLM\\Software\\Apps\\Quellmark Zarvo]\r\nInstallDir=\\Program Files\\Zarvo\r\n";
constexpr int UserId = 7;

class NoSteps : public SyncSteps
{
public:
    void AppendStep(int, int) override {}
    void SetLastStepState(int) override {}
    bool Cancelled() override { return false; }
};

// Two databases of user 7 in two users folders, "U" and "U2", each once
// synchronised with the device: the first holds entry 201 as the device
// does, the second entry 251; each made an entry of its own since (210,
// 260). Before a database's run is stopped, the device deletes its entry.
class StoppedRunRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::Clock::setFixedNow(1'700'000'000);
        first = TestFolders::file(QStringLiteral("U/Anne/Zarvo.sdb"));
        second = TestFolders::file(QStringLiteral("U2/Anne/Zarvo.sdb"));
        deviceDb = TestFolders::file(QStringLiteral("Device/Program Files/Zarvo/Db/Zarvo.sdb"));
        TestFolders::writeFile(QStringLiteral("Device/registry.ini"), InstallKey);
        const QString synced = "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                               "Origine_Modif,Title) values (%1,%2,%3,-1,-1,-1,0,1000,0,'%4')";
        const QString made = "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                             "Origine_Modif,Title) values (%1,%2,%3,-1,-1,-1,0,2000,1,'%4'); "
                             "update Infos set Value='2000' where Name='Modif'";
        make(deviceDb, {synced.arg(201).arg(1000).arg(2000).arg("e1"), synced.arg(251).arg(3000).arg(4000).arg("e2")});
        make(first, {synced.arg(201).arg(1000).arg(2000).arg("e1"), made.arg(210).arg(5000).arg(6000).arg("A")});
        make(second, {synced.arg(251).arg(3000).arg(4000).arg("e2"), made.arg(260).arg(7000).arg(8000).arg("B")});
        exchange = DeviceExchange(TestFolders::file(QStringLiteral("Device")));
        ASSERT_TRUE(exchange.Connect());
        ASSERT_TRUE(exchange.LocateDeviceDatabase());
    }
    void TearDown() override
    {
        SyncPendingRows::SetDescribeStepHook({});
        CBdD::CloseSharedConnection();
        CAppData::Clear();
        Platform::Clock::reset();
    }

    static void make(const QString &path, const QStringList &statements)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
        for (const QString &sql : statements) {
            for (const QString &statement : sql.split(u';', Qt::SkipEmptyParts))
                ASSERT_EQ(db.Execute(statement.trimmed()), 0) << statement.toStdString();
        }
    }
    static void exec(const QString &path, const QString &sql)
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(sql), 0) << sql.toStdString();
    }
    // Rows read by the sqlite3 program, an independent reader, as JSON.
    static QString json(const QString &path, const QString &sql) { return SqliteShell::Json(path, sql); }
    // Everything of a case gone, for the next one.
    void startAgain()
    {
        DeviceExchange::RemoveWorkingCopies();
        for (const char *folder : {"U", "U2", "U3", "Device"})
            QDir(TestFolders::file(QLatin1String(folder))).removeRecursively();
        QDir(SyncPending::FolderPath()).removeRecursively();
        SetUp();
    }
    static QString recordBytes(int slot) { return QString::fromUtf8(TestFolders::readFile(SyncPending::RecordPath(UserId, slot))); }

    // The run of `database` killed once it wrote the device, the device
    // having deleted `entry` first: the run's record lists it.
    void stop(const QString &database, int entry, const char *where = "local")
    {
        exec(deviceDb, QStringLiteral("update Taches set Deleted=1, Date_Modif=1600 where Id=%1; "
                                      "update Infos set Value='1600' where Name='Modif'")
                           .arg(entry));
        KillSyncRunPeer(database, TestFolders::file(QStringLiteral("Device")), UserId, where);
    }
    SyncAnalysis::Result analyse(const QString &database)
    {
        DeviceExchange::RemoveWorkingCopies();
        return SyncAnalysis::Run(UserAnalysisInput(exchange, database, UserId), nullptr);
    }
    // The synchronisation of `database`, its decisions as suggested, after
    // the analysis `analysis`.
    void run(const QString &database, const SyncAnalysis::Result &analysis)
    {
        NoSteps steps;
        EXPECT_EQ(SyncRun(SyncFileStages::Make(UserRunSetup(UserAnalysisInput(exchange, database, UserId), analysis)))
                      .Run(steps),
                  SyncRun::Outcome::Succeeded);
    }
    // The first database synchronised once the device holds the second's
    // run: compared afresh (told why), what its own stopped run deleted
    // stays deleted, its own entry lives on both sides.
    void synchroniseFirstAfresh()
    {
        const SyncAnalysis::Result next = analyse(first);
        ASSERT_EQ(next.outcome, SyncAnalysis::Outcome::Differences);
        EXPECT_EQ(next.notFinished, SyncAnalysis::DeviceNotItsCopyText);
        run(first, next);
        EXPECT_EQ(live(first, 201), "0|0");
        EXPECT_EQ(live(first, 210), "1|1");
    }
    QString told(const SyncAnalysis::Result &result, int text, int slot) const
    {
        return text == SyncAnalysis::RecordOfAnotherDatabaseText
                   ? Platform::Formatter::sprintf(Platform::Texts::get(text),
                                                  {result.notFinishedDatabase, SyncPending::RecordPath(UserId, slot)})
                   : Platform::Formatter::sprintf(Platform::Texts::get(text), {SyncPending::RecordPath(UserId, slot)});
    }
    // Entry `id` live on the device and in `database`: "1|1", "0|0"...
    QString live(const QString &database, int id) const
    {
        const QString sql = QStringLiteral("select count(*) n from Taches where Id=%1 and Deleted=0").arg(id);
        return json(database, sql).mid(6).chopped(2) + u'|' + json(deviceDb, sql).mid(6).chopped(2);
    }

    QString first;
    QString second;
    QString deviceDb;
    DeviceExchange exchange;
};

} // namespace

// The other users folder's user of that id deleted: only the record of its
// database goes, and this database's next synchronisation finishes its run.
TEST_F(StoppedRunRecordsTest, DeletingTheOtherFoldersUserLeavesThisDatabasesRecord)
{
    stop(second, 251);
    stop(first, 201);
    ASSERT_EQ(SyncPending::Slots(UserId), (QList<int>{0, 1}));
    ASSERT_EQ(SyncPending::Load(UserId, 1)->databasePath, first);
    const QString own = recordBytes(1);
    ASSERT_EQ(live(first, 201), "1|0");

    SyncPendingDatabase::DropFor(UserId, second);
    EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{1});
    EXPECT_EQ(recordBytes(1), own);
    const SyncAnalysis::Result next = analyse(first);
    EXPECT_EQ(next.outcome, SyncAnalysis::Outcome::Finished);
    EXPECT_EQ(next.notFinished, 0);
    EXPECT_EQ(live(first, 201), "0|0");
    EXPECT_EQ(live(first, 210), "1|1");
    EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
}

// A record told unreadable, or no longer serving (its database found at its
// path without its token), goes alone: the other's next analysis finishes
// its run.
TEST_F(StoppedRunRecordsTest, ARecordToldAndDroppedGoesAlone)
{
    const struct
    {
        const char *name;
        int text;
        std::function<void()> spoil;
    } cases[] = {
        {"the record garbage", SyncAnalysis::RecordUnreadableText,
         [] {
             TestFolders::writeFile(SyncPending::RecordPath(UserId, 0).mid(TestFolders::root().size() + 1),
                                    "\x01 pas un relevé");
         }},
        {"its database's token removed", SyncAnalysis::RecordNoLongerServesText,
         [&] { exec(second, QStringLiteral("delete from Infos where Name='%1'").arg(CBdD::SyncRecordInfo)); }},
        // Another database of the id in its place, carrying the token of a
        // record of its own, where none of the rows the record lists is
        // live: never taken for the record's own database where its run
        // ended.
        {"its database replaced by the other's, carrying the other's token", SyncAnalysis::RecordNoLongerServesText,
         [&] {
             QFile::remove(second);
             ASSERT_TRUE(QFile::copy(first, second));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        stop(second, 251);
        stop(first, 201);
        const QString own = recordBytes(1);
        c.spoil();

        const SyncAnalysis::Result met = analyse(second);
        EXPECT_EQ(met.notFinished, c.text);
        EXPECT_EQ(SyncAnalysis::NotFinishedMessage(met), told(met, c.text, 0));
        SyncAnalysis::Told(met);
        EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{1});
        EXPECT_EQ(recordBytes(1), own);
        EXPECT_EQ(analyse(first).outcome, SyncAnalysis::Outcome::Finished);
        EXPECT_EQ(live(first, 201), "0|0");
        EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
        startAgain();
    }
}

// A third database of the id is told of each record in turn, and each tell
// (or drop) touches that record's slot alone.
TEST_F(StoppedRunRecordsTest, WhatIsToldFromTheSecondSlotChangesTheSecondSlotAlone)
{
    stop(first, 201);
    stop(second, 251);
    const QString third = TestFolders::file(QStringLiteral("U3/Anne/Zarvo.sdb"));
    make(third, {"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif,"
                 "Title) values (301,9000,9500,-1,-1,-1,0,1800,1,'autre')"});

    SyncAnalysis::Result met = analyse(third);
    EXPECT_EQ(met.notFinished, SyncAnalysis::RecordOfAnotherDatabaseText);
    EXPECT_EQ(SyncAnalysis::NotFinishedMessage(met), told(met, SyncAnalysis::RecordOfAnotherDatabaseText, 0));
    EXPECT_EQ(met.notFinishedDatabase, first);
    SyncAnalysis::Told(met);
    const QString firstTold = recordBytes(0);
    const QString secondBefore = recordBytes(1);
    EXPECT_EQ(SyncPending::Load(UserId, 0)->told, QStringList{third});

    met = analyse(third);
    EXPECT_EQ(met.notFinished, SyncAnalysis::RecordOfAnotherDatabaseText);
    EXPECT_EQ(met.notFinishedDatabase, second);
    EXPECT_EQ(SyncAnalysis::NotFinishedMessage(met), told(met, SyncAnalysis::RecordOfAnotherDatabaseText, 1));
    SyncAnalysis::Told(met);
    EXPECT_EQ(recordBytes(0), firstTold);
    EXPECT_NE(recordBytes(1), secondBefore);
    EXPECT_EQ(SyncPending::Load(UserId, 1)->told, QStringList{third});
    EXPECT_EQ(analyse(third).notFinished, 0);

    // The second database loses its token: its record is told and goes.
    exec(second, QStringLiteral("delete from Infos where Name='%1'").arg(CBdD::SyncRecordInfo));
    met = analyse(third);
    EXPECT_EQ(met.notFinished, SyncAnalysis::RecordNoLongerServesText);
    EXPECT_EQ(SyncAnalysis::NotFinishedMessage(met), told(met, SyncAnalysis::RecordNoLongerServesText, 1));
    SyncAnalysis::Told(met);
    EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{0});
    EXPECT_EQ(recordBytes(0), firstTold);
}

// One database's stopped run finished: the other's record stays, and its
// own synchronisation later brings back nothing its run deleted.
TEST_F(StoppedRunRecordsTest, FinishingOneRunLeavesTheOthersRecord)
{
    stop(first, 201);
    stop(second, 251);
    const QString firstRecord = recordBytes(0);
    const SyncAnalysis::Result finished = analyse(second);
    EXPECT_EQ(finished.outcome, SyncAnalysis::Outcome::Finished);
    EXPECT_EQ(live(second, 251), "0|0");
    EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{0});
    EXPECT_EQ(recordBytes(0), firstRecord);

    ASSERT_NO_FATAL_FAILURE(synchroniseFirstAfresh());
    EXPECT_EQ(live(first, 260), "1|1");
    EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
}

// A record whose database cannot be found (its folder away) keeps its slot:
// the other database's run keeps its own record beside it, and once back,
// its synchronisation brings back nothing its run deleted.
TEST_F(StoppedRunRecordsTest, ARecordWhoseDatabaseIsAwayKeepsItsSlot)
{
    stop(first, 201);
    const QString away = recordBytes(0);
    const QString folder = TestFolders::file(QStringLiteral("U"));
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" ailleurs")));
    stop(second, 251);
    EXPECT_EQ(SyncPending::Slots(UserId), (QList<int>{0, 1}));
    EXPECT_EQ(recordBytes(0), away);
    EXPECT_EQ(SyncPending::Load(UserId, 1)->databasePath, second);

    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(" ailleurs"), folder));
    ASSERT_NO_FATAL_FAILURE(synchroniseFirstAfresh());
    EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{1});
}

// Both users folders moved (U to V, U2 to V2) after a stopped run each,
// before the records followed: each database takes up its own record, met
// there by its token, never the other's, whose database is gone from its
// path too. The second's run, which the device holds, is finished, the
// first's record left as it was; the first is then compared afresh, and
// what its own run deleted stays deleted.
TEST_F(StoppedRunRecordsTest, DatabasesMovedBeforeTheirRecordsEachTakeUpTheirOwn)
{
    stop(first, 201);
    stop(second, 251);
    ASSERT_EQ(SyncPending::Load(UserId, 0)->databasePath, first);
    const QString firstRecord = recordBytes(0);
    for (const auto &[from, to] : {std::pair{"U", "V"}, std::pair{"U2", "V2"}}) {
        ASSERT_TRUE(QDir().rename(TestFolders::file(QLatin1String(from)), TestFolders::file(QLatin1String(to))));
    }
    first = TestFolders::file(QStringLiteral("V/Anne/Zarvo.sdb"));
    second = TestFolders::file(QStringLiteral("V2/Anne/Zarvo.sdb"));

    const SyncAnalysis::Result finished = analyse(second);
    EXPECT_EQ(finished.outcome, SyncAnalysis::Outcome::Finished);
    EXPECT_EQ(finished.notFinished, 0);
    EXPECT_EQ(live(second, 251), "0|0");
    EXPECT_EQ(live(second, 260), "1|1");
    EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{0});
    EXPECT_EQ(recordBytes(0), firstRecord);

    ASSERT_NO_FATAL_FAILURE(synchroniseFirstAfresh());
    EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
}

// A run killed after it replaced the local database, before its record
// went, met first by another database of the id: nothing is told there and
// the record stays; its own database then drops it without a word, also
// when an entry was made there since, which is compared as at any
// synchronisation. While the rows the record lists cannot be read (another
// program keeps the database past every wait), the run is never taken as
// finished, nor its record dropped.
TEST_F(StoppedRunRecordsTest, ARunThatEndedIsToldToNobody)
{
    enum class Since { Nothing, EntryMade, RowsUnreadable };
    const struct
    {
        const char *name;
        Since since;
    } cases[] = {
        {"nothing written since", Since::Nothing},
        {"an entry made since", Since::EntryMade},
        {"its rows unreadable at its first look", Since::RowsUnreadable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool entryMade = c.since == Since::EntryMade;
        stop(first, 201, "drop");
        const QString record = recordBytes(0);
        if (entryMade)
            exec(first, "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                        "Origine_Modif,Title) values (220,11000,12000,-1,-1,-1,0,1700000060,1,'après'); "
                        "update Infos set Value='1700000060' where Name='Modif'");
        const SyncAnalysis::Result met = analyse(second);
        EXPECT_EQ(met.notFinished, 0);
        EXPECT_EQ(met.afterTelling, SyncAnalysis::Result::AfterTelling::Nothing);
        EXPECT_EQ(recordBytes(0), record);

        if (c.since == Since::RowsUnreadable) {
            SQLite::CmyDataBase other;
            ASSERT_EQ(other.Open(first), 0);
            ASSERT_EQ(other.Execute(u"BEGIN EXCLUSIVE"), 0);
            {
                const ShortBusyWait noWait;
                EXPECT_NE(SyncPendingDatabase::Find(UserId, first).state, SyncPendingDatabase::Found::State::Done);
                const SyncAnalysis::Result held = analyse(first);
                EXPECT_EQ(held.outcome, SyncAnalysis::Outcome::Failed);
            }
            other.Execute(u"ROLLBACK");
            other.Close();
            EXPECT_EQ(recordBytes(0), record);
            EXPECT_EQ(live(first, 201), "0|0");
        }
        const SyncAnalysis::Result own = analyse(first);
        EXPECT_EQ(own.outcome, entryMade ? SyncAnalysis::Outcome::Differences : SyncAnalysis::Outcome::Finished);
        EXPECT_EQ(own.notFinished, 0);
        EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
        if (entryMade) {
            run(first, own);
            EXPECT_EQ(live(first, 220), "1|1");
        }
        EXPECT_EQ(live(first, 201), "0|0");
        startAgain();
    }
}

// A record whose database lost its token (another connection removed it),
// met by another database: that one is told, naming the record's file, and
// the record goes.
TEST_F(StoppedRunRecordsTest, ARecordWhoseDatabaseLostItsTokenIsToldAndGoes)
{
    stop(first, 201);
    exec(first, QStringLiteral("delete from Infos where Name='%1'").arg(CBdD::SyncRecordInfo));
    const SyncAnalysis::Result met = analyse(second);
    EXPECT_EQ(met.notFinished, SyncAnalysis::RecordNoLongerServesText);
    EXPECT_EQ(met.notFinishedFile, SyncPending::RecordPath(UserId, 0));
    EXPECT_EQ(SyncAnalysis::NotFinishedMessage(met), told(met, SyncAnalysis::RecordNoLongerServesText, 0));
    SyncAnalysis::Told(met);
    EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
}

// A record follows its database from "U" to "V"; a database it told,
// in "U2", is no database of "U" and stays named as it was.
TEST_F(StoppedRunRecordsTest, FollowingAMoveLeavesAToldPathOfAnotherFolderAsItWas)
{
    stop(first, 201);
    SyncAnalysis::Told(analyse(second));
    ASSERT_EQ(SyncPending::Load(UserId)->told, QStringList{second});
    const QString from = TestFolders::file(QStringLiteral("U"));
    const QString to = TestFolders::file(QStringLiteral("V"));
    ASSERT_TRUE(QDir().rename(from, to));
    SyncPendingDatabase::FollowMove(from, to);
    const std::optional<SyncPending::Record> moved = SyncPending::Load(UserId);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->databasePath, TestFolders::file(QStringLiteral("V/Anne/Zarvo.sdb")));
    EXPECT_EQ(moved->told, QStringList{second});
}

// The record's description is one read of the local database: an entry
// another connection saves once its first query was read waits for the
// read to end, is never listed as deleted, and after the next
// synchronisation lives on both sides.
TEST_F(StoppedRunRecordsTest, TheRecordsDescriptionIsOneRead)
{
    // A stopped run (the database carries its token), then an edit, so
    // that the next analysis compares afresh and its run keeps a record.
    stop(first, 201);
    exec(first, "update Taches set Title='A bis', Date_Modif=1700000030 where Id=210; "
                "update Infos set Value='1700000030' where Name='Modif'");
    const SyncAnalysis::Result analysis = analyse(first);
    ASSERT_EQ(analysis.outcome, SyncAnalysis::Outcome::Differences);

    SQLite::CmyDataBase other;
    ASSERT_EQ(other.Open(first), 0);
    sqlite3_busy_timeout(other.Handle(), 0);
    int atFirstQuery = -1;
    int atReadEnd = -1;
    SyncPendingRows::SetDescribeStepHook([&](SyncPendingRows::DescribeStep step) {
        if (step == SyncPendingRows::DescribeStep::FirstQueryRead) {
            EXPECT_EQ(other.Execute(u"BEGIN IMMEDIATE"), 0);
            EXPECT_EQ(other.Execute(u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,"
                                    u"Date_Modif,Origine_Modif,Title) values (700,13000,14000,-1,-1,-1,0,1700000040,1,"
                                    u"'pendant')"),
                      0);
            atFirstQuery = other.Execute(u"COMMIT");
        } else if (atFirstQuery != 0) {
            atReadEnd = other.Execute(u"COMMIT");
        }
    });
    NoSteps steps;
    const SyncRun::Outcome outcome =
        SyncRun(SyncFileStages::Make(UserRunSetup(UserAnalysisInput(exchange, first, UserId), analysis))).Run(steps);
    SyncPendingRows::SetDescribeStepHook({});
    // The save waited for the read.
    EXPECT_EQ(atFirstQuery, SQLITE_BUSY);
    EXPECT_EQ(atReadEnd, 0);
    EXPECT_EQ(outcome, SyncRun::Outcome::LocalChanged);
    EXPECT_EQ(live(first, 700), "1|0");
    const std::optional<SyncPending::Record> kept = SyncPending::Load(UserId);
    ASSERT_TRUE(kept.has_value());
    const std::vector<qint64> listed = kept->deleted.value(CBdD::TableTaches);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), 700), 0);

    const SyncAnalysis::Result next = analyse(first);
    ASSERT_EQ(next.outcome, SyncAnalysis::Outcome::Differences);
    run(first, next);
    EXPECT_EQ(live(first, 700), "1|1");
    EXPECT_EQ(live(first, 201), "0|0");
}

// The stamp a record keeps of a row, and the digest of a database, hold
// every value: a real number changed by a fraction, or any one column of a
// listed row changed with its stamps left as they were.
TEST_F(StoppedRunRecordsTest, ARowsStampAndADatabasesDigestHoldEveryValue)
{
    const QString local = TestFolders::file(QStringLiteral("rows/Zarvo.sdb"));
    const QString merged = TestFolders::file(QStringLiteral("rows/merged.sdb"));
    make(merged, {});
    make(local, {"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif,"
                 "Title) values (201,1000,2000,-1,-1,-1,0,1000,0,'e1'), (202,3000,4000,-1,-1,-1,0,1000,0,'e2')",
                 "insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values (40,'p1',-1,0,1000,0), "
                 "(41,'p2',-1,0,1000,0)",
                 "insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                 "(50,'Standard',65.0,0,1000,0), (51,'Réduit',40.0,0,1000,0)",
                 "insert into Favoris (Id,Ordre,Deleted,Date_Modif) values (7,1,0,1000), (8,1,0,1000)"});
    SyncPending::Record record;
    record.userId = UserId;
    record.time = Platform::Clock::now();
    ASSERT_TRUE(SyncPendingRows::Describe(local, merged, record));
    EXPECT_EQ(record.deleted.value(CBdD::TableTauxHoraire), (std::vector<qint64>{50, 51}));
    const auto digest = [&local] { return QString::fromLatin1(SyncPendingRows::Digest(local).toHex()); };
    const QString before = digest();
    ASSERT_FALSE(before.isEmpty());

    // One column of one row of each table, the stamps as they were.
    exec(local, "update TauxHoraire set Valeur=65.5 where Id=50");
    EXPECT_NE(digest(), before);
    exec(local, "update Taches set Debut=Debut+60 where Id=201; update Projets set Nom='p1 bis' where Id=40; "
                "update Favoris set Ordre=2 where Id=7");

    SyncReviewList list;
    int count = 0;
    CConfiguration formats;
    {
        CBdD db(local, CBdD::ReadOnly);
        ASSERT_EQ(db.CompareDatabases(merged, list, nullptr, count, formats), CBdD::CompareOutcome::Compared);
    }
    EXPECT_EQ(SyncPendingRows::KeepDeletions(list, record, local), 4);
    QStringList actions;
    for (int row = 0; row < list.Count(); ++row) {
        const SyncItem *item = list.Item(row);
        if (item && item->deviceId == -1 && item->localId >= 0)
            actions << QStringLiteral("%1:%2:%3").arg(item->kind).arg(item->localId).arg(item->action);
    }
    actions.sort();
    const auto row = [](int kind, int id, int action) { return QStringLiteral("%1:%2:%3").arg(kind).arg(id).arg(action); };
    const int keep = SyncItem::KeepLocal;
    const int gone = SyncItem::Delete;
    EXPECT_EQ(actions, QStringList({row(CBdD::TableProjets, 40, keep), row(CBdD::TableProjets, 41, gone),
                                    row(CBdD::TableTauxHoraire, 50, keep), row(CBdD::TableTauxHoraire, 51, gone),
                                    row(CBdD::TableTaches, 201, keep), row(CBdD::TableTaches, 202, gone),
                                    row(CBdD::TableFavoris, 7, keep), row(CBdD::TableFavoris, 8, gone)}))
        << actions.join(u' ').toStdString();
}

// Files in the records' folder whose names stand for no slot ("Pending-7-0",
// "Pending-07") are none of the user's records: never read, told or
// dropped, and never taken for a slot beside a record that is one.
TEST_F(StoppedRunRecordsTest, FilesWhoseNameStandsForNoSlotAreNeverTakenForOne)
{
    stop(first, 201);
    const QString folder = SyncPending::FolderPath();
    const QStringList odd{QStringLiteral("Pending-7-0.ini"), QStringLiteral("Pending-7-0.sdb"),
                          QStringLiteral("Pending-07.ini"), QStringLiteral("Pending-07.sdb")};
    for (const QString &name : odd)
        ASSERT_TRUE(QFile::copy(folder + (name.endsWith(u".ini") ? QStringLiteral("/Pending-7.ini")
                                                                   : QStringLiteral("/Pending-7.sdb")),
                                folder + u'/' + name));
    const QString own = SyncPending::RecordPath(UserId);
    const QString ownCopy = SyncPending::CopyPath(UserId);
    ASSERT_TRUE(QFile::rename(own, own + QStringLiteral(".aside")));
    ASSERT_TRUE(QFile::rename(ownCopy, ownCopy + QStringLiteral(".aside")));
    const QByteArray oddRecord = TestFolders::readFile(folder + QStringLiteral("/Pending-7-0.ini"));

    // Alone, they are no record: nothing is told, twice.
    EXPECT_TRUE(SyncPending::Slots(UserId).isEmpty());
    for (int time = 0; time < 2; ++time) {
        const SyncAnalysis::Result alone = analyse(first);
        EXPECT_EQ(alone.notFinished, 0);
        SyncAnalysis::Told(alone);
    }
    // Beside the user's record, that record alone is read: the run is
    // finished, and they are left as they were.
    ASSERT_TRUE(QFile::rename(own + QStringLiteral(".aside"), own));
    ASSERT_TRUE(QFile::rename(ownCopy + QStringLiteral(".aside"), ownCopy));
    EXPECT_EQ(SyncPending::Slots(UserId), QList<int>{0});
    const SyncAnalysis::Result beside = analyse(first);
    EXPECT_EQ(beside.outcome, SyncAnalysis::Outcome::Finished);
    EXPECT_EQ(beside.notFinished, 0);
    EXPECT_EQ(live(first, 201), "0|0");
    for (const QString &name : odd)
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
    EXPECT_EQ(TestFolders::readFile(folder + QStringLiteral("/Pending-7-0.ini")), oddRecord);
}
