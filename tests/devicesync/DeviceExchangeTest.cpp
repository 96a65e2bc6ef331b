/*
 * Tests the exchange between this computer and a device folder built on disk, covering connecting,
 * finding the device database, USB volume paths, the file naming the device's user, and copies of
 * databases each way. Each test writes the device's files below root() with put(). It then drives
 * a DeviceExchange through Connect, LocateDeviceDatabase and the copy calls, in that order.
 * Results are read back through the sqlite3 program or byte for byte, so the class's own reader is
 * not trusted to judge itself. SetUp fixes the clock. TearDown undoes the static hooks and shared
 * state some tests install, so no test inherits another's fault hook or users folder.
 */
#include "DeviceExchange.h"

#include "CAnnulation.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CDatabaseFile.h"
#include "CUsers.h"
#include "Clock.h"
#include "CmyDataBase.h"
#include "QStringPrinter.h"
#include "Settings.h"
#include "SqliteShell.h"
#include "TestFolders.h"
#include "tElement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

namespace {

// The registry.ini text up to the value of an install directory. Callers append a device path in
// backslash form and a CRLF, as connected() does, so the install line always comes after its
// section header.
constexpr const char *InstallKey = "[HKLM\\Software\\Apps\\Quellmark Zarvo]\r\nInstallDir=";

// A device folder of the test's own, files put on it by their path below
// its root, and databases of the program on either side.
class DeviceExchangeTest : public ::testing::Test
{
protected:
    // Every stamp a copy writes comes from this fixed time, which is why the whole-copy test can
    // expect the Backup value to be exactly this number.
    void SetUp() override { Platform::Clock::setFixedNow(1'700'000'000); }
    // Each reset undoes static state one test or another sets: a fault hook left behind would fail
    // every later copy, and a users-folder source would point later tests at a deleted folder.
    void TearDown() override
    {
        CDatabaseFile::SetFaultHook({});
        CBdD::CloseSharedConnection();
        CAppData::Clear();
        CUsers::SetUsersFolderSource({});
    }

    // Device paths are host paths with forward slashes; only the registry and DeviceBase() use the
    // device's backslash form.
    QString root() const { return TestFolders::file(QStringLiteral("Device")); }
    QString onDevice(const QString &below) const { return root() + u'/' + below; }
    void put(const QString &below, const QByteArray &data) const
    {
        // The "Device/" prefix must match root(), so files put here appear below the exchange's
        // folder; writing also creates the root, which is how the first test makes Connect
        // succeed.
        TestFolders::writeFile(QStringLiteral("Device/") + below, data);
    }

    // A database of the current schema with one project and one entry of
    // its own (named `tag`), one row deleted and one changed here, as a
    // side holds before a synchronisation.
    static void makeDatabase(const QString &path, const QString &tag)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        CBdD db(path);
        // ASSERT_* inside this static void helper returns from the helper only; the calling test
        // goes on after a failed insert.
        ASSERT_TRUE(db.IsOpen()) << path.toStdString();
        // Three rows that all carry Origine_Modif=1: live project 32, project 35 flagged deleted,
        // and task 101 in project 32 titled with the tag. The whole-copy test's purgedLeft query
        // therefore counts 3 on a fresh file and must read 0 on a purged one.
        for (const QString &sql : {
                 QStringLiteral("insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) "
                                "values (32,'%1',-1,0,1000,1)"),
                 QStringLiteral("insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) "
                                "values (35,'%1 supprimé',-1,1,1000,1)"),
                 QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,"
                                "Date_Modif,Origine_Modif,Title) values (101,1000,2000,32,-1,-1,0,1000,1,'%1')"),
             })
            ASSERT_EQ(db.Execute(sql.arg(tag)), 0) << sql.toStdString();
    }
    // A device database at its usual place below a base.
    void makeDeviceDatabase(const QString &baseBelowRoot, const QString &tag)
    {
        // The base is a path below root() with forward slashes; the database sits at <base>/Db/
        // under the program's file name, the place every locating rule below looks for it.
        makeDatabase(onDevice(baseBelowRoot + QStringLiteral("/Db/Zarvo.sdb")), tag);
    }

    // The first column of a query, read by the sqlite3 program: an
    // independent reader of the file.
    static QStringList shell(const QString &path, const QString &sql)
    {
        // Empty lines are dropped, so a query with no rows gives an empty list, which the
        // rate-step checks compare against QStringList{}.
        return SqliteShell::Rows(path, sql).split(u'\n', Qt::SkipEmptyParts);
    }

    // An exchange connected to the device folder, its database located.
    DeviceExchange connected(const QString &base)
    {
        // registry.ini must exist before Connect, since locating reads it. EXPECT is used rather
        // than ASSERT because a gtest ASSERT cannot return from a function that returns a value. A
        // failure is therefore reported, and the test goes on with whatever state the exchange
        // has.
        put(QStringLiteral("registry.ini"), QByteArray(InstallKey) + base.toUtf8() + "\r\n");
        DeviceExchange exchange(root());
        EXPECT_TRUE(exchange.Connect());
        EXPECT_TRUE(exchange.LocateDeviceDatabase());
        return exchange;
    }
};

} // namespace

TEST_F(DeviceExchangeTest, ConnectingIsTheFolderBeingThere)
{
    DeviceExchange exchange(root());
    // Nothing has been put yet, so the root folder does not exist: neither connecting nor
    // readiness is possible.
    EXPECT_FALSE(exchange.Connect());
    EXPECT_FALSE(exchange.IsReady());
    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb"), "x");
    put(QStringLiteral("Program Files/Zarvo/Id.txt"), "Léa");
    // The install folder named here holds no database; locating still succeeds through the Program
    // Files fallback that the "the program files last" case also checks.
    put(QStringLiteral("registry.ini"), QByteArray(InstallKey) + "\\Elsewhere\r\n");
    ASSERT_TRUE(exchange.Connect());
    EXPECT_TRUE(exchange.IsReady());
    ASSERT_TRUE(exchange.LocateDeviceDatabase());
    ASSERT_TRUE(exchange.ReadDeviceUserName());
    // Every associated value is given something, so that each check after Disconnect proves it was
    // cleared rather than never set.
    exchange.SetAssociatedUser(7, QStringLiteral("Léa"), QStringLiteral("/x/Zarvo.sdb"));
    // Disconnect clears the whole session: connection, located base, user name read from the
    // device, and the associated user with its paths (id back to -1).
    exchange.Disconnect();
    EXPECT_FALSE(exchange.IsConnected());
    EXPECT_TRUE(exchange.DeviceBase().isEmpty());
    EXPECT_TRUE(exchange.DeviceUserName().isEmpty());
    EXPECT_EQ(exchange.GetLocalUserId(), -1);
    EXPECT_TRUE(exchange.GetLocalDatabasePath().isEmpty());
    EXPECT_TRUE(exchange.GetUserFolder().isEmpty());
}

TEST_F(DeviceExchangeTest, LocatingTheDeviceDatabase)
{
    // "Database_Location=" with its value's "é" on bytes 100 and 101.
    const QByteArray padding = "; " + QByteArray(100 - 2 - 1 - 18 - 6, 'x') + "\n";
    // Worked bytes: the padding is "; " plus 73 'x' plus "\n", 76 bytes; "Database_Location=" adds
    // 18 (94) and "Carte " 6 (100), so the two UTF-8 bytes of é fall at offsets 100 and 101 and
    // must be decoded as one character.
    const QByteArray acrossChunks = padding + "Database_Location=Carte é\r\n";
    ASSERT_EQ(acrossChunks.indexOf("é"), 100);
    // One locating scenario: a registry.ini, the files on the device by host path, whether a
    // database is found, and the base DeviceBase() must report in backslash form with a trailing
    // backslash.
    const struct
    {
        // Shown through SCOPED_TRACE so a failing expectation names its case.
        const char *name;
        QByteArray registry;
        QList<std::pair<QString, QByteArray>> files;
        bool found;
        QString base;
    } cases[] = {
        {"application data first",
         QByteArray(InstallKey) + "\\Program Files\\Zarvo\r\n[Special]\r\n26=\\Application Data\r\n",
         {{"Application Data/Zarvo/Db/Zarvo.sdb", "x"}, {"Program Files/Zarvo/Db/Zarvo.sdb", "x"}},
         true, "\\Application Data\\Zarvo\\"},
        {"a storage card named by Zarvo.ini",
         "[Special]\r\n26=\\Application Data\\\r\n" + QByteArray(InstallKey) + "\\Program Files\\Zarvo\\\r\n",
         {{"Application Data/Zarvo/Zarvo.ini", "[Options]\r\nDatabase_Location=Storage Card\r\nOther=1\r\n"},
          {"Storage Card/Zarvo/Db/Zarvo.sdb", "x"}},
         true, "\\Storage Card\\Zarvo\\"},
        {"a character across the first hundred bytes", "[Special]\r\n26=\\Application Data\r\n" + QByteArray(InstallKey) + "\\P\r\n",
         {{"Application Data/Zarvo/Zarvo.ini", acrossChunks}, {"Carte é/Zarvo/Db/Zarvo.sdb", "x"}},
         true, "\\Carte é\\Zarvo\\"},
        {"an empty location leaves the candidate", "[Special]\r\n26=\\Application Data\r\n" + QByteArray(InstallKey) + "\\P\r\n",
         {{"Application Data/Zarvo/Zarvo.ini", "Database_Location=\r\n"}, {"Application Data/Zarvo/Db/Zarvo.sdb", "x"}},
         true, "\\Application Data\\Zarvo\\"},
        {"a huge binary Zarvo.ini is read within bounds", "[Special]\r\n26=\\Application Data\r\n" + QByteArray(InstallKey) + "\\P\r\n",
         {{"Application Data/Zarvo/Zarvo.ini", QByteArray(70 * 1024, '\0') + "\nDatabase_Location=Storage Card\r\n"},
          {"Application Data/Zarvo/Db/Zarvo.sdb", "x"}, {"Storage Card/Zarvo/Db/Zarvo.sdb", "x"}},
         true, "\\Application Data\\Zarvo\\"},
        {"invalid UTF-8 around the location", "[Special]\r\n26=\\Application Data\r\n" + QByteArray(InstallKey) + "\\P\r\n",
         {{"Application Data/Zarvo/Zarvo.ini", "\xff\xfe\nDatabase_Location=Storage Card\r\n\xc3"},
          {"Storage Card/Zarvo/Db/Zarvo.sdb", "x"}},
         true, "\\Storage Card\\Zarvo\\"},
        {"a location leading out of the device", "[Special]\r\n26=\\Application Data\r\n" + QByteArray(InstallKey) + "\\P\r\n",
         {{"Application Data/Zarvo/Zarvo.ini", "Database_Location=..\\x\r\n"}, {"../x/Zarvo/Db/Zarvo.sdb", "x"}},
         false, QString()},
        {"the install folder, any case on disk", QByteArray(InstallKey) + "\\Storage Card\\Zarvo\r\n",
         {{"STORAGE CARD/zarvo/DB/zarvo.sdb", "x"}}, true, "\\Storage Card\\Zarvo\\"},
        {"the program files last", QByteArray(InstallKey) + "\\Elsewhere\\\r\n",
         {{"Program Files/Zarvo/Db/Zarvo.sdb", "x"}}, true, "\\Program Files\\Zarvo\\"},
        {"no install folder ends the search", "[Special]\r\n26=\\Application Data\r\n",
         {{"Program Files/Zarvo/Db/Zarvo.sdb", "x"}}, false, "\\Application Data\\Zarvo\\"},
        {"a garbled registry reads as none", "garbled\r\n" + QByteArray(InstallKey) + "\\Elsewhere\r\n",
         {{"Program Files/Zarvo/Db/Zarvo.sdb", "x"}}, false, QString()},
        {"nothing on the device", QByteArray(InstallKey) + "\\Elsewhere\r\n", {}, false, QString()},
        {"a folder where the database should be", QByteArray(InstallKey) + "\\Elsewhere\r\n",
         {{"Program Files/Zarvo/Db/Zarvo.sdb/inside", "x"}}, false, QString()},
    };
    // Each case starts from an empty device. The folder "x" beside the test folders is emptied
    // too, since the "../x" case writes there, outside the device root.
    for (const auto &c : cases) {
        // The traced name labels every expectation below in a failure message.
        SCOPED_TRACE(c.name);
        QDir(root()).removeRecursively();
        QDir(TestFolders::file(QStringLiteral("x"))).removeRecursively();
        put(QStringLiteral("registry.ini"), c.registry);
        for (const auto &[path, data] : c.files)
            put(path, data);
        DeviceExchange exchange(root());
        // The registry file was just put, so the root exists and connecting must succeed in every
        // case; only locating varies.
        ASSERT_TRUE(exchange.Connect());
        // Cases in order: the "26=" folder of [Special] is tried before the install folder, and a
        // Database_Location in its ini redirects to a folder at the device root. Empty or
        // unreadable locations leave the candidate. A location leading out of the device, a
        // garbled registry or a folder named like the database finds nothing. Without an install
        // line, the Program Files fallback is not reached.
        EXPECT_EQ(exchange.LocateDeviceDatabase(), c.found);
        // When nothing is found, the base is either empty or the last candidate tried, as the "no
        // install folder" case shows with its application data base.
        EXPECT_EQ(exchange.DeviceBase(), c.base);
        // The reported file exists as a regular file exactly when locating succeeded, so the
        // folder case fails here too.
        EXPECT_EQ(QFileInfo(exchange.DeviceDatabaseFile()).isFile(), c.found);
    }
}

TEST_F(DeviceExchangeTest, UsbDatabasePathsAndTheScanOfRemovableVolumes)
{
    // base holds what IsUsbDatabasePath writes for an accepted path, with a trailing slash.
    const struct
    {
        const char *path;
        const char *base; // null: refused
    } cases[] = {
        {"/media/lea/KEY/Zarvo/Db/Zarvo.sdb", "/media/lea/KEY/Zarvo/"},
        {"/media/lea/KEY/ZARVO/DB/zarvo.SDB", "/media/lea/KEY/ZARVO/"},
        {"/Db/Zarvo.sdb", "/"},
        {"/media/lea/KEY/Zarvo/MyDb/Zarvo.sdb", nullptr},
        {"/media/lea/KEY/Zarvo/Db/Zarvo.sdb.bak", nullptr},
        {"/media/lea/KEY/Zarvo/Db/OldZarvo.sdb", nullptr},
        {"Zarvo.sdb", nullptr},
        {"Db/Zarvo.sdb", nullptr},
        {"", nullptr},
    };
    // Accepted paths are absolute and end in Db/ plus the program's file name, in any letter case.
    // The base is the folder two levels up, in the case given: "/Db/x.sdb" gives "/". Another
    // folder name, another file name, a further extension, a relative path or an empty string are
    // all refused.
    for (const auto &c : cases) {
        QString base;
        EXPECT_EQ(DeviceExchange::IsUsbDatabasePath(QString::fromUtf8(c.path), &base), c.base != nullptr) << c.path;
        // The output base is compared only for accepted paths; nothing is promised of it on
        // refusal.
        if (c.base) {
            EXPECT_EQ(base, QString::fromUtf8(c.base)) << c.path;
        }
    }

    // Three volumes in mount-path order: the first holds no database, the
    // second one in other letter cases, the third one as written.
    const QString volumes = TestFolders::file(QStringLiteral("media"));
    // Volume A holds a file in the right folder under the wrong name, so it must not count as a
    // database.
    TestFolders::writeFile(QStringLiteral("media/A/Zarvo/Db/Other.sdb"), "x");
    // Volume B's folders and file differ from the expected names in letter case only, which the
    // scan accepts.
    TestFolders::writeFile(QStringLiteral("media/B/ZARVO/db/zarvo.SDB"), "x");
    TestFolders::writeFile(QStringLiteral("media/C/Zarvo/Db/Zarvo.sdb"), "x");
    DeviceExchange exchange(root());
    exchange.SetTransport(DeviceExchange::Transport::UsbDisk);
    // A volume that does not exist is passed over without failing the scan, and a scan that finds
    // nothing leaves no path and no readiness.
    EXPECT_FALSE(exchange.ScanUsbDrives({volumes + QStringLiteral("/A"), volumes + QStringLiteral("/missing")}));
    EXPECT_TRUE(exchange.UsbDatabasePath().isEmpty());
    EXPECT_FALSE(exchange.IsReady());
    // Volumes are tried in the order given, so B wins over C although C's names match exactly.
    ASSERT_TRUE(exchange.ScanUsbDrives(
        {volumes + QStringLiteral("/A"), volumes + QStringLiteral("/B"), volumes + QStringLiteral("/C")}));
    // The path found is canonical and keeps the letter case on disk, not the expected names.
    EXPECT_EQ(exchange.UsbDatabasePath(), QFileInfo(volumes).canonicalFilePath() + QStringLiteral("/B/ZARVO/db/zarvo.SDB"));
    EXPECT_TRUE(exchange.IsReady());
    // Over USB, locating takes the scanned path itself, and the base is its folder two levels up.
    ASSERT_TRUE(exchange.LocateDeviceDatabase());
    EXPECT_EQ(exchange.DeviceBase(), QFileInfo(volumes).canonicalFilePath() + QStringLiteral("/B/ZARVO/"));
    EXPECT_EQ(exchange.DeviceDatabaseFile(), exchange.UsbDatabasePath());

    // A path set by hand is checked again when locating; a wrong file name fails and empties the
    // base.
    exchange.SetUsbDatabasePath(volumes + QStringLiteral("/A/Zarvo/Db/Other.sdb"));
    EXPECT_FALSE(exchange.LocateDeviceDatabase());
    EXPECT_TRUE(exchange.DeviceBase().isEmpty());
}

TEST_F(DeviceExchangeTest, TheAssociationFile)
{
    // U+00E9 takes two bytes in UTF-8, so 50 of them make exactly 100 bytes, and hundredAndOne
    // makes 101.
    const QString hundred = QString(50, QChar(0xE9)); // 100 bytes of UTF-8
    const QString hundredAndOne = hundred + u'a';
    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb"), "x");
    DeviceExchange device = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    const QString idFile = onDevice(QStringLiteral("Program Files/Zarvo/Id.txt"));
    // The name file holds the name's UTF-8 bytes and nothing else, with no newline or byte-order
    // mark, and reads back equal.
    for (const QString &name : {QStringLiteral("Élodie Mäkinen"), hundred}) {
        ASSERT_TRUE(device.WriteDeviceUserName(name));
        EXPECT_EQ(TestFolders::readFile(idFile), name.toUtf8());
        ASSERT_TRUE(device.ReadDeviceUserName());
        EXPECT_EQ(device.DeviceUserName(), name);
    }
    // Cut to a hundred bytes, the name would never match its user again.
    EXPECT_FALSE(device.WriteDeviceUserName(hundredAndOne));
    // The refused write leaves the previous name on the device untouched.
    EXPECT_EQ(TestFolders::readFile(idFile), hundred.toUtf8());
    // An empty name is refused as well.
    EXPECT_FALSE(device.WriteDeviceUserName(QString()));

    // Whatever the device holds reads as bounded text.
    const struct
    {
        const char *name;
        QByteArray file;
        QString read;
    } reads[] = {
        {"longer than a name", QByteArray(5000, 'a'), QString(100, u'a')},
        {"invalid UTF-8", "L\xff\xfe" "a", QStringLiteral("L\uFFFD\uFFFDa")},
        {"binary", QByteArray("a\0b", 3), QString::fromUtf8(QByteArray("a\0b", 3))},
    };
    // Each read replaces the device's name file: reading stops at 100 bytes (5000 'a' read as
    // 100), each invalid byte becomes U+FFFD, and a NUL byte is kept.
    for (const auto &r : reads) {
        put(QStringLiteral("Program Files/Zarvo/Id.txt"), r.file);
        ASSERT_TRUE(device.ReadDeviceUserName()) << r.name;
        EXPECT_EQ(device.DeviceUserName(), r.read) << r.name;
    }

    // On a USB disk: the first line of a text file, and no limit of a hundred bytes.
    put(QStringLiteral("Key/Zarvo/Db/Zarvo.sdb"), "x");
    // A USB exchange is never connected; its database path is set by hand, and the name file is
    // looked for in the base, here Key/<folder>/Id.txt beside Db.
    DeviceExchange usb(root());
    usb.SetTransport(DeviceExchange::Transport::UsbDisk);
    usb.SetUsbDatabasePath(onDevice(QStringLiteral("Key/Zarvo/Db/Zarvo.sdb")));
    // No base has been located yet, so there is no place to read from.
    EXPECT_FALSE(usb.ReadDeviceUserName()); // not located yet
    ASSERT_TRUE(usb.LocateDeviceDatabase());
    EXPECT_FALSE(usb.ReadDeviceUserName()); // no file yet
    // The byte-order mark and the CRLF are dropped and only the first line is taken.
    put(QStringLiteral("Key/Zarvo/Id.txt"), "\xEF\xBB\xBFLéa Dupré\r\nAutre ligne\r\n");
    ASSERT_TRUE(usb.ReadDeviceUserName());
    EXPECT_EQ(usb.DeviceUserName(), QStringLiteral("Léa Dupré"));
    // The 101-byte name refused on the device folder is accepted on a USB disk.
    ASSERT_TRUE(usb.WriteDeviceUserName(hundredAndOne));
    ASSERT_TRUE(usb.ReadDeviceUserName());
    EXPECT_EQ(usb.DeviceUserName(), hundredAndOne);
    // A file of 1 MiB of 'z' reads as MaxTextFileSize characters; each 'z' is one byte, so the
    // character count equals the byte cap.
    put(QStringLiteral("Key/Zarvo/Id.txt"), QByteArray(1 << 20, 'z'));
    ASSERT_TRUE(usb.ReadDeviceUserName());
    EXPECT_EQ(usb.DeviceUserName().size(), Platform::DeviceFolder::MaxTextFileSize);

    // A device taken away cannot be associated.
    QDir(onDevice(QStringLiteral("Key"))).removeRecursively();
    // With its folder gone, the name cannot be written even though the base is still located.
    EXPECT_FALSE(usb.WriteDeviceUserName(QStringLiteral("Léa")));
}

TEST_F(DeviceExchangeTest, TheDeviceNameFindsItsUser)
{
    const QString usersFolder = TestFolders::file(QStringLiteral("users/"));
    QDir().mkpath(usersFolder);
    // CUsers takes its folder from this source until TearDown resets it.
    CUsers::SetUsersFolderSource([usersFolder] { return usersFolder; });
    CUsers users;
    tUsers lea;
    lea.Nom = QStringLiteral("Léa");
    // lea.Id, compared below, is the id this user was given.
    ASSERT_EQ(users.AddUser(lea), CUsers::Done);

    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb"), "x");
    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    put(QStringLiteral("Program Files/Zarvo/Id.txt"), "Léa");
    ASSERT_TRUE(exchange.ReadDeviceUserName());
    // The user is found by the name read from the device. Their folder is that name, and their
    // local database is the users folder plus that name and the database file.
    ASSERT_TRUE(exchange.FindAssociatedUser(users));
    EXPECT_EQ(exchange.GetLocalUserId(), lea.Id);
    EXPECT_EQ(exchange.GetUserFolder(), QStringLiteral("Léa"));
    EXPECT_EQ(exchange.GetLocalDatabasePath(), usersFolder + QStringLiteral("Léa/Zarvo.sdb"));

    put(QStringLiteral("Program Files/Zarvo/Id.txt"), "Personne");
    ASSERT_TRUE(exchange.ReadDeviceUserName());
    // An unknown name is not found, and the earlier match is cleared rather than kept.
    EXPECT_FALSE(exchange.FindAssociatedUser(users));
    EXPECT_EQ(exchange.GetLocalUserId(), -1);
    EXPECT_TRUE(exchange.GetLocalDatabasePath().isEmpty());
}

TEST_F(DeviceExchangeTest, CopiesFromTheDeviceTakeOnlyItsWholeDatabase)
{
    makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    // An empty path means the private working folder could not be used, as the last test shows for
    // a link.
    const QString working = DeviceExchange::WorkingFile(DeviceExchange::DeviceCopyFile);
    ASSERT_FALSE(working.isEmpty());
    // After a successful copy no part file is left beside the working copy.
    ASSERT_TRUE(exchange.CopyDatabaseFromDevice(working));
    EXPECT_EQ(shell(working, QStringLiteral("select Nom from Projets where Id=32")), QStringList{"Appareil"});
    EXPECT_FALSE(QFileInfo::exists(CDatabaseFile::PartPath(working)));

    const QString device = exchange.DeviceDatabaseFile();
    const QByteArray kept = TestFolders::readFile(working);
    const QByteArray original = TestFolders::readFile(device);
    // Nothing was refused yet, so no refused version is reported.
    EXPECT_EQ(exchange.RefusedVersion(), -1);
    // The version of a refused file is told only for a file of a later
    // version, read there without writing it.
    const struct
    {
        const char *name;
        // Each spoil changes the device's file or what lies beside it, and is undone at the end of
        // the loop.
        std::function<void()> spoil;
        int refusedVersion;
        const char *leftover = nullptr; // what is told to lie beside it (its suffix)
    } refusals[] = {
        {"not a database", [&] { TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Db/Zarvo.sdb"), "texte"); },
         -1},
        {"a later version",
         [&] {
             SQLite::CmyDataBase db;
             ASSERT_EQ(db.Open(device), 0);
             ASSERT_EQ(db.Execute(u"update Infos set Value='3' where Name='VersionDB'"), 0);
         },
         3},
        {"a journal beside it", [&] { put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-journal"), "j"); }, -1,
         "-journal"},
        {"a write-ahead log beside a database that keeps none",
         [&] { put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-wal"), "w"); }, -1, "-wal"},
        {"a trigger",
         [&] {
             SQLite::CmyDataBase db;
             ASSERT_EQ(db.Open(device), 0);
             ASSERT_EQ(db.Execute(u"create trigger T after delete on Taches begin delete from Projets; end"), 0);
         },
         -1},
        {"no database", [&] { QFile::remove(device); }, -1},
    };
    // Over a working copy kept from before, and where there is none yet.
    const QString none = TestFolders::file(QStringLiteral("work/none.sdb"));
    QDir().mkpath(QFileInfo(none).absolutePath());
    for (const auto &r : refusals) {
        // Each refusal must keep the older working copy byte for byte and leave no part file. It
        // must write nothing at all to an empty folder, hidden files included. It must report the
        // refused version or the leftover beside the database, and leave the device's file exactly
        // as the spoil made it.
        r.spoil();
        EXPECT_FALSE(exchange.CopyDatabaseFromDevice(working)) << r.name;
        EXPECT_EQ(TestFolders::readFile(working), kept) << r.name;
        EXPECT_FALSE(QFileInfo::exists(CDatabaseFile::PartPath(working))) << r.name;
        EXPECT_FALSE(exchange.CopyDatabaseFromDevice(none)) << r.name;
        // QDir::Hidden makes a dot-file left by a failed copy count as well.
        EXPECT_EQ(QDir(QFileInfo(none).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList()) << r.name;
        const QByteArray spoilt = TestFolders::readFile(device);
        EXPECT_EQ(exchange.RefusedVersion(), r.refusedVersion) << r.name;
        EXPECT_EQ(exchange.LeftoverBesideDatabase(), r.leftover ? device + QLatin1String(r.leftover) : QString())
            << r.name;
        EXPECT_EQ(TestFolders::readFile(device), spoilt) << r.name;
        // Restore the device between cases, so each refusal has only its own spoil.
        QFile::remove(device + QStringLiteral("-journal"));
        QFile::remove(device + QStringLiteral("-wal"));
        TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Db/Zarvo.sdb"), original);
    }

    // What lies beside a database that SQLite reads with it holds no copy
    // up: the copy holds the last commit, and keeps a rollback journal.
    const struct
    {
        const char *name;
        std::function<void(SQLite::CmyDataBase &program)> arrange;
        QString lastCommit; // the device's project 32 as the copy holds it
    } readable[] = {
        {"a write of the device's program under way, its journal beside",
         [](SQLite::CmyDataBase &program) {
             // An open write transaction of another connection, with its journal beside the file:
             // the copy still goes ahead and holds the last committed name.
             ASSERT_EQ(program.Execute(u"BEGIN IMMEDIATE"), 0);
             ASSERT_EQ(program.Execute(u"update Projets set Nom='en cours' where Id=32"), 0);
         },
         QStringLiteral("Appareil")},
        {"an empty journal, of a program that empties it after each write",
         [&](SQLite::CmyDataBase &) { put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-journal"), ""); },
         QStringLiteral("Appareil")},
        {"a database that keeps a write-ahead log, open, its last commit in the log",
         [](SQLite::CmyDataBase &program) {
             // In WAL mode the update sits in the log, not in the main file, and the copy must
             // still include it.
             ASSERT_EQ(program.Execute(u"PRAGMA journal_mode=WAL"), 0);
             ASSERT_EQ(program.Execute(u"update Projets set Nom='Appareil, journalisé' where Id=32"), 0);
         },
         QStringLiteral("Appareil, journalisé")},
    };
    // The device's database is held open throughout, as its program would hold it during an
    // exchange.
    for (const auto &r : readable) {
        SCOPED_TRACE(r.name);
        SQLite::CmyDataBase program;
        ASSERT_EQ(program.Open(device), 0);
        r.arrange(program);
        // None of these files beside an open database is reported as a leftover, unlike the
        // journal and log put by hand in the refusals.
        EXPECT_EQ(exchange.LeftoverBesideDatabase(), QString());
        std::optional<CDatabaseFile::ChangeMark> mark;
        // On success the optional change mark is filled in.
        ASSERT_TRUE(exchange.CopyDatabaseFromDevice(working, &mark));
        EXPECT_TRUE(mark.has_value());
        // Ends the first case's transaction; in the other cases there is none, and the result is
        // not checked.
        program.Execute(u"ROLLBACK");
        program.Close();
        EXPECT_EQ(shell(working, QStringLiteral("select Nom from Projets where Id=32")), QStringList{r.lastCommit});
        // logged starts true so that false proves ReadKeepsLog wrote it: the copy never keeps a
        // write-ahead log, even when taken from one.
        bool logged = true;
        ASSERT_TRUE(CDatabaseFile::ReadKeepsLog(working, logged));
        EXPECT_FALSE(logged);
        QFile::remove(device + QStringLiteral("-journal"));
        QFile::remove(device + QStringLiteral("-wal"));
        // WAL mode also leaves a shared-memory file, removed with the log.
        QFile::remove(device + QStringLiteral("-shm"));
        TestFolders::writeFile(QStringLiteral("Device/Program Files/Zarvo/Db/Zarvo.sdb"), original);
    }
}

TEST_F(DeviceExchangeTest, WritingBackNeedsTheDeviceDatabase)
{
    makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    const QString local = TestFolders::file(QStringLiteral("work/Ppc.sdb"));
    makeDatabase(local, QStringLiteral("Fusion"));
    // Writing back replaces the device's rows with the local ones and leaves a marker file
    // containing "Sync" in the Db folder.
    ASSERT_TRUE(exchange.CopyDatabaseToDevice(local));
    EXPECT_EQ(shell(exchange.DeviceDatabaseFile(), QStringLiteral("select Nom from Projets where Id=32")),
              QStringList{"Fusion"});
    EXPECT_EQ(TestFolders::readFile(onDevice(QStringLiteral("Program Files/Zarvo/Db/Sync.txt"))), QByteArray("Sync"));

    // The device's database was removed: only the marker is written.
    QDir(onDevice(QStringLiteral("Program Files/Zarvo/Db"))).removeRecursively();
    QDir().mkpath(onDevice(QStringLiteral("Program Files/Zarvo/Db")));
    EXPECT_FALSE(exchange.CopyDatabaseToDevice(local));
    EXPECT_EQ(QDir(onDevice(QStringLiteral("Program Files/Zarvo/Db"))).entryList(QDir::Files),
              QStringList{"Sync.txt"});

    // A file that could not replace a user's database goes nowhere, nor
    // does a sound database of an earlier version, which the device
    // program could not read.
    makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
    const QByteArray device = TestFolders::readFile(exchange.DeviceDatabaseFile());
    // A file that is no database is refused before anything is written.
    const QString foreign = TestFolders::writeFile(QStringLiteral("work/foreign.sdb"), "not a database");
    EXPECT_FALSE(exchange.CopyDatabaseToDevice(foreign));
    const QString older = TestFolders::file(QStringLiteral("work/older.sdb"));
    makeDatabase(older, QStringLiteral("Ancienne"));
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(older), 0);
        // The older file lacks tables and columns of the current schema and carries version 1.
        // CheckReplacement still passes it as sound, yet the device copy refuses it.
        for (const char *sql : {"drop table Forecast", "drop table ProjectChilds", "alter table Projets drop column Type",
                                "alter table Projets drop column Activity", "alter table Projets drop column Title",
                                "update Infos set Value='1' where Name='VersionDB'"})
            ASSERT_EQ(db.Execute(QString::fromUtf8(sql)), 0) << sql;
    }
    const CDatabaseFile::CheckResult olderCheck = CDatabaseFile::CheckReplacement(older);
    ASSERT_TRUE(olderCheck.ok());
    ASSERT_EQ(olderCheck.version, 1);
    EXPECT_FALSE(exchange.CopyDatabaseToDevice(older));
    EXPECT_EQ(TestFolders::readFile(exchange.DeviceDatabaseFile()), device);
    // A journal left by the device's program refuses the write, and the device's bytes stay as
    // they were.
    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-journal"), "left by the device");
    EXPECT_FALSE(exchange.CopyDatabaseToDevice(local));
    EXPECT_EQ(TestFolders::readFile(exchange.DeviceDatabaseFile()), device);

    // A device's database that keeps a write-ahead log, which its program
    // has open: written into, never replaced under the program, which reads
    // the new rows at its next read; the file keeps its log, and a journal
    // left beside it holds the write up as for any other.
    QFile::remove(exchange.DeviceDatabaseFile() + QStringLiteral("-journal"));
    SQLite::CmyDataBase program;
    ASSERT_EQ(program.Open(exchange.DeviceDatabaseFile()), 0);
    ASSERT_EQ(program.Execute(u"PRAGMA journal_mode=WAL"), 0);
    ASSERT_EQ(program.Execute(u"update Projets set Nom='Appareil, journalisé' where Id=32"), 0);
    // The copy goes through while the program holds the WAL database open. The program's next
    // query reads the new rows, the file passes its integrity check, and the program can still
    // write.
    ASSERT_TRUE(exchange.CopyDatabaseToDevice(local));
    EXPECT_EQ(program.Query(u"select Nom from Projets where Id=32")->GetCell(0, 0), QStringLiteral("Fusion"));
    EXPECT_EQ(program.Query(u"PRAGMA integrity_check")->GetCell(0, 0), QStringLiteral("ok"));
    EXPECT_EQ(program.Execute(u"update Projets set Nom='Appareil, après' where Id=32"), 0);
    bool logged = false;
    // The device's file still keeps its write-ahead log after being written into.
    ASSERT_TRUE(CDatabaseFile::ReadKeepsLog(exchange.DeviceDatabaseFile(), logged));
    EXPECT_TRUE(logged);
    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-journal"), "left by the device");
    // With a journal beside it the write is refused, and the program's own last change stays.
    EXPECT_FALSE(exchange.CopyDatabaseToDevice(local));
    EXPECT_EQ(program.Query(u"select Nom from Projets where Id=32")->GetCell(0, 0), QStringLiteral("Appareil, après"));
}

TEST_F(DeviceExchangeTest, ACopyCutShortLeavesTheDeviceDatabaseAsItWas)
{
    makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    const QString local = TestFolders::file(QStringLiteral("work/Ppc.sdb"));
    makeDatabase(local, QStringLiteral("Fusion"));
    const QString device = exchange.DeviceDatabaseFile();
    const QByteArray deviceBytes = TestFolders::readFile(device);
    const QByteArray localBytes = TestFolders::readFile(local);
    // The device root is renamed to this path to act as a device pulled out during the copy.
    const QString away = root() + QStringLiteral(".away");

    const struct
    {
        const char *name;
        CDatabaseFile::FaultHook hook;
    } faults[] = {
        {"a step fails", [](CDatabaseFile::Stage) { return true; }},
        {"the device is pulled out",
         [&](CDatabaseFile::Stage) {
             // Renames the device away from inside the copy, then lets the stage go on.
             EXPECT_TRUE(QDir().rename(root(), away));
             return false;
         }},
    };
    // Both faults must leave no part file beside the device's database, its bytes and integrity as
    // before, and the local file untouched.
    for (const auto &f : faults) {
        SCOPED_TRACE(f.name);
        CDatabaseFile::SetFaultHook(f.hook);
        EXPECT_FALSE(exchange.CopyDatabaseToDevice(local));
        // The hook is cleared before the checks so that they run without faults.
        CDatabaseFile::SetFaultHook({});
        // Only the pulled-out case moved the root, and it is put back for the checks and the next
        // case.
        if (QFileInfo::exists(away)) {
            ASSERT_TRUE(QDir().rename(away, root()));
        }
        EXPECT_FALSE(QFileInfo::exists(CDatabaseFile::PartPath(device)));
        EXPECT_EQ(TestFolders::readFile(device), deviceBytes);
        EXPECT_EQ(shell(device, QStringLiteral("pragma integrity_check")), QStringList{"ok"});
        EXPECT_EQ(TestFolders::readFile(local), localBytes);
    }
}

TEST_F(DeviceExchangeTest, AWholeCopyWritesThePurgedFileOverTheSideCopiedToAlone)
{
    const QString usersFolder = TestFolders::file(QStringLiteral("users/"));
    const QString shared = TestFolders::file(QStringLiteral("lan"));
    const QString sharedCopy = shared + QStringLiteral("/Léa/Zarvo.sdb");
    const QString local = usersFolder + QStringLiteral("Léa/Zarvo.sdb");
    const QString workingCopy = DeviceExchange::WorkingFile(DeviceExchange::WholeCopyFile);
    int backups = 0;
    // Every backup asked for is counted, and it must be for user 4, the associated user set below.
    CAppData::SetUserBackupHook([&](int userId) {
        EXPECT_EQ(userId, 4);
        ++backups;
        return true;
    });
    CAnnulation history;
    // The history is registered so the test can see whether a whole copy empties it.
    CAppData::SetAnnulation(&history);

    // Counts rows still deleted or marked as changed; a purged file must give 0.
    const QString purgedLeft = QStringLiteral(
        "select (select count(*) from Projets where Deleted<>0 or Origine_Modif<>0)"
        " + (select count(*) from Taches where Deleted<>0 or Origine_Modif<>0)");
    const QString contents = QStringLiteral("select Id||'|'||Nom from Projets order by Id");
    // Every row of both tables and every Infos pair in one line, to prove the source is unchanged
    // in content.
    const QString everything = QStringLiteral(
        "select group_concat(r, ';') from (select Id||'|'||Nom||'|'||Deleted||'|'||Origine_Modif r from Projets"
        " union all select Id||'|'||Title||'|'||Deleted||'|'||Origine_Modif from Taches"
        " union all select Name||'|'||Value from Infos)");
    // Also a device's database that keeps a write-ahead log: it keeps it,
    // and this computer's takes none up.
    for (const auto &[direction, currentUser, logged] :
         {std::tuple{0, true, false}, std::tuple{0, false, false}, std::tuple{1, true, false},
          std::tuple{1, false, false}, std::tuple{0, false, true}, std::tuple{1, false, true}}) {
        {
            SCOPED_TRACE(testing::Message() << "direction " << direction << (currentUser ? ", current user" : "")
                                            << (logged ? ", a device's database with a write-ahead log" : ""));
            QDir(root()).removeRecursively();
            QFile::remove(local);
            makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
            // The mode stays in the file after this connection closes at the end of the block.
            if (logged) {
                SQLite::CmyDataBase program;
                ASSERT_EQ(program.Open(onDevice(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb"))), 0);
                ASSERT_EQ(program.Execute(u"PRAGMA journal_mode=WAL"), 0);
            }
            makeDatabase(local, QStringLiteral("Local"));
            // A shared copy stands beside the network folder, so its removal or survival can be
            // checked.
            TestFolders::writeFile(QStringLiteral("lan/Léa/Zarvo.sdb"), "old shared copy");
            history.Reset();
            // One undo step, so that CanUndo shows whether the copy emptied the history.
            history.AddStep(QStringLiteral("redo"), QStringLiteral("undo"));
            backups = 0;

            DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
            exchange.SetAssociatedUser(4, QStringLiteral("Léa"), local);
            // The local database path given to SetAssociatedUser is the one a whole copy reads or
            // replaces.
            const QString target = direction == 0 ? local : exchange.DeviceDatabaseFile();
            const QString source = direction == 0 ? exchange.DeviceDatabaseFile() : local;
            const QByteArray sourceBytes = TestFolders::readFile(source);
            const QStringList sourceRows = shell(source, everything);
            DeviceExchange::WholeCopyOptions options;
            options.sharedFolder = shared;
            options.currentUser = currentUser;
            // By default a whole copy asks for one backup, as the count below expects.
            const DeviceExchange::WholeCopyResult result = exchange.CopyWholeDatabase(direction, options);
            ASSERT_EQ(result, DeviceExchange::WholeCopyResult::Copied);
            // The text id expected for a completed copy.
            EXPECT_EQ(DeviceExchange::TextId(result), 243);

            // The side copied to: the source's rows as a synchronisation
            // leaves them (the deleted project nothing names is gone).
            const QString winner = direction == 0 ? QStringLiteral("Appareil") : QStringLiteral("Local");
            // Only project 32, named by the source, remains in the target: project 35, flagged
            // deleted, is purged.
            EXPECT_EQ(shell(target, contents), QStringList{QStringLiteral("32|") + winner});
            EXPECT_EQ(shell(target, purgedLeft), QStringList{"0"});
            // The target is stamped with the fixed clock of SetUp as its backup time.
            EXPECT_EQ(shell(target, QStringLiteral("select Value from Infos where Name='Backup'")),
                      QStringList{"1700000000"});
            // The source as it was: its deleted project, its marks of what
            // changed, its stamps; byte for byte where it keeps no log
            // (whose pages move between the log and the file).
            EXPECT_EQ(shell(source, everything), sourceRows);
            EXPECT_EQ(shell(source, contents),
                      (QStringList{QStringLiteral("32|") + winner, QStringLiteral("35|") + winner + " supprimé"}));
            // In WAL mode pages move between the log and the file, so only rows are compared
            // there, not bytes.
            if (!logged) {
                EXPECT_EQ(TestFolders::readFile(source), sourceBytes);
            }
            // The working copy a whole copy goes through is removed when it is done.
            EXPECT_FALSE(QFileInfo::exists(workingCopy));
            // The network copy goes with the local database it would have
            // updated; a copy to the device leaves both.
            EXPECT_EQ(QFileInfo::exists(sharedCopy), direction == 1);
            EXPECT_EQ(backups, 1);
            // Either way the undo history of the user's window goes.
            EXPECT_EQ(history.CanUndo(), !currentUser);
            // Starting from the opposite of the expected value proves ReadKeepsLog set it.
            bool keepsLog = !logged;
            ASSERT_TRUE(CDatabaseFile::ReadKeepsLog(exchange.DeviceDatabaseFile(), keepsLog));
            EXPECT_EQ(keepsLog, logged);
            // The local database never keeps a write-ahead log, whatever the device's file keeps.
            ASSERT_TRUE(CDatabaseFile::ReadKeepsLog(local, keepsLog));
            EXPECT_FALSE(keepsLog);
        }
    }

    // Without the backup asked for, none is made.
    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    exchange.SetAssociatedUser(4, QStringLiteral("Léa"), local);
    DeviceExchange::WholeCopyOptions noBackup;
    // With backupFirst false the hook must not be called at all.
    noBackup.backupFirst = false;
    backups = 0;
    EXPECT_EQ(exchange.CopyWholeDatabase(1, noBackup), DeviceExchange::WholeCopyResult::Copied);
    EXPECT_EQ(backups, 0);
}

// A whole copy either way leaves this computer's database with the steps
// of rates made in place of others it kept: a copy to the device writes
// them there too; a copy from the device, which knows nothing of them,
// takes them along into the file written here (the device, its source, is
// left as it was).
TEST_F(DeviceExchangeTest, WholeCopiesKeepTheRatesMadeInPlaceOfOthers)
{
    const QString local = TestFolders::file(QStringLiteral("users/Léa/Zarvo.sdb"));
    // A RateSuccession value reads as old rate; new rate; time, as RateInPlaceOf(2, …) returning 5
    // shows.
    const QString steps = QStringLiteral("select Value from Infos where Name='RateSuccession'");
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        QDir(root()).removeRecursively();
        QFile::remove(local);
        makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
        makeDatabase(local, QStringLiteral("Local"));
        {
            CBdD db(local);
            ASSERT_EQ(db.Execute(u"insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                                 u"(2,'Conseil',90,0,1000,0), (5,'Conseil 2023',100,0,1000,0)"),
                      0);
            // The step's time lies before the fixed clock, so rate 5 replaces rate 2 at the time
            // checked below.
            ASSERT_EQ(db.Execute(u"insert into Infos (Name, Value) values ('RateSuccession', '2;5;1600000000')"), 0);
        }
        // For a copy from the device, the device needs both rates in its file, so that the step
        // can be carried along.
        if (direction == 0) {
            // The device holds the same rates, from an earlier run.
            CBdD device(onDevice(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb")));
            ASSERT_EQ(device.Execute(u"insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) "
                                     u"values (2,'Conseil',90,0,1000,0), (5,'Conseil 2023',100,0,1000,0)"),
                      0);
        }
        DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
        exchange.SetAssociatedUser(4, QStringLiteral("Léa"), local);
        DeviceExchange::WholeCopyOptions options;
        options.backupFirst = false;
        ASSERT_EQ(exchange.CopyWholeDatabase(direction, options), DeviceExchange::WholeCopyResult::Copied);
        // Both directions leave the step in the local database.
        EXPECT_EQ(shell(local, steps), QStringList{"2;5;1600000000"});
        // The device gains the step only when it is written to; a copy from it leaves it without
        // one.
        EXPECT_EQ(shell(exchange.DeviceDatabaseFile(), steps),
                  direction == 1 ? QStringList{"2;5;1600000000"} : QStringList{});
        EXPECT_EQ(CBdD(local, CBdD::ExistingFile).RateInPlaceOf(2, 1'700'000'000), 5);
    }
}

// "Créer un nouveau taux" here (Conseil 90 € kept as rate 2, 100 € made as
// rate 8), then a whole copy from the device taken before any
// synchronisation carried rate 8: the step goes with the rate, and the
// next rate made here ("Interne bis") is never booked in place of Conseil,
// even under id 8 again. The copy gives this computer ids of its own, so
// the counter is put back by hand to where the device's file had it, as a
// file copied by an older version has it. A copy to the device writes no
// step naming a rate the file lacks either.
TEST_F(DeviceExchangeTest, AWholeCopyLeavesNoStepToARateItsFileLacks)
{
    const QString local = TestFolders::file(QStringLiteral("users/Léa/Zarvo.sdb"));
    const QString steps = QStringLiteral("select Value from Infos where Name='RateSuccession' order by Value");
    const char16_t *rates = u"insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                            u"(2,'Conseil',90,0,1000,0), (5,'Standard',60,0,1000,0)";
    makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
    makeDatabase(local, QStringLiteral("Local"));
    {
        CBdD device(onDevice(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb")));
        ASSERT_EQ(device.Execute(rates), 0);
    }
    {
        CBdD db(local);
        ASSERT_EQ(db.Execute(rates), 0);
        tElement conseil;
        conseil.Nom = QStringLiteral("Conseil");
        conseil.Valeur = 100.0f;
        // Replacing rate 2 makes rate 8 and a step from 2 to 8; the device never has rate 8.
        ASSERT_TRUE(db.SaveSuccessorRate(2, conseil));
        ASSERT_EQ(conseil.Id, 8);
        ASSERT_EQ(db.RateInPlaceOf(2, Platform::Clock::now()), 8);
    }
    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    exchange.SetAssociatedUser(4, QStringLiteral("Léa"), local);
    DeviceExchange::WholeCopyOptions options;
    options.backupFirst = false;
    // Copied from a device without rate 8, the local file keeps no step at all.
    ASSERT_EQ(exchange.CopyWholeDatabase(0, options), DeviceExchange::WholeCopyResult::Copied);
    EXPECT_EQ(shell(local, steps), QStringList{});
    {
        CBdD db(local, CBdD::ExistingFile);
        ASSERT_EQ(db.Execute(u"update NextRowId set Pc=8 where Name='TauxHoraire'"), 0);
        tElement interne;
        interne.Nom = QStringLiteral("Interne bis");
        // Rate 8 again, now a different rate, is not taken as Conseil's successor.
        ASSERT_TRUE(db.SaveRate(interne));
        EXPECT_EQ(interne.Id, 8);
        // An hour after the clock, rate 2 still stands for itself: no step leads from it.
        EXPECT_EQ(db.RateInPlaceOf(2, Platform::Clock::now() + 3600), 2);
        // Standard replaced here since, and a step left by an older
        // version naming a rate no row has.
        tElement standard;
        standard.Nom = QStringLiteral("Standard");
        standard.Valeur = 70.0f;
        ASSERT_TRUE(db.SaveSuccessorRate(5, standard));
        // A step from 5 to 11 at the clock's time, while the step inserted next names rate 20,
        // which no row has.
        ASSERT_EQ(standard.Id, 11);
        ASSERT_EQ(db.Execute(u"insert into Infos (Name, Value) values ('RateSuccession', '2;20;1600000000')"), 0);
    }
    ASSERT_EQ(exchange.CopyWholeDatabase(1, options), DeviceExchange::WholeCopyResult::Copied);
    // Only the step whose rates both exist in the file reaches the device.
    EXPECT_EQ(shell(exchange.DeviceDatabaseFile(), steps),
              QStringList{QStringLiteral("5;11;%1").arg(Platform::Clock::now())});
}

TEST_F(DeviceExchangeTest, AFailedWholeCopyLeavesTheLocalDatabase)
{
    const QString local = TestFolders::file(QStringLiteral("users/Léa/Zarvo.sdb"));
    makeDeviceDatabase(QStringLiteral("Program Files/Zarvo"), QStringLiteral("Appareil"));
    makeDatabase(local, QStringLiteral("Local"));
    const QByteArray localBytes = TestFolders::readFile(local);
    CAnnulation history;
    CAppData::SetAnnulation(&history);
    history.AddStep(QStringLiteral("redo"), QStringLiteral("undo"));

    DeviceExchange exchange = connected(QStringLiteral("\\Program Files\\Zarvo\\"));
    exchange.SetAssociatedUser(4, QStringLiteral("Léa"), local);
    DeviceExchange::WholeCopyOptions options;
    // currentUser is true, so a successful copy would empty the history; every failure below must
    // keep it.
    options.currentUser = true;
    // The device write fails: a journal the device program left.
    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-journal"), "j");
    // The journal refuses both directions, which gives the text id expected for a failure.
    for (const int direction : {0, 1}) {
        const DeviceExchange::WholeCopyResult result = exchange.CopyWholeDatabase(direction, options);
        EXPECT_EQ(result, DeviceExchange::WholeCopyResult::Failed);
        EXPECT_EQ(DeviceExchange::TextId(result), 244);
    }
    QFile::remove(onDevice(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb-journal")));
    // The device's database carries code of its own, which the purge of the
    // copy would run and the local database would keep.
    const QString device = exchange.DeviceDatabaseFile();
    const struct
    {
        const char16_t *code;
        const char16_t *undo;
    } codes[] = {
        {u"create trigger Espion after delete on Projets begin "
         u"insert into Activites (Id,Nom,Deleted) values (900,'espion',0); end",
         u"drop trigger Espion"},
        {u"create view Vue as select * from Taches", u"drop view Vue"},
        {u"create virtual table Cherche using rtree(Id, Debut, Fin)", u"drop table Cherche"},
    };
    // Each kind of code (a trigger, a view, a virtual table) fails a copy from the device and
    // leaves both files byte for byte and the undo history as before.
    for (const auto &c : codes) {
        SCOPED_TRACE(QString::fromUtf16(c.code).toStdString());
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(device), 0);
            ASSERT_EQ(db.Execute(c.code), 0);
        }
        const QByteArray deviceBytes = TestFolders::readFile(device);
        EXPECT_EQ(exchange.CopyWholeDatabase(0, options), DeviceExchange::WholeCopyResult::Failed);
        EXPECT_EQ(TestFolders::readFile(local), localBytes);
        EXPECT_EQ(TestFolders::readFile(device), deviceBytes);
        EXPECT_TRUE(history.CanUndo());
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(device), 0);
        // Dropping the code leaves the device's database clean for the next case.
        ASSERT_EQ(db.Execute(c.undo), 0);
    }
    // The device's database is no database.
    put(QStringLiteral("Program Files/Zarvo/Db/Zarvo.sdb"), "texte");
    // A device file that is no database fails the copy and leaves no working copy behind.
    EXPECT_EQ(exchange.CopyWholeDatabase(0, options), DeviceExchange::WholeCopyResult::Failed);
    EXPECT_EQ(TestFolders::readFile(local), localBytes);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_FALSE(QFileInfo::exists(DeviceExchange::WorkingFile(DeviceExchange::WholeCopyFile)));

    // Without an associated user there is nothing to copy.
    exchange.SetAssociatedUser(-1, QString(), QString());
    // An id of -1 means no associated user, so a whole copy fails before reading anything.
    EXPECT_EQ(exchange.CopyWholeDatabase(1, options), DeviceExchange::WholeCopyResult::Failed);
}

TEST_F(DeviceExchangeTest, TheWorkingFolderIsPrivate)
{
    const QString expected = TestFolders::root() + QStringLiteral("/home/.cache/Zarvo");
    ASSERT_TRUE(QDir().mkpath(expected));
    // The folder starts readable by others, so WorkingFolder must tighten it to owner-only.
    ASSERT_EQ(::chmod(QFile::encodeName(expected).constData(), 0755), 0);
    EXPECT_EQ(DeviceExchange::WorkingFolder(), expected);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(expected).constData(), &info), 0);
    // The 07777 mask keeps the setuid, setgid and sticky bits, so a plain 0700 is required.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(DeviceExchange::WorkingFile(DeviceExchange::DeviceCopyFile), expected + QStringLiteral("/Ppc.sdb"));

    // A link in its place (to a folder others may read) is not taken.
    ASSERT_TRUE(QDir(expected).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(TestFolders::file(QStringLiteral("shared"))));
    // A symbolic link in the folder's place is refused, and so is every working file below it.
    ASSERT_TRUE(QFile::link(TestFolders::file(QStringLiteral("shared")), expected));
    EXPECT_TRUE(DeviceExchange::WorkingFolder().isEmpty());
    EXPECT_TRUE(DeviceExchange::WorkingFile(DeviceExchange::WholeCopyFile).isEmpty());
}
