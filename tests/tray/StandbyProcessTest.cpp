// Standby between real processes: a running tray on a bus of the test's
// own, told of a sleep and a wake as logind tells it (dbus-send of
// PrepareForSleep), ends the running entry with a record, then runs it
// again after a short pause. Told of the session's end (PrepareForShutdown)
// and killed outright at any step, it leaves what its next start takes up,
// or nothing that start would act on.
#include "CBdD.h"
#include "CUsers.h"
#include "ChildProcess.h"
#include "CmyDataBase.h"
#include "PrivateSessionBus.h"
#include "QStringPrinter.h"
#include "Settings.h"
#include "TrayTestUsers.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Waits are for events, bounded far beyond what a loaded machine needs.
constexpr int Patience = 30000;

class StandbyProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        address = bus.Address();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon is needed";

        const QString folder = MakeTrayTestUsers();
        ASSERT_FALSE(folder.isEmpty());
        path = folder + QStringLiteral("Anne/Zarvo.sdb");
        CBdD made(path);
        ASSERT_TRUE(made.IsOpen());
        start = QDateTime::currentSecsSinceEpoch() - 3600;
        ASSERT_EQ(made.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,"
                                              "IdTauxHoraire,Date_Modif,Origine_Modif,Deleted,Title,Notes) values "
                                              "(101,%1,0,-1,-1,0,-1,%1,1,0,'','')")
                                   .arg(start)),
                  0);
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        env.insert(QStringLiteral("ZARVO_POWER_BUS"), QStringLiteral("session"));
        return env;
    }
    void sleepSignal(bool starting) { logindSignal("PrepareForSleep", starting); }
    void logindSignal(const char *name, bool starting)
    {
        QProcess send;
        send.setProcessEnvironment(environment());
        send.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--type=signal"), QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager.") + QLatin1String(name),
                    starting ? QStringLiteral("boolean:true") : QStringLiteral("boolean:false")});
        ASSERT_TRUE(send.waitForFinished(Patience));
        ASSERT_EQ(send.exitCode(), 0);
    }
    // The next line the tray prints, waited for.
    static QString nextLine(QProcess &process)
    {
        QDeadlineTimer deadline(Patience);
        while (!process.canReadLine() && !deadline.hasExpired() && process.state() != QProcess::NotRunning)
            process.waitForReadyRead(100);
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // What the entries are: "id:start:end" each, by id.
    QString entries() const
    {
        SQLite::CmyDataBase db;
        db.OpenReadOnly(path);
        SQLite::MyTablePtr t = db.Query(u"select group_concat(Id||':'||Debut||':'||Fin, ' ') from "
                                        u"(select * from Taches order by Id)");
        return t.hasRows() ? t->GetCell(0, 0) : QString();
    }
    QString end() const
    {
        SQLite::CmyDataBase db;
        db.OpenReadOnly(path);
        SQLite::MyTablePtr t = db.Query(u"select Fin from Taches where Id=101");
        return t.hasRows() ? t->GetCell(0, 0) : QString();
    }
    // Waits, bounded, until `done` holds.
    static bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(Patience);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    // Entry 101 running alone again, for the next case.
    void runningAlone() const
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"delete from Taches where Id<>101"), 0);
        ASSERT_EQ(db.Execute(u"update Taches set Fin=0 where Id=101"), 0);
    }
    // The record as the tray last wrote it, read afresh.
    static int recordedTask() { return Platform::Settings().getInt(u"Tray", u"StandBy", u"Task", -1); }

    PrivateSessionBus bus;
    QString address;
    QString path;
    qint64 start = 0;
};

} // namespace

// Whatever is planned later, the sleep ends the running entry (a meeting
// planned later today used to leave it running all night), giving way to a
// meeting it ran into: the record names the entry that ran up to the
// sleep, and a quick wake runs that very entry again.
TEST_F(StandbyProcessTest, ASleepEndsTheRunningEntryAndAQuickWakeRunsItAgain)
{
    const struct
    {
        const char *name;
        qint64 meetingStart; // from the entry's start; 0: none
        qint64 meetingEnd;
        bool ranThrough;     // the entry gave way: its time after the meeting is an entry of its own
    } cases[] = {
        {"nothing planned", 0, 0, false},
        {"a meeting planned later today", 3600 + 1800, 3600 + 3600, false},
        {"a meeting the entry ran into", 600, 1200, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(runningAlone());
        if (c.meetingStart != 0) {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,"
                                                "IdTauxHoraire,Date_Modif,Origine_Modif,Deleted,Title,Notes) "
                                                "values (104,%1,%2,-1,-1,0,-1,%1,1,0,'Réunion','')")
                                     .arg(start + c.meetingStart)
                                     .arg(start + c.meetingEnd)),
                      0);
        }
        const QString meeting = c.meetingStart ? QStringLiteral("104:%1:%2").arg(start + c.meetingStart).arg(start + c.meetingEnd)
                                               : QString();
        ChildProcess sleeper{Patience};
        sleeper.Start(QStringLiteral(TRAY_APP_PEER), {},
                      {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + address, QStringLiteral("ZARVO_POWER_BUS=session")});
        ASSERT_EQ(sleeper.Line("its start"), QStringLiteral("first"));

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        sleepSignal(true);
        // The record is written first, then the entry ends.
        ASSERT_TRUE(waitFor([this] { return end() != QStringLiteral("0"); })) << "the entry was not ended";
        // The entry that ran up to the sleep: 101, or its part after the
        // meeting it ran into.
        int taken = 101;
        if (c.ranThrough) {
            EXPECT_EQ(end().toLongLong(), start + c.meetingStart) << "it gave way to the meeting";
            SQLite::CmyDataBase db;
            db.OpenReadOnly(path);
            SQLite::MyTablePtr t = db.Query(QStringLiteral("select Id, Fin from Taches where Debut=%1 and Id<>104")
                                                .arg(start + c.meetingEnd));
            ASSERT_TRUE(t.hasRows()) << "no part after the meeting: " << entries().toStdString();
            taken = t->GetIntAt(0, 0);
            EXPECT_GE(t->GetInt64At(0, 1), before);
        } else {
            EXPECT_GE(end().toLongLong(), before);
        }
        ASSERT_TRUE(waitFor([taken] { return recordedTask() == taken; })) << "no record of " << taken;
        EXPECT_EQ(Platform::Settings().getBinary(u"Tray", u"Standby", u"Time").size(), 8);
        if (!meeting.isEmpty()) {
            EXPECT_TRUE(entries().contains(meeting)) << "the meeting as it was: " << entries().toStdString();
        }

        sleepSignal(false);
        const QString runs = QStringLiteral("select Fin from Taches where Id=%1").arg(taken);
        ASSERT_TRUE(waitFor([&] {
            SQLite::CmyDataBase db;
            db.OpenReadOnly(path);
            SQLite::MyTablePtr t = db.Query(runs);
            return t.hasRows() && t->GetCell(0, 0) == QStringLiteral("0");
        })) << "not run again: " << entries().toStdString();
        // Cleared once the entry runs again: a record is used once.
        EXPECT_TRUE(waitFor([] { return recordedTask() == -1; })) << "the record is kept";
        if (!meeting.isEmpty()) {
            EXPECT_TRUE(entries().contains(meeting)) << "the meeting as it was: " << entries().toStdString();
        }
    }
}

// The session's end kills the tray at some moment after it was told. Cut
// short once the entry has ended, the record is there already and the next
// start takes the entry up; cut short between the record and the end, the
// entry still runs and the next start neither ends it, nor starts a copy,
// nor tells of a failure, however long ago the record says it was.
TEST_F(StandbyProcessTest, ASessionEndCutShortAtEitherStepLeavesWhatTheNextStartTakesUp)
{
    const struct
    {
        const char *name;
        const char *killedAfter;
        qint64 recordAge; // how much older the record is made before the next start
        int actionOnRestart;
    } cases[] = {
        {"killed once the entry ended: taken up again", "ended", 0, 1},
        {"killed between the record and the end", "recorded", 0, 0},
        {"killed between the record and the end, started an hour later", "recorded", 3600, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(runningAlone());
        {
            Platform::Settings settings;
            settings.setInt(u"Tray", u"StandBy", u"Task", -1);
            settings.setInt(u"Tray", u"StandBy", u"User", -1);
            settings.setInt(u"Tray", u"Config", u"ActionOnRestart", c.actionOnRestart);
            settings.sync();
        }
        const QString running = QStringLiteral("101:%1:0").arg(start);

        QProcess ending;
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TRAY_PEER_STOP_AFTER"), QLatin1String(c.killedAfter));
        ending.setProcessEnvironment(env);
        ending.start(QStringLiteral(TRAY_APP_PEER), {});
        ASSERT_EQ(nextLine(ending), QStringLiteral("first"));
        logindSignal("PrepareForShutdown", true);
        ASSERT_EQ(nextLine(ending), QLatin1String(c.killedAfter));
        ending.kill();
        ASSERT_TRUE(ending.waitForFinished(Patience));
        ASSERT_EQ(recordedTask(), 101) << "no record";
        if (c.recordAge != 0) {
            Platform::Settings settings;
            QByteArray time = settings.getBinary(u"Tray", u"Standby", u"Time");
            ASSERT_EQ(time.size(), 8);
            qToLittleEndian<qint64>(qFromLittleEndian<qint64>(time.constData()) - c.recordAge, time.data());
            settings.setBinary(u"Tray", u"Standby", u"Time", time);
            settings.sync();
        }

        // The next start, as the next session starts it.
        QProcess next;
        next.setProcessEnvironment(environment());
        next.start(QStringLiteral(TRAY_APP_PEER), {});
        ASSERT_EQ(nextLine(next), QStringLiteral("first"));
        EXPECT_EQ(entries(), running) << "the entry runs on from its first start, alone";
        EXPECT_EQ(recordedTask(), -1) << "a record is used once";
        next.closeWriteChannel();
        EXPECT_TRUE(next.waitForFinished(Patience));
        EXPECT_EQ(QString::fromUtf8(next.readAllStandardOutput()).trimmed(), QString()) << "a window showed";
    }
}
