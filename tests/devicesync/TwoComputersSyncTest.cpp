// Two computers on one device, over real files: an office computer whose
// database the device holds, and a home computer that takes the device's
// whole copy. Each then makes a record of every kind, as the program writes
// it, before either synchronises again; the office synchronises, then the
// home, then the office. Every side ends with both computers' records, each
// under an id of its own.
#include "CAnnulation.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CProjectStore.h"
#include "Clock.h"
#include "DeviceExchange.h"
#include "DeviceSyncTestPieces.h"
#include "Formatter.h"
#include "IdRanges.h"
#include "QStringPrinter.h"
#include "SyncAnalysis.h"
#include "SyncFileStages.h"
#include "SyncPending.h"
#include "SyncRun.h"
#include "TestFolders.h"
#include "tForecast.h"
#include "UserSyncSetup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Platform::Formatter;

using DeviceSyncTest::At;
using DeviceSyncTest::InstallKey;
using DeviceSyncTest::NoSteps;

constexpr int UserId = 4;

// A kind of record: how the program makes one named `label` on the
// current database (none for one made with another), and where a side
// keeps its name.
struct Kind
{
    const char *name;
    const char *table;
    const char *nameColumn;
    const char *idColumn;
    std::function<int(const QString &label, qint64 at)> make;
};

class TwoComputersSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.SetLocale(QLocale(QLocale::French, QLocale::France));
        CAppData::SetConfiguration(&config);
        CAppData::SetProjectStore(&store);
        CAppData::SetAnnulation(&history);
        Platform::Clock::setFixedNow(At(2024, 3, 4, 8));
        office = TestFolders::file(QStringLiteral("office/users/Léa/Zarvo.sdb"));
        home = TestFolders::file(QStringLiteral("home/users/Léa/Zarvo.sdb"));
        deviceDb = TestFolders::file(QStringLiteral("Device/Program Files/Zarvo/Db/Zarvo.sdb"));
        TestFolders::writeFile(QStringLiteral("Device/registry.ini"), InstallKey);
        for (const QString &path : {office, home, deviceDb})
            QDir().mkpath(QFileInfo(path).absolutePath());
    }
    void TearDown() override
    {
        CBdD::CloseSharedConnection();
        SyncPending::Drop(UserId);
        DeviceExchange::RemoveWorkingCopies();
        CAppData::Clear();
        Platform::Clock::reset();
    }

    // The program working on one computer's database.
    void workOn(const QString &local)
    {
        CBdD::CloseSharedConnection();
        CAppData::SetCurrentDatabasePath(local);
    }
    DeviceExchange deviceFor(const QString &local)
    {
        CBdD::CloseSharedConnection();
        DeviceExchange exchange(TestFolders::file(QStringLiteral("Device")));
        EXPECT_TRUE(exchange.Connect());
        EXPECT_TRUE(exchange.LocateDeviceDatabase());
        exchange.SetAssociatedUser(UserId, QStringLiteral("Léa"), local);
        return exchange;
    }
    // The office's database, with a project and an activity, as the device
    // holds it after a synchronisation.
    void officeOnTheDevice()
    {
        workOn(office);
        tElement project;
        project.Nom = QStringLiteral("Audit");
        ASSERT_TRUE(CBdD().SaveProject(&project, nullptr));
        auditId = project.Id;
        tElement activity;
        activity.Nom = QStringLiteral("Conseil");
        ASSERT_TRUE(CBdD().SaveActivity(activity));
        adviceId = activity.Id;
        CBdD::CloseSharedConnection();
        ASSERT_TRUE(CDatabaseFile::CopyLive(office, deviceDb, CDatabaseFile::Target::Replace));
    }
    // The synchronisation as the dialog runs it, the review's decisions as
    // suggested.
    void synchronise(const QString &local)
    {
        const DeviceExchange exchange = deviceFor(local);
        const SyncAnalysis::Input in = UserAnalysisInput(exchange, local, UserId);
        const SyncAnalysis::Result analysis = SyncAnalysis::Run(in, nullptr);
        ASSERT_EQ(analysis.outcome, SyncAnalysis::Outcome::Differences);
        NoSteps steps;
        ASSERT_EQ(SyncRun(SyncFileStages::Make(UserRunSetup(in, analysis))).Run(steps), SyncRun::Outcome::Succeeded);
    }
    void takeDeviceCopy(const QString &local)
    {
        const DeviceExchange exchange = deviceFor(local);
        DeviceExchange::WholeCopyOptions options;
        options.backupFirst = false;
        ASSERT_EQ(exchange.CopyWholeDatabase(0, options), DeviceExchange::WholeCopyResult::Copied);
    }

    static QString cell(const QString &path, const QString &sql)
    {
        CBdD db(path, CBdD::ReadOnly);
        EXPECT_TRUE(db.IsOpen()) << path.toStdString();
        SQLite::MyTablePtr t = db.Query(sql);
        return t.hasRows() ? t->GetCell(0, 0) : QString();
    }
    // The live records of a kind a side holds: "name#id", by name.
    static QString records(const QString &path, const Kind &kind)
    {
        return cell(path, Formatter::sprintf(u"select group_concat(r, ' ') from (select %s || '#' || %s as r "
                                             u"from %s where Deleted=0 order by %s)",
                                             {kind.nameColumn, kind.idColumn, kind.table, kind.nameColumn}));
    }
    static qint64 counter(const QString &path, const char *table)
    {
        return cell(path, Formatter::sprintf(u"select Pc from NextRowId where Name='%s'", {table})).toLongLong();
    }

    std::vector<Kind> kinds()
    {
        return {
            {"entry", "Taches", "Title", "Id",
             [this](const QString &label, qint64 at) {
                 tTacheFull entry;
                 entry.Debut = at;
                 entry.Fin = at + 3600;
                 entry.IdProjet = auditId;
                 entry.IdActivite = adviceId;
                 entry.Title = label;
                 CBdD db;
                 if (!db.InsertTimeEntry(entry, CBdD::OverwriteNeighbours))
                     return -1;
                 // The id the write took, which it does not hand back.
                 SQLite::MyTablePtr t = db.Query(
                     Formatter::sprintf(u"select Id from Taches where Debut=%I64d and Deleted=0", {at}));
                 return t.hasRows() ? t->GetIntAt(0, 0) : -1;
             }},
            {"rate", "TauxHoraire", "Nom", "Id",
             [](const QString &label, qint64) {
                 tElement rate;
                 rate.Nom = label;
                 rate.Valeur = 80.0f;
                 return CBdD().SaveRate(rate) ? rate.Id : -1;
             }},
            {"favourite", "Favoris", "Title", "Id",
             [this](const QString &label, qint64) {
                 int id = -1;
                 return CBdD().AddFavorite(-1, auditId, adviceId, -1, label, &id) == CBdD::FavoriteDone ? id : -1;
             }},
            {"project", "Projets", "Nom", "Id",
             [](const QString &label, qint64) {
                 // Made as the editor makes one, with its plan row.
                 tElement project;
                 project.Nom = label;
                 tForecast plan;
                 plan.Title = QStringLiteral("plan ") + label.section(u' ', 1);
                 return CBdD().SaveProject(&project, &plan) ? project.Id : -1;
             }},
            {"plan", "Forecast", "Title", "rowid", nullptr},
            {"activity", "Activites", "Nom", "Id",
             [](const QString &label, qint64) {
                 tElement activity;
                 activity.Nom = label;
                 return CBdD().SaveActivity(activity) ? activity.Id : -1;
             }},
        };
    }

    CConfiguration config;
    CProjectStore store;
    CAnnulation history;
    QString office;
    QString home;
    QString deviceDb;
    int auditId = -1;
    int adviceId = -1;
};

} // namespace

TEST_F(TwoComputersSyncTest, RecordsMadeOnBothComputersSinceTheirLastRunAllReachEverySide)
{
    ASSERT_NO_FATAL_FAILURE(officeOnTheDevice());
    Platform::Clock::setFixedNow(At(2024, 3, 4, 9));
    ASSERT_NO_FATAL_FAILURE(takeDeviceCopy(home));

    // Each computer makes one record of each kind; the home one an hour
    // later, so that a pairing by id would take its rows over the office's.
    const std::vector<Kind> all = kinds();
    const struct
    {
        QString computer;
        QString suffix;
        qint64 at;
    } makers[] = {{office, QStringLiteral("bureau"), At(2024, 3, 4, 10)},
                  {home, QStringLiteral("maison"), At(2024, 3, 4, 11)}};
    QHash<QString, QSet<int>> ids;
    for (const auto &maker : makers) {
        workOn(maker.computer);
        Platform::Clock::setFixedNow(maker.at + 3600);
        for (const Kind &kind : all) {
            if (!kind.make)
                continue;
            const int id = kind.make(QStringLiteral("%1 %2").arg(QLatin1String(kind.name), maker.suffix), maker.at);
            ASSERT_GT(id, 0) << kind.name;
            ids[QLatin1String(kind.name)].insert(id);
        }
    }
    // Two computers, two ids of each kind.
    for (const Kind &kind : all) {
        if (kind.make) {
            EXPECT_EQ(ids[QLatin1String(kind.name)].size(), 2) << kind.name;
        }
    }

    Platform::Clock::setFixedNow(At(2024, 3, 4, 13));
    ASSERT_NO_FATAL_FAILURE(synchronise(office));
    Platform::Clock::setFixedNow(At(2024, 3, 4, 14));
    ASSERT_NO_FATAL_FAILURE(synchronise(home));
    Platform::Clock::setFixedNow(At(2024, 3, 4, 15));
    ASSERT_NO_FATAL_FAILURE(synchronise(office));
    CBdD::CloseSharedConnection();

    for (const Kind &kind : all) {
        SCOPED_TRACE(kind.name);
        const QString name = QLatin1String(kind.name);
        for (const QString &side : {office, deviceDb, home}) {
            SCOPED_TRACE(side.toStdString());
            const QString both = records(side, kind);
            EXPECT_TRUE(both.contains(name + QStringLiteral(" bureau#"))) << both.toStdString();
            EXPECT_TRUE(both.contains(name + QStringLiteral(" maison#"))) << both.toStdString();
            EXPECT_EQ(records(side, kind), records(office, kind));
        }
    }
    // Each computer goes on in its own range: the office where it was, the
    // home far from it, through every run.
    for (const Kind &kind : all) {
        SCOPED_TRACE(kind.name);
        if (!kind.make)
            continue;
        EXPECT_EQ(IdRanges::RangeOf(counter(office, kind.table)), 0);
        EXPECT_GT(IdRanges::RangeOf(counter(home, kind.table)), 0);
    }
}

TEST_F(TwoComputersSyncTest, AComputerKeepsItsRangeThroughALaterCopyAndAThirdTakesAnother)
{
    ASSERT_NO_FATAL_FAILURE(officeOnTheDevice());
    ASSERT_NO_FATAL_FAILURE(takeDeviceCopy(home));
    const int homeRange = IdRanges::RangeOf(counter(home, "Taches"));
    ASSERT_GT(homeRange, 0);
    for (const char *table : {"Projets", "Activites", "TauxHoraire", "Taches", "Favoris"})
        EXPECT_EQ(IdRanges::RangeOf(counter(home, table)), homeRange) << table;

    // The home makes an entry and synchronises: the device learns its range.
    const Kind entry = kinds().front();
    workOn(home);
    Platform::Clock::setFixedNow(At(2024, 3, 4, 11));
    const int homeEntry = entry.make(QStringLiteral("maison"), At(2024, 3, 4, 10));
    ASSERT_GT(homeEntry, 0);
    EXPECT_EQ(IdRanges::RangeOf(homeEntry), homeRange);
    ASSERT_NO_FATAL_FAILURE(synchronise(home));

    // A copy taken again by the home keeps its range, past its own entry.
    ASSERT_NO_FATAL_FAILURE(takeDeviceCopy(home));
    EXPECT_EQ(counter(home, "Taches"), homeEntry + 3);

    // A laptop that takes the copy gets a range of neither.
    const QString laptop = TestFolders::file(QStringLiteral("laptop/users/Léa/Zarvo.sdb"));
    QDir().mkpath(QFileInfo(laptop).absolutePath());
    ASSERT_NO_FATAL_FAILURE(takeDeviceCopy(laptop));
    const int laptopRange = IdRanges::RangeOf(counter(laptop, "Taches"));
    EXPECT_NE(laptopRange, 0);
    EXPECT_NE(laptopRange, homeRange);

    // The office, which never took a copy, keeps its range after a run.
    workOn(office);
    Platform::Clock::setFixedNow(At(2024, 3, 4, 12));
    const int officeEntry = entry.make(QStringLiteral("bureau"), At(2024, 3, 4, 9));
    ASSERT_GT(officeEntry, 0);
    ASSERT_NO_FATAL_FAILURE(synchronise(office));
    EXPECT_EQ(counter(office, "Taches"), officeEntry + 3);
}
