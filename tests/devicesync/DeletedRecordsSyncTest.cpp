// A project, activities and a rate deleted while an entry or a favourite
// still names them, and others deleted that nothing names; then a real
// synchronisation and whole copies either way over real files. On every
// side written the named records stay marked deleted and the others go;
// the side copied from is left as it was; a report built from each side
// written by the program's own build shows the entry under the same names,
// with the same hours and amount as before, and the favourites list the
// favourite under its activity's name. Also where the device's copy was
// taken before the records were made: the run brings them to both sides.
#include "BuildReportData.h"
#include "CAnnulation.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CProjectStore.h"
#include "CReportModel.h"
#include "Clock.h"
#include "DeviceExchange.h"
#include "DeviceSyncTestPieces.h"
#include "Formatter.h"
#include "QStringPrinter.h"
#include "SqliteShell.h"
#include "SyncAnalysis.h"
#include "SyncFileStages.h"
#include "SyncPending.h"
#include "SyncRun.h"
#include "TestFolders.h"
#include "UserSyncSetup.h"
#include "tFavorite.h"
#include "tReportDefinition.h"
#include "tForecast.h"
#include "tReportSnapshot.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Platform::Formatter;

using DeviceSyncTest::At;
using DeviceSyncTest::InstallKey;
using DeviceSyncTest::NoSteps;

constexpr int UserId = 4;

// What a report by project and activity shows of a database.
struct Report
{
    QStringList groups; // "project > activity = minutes", in their order
    qint64 minutes = 0;
    double cost = 0.0;
};

// When the device's copy of this computer's database was taken.
enum class DeviceCopy {
    BeforeTheRecords,   // the records were made, booked to and deleted since
    BeforeTheDeletions, // they were made and booked to before, deleted since
    AfterTheDeletions,  // the device holds them deleted already
};

class DeletedRecordsSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.SetLocale(QLocale(QLocale::French, QLocale::France));
        CAppData::SetConfiguration(&config);
        CAppData::SetProjectStore(&store);
        CAppData::SetAnnulation(&history);
        Platform::Clock::setFixedNow(At(2024, 3, 4, 10));
        deviceDb = TestFolders::file(QStringLiteral("Device/Program Files/Zarvo/Db/Zarvo.sdb"));
        TestFolders::writeFile(QStringLiteral("Device/registry.ini"), InstallKey);
    }
    void TearDown() override
    {
        CBdD::CloseSharedConnection();
        SyncPending::Drop(UserId);
        DeviceExchange::RemoveWorkingCopies();
        CAppData::Clear();
        Platform::Clock::reset();
    }

    // This computer's database, written as the program writes it: the
    // records, an entry of two hours on "Audit informatique",
    // "Déplacement" and "Conseil" (90 €) on Friday 1 March 2024, a
    // favourite of "Réunion"; then, an hour later, every record deleted.
    // The device holds the same database as it was before the records were
    // made, before the deletions, or after them.
    // Each in a folder of its own: the program never makes again a
    // current database that went.
    void prepare(int folder, DeviceCopy deviceCopy)
    {
        local = TestFolders::file(QStringLiteral("users %1/Léa/Zarvo.sdb").arg(folder));
        CBdD::CloseSharedConnection();
        SyncPending::Drop(UserId);
        DeviceExchange::RemoveWorkingCopies();
        Platform::Clock::setFixedNow(At(2024, 3, 4, 10));
        for (const QString &path : {local, deviceDb}) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
        }
        QDir().mkpath(QFileInfo(local).absolutePath());
        QDir().mkpath(QFileInfo(deviceDb).absolutePath());
        CAppData::SetCurrentDatabasePath(local);
        if (deviceCopy == DeviceCopy::BeforeTheRecords) {
            ASSERT_TRUE(CBdD().IsOpen());
            copyToDevice();
        }
        audit = saveProject(QStringLiteral("Audit informatique"));
        oldProject = saveProject(QStringLiteral("Ancien projet"));
        travel = save(&CBdD::SaveActivity, QStringLiteral("Déplacement"));
        meeting = save(&CBdD::SaveActivity, QStringLiteral("Réunion"));
        archiving = save(&CBdD::SaveActivity, QStringLiteral("Archivage"));
        advice = save(&CBdD::SaveRate, QStringLiteral("Conseil"), 90.0f);
        oldRate = save(&CBdD::SaveRate, QStringLiteral("Vieux tarif"), 50.0f);
        {
            CBdD db;
            ASSERT_EQ(db.Execute(Formatter::sprintf(
                          u"insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, "
                          u"Deleted, Date_Modif, Origine_Modif, Title, Notes) "
                          u"values (101, %I64d, %I64d, %d, %d, 0, %d, 0, %I64d, 1, '', '')",
                          {At(2024, 3, 1, 8), At(2024, 3, 1, 10), audit, travel, advice, At(2024, 3, 1, 10)})),
                      0);
            ASSERT_EQ(db.Execute(Formatter::sprintf(
                          u"insert into Favoris (Id, IdProject, IdActivite, IdTauxHoraire, Ordre, Deleted, "
                          u"Date_Modif, Origine_Modif, Title) values (102, -1, %d, -1, 0, 0, %I64d, 1, '')",
                          {meeting, At(2024, 3, 1, 10)})),
                      0);
        }
        if (deviceCopy == DeviceCopy::BeforeTheDeletions)
            copyToDevice();
        // Deleted an hour later.
        Platform::Clock::setFixedNow(At(2024, 3, 4, 11));
        {
            CBdD db;
            ASSERT_TRUE(db.DeleteProject(audit));
            ASSERT_TRUE(db.DeleteProject(oldProject));
            for (int activity : {travel, meeting, archiving})
                ASSERT_TRUE(db.DeleteActivity(activity));
            for (int rate : {advice, oldRate})
                ASSERT_TRUE(db.DeleteRate(rate));
        }
        CBdD::CloseSharedConnection();
        if (deviceCopy == DeviceCopy::AfterTheDeletions)
            copyToDevice();
        exchange = DeviceExchange(TestFolders::file(QStringLiteral("Device")));
        ASSERT_TRUE(exchange.Connect());
        ASSERT_TRUE(exchange.LocateDeviceDatabase());
        exchange.SetAssociatedUser(UserId, QStringLiteral("Léa"), local);
    }
    void copyToDevice()
    {
        CBdD::CloseSharedConnection();
        ASSERT_TRUE(CDatabaseFile::CopyLive(local, deviceDb, CDatabaseFile::Target::Replace));
    }
    static int saveProject(const QString &name)
    {
        tElement e;
        e.Nom = name;
        EXPECT_TRUE(CBdD().SaveProject(&e, nullptr));
        return e.Id;
    }
    static int save(bool (CBdD::*saveRecord)(tElement &), const QString &name, float value = 0.0f)
    {
        tElement e;
        e.Nom = name;
        e.Valeur = value;
        CBdD db;
        EXPECT_TRUE((db.*saveRecord)(e));
        return e.Id;
    }

    // The synchronisation as the dialog runs it, the review's decisions
    // as suggested.
    void synchronise()
    {
        const SyncAnalysis::Input in = UserAnalysisInput(exchange, local, UserId);
        const SyncAnalysis::Result analysis = SyncAnalysis::Run(in, nullptr);
        ASSERT_EQ(analysis.outcome, SyncAnalysis::Outcome::Differences);
        NoSteps steps;
        ASSERT_EQ(SyncRun(SyncFileStages::Make(UserRunSetup(in, analysis))).Run(steps), SyncRun::Outcome::Succeeded);
    }
    void copyWhole(int direction)
    {
        DeviceExchange::WholeCopyOptions options;
        options.backupFirst = false;
        ASSERT_EQ(exchange.CopyWholeDatabase(direction, options), DeviceExchange::WholeCopyResult::Copied);
    }

    // The deleted records a side holds, read by the sqlite3 program, which
    // waits as a program would for a lock another may hold.
    static QString deletedRecords(const QString &path)
    {
        return SqliteShell::Rows(path, QStringLiteral("select group_concat(Nom, ', ') from (select Nom from Projets "
                                                      "where Deleted<>0 union all select Nom from Activites where "
                                                      "Deleted<>0 union all select Nom from TauxHoraire where "
                                                      "Deleted<>0)"));
    }
    static QByteArray hash(const QString &path)
    {
        return QCryptographicHash::hash(TestFolders::readFile(path), QCryptographicHash::Sha256);
    }

    // The records of a side read into `read` as the program reads them.
    static void load(const QString &path, CProjectStore &read)
    {
        CAppData::SetProjectStore(&read);
        CBdD db(path, CBdD::ReadOnly);
        EXPECT_TRUE(db.IsOpen());
        db.LoadActivities(nullptr, nullptr, true, QString());
        db.LoadRates(nullptr, nullptr);
        db.LoadProjects(-1, nullptr);
    }

    // The favourites of a side as the list by activity names them.
    QStringList favouritesOf(const QString &path)
    {
        CProjectStore read;
        load(path, read);
        std::vector<tFavorite> favourites;
        {
            CBdD db(path, CBdD::ReadOnly);
            EXPECT_TRUE(db.ReadFavorites(CBdD::FavoritesByActivity, favourites));
        }
        CAppData::SetProjectStore(&store);
        QStringList names;
        for (const tFavorite &f : favourites)
            names << f.ActivityName;
        return names;
    }

    // The report of the whole database by project and activity, from the
    // store read as the program reads it and the program's build.
    Report reportOf(const QString &path)
    {
        CProjectStore read;
        load(path, read);
        const auto snapshot = std::make_shared<tReportSnapshot>(tReportSnapshot::Take(&read));
        CAppData::SetProjectStore(&store);
        tReportDefinition definition;
        definition.Type = 2;
        definition.Periode = 0;
        definition.Detail = false;
        definition.Grp = {3, 4, -1, -1, -1};
        definition.SetDefaultColumns(definition.Columns);
        CReportModel model;
        Report report;
        if (!BuildReportData(definition, path, snapshot, model, nullptr).Ok) {
            ADD_FAILURE() << "no report of " << path.toStdString();
            return report;
        }
        const CTreeItem *total = model.TotalRow();
        if (!total || !total->Item().GroupLineOf())
            return report;
        report.minutes = total->Item().GroupLineOf()->Duree / 60;
        report.cost = total->Item().GroupLineOf()->Cout;
        for (int p = 0; p < total->ChildCount(); ++p) {
            const CTreeItem *project = total->Child(p);
            for (int a = 0; a < project->ChildCount(); ++a) {
                const CTreeItem *activity = project->Child(a);
                if (const tReportGroupLine *g = activity->Item().GroupLineOf())
                    report.groups << QStringLiteral("%1 > %2 = %3")
                                         .arg(model.GetCellText(0, project, false, true),
                                              model.GetCellText(0, activity, false, true))
                                         .arg(g->Duree / 60);
            }
        }
        return report;
    }

    CConfiguration config;
    CProjectStore store;
    CAnnulation history;
    QString local;
    QString deviceDb;
    DeviceExchange exchange;
    int audit = -1, oldProject = -1;
    int travel = -1, meeting = -1, archiving = -1;
    int advice = -1, oldRate = -1;
};

} // namespace

TEST_F(DeletedRecordsSyncTest, ARecordInUseStaysMarkedDeletedOnEverySideWrittenWithItsNamesAndAmounts)
{
    enum class Step { Synchronise, CopyToDevice, CopyToLocal };
    const struct
    {
        const char *name;
        DeviceCopy deviceCopy;
        std::vector<Step> steps;
    } cases[] = {
        {"deleted here, synchronised, then copied both ways", DeviceCopy::BeforeTheDeletions,
         {Step::Synchronise, Step::CopyToDevice, Step::CopyToLocal}},
        {"deleted on both sides, copied to the device", DeviceCopy::AfterTheDeletions, {Step::CopyToDevice}},
        {"deleted on both sides, copied to this computer", DeviceCopy::AfterTheDeletions, {Step::CopyToLocal}},
        // The device never had them: the run brings them, the favourite's
        // activity, which nothing else names, among them.
        {"made, booked to and deleted here since the device's copy, then synchronised", DeviceCopy::BeforeTheRecords,
         {Step::Synchronise}},
    };
    // The entry's project, activity and rate, and the favourite's activity;
    // the unused project, activity and rate are gone.
    const QString kept = QStringLiteral("Audit informatique, Déplacement, Réunion, Conseil");
    const QStringList favourites{QStringLiteral("Réunion (activité supprimée)")};
    const Report before{{QStringLiteral("Audit informatique (projet supprimé) > Déplacement (activité supprimée) = 120")},
                        120,
                        180.0};
    int folder = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(prepare(++folder, c.deviceCopy));
        const Report first = reportOf(local);
        EXPECT_EQ(first.groups, before.groups);
        EXPECT_EQ(first.minutes, before.minutes);
        EXPECT_DOUBLE_EQ(first.cost, before.cost);
        EXPECT_EQ(favouritesOf(local), favourites);
        for (const Step step : c.steps) {
            SCOPED_TRACE(int(step));
            std::vector<QString> written;
            QString source;
            QByteArray sourceBytes;
            switch (step) {
            case Step::Synchronise:
                ASSERT_NO_FATAL_FAILURE(synchronise());
                written = {local, deviceDb};
                break;
            case Step::CopyToDevice:
            case Step::CopyToLocal: {
                const int direction = step == Step::CopyToDevice ? 1 : 0;
                source = direction == 1 ? local : deviceDb;
                sourceBytes = hash(source);
                ASSERT_NO_FATAL_FAILURE(copyWhole(direction));
                written = {direction == 1 ? deviceDb : local};
                break;
            }
            }
            if (!source.isEmpty()) {
                EXPECT_EQ(hash(source), sourceBytes) << "the side copied from was written";
            }
            for (const QString &side : written) {
                SCOPED_TRACE(side.toStdString());
                EXPECT_EQ(deletedRecords(side), kept);
                const Report after = reportOf(side);
                EXPECT_EQ(after.groups, before.groups);
                EXPECT_EQ(after.minutes, before.minutes);
                EXPECT_DOUBLE_EQ(after.cost, before.cost);
                EXPECT_EQ(favouritesOf(side), favourites);
            }
        }
    }
}

// A project made as the editor makes it, with its plan, and a sub-project
// with its own, both deleted and booked by nothing: the synchronisation
// removes them, their plans with them, from both sides, and the device,
// whether or not it had them, never keeps them. The same for a project an
// older version deleted, which left its plans live.
TEST_F(DeletedRecordsSyncTest, AnUnusedDeletedProjectGoesWithItsPlansFromEverySide)
{
    const struct
    {
        const char *name;
        bool deviceHadIt;
        bool plansLeftLive;
    } cases[] = {
        {"deleted before the device had it", false, false},
        {"deleted after the device had it", true, false},
        {"deleted by an older version before the device had it", false, true},
        {"deleted by an older version after the device had it", true, true},
    };
    int folder = 100;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        local = TestFolders::file(QStringLiteral("users %1/Léa/Zarvo.sdb").arg(++folder));
        CBdD::CloseSharedConnection();
        SyncPending::Drop(UserId);
        DeviceExchange::RemoveWorkingCopies();
        for (const QString &path : {local, deviceDb}) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(path + QLatin1String(suffix));
            QDir().mkpath(QFileInfo(path).absolutePath());
        }
        CAppData::SetCurrentDatabasePath(local);
        Platform::Clock::setFixedNow(At(2024, 3, 4, 10));
        const int internal = saveProject(QStringLiteral("Interne"));
        if (!c.deviceHadIt)
            copyToDevice();
        const auto saveWithPlan = [](const QString &name, int parent) {
            tElement e;
            e.Nom = name;
            e.Parent = parent;
            tForecast f;
            f.IdProject = -1;
            EXPECT_TRUE(CBdD().SaveProject(&e, &f));
            return e.Id;
        };
        const int site = saveWithPlan(QStringLiteral("Site vitrine"), -1);
        const int pages = saveWithPlan(QStringLiteral("Pages"), site);
        if (c.deviceHadIt)
            copyToDevice();
        Platform::Clock::setFixedNow(At(2024, 3, 4, 11));
        {
            CBdD db;
            ASSERT_TRUE(db.DeleteProject(site));
            if (c.plansLeftLive) {
                ASSERT_EQ(db.Execute(Formatter::sprintf(u"update Forecast set Deleted=0, Date_Modif=%I64d",
                                                        {At(2024, 3, 4, 10)})),
                          0);
            }
            // Something to synchronise besides.
            ASSERT_EQ(db.Execute(Formatter::sprintf(
                          u"insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, "
                          u"Deleted, Date_Modif, Origine_Modif, Title, Notes) "
                          u"values (101, %I64d, %I64d, %d, -1, 0, -1, 0, %I64d, 1, '', '')",
                          {At(2024, 3, 4, 9), At(2024, 3, 4, 10), internal, At(2024, 3, 4, 11)})),
                      0);
        }
        CBdD::CloseSharedConnection();
        exchange = DeviceExchange(TestFolders::file(QStringLiteral("Device")));
        ASSERT_TRUE(exchange.Connect());
        ASSERT_TRUE(exchange.LocateDeviceDatabase());
        exchange.SetAssociatedUser(UserId, QStringLiteral("Léa"), local);
        ASSERT_NO_FATAL_FAILURE(synchronise());
        const QString gone = QStringLiteral("(%1,%2)").arg(site).arg(pages);
        for (const QString &side : {local, deviceDb}) {
            SCOPED_TRACE(side.toStdString());
            EXPECT_EQ(SqliteShell::Rows(side, QStringLiteral("select group_concat(Nom) from Projets")), "Interne");
            EXPECT_EQ(SqliteShell::Rows(side, QStringLiteral("select count(*) from Forecast where IdProject in %1")
                                                  .arg(gone)),
                      "0");
            EXPECT_EQ(SqliteShell::Rows(side, QStringLiteral("select group_concat(Id) from Taches")), "101");
        }
    }
}
