// The synchronisation dialog of the main program as a real process: under
// a window manager (openbox on a display of its own), which window has the
// keyboard is the window manager's to say, which no offscreen test shows;
// and a whole synchronisation with a device's program that has its
// database open, as another process.
#include "CBdD.h"
#include "CUsers.h"
#include "DrivenProgram.h"
#include "MissingForOpenbox.h"
#include "QStringPrinter.h"
#include "Settings.h"
#include "SqliteShell.h"
#include "TestEnvironment.h"
#include "Texts.h"
#include "tUsers.h"

#include "CmyDataBase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int SyncCommand = 32794;
// The dialog's "Synchroniser", the review's "Annuler".
constexpr int AnalyseButton = 1086;
constexpr int ReviewCancelButton = 1190;
constexpr int ReviewSynchroniseButton = 1148;
// The run's "Fermer", the dialog's "Fermer".
constexpr int RunCloseButton = 1;
constexpr int DialogCloseButton = 2;
constexpr const char *InstallKey = "[HKLM\\Software\\Apps\\Quellmark Zarvo]\r\nInstallDir=\\Program Files\\Zarvo\\\r\n";

class SyncDialogOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString root = TestEnvironment::currentRoot();
        const QString users = root + QStringLiteral("/users/");
        const QString data = root + QStringLiteral("/data/");
        const QString device = root + QStringLiteral("/Device");
        local = users + QStringLiteral("Anne/Zarvo.sdb");
        deviceDb = device + QStringLiteral("/Program Files/Zarvo/Db/Zarvo.sdb");
        ASSERT_TRUE(QDir().mkpath(users + QStringLiteral("Anne")));
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QDir().mkpath(device + QStringLiteral("/Program Files/Zarvo/Db")));
        {
            Platform::Settings settings;
            settings.setString(u"Config", u"Rep", u"Users", users);
            settings.setString(u"Config", u"Rep", u"Data", data);
            settings.setString(u"Synchronisation", u"", u"DeviceFolder", device);
            settings.setInt(u"Synchronisation", u"", u"Wmdc", 1);
            settings.sync();
        }
        CUsers all;
        tUsers anne;
        anne.Nom = QStringLiteral("Anne");
        ASSERT_EQ(all.AddUser(anne), CUsers::Done);
        {
            CBdD db(users + QStringLiteral("Anne/Zarvo.sdb"));
            ASSERT_TRUE(db.IsOpen());
        }
        tUsers selected;
        ASSERT_TRUE(all.SelectUser(anne.Id, selected));
        // Anne's device, with a project of its own to review.
        {
            CBdD db(device + QStringLiteral("/Program Files/Zarvo/Db/Zarvo.sdb"));
            ASSERT_TRUE(db.IsOpen());
            ASSERT_EQ(db.Execute(u"insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                                 u"(33,'appareil',-1,0,1500,1)"),
                      0);
        }
        write(device + QStringLiteral("/registry.ini"), InstallKey);
        write(device + QStringLiteral("/Program Files/Zarvo/Id.txt"), "Anne");
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // Rows read by the sqlite3 program, an independent reader, one a line.
    static QString rows(const QString &path, const QString &sql) { return SqliteShell::Rows(path, sql); }

    QString local;
    QString deviceDb;
};

// The main program started by openbox on a display of its own, as in a
// session; the display ends with it.
std::unique_ptr<DrivenProgram> underOpenbox(const QString &name)
{
    const QStringList arguments{
        QStringLiteral("-a"),
        QStringLiteral("-s"),
        QStringLiteral("-screen 0 1280x800x24"),
        QStringLiteral("openbox"),
        QStringLiteral("--sm-disable"),
        QStringLiteral("--startup"),
        QStringLiteral("sh -c '\"$0\"; openbox --exit' '%1'").arg(QStringLiteral(ZARVO_DRIVEN))};
    const QStringList environment{QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                  QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent")};
    return std::make_unique<DrivenProgram>(QStringLiteral("xvfb-run"), name, arguments, environment);
}

} // namespace

// The review waits in the main window, which has the keyboard; "Annuler"
// there brings the dialog back with the keyboard: Escape goes to it and
// closes it, not to the main window.
TEST_F(SyncDialogOnDesktop, AnnulerInTheReviewGivesTheKeyboardBackToTheDialog)
{
    if (const std::string missing = MissingForOpenbox(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::unique_ptr<DrivenProgram> main = underOpenbox(QStringLiteral("main-sync"));
    ASSERT_TRUE(main->Ready()) << main->Output().toStdString();
    ASSERT_EQ(main->WaitFor(QStringLiteral("active"), QStringLiteral("CMainFrame")), QStringLiteral("ok"));
    ASSERT_EQ(main->Ask(QStringLiteral("trigger %1").arg(SyncCommand)), QStringLiteral("ok"));
    ASSERT_EQ(main->WaitFor(QStringLiteral("active"), QStringLiteral("CConnexion")), QStringLiteral("ok"));

    // The analysis runs in its progress window, which the test lets run.
    ASSERT_EQ(main->Ask(QStringLiteral("hold")), QStringLiteral("ok"));
    ASSERT_EQ(main->Ask(QStringLiteral("later click %1").arg(AnalyseButton)), QStringLiteral("ok"));
    ASSERT_EQ(main->WaitFor(QStringLiteral("modal"), QStringLiteral("none")), QStringLiteral("ok"));
    ASSERT_EQ(main->Ask(QStringLiteral("release")), QStringLiteral("ok"));
    // The review is a tab of the main window, the dialog hidden meanwhile.
    ASSERT_EQ(main->WaitFor(QStringLiteral("active"), QStringLiteral("CMainFrame")), QStringLiteral("ok"));
    ASSERT_FALSE(main->Ask(QStringLiteral("windows")).contains(QStringLiteral("CConnexion")));

    ASSERT_EQ(main->Ask(QStringLiteral("click %1").arg(ReviewCancelButton)), QStringLiteral("ok"));
    EXPECT_EQ(main->WaitFor(QStringLiteral("active"), QStringLiteral("CConnexion")), QStringLiteral("ok"));
    // Escape where the keyboard goes: the dialog's Fermer.
    ASSERT_EQ(main->Ask(QStringLiteral("state press Escape")), QStringLiteral("ok"));
    EXPECT_FALSE(main->Ask(QStringLiteral("windows")).contains(QStringLiteral("CConnexion")));
    EXPECT_TRUE(main->Ask(QStringLiteral("windows")).contains(QStringLiteral("CMainFrame")));
}

// A device whose program keeps its database with a write-ahead log, and has
// it open while the main program synchronises it, its last entry in the log
// alone: the run goes to its end, both sides hold the entry of each, the
// device's program reads the merged rows without opening the file again,
// and saves on after the run; the device's database keeps its log, this
// computer's keeps none.
TEST_F(SyncDialogOnDesktop, ADeviceDatabaseWithAWriteAheadLogIsSynchronisedWhileItsProgramHasItOpen)
{
    {
        SQLite::CmyDataBase here;
        ASSERT_EQ(here.Open(local), 0);
        ASSERT_EQ(here.Execute(u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                               u"Origine_Modif,Title) values (101,1772409600,1772413200,-1,-1,-1,0,1772413200,1,'ici')"),
                  0);
    }
    ChildProcess deviceProgram(QStringLiteral("sqlite3"), SqliteShell::Arguments(deviceDb));
    const auto ask = [&deviceProgram](const QByteArray &sql) {
        deviceProgram.Process().write(sql + '\n');
        return deviceProgram.Line("the device's program's answer to " + sql.toStdString());
    };
    ASSERT_EQ(ask("PRAGMA journal_mode=WAL;"), QStringLiteral("wal"));
    ASSERT_EQ(ask("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif,"
                  "Title) values (201,1772499600,1772503200,-1,-1,-1,0,1772503200,1,'sur l''appareil'); "
                  "select count(*) from Taches;"),
              QStringLiteral("1"));
    ASSERT_GT(QFileInfo(deviceDb + QStringLiteral("-wal")).size(), 0);

    DrivenProgram main(QStringLiteral(ZARVO_DRIVEN), QStringLiteral("main-wal"));
    ASSERT_TRUE(main.Ready()) << main.Output().toStdString();
    // The test drives every window.
    ASSERT_EQ(main.Ask(QStringLiteral("hold")), QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("trigger %1").arg(SyncCommand)), QStringLiteral("ok"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("active"), QStringLiteral("CConnexion")), QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("later click %1").arg(AnalyseButton)), QStringLiteral("ok"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("modal"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_EQ(main.Ask(QStringLiteral("boxes")), QString());
    ASSERT_EQ(main.Ask(QStringLiteral("later click %1").arg(ReviewSynchroniseButton)), QStringLiteral("ok"));
    const QString succeeded = QStringLiteral("ended | ") + Platform::Texts::get(223);
    EXPECT_EQ(main.WaitFor(QStringLiteral("sync-run"), succeeded), QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("click %1").arg(RunCloseButton)), QStringLiteral("ok"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("sync-run"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_EQ(main.Ask(QStringLiteral("boxes")), QString());

    const QString entries = QStringLiteral("select Id, Title, Origine_Modif from Taches order by Id");
    const QString projects = QStringLiteral("select Id, Nom from Projets where Deleted=0 order by Id");
    EXPECT_EQ(rows(local, entries), QStringLiteral("101|ici|0\n201|sur l'appareil|0"));
    EXPECT_EQ(rows(deviceDb, entries), rows(local, entries));
    EXPECT_EQ(rows(deviceDb, projects), QStringLiteral("33|appareil"));
    EXPECT_EQ(rows(local, projects), rows(deviceDb, projects));
    // Read by the device's program as any commit, and written on by it.
    EXPECT_EQ(ask("select group_concat(Title, ',') from (select Title from Taches order by Id);"),
              QStringLiteral("ici,sur l'appareil"));
    EXPECT_EQ(ask("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif,"
                  "Title) values (202,1772586000,1772589600,-1,-1,-1,0,1772589600,1,'après'); "
                  "select count(*) from Taches; PRAGMA integrity_check;"),
              QStringLiteral("3"));
    EXPECT_EQ(deviceProgram.Line("its check"), QStringLiteral("ok"));
    EXPECT_EQ(ask("PRAGMA journal_mode;"), QStringLiteral("wal"));
    EXPECT_EQ(rows(local, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
}
