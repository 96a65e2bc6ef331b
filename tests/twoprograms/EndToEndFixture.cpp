/*
 * Gives each end-to-end test a user, Anne, added through the main program's user list, with her
 * database made by its store and the users and data folders written into the settings under the
 * test's root. Helpers then start both driven programs and read or write her file directly beside
 * them. SetUp must run first, because path, anneId and now come from it, and startBoth sets both
 * programs' clocks to now. exec and cell open a connection of their own on each call and use
 * Anne's file when no database is given.
 */
#include "EndToEndFixture.h"

#include "CBdD.h"
#include "CUsers.h"
#include "CmyDataBase.h"
#include "Settings.h"
#include "TestEnvironment.h"
#include "tUsers.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

void EndToEnd::SetUp()
{
    const QString root = TestEnvironment::currentRoot();
    const QString users = root + QStringLiteral("/users/");
    const QString data = root + QStringLiteral("/data/");
    ASSERT_TRUE(QDir().mkpath(users + QStringLiteral("Anne")));
    ASSERT_TRUE(QDir().mkpath(data));
    {
        Platform::Settings settings;
        settings.setString(u"Config", u"Rep", u"Users", users);
        settings.setString(u"Config", u"Rep", u"Data", data);
        // The inner scope and sync leave both folders on disk before anything below runs.
        settings.sync();
    }
    // The user and her database, made by the main program's own code.
    CUsers all;
    tUsers anne;
    anne.Nom = QStringLiteral("Anne");
    ASSERT_EQ(all.AddUser(anne), CUsers::Done);
    path = users + QStringLiteral("Anne/Zarvo.sdb");
    {
        // The scope closes this connection before any program is started on the file.
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
    }
    tUsers selected;
    ASSERT_TRUE(all.SelectUser(anne.Id, selected));
    anneId = anne.Id;
    // The programs run on today's date, at noon on the clocks each test
    // sets, so that every entry of a test falls on the same day.
    now = QDateTime(QDate::currentDate(), QTime(12, 0)).toSecsSinceEpoch();
}

void EndToEnd::TearDown()
{
    trayProgram.reset();
    mainProgram.reset();
}

int EndToEnd::addUser(const QString &name, QString &database)
{
    const QString users = TestEnvironment::currentRoot() + QStringLiteral("/users/");
    EXPECT_TRUE(QDir().mkpath(users + name));
    CUsers all;
    tUsers user;
    user.Nom = name;
    EXPECT_EQ(all.AddUser(user), CUsers::Done);
    database = users + name + QStringLiteral("/Zarvo.sdb");
    CBdD db(database);
    EXPECT_TRUE(db.IsOpen());
    return user.Id;
}

void EndToEnd::exec(const QString &sql, const QString &database)
{
    SQLite::CmyDataBase db;
    // An empty database means Anne's file; a failed open or statement stops the test, with the
    // statement shown.
    ASSERT_EQ(db.Open(database.isEmpty() ? path : database), 0);
    ASSERT_EQ(db.Execute(sql), 0) << sql.toStdString();
}

QString EndToEnd::cell(const QString &sql, const QString &database)
{
    SQLite::CmyDataBase db;
    // A file that cannot be opened reads as "<no file>" and a query with no rows as an empty
    // string, so neither equals a real value.
    if (db.Open(database.isEmpty() ? path : database) != 0)
        return QStringLiteral("<no file>");
    SQLite::MyTablePtr t = db.Query(sql);
    return t.hasRows() ? t->GetCell(0, 0) : QString();
}

QString EndToEnd::newestInFile()
{
    return cell(QStringLiteral("select Id||' '||Debut||' '||Fin from Taches where Deleted=0 "
                               "order by Debut desc limit 1"));
}

void EndToEnd::addFavourite(int id, const QString &title, const QString &database)
{
    exec(QStringLiteral("insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Deleted,Title,"
                        "Date_Modif,Origine_Modif) values (%1,-1,-1,-1,0,0,'%2',1,1)")
             .arg(id)
             .arg(title),
         database);
}

void EndToEnd::addEntry(int id, qint64 start, qint64 end, const QString &title)
{
    // "insert or ignore" lets every call make project 32 while only the first one writes it.
    exec(QStringLiteral("insert or ignore into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                        "(32,'Chantier',-1,0,1,1)"));
    exec(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Facture,Deleted,"
                        "Title,Date_Modif,Origine_Modif) values (%1,%2,%3,32,-1,-1,0,0,'%4',%5,1)")
             .arg(id)
             .arg(start)
             .arg(end)
             .arg(title)
             .arg(end != 0 ? end : start));
}

void EndToEnd::startBoth(const QString &favourites, const QStringList &environment)
{
    // Each start has sockets of its own: one left by programs ended before
    // is never taken for theirs.
    const QString again = ++starts > 1 ? QStringLiteral("-%1").arg(starts) : QString();
    mainProgram = std::make_unique<DrivenProgram>(QStringLiteral(ZARVO_DRIVEN), QStringLiteral("main") + again,
                                                  QStringList(), environment);
    ASSERT_TRUE(mainProgram->Ready()) << mainProgram->Output().toStdString();
    trayProgram = std::make_unique<DrivenProgram>(QStringLiteral(TRAY_DRIVEN), QStringLiteral("tray") + again,
                                                  QStringList(), environment);
    ASSERT_TRUE(trayProgram->Ready()) << trayProgram->Output().toStdString();
    // The poll is stopped before the clocks are set, so from here on the main program's writes
    // reach the tray only through its notices.
    ASSERT_EQ(trayProgram->Ask(QStringLiteral("poll-timer off")), QStringLiteral("ok"));
    setClocks(*mainProgram, *trayProgram, now);
    // An empty list skips this wait, for tests with no favourite.
    if (!favourites.isEmpty()) {
        ASSERT_EQ(trayProgram->WaitFor(QStringLiteral("favourites"), favourites), QStringLiteral("ok"));
    }
}

void EndToEnd::startOnRunningReport()
{
    // Entry 98 runs from an hour before now, with end 0; the tray must show it before the main
    // program is held.
    addEntry(98, now - 3600, 0, QStringLiteral("Rapport"));
    ASSERT_NO_FATAL_FAILURE(startBoth());
    ASSERT_EQ(trayProgram->WaitFor(QStringLiteral("last"), QStringLiteral("98 %1 0").arg(now - 3600)),
              QStringLiteral("ok"));
    ASSERT_EQ(mainProgram->Ask(QStringLiteral("hold")), QStringLiteral("ok"));
}

void EndToEnd::setClocks(DrivenProgram &a, DrivenProgram &b, qint64 t)
{
    // A refusal from a stops the test before b is set, and b keeps its old time.
    ASSERT_EQ(a.Ask(QStringLiteral("clock %1").arg(t)), QStringLiteral("ok"));
    ASSERT_EQ(b.Ask(QStringLiteral("clock %1").arg(t)), QStringLiteral("ok"));
}
