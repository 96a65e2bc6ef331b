// The tray window offscreen, with a fake notification-area icon and a fixed
// clock, on a user database that the test writes as the main program would.
#include "CDatabaseFile.h"
#include "MeetingsRanInto.h"
#include "ShortBusyWait.h"
#include "TrayStandby.h"
#include "TrayWindowFixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class TrayWindowTest : public TrayWindowFixture
{
public:
    // How the window shows now.
    enum class Seen { Shown, Hidden, Minimised };
    Seen seen() const
    {
        if (!window->isVisible())
            return Seen::Hidden;
        return window->isMinimized() ? Seen::Minimised : Seen::Shown;
    }

    // What a wake wrote, or what is wrong with it ("" when right): entry
    // 101 runs again from its start; or it stays ended at the sleep and a
    // copy runs from now.
    QString reopened(qint64) const
    {
        const QString got = cell(QStringLiteral("select count(*)||'/'||Fin from Taches"));
        return got == QStringLiteral("1/0") ? QString() : got;
    }
    QString restarted(qint64 slept) const
    {
        const QString got = cell(QStringLiteral("select group_concat(Debut||'-'||Fin, ' ') from "
                                                "(select * from Taches order by Id)"));
        const QString wanted = QStringLiteral("%1-%2 %3-0").arg(at(17, 0)).arg(slept).arg(now);
        return got == wanted ? QString() : got + QStringLiteral(" instead of ") + wanted;
    }
};

} // namespace

TEST_F(TrayWindowTest, StartsHiddenBehindItsIconWithTheDayInTheTitleAndTheSummary)
{
    put(101, at(17, 0), 0);
    start();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(icon->shown);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anne\u00A0: 1:00 (en cours…)"));
    EXPECT_EQ(icon->tip, window->windowTitle());
    CViewResume *summary = window->Summary();
    EXPECT_EQ(summary->UserButton()->text(), QStringLiteral("Anne"));
    EXPECT_EQ(summary->TaskButton()->text(), QStringLiteral("1:00"));
    EXPECT_EQ(summary->TodayButton()->text(), QStringLiteral("1:00"));
    EXPECT_EQ(summary->CurrentPicture(), CViewResume::TaskPicture::Running);
    EXPECT_EQ(window->Tabs()->tabText(0), QStringLiteral("Favoris"));
    EXPECT_EQ(window->Tabs()->tabText(1), QStringLiteral("Historique"));
    // Nothing changed: the summary is not repainted.
    EXPECT_FALSE(summary->Refresh());
}

TEST_F(TrayWindowTest, ChangesOfTheOtherProgramShowAtThePollAndANoticeReadsTheSameSecond)
{
    put(101, at(17, 0), 0);
    start();
    // Another program stops the entry: 'Modif' moves, the poll reads it.
    now = at(18, 30);
    {
        CBdD main(path);
        ASSERT_TRUE(main.StopTimeEntry(101, at(18, 0)));
    }
    window->OnPollTimer();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anne\u00A0: 1:00"));
    EXPECT_EQ(window->Summary()->TaskButton()->text(), QStringLiteral("..."));
    EXPECT_EQ(window->Summary()->CurrentPicture(), CViewResume::TaskPicture::Ended);

    // A write within the second the tray read leaves 'Modif' as it was: a
    // poll alone keeps the old day, the change notice reads it.
    put(102, at(18, 10), at(18, 20));
    window->OnPollTimer();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anne\u00A0: 1:00"));
    notice(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anne\u00A0: 1:10"));
}

TEST_F(TrayWindowTest, AtMidnightThePollReadsTheNewDayAndARunningEntryCountsFromMidnight)
{
    now = at(23, 0);
    put(101, at(22, 0), 0);
    start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anne\u00A0: 1:00 (en cours…)"));
    now = at(0, 30, Today.addDays(1));
    EXPECT_TRUE(app->PollData()) << "the day changed, 'Modif' did not";
    EXPECT_EQ(app->TodayText(), QStringLiteral("0:30"));
    EXPECT_EQ(app->LastTaskText(), QStringLiteral("0:30"));
    EXPECT_FALSE(app->PollData()) << "nothing changed since";
}

// A task started at 09:05 runs on through a meeting drawn for 11:01-11:59:
// the tray's day reads the time worked once, 2:25 at 11:30 and 3:25 at
// 12:30 (2:54 and 4:23 were shown), in its title and its summary panel,
// as the main window's views do.
TEST_F(TrayWindowTest, ATaskRunningThroughAMeetingCountsItsTimeOnceInTheDay)
{
    now = at(9, 5);
    put(101, at(9, 5), 0);
    now = at(10, 0);
    put(102, at(11, 1), at(11, 59));
    start();
    const struct
    {
        qint64 now;
        const char *today;
    } moments[] = {{at(11, 30), "2:25"}, {at(12, 30), "3:25"}};
    for (const auto &m : moments) {
        SCOPED_TRACE(m.today);
        now = m.now;
        window->OnPollTimer();
        EXPECT_EQ(app->TodayText(), QString::fromUtf8(m.today));
        EXPECT_EQ(window->Summary()->TodayButton()->text(), QString::fromUtf8(m.today));
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Anne\u00A0: ") + QString::fromUtf8(m.today)))
            << window->windowTitle().toStdString();
    }
}

TEST_F(TrayWindowTest, NoticesAndReloadsDecideBetweenTheViewsAndTheMessage)
{
    start();
    ASSERT_FALSE(app->IsCompact());
    ASSERT_TRUE(QFile::remove(path));
    // Hidden: a reload asked only if shown does nothing, nor does a notice
    // of an unknown kind.
    window->Reload(true, false);
    EXPECT_FALSE(app->IsCompact());
    notice(6);
    EXPECT_FALSE(app->IsCompact());
    // The look changed in the main program: its palette is taken over.
    settings.setInt(u"Workspace", u"", u"ApplicationLook", 216);
    notice(5);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), LookPalette::ForLook(216).color(QPalette::Window));
    EXPECT_NE(LookPalette::ForLook(216).color(QPalette::Window), LookPalette::ForLook(214).color(QPalette::Window));
    notice(1);
    ASSERT_TRUE(app->IsCompact());
    EXPECT_EQ(app->CompactMessage(), QStringLiteral("L'utilisateur n'existe pas, ou la base de données est "
                                                    "introuvable.\nVeuillez sélectionner un autre utilisateur."));
    EXPECT_EQ(window->MessageButton()->text(), app->CompactMessage());

    // Made again by the main program: the next poll brings the views back.
    makeDatabase();
    window->OnPollTimer();
    EXPECT_FALSE(app->IsCompact());
    // Gone again, seen by the poll alone.
    ASSERT_TRUE(QFile::remove(path));
    window->OnPollTimer();
    EXPECT_TRUE(app->IsCompact());

    // Shown, the window holds only its message, at the required height.
    window->ShowOrHide();
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(window->MessageButton()->isVisible());
    EXPECT_FALSE(window->Summary()->isVisible());
    EXPECT_FALSE(window->Tabs()->isVisible());
    EXPECT_EQ(window->height(), TrayWindowSizing::RequiredHeight(window->Views()));
}

TEST_F(TrayWindowTest, WithoutAUsersDatabaseOrWithALaterFileTheWindowShowsItsMessageAndWritesNothing)
{
    settings.setString(u"Config", u"Rep", u"Users", QString());
    start();
    EXPECT_EQ(app->Compact(), CZarvoTrayApp::CompactReason::NoUsers);
    EXPECT_TRUE(app->CompactMessage().startsWith(QStringLiteral("Aucune base de données")));
    app.reset();

    settings.setString(u"Config", u"Rep", u"Users", folder);
    {
        CBdD db(path);
        db.Execute(u"update Infos set Value='3' where Name='VersionDB'");
    }
    const QByteArray bytes = TestFolders::readFile(path);
    start();
    EXPECT_EQ(app->User().databasePath, path);
    EXPECT_EQ(app->Compact(), CZarvoTrayApp::CompactReason::TooNew);
    EXPECT_TRUE(app->CompactMessage().contains(QStringLiteral("version plus récente")));
    MessageBoxAnswers answers;
    window->StartFrom(2, true, true);
    window->PauseOrResume();
    notice(0);
    EXPECT_EQ(TestFolders::readFile(path), bytes);
    EXPECT_TRUE(answers.AskedBoxes().empty());

    // A file that is not a database at all: the user has none.
    app.reset();
    TestFolders::writeFile(QStringLiteral("users/Anne/Zarvo.sdb"), "pas une base");
    start();
    EXPECT_EQ(app->Compact(), CZarvoTrayApp::CompactReason::NoDatabase);
}

TEST_F(TrayWindowTest, ATrayStartedWithoutAUserShowsTheFirstOneAtThePoll)
{
    const QString users = folder + QStringLiteral("Users.sdb");
    const QString aside = folder + QStringLiteral("Users.sdb.aside");
    const auto selectAnne = [&users](int selected) {
        return [&users, selected] {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(users), 0);
            ASSERT_EQ(db.Execute(QStringLiteral("update Users set Selected=%1").arg(selected)), 0);
        };
    };
    const struct
    {
        const char *name;
        std::function<void()> before, after;
        CZarvoTrayApp::CompactReason shown;
    } cases[] = {
        {"no users folder yet", [this] { settings.setString(u"Config", u"Rep", u"Users", QString()); },
         [this] { settings.setString(u"Config", u"Rep", u"Users", folder); }, CZarvoTrayApp::CompactReason::NoUsers},
        {"no users database yet", [&] { ASSERT_TRUE(QFile::rename(users, aside)); },
         [&] { ASSERT_TRUE(QFile::rename(aside, users)); }, CZarvoTrayApp::CompactReason::NoDatabase},
        {"no user selected yet", selectAnne(0), selectAnne(1), CZarvoTrayApp::CompactReason::NoDatabase},
    };
    // Without the toolbar the window is narrow: the message takes lines.
    settings.setInt(u"Tray", u"Config", u"ShowToolBar", 0);
    for (const auto &c : cases) {
        c.before();
        start(false);
        EXPECT_EQ(app->Compact(), c.shown) << c.name;
        EXPECT_EQ(app->User().databasePath, QString()) << c.name;
        // No user, no empty name: the program's name alone.
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Zarvo")) << c.name;
        EXPECT_EQ(icon->tip, QStringLiteral("Zarvo")) << c.name;
        // Whole from the first frame: the message as high as its lines at
        // the window's width, within the window.
        const CMyMFCButton *message = window->MessageButton();
        EXPECT_TRUE(message->isVisible()) << c.name;
        EXPECT_GE(message->height(), message->heightForWidth(message->width())) << c.name;
        EXPECT_LE(message->geometry().bottom(), window->height() - 1) << c.name;
        window->OnPollTimer();
        EXPECT_TRUE(app->IsCompact()) << c.name << ": still nobody";
        c.after();
        window->OnPollTimer();
        EXPECT_FALSE(app->IsCompact()) << c.name;
        EXPECT_EQ(app->User().userName, QStringLiteral("Anne")) << c.name;
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Anne\u00A0: "))) << c.name;
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
}

TEST_F(TrayWindowTest, TheLeftClickFollowsItsSettingAndTheWindowRemembersBeingShown)
{
    int newTasks = 0;
    CZarvoTrayDlg::Dialogs().newTask = [&](QWidget *) { return ++newTasks, false; };
    start();
    icon->LeftClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(settings.getInt(u"Tray", u"Dialog", u"Visible", 0), 1);
    icon->LeftClick();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(settings.getInt(u"Tray", u"Dialog", u"Visible", 1), 0);

    app->Settings().leftClick = 1;
    QFile::copy(path, TestFolders::root() + QStringLiteral("/Zarvo")); // "installed" beside the tray
    icon->LeftClick();
    EXPECT_EQ(started, QStringList{TestFolders::root() + QStringLiteral("/Zarvo")});

    app->Settings().leftClick = 2;
    icon->LeftClick();
    EXPECT_EQ(newTasks, 1);
    // An entry in the future blocks the new task.
    put(101, at(19, 0), 0);
    icon->LeftClick();
    EXPECT_EQ(newTasks, 1);
    app->Settings().leftClick = 9;
    icon->LeftClick();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(TrayWindowTest, TheMenuIsBuiltAtEachRightClickAndStartsAFavouriteWithoutHiding)
{
    put(101, at(17, 0), 0);
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-V ")});
    ASSERT_TRUE(window->isVisible()) << "-v shows the window at start";
    EXPECT_EQ(settings.getInt(u"Tray", u"Dialog", u"Visible", 0), 1);

    icon->RightClick();
    QStringList texts;
    for (QAction *a : menuItems())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Démarrer Zarvo"), QStringLiteral("Masquer la fenêtre"),
                                  QStringLiteral("Afficher la fenêtre Infos"), QStringLiteral("-"),
                                  QStringLiteral("Nouvelle tâche"), QStringLiteral("Pause"), QStringLiteral("Favoris"),
                                  QStringLiteral("Historique"), QStringLiteral("-"), QStringLiteral("Configuration"),
                                  QStringLiteral("Aide"), QStringLiteral("-"), QStringLiteral("Quitter")}));
    EXPECT_EQ(window->PopupMenu()->defaultAction(), menuItem(ShowWindow));
    EXPECT_TRUE(menuItem(ShowWindow)->font().bold());
    ASSERT_EQ(window->FavouriteIds(), std::vector<int>{2});
    QMenu *favourites = menuItems()[6]->menu();
    ASSERT_NE(favourites, nullptr);
    ASSERT_EQ(favourites->actions().size(), 1);
    EXPECT_EQ(favourites->actions()[0]->text(), QStringLiteral("Réunion"));

    now = at(18, 5);
    favourites->actions()[0]->trigger();
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QString::number(at(18, 5)));
    EXPECT_EQ(cell(QStringLiteral("select Title from Taches where Fin=0 and Deleted=0")), QStringLiteral("Réunion"));
    EXPECT_TRUE(window->isVisible()) << "a favourite of the menu keeps the window";

    // Rebuilt at the next click: the entry runs, so "Pause"; pausing it
    // ends it and the next menu offers "Reprendre".
    now = at(18, 20);
    icon->RightClick();
    menuItem(Pause)->trigger();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Fin=0")), QStringLiteral("0"));
    icon->RightClick();
    EXPECT_EQ(menuItem(Pause), nullptr);
    ASSERT_NE(menuItem(Resume), nullptr);
    menuItem(Resume)->trigger();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Fin=0")), QStringLiteral("1"));
}

// A menu built for Anne, used after the main program chose Bruno: its
// favourite, its recent combination and its pause are Anne's, so none of
// them is started or paused in Bruno's database; each says that the user
// changed and the task was not started (or not stopped), not that a write
// failed. The next menu is Bruno's and starts his favourite; a resume
// offered to Bruno and chosen once Anne is back starts nothing either.
TEST_F(TrayWindowTest, AMenuBuiltForOneUserWritesNothingForTheNext)
{
    put(101, at(17, 0), at(17, 30));
    put(102, at(17, 40), 0);
    const QString bruno = addBruno();
    start();
    const QString anne = entriesOf(path);
    icon->RightClick();
    QMenu *favourites = menuItems()[6]->menu();
    QMenu *recent = menuItems()[7]->menu();
    ASSERT_EQ(favourites->actions().size(), 1);
    ASSERT_FALSE(recent->actions().isEmpty());
    QAction *pause = menuItem(Pause);
    ASSERT_NE(pause, nullptr);
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(bruno), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,"
                                            "IdTauxHoraire,Date_Modif,Origine_Modif,Deleted,Title,Notes) values "
                                            "(201,%1,0,32,-1,0,-1,1,1,0,'Bruno','')")
                                 .arg(at(17, 50))),
                  0);
    }
    const QString brunos = entriesOf(bruno);
    mainSelects(QStringLiteral("Bruno"));

    MessageBoxAnswers answers;

    answers.AnswerNotices();
    now = at(18, 5);
    favourites->actions()[0]->trigger();
    recent->actions()[0]->trigger();
    pause->trigger();
    const QString changed =
        QStringLiteral("L'utilisateur a été changé dans Zarvo pendant que cette fenêtre était ouverte.\n");
    const QString notStarted = changed + QStringLiteral("La tâche n'a pas été démarrée.");
    const QString notStopped = changed + QStringLiteral("La tâche n'a pas été arrêtée.");
    ASSERT_EQ(answers.AskedBoxes().size(), 3u);
    const QString told[] = {notStarted, notStarted, notStopped};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(answers.AskedBoxes()[i].text, told[i]) << i;
        EXPECT_EQ(answers.AskedBoxes()[i].caption, app->Text(124)) << i;
    }
    EXPECT_EQ(entriesOf(bruno), brunos);
    EXPECT_EQ(entriesOf(path), anne);

    icon->RightClick();
    menuItems()[6]->menu()->actions()[0]->trigger();
    EXPECT_EQ(answers.AskedBoxes().size(), 3u);
    const QString after = entriesOf(bruno);
    EXPECT_TRUE(after.contains(QStringLiteral("201/%1/%2/Bruno").arg(at(17, 50)).arg(at(18, 5)))) << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("/%1/0/Courrier").arg(at(18, 5)))) << after.toStdString();
    EXPECT_EQ(after.count(u' '), 1) << after.toStdString();
    EXPECT_EQ(entriesOf(path), anne);

    // Bruno's favourite paused: his menu offers to resume it.
    now = at(18, 7);
    menuItem(Pause)->trigger();
    ASSERT_EQ(answers.AskedBoxes().size(), 3u);
    icon->RightClick();
    QAction *resume = menuItem(Resume);
    ASSERT_NE(resume, nullptr);
    const QString paused = entriesOf(bruno);
    mainSelects(QStringLiteral("Anne"));
    now = at(18, 10);
    resume->trigger();
    ASSERT_EQ(answers.AskedBoxes().size(), 4u);
    EXPECT_EQ(answers.AskedBoxes()[3].text, notStarted);
    EXPECT_EQ(entriesOf(bruno), paused);
    EXPECT_EQ(entriesOf(path), anne);
}

TEST_F(TrayWindowTest, AnEntryInTheFutureOrAFavouriteGoneStopsTheStartWithAMessage)
{
    MessageBoxAnswers answers;
    answers.Push(1);
    answers.Push(1);
    start();
    put(101, at(19, 0), 0);
    icon->RightClick();
    EXPECT_FALSE(menuItem(NewTask)->isEnabled());
    EXPECT_FALSE(menuItems()[6]->menu()->isEnabled());
    EXPECT_TRUE(window->FavouriteIds().empty());
    window->StartFrom(2, true, false);
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes()[0].text, QStringLiteral("La base de données contient une tâche dans le futur.\nIl "
                                                          "est impossible d'utiliser la fonction de lancement rapide."));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches")), QStringLiteral("1"));

    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
        ASSERT_EQ(db.Execute(u"delete from Favoris"), 0);
    }
    window->StartFrom(2, true, false);
    ASSERT_EQ(answers.AskedBoxes().size(), 2u);
    EXPECT_EQ(answers.AskedBoxes()[1].text, QStringLiteral("Erreur lors de l'écriture dans la base de données."));
    EXPECT_EQ(answers.AskedBoxes()[1].caption, QStringLiteral("Erreur"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches")), QStringLiteral("0"));
    EXPECT_TRUE(app->Favourites().empty()) << "the lists were read again";
}

// A meeting in progress (begun an hour ago, ending in an hour) is not the
// task in hand and blocks nothing: a favourite starts, Pause stops it, the
// task dialog opens. The start is the user's latest act: the meeting ends
// where the task starts, as the main window's "Modifier les tâches
// existantes." ends it, and the tray says so beside its icon (in a message
// where the desktop has no notification area). The task counts from its
// start: its five minutes are its own.
TEST_F(TrayWindowTest, AnEntryEndingInTheFutureStopsNoStart)
{
    for (const bool area : {true, false}) {
        SCOPED_TRACE(area ? "a notification area" : "no notification area");
        now = at(18, 0);
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
        }
        put(101, at(17, 0), at(19, 0));
        start(area);
        int newTasks = 0;
        CZarvoTrayDlg::Dialogs().newTask = [&](QWidget *) { return ++newTasks, false; };
        MessageBoxAnswers answers;
        answers.AnswerNotices();
        window->StartFrom(2, true, false); // a favourite
        EXPECT_EQ(cell(QStringLiteral("select Debut||'/'||Title from Taches where Fin=0")),
                  QStringLiteral("%1/Réunion").arg(at(18, 0)));
        const QString told = QStringLiteral("La tâche « Client », prévue jusqu'à 19:00, s'arrête à 18:00, à l'heure où "
                                            "la nouvelle tâche démarre.");
        if (area) {
            EXPECT_EQ(icon->messages, QStringList{QStringLiteral("Zarvo|") + told});
            EXPECT_TRUE(answers.AskedBoxes().empty());
        } else {
            EXPECT_TRUE(icon->messages.isEmpty());
            ASSERT_EQ(answers.AskedBoxes().size(), 1u);
            EXPECT_EQ(answers.AskedBoxes()[0].text, told);
        }
        now = at(18, 5);
        window->PauseOrResume();
        EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Fin=0")), QStringLiteral("0"));
        window->NewTask();
        EXPECT_EQ(newTasks, 1);
        EXPECT_EQ(answers.AskedBoxes().size(), area ? 0u : 1u);
        EXPECT_EQ(cell(QStringLiteral("select group_concat(Id||':'||Debut||'-'||Fin, ' ') from (select * from Taches "
                                      "order by Debut)")),
                  QStringLiteral("101:%1-%2 %3:%4-%5")
                      .arg(at(17, 0))
                      .arg(at(18, 0))
                      .arg(cell(QStringLiteral("select Id from Taches where Id<>101")))
                      .arg(at(18, 0))
                      .arg(at(18, 5)));
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
}

TEST_F(TrayWindowTest, TheSummaryPausesAndResumesAndKeepsItsButtonsEvenWhenNarrower)
{
    put(101, at(17, 0), 0);
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    CViewResume *summary = window->Summary();
    QTest::mouseClick(summary->TaskButton(), Qt::LeftButton);
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QString::number(now));
    EXPECT_EQ(summary->CurrentPicture(), CViewResume::TaskPicture::Ended);
    now += 60;
    QTest::mouseClick(summary->TaskButton(), Qt::LeftButton);
    EXPECT_EQ(summary->CurrentPicture(), CViewResume::TaskPicture::Running);

    for (int width : {summary->RecordedSize().width(), 161, 400}) {
        const auto g = CViewResume::Geometry(width, 5, 5, 20, 30, 40);
        EXPECT_EQ(g.task.width(), g.today.width()) << width;
        EXPECT_EQ(g.task.left(), 5);
        EXPECT_EQ(g.today.left() - (g.task.left() + g.task.width()), 5) << "the same margin between them";
        EXPECT_LE(g.today.left() + g.today.width(), width - 5 + 1);
        EXPECT_EQ(g.user.width(), width - 10);
    }
}

TEST_F(TrayWindowTest, WithEveryViewOffTheWindowKeepsItsToolbarAndCaption)
{
    for (const char16_t *view : {u"ShowResume", u"ShowDay", u"ShowTask", u"ShowFav"})
        settings.setInt(u"Tray", u"Config", QStringView(view), 0);
    settings.setInt(u"Tray", u"Dialog", u"Height", 900);
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    EXPECT_TRUE(window->ToolBar()->isVisible());
    EXPECT_FALSE(window->Summary()->isVisible());
    EXPECT_FALSE(window->Tabs()->isVisible());
    EXPECT_EQ(window->height(), window->ToolBar()->height() + 5 + window->CaptionHeight());
    app->Settings().showToolBar = false;
    window->LayoutViews();
    EXPECT_FALSE(window->ToolBar()->isVisible());
    EXPECT_EQ(TrayWindowSizing::RequiredHeight(window->Views()), 5 + window->CaptionHeight());
}

TEST_F(TrayWindowTest, WithoutANotificationAreaTheWindowIsANormalOneThatClosingMinimises)
{
    start(false);
    ASSERT_TRUE(window->isVisible()) << "shown at start";
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMinimized());
    // A second copy brings it back.
    app->HandleMessage({Platform::MessageBus::registerMessage(CZarvoTrayApp::WakeMessageName), 0, 0});
    EXPECT_FALSE(window->isMinimized());
    // Every command stays within reach of the menu button.
    QTest::mouseClick(window->MenuButton(), Qt::LeftButton);
    ASSERT_NE(window->PopupMenu(), nullptr);
    EXPECT_NE(menuItem(Quit), nullptr);
}


TEST_F(TrayWindowTest, EveryHideLeavesTheWindowWithinReach)
{
    // Each way the window goes out of the way, and what it records for the
    // next start when it goes: a start from the list hides it as the user
    // would, while the task dialog's automatic hiding records nothing.
    // Without an icon to come back from, a start leaves the window in view
    // ("AutoHide" or not): minimised, it would take the Infos window along,
    // and a desktop without a taskbar would show neither again.
    const struct
    {
        const char *name;
        std::function<void()> act;
        bool onlyWithAutoHide;
        bool recordsHidden;
    } actions[] = {
        {"a favourite started from the list",
         [this] {
             COwnerDrawListBox *list = window->FavouritesList();
             list->setFocus();
             list->SetCurrentRow(0);
             QTest::keyClick(list, Qt::Key_Return);
         },
         true, true},
        {"a new task", [this] { window->NewTask(); }, true, false},
        {"closing", [this] { window->close(); }, false, true},
        {"Escape", [this] { QTest::keyClick(window->Tabs()->tabBar(), Qt::Key_Escape); }, false, true},
        {"the hide button", [this] { QTest::mouseClick(window->HideButton(), Qt::LeftButton); }, false, true},
    };
    for (bool tray : {true, false}) {
        for (bool autoHide : {true, false}) {
            for (const auto &action : actions) {
                const std::string name = std::string(action.name) + (tray ? ", with an icon" : ", without one")
                    + (autoHide ? ", hiding on" : ", hiding off");
                settings.setInt(u"Tray", u"Config", u"AutoHide", autoHide ? 1 : 0);
                start(tray, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
                // The task dialog, accepted.
                CZarvoTrayDlg::Dialogs().newTask = [](QWidget *) { return true; };
                ASSERT_EQ(seen(), Seen::Shown) << name;
                action.act();
                const bool goes = !action.onlyWithAutoHide || (autoHide && tray);
                const Seen expected = !goes ? Seen::Shown : tray ? Seen::Hidden : Seen::Minimised;
                EXPECT_EQ(int(seen()), int(expected)) << name;
                EXPECT_FALSE(seen() == Seen::Hidden && !icon->IsAvailable()) << name << ": out of reach";
                const bool recordedHidden = goes && action.recordsHidden;
                EXPECT_EQ(settings.getInt(u"Tray", u"Dialog", u"Visible", -1), recordedHidden ? 0 : 1) << name;

                // The next start shows the window as recorded (always where
                // no notification area would bring it back).
                window = nullptr;
                app.reset();
                CAppData::Clear();
                start(tray);
                EXPECT_EQ(int(seen()), int(!tray || !recordedHidden ? Seen::Shown : Seen::Hidden))
                    << name << ", started again";
                window = nullptr;
                app.reset();
                CAppData::Clear();
            }
        }
    }
}

// The notification area is looked at again at each poll and whenever the
// window would go out of the way: the window becomes the panel behind the
// icon when one appears, and a normal window within reach when it goes;
// never hidden while no icon can show.
TEST_F(TrayWindowTest, ANotificationAreaThatComesOrGoesIsFollowed)
{
    const struct
    {
        const char *name;
        bool areaAtStart;
        bool shownBefore;
        bool areaAfter;
        std::function<void()> then;
        Seen expected;
    } cases[] = {
        {"a hidden panel whose area goes, at the poll", true, false, false, [this] { window->OnPollTimer(); },
         Seen::Minimised},
        {"a shown panel whose area goes, at the poll", true, true, false, [this] { window->OnPollTimer(); },
         Seen::Shown},
        {"a shown panel whose area went, at Escape", true, true, false,
         [this] { QTest::keyClick(window, Qt::Key_Escape); }, Seen::Minimised},
        {"a shown panel whose area went, at a start from the list", true, true, false,
         [this] {
             COwnerDrawListBox *list = window->FavouritesList();
             list->SetCurrentRow(0);
             QTest::keyClick(list, Qt::Key_Return);
         },
         Seen::Shown},
        {"a shown window whose area appears, at the poll", false, true, true, [this] { window->OnPollTimer(); },
         Seen::Shown},
        {"a minimised window whose area appears, at the poll", false, false, true, [this] { window->OnPollTimer(); },
         Seen::Hidden},
        {"a shown window whose area appeared, at closing", false, true, true, [this] { window->close(); },
         Seen::Hidden},
        {"a hidden panel whose area went, at a second copy", true, false, false,
         [this] { app->HandleMessage({Platform::MessageBus::registerMessage(CZarvoTrayApp::WakeMessageName), 0, 0}); },
         Seen::Shown},
    };
    for (const auto &c : cases) {
        start(c.areaAtStart);
        EXPECT_TRUE(icon->shown) << c.name << ": the icon is asked for on every desktop";
        if (c.shownBefore && !window->isVisible())
            window->ShowOrHide();
        if (!c.shownBefore && window->isVisible())
            window->HideWindow();
        ASSERT_EQ(int(seen()), int(c.shownBefore ? Seen::Shown : c.areaAtStart ? Seen::Hidden : Seen::Minimised))
            << c.name;
        icon->SetAvailable(c.areaAfter);
        c.then();
        EXPECT_EQ(int(seen()), int(c.expected)) << c.name;
        EXPECT_EQ(window->HasTrayIcon(), c.areaAfter) << c.name;
        // A panel behind the icon, or a window the window manager frames.
        EXPECT_EQ(bool(window->windowFlags() & Qt::FramelessWindowHint), c.areaAfter) << c.name;
        EXPECT_TRUE(icon->shown) << c.name;
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
}

// The window manager's frame counts only where it holds the inside on every
// side of a window that shows: one measured before the window manager
// framed the window is the window itself, whatever its size then, and a
// hidden or minimised window has none to go by.
TEST(TrayWindowFrameTest, OnlyAFrameHoldingTheInsideOfAShownWindowCounts)
{
    const QRect inside(100, 124, 300, 400);
    const QRect framed(96, 100, 308, 428); // 4 pixels each side, a 24-pixel title
    const struct
    {
        const char *what;
        QRect frame, inside;
        bool visible;
        Qt::WindowStates states;
        QMargins expected;
    } cases[] = {
        {"a real frame", framed, inside, true, Qt::WindowNoState, QMargins(4, 24, 4, 4)},
        {"a real frame, maximised", framed, inside, true, Qt::WindowMaximized, QMargins(4, 24, 4, 4)},
        {"a frame equal to the inside", inside, inside, true, Qt::WindowNoState, QMargins()},
        {"an inside 1600 pixels wide in a frame 250 wide", QRect(0, 0, 250, 428), QRect(0, 24, 1600, 400), true,
         Qt::WindowNoState, QMargins()},
        {"a frame short of the inside on its left", QRect(101, 100, 303, 428), inside, true, Qt::WindowNoState,
         QMargins()},
        {"a frame short of the inside on its top", QRect(96, 125, 308, 403), inside, true, Qt::WindowNoState,
         QMargins()},
        {"a frame short of the inside on its right", QRect(96, 100, 303, 428), inside, true, Qt::WindowNoState,
         QMargins()},
        {"a frame short of the inside on its bottom", QRect(96, 100, 308, 423), inside, true, Qt::WindowNoState,
         QMargins()},
        {"the frame of a hidden window", framed, inside, false, Qt::WindowNoState, QMargins()},
        {"the frame of a minimised window", framed, inside, true, Qt::WindowMinimized, QMargins()},
    };
    const auto text = [](const QMargins &m) {
        return QStringLiteral("%1 %2 %3 %4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom());
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(TrayWindowSizing::FrameMargins(c.frame, c.inside, c.visible, c.states)), text(c.expected))
            << c.what;
}

TEST_F(TrayWindowTest, TheWholeWindowAndItsWholeCaptionShowOnTheScreen)
{
    // The user's name in the caption: a long one, then one no screen holds.
    const QString names[] = {u"Marie-Élodie de La Tour-Villeneuve"_s, QString(200, u'm')};
    QString current = QStringLiteral("Anne");
    for (const QString &name : names) {
        {
            SQLite::CmyDataBase users;
            ASSERT_EQ(users.Open(folder + QStringLiteral("Users.sdb")), 0);
            ASSERT_EQ(users.Execute(QStringLiteral("update Users set Nom='%1'").arg(name)), 0);
        }
        ASSERT_TRUE(QDir(folder).rename(current, name));
        current = name;
        path = folder + name + QStringLiteral("/Zarvo.sdb");
        put(101 + int(name.size()), at(17, 0), 0);
        for (bool tray : {false, true}) {
            const std::string what = name.left(10).toStdString() + (tray ? ", a panel" : ", a framed window");
            start(tray, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
            QCoreApplication::processEvents();
            ASSERT_TRUE(window->isVisible()) << what;
            ASSERT_TRUE(window->windowTitle().startsWith(name + QStringLiteral("\u00A0: ")));
            const QRect area = window->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(window->frameGeometry())) << what;
            QFont bold = window->font();
            bold.setBold(true);
            const int captionRoom = window->MenuButton()->x() - 5 - 6;
            if (name.size() < 100)
                EXPECT_LE(QFontMetrics(bold).horizontalAdvance(window->windowTitle()), captionRoom) << what;
            else
                EXPECT_GE(window->frameGeometry().width(), area.width() - 1) << what << ": as wide as the screen";
            // Taller for a titled entry, the window stays within.
            {
                SQLite::CmyDataBase main;
                ASSERT_EQ(main.Open(path), 0);
                ASSERT_EQ(main.Execute(u"update Taches set Title='Un titre'"), 0);
            }
            app->ForgetModif();
            window->Reload(false, false);
            QCoreApplication::processEvents();
            EXPECT_TRUE(area.contains(window->frameGeometry())) << what << ", titled";
            window = nullptr;
            app.reset();
            CAppData::Clear();
            settings.remove(u"Tray", u"Dialog", u"Left");
            settings.remove(u"Tray", u"Dialog", u"Top");
            {
                SQLite::CmyDataBase main;
                ASSERT_EQ(main.Open(path), 0);
                ASSERT_EQ(main.Execute(u"update Taches set Title=''"), 0);
            }
        }
    }
}

TEST_F(TrayWindowTest, APollWithNothingChangedReadsOnlyModif)
{
    put(101, at(17, 0), 0);
    start();
    QStringList statements;
    s_statements = &statements;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    now += 10;
    window->OnPollTimer();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    s_statements = nullptr;
    QStringList reads;
    for (const QString &s : statements)
        if (!s.contains(u"sqlite_master") && (s.contains(u"Taches", Qt::CaseInsensitive) || s.contains(u"Favoris", Qt::CaseInsensitive)
            || s.contains(u"Projets", Qt::CaseInsensitive) || s.contains(u"Modif'", Qt::CaseInsensitive)))
            reads << s;
    ASSERT_EQ(reads.size(), 1) << reads.join(u'\n').toStdString();
    EXPECT_TRUE(reads[0].contains(QStringLiteral("Modif")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Anne\u00A0: 1:00 (en cours…)"));
}

namespace {

// Two project groups: Client with "Réunion" (favourite 2), Interne with an
// untitled favourite 3; by projects the rows are Client, Réunion, Interne,
// the untitled one.
void addInterne(const QString &path)
{
    SQLite::CmyDataBase db;
    ASSERT_EQ(db.Open(path), 0);
    ASSERT_EQ(db.Execute(u"insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                         u"(33,'Interne',-1,0,1,1)"),
              0);
    ASSERT_EQ(db.Execute(u"insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,"
                         u"Origine_Modif,Deleted,Title) values (3,33,-1,-1,6,1,1,0,'')"),
              0);
}

QPoint rowCentre(COwnerDrawListBox *list, int row)
{
    return list->RowRect(row).center();
}

} // namespace

TEST_F(TrayWindowTest, AClickOrEnterOnAFavouriteStartsItWhileHeadersFoldAndArrowsOnlyMove)
{
    addInterne(path);
    settings.setInt(u"Tray", u"Favoris", u"Sorting", 1);
    put(101, at(17, 0), at(17, 30));
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    window->resize(320, 700);
    COwnerDrawListBox *list = window->FavouritesList();
    ASSERT_EQ(list->Model().RowCount(), 4);
    EXPECT_TRUE(list->Model().IsHeader(0));
    EXPECT_EQ(list->Model().RowItem(1).Text, QStringLiteral("Réunion"));
    const QString running = QStringLiteral("select count(*) from Taches where Fin=0 and Deleted=0");

    // A header click folds and unfolds, and neither selects nor starts.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 2));
    EXPECT_EQ(list->Model().RowCount(), 3);
    EXPECT_EQ(list->Model().RowItem(2).State, DataItems::CollapsedGroup);
    EXPECT_EQ(cell(running), QStringLiteral("0"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 2));
    EXPECT_EQ(list->Model().RowCount(), 4);

    // The arrows move the current row and start nothing; Enter starts.
    list->setFocus();
    list->SetCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->CurrentRow(), 1);
    EXPECT_EQ(cell(running), QStringLiteral("0"));
    now = at(18, 2);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(cell(QStringLiteral("select Title from Taches where Fin=0 and Deleted=0")), QStringLiteral("Réunion"));
    EXPECT_EQ(cell(QStringLiteral("select Debut from Taches where Fin=0 and Deleted=0")), QString::number(at(18, 2)));
    EXPECT_FALSE(window->isVisible()) << "a start from the window hides it";
    window->ShowOrHide();

    // A click on the untitled one ends it and starts that one.
    now = at(18, 10);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 3));
    EXPECT_EQ(cell(QStringLiteral("select IdProjet from Taches where Fin=0 and Deleted=0")), QStringLiteral("33"));
    EXPECT_EQ(cell(running), QStringLiteral("1"));

    // The history list, newest first, starts its combination on a click.
    window->ShowOrHide();
    window->Tabs()->setCurrentIndex(1);
    COwnerDrawListBox *history = window->HistoryList();
    ASSERT_EQ(history->Model().RowCount(), 2);
    EXPECT_TRUE(history->Model().HoverText(0, app->Store(), app->Texts()).contains(u"Interne"));
    now = at(18, 20);
    QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, rowCentre(history, 1));
    EXPECT_EQ(cell(QStringLiteral("select IdProjet from Taches where Fin=0 and Deleted=0")), QStringLiteral("32"));
    EXPECT_EQ(cell(QStringLiteral("select Debut from Taches where Fin=0 and Deleted=0")), QString::number(at(18, 20)));
}

TEST_F(TrayWindowTest, TheListsHoverWithoutReadingTheDatabaseAndKeepTheirFoldsForTheSameUserOnly)
{
    addInterne(path);
    settings.setInt(u"Tray", u"Favoris", u"Sorting", 1);
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    window->resize(320, 700);
    COwnerDrawListBox *list = window->FavouritesList();
    ASSERT_EQ(list->Model().RowCount(), 4);

    // Painting and hovering run no statement.
    QStringList statements;
    s_statements = &statements;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    QTest::mouseMove(list->viewport(), rowCentre(list, 1));
    list->viewport()->repaint();
    const QString hover = list->HoverText();
    QTest::mouseMove(list->viewport(), rowCentre(list, 0));
    list->viewport()->repaint();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    s_statements = nullptr;
    EXPECT_TRUE(statements.isEmpty()) << statements.join(u'\n').toStdString();
    EXPECT_EQ(hover, QStringLiteral("Projet\u00A0: Client\nActivité\u00A0: <Activité non définie>\nTitre\u00A0: Réunion\n\n"
                                    "(Cliquez pour reprendre maintenant)"));
    EXPECT_EQ(list->HoverRow(), 0);
    EXPECT_EQ(list->HoverText(), QString()) << "a header has no hover text";
    // The row's details show in the tray's tip, wrapped to the screen; a
    // header has none.
    auto *tip = list->findChild<CTrayToolTip *>();
    ASSERT_NE(tip, nullptr);
    const auto askTip = [list](int row) {
        QHelpEvent help(QEvent::ToolTip, rowCentre(list, row), list->viewport()->mapToGlobal(rowCentre(list, row)));
        QCoreApplication::sendEvent(list->viewport(), &help);
    };
    askTip(1);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->Content().description, hover);
    askTip(0);
    EXPECT_FALSE(tip->isVisible());

    // Folded and kept across a reload and across a run of the same user.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, 2));
    window->Reload(false, false);
    EXPECT_EQ(list->Model().RowCount(), 3);
    window->Quit();
    EXPECT_EQ(settings.getString(u"Tray", u"Favoris", u"Collapsed", QString()), QStringLiteral("2;"));
    EXPECT_EQ(settings.getInt(u"Tray", u"Favoris", u"User", -1), app->User().userId);
    window = nullptr;
    app.reset();
    CAppData::Clear();
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    EXPECT_EQ(window->FavouritesList()->Model().RowCount(), 3);

    // Stored for another user, or not a list of positions: all unfolded.
    for (const auto &[user, collapsed] : {std::pair{app->User().userId + 1, QStringLiteral("2;")},
                                          std::pair{app->User().userId, QStringLiteral("a;;-3;99999;")}}) {
        window = nullptr;
        app.reset();
        CAppData::Clear();
        settings.setInt(u"Tray", u"Favoris", u"User", user);
        settings.setString(u"Tray", u"Favoris", u"Collapsed", collapsed);
        start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
        EXPECT_EQ(window->FavouritesList()->Model().RowCount(), 4) << collapsed.toStdString();
    }

    // Another order forgets the folds.
    QTest::mouseClick(window->FavouritesList()->viewport(), Qt::LeftButton, {}, rowCentre(window->FavouritesList(), 0));
    EXPECT_EQ(window->FavouritesList()->Model().RowCount(), 3);
    window->Sort(2);
    EXPECT_TRUE(std::all_of(window->FavouritesList()->Model().Records().begin(),
                            window->FavouritesList()->Model().Records().end(),
                            [](const DataItems &d) { return d.State != DataItems::CollapsedGroup; }));
}

TEST_F(TrayWindowTest, TheTaskButtonAndTheDayStripShowTheDayFromMemory)
{
    put(100, at(9, 0), at(10, 0));
    put(101, at(17, 0), 0);
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    CViewTask *task = window->TaskButton();
    CDayCtrl *day = window->DayStrip();
    ASSERT_TRUE(task->isVisible());
    ASSERT_TRUE(day->isVisible());
    const int fourLines = task->height();

    // Painting, hovering and the tips' texts run no statement.
    QStringList statements;
    s_statements = &statements;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    task->repaint();
    day->repaint();
    const DayStripGeometry g = day->Geometry();
    const int morning = day->EntryAt(QPoint(g.X(570), day->height() - 3));
    // The tip shows at once over an entry.
    QTest::mouseMove(day, QPoint(g.X(570), day->height() - 3));
    const bool tipShown = day->ToolTip()->isVisible();
    const tToolTipContent dayTip = day->ToolTip()->Content();
    QHelpEvent taskHelp(QEvent::ToolTip, QPoint(10, 10), task->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(task, &taskHelp);
    const tToolTipContent taskTip = task->ToolTip()->Content();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    s_statements = nullptr;
    EXPECT_TRUE(statements.isEmpty()) << statements.join(u'\n').toStdString();

    ASSERT_EQ(task->PaintedLines().size(), 4u);
    EXPECT_EQ(task->PaintedLines()[0].value, QStringLiteral("Client"));
    EXPECT_EQ(task->PaintedLines()[3].value, QStringLiteral("En cours…"));
    EXPECT_EQ(task->PaintedPicture(), CViewTask::Picture::Running);
    EXPECT_EQ(morning, 0);
    EXPECT_TRUE(tipShown);
    EXPECT_EQ(dayTip.title, QStringLiteral("Projet\u00A0: Client\nActivité\u00A0:"));
    EXPECT_TRUE(dayTip.description.startsWith(QStringLiteral("Début\u00A0: "))) << dayTip.description.toStdString();
    EXPECT_TRUE(dayTip.description.endsWith(QStringLiteral("Durée\u00A0: 1:00")));
    EXPECT_EQ(taskTip.title, QStringLiteral("Mettre la tâche en pause."));
    EXPECT_TRUE(taskTip.description.endsWith(QStringLiteral("(Cliquez pour mettre en pause)")));

    // A click pauses; a title makes five lines and a taller button.
    QTest::mouseClick(task, Qt::LeftButton);
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QString::number(now));
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"update Taches set Title='Revue & suivi' where Id=101"), 0);
    }
    notice(1);
    EXPECT_EQ(task->LineCount(), 5);
    EXPECT_EQ(task->height(), fourLines * 5 / 4);
    task->repaint();
    EXPECT_EQ(task->PaintedLines()[0].value, QStringLiteral("Revue & suivi"));
    EXPECT_EQ(task->PaintedPicture(), CViewTask::Picture::Ended);
    QApplication::sendEvent(task, &taskHelp);
    EXPECT_EQ(task->ToolTip()->Content().title, QStringLiteral("Reprendre la tâche."));
    EXPECT_EQ(window->TaskButton()->geometry().bottom() < window->Tabs()->geometry().top(), true);
}

// The task button and the day strip keep the names of a project and an
// activity deleted since, marked as deleted, as the main program shows them.
TEST_F(TrayWindowTest, TheTaskButtonAndTheDayStripNameDeletedRecords)
{
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                             u"(33,'Chantier',32,1,1,1)"),
                  0);
        ASSERT_EQ(db.Execute(u"insert into Activites (Id,Nom,Deleted,Date_Modif,Origine_Modif) values "
                             u"(31,'Déplacement',1,1,1)"),
                  0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,"
                                            "Date_Modif,Origine_Modif,Deleted,Title,Notes) values "
                                            "(100,%1,%2,33,31,0,-1,%2,1,0,'','')")
                                 .arg(at(9, 0))
                                 .arg(at(10, 0))),
                  0);
        ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(now)), 0);
    }
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    CViewTask *task = window->TaskButton();
    CDayCtrl *day = window->DayStrip();
    ASSERT_EQ(app->InHand().Entry().Id, 100);
    task->grab();
    ASSERT_EQ(task->PaintedLines().size(), 4u);
    EXPECT_EQ(task->PaintedLines()[0].value, QStringLiteral("Chantier (projet supprimé)"));
    EXPECT_EQ(task->PaintedLines()[1].value, QStringLiteral("Déplacement (activité supprimée)"));
    // On a narrow button the names are shortened inside their marks, which
    // stay in view.
    const QSize wide = task->size();
    task->resize(task->fontMetrics().horizontalAdvance(QStringLiteral("Activité : Dépl... (activité supprimée)")) + 40,
                 wide.height());
    task->grab();
    ASSERT_EQ(task->PaintedLines().size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const TaskButtonLayout::tLine &line = task->PaintedLines()[i];
        EXPECT_TRUE(line.value.endsWith(i == 0 ? QStringLiteral("(projet supprimé)")
                                               : QStringLiteral("(activité supprimée)")))
            << line.value.toStdString();
        EXPECT_LE(task->fontMetrics().horizontalAdvance(line.value), line.valueBox.width()) << line.value.toStdString();
    }
    EXPECT_NE(task->PaintedLines()[1].value, QStringLiteral("Déplacement (activité supprimée)")) << "it was shortened";
    task->resize(wide);
    day->grab();
    const DayStripGeometry g = day->Geometry();
    // From elsewhere first: a test before may have left the pointer there,
    // and a move to where it stands is no move.
    QTest::mouseMove(day, QPoint(1, 1));
    QTest::mouseMove(day, QPoint(g.X(570), day->height() - 3));
    ASSERT_TRUE(day->ToolTip()->isVisible());
    EXPECT_EQ(day->ToolTip()->Content().title,
              QStringLiteral("Projet\u00A0: Chantier (projet supprimé)\nActivité\u00A0: Déplacement (activité supprimée)"));
}

// The same for a project and an activity that no row holds any more (an
// older synchronisation erased them while the entry still named them): the
// marker of their kind alone, never "none".
TEST_F(TrayWindowTest, TheTaskButtonAndTheDayStripNameRecordsGoneAsDeleted)
{
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,"
                                            "Date_Modif,Origine_Modif,Deleted,Title,Notes) values "
                                            "(100,%1,%2,77,78,0,-1,%2,1,0,'','')")
                                 .arg(at(9, 0))
                                 .arg(at(10, 0))),
                  0);
        ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(now)), 0);
    }
    start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
    CViewTask *task = window->TaskButton();
    CDayCtrl *day = window->DayStrip();
    ASSERT_EQ(app->InHand().Entry().Id, 100);
    task->grab();
    ASSERT_EQ(task->PaintedLines().size(), 4u);
    EXPECT_EQ(task->PaintedLines()[0].value, QStringLiteral("(projet supprimé)"));
    EXPECT_EQ(task->PaintedLines()[1].value, QStringLiteral("(activité supprimée)"));
    day->grab();
    const DayStripGeometry g = day->Geometry();
    // From elsewhere first: a test before may have left the pointer there,
    // and a move to where it stands is no move.
    QTest::mouseMove(day, QPoint(1, 1));
    QTest::mouseMove(day, QPoint(g.X(570), day->height() - 3));
    ASSERT_TRUE(day->ToolTip()->isVisible());
    EXPECT_EQ(day->ToolTip()->Content().title,
              QStringLiteral("Projet\u00A0: (projet supprimé)\nActivité\u00A0: (activité supprimée)"));
}

TEST_F(TrayWindowTest, TheShowCommandsTipsSayHideWhileTheirWindowShows)
{
    start();
    EXPECT_EQ(CTrayToolTip::CommandContent(window->CommandText(ShowWindow)).title, QStringLiteral("Afficher la fenêtre"));
    window->ShowOrHide();
    EXPECT_EQ(CTrayToolTip::CommandContent(window->CommandText(ShowWindow)).title, QStringLiteral("Masquer la fenêtre"));
    bool infos = true;
    CZarvoTrayDlg::Dialogs().infosShown = [&] { return infos; };
    EXPECT_EQ(CTrayToolTip::CommandContent(window->CommandText(ShowInfos)).title, QStringLiteral("Masquer la fenêtre Infos"));
    infos = false;
    EXPECT_EQ(CTrayToolTip::CommandContent(window->CommandText(ShowInfos)).title, QStringLiteral("Fenêtre Infos"));
    // The toolbar button shows that text in the tray's tip.
    QWidget *button = window->ToolBar()->widgetForAction(window->Command(ShowWindow));
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(button, &help);
    auto *tip = button->findChild<CTrayToolTip *>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Content().title, QStringLiteral("Masquer la fenêtre"));
    EXPECT_EQ(tip->Content().description, QStringLiteral("Masque la fenêtre de lancement rapide."));
}

// The task in hand decides every command of the tray: with a task R
// running since 09:05 (and W worked before it), a meeting P planned later
// today, tomorrow, already over (R ran through it) or in progress, nothing
// running with P ahead, and a clock set back under R. For each: what the
// panel and the task button show, what the menu offers, what Pause or
// Reprendre writes, what a standby writes and records, and what a wake
// four minutes later takes up.
TEST_F(TrayWindowTest, TheTaskInHandDecidesThePanelTheMenuPauseResumeAndTheStandby)
{
    const QDate tomorrow = Today.addDays(1);
    // The live entries in start order, "hh:mm-hh:mm title" (a running one
    // ends in "..."; tomorrow's times carry "+1").
    const auto rows = [this, tomorrow] {
        SQLite::CmyDataBase db;
        db.OpenReadOnly(path);
        SQLite::MyTablePtr t = db.Query(u"select Debut, Fin, Title, IdProjet from Taches where Deleted=0 order by Debut, Id");
        const auto time = [tomorrow](qint64 t) {
            const QDateTime d = QDateTime::fromSecsSinceEpoch(t);
            return d.toString(QStringLiteral("hh:mm")) + (d.date() == tomorrow ? QStringLiteral("+1") : QString());
        };
        QStringList out;
        for (int r = 0; t && r < t->rowCount(); ++r) {
            const qint64 fin = t->GetInt64At(r, 1);
            out << time(t->GetInt64At(r, 0)) + u'-' + (fin == 0 ? QStringLiteral("...") : time(fin)) + u' '
                    + t->GetCell(r, 2);
        }
        return out.join(QStringLiteral(", "));
    };
    const auto titled = [this](int id, qint64 start, qint64 end, const char *title) {
        put(id, start, end);
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("update Taches set Title='%1' where Id=%2").arg(QLatin1String(title)).arg(id)), 0);
    };
    struct Case
    {
        const char *what;
        qint64 now;
        bool running;     // R runs (else W is the task last worked)
        qint64 rStart;
        qint64 pStart, pEnd; // 0: no P
        int shown;        // the entry the panel shows
        int menuCommand;  // Pause or Resume
        bool menuEnabled;
        const char *afterPause; // the rows after the task button's click
        const char *afterSleep; // the rows after a standby ("" = as before)
        const char *recorded;   // the start of the entry the record names, "" for no record
        const char *afterWake;  // the rows after a wake four minutes later
    };
    const Case cases[] = {
        {"P later today", at(10, 0), true, at(9, 5), at(11, 1), at(11, 59), 102, Pause, true,
         "08:00-09:00 W, 09:05-10:00 R, 11:01-11:59 P", "08:00-09:00 W, 09:05-10:00 R, 11:01-11:59 P", "09:05",
         "08:00-09:00 W, 09:05-... R, 11:01-11:59 P"},
        {"P tomorrow", at(10, 0), true, at(9, 5), at(10, 0, Today.addDays(1)), at(10, 59, Today.addDays(1)), 102,
         Pause, true, "08:00-09:00 W, 09:05-10:00 R, 10:00+1-10:59+1 P",
         "08:00-09:00 W, 09:05-10:00 R, 10:00+1-10:59+1 P", "09:05", "08:00-09:00 W, 09:05-... R, 10:00+1-10:59+1 P"},
        {"P already over: R ran through it", at(12, 30), true, at(9, 5), at(11, 1), at(11, 59), 102, Pause, true,
         "08:00-09:00 W, 09:05-11:01 R, 11:01-11:59 P, 11:59-12:30 R",
         "08:00-09:00 W, 09:05-11:01 R, 11:01-11:59 P, 11:59-12:30 R", "11:59",
         "08:00-09:00 W, 09:05-11:01 R, 11:01-11:59 P, 11:59-... R"},
        // The stop gives way to the meeting under way; the quick wake takes
        // R up again all the same, as the stop left it, and R counts on
        // once the meeting is over.
        {"P in progress", at(11, 30), true, at(9, 5), at(11, 1), at(11, 59), 102, Pause, true,
         "08:00-09:00 W, 09:05-11:01 R, 11:01-11:59 P", "08:00-09:00 W, 09:05-11:01 R, 11:01-11:59 P", "09:05",
         "08:00-09:00 W, 09:05-... R, 11:01-11:59 P"},
        {"nothing running, P ahead", at(10, 0), false, 0, at(11, 1), at(11, 59), 101, Resume, true,
         "08:00-09:00 W, 10:00-... W, 11:01-11:59 P", "", "", "08:00-09:00 W, 11:01-11:59 P"},
        {"a clock set back under R", at(9, 30), true, at(10, 0), 0, 0, 102, Pause, false,
         "08:00-09:00 W, 10:00-... R", "", "", "08:00-09:00 W, 10:00-... R"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *what : {"pause", "sleep"}) {
            SCOPED_TRACE(what);
            const bool pause = *what == 'p';
            now = c.now;
            {
                SQLite::CmyDataBase db;
                ASSERT_EQ(db.Open(path), 0);
                ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
            }
            titled(101, at(8, 0), at(9, 0), "W");
            if (c.running)
                titled(102, c.rStart, 0, "R");
            if (c.pStart != 0)
                titled(103, c.pStart, c.pEnd, "P");
            const QString before = rows();
            start();
            // The panel, the task button and the menu.
            EXPECT_EQ(app->InHand().Entry().Id, c.shown);
            EXPECT_EQ(app->InHand().IsRunning(), c.running);
            window->TaskButton()->grab();
            EXPECT_EQ(window->TaskButton()->PaintedPicture(),
                      c.running ? CViewTask::Picture::Running : CViewTask::Picture::Ended);
            window->Summary()->Refresh();
            EXPECT_EQ(window->Summary()->CurrentPicture(),
                      !c.menuEnabled ? CViewResume::TaskPicture::None
                                     : (c.running ? CViewResume::TaskPicture::Running : CViewResume::TaskPicture::Ended));
            EXPECT_EQ(app->LastTaskText() == QStringLiteral("..."), !c.running);
            window->ShowPopupMenu(QPoint(0, 0));
            ASSERT_NE(menuItem(c.menuCommand), nullptr);
            EXPECT_EQ(menuItem(c.menuCommand == Pause ? Resume : Pause), nullptr);
            EXPECT_EQ(menuItem(c.menuCommand)->isEnabled(), c.menuEnabled);
            window->PopupMenu()->close();

            MessageBoxAnswers answers;
            answers.AnswerNotices();
            if (pause) {
                window->TaskButton()->click();
                EXPECT_EQ(rows(), QString::fromUtf8(c.afterPause));
                EXPECT_EQ(answers.AskedBoxes().size(), c.menuEnabled ? 0u : 1u);
                if (!c.menuEnabled) {
                    EXPECT_TRUE(answers.AskedBoxes().front().text.contains(QStringLiteral("futur")));
                }
            } else {
                window->OnSuspend();
                EXPECT_EQ(rows(), *c.afterSleep ? QString::fromUtf8(c.afterSleep) : before);
                // The row the record takes up: the last stretch of the entry
                // the standby ended.
                const std::vector<tStoppedEntry> recorded = TrayStandby::Read(settings).entries;
                const int task = recorded.empty() ? -1 : recorded.front().LastPiece;
                if (*c.recorded) {
                    EXPECT_EQ(recorded.size(), 1u);
                    EXPECT_EQ(cell(QStringLiteral("select strftime('%H:%M', Debut, 'unixepoch', 'localtime') from "
                                                  "Taches where Id=%1")
                                       .arg(task)),
                              QString::fromUtf8(c.recorded));
                    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"User", -1), app->User().userId);
                } else {
                    EXPECT_EQ(task, -1) << "no record";
                }
                now += 240;
                window->OnResume();
                EXPECT_EQ(rows(), QString::fromUtf8(c.afterWake));
                EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), -1) << "used once";
                EXPECT_TRUE(answers.AskedBoxes().empty());
            }
            window = nullptr;
            app.reset();
            CAppData::Clear();
        }
    }
}

// Nothing runs: the user last worked 08:00-09:00, and a meeting lies
// ahead, 10:00-10:59. The clock alone moves on (nothing is written), and
// at each poll the task button, the summary's tip and Reprendre answer as
// the task in hand is at that moment: the entry the user last ended while
// the meeting is under way, and after it too when the meeting was drawn
// ahead and merely passed; the meeting itself once it is over when its
// row carries no stamp of when it was written (a file of another
// program), so that it counts as worked.
TEST_F(TrayWindowTest, TheTaskInHandFollowsTheClockAtEachPollWithNothingWritten)
{
    const struct
    {
        const char *what;
        bool stamped; // when it was written, else no stamp
        const char *afterIt;
    } cases[] = {
        {"a meeting drawn ahead at 08:30", true, "travaillé"},
        {"a meeting without a stamp", false, "réunion"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        now = at(9, 30);
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
        }
        put(101, at(8, 0), at(9, 0));
        put(103, at(10, 0), at(10, 59));
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"update Taches set Title='travaillé' where Id=101"), 0);
            ASSERT_EQ(db.Execute(QStringLiteral("update Taches set Title='réunion', Date_Modif=%1 where Id=103")
                                     .arg(c.stamped ? QString::number(at(8, 30)) : QStringLiteral("NULL"))),
                      0);
        }
        start();
        CMyMFCButton *summary = window->Summary()->TaskButton();
        CTrayToolTip *summaryTip = summary->findChild<CTrayToolTip *>();
        ASSERT_NE(summaryTip, nullptr);
        // What the task button paints first and the summary's tip names
        // first: the title of the entry shown.
        const auto shown = [&] {
            window->TaskButton()->grab();
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), summary->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(summary, &help);
            const QString button =
                window->TaskButton()->PaintedLines().empty() ? QString() : window->TaskButton()->PaintedLines()[0].value;
            return button + u'|' + summaryTip->Content().description.section(u'\n', 0, 0);
        };
        const QString before = cell(QStringLiteral("select Value from Infos where Name='Modif'"));
        EXPECT_EQ(shown(), QStringLiteral("travaillé|travaillé"));
        const struct
        {
            qint64 at;
            const char *title;
        } moments[] = {{at(10, 30), "travaillé"}, {at(11, 5), c.afterIt}};
        for (const auto &m : moments) {
            now = m.at;
            window->OnPollTimer();
            const QString title = QString::fromUtf8(m.title);
            EXPECT_EQ(shown(), title + u'|' + title) << "at " << QDateTime::fromSecsSinceEpoch(now).toString().toStdString();
        }
        EXPECT_EQ(cell(QStringLiteral("select Value from Infos where Name='Modif'")), before) << "nothing written";

        // Reprendre in the menu runs a copy of it from now.
        MessageBoxAnswers answers;
        answers.AnswerNotices();
        window->ShowPopupMenu(QPoint(0, 0));
        QAction *resume = menuItem(Resume);
        ASSERT_NE(resume, nullptr);
        ASSERT_TRUE(resume->isEnabled());
        resume->trigger();
        window->PopupMenu()->close();
        EXPECT_EQ(cell(QStringLiteral("select Title||' '||Debut from Taches where Deleted=0 and Fin=0")),
                  QString::fromUtf8(c.afterIt) + u' ' + QString::number(now));
        EXPECT_EQ(cell(QStringLiteral("select Debut||'-'||Fin from Taches where Id=103")),
                  QStringLiteral("%1-%2").arg(at(10, 0)).arg(at(10, 59)))
            << "the meeting is left as it was";
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
}

// The tray's stops at 12:00 of the task running since 09:30, by its task
// button and by a standby, give way to the meetings planned inside its
// time as the main window's Pause does: the task keeps its time up to the
// first meeting, each free stretch after one is a part of its own with the
// task's fields, the meetings stay as they were and no part covers another
// row's time, also for a meeting nested in another and for meetings back to
// back. The tray has no undo: the stop lands as one write of the file,
// whole or not at all. A wake four minutes after the standby takes up the
// part that ran up to it.
TEST_F(TrayWindowTest, ItsStopAndItsStandbyStopGiveWayToTheMeetingsTheTaskRanInto)
{
    for (const MeetingsRanInto::Case &c : MeetingsRanInto::Cases()) {
        SCOPED_TRACE(c.what);
        for (const bool standby : {false, true}) {
            SCOPED_TRACE(standby ? "the standby" : "the task button");
            now = at(12, 0);
            ASSERT_NO_FATAL_FAILURE(MeetingsRanInto::Put(path, Today, c));
            const QString meetings = MeetingsRanInto::MeetingRows(path);
            start();
            ASSERT_EQ(app->InHand().Entry().Id, MeetingsRanInto::TaskId);
            quint32 before = 0;
            ASSERT_TRUE(CDatabaseFile::ReadChangeCounter(path, before));
            MessageBoxAnswers answers;
            answers.AnswerNotices();

            if (standby)
                window->OnSuspend();
            else
                window->TaskButton()->click();
            EXPECT_TRUE(answers.AskedBoxes().empty());
            EXPECT_EQ(MeetingsRanInto::Parts(path), c.parts);
            EXPECT_EQ(MeetingsRanInto::MeetingRows(path), meetings);
            EXPECT_EQ(MeetingsRanInto::Faults(path), QString());
            quint32 after = 0;
            ASSERT_TRUE(CDatabaseFile::ReadChangeCounter(path, after));
            EXPECT_EQ(after, before + 1) << "one write";
            if (standby) {
                now += 240;
                window->OnResume();
                QString resumed = c.parts;
                resumed.replace(QStringLiteral("-12:00"), QStringLiteral("-..."));
                EXPECT_EQ(MeetingsRanInto::Parts(path), resumed);
            }
            window = nullptr;
            app.reset();
            CAppData::Clear();
        }
    }
}

// Two entries run side by side (one from this computer since 09:00, one a
// device's since 09:30) through a meeting drawn for 10:00-10:30. Each stop
// the tray makes at 12:00 — the standby, Pause in its menu, its task button
// and the time button of its summary — ends both, each giving way to the
// meeting and neither to the other, exactly as "Terminer toutes les tâches"
// in the main window's list of running entries ends them.
TEST_F(TrayWindowTest, EachStopOfTheTrayEndsEveryEntryRunningSideBySide)
{
    const auto rows = [](const QString &database) {
        SQLite::CmyDataBase db;
        db.OpenReadOnly(database);
        SQLite::MyTablePtr t = db.Query(u"select group_concat(Title||' '||strftime('%H:%M', Debut, 'unixepoch', "
                                        u"'localtime')||'-'||case Fin when 0 then '...' else strftime('%H:%M', Fin, "
                                        u"'unixepoch', 'localtime') end, ', ') from (select * from Taches where "
                                        u"Deleted=0 order by Debut, Id)");
        return t.hasRows() ? t->GetCell(0, 0) : QStringLiteral("<none>");
    };
    const QString ended = QStringLiteral("ici 09:00-10:00, appareil 09:30-10:00, réunion 10:00-10:30, "
                                         "ici 10:30-12:00, appareil 10:30-12:00");
    const struct
    {
        const char *what;
        std::function<void()> stop;
    } ways[] = {
        {"the standby", [this] { window->OnSuspend(); }},
        {"Pause in the menu",
         [this] {
             window->ShowPopupMenu(QPoint(0, 0));
             QAction *pause = menuItem(Pause);
             ASSERT_NE(pause, nullptr);
             ASSERT_TRUE(pause->isEnabled());
             pause->trigger();
             window->PopupMenu()->close();
         }},
        {"the task button", [this] { window->TaskButton()->click(); }},
        {"the summary's time button", [this] { window->Summary()->TaskButton()->click(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        now = at(12, 0);
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
        }
        put(101, at(9, 0), 0);
        put(102, at(9, 30), 0);
        put(103, at(10, 0), at(10, 30));
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"update Taches set Title='ici' where Id=101"), 0);
            ASSERT_EQ(db.Execute(u"update Taches set Title='appareil' where Id=102"), 0);
            // Drawn at 08:00, before it began.
            ASSERT_EQ(db.Execute(QStringLiteral("update Taches set Title='réunion', Date_Modif=%1 where Id=103")
                                     .arg(at(8, 0))),
                      0);
        }
        // The main window's list ends both on a copy of the same file.
        const QString twin = folder + QStringLiteral("twin.sdb");
        QFile::remove(twin);
        ASSERT_TRUE(QFile::copy(path, twin));
        {
            CBdD main(twin);
            ASSERT_TRUE(main.StopTimeEntries({101, 102}, now));
        }
        ASSERT_EQ(rows(twin), ended);

        start();
        ASSERT_EQ(app->InHand().Running().size(), 2u);
        MessageBoxAnswers answers;
        answers.AnswerNotices();
        way.stop();
        EXPECT_TRUE(answers.AskedBoxes().empty());
        EXPECT_EQ(rows(path), rows(twin));
        EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches where Deleted=0 and Fin=0")), QStringLiteral("0"))
            << "nothing runs on";
        window = nullptr;
        app.reset();
        CAppData::Clear();
        TrayStandby::Clear(settings, TrayStandby::Read(settings));
    }
}

// The walks among entries run side by side and meetings, by the tray's
// commands: its task button (Pause, which ends every running entry, and
// Reprendre) and a favourite's start; an entry ended alone is ended by the
// main window's card, in the file the tray shares. After each step the rows
// are the walk's, nothing covers another row's time, and the user was told
// beside the icon what the walk says and nothing else: the tray, which asks
// nothing, does what the main window does.
TEST_F(TrayWindowTest, WalksAmongEntriesRunSideBySideAndMeetingsBookEveryMinuteOnce)
{
    for (const MeetingsRanInto::Walk &w : MeetingsRanInto::Walks()) {
        SCOPED_TRACE(w.what);
        now = MeetingsRanInto::At(Today, w.steps.front().at);
        ASSERT_NO_FATAL_FAILURE(MeetingsRanInto::Put(path, Today, w));
        start();
        MessageBoxAnswers answers;
        answers.AnswerNotices();
        for (const MeetingsRanInto::Step &s : w.steps) {
            SCOPED_TRACE(s.at.toString(QStringLiteral("hh:mm")).toStdString());
            now = MeetingsRanInto::At(Today, s.at);
            icon->messages.clear();
            switch (s.act) {
            case MeetingsRanInto::Act::Pause:
            case MeetingsRanInto::Act::Resume:
                window->TaskButton()->click();
                break;
            case MeetingsRanInto::Act::EndOne: {
                CBdD main(path);
                ASSERT_TRUE(main.StopTimeEntry(s.entry, now));
                break;
            }
            case MeetingsRanInto::Act::StartFavourite:
                window->StartFrom(MeetingsRanInto::FavouriteId, true, true);
                break;
            }
            EXPECT_EQ(MeetingsRanInto::Parts(path), QString::fromUtf8(s.parts));
            EXPECT_EQ(MeetingsRanInto::MeetingTimes(path), QString::fromUtf8(s.meetings));
            EXPECT_EQ(MeetingsRanInto::Faults(path), QString());
            EXPECT_EQ(icon->messages,
                      *s.told ? QStringList{QStringLiteral("Zarvo|") + QString::fromUtf8(s.told)} : QStringList());
            EXPECT_TRUE(answers.AskedBoxes().empty());
        }
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
}

TEST_F(TrayWindowTest, ASleepEndsTheRunningEntryAndAShortOneTakesItUpAgain)
{
    put(101, at(16, 0), at(17, 0));
    start();
    // Another program started an entry since the last poll: the suspend
    // reads the task in hand again and ends that one.
    now = at(17, 30);
    put(102, at(17, 10), 0);
    window->OnSuspend();
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=102")), QString::number(now));
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), 102);
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"User", -1), app->User().userId);
    // Four minutes later: the same entry runs on from its first start.
    now += 240;
    window->OnResume();
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=102")), QStringLiteral("0"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches")), QStringLiteral("2"));
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1);
    // Nothing runs: a sleep writes nothing.
    {
        CBdD main(path);
        ASSERT_TRUE(main.StopTimeEntry(102, now));
    }
    window->OnSuspend();
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), -1);
}

// A standby with several entries running, and what the wake four minutes
// later takes up: every entry the standby ended, as the stop left it (two
// side by side; two through a meeting under way, each ending where it
// began), and none the user ended. The main window's "Terminer toutes les
// tâches" (or one card) racing the standby lands between the record written
// before the stop and the stop itself: the stop finds those ended, and the
// wake never runs them again. An entry from later than now (a clock set
// back) cannot end: the standby ends every other one and leaves it as it
// stands, and the wake takes the others up beside it.
TEST_F(TrayWindowTest, AWakeTakesUpEveryEntryTheStandbyEndedAndNoneTheUserEnded)
{
    // The live entries in start order, "hh:mm-hh:mm title" ("..." running).
    const auto rows = [this] {
        SQLite::CmyDataBase db;
        db.OpenReadOnly(path);
        SQLite::MyTablePtr t = db.Query(u"select Debut, Fin, Title from Taches where Deleted=0 order by Debut, Id");
        const auto time = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("hh:mm")); };
        QStringList out;
        for (int r = 0; t && r < t->rowCount(); ++r) {
            const qint64 fin = t->GetInt64At(r, 1);
            out << time(t->GetInt64At(r, 0)) + u'-' + (fin == 0 ? QStringLiteral("...") : time(fin)) + u' '
                    + t->GetCell(r, 2);
        }
        return out.join(QStringLiteral(", "));
    };
    struct Entry
    {
        int id;
        qint64 start, end;
        const char *title;
    };
    struct Case
    {
        const char *what;
        qint64 now;
        std::vector<Entry> entries;
        std::vector<int> endedByTheList; // between the record and the stop
        const char *afterSleep;
        size_t recorded; // the entries the record names (those left running too)
        const char *afterWake;
    };
    const Case cases[] = {
        {"two side by side", at(10, 0), {{101, at(9, 0), 0, "A"}, {102, at(9, 30), 0, "B"}}, {},
         "09:00-10:00 A, 09:30-10:00 B", 2, "09:00-... A, 09:30-... B"},
        {"two through a meeting under way", at(11, 30),
         {{101, at(9, 0), 0, "A"}, {102, at(9, 30), 0, "B"}, {103, at(11, 0), at(11, 59), "P"}}, {},
         "09:00-11:00 A, 09:30-11:00 B, 11:00-11:59 P", 2, "09:00-... A, 09:30-... B, 11:00-11:59 P"},
        {"the list ends both first", at(10, 0), {{101, at(9, 0), 0, "A"}, {102, at(9, 30), 0, "B"}}, {101, 102},
         "09:00-10:00 A, 09:30-10:00 B", 0, "09:00-10:00 A, 09:30-10:00 B"},
        {"the list ends one by its card first", at(10, 0), {{101, at(9, 0), 0, "A"}, {102, at(9, 30), 0, "B"}},
         {101}, "09:00-10:00 A, 09:30-10:00 B", 1, "09:00-10:00 A, 09:30-... B"},
        {"a third from later than now", at(10, 0),
         {{101, at(9, 0), 0, "A"}, {102, at(9, 30), 0, "B"}, {104, at(10, 30), 0, "C"}}, {},
         "09:00-10:00 A, 09:30-10:00 B, 10:30-... C", 3, "09:00-... A, 09:30-... B, 10:30-... C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        now = c.now;
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
            ASSERT_EQ(db.Execute(u"delete from Infos where Name='RanBeside'"), 0);
        }
        for (const Entry &e : c.entries) {
            put(e.id, e.start, e.end);
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(QStringLiteral("update Taches set Title='%1' where Id=%2")
                                     .arg(QLatin1String(e.title))
                                     .arg(e.id)),
                      0);
        }
        start();
        const std::vector<int> ended = c.endedByTheList;
        CZarvoTrayDlg::SetStandbyStepHook([this, ended](CZarvoTrayDlg::StandbyStep step) {
            if (step != CZarvoTrayDlg::StandbyStep::Recorded || ended.empty())
                return;
            CBdD main(path);
            EXPECT_TRUE(main.StopTimeEntries(ended, now));
        });
        window->OnSuspend();
        CZarvoTrayDlg::SetStandbyStepHook({});
        EXPECT_EQ(rows(), QString::fromUtf8(c.afterSleep));
        EXPECT_EQ(TrayStandby::Read(settings).entries.size(), c.recorded);
        now += 240;
        window->OnResume();
        EXPECT_EQ(rows(), QString::fromUtf8(c.afterWake));
        EXPECT_FALSE(TrayStandby::Read(settings).HoldsTask()) << "used once";
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
}

// A stop that fails at the sleep (another program holds the file past
// every wait) leaves the entry running and no record (the one written
// before the stop is withdrawn): the wake that follows takes nothing up.
TEST_F(TrayWindowTest, ASleepWhoseStopFailsWritesNoRecord)
{
    put(101, at(17, 0), 0);
    start();
    {
        ShortBusyWait shortWait;
        SQLite::CmyDataBase third;
        ASSERT_EQ(third.Open(path), 0);
        ASSERT_TRUE(third.BeginTransaction());
        window->OnSuspend();
        third.RollbackTransaction();
    }
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QStringLiteral("0"));
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), -1);
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"User", -1), -1);
    EXPECT_EQ(settings.getBinary(u"Tray", u"Standby", u"Time"), QByteArray(8, '\0'));
    now += 60;
    window->OnResume();
    EXPECT_EQ(cell(QStringLiteral("select count(*)||'/'||Fin from Taches")), QStringLiteral("1/0"));
}

// A wake whose write fails (another program holds the file past every
// wait) keeps the record and says so once; the next poll that can write
// takes the entry up, and clears the record then. The same for a long
// sleep whose setting restarts a copy.
TEST_F(TrayWindowTest, AWakeThatCannotWriteKeepsItsRecordSaysSoAndTheNextPollTakesTheEntryUp)
{
    const struct
    {
        const char *name;
        qint64 asleep;
        int actionOnRestart;
        QString (TrayWindowTest::*after)(qint64 slept) const;
    } cases[] = {
        {"four minutes: the same entry runs again", 240, 0, &TrayWindowTest::reopened},
        {"six minutes, restart: a copy starts", 360, 1, &TrayWindowTest::restarted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.setInt(u"Tray", u"Config", u"ActionOnRestart", c.actionOnRestart);
        put(101, at(17, 0), 0);
        start();
        window->OnSuspend();
        const qint64 slept = now;
        ASSERT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), 101);
        now += c.asleep;
        MessageBoxAnswers answers;
        answers.Push(1); // the notice that the entry could not be taken up
        {
            ShortBusyWait shortWait;
            SQLite::CmyDataBase third;
            ASSERT_EQ(third.Open(path), 0);
            ASSERT_TRUE(third.BeginTransaction());
            ASSERT_EQ(third.Execute(u"update Infos set Value=Value where Name='Modif'"), 0) << "a writer";
            window->OnResume();
            // Still held at the poll: tried again, told no more.
            now += 10;
            window->OnPollTimer();
            third.RollbackTransaction();
        }
        EXPECT_EQ(cell(QStringLiteral("select count(*)||'/'||Fin from Taches")), QStringLiteral("1/%1").arg(slept))
            << "nothing written";
        EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), 101) << "the record is kept";
        ASSERT_EQ(answers.AskedBoxes().size(), 1u);
        EXPECT_TRUE(answers.AskedBoxes().front().text.startsWith(
            QStringLiteral("La tâche arrêtée lors de la mise en veille")));
        EXPECT_TRUE(window->StandbyRetryPending());

        now += 10;
        window->OnPollTimer();
        EXPECT_EQ((this->*c.after)(slept), QString());
        EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1) << "used once";
        EXPECT_FALSE(window->StandbyRetryPending());
        EXPECT_EQ(answers.AskedBoxes().size(), 1u);
        window = nullptr;
        app.reset();
        CAppData::Clear();
        {
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
        }
    }
}

// A database whose upgrade failed shows the compact window with the
// failure and its code, writes nothing, and is tried again at each reload
// (a copy is made before each try); once mended, the next reload shows the
// views.
TEST_F(TrayWindowTest, AFailedUpgradeShowsItsMessageAndIsTriedAgainAtEachReload)
{
    {
        // Marked as the first version, the file's tables already hold what
        // the upgrade adds: the upgrade fails on its first statement.
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"update Infos set Value='1' where Name='VersionDB'"), 0);
    }
    const auto copies = [this] {
        return QDir(folder + QStringLiteral("Anne")).entryList({QStringLiteral("Zarvo_V1_*")}, QDir::Files).size();
    };
    start();
    ASSERT_EQ(app->Compact(), CZarvoTrayApp::CompactReason::UpgradeFailed);
    EXPECT_EQ(app->CompactMessage(), QStringLiteral("La mise à jour de la base de données de cet utilisateur a échoué "
                                                    "(erreur 1).\nElle sera tentée de nouveau au prochain "
                                                    "rafraîchissement."));
    const qsizetype tried = copies();
    EXPECT_GE(tried, 1);
    window->ShowOrHide();
    EXPECT_TRUE(window->MessageButton()->isVisible());
    EXPECT_EQ(window->MessageButton()->text(), app->CompactMessage());
    EXPECT_FALSE(window->Tabs()->isVisible());
    EXPECT_EQ(copies(), tried + 1) << "tried again when shown";
    MessageBoxAnswers answers;
    window->PauseOrResume();
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Taches")), QStringLiteral("0"));

    window->Reload(false, false);
    EXPECT_EQ(copies(), tried + 2);
    EXPECT_TRUE(window->MessageButton()->isVisible());
    notice(1);
    EXPECT_EQ(copies(), tried + 3);

    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='VersionDB'").arg(CBdD::CurrentVersion)),
                  0);
    }
    notice(1);
    EXPECT_FALSE(app->IsCompact());
    EXPECT_FALSE(window->MessageButton()->isVisible());
    EXPECT_TRUE(window->Tabs()->isVisible());
    EXPECT_EQ(copies(), tried + 3) << "a current file is not copied";
}

TEST_F(TrayWindowTest, ALongSleepFollowsTheSettingAndAnOldRecordWaitsForTheNextStart)
{
    put(101, at(17, 0), 0);
    settings.setInt(u"Tray", u"Config", u"ActionOnRestart", 1);
    start();
    window->OnSuspend();
    const qint64 slept = now;
    now += 360;
    window->OnResume();
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QString::number(slept)) << "stays ended";
    EXPECT_EQ(cell(QStringLiteral("select Debut||'/'||Fin||'/'||IdProjet from Taches order by Id desc limit 1")),
              QStringLiteral("%1/0/32").arg(now));

    // "EndTaskOnStandby" off: no record; a record left before is ignored at
    // waking, then applied at the next start.
    app->Settings().endTaskOnStandby = false;
    const QString newest = cell(QStringLiteral("select max(Id) from Taches"));
    window->OnSuspend();
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=%1").arg(newest)), QStringLiteral("0"));
    now += 60; // a minute of work
    {
        CBdD main(path);
        ASSERT_TRUE(main.StopTimeEntry(newest.toInt(), now));
    }
    Platform::Settings record;
    TrayStandby::Write(record, app->User().userId, newest.toInt(), now, {});
    now += 60;
    window->OnResume();
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", -1), newest.toInt()) << "kept for the next start";
    window = nullptr;
    app.reset();
    CAppData::Clear();
    settings.setInt(u"Tray", u"Config", u"EndTaskOnStandby", 0);
    start();
    EXPECT_EQ(cell(QStringLiteral("select Fin from Taches where Id=%1").arg(newest)), QStringLiteral("0"))
        << "a minute: taken up again at start";
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1);
}
