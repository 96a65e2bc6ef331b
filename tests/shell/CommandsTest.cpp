// The application's commands on a real frame and real databases.
#include "AppFixture.h"
#include "CAnnulation.h"
#include "CCommandRules.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CMainFrame.h"
#include "CMyMFCToolBarDateTimeCtrl.h"
#include "CDlgListEnCours.h"
#include "CListeTache.h"
#include "CProjectStore.h"
#include "CmyDataBase.h"
#include "DialogAnswers.h"
#include "EntryDialogServices.h"
#include "MeetingsRanInto.h"
#include "TimeEntryWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

namespace {

using Decision = CCommandRules::StartDecision;
using Pause = CCommandRules::PauseDecision;

// Fixture on the real main frame and Anne's real database, with the clock fixed at Now. Unlike the
// calendar tests, no start-up hook opens a calendar window.
class CommandsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(Now);
        anne = addUser(QStringLiteral("Anne"));
        ASSERT_TRUE(app->InitInstance()); // the real main frame
        clearBoxes();
    }
    QAction *command(int id) const { return app->MainFrame()->Commands().Action(id); }
    static QString cell(QStringView sql)
    {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(sql);
        return t.hasRows() ? t->GetCell(0, 0) : QStringLiteral("<none>");
    }
    static void exec(QStringView sql)
    {
        CBdD db;
        // A failing ASSERT here returns only from exec; the test goes on with the failure
        // recorded.
        ASSERT_EQ(db.Execute(sql), 0) << sql.toString().toStdString();
    }
    static void putEntry(int id, qint64 start, qint64 end)
    {
        // Written directly with an explicit id and -1 for project, activity and rate, so the row
        // gets no undo step and sends no write notice.
        exec(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Facture,Deleted,"
                            "Title,Notes,Date_Modif,Origine_Modif) values (%1,%2,%3,-1,-1,-1,0,0,'t','',0,2)")
                 .arg(id)
                 .arg(start)
                 .arg(end));
    }

    static constexpr qint64 Now = 1709629200; // Tuesday 5 March 2024, 10:00 in Paris
    int anne = -1;
};

} // namespace

TEST(CommandRulesTest, MonthStepsKeepTheDayWhereTheMonthHasIt)
{
    const struct
    {
        QDate from;
        int direction;
        QDate to;
    } cases[] = {
        {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)}, {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), -1, QDate(2023, 2, 28)}, {QDate(2024, 3, 31), -1, QDate(2024, 2, 29)},
        {QDate(2024, 1, 15), -1, QDate(2023, 12, 15)}, {QDate(2023, 12, 31), 1, QDate(2024, 1, 31)},
        {QDate(2024, 5, 31), 1, QDate(2024, 6, 30)},  {QDate(2024, 7, 10), 1, QDate(2024, 8, 10)},
    };
    // MonthStep keeps the day of month and clamps it to the target month's last day: 31 January
    // 2023 gives 28 February, in 2024 it gives 29 February, and 31 December steps into 31 January
    // of the next year.
    for (const auto &c : cases)
        EXPECT_EQ(CCommandRules::MonthStep(c.from, c.direction), c.to) << c.from.toString().toStdString();
}

TEST(CommandRulesTest, AStartIsSavedOnlyWhenNothingStandsInItsWay)
{
    // A meeting under way stands in no start's way: the start ends it there
    // (CBdD::SaveTimeEntry), in both programs alike.
    const qint64 t = 1000;
    const struct
    {
        int running;
        qint64 runningStart;
        bool failed;
        Decision decision;
    } cases[] = {
        {-1, 0, false, Decision::Save},      {0, 0, false, Decision::Save},
        {1, t - 60, false, Decision::Save},  {1, t, false, Decision::Dialog},
        {1, t + 60, false, Decision::Dialog}, {2, t - 60, false, Decision::Dialog},
        {CBdD::ReadFailed, 0, false, Decision::ReadFailed}, {0, 0, true, Decision::ReadFailed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CCommandRules::DecideStart(c.running, c.runningStart, t, c.failed), c.decision)
            << c.running << " " << c.runningStart;
    const struct
    {
        int running;
        qint64 start;
        Pause decision;
    } pauses[] = {{1, t - 1, Pause::Stop}, {1, t, Pause::Dialog}, {1, t + 5, Pause::Dialog}, {0, 0, Pause::List},
                  {-1, 0, Pause::List},    {2, 0, Pause::List},   {CBdD::ReadFailed, 0, Pause::ReadFailed}};
    for (const auto &p : pauses)
        EXPECT_EQ(CCommandRules::DecidePause(p.running, p.start, t), p.decision) << p.running << " " << p.start;
}

TEST(CommandRulesTest, OptionsPagesAndTheirStartPage)
{
    using P = CCommandRules::OptionsPage;
    const QList<P> withGeneral = {P::General, P::Display, P::DaysOff, P::Formats, P::Folders, P::Network,
                                  P::Backups, P::Reports, P::Forecast, P::Grid,   P::Misc};
    for (int languages : {1, 2}) {
        QList<P> pages;
        for (const auto &e : CCommandRules::OptionsPages(languages))
            pages << e.page;
        // With more than one language the list starts with General; with one it is the same list
        // without it.
        EXPECT_EQ(pages, languages > 1 ? withGeneral : withGeneral.mid(1)) << languages;
        const QList<P> wanted = {P::General, P::Display, P::DaysOff, P::Folders, P::Network, P::Backups,
                                 P::Reports, P::Forecast, P::Misc,   P::Grid};
        for (int start = 0; start <= 10; ++start) {
            const int index = CCommandRules::OptionsStartIndex(start, languages);
            // Start values 1 to 9 name pages in the order of wanted, which differs from the list
            // order; 0 and 10 fall back to the first page. Example: start 3 is Folders, at index 4
            // with two languages and index 3 with one.
            const P expected = start >= 1 && start <= 9 ? wanted.at(start) : pages.first();
            EXPECT_EQ(pages.at(index), expected) << languages << " languages, start " << start;
        }
    }
    // With one language, the first page is Display, captioned "Affichage".
    EXPECT_EQ(CCommandRules::OptionsPages(1).first().caption, QStringLiteral("Affichage"));
}

TEST_F(CommandsTest, AStartEndsTheRunningEntryAndTouchesTheFavouriteInOneCommitAndOneUndo)
{
    putEntry(101, Now - 3600, 0);
    // Favourite 5 with Ordre 7. The start is expected to set Ordre to now, in the same commit as
    // the entries.
    exec(u"insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,Origine_Modif,Deleted,Title) "
         u"values (5,-1,-1,-1,7,0,2,0,'Réunion')");
    app->Annulation().Reset();
    int commits = 0;
    {
        const CBdD open; // the connection the start borrows
        ASSERT_TRUE(open.IsOpen());
        // The hook counts every commit on the handle that the start uses. Returning 0 lets each
        // commit proceed, since a non-zero return from an SQLite commit hook turns the commit into
        // a rollback.
        sqlite3_commit_hook(open.Connection()->Handle(), [](void *n) { return ++*static_cast<int *>(n), 0; },
                            &commits);
        ASSERT_TRUE(app->StartFavoriteOrRecent(5, true, false));
        // The hook is removed while the handle is still open, before `open` goes out of scope.
        sqlite3_commit_hook(open.Connection()->Handle(), nullptr, nullptr);
    }
    // One commit for ending entry 101, inserting the favourite's running entry and updating Ordre.
    EXPECT_EQ(commits, 1) << "the entry and the favourite's order land together";
    EXPECT_EQ(cell(u"select Fin from Taches where Id=101"), QString::number(Now));
    EXPECT_EQ(cell(u"select count(*) from Taches where Fin=0 and Deleted=0 and Title='Réunion'"), QStringLiteral("1"));
    EXPECT_EQ(cell(u"select Ordre from Favoris where Id=5"), QString::number(Now));
    EXPECT_TRUE(command(32942)->isEnabled());

    // One undo puts back all three changes: 101 running again, the new row gone, and Ordre back at
    // 7.
    app->OnUndo();
    EXPECT_EQ(cell(u"select Fin from Taches where Id=101"), QStringLiteral("0"));
    EXPECT_EQ(cell(u"select count(*) from Taches where Deleted=0"), QStringLiteral("1"));
    EXPECT_EQ(cell(u"select Ordre from Favoris where Id=5"), QStringLiteral("7"));
    EXPECT_FALSE(command(32942)->isEnabled());
    EXPECT_TRUE(command(32943)->isEnabled());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CommandsTest, StartsThatNeedTheEntryDialogWriteNothingWithoutIt)
{
    const struct
    {
        const char *what;
        QList<std::pair<qint64, qint64>> entries;
    } cases[] = {
        {"two running", {{Now - 600, 0}, {Now - 300, 0}}},
        {"one running that starts later", {{Now + 600, 0}}},
    };
    // Each case starts from an empty table, with ids from 200 upward.
    for (const auto &c : cases) {
        exec(u"delete from Taches");
        int id = 200;
        for (const auto &[start, end] : c.entries)
            putEntry(id++, start, end);
        const QString before = cell(u"select group_concat(Id||':'||Fin) from Taches");
        QList<tTacheFull> asked;
        // With no entry dialog registered, the start writes nothing and reports failure.
        app->Windows().entryDialog = {};
        EXPECT_FALSE(app->StartActivityTask(-1)) << c.what;
        EXPECT_EQ(cell(u"select group_concat(Id||':'||Fin) from Taches"), before) << c.what;
        // A dialog that declines is opened once, on an entry starting now, and still nothing is
        // written.
        app->Windows().entryDialog = [&asked](tTacheFull &entry, const tTacheFull *) {
            asked << entry;
            return false;
        };
        EXPECT_FALSE(app->StartActivityTask(-1)) << c.what;
        ASSERT_EQ(asked.size(), 1) << c.what;
        EXPECT_EQ(asked.front().Debut, Now);
        EXPECT_EQ(cell(u"select group_concat(Id||':'||Fin) from Taches"), before) << c.what;
    }
    // An entry planned later than now is not met by a start now: the task
    // starts at once and the planned entry stays as it is.
    exec(u"delete from Taches");
    // Planned from 10:10 to 10:20, after now.
    putEntry(200, Now + 600, Now + 1200);
    app->Windows().entryDialog = {};
    EXPECT_TRUE(app->StartActivityTask(-1));
    EXPECT_EQ(cell(u"select group_concat(Id||':'||Debut||':'||Fin) from Taches"),
              QStringLiteral("101:%1:0,200:%2:%3").arg(Now).arg(Now + 600).arg(Now + 1200));
    EXPECT_TRUE(boxes().empty());
    // An entry in progress at the start (a meeting that ended early) needs
    // no dialog either: it ends where the task starts, as the tray's start
    // ends it, and the user is told so. One undo puts it back.
    answers->AnswerNotices();
    exec(u"delete from Taches");
    // In progress from 9:50 to 10:10 at the 10:00 start.
    putEntry(200, Now - 600, Now + 600);
    app->Annulation().Reset();
    EXPECT_TRUE(app->StartActivityTask(-1));
    EXPECT_EQ(cell(u"select group_concat(Id||':'||Debut||':'||Fin) from (select * from Taches where Deleted=0 "
                   u"order by Id)"),
              QStringLiteral("104:%2:0,200:%1:%2").arg(Now - 600).arg(Now));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front().text, QStringLiteral("La tâche « t », prévue jusqu'à 10:10, s'arrête à 10:00, à l'heure "
                                                   "où la nouvelle tâche démarre."));
    // A single undo returns 200 to its 10:10 end and takes the new row away.
    app->OnUndo();
    EXPECT_EQ(cell(u"select group_concat(Id||':'||Debut||':'||Fin) from Taches where Deleted=0"),
              QStringLiteral("200:%1:%2").arg(Now - 600).arg(Now + 600));
}

TEST_F(CommandsTest, PauseEndsTheOneRunningEntryOrOffersTheList)
{
    answers->AnswerNotices();
    int lists = 0;
    // Counts openings of the running-entries list; returning false declines it.
    app->Windows().runningEntries = [&lists] {
        ++lists;
        return false;
    };
    EXPECT_FALSE(command(32921)->isEnabled()); // nothing runs
    EXPECT_FALSE(command(32920)->isEnabled()); // nor was anything worked
    // With nothing running, Pause opens the list, empty here, and returns false.
    EXPECT_FALSE(app->OnPause());
    EXPECT_EQ(lists, 1); // the (empty) list

    putEntry(300, Now - 900, 0);
    app->UpdateCommandStates();
    EXPECT_TRUE(command(32921)->isEnabled());
    // 32920 stays greyed: an entry running since 9:45 has not yet been stopped, so nothing worked
    // is there to take up.
    EXPECT_FALSE(command(32920)->isEnabled());
    ASSERT_TRUE(app->OnPause());
    EXPECT_EQ(cell(u"select Fin from Taches where Id=300"), QString::number(Now));
    EXPECT_FALSE(command(32921)->isEnabled());

    // Resume starts the last entry's task again, now.
    ASSERT_TRUE(app->OnResume());
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Fin=0 and Debut=%1").arg(Now)), QStringLiteral("1"));

    // A read that fails says so and changes nothing.
    exec(u"alter table Taches rename to Ailleurs");
    EXPECT_FALSE(app->OnPause());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Erreur lors de l'écriture dans la base de données."));
    EXPECT_FALSE(app->StartActivityTask(-1));
    // The failed start adds a second box, and neither call opens the list again.
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(lists, 1);
}

// The main window's Pause at 12:00 stops the task running since 09:30 as it
// stops it wherever it ran into meetings planned inside its time: the task
// keeps its time up to the first meeting and each free stretch after one is
// a part of its own with the task's project, activity, rate, invoiced mark,
// title and notes; the meetings stay as they were, no two rows cover the
// same time (a meeting nested in another, or meetings back to back, too),
// and one Annuler puts every row back, the task running again.
TEST_F(CommandsTest, PauseGivesWayToTheMeetingsTheTaskRanIntoAndOneUndoPutsItBack)
{
    const QDate day(2024, 3, 5);
    const QString path = databaseOf(QStringLiteral("Anne"));
    // Every case pauses at 12:00, Tuesday 5 March, on Anne's file.
    Platform::Clock::setFixedNow(MeetingsRanInto::At(day, QTime(12, 0)));
    for (const MeetingsRanInto::Case &c : MeetingsRanInto::Cases()) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(MeetingsRanInto::Put(path, day, c));
        app->Annulation().Reset();
        app->UpdateCommandStates();
        // The rows are captured after Put and before the pause, so the undo can be compared
        // against them exactly.
        const QString before = MeetingsRanInto::Rows(path);
        const QString meetings = MeetingsRanInto::MeetingRows(path);
        ASSERT_TRUE(command(32921)->isEnabled());

        command(32921)->trigger();
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(MeetingsRanInto::Parts(path), c.parts);
        EXPECT_EQ(MeetingsRanInto::MeetingRows(path), meetings);
        // An empty string from Faults is expected after every pause.
        EXPECT_EQ(MeetingsRanInto::Faults(path), QString());
        EXPECT_FALSE(command(32921)->isEnabled());

        ASSERT_TRUE(command(32942)->isEnabled());
        command(32942)->trigger();
        EXPECT_EQ(MeetingsRanInto::Rows(path), before);
        EXPECT_TRUE(command(32921)->isEnabled());
        // One undo left nothing more to undo: the pause was a single step.
        EXPECT_FALSE(app->Annulation().CanUndo());
        clearBoxes();
    }
}

// The walks among entries run side by side and meetings, by the main
// window's commands: Pause (with several running, the list of running
// entries: "Terminer toutes les tâches", or the card of the one ended
// alone), a favourite's start and Reprendre. After each step the rows are
// the walk's, nothing covers another row's time, and the user was told
// what the walk says and nothing else.
TEST_F(CommandsTest, WalksAmongEntriesRunSideBySideAndMeetingsBookEveryMinuteOnce)
{
    const QDate day(2024, 3, 5);
    const QString path = databaseOf(QStringLiteral("Anne"));
    // Registers the application's real entry windows, so Pause's list is the real dialog that
    // DialogAnswers answers.
    RegisterTimeEntryWindows(*app);
    // Any route through the entry dialog fails the test; every step of a walk must complete
    // without it.
    app->Windows().entryDialog = [](tTacheFull &, const tTacheFull *) {
        ADD_FAILURE() << "no step of a walk goes through the entry dialog";
        return false;
    };
    answers->AnswerNotices();
    const auto running = [] { return cell(u"select count(*) from Taches where Deleted=0 and Fin=0").toInt(); };
    for (const MeetingsRanInto::Walk &w : MeetingsRanInto::Walks()) {
        SCOPED_TRACE(w.what);
        ASSERT_NO_FATAL_FAILURE(MeetingsRanInto::Put(path, day, w));
        app->Annulation().Reset();
        for (const MeetingsRanInto::Step &s : w.steps) {
            SCOPED_TRACE(s.at.toString(QStringLiteral("hh:mm")).toStdString());
            Platform::Clock::setFixedNow(MeetingsRanInto::At(day, s.at));
            app->UpdateCommandStates();
            clearBoxes();
            DialogAnswers<CDlgListEnCours> list;
            // Counted before the step: Pause opens the list only when more than one entry runs.
            const bool several = running() > 1;
            switch (s.act) {
            case MeetingsRanInto::Act::Pause:
                list.Push([](CDlgListEnCours &dialog) {
                    // Ends every running entry at once from the list.
                    QTest::mouseClick(static_cast<QAbstractButton *>(dialog.Control(CDlgListEnCours::IdEndAll)),
                                      Qt::LeftButton);
                    return dialog.result();
                });
                ASSERT_TRUE(command(32921)->isEnabled());
                command(32921)->trigger();
                EXPECT_EQ(list.Asked(), several ? 1 : 0);
                break;
            case MeetingsRanInto::Act::EndOne:
                ASSERT_TRUE(several);
                list.Push([&s](CDlgListEnCours &dialog) {
                    const std::vector<tRunningCard> cards = dialog.List()->Cards();
                    int index = -1;
                    // Finds the card for the step's entry; its position in the list decides where
                    // to click.
                    for (size_t i = 0; i < cards.size(); ++i) {
                        if (cards[i].id == s.entry)
                            index = int(i);
                    }
                    EXPECT_NE(index, -1) << "no card for " << s.entry;
                    // Sized to five card pitches, so a card among the first five is on screen. The
                    // click goes 20 pixels into card `index`: with a pitch of 60, card 2 is
                    // clicked at y = 140.
                    dialog.List()->resize(400, 5 * CListeTache::CardPitch);
                    QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {},
                                      QPoint(40, index * CListeTache::CardPitch + 20));
                    return dialog.result();
                });
                ASSERT_TRUE(command(32921)->isEnabled());
                command(32921)->trigger();
                EXPECT_EQ(list.Asked(), 1);
                break;
            case MeetingsRanInto::Act::StartFavourite:
                EXPECT_TRUE(app->StartFavoriteOrRecent(MeetingsRanInto::FavouriteId, true, false));
                break;
            case MeetingsRanInto::Act::Resume:
                ASSERT_TRUE(command(32920)->isEnabled());
                command(32920)->trigger();
                break;
            }
            EXPECT_EQ(MeetingsRanInto::Parts(path), QString::fromUtf8(s.parts));
            EXPECT_EQ(MeetingsRanInto::MeetingTimes(path), QString::fromUtf8(s.meetings));
            EXPECT_EQ(MeetingsRanInto::Faults(path), QString());
            // Each walk runs to its end whatever an earlier one met.
            const std::vector<Box> told = boxes();
            // An empty told string means the user must have been told nothing at this step.
            if (*s.told) {
                EXPECT_EQ(told.size(), 1u);
                EXPECT_EQ(told.empty() ? QString() : told.front().text, QString::fromUtf8(s.told));
            } else {
                EXPECT_TRUE(told.empty()) << told.front().text.toStdString();
            }
        }
    }
    // Both hooks are cleared so later tests do not inherit the failing dialog or the registered
    // services.
    app->Windows().entryDialog = {};
    EntryDialogServices::Registered() = EntryDialogServices();
}

// Reprendre takes up the task in hand, the entry last worked: never a
// meeting planned ahead (which ends last of all), today, tomorrow or next
// week, with its other project and rate.
TEST_F(CommandsTest, ResumeTakesUpTheEntryLastWorkedNeverOnePlannedAhead)
{
    const qint64 hour = 3600;
    // The entry worked (project 5, rate 7), stopped at its end, and the
    // meetings (project 6, rate 8), drawn the day before, ids from 500 up.
    const auto put = [](int id, qint64 start, qint64 end, int project, int rate, const char *title, qint64 stamp) {
        exec(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Facture,Deleted,"
                            "Title,Notes,Date_Modif,Origine_Modif) values (%1,%2,%3,%4,-1,%5,0,0,'%6','',%7,2)")
                 .arg(id)
                 .arg(start)
                 .arg(end)
                 .arg(project)
                 .arg(rate)
                 .arg(QString::fromUtf8(title))
                 .arg(stamp));
    };
    const auto worked = [&](int id, qint64 start, qint64 end, const char *title) {
        // A worked entry is stamped at its own end.
        put(id, start, end, 5, 7, title, end);
    };
    const auto meeting = [&](int id, qint64 start, qint64 end, const char *title) {
        // A meeting is stamped a day before now, as if drawn the day before.
        put(id, start, end, 6, 8, title, Now - 24 * hour);
    };
    // The test cases. The fifth and sixth have the same times and differ only in the meeting's
    // stamp: Now - 300, later than the report's stamp at Now - hour, makes the meeting the entry
    // last worked.
    struct Case
    {
        const char *what;
        std::function<void()> rows;
        const char *resumed; // "title project rate" of the entry started; "" for none
        bool cut;            // a meeting in progress ends at the start, and the user is told
    };
    const Case cases[] = {
        {"a meeting later today",
         [&] { worked(500, Now - 2 * hour, Now - hour, "Rapport"); meeting(501, Now + hour, Now + 2 * hour, "Réunion"); },
         "Rapport 5 7", false},
        {"a meeting tomorrow",
         [&] { worked(500, Now - 2 * hour, Now - hour, "Rapport"); meeting(501, Now + 24 * hour, Now + 25 * hour, "Réunion demain"); },
         "Rapport 5 7", false},
        {"a meeting next week",
         [&] { worked(500, Now - 2 * hour, Now - hour, "Rapport"); meeting(501, Now + 168 * hour, Now + 169 * hour, "Réunion lundi"); },
         "Rapport 5 7", false},
        {"a meeting in progress: it ends at the start",
         [&] { worked(500, Now - 2 * hour, Now - hour, "Rapport"); meeting(501, Now - 600, Now + 600, "Réunion"); },
         "Rapport 5 7", true},
        {"a meeting drawn ahead that merely passed: paused before it, Reprendre after it",
         [&] { worked(500, Now - 2 * hour, Now - hour, "Rapport"); meeting(501, Now - 1800, Now - 600, "Réunion"); },
         "Rapport 5 7", false},
        {"a meeting over since whose end the user corrected after it: it was the last worked",
         [&] {
             worked(500, Now - 2 * hour, Now - hour, "Rapport");
             put(501, Now - 1800, Now - 600, 6, 8, "Réunion", Now - 300);
         },
         "Réunion 6 8", false},
        {"only meetings ahead: nothing to take up",
         [&] { meeting(501, Now + hour, Now + 2 * hour, "Réunion"); }, "", false},
        {"only a meeting drawn ahead that passed: nothing to take up",
         [&] { meeting(501, Now - 1800, Now - 600, "Réunion"); }, "", false},
    };
    // The projects and rates they are booked to are live: a copy of an
    // entry booked to a record no row has would start nothing.
    answers->AnswerNotices();
    // Live rows for projects 5 and 6 and rates 7 and 8, so that starting a copy of either booking
    // succeeds.
    exec(u"insert into Projets (Id,Nom,Parent,Deleted) values (5,'Interne',-1,0)");
    exec(u"insert into Projets (Id,Nom,Parent,Deleted) values (6,'Client',-1,0)");
    exec(u"insert into TauxHoraire (Id,Nom,Valeur,Deleted) values (7,'Normal',50,0)");
    exec(u"insert into TauxHoraire (Id,Nom,Valeur,Deleted) values (8,'Conseil',90,0)");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"delete from Taches");
        c.rows();
        app->UpdateCommandStates();
        EXPECT_FALSE(command(32921)->isEnabled());
        // Reprendre is enabled exactly when some entry is expected to be taken up.
        EXPECT_EQ(command(32920)->isEnabled(), *c.resumed != 0);
        app->Windows().entryDialog = [](tTacheFull &, const tTacheFull *) {
            ADD_FAILURE() << "a start now goes through no dialog";
            return false;
        };
        clearBoxes();
        EXPECT_EQ(app->OnResume(), *c.resumed != 0);
        const QString started = cell(
            QStringLiteral("select Title||' '||IdProjet||' '||IdTauxHoraire from Taches where Fin=0 and Debut=%1")
                .arg(Now));
        EXPECT_EQ(started, *c.resumed ? QString::fromUtf8(c.resumed) : QStringLiteral("<none>"));
        if (c.cut) {
            // The meeting in progress ends at 10:00, where the resumed task starts.
            EXPECT_EQ(cell(u"select Fin from Taches where Id = 501 and Deleted=0"), QString::number(Now))
                << "the meeting ends where the task starts";
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_TRUE(boxes().front().text.contains(QStringLiteral("« Réunion »")))
                << boxes().front().text.toStdString();
        } else {
            // In every other case the meeting still stands, with its end set.
            EXPECT_EQ(cell(u"select count(*) from Taches where Id = 501 and Deleted=0 and Fin <> 0"),
                      QStringLiteral("1"))
                << "the meeting as it was";
            EXPECT_TRUE(boxes().empty());
        }
    }
    app->Windows().entryDialog = {};
}

TEST_F(CommandsTest, CommandsFollowTheirOpenersAndTheHistory)
{
    EXPECT_FALSE(command(32942)->isEnabled());
    EXPECT_FALSE(command(32943)->isEnabled());
    // The views need the calendar window: none checked, all greyed.
    for (int id : {32800, 32801, 32802}) {
        EXPECT_FALSE(command(id)->isEnabled()) << id;
        EXPECT_FALSE(command(id)->isChecked()) << id;
    }
    EXPECT_FALSE(command(32796)->isEnabled());
    QList<int> asked;
    // Records the start index and the page count the options command asks for.
    app->Windows().options = [&asked](const CZarvoWinApp::OptionsRequest &request) {
        asked << request.startIndex << int(request.pages.size());
        return true;
    };
    app->UpdateCommandStates();
    EXPECT_TRUE(command(32796)->isEnabled());
    command(32796)->trigger();
    // Start index 0 and 10 pages, the number OptionsPages gives for one language.
    EXPECT_EQ(asked, (QList<int>{0, 10}));

    // After a synchronisation neither undo nor redo is offered.
    putEntry(400, Now - 60, 0);
    {
        CBdD db;
        // A stop through CBdD creates an undo step, which enables 32942 below.
        ASSERT_TRUE(db.StopTimeEntry(400, Now));
    }
    app->UpdateCommandStates();
    EXPECT_TRUE(command(32942)->isEnabled());
    bool synchronised = false;
    // The synchronisation reports that users changed. After it, both undo and redo are greyed.
    app->Windows().syncDevice = [&synchronised](bool &usersChanged) {
        synchronised = true;
        usersChanged = true;
        return true;
    };
    app->UpdateCommandStates();
    command(32794)->trigger();
    EXPECT_TRUE(synchronised);
    EXPECT_FALSE(command(32942)->isEnabled());
    EXPECT_FALSE(command(32943)->isEnabled());
}

TEST_F(CommandsTest, NavigationMovesTheCurrentDate)
{
    app->SetCurrentDate(QDate(2024, 1, 31), false);
    // QAction::trigger does nothing on a disabled action, so each action is enabled by hand first.
    command(32858)->setEnabled(true);
    command(32858)->trigger();
    // 31 January steps to 29 February, as MonthStep clamps it in a leap year.
    EXPECT_EQ(app->CurrentDate(), QDate(2024, 2, 29));
    command(32856)->setEnabled(true);
    command(32856)->trigger();
    // From 29 February, 32856 moves to 7 March, seven days on.
    EXPECT_EQ(app->CurrentDate(), QDate(2024, 3, 7));
    app->MoveCurrentDate(-1);
    EXPECT_EQ(app->CurrentDate(), QDate(2024, 3, 6));
    // The toolbar date picker follows the current date.
    EXPECT_EQ(app->MainFrame()->DatePicker()->date(), QDate(2024, 3, 6));
    app->OnToday();
    EXPECT_EQ(app->CurrentDate(), QDate(2024, 3, 5));
}

TEST_F(CommandsTest, SaveAsCopiesTheLiveDatabaseAndNeverOverItself)
{
    answers->AnswerNotices();
    const QString current = databaseOf(QStringLiteral("Anne"));
    QString chosen;
    // Checks the suggested name and returns whatever path the test has chosen; an empty path acts
    // as a cancelled file dialog.
    app->Windows().saveFileName = [&chosen](const QString &suggested) {
        EXPECT_EQ(suggested, QStringLiteral("Zarvo.sdb"));
        return chosen;
    };
    const QString target = TestFolders::file(QStringLiteral("copy.sdb"));
    TestFolders::writeFile(QStringLiteral("copy.sdb"), QByteArray("old bytes"));

    // Cancel on the question leaves the file; OK replaces it with a whole copy.
    chosen = target;
    answers->Push(MessageBoxAnswer::Cancel);
    EXPECT_FALSE(app->OnSaveDatabaseAs());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.contains(target));
    EXPECT_EQ(boxes()[0].caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconQuestion);
    // Cancel on the overwrite question leaves the old bytes in place.
    EXPECT_EQ(TestFolders::readFile(target), QByteArray("old bytes"));

    // A second connection writes while the copy is taken.
    SQLite::CmyDataBase writer;
    ASSERT_EQ(writer.Open(current), 0);
    ASSERT_TRUE(writer.BeginTransaction());
    // An open write transaction on a second connection. The copy must complete while it runs, and
    // its row is rolled back afterwards.
    writer.Execute(u"insert into Infos values ('Mark','uncommitted')");
    answers->Push(MessageBoxAnswer::Ok);
    EXPECT_TRUE(app->OnSaveDatabaseAs());
    writer.RollbackTransaction();
    EXPECT_TRUE(CDatabaseFile::Check(target).ok());
    // The copy passes the file check and carries version 2.
    EXPECT_EQ(CDatabaseFile::Check(target).version, 2);

    // The current database, by its name or a link to it, is refused.
    clearBoxes();
    const QString link = TestFolders::file(QStringLiteral("link.sdb"));
    ASSERT_TRUE(QFile::link(current, link));
    const QString hard = TestFolders::file(QStringLiteral("hard.sdb"));
    // ::link makes a hard link, a second name for the same file, which a plain comparison of paths
    // would not match.
    ASSERT_EQ(::link(QFile::encodeName(current).constData(), QFile::encodeName(hard).constData()), 0);
    const QByteArray before = TestFolders::readFile(current);
    for (const QString &path : {current, link, hard}) {
        chosen = path;
        EXPECT_FALSE(app->OnSaveDatabaseAs()) << path.toStdString();
    }
    ASSERT_EQ(boxes().size(), 3u);
    for (const auto &box : boxes())
        EXPECT_EQ(box.text, QStringLiteral("Impossible d'enregistrer la base de données."));
    // All three refusals leave the live file's bytes as they were.
    EXPECT_EQ(TestFolders::readFile(current), before);

    // A folder that is a plain file cannot hold the copy.
    clearBoxes();
    TestFolders::writeFile(QStringLiteral("plain"), QByteArray("x"));
    // The parent "folder" is the plain file written just above.
    chosen = TestFolders::file(QStringLiteral("plain/Zarvo.sdb"));
    EXPECT_FALSE(app->OnSaveDatabaseAs());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, QStringLiteral("Impossible d'enregistrer la base de données."));

    // Cancelled file dialog: nothing.
    clearBoxes();
    chosen.clear();
    EXPECT_FALSE(app->OnSaveDatabaseAs());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(CommandsTest, ASwitchAsksTheReportWindowsFirst)
{
    tUsers bruno;
    bruno.Nom = QStringLiteral("Bruno");
    QDir().mkpath(usersFolder + bruno.Nom);
    ASSERT_EQ(app->Users().AddUser(bruno), CUsers::Done);
    {
        CBdD db(databaseOf(QStringLiteral("Bruno")));
        db.Execute(u"insert into Projets (Id,Nom,Parent,Deleted) values (32,'Projet de Bruno',-1,0)");
    }
    putEntry(500, Now - 60, Now);
    // A step on the undo history, which a completed switch empties and a refused one keeps.
    app->Annulation().AddStep(QStringLiteral("select 1"), QStringLiteral("select 1"));

    QWidget first;
    first.setProperty("reportId", 3);
    first.setProperty("preview", true);
    first.setProperty("zoom", 1);
    QWidget second;
    second.setProperty("reportId", -1);
    // The report windows the switch consults, in this order.
    app->ReportWindows() = {&first, &second};
    QList<QWidget *> asked;
    bool cancelFirst = true;
    QList<CZarvoWinApp::OnScreenReport> saved;
    app->Reports().querySave = [&](QWidget *w) {
        asked << w;
        // Refuses for `first` while cancelFirst is set, and accepts any other window.
        return !(cancelFirst && w == &first);
    };
    app->Reports().saveOnScreen = [&saved](const QList<CZarvoWinApp::OnScreenReport> &list) { saved = list; };

    first.show();
    EXPECT_FALSE(app->SwitchUser(bruno.Id));
    // The refusal from the first window stops the switch before the second is asked.
    EXPECT_EQ(asked, QList<QWidget *>{&first});
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(app->Users().GetCurrentName(), QStringLiteral("Anne"));
    EXPECT_TRUE(app->Annulation().CanUndo());

    cancelFirst = false;
    asked.clear();
    // With both windows agreeing, both are asked in order and the switch completes.
    ASSERT_TRUE(app->SwitchUser(bruno.Id));
    EXPECT_EQ(asked, (QList<QWidget *>{&first, &second}));
    EXPECT_FALSE(first.isVisible());
    // Only the first window's report is kept (id 3, preview, zoom 1); the second, with id -1 and
    // never shown, is not among those saved.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].reportId, 3);
    EXPECT_TRUE(saved[0].preview);
    EXPECT_EQ(saved[0].zoom, 1);
    EXPECT_EQ(app->MainWindow()->windowTitle(), QStringLiteral("Zarvo (Bruno)"));
    tElement project;
    // Bruno's project 32 is now readable from the project store.
    EXPECT_TRUE(app->ProjectStore().GetProject(32, project));
    EXPECT_EQ(project.Nom, QStringLiteral("Projet de Bruno"));
    EXPECT_FALSE(app->Annulation().CanUndo());
    EXPECT_TRUE(app->IsReady());
}
