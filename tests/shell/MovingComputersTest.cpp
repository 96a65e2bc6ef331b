// A freelancer's move to a new computer, walked as the user meets it, on
// two fresh homes standing for two computers: a week's work backed up on
// the first; the backup brought into "Sauvegardes" on the second, which
// starts from nothing, and restored there with its saved report; new work
// on the second, the backup restored again, then that restore undone; the
// user renamed, and a backup restored under the new name.
#include "CBdD.h"
#include "CCalendarHost.h"
#include "CConfiguration.h"
#include "CChildFrame.h"
#include "CDayCache.h"
#include "CDlgBackup.h"
#include "CDlgUser.h"
#include "CLanguageSelector.h"
#include "CMainFrame.h"
#include "COptionsDialog.h"
#include "CReportStore.h"
#include "CCommandTable.h"
#include "CUsers.h"
#include "CWizardConfig.h"
#include "CWizardInit2.h"
#include "CWizardInit3.h"
#include "CWeekCtrl.h"
#include "CZarvoWinApp.h"
#include "Clock.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "MessageBoxAnswers.h"
#include "QStringPrinter.h"
#include "ReportRegistration.h"
#include "ShellWindows.h"
#include "TestEnvironment.h"
#include "Texts.h"
#include "TimeEntryWindows.h"
#include "tReportDefinition.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Friday 7 March 2025, 18:00 in Paris: the end of the week's work.
const QDateTime Friday(QDate(2025, 3, 7), QTime(18, 0));

class MovingComputersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = TestEnvironment::currentRoot();
        key = root + QStringLiteral("/clé USB/");
        ASSERT_TRUE(QDir().mkpath(key));
        answers = std::make_unique<MessageBoxAnswers>();
        answers->AnswerNotices();
    }
    void TearDown() override
    {
        backups.reset();
        app.reset();
        answers.reset();
        CLanguageSelector::SetApplication(nullptr);
        languages.reset();
        // The test's own home again, which its end removes.
        TestEnvironment::pointEnvironmentAt(root);
    }

    // The program started on a computer of its own, from nothing: the
    // first-run wizard keeps the folder it proposes and makes `user`.
    void firstStart(const QString &computer, const QString &user)
    {
        backups.reset();
        app.reset();
        CLanguageSelector::SetApplication(nullptr);
        languages.reset();
        TestEnvironment::pointEnvironmentAt(root + u'/' + computer);
        languages = std::make_unique<CLanguageSelector>();
        CLanguageSelector::SetApplication(languages.get());
        app = std::make_unique<CZarvoWinApp>();
        // The windows the program registers at its start.
        COptionsDialog::Register(*app);
        RegisterShellWindows(*app, *languages);
        RegisterReports(*app);
        RegisterTimeEntryWindows(*app);
        app->Startup().openCalendar = [this] { CCalendarHost::OpenCalendar(*app); };
        app->SetTrayLauncher([](const QString &) { return true; });
        int wizards = 0;
        app->Startup().runFirstStartWizard = [this, user, &wizards] {
            ++wizards;
            CWizardConfig wizard(app->Users(), *languages, [] {});
            wizard.show();
            const auto click = [](QPushButton *button) {
                ASSERT_TRUE(button->isEnabled());
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
            };
            click(wizard.NextButton());
            click(wizard.NextButton());
            wizard.UserPage().Name()->setText(user);
            click(wizard.FinishButton());
            ASSERT_EQ(wizard.result(), QDialog::Accepted);
            app->Configuration().Load();
        };
        ASSERT_TRUE(app->InitInstance());
        ASSERT_EQ(wizards, 1);
        ASSERT_EQ(app->Users().GetCurrentName(), user);
        ASSERT_NE(app->MainFrame(), nullptr);
        app->MainFrame()->resize(1280, 800);
        app->MainFrame()->show();
    }
    // The entries the calendar shows on `date`, in the week it paints.
    int shownOn(const QDate &date)
    {
        auto *calendar = qobject_cast<CChildFrame *>(app->MainFrame()->CalendarFrame());
        if (!calendar)
            return -1;
        calendar->Week()->viewport()->grab();
        return app->DayCache().GetCount(date);
    }

    // "Fichier > Sauvegardes", as its command opens it (without its modal
    // loop).
    void openBackups()
    {
        QAction *command = app->MainFrame()->Commands().Action(32896);
        ASSERT_TRUE(command && command->isEnabled());
        backups = std::make_unique<CDlgBackup>(*app, app->MainWindow());
        backups->show();
    }
    QPushButton *button(int id) const { return backups->findChild<QPushButton *>(QString::number(id)); }
    void click(int id)
    {
        ASSERT_TRUE(button(id)->isEnabled()) << id;
        QTest::mouseClick(button(id), Qt::LeftButton);
    }
    // Restores the backup named `name`, answering Yes; the question.
    QString restore(const QString &name)
    {
        int row = 0;
        while (row < backups->Backups().size() && backups->Backups().at(row).fileName != name)
            ++row;
        EXPECT_LT(row, backups->Backups().size()) << name.toStdString();
        QTreeWidgetItem *item = backups->ListControl()->topLevelItem(row);
        if (!item)
            return QString();
        backups->ListControl()->setCurrentItem(item);
        const size_t asked = answers->AskedBoxes().size();
        answers->Push(MessageBoxAnswer::Yes);
        click(CDlgBackup::RestoreButton);
        EXPECT_EQ(answers->AskedBoxes().size(), asked + 1) << "one question, no failure";
        return answers->AskedBoxes().size() > asked ? answers->AskedBoxes()[asked].text : QString();
    }
    QString selected() const
    {
        return backups->Selected() < 0 ? QString() : backups->Backups().at(backups->Selected()).fileName;
    }

    // What the user's database holds: each entry not deleted with its
    // project, activity and rate, the projects, rates and favourites.
    QStringList held() const
    {
        SQLite::CmyDataBase db;
        if (db.OpenReadOnly(app->Users().GetCurrentDatabasePath(true)) != 0)
            return {QStringLiteral("unreadable")};
        QStringList rows;
        for (const char16_t *sql :
             {u"select 'entry', Id, Debut, Fin, IdProjet, IdActivite, IdTauxHoraire from Taches where Deleted=0 order by Id",
              u"select 'project', Id, Nom from Projets where Deleted=0 order by Id",
              u"select 'rate', Id, Nom, Valeur from TauxHoraire where Deleted=0 order by Id",
              u"select 'favourite', Id, IdProject, IdActivite, IdTauxHoraire from Favoris where Deleted=0 order by Id"}) {
            auto t = db.Query(sql);
            for (int r = 0; t && r < t->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < t->columnCount(); ++c)
                    cells << t->GetCell(r, c);
                rows << cells.join(u' ');
            }
        }
        return rows;
    }
    QStringList savedReports() const
    {
        QStringList names;
        SQLite::CmyDataBase db;
        const QString path = app->Users().GetCurrentReportDatabasePath();
        if (!QFileInfo::exists(path) || db.OpenReadOnly(path) != 0)
            return names;
        auto t = db.Query(u"select Nom from Reports order by Nom");
        for (int r = 0; t && r < t->rowCount(); ++r)
            names << t->GetCell(r, 0);
        return names;
    }

    QString root;
    QString key;
    std::unique_ptr<MessageBoxAnswers> answers;
    std::unique_ptr<CLanguageSelector> languages;
    std::unique_ptr<CZarvoWinApp> app;
    std::unique_ptr<CDlgBackup> backups;
};

} // namespace

TEST_F(MovingComputersTest, AWeekOfWorkMovesToANewComputerAndARestoreThereIsUndone)
{
    // The first computer: a week of work, a first invoice's report, a
    // backup, copied onto a key.
    Platform::Clock::setFixedNow(Friday.toSecsSinceEpoch());
    ASSERT_NO_FATAL_FAILURE(firstStart(QStringLiteral("bureau"), QStringLiteral("Claire")));
    {
        CBdD db;
        ASSERT_TRUE(db.BeginWrite());
        db.Execute(u"insert into TauxHoraire(Id, Nom, Valeur, Deleted) values (100, 'Standard', 60.5, 0)");
        db.Execute(u"insert into Activites(Id, Nom, IdTauxHoraire, Visible, Deleted) values (100, 'Développement', 100, 1, 0)");
        db.Execute(u"insert into Projets(Id, Nom, IdTauxHoraire, Visible, Deleted) values (100, 'Client A', 100, 1, 0)");
        db.Execute(u"insert into Favoris(Id, IdProject, IdActivite, IdTauxHoraire, Ordre, Deleted) "
                   u"values (100, 100, 100, 100, 0, 0)");
        for (int day = 0; day < 5; ++day) {
            const qint64 nine = QDateTime(Friday.date().addDays(day - 4), QTime(9, 0)).toSecsSinceEpoch();
            db.Execute(QStringLiteral("insert into Taches(Id, Debut, Fin, IdProjet, IdActivite, IdTauxHoraire, "
                                      "Facture, Deleted, Date_Modif, Origine_Modif) "
                                      "values (%1, %2, %3, 100, 100, 100, 0, 0, %3, 0)")
                           .arg(101 + day)
                           .arg(nine)
                           .arg(nine + 7 * 3600));
        }
        ASSERT_TRUE(db.EndWrite());
    }
    {
        tReportDefinition invoice;
        invoice.Nom = QStringLiteral("Facture semaine");
        ASSERT_TRUE(CReportStore().SaveReport(invoice));
    }
    const QStringList week = held();
    ASSERT_EQ(week.size(), 8);
    ASSERT_NO_FATAL_FAILURE(openBackups());
    click(CDlgBackup::BackupButton);
    ASSERT_EQ(backups->Backups().size(), 1);
    const QString made = backups->Backups().front().fileName;
    EXPECT_EQ(made, QStringLiteral("Zarvo_M20250307180000.sdb"));
    const QString backupFolder = app->Configuration().backupFolder + QStringLiteral("Claire/");
    for (const QString &name : {made, QStringLiteral("Zarvo_M20250307180000.rpt")})
        ASSERT_TRUE(QFile::copy(backupFolder + name, key + name)) << name.toStdString();

    // The second computer, from nothing: the list is empty, and the
    // backup is brought in from the key and restored with its report.
    Platform::Clock::setFixedNow(Friday.addDays(3).toSecsSinceEpoch()); // Monday
    ASSERT_NO_FATAL_FAILURE(firstStart(QStringLiteral("portable"), QStringLiteral("Claire")));
    EXPECT_TRUE(held().isEmpty());
    ASSERT_NO_FATAL_FAILURE(openBackups());
    EXPECT_EQ(backups->ListControl()->topLevelItemCount(), 0);
    EXPECT_FALSE(button(CDlgBackup::RestoreButton)->isEnabled());
    CDlgBackup::SetFilePicker([this, made](QWidget *, const QString &, const QString &) { return key + made; });
    click(CDlgBackup::ImportButton);
    CDlgBackup::SetFilePicker({});
    EXPECT_EQ(selected(), made);
    restore(made);
    EXPECT_EQ(held(), week);
    EXPECT_EQ(savedReports(), QStringList{QStringLiteral("Facture semaine")});

    // New work on the second computer: 1:29 on Monday morning.
    {
        CBdD db;
        const qint64 start = QDateTime(Friday.date().addDays(3), QTime(8, 0)).toSecsSinceEpoch();
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches(Id, Debut, Fin, IdProjet, IdActivite, IdTauxHoraire, "
                                            "Facture, Deleted, Date_Modif, Origine_Modif) "
                                            "values (200, %1, %2, 100, 100, 100, 0, 0, %2, 0)")
                                 .arg(start)
                                 .arg(start + 5340)),
                  0);
    }
    const QStringList withMonday = held();
    ASSERT_EQ(withMonday.size(), 9);
    app->ReloadReplacedDatabase();
    EXPECT_EQ(shownOn(Friday.date().addDays(3)), 1);

    // The invoice's report on screen.
    int invoice = -1;
    ASSERT_EQ(CReportStore().FindReportByName(QStringLiteral("Facture semaine"), invoice), 1);
    QPointer<QWidget> report = app->OpenReport(invoice, false, 2, false);
    ASSERT_TRUE(report);

    // The same backup restored again: the question tells of the entry.
    // The report window, whose definition the restore replaces, is asked
    // (nothing to save) and closed first.
    const QString question = restore(made);
    QApplication::processEvents();
    EXPECT_TRUE(!report || !report->isVisible());
    EXPECT_TRUE(question.startsWith(Platform::Formatter::sprintf(
        Platform::Texts::get(CDlgBackup::TextRestoreDated),
        {app->Configuration().FormatOleDate(Friday, true, true, true)})))
        << question.toStdString();
    EXPECT_TRUE(question.contains(Platform::Texts::get(CDlgBackup::TextOneEntrySaved))) << question.toStdString();
    EXPECT_EQ(held(), week);
    const QDate monday = Friday.date().addDays(3);
    EXPECT_EQ(shownOn(monday), 0);
    // Undone: the copy kept of what it replaced (the second kept today,
    // the first being the empty database the first restore replaced) is
    // chosen; restoring it brings Monday's entry back.
    const QString kept = selected();
    EXPECT_EQ(kept, QStringLiteral("Zarvo_A20250310180001.sdb"));
    Platform::Clock::setFixedNow(Friday.addDays(3).addSecs(60).toSecsSinceEpoch());
    restore(kept);
    EXPECT_EQ(held(), withMonday);
    EXPECT_EQ(shownOn(monday), 1);
    EXPECT_EQ(savedReports(), QStringList{QStringLiteral("Facture semaine")});
    backups.reset();

    // Claire renamed on the second computer: her backups are listed under
    // the new name, and one is restored.
    {
        CDlgUser rename(app->Users(), app->Users().GetCurrentId(), false, 0xE6E6E6);
        rename.show();
        rename.NameControl()->setText(QStringLiteral("Claire Martin"));
        QTest::mouseClick(rename.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        ASSERT_EQ(rename.result(), QDialog::Accepted);
    }
    EXPECT_EQ(app->Users().GetCurrentName(), QStringLiteral("Claire Martin"));
    ASSERT_NO_FATAL_FAILURE(openBackups());
    // The one brought in and the three kept by the restores.
    EXPECT_EQ(backups->Backups().size(), 4);
    restore(made);
    EXPECT_EQ(held(), week);
    EXPECT_EQ(savedReports(), QStringList{QStringLiteral("Facture semaine")});
    EXPECT_EQ(QDir(app->Configuration().backupFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Claire Martin")});
}
