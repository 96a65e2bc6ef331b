// A freelancer's day with meetings, both programs running as real
// processes on one database under a clock the test moves: after each act
// the file is read, and every minute worked is booked once, to the task the
// user started.
#include "EndToEndFixture.h"

#include "CBdD.h"
#include "CmyDataBase.h"
#include "PrivateSessionBus.h"
#include "QStringPrinter.h"

#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FreelancerDay : public EndToEnd
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(EndToEnd::SetUp());
        today = QDateTime::fromSecsSinceEpoch(now).date();
        // The day begins before the first task.
        now = at(today, 8, 0);
    }

    static qint64 at(const QDate &day, int h, int m) { return QDateTime(day, QTime(h, m)).toSecsSinceEpoch(); }
    qint64 at(int h, int m) const { return at(today, h, m); }

    // A meeting of project 32 from `from` to `to`, entered at `drawnAt`
    // (before it began) and not touched since.
    void plan(int id, qint64 from, qint64 to, const QString &title, qint64 drawnAt)
    {
        exec(QStringLiteral("insert or ignore into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                            "(32,'Chantier',-1,0,1,1)"));
        exec(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Facture,Deleted,"
                            "Title,Date_Modif,Origine_Modif) values (%1,%2,%3,32,-1,-1,0,0,'%4',%5,1)")
                 .arg(id)
                 .arg(from)
                 .arg(to)
                 .arg(title)
                 .arg(drawnAt));
    }

    // The live entries from `from`'s day on, "hh:mm-hh:mm Title" in order of
    // start ("+1" the next day, "..." for one running).
    QString rows(const QDate &from) const
    {
        SQLite::CmyDataBase db;
        db.OpenReadOnly(path);
        SQLite::MyTablePtr t = db.Query(QStringLiteral("select Debut, Fin, Title from Taches where Deleted=0 and "
                                                       "Debut >= %1 order by Debut, Id")
                                            .arg(at(from, 0, 0)));
        const auto time = [&](qint64 v) {
            const QDateTime d = QDateTime::fromSecsSinceEpoch(v);
            return d.toString(QStringLiteral("hh:mm")) + (d.date() > from ? QStringLiteral("+1") : QString());
        };
        QStringList out;
        for (int r = 0; t && r < t->rowCount(); ++r) {
            const qint64 fin = t->GetInt64At(r, 1);
            out << time(t->GetInt64At(r, 0)) + u'-' + (fin == 0 ? QStringLiteral("...") : time(fin)) + u' '
                    + t->GetCell(r, 2);
        }
        return out.join(QStringLiteral(", "));
    }
    QString rows() const { return rows(today); }

    // The running entry as the probes write it, "ID START 0" (the newest
    // when several run).
    QString running()
    {
        return cell(QStringLiteral("select Id||' '||Debut||' 0' from Taches where Fin=0 and Deleted=0 order by Debut "
                                   "desc limit 1"));
    }

    // The main window's total for `day` once it reads `minutes`, its own
    // timer fired first, as it fires while the clock runs.
    ::testing::AssertionResult dayTotal(const QDate &day, int minutes)
    {
        if (mainProgram->Ask(QStringLiteral("tick")) != u"ok")
            return ::testing::AssertionFailure() << "the main window has no timer";
        const QString answer = mainProgram->WaitFor(QStringLiteral("day-total ") + day.toString(Qt::ISODate),
                                                    QString::number(minutes * 60));
        if (answer == u"ok")
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the day's total reads " << answer.toStdString() << " for "
                                             << minutes << " minutes";
    }

    void setClocks(qint64 t) { EndToEnd::setClocks(*mainProgram, *trayProgram, t); }

    QDate today;
};

} // namespace

// The day of a user who works on "Rapport", a favourite, between meetings
// entered the day before. A meeting 10:00-10:59 ends early: the favourite
// started in the tray at 10:40 ends it then and counts from 10:40, and the
// tray says what it did; Pause at 11:30 stores 10:40-11:30. Paused before
// each meeting planned later and taken up again after it, by the tray or the
// main window, Reprendre runs the task paused, never the meeting that
// passed meanwhile.
TEST_F(FreelancerDay, MeetingsEndedEarlyOrPassedLeaveEveryMinuteOnTheTaskStarted)
{
    const qint64 yesterday = at(today.addDays(-1), 17, 0);
    plan(90, at(10, 0), at(10, 59), QStringLiteral("Point client"), yesterday);
    plan(91, at(13, 0), at(14, 0), QStringLiteral("Revue"), yesterday);
    plan(92, at(15, 0), at(15, 30), QStringLiteral("Appel"), yesterday);
    addFavourite(2, QStringLiteral("Rapport"));
    ASSERT_NO_FATAL_FAILURE(startBoth(QStringLiteral("2")));
    DrivenProgram &main = *mainProgram;
    DrivenProgram &tray = *trayProgram;
    const QString planned = QStringLiteral("13:00-14:00 Revue, 15:00-15:30 Appel");

    // 10:40: the favourite in the tray, the meeting under way.
    setClocks(at(10, 40));
    ASSERT_EQ(tray.Ask(QStringLiteral("click-favourite 2")), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-... Rapport, ") + planned);
    EXPECT_EQ(tray.Ask(QStringLiteral("boxes")),
              QStringLiteral("La tâche « Point client », prévue jusqu'à 10:59, s'arrête à 10:40, à l'heure où la "
                             "nouvelle tâche démarre."));
    const QString task = running();
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), task), QStringLiteral("ok"));
    EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), task), QStringLiteral("ok"));
    setClocks(at(11, 0));
    ASSERT_EQ(tray.Ask(QStringLiteral("poll")), QStringLiteral("ok"));
    EXPECT_EQ(tray.Ask(QStringLiteral("state today")), QStringLiteral("1:00"))
        << "the meeting's 40 minutes and the task's 20";
    EXPECT_TRUE(dayTotal(today, 40 + 20)) << "the meeting's 40 minutes and the task's 20";

    // 11:30: Pause in the tray.
    setClocks(at(11, 30));
    ASSERT_EQ(tray.Ask(QStringLiteral("click %1").arg(TrayTaskButton)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-11:30 Rapport, ") + planned);
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_TRUE(dayTotal(today, 40 + 50));

    // 12:00 Reprendre in the main window; 12:59 Pause in the tray, before
    // the meeting; 14:05 Reprendre in the tray, after it.
    setClocks(at(12, 0));
    ASSERT_EQ(main.Ask(QStringLiteral("trigger %1").arg(MainResume)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-11:30 Rapport, 12:00-... Rapport, ") + planned);
    EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), running()), QStringLiteral("ok"));
    setClocks(at(12, 59));
    ASSERT_EQ(tray.Ask(QStringLiteral("click %1").arg(TrayTaskButton)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-11:30 Rapport, 12:00-12:59 Rapport, ") + planned);
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
    setClocks(at(14, 5));
    ASSERT_EQ(tray.Ask(QStringLiteral("click %1").arg(TrayTaskButton)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-11:30 Rapport, 12:00-12:59 Rapport, "
                                     "13:00-14:00 Revue, 14:05-... Rapport, 15:00-15:30 Appel"));
    EXPECT_EQ(cell(QStringLiteral("select IdProjet from Taches where Fin=0")), QStringLiteral("-1"))
        << "the task's own fields, not the meeting's project";
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), running()), QStringLiteral("ok"));

    // 14:50 Pause in the main window, before the call; 15:35 Reprendre
    // there, after it; 16:00 Pause in the tray.
    const QString resumed = running();
    setClocks(at(14, 50));
    ASSERT_EQ(main.Ask(QStringLiteral("trigger %1").arg(MainPause)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-11:30 Rapport, 12:00-12:59 Rapport, "
                                     "13:00-14:00 Revue, 14:05-14:50 Rapport, 15:00-15:30 Appel"));
    EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), resumed.section(u' ', 0, 1) + QStringLiteral(" %1").arg(at(14, 50))),
              QStringLiteral("ok"));
    setClocks(at(15, 35));
    ASSERT_EQ(main.Ask(QStringLiteral("trigger %1").arg(MainResume)), QStringLiteral("ok"));
    EXPECT_EQ(cell(QStringLiteral("select IdProjet||' '||Title from Taches where Fin=0")),
              QStringLiteral("-1 Rapport"));
    EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), running()), QStringLiteral("ok"));
    setClocks(at(16, 0));
    ASSERT_EQ(tray.Ask(QStringLiteral("click %1").arg(TrayTaskButton)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("10:00-10:40 Point client, 10:40-11:30 Rapport, 12:00-12:59 Rapport, "
                                     "13:00-14:00 Revue, 14:05-14:50 Rapport, 15:00-15:30 Appel, 15:35-16:00 Rapport"));
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_TRUE(dayTotal(today, 40 + 50 + 59 + 60 + 45 + 30 + 25));
    ASSERT_EQ(tray.Ask(QStringLiteral("poll")), QStringLiteral("ok"));
    EXPECT_EQ(tray.Ask(QStringLiteral("state today")), QStringLiteral("5:09"));
    EXPECT_EQ(main.Ask(QStringLiteral("boxes")), QString());
    EXPECT_EQ(main.Ask(QStringLiteral("dialogs")), QString()) << "nothing asked";
}

namespace {

// A round of two entries running side by side: this computer's and a
// device's, started there and brought into the file by a synchronisation
// before the programs start; one is ended by its card in the main window's
// list of running entries, then the other by the tray's button. The rows
// and the main window's day total (in minutes) after each end; the totals
// count the rounds before.
struct tBesideRound
{
    const char *what;
    QTime ours;
    QTime device;
    // When the programs start, both running.
    QTime opened;
    bool cardEndsDevice;
    QTime card;
    QTime tray;
    const char *running;
    const char *afterCard;
    const char *afterTray;
    int totalAtCard;
    int totalAfterTray;
};

const std::vector<tBesideRound> &besideRounds()
{
    static const std::vector<tBesideRound> rounds = {
        {"the device's entry ended first, by its card", QTime(9, 0), QTime(9, 30), QTime(10, 0), true, QTime(11, 30),
         QTime(12, 0), "09:00-... Rapport, 09:30-... Mobile", "09:00-... Rapport, 09:30-11:30 Mobile",
         "09:00-12:00 Rapport, 09:30-11:30 Mobile", 150 + 120, 180 + 120},
        {"this computer's entry ended first, by its card", QTime(13, 0), QTime(13, 30), QTime(14, 0), false,
         QTime(15, 0), QTime(15, 30), "13:00-... Rapport, 13:30-... Mobile", "13:00-15:00 Rapport, 13:30-... Mobile",
         "13:00-15:00 Rapport, 13:30-15:30 Mobile", 300 + 120 + 90, 300 + 120 + 120},
    };
    return rounds;
}

} // namespace

// A device's entry running beside this computer's, ended one after the
// other, in either order: neither loses the time it ran beside the other,
// no start moves, and the main window's day total keeps every minute.
TEST_F(FreelancerDay, EntriesRunningSideBySideEndedOneAfterTheOtherKeepTheirTime)
{
    int ours = 1000;
    int device = 9000;
    for (const tBesideRound &round : besideRounds()) {
        SCOPED_TRACE(round.what);
        const auto time = [&](const QTime &t) { return at(t.hour(), t.minute()); };
        const auto roundRows = [&] {
            const QString all = rows();
            return all.mid(all.indexOf(round.ours.toString(QStringLiteral("hh:mm")) + u'-'));
        };
        // The programs end between rounds; the synchronisation writes the
        // device's entry beside this computer's, and they start again.
        trayProgram.reset();
        mainProgram.reset();
        ++ours;
        ++device;
        const auto insert = [&](int id, const QTime &start, const char *title, int origin) {
            exec(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Facture,Deleted,"
                                "Title,Date_Modif,Origine_Modif) values (%1,%2,0,-1,-1,-1,0,0,'%3',%2,%4)")
                     .arg(id)
                     .arg(time(start))
                     .arg(QString::fromUtf8(title))
                     .arg(origin));
        };
        insert(ours, round.ours, "Rapport", 1);
        insert(device, round.device, "Mobile", 0);
        now = time(round.opened);
        ASSERT_NO_FATAL_FAILURE(startBoth());
        DrivenProgram &main = *mainProgram;
        DrivenProgram &tray = *trayProgram;
        ASSERT_EQ(main.Ask(QStringLiteral("hold")), QStringLiteral("ok"));
        ASSERT_EQ(roundRows(), QString::fromUtf8(round.running));

        // One ends by its card in the main window's list.
        setClocks(time(round.card));
        EXPECT_TRUE(dayTotal(today, round.totalAtCard)) << "both running";
        ASSERT_EQ(main.Ask(QStringLiteral("later trigger %1").arg(MainPause)), QStringLiteral("ok"));
        ASSERT_EQ(main.WaitFor(QStringLiteral("modal"), QStringLiteral("CDlgListEnCours")), QStringLiteral("ok"));
        QStringList cards = main.Ask(QStringLiteral("state cards")).split(u' ');
        cards.sort();
        EXPECT_EQ(cards, (QStringList{QString::number(ours), QString::number(device)}));
        const int ended = round.cardEndsDevice ? device : ours;
        ASSERT_EQ(main.Ask(QStringLiteral("click-card %1").arg(ended)), QStringLiteral("ok"));
        ASSERT_EQ(main.WaitFor(QStringLiteral("modal"), QStringLiteral("none")), QStringLiteral("ok"));
        EXPECT_EQ(roundRows(), QString::fromUtf8(round.afterCard));
        EXPECT_TRUE(dayTotal(today, round.totalAtCard)) << "one ended by its card";
        const QString other = cell(QStringLiteral("select Id||' '||Debut||' 0' from Taches where Fin=0"));
        EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), other), QStringLiteral("ok")) << "the one still running";

        // The other by the tray's button.
        setClocks(time(round.tray));
        ASSERT_EQ(tray.Ask(QStringLiteral("click %1").arg(TrayTaskButton)), QStringLiteral("ok"));
        EXPECT_EQ(roundRows(), QString::fromUtf8(round.afterTray));
        EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
        EXPECT_TRUE(dayTotal(today, round.totalAfterTray)) << "both ended";
        EXPECT_EQ(main.Ask(QStringLiteral("boxes")), QString());
        EXPECT_EQ(tray.Ask(QStringLiteral("boxes")), QString());
    }
}

// A task runs; a meeting planned the day before is under way when the lid
// closes for three minutes (the standby told as logind tells it): the stop
// gives way to the meeting, the quick wake runs the task again in both
// programs, and after the meeting the task still counts.
TEST_F(FreelancerDay, AShortStandbyDuringAMeetingGivesTheTaskBackAtTheWake)
{
    PrivateSessionBus bus;
    if (bus.Address().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const auto sleep = [&bus](bool starting) {
        QProcess send;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
        send.setProcessEnvironment(env);
        send.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager.PrepareForSleep"),
                    starting ? QStringLiteral("boolean:true") : QStringLiteral("boolean:false")});
        return send.waitForFinished(DrivenProgram::Patience) && send.exitCode() == 0;
    };
    plan(90, at(10, 0), at(11, 0), QStringLiteral("Point client"), at(today.addDays(-1), 17, 0));
    addFavourite(2, QStringLiteral("Rapport"));
    ASSERT_NO_FATAL_FAILURE(startBoth(QStringLiteral("2"),
                                      {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + bus.Address(),
                                       QStringLiteral("ZARVO_POWER_BUS=session")}));
    DrivenProgram &main = *mainProgram;
    DrivenProgram &tray = *trayProgram;

    setClocks(at(9, 0));
    ASSERT_EQ(tray.Ask(QStringLiteral("click-favourite 2")), QStringLiteral("ok"));
    const QString task = running();
    EXPECT_EQ(rows(), QStringLiteral("09:00-... Rapport, 10:00-11:00 Point client"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("running"), task), QStringLiteral("ok"));

    // 10:20, the meeting under way: the lid closes.
    setClocks(at(10, 20));
    ASSERT_TRUE(sleep(true));
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("09:00-10:00 Rapport, 10:00-11:00 Point client"));

    // 10:23: it opens again.
    setClocks(at(10, 23));
    ASSERT_TRUE(sleep(false));
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), task), QStringLiteral("ok"));
    EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), task), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("09:00-... Rapport, 10:00-11:00 Point client"));
    setClocks(at(10, 30));
    EXPECT_TRUE(dayTotal(today, 60 + 30)) << "the task up to the meeting, the meeting up to now";

    // 11:30, after the meeting: Pause in the tray.
    setClocks(at(11, 30));
    ASSERT_EQ(tray.Ask(QStringLiteral("click %1").arg(TrayTaskButton)), QStringLiteral("ok"));
    EXPECT_EQ(rows(), QStringLiteral("09:00-10:00 Rapport, 10:00-11:00 Point client, 11:00-11:30 Rapport"));
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_TRUE(dayTotal(today, 60 + 60 + 30));
    EXPECT_EQ(main.Ask(QStringLiteral("boxes")), QString());
    EXPECT_EQ(tray.Ask(QStringLiteral("boxes")), QString());
}

// A task started from the tray at 09:15 ran through a meeting 14:00-15:00
// and was left running overnight. The next morning the user opens it in the
// main window's entry dialog, types the end, 18:00 the day before, and
// clicks OK: the question that follows has the split chosen, and Return
// takes it. The task keeps 09:15-14:00 and 15:00-18:00, the meeting stays
// as planned, the tray takes the task up as the entry last worked, and one
// undo gives back the task running.
TEST_F(FreelancerDay, AForgottenStopTypedTheNextMorningSplitsTheTaskAroundTheMeeting)
{
    const QDate yesterday = today.addDays(-1);
    plan(90, at(yesterday, 14, 0), at(yesterday, 15, 0), QStringLiteral("Point client"),
         at(yesterday.addDays(-1), 17, 0));
    // A favourite of project 32, which the entry dialog needs for OK.
    exec(QStringLiteral("insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Deleted,Title,Date_Modif,"
                        "Origine_Modif) values (2,32,-1,-1,0,0,'Rapport',1,1)"));
    now = at(yesterday, 9, 0);
    ASSERT_NO_FATAL_FAILURE(startBoth(QStringLiteral("2")));
    DrivenProgram &main = *mainProgram;
    DrivenProgram &tray = *trayProgram;

    setClocks(at(yesterday, 9, 15));
    ASSERT_EQ(tray.Ask(QStringLiteral("click-favourite 2")), QStringLiteral("ok"));
    const QString task = running();
    const QString id = task.section(u' ', 0, 0);
    EXPECT_EQ(rows(yesterday), QStringLiteral("09:15-... Rapport, 14:00-15:00 Point client"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("running"), task), QStringLiteral("ok"));

    // The next morning.
    setClocks(at(8, 30));
    ASSERT_EQ(main.Ask(QStringLiteral("hold")), QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("later edit-entry ") + id), QStringLiteral("ok"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("modal"), QStringLiteral("CDlgTask")), QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("click 1174")), QStringLiteral("ok")) << "an end";
    ASSERT_EQ(main.Ask(QStringLiteral("type 1172 ") + yesterday.toString(QStringLiteral("dd/MM/yyyy"))),
              QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("type 1171 18:00:00")), QStringLiteral("ok"));
    ASSERT_EQ(main.Ask(QStringLiteral("later click 1")), QStringLiteral("ok"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("modal"), QStringLiteral("CDlgInsertion")), QStringLiteral("ok"));
    EXPECT_EQ(rows(yesterday), QStringLiteral("09:15-... Rapport, 14:00-15:00 Point client")) << "nothing written yet";
    ASSERT_EQ(main.Ask(QStringLiteral("press Return")), QStringLiteral("ok"));
    ASSERT_EQ(main.WaitFor(QStringLiteral("modal"), QStringLiteral("none")), QStringLiteral("ok"));
    EXPECT_EQ(rows(yesterday),
              QStringLiteral("09:15-14:00 Rapport, 14:00-15:00 Point client, 15:00-18:00 Rapport"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Deleted=0 and Title='Rapport' and IdProjet=32")),
              QStringLiteral("2"))
        << "both parts carry the task's fields";
    EXPECT_EQ(cell(QStringLiteral("select Debut||' '||Fin||' '||Date_Modif from Taches where Id=90")),
              QStringLiteral("%1 %2 %3")
                  .arg(at(yesterday, 14, 0))
                  .arg(at(yesterday, 15, 0))
                  .arg(at(yesterday.addDays(-1), 17, 0)))
        << "the meeting untouched";
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), QStringLiteral("none")), QStringLiteral("ok"));
    const QString lastPart = cell(QStringLiteral("select Id||' '||Debut||' '||Fin from Taches where Deleted=0 and "
                                                 "Debut=%1")
                                      .arg(at(yesterday, 15, 0)));
    EXPECT_EQ(tray.WaitFor(QStringLiteral("last"), lastPart), QStringLiteral("ok"));

    // One undo step gives the task back as it was, running.
    ASSERT_EQ(main.Ask(QStringLiteral("trigger %1").arg(MainUndo)), QStringLiteral("ok"));
    EXPECT_EQ(rows(yesterday), QStringLiteral("09:15-... Rapport, 14:00-15:00 Point client"));
    EXPECT_EQ(main.WaitFor(QStringLiteral("running"), task), QStringLiteral("ok"));
    EXPECT_EQ(main.Ask(QStringLiteral("boxes")), QString());
    EXPECT_EQ(tray.Ask(QStringLiteral("boxes")), QString());
}
