// The project-tracking grid once the application holds another database's
// contents (a restored backup, the network folder's copy taken at start-up,
// at the timer or by the command, a device synchronisation's database, a
// change of user): the hours booked on each activity show on that
// activity's row at once, the project's estimated end follows them, without
// the grid's own refresh.
#include "AppFixture.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDatabaseFile.h"
#include "CDlgBackup.h"
#include "CForecastGridCtrl.h"
#include "CMainFrame.h"
#include "CMyDockablePane.h"
#include "CProject.h"
#include "CmyDataBase.h"
#include "ForecastWindows.h"
#include "tElement.h"
#include "tForecast.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Monday 2 December 2024, 08:00 in Paris: every entry lies before.
const QDateTime Now(QDate(2024, 12, 2), QTime(8, 0));

enum Activity { Analyse = 10, Development = 11, Acceptance = 12, Support = 13 };

class TrackingAfterReloadTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(Now.toSecsSinceEpoch());
        share = TestFolders::root() + QStringLiteral("/share/");
        QDir().mkpath(share + QStringLiteral("Anne"));
        backups = TestFolders::root() + QStringLiteral("/backups/");
        QDir().mkpath(backups + QStringLiteral("Anne"));
        anne = addUser(QStringLiteral("Anne"));
        bob = addUser(QStringLiteral("Bob"));
        ASSERT_TRUE(app->Users().SwitchUser(anne));
        // Anne's database: the plan and the first week's hours.
        plan(databaseOf(QStringLiteral("Anne")));
        book(databaseOf(QStringLiteral("Anne")), FirstWeek);
        passedOn(databaseOf(QStringLiteral("Anne")));
        // Another database of hers, a week later (another home's, the
        // device's, a backup): the second week's hours are booked too.
        later = TestFolders::root() + QStringLiteral("/later.sdb");
        ASSERT_TRUE(CDatabaseFile::CopyLive(databaseOf(QStringLiteral("Anne")), later, CDatabaseFile::Target::Replace));
        book(later, SecondWeek);
        passedOn(later);
    }
    void TearDown() override
    {
        dialog.reset();
        AppFixture::TearDown();
    }

    // The program's start with its project-tracking grid shown in its pane.
    void start()
    {
        RegisterForecastWindows(*app);
        ASSERT_TRUE(app->InitInstance());
        frame = app->MainFrame();
        ASSERT_NE(frame, nullptr);
        frame->resize(1200, 800);
        frame->show();
        CMyDockablePane *pane = frame->Pane(CMainFrame::PaneForecast);
        if (!pane->isVisible())
            frame->Commands().Action(33041)->trigger();
        ASSERT_TRUE(pane->isVisible());
        QApplication::processEvents();
    }
    void shareEvery(int seconds)
    {
        Platform::Settings settings;
        settings.setString(u"Config", u"Lan", u"Rep", share);
        settings.setInt(u"Config", u"Lan", u"Time", seconds);
        settings.sync();
    }
    void dropInShare() const
    {
        ASSERT_TRUE(CDatabaseFile::CopyLive(later, share + QStringLiteral("Anne/Zarvo.sdb"),
                                            CDatabaseFile::Target::Replace));
    }

    // Three planned activities of the project Client; a fourth, Support,
    // only booked.
    void plan(const QString &path)
    {
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
        for (const auto &[id, name] : {std::pair{Analyse, "Analyse"}, std::pair{Development, "Développement"},
                                       std::pair{Acceptance, "Recette"}, std::pair{Support, "Support"}}) {
            ASSERT_EQ(db.Execute(QStringLiteral("insert into Activites (Id, Nom, Deleted) values (%1, '%2', 0)")
                                     .arg(id)
                                     .arg(QString::fromUtf8(name))),
                      0);
        }
        tElement project;
        project.Nom = QStringLiteral("Client");
        tForecast whole;
        whole.IdProject = -1;
        whole.IdActivity = -2;
        ASSERT_TRUE(db.SaveProject(&project, &whole));
        client = project.Id;
        for (const auto &[activity, hours] : {std::pair{Analyse, 16}, std::pair{Development, 48},
                                              std::pair{Acceptance, 16}}) {
            tForecast f;
            f.IdProject = client;
            f.IdActivity = activity;
            f.Prevu = hours;
            f.TypePrevu = 1;
            ASSERT_TRUE(db.SaveProject(nullptr, &f));
        }
    }
    struct Booking
    {
        int activity;
        int day; // of November 2024
        int minutes;
    };
    static constexpr Booking FirstWeek[] = {
        {Analyse, 4, 240}, {Analyse, 5, 150}, {Development, 6, 420}, {Support, 7, 30},
    };
    static constexpr Booking SecondWeek[] = {
        {Development, 12, 135}, {Acceptance, 13, 285}, {Support, 14, 60}, {Analyse, 15, 90},
    };
    template <size_t N>
    void book(const QString &path, const Booking (&bookings)[N])
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        for (const Booking &b : bookings) {
            const qint64 start = QDateTime(QDate(2024, 11, b.day), QTime(9, 0)).toSecsSinceEpoch();
            ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Debut, Fin, IdProjet, IdActivite, Deleted, "
                                                "Date_Modif, Origine_Modif) values (%1, %2, %3, %4, 0, %1, 0)")
                                     .arg(start)
                                     .arg(start + 60 * b.minutes)
                                     .arg(client)
                                     .arg(b.activity)),
                      0);
        }
    }
    // Nothing left to pass on: the network folder's copy may replace it.
    static void passedOn(const QString &path)
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        for (const char *table : {"Projets", "Activites", "TauxHoraire", "Favoris", "Taches", "Forecast",
                                  "ProjectChilds"})
            ASSERT_EQ(db.Execute(QStringLiteral("update %1 set Origine_Modif=0").arg(QLatin1String(table))), 0);
    }
    // The minutes booked on each activity of Client in the database, as
    // "Name h:mm" in name order.
    std::string bookedIn(const QString &path) const
    {
        SQLite::CmyDataBase db;
        if (db.OpenReadOnly(path) != 0)
            return "<cannot open>";
        SQLite::MyTablePtr t = db.Query(
            QStringLiteral("select Activites.Nom, sum(Fin-Debut)/60 from Taches join Activites on "
                           "Activites.Id=Taches.IdActivite where Taches.Deleted=0 and Fin>0 and IdProjet=%1 "
                           "group by Activites.Nom order by Activites.Nom")
                .arg(client));
        std::string text;
        for (int r = 0; t && r < t->rowCount(); ++r) {
            const int minutes = t->GetIntAt(r, 1);
            const QString hours = QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
            text += (text.empty() ? "" : ", ") + t->GetCell(r, 0).toStdString() + ' ' + hours.toStdString();
        }
        return text;
    }

    CForecastGridCtrl *grid() const { return frame->ForecastWindow()->findChild<CForecastGridCtrl *>(); }
    // What the grid shows of each activity of Client, in its order: the
    // name and the done work, as "Name h:mm".
    std::string doneByActivity() const
    {
        CForecastGridCtrl *g = grid();
        std::string text;
        for (int r = 0; r < g->RowCount(); ++r) {
            const CForecastGridCtrl::CTreeItem *item = g->Item(r);
            if (!item->node || !item->node->IsActivity() || item->node->ProjectId() != client)
                continue;
            text += (text.empty() ? "" : ", ") + g->GetCellText(0, item).toStdString() + ' '
                    + g->GetCellText(11, item).toStdString();
        }
        return text;
    }
    // The cells of Client's own row: done, remaining, estimated end.
    std::string clientRow() const
    {
        CForecastGridCtrl *g = grid();
        const int row = g->Model().FindRow(client);
        if (row < 0)
            return "<no row>";
        const CForecastGridCtrl::CTreeItem *item = g->Item(row);
        return (g->GetCellText(11, item) + u' ' + g->GetCellText(12, item) + u' ' + g->GetCellText(8, item))
            .toStdString();
    }

    int anne = -1;
    int bob = -1;
    int client = -1;
    QString share;
    QString backups;
    QString later;
    CMainFrame *frame = nullptr;
    std::unique_ptr<CDlgBackup> dialog;

public:
    // How the application comes to hold the later database's contents:
    // what stands before the program starts, and what is done once it runs.
    struct Path
    {
        const char *name;
        void (TrackingAfterReloadTest::*arrange)();
        void (TrackingAfterReloadTest::*reload)();
    };
    static std::vector<Path> Paths()
    {
        using T = TrackingAfterReloadTest;
        return {
            {"RestoredBackup", &T::nothing, &T::restoreFromTheList},
            {"NetworkCopyAtStartUp", &T::copyInShareAtStart, &T::nothing},
            {"NetworkCopyAtTheTimer", &T::shareEveryTick, &T::copyTakenAtTheTimer},
            {"NetworkCopyByTheCommand", &T::shareOnCommand, &T::copyTakenByTheCommand},
            {"DeviceSynchronisation", &T::nothing, &T::replacedBySynchronisation},
            {"ChangeOfUser", &T::nothing, &T::replacedWhileAnotherUserIsCurrent},
        };
    }

private:
    void nothing() {}
    void restoreFromTheList()
    {
        const QString backup = backups + QStringLiteral("Anne/Zarvo_M20241130180000.sdb");
        ASSERT_TRUE(CDatabaseFile::CopyLive(later, backup, CDatabaseFile::Target::Replace));
        app->Configuration().backupFolder = backups;
        dialog = std::make_unique<CDlgBackup>(*app);
        dialog->show();
        QTreeWidget *list = dialog->ListControl();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        answers->Push(MessageBoxAnswer::Yes);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QString::number(CDlgBackup::RestoreButton)),
                          Qt::LeftButton);
        EXPECT_TRUE(boxes().size() == 1 && boxes()[0].icon == MessageBoxType::IconQuestion) << "restored";
    }
    void copyInShareAtStart()
    {
        shareEvery(1800);
        dropInShare();
    }
    void shareEveryTick() { shareEvery(30); }
    void copyTakenAtTheTimer()
    {
        dropInShare();
        frame->OnTimer();
    }
    void shareOnCommand() { shareEvery(-1); }
    void copyTakenByTheCommand()
    {
        dropInShare();
        answers->AnswerNotices();
        frame->Commands().Action(32840)->trigger();
    }
    // The synchronisation writes the merged database in place of the
    // user's; its dialog's close reloads it.
    void replacedBySynchronisation()
    {
        ASSERT_TRUE(CDatabaseFile::ReplaceLive(later, databaseOf(QStringLiteral("Anne"))));
        app->AfterDeviceSync(false);
    }
    void replacedWhileAnotherUserIsCurrent()
    {
        ASSERT_TRUE(app->SwitchUser(bob));
        ASSERT_TRUE(CDatabaseFile::ReplaceLive(later, databaseOf(QStringLiteral("Anne"))));
        ASSERT_TRUE(app->SwitchUser(anne));
    }
};

void PrintTo(const TrackingAfterReloadTest::Path &path, std::ostream *out)
{
    *out << path.name;
}

class TrackingAfterReloadPathTest : public TrackingAfterReloadTest,
                                    public ::testing::WithParamInterface<TrackingAfterReloadTest::Path>
{
};

} // namespace

// The program started on Anne's database shows the first week's hours on
// their activities; the planned activity nothing was booked on shows 0:00.
TEST_F(TrackingAfterReloadTest, AtStartTheGridShowsTheHoursOfEachActivity)
{
    start();
    EXPECT_EQ(doneByActivity(), "Analyse 6:30, Développement 7:00, Recette 0:00, Support 0:30");
    EXPECT_EQ(clientRow(), "14:00 66:30 jeudi 12 décembre 2024");
}

// Each way the application comes to hold the later contents: the grid shows
// at once the hours the database holds on each activity, and the project's
// remaining work and estimated end follow them.
TEST_P(TrackingAfterReloadPathTest, TheGridShowsTheHoursOfEachActivityAtOnce)
{
    const Path &path = GetParam();
    (this->*path.arrange)();
    start();
    (this->*path.reload)();
    QApplication::processEvents();
    const std::string booked = bookedIn(databaseOf(QStringLiteral("Anne")));
    ASSERT_EQ(booked, "Analyse 8:00, Développement 9:15, Recette 4:45, Support 1:30") << "the database is replaced";
    EXPECT_EQ(doneByActivity(), booked);
    EXPECT_EQ(clientRow(), "23:30 58:00 mercredi 11 décembre 2024");
}

INSTANTIATE_TEST_SUITE_P(Paths, TrackingAfterReloadPathTest, ::testing::ValuesIn(TrackingAfterReloadTest::Paths()),
                         [](const ::testing::TestParamInfo<TrackingAfterReloadTest::Path> &info) {
                             return std::string(info.param.name);
                         });
