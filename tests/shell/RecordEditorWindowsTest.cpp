// The record editors as the application's windows: the openers the panes
// and commands call, and the entry dialogs' "Ajouter" buttons, each run
// through the editor's own seam on Anne's database.
#include "PaneFixture.h"

#include "BuildReportData.h"
#include "CAnnulation.h"
#include "CDlgActivity.h"
#include "CDlgCopyProject.h"
#include "CDlgFavoris.h"
#include "CDlgForecast.h"
#include "CDlgName.h"
#include "CDlgRate.h"
#include "CForecastNotesPage.h"
#include "CMyEdit.h"
#include "CPaneProject.h"
#include "CProjectStore.h"
#include "CReportModel.h"
#include "CReportRowTree.h"
#include "CViewTree.h"
#include "Clock.h"
#include "CViewForecastGeneral.h"
#include "CViewForecastPpal.h"
#include "CViewForecastPrevious.h"
#include "DialogAnswers.h"
#include "EntryDialogServices.h"
#include "RecordEditorServices.h"
#include "RecordEditorWindows.h"
#include "tReportDefinition.h"
#include "tReportSnapshot.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class RecordEditorWindowsTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // The copies are taken before the registration below, so TearDown puts back the tables
        // that were in force before this test registered its own.
        savedEditorServices = RecordEditorServices::Registered();
        savedEntryServices = EntryDialogServices::Registered();
        // After this call the openers in app->Windows() and the three entry-dialog services are
        // expected to be set, as the first test checks one by one.
        RegisterRecordEditors(*app);
    }
    void TearDown() override
    {
        // The saved tables are restored before the base fixture tears down, so the next test
        // starts from the tables that were registered before this one.
        RecordEditorServices::Registered() = savedEditorServices;
        EntryDialogServices::Registered() = savedEntryServices;
        PaneFixture::TearDown();
    }

    RecordEditorServices savedEditorServices;
    EntryDialogServices savedEntryServices;
};

} // namespace

TEST_F(RecordEditorWindowsTest, EveryOpenerOfTheEditorsIsRegistered)
{
    const CZarvoWinApp::Openers &w = app->Windows();
    // The openers are gathered into an array so a failing check prints the index of the missing
    // one: 0 is newProject and 8 is askName.
    const bool registered[] = {bool(w.newProject),   bool(w.editProject),  bool(w.newActivity),
                               bool(w.editActivity), bool(w.newRate),      bool(w.editRate),
                               bool(w.editFavorite), bool(w.copyProject),  bool(w.askName)};
    for (size_t i = 0; i < std::size(registered); ++i)
        EXPECT_TRUE(registered[i]) << i;
    const EntryDialogServices &entry = EntryDialogServices::Registered();
    // The entry dialogs reach only three editors: project, activity and rate.
    EXPECT_TRUE(entry.newProject && entry.newActivity && entry.newRate);
}

TEST_F(RecordEditorWindowsTest, TheProjectEditorOpensOnTheProjectOrBelowTheParent)
{
    const int top = saveProject(QStringLiteral("Maison"));
    reloadStore();
    // Each pushed callback answers the next CDlgForecast that opens, and its return value becomes
    // the dialog's result. Asked() counts how many dialogs were answered.
    DialogAnswers<CDlgForecast> answers;
    answers.Push([](CDlgForecast &d) {
        EXPECT_FALSE(d.IsNew());
        EXPECT_EQ(d.NameEdit()->text(), u"Maison");
        d.NameEdit()->setText(QStringLiteral("Maison « bleue »"));
        d.OnOk();
        // The opener returns true only for an accepted dialog, so the callback hands back the
        // result that OnOk left on the dialog.
        return d.result();
    });
    EXPECT_TRUE(app->Windows().editProject(top));
    EXPECT_EQ(cell(QStringLiteral("select Nom from Projets where Id=%1").arg(top)), u"Maison « bleue »");

    answers.Push([](CDlgForecast &d) {
        EXPECT_TRUE(d.IsNew());
        d.NameEdit()->setText(QStringLiteral("Cuisine"));
        d.OnOk();
        return d.result();
    });
    EXPECT_TRUE(app->Windows().newProject(top));
    // newProject(top) opens the editor below top, so the saved row's Parent column holds top's id.
    EXPECT_EQ(cell(QStringLiteral("select Parent from Projets where Nom='Cuisine'")), QString::number(top));

    // An id the store does not hold opens nothing.
    EXPECT_FALSE(app->Windows().editProject(987654));
    // Three openers were called but only two dialogs were asked, because the unknown id opened
    // none.
    EXPECT_EQ(answers.Asked(), 2);

    // The entry dialog's "Ajouter" gets the id of the project made.
    answers.Push([](CDlgForecast &d) {
        d.NameEdit()->setText(QStringLiteral("Jardin"));
        d.OnOk();
        return d.result();
    });
    // The entry service returns the id of the project it made, which must match the row saved by
    // name. A rejected dialog gives -1 instead.
    const int made = EntryDialogServices::Registered().newProject();
    EXPECT_EQ(QString::number(made), cell(QStringLiteral("select Id from Projets where Nom='Jardin'")));
    answers.Push(QDialog::Rejected);
    EXPECT_EQ(EntryDialogServices::Registered().newProject(), -1);
}

TEST_F(RecordEditorWindowsTest, TheProjectEditorShowsThePlanningPages)
{
    const int top = saveProject(QStringLiteral("Maison"));
    reloadStore();
    DialogAnswers<CDlgForecast> answers;
    answers.Push([](CDlgForecast &d) {
        // Each tab's page is checked by its concrete type. Rejecting the dialog then makes
        // editProject return false.
        EXPECT_NE(qobject_cast<CViewForecastGeneral *>(d.Page(CDlgForecast::GeneralTab)), nullptr);
        EXPECT_NE(qobject_cast<CViewForecastPpal *>(d.Page(CDlgForecast::PlanningTab)), nullptr);
        EXPECT_NE(qobject_cast<CViewForecastPrevious *>(d.Page(CDlgForecast::PredecessorsTab)), nullptr);
        EXPECT_NE(qobject_cast<CForecastNotesPage *>(d.Page(CDlgForecast::NotesTab)), nullptr);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(app->Windows().editProject(top));
    // A new activity row of the project, from the forecast window.
    answers.Push([top](CDlgForecast &d) {
        EXPECT_TRUE(d.IsNew());
        EXPECT_TRUE(d.IsActivityRow());
        // The new activity row starts with its working element already parented to the project id
        // that was passed to the opener.
        EXPECT_EQ(d.WorkingCopy().Element().Parent, top);
        return int(QDialog::Rejected);
    });
    // This is an ASSERT rather than an EXPECT because the next line calls the opener and needs it
    // to be set.
    ASSERT_TRUE(bool(app->Windows().newActivityRow));
    EXPECT_FALSE(app->Windows().newActivityRow(top));
    EXPECT_EQ(answers.Asked(), 2);
}

TEST_F(RecordEditorWindowsTest, ActivityAndRateEditorsGiveTheRecordTheyStored)
{
    DialogAnswers<CDlgActivity> activities;
    activities.Push([](CDlgActivity &d) {
        d.NameEdit()->setText(QStringLiteral("Réunion"));
        // OnSaveClose stores the activity and closes, and the entry service then returns the
        // stored id.
        d.OnSaveClose();
        return d.result();
    });
    const int activity = EntryDialogServices::Registered().newActivity();
    EXPECT_EQ(QString::number(activity), cell(QStringLiteral("select Id from Activites where Nom='Réunion'")));
    activities.Push([](CDlgActivity &d) {
        EXPECT_EQ(d.NameEdit()->text(), u"Réunion");
        d.NameEdit()->setText(QStringLiteral("Réunions"));
        d.OnSaveClose();
        return d.result();
    });
    EXPECT_TRUE(app->Windows().editActivity(activity));
    EXPECT_EQ(cell(QStringLiteral("select Nom from Activites where Id=%1").arg(activity)), u"Réunions");

    DialogAnswers<CDlgRate> rates;
    rates.Push([](CDlgRate &d) {
        d.NameEdit()->setText(QStringLiteral("Conseil"));
        d.OnSaveClose();
        return d.result();
    });
    EXPECT_TRUE(app->Windows().newRate());
    // newRate returns only a bool, so the rate's id is read back from its row by name.
    const int rate = cell(QStringLiteral("select Id from TauxHoraire where Nom='Conseil'")).toInt();
    rates.Push([](CDlgRate &d) {
        EXPECT_EQ(d.NameEdit()->text(), u"Conseil");
        return int(QDialog::Rejected);
    });
    // The dialog opened on the stored rate but was rejected, so editRate returns false.
    EXPECT_FALSE(app->Windows().editRate(rate));
    rates.Push(QDialog::Rejected);
    EXPECT_EQ(EntryDialogServices::Registered().newRate(), -1);
}

TEST_F(RecordEditorWindowsTest, CopyFavouriteAndNamePromptOpenOnWhatTheCallerGives)
{
    const int p = saveProject(QStringLiteral("P"));
    const int q = saveProject(QStringLiteral("Q"), p);
    const int s = saveProject(QStringLiteral("S"), p);
    reloadStore();

    DialogAnswers<CDlgCopyProject> copies;
    copies.Push([p](CDlgCopyProject &d) {
        // The copy dialog opens with p as its target parent and the source's name already filled
        // in. After OnCopy, the copy's row has Parent p.
        EXPECT_EQ(d.TargetParentId(), p);
        EXPECT_EQ(d.NameEdit()->text(), u"S");
        d.NameEdit()->setText(QStringLiteral("S bis"));
        d.OnCopy();
        return d.result();
    });
    EXPECT_TRUE(app->Windows().copyProject(s, p, q, true));
    EXPECT_EQ(cell(QStringLiteral("select Parent from Projets where Nom='S bis'")), QString::number(p));
    // An unknown source id opens no dialog, so Asked stays at 1.
    EXPECT_FALSE(app->Windows().copyProject(987654, p, -1, false));
    EXPECT_EQ(copies.Asked(), 1);

    DialogAnswers<CDlgFavoris> favourites;
    favourites.Push([](CDlgFavoris &d) {
        EXPECT_EQ(d.FavoriteId(), -1);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(app->Windows().editFavorite(-1));
    EXPECT_EQ(favourites.Asked(), 1);

    DialogAnswers<CDlgName> names;
    names.Push([](CDlgName &d) {
        d.NameEdit()->setText(QStringLiteral("Bilan d'été"));
        d.OnOk();
        return d.result();
    });
    names.Push(QDialog::Rejected);
    QString name = QStringLiteral("Bilan");
    EXPECT_TRUE(app->Windows().askName(name));
    EXPECT_EQ(name, u"Bilan d'été");
    // The second pushed answer rejects the prompt: askName returns false and leaves the string as
    // the first prompt set it.
    EXPECT_FALSE(app->Windows().askName(name));
    EXPECT_EQ(name, u"Bilan d'été");
}

namespace {

// "Conseil" at 90 € an hour is Alpha's rate and prices 13 entries: the 8 of
// February, all invoiced (7 of 3 hours and one of 1 h 0 min 16 s: 1 980,40 €
// billed), and 5 of March not invoiced yet.
class RateInUseWindowsTest : public RecordEditorWindowsTest
{
protected:
    // The clock is fixed so that the report period and the task dates stay the same on every run.
    void SetUp() override
    {
        RecordEditorWindowsTest::SetUp();
        Platform::Clock::setFixedNow(QDateTime(QDate(2024, 3, 20), QTime(10, 0)).toSecsSinceEpoch());
        tElement rate;
        rate.Nom = QStringLiteral("Conseil");
        rate.Valeur = 90.0f;
        CBdD db;
        ASSERT_TRUE(db.SaveRate(rate));
        conseil = rate.Id;
        tElement project;
        project.Nom = QStringLiteral("Alpha");
        project.IdTauxHoraire = conseil;
        ASSERT_TRUE(db.SaveProject(&project, nullptr));
        alpha = project.Id;
        // Tasks get ids 100 to 112. For i 0 to 6 they are on February 5 to 11, each lasting 3 h; i
        // 7 is on February 12 and lasts 3616 s; i 8 to 12 are on March 13 to 17, each lasting 1 h
        // and not invoiced. At 90 the February cost is 7×3×90 = 1890 plus 3616/3600×90 = 90.40,
        // which gives 1980.40.
        for (int i = 0; i < 13; ++i) {
            const bool billed = i < 8;
            const qint64 start = QDateTime(QDate(2024, billed ? 2 : 3, 5 + i), QTime(9, 0)).toSecsSinceEpoch();
            const qint64 seconds = !billed ? 3600 : i < 7 ? 3 * 3600 : 3616;
            // The assertion takes a return of 0 from Execute as a successful insert.
            ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, "
                                                "IdTauxHoraire, Deleted, Title, Notes) values "
                                                "(%1, %2, %3, %4, -1, %5, %6, 0, '', '')")
                                     .arg(100 + i).arg(start).arg(start + seconds).arg(alpha).arg(int(billed))
                                     .arg(conseil)),
                      0);
        }
        // The undo history is reset so that later checks of CanUndo count only the steps the test
        // itself makes.
        app->Annulation().Reset();
    }
    void TearDown() override
    {
        // The pane is destroyed before the base fixture tears down, and the fixed clock is
        // released last.
        pane.reset();
        RecordEditorWindowsTest::TearDown();
        Platform::Clock::reset();
    }

    // The store as the main frame reloads it after a change.
    static void reloadAll()
    {
        reloadStore();
        // The rates are reloaded after the store, so the pane and the report both read the values
        // as they now stand in the file.
        CBdD().LoadRates(nullptr, nullptr);
    }
    // The cost of February, as a report of that month built on Anne's file
    // with the rates the program holds.
    double billedMonth() const
    {
        // The reload comes first so the snapshot given to the report holds the rate values as
        // written.
        reloadAll();
        tReportDefinition definition;
        definition.Type = 2;
        definition.Periode = 9;
        definition.Debut = QDate(2024, 2, 1);
        // The period ends on February 29 (2024 is a leap year), so only the eight invoiced tasks
        // fall inside it.
        definition.Fin = QDate(2024, 2, 29);
        definition.Grp = {3, -1, -1, -1, -1};
        definition.Detail = true;
        definition.SetDefaultColumns(definition.Columns);
        CReportModel model;
        const tReportBuildResult built =
            BuildReportData(definition, anneDatabase(),
                            std::make_shared<tReportSnapshot>(tReportSnapshot::Take(&app->ProjectStore())), model,
                            nullptr);
        EXPECT_TRUE(built.Ok);
        // The result is -1 when the build fails or there is no total row; otherwise it is the cost
        // of the total row's group line.
        return built.Ok && model.TotalRow() ? model.TotalRow()->Item().GroupLineOf()->Cout : -1.0;
    }
    // The rates branch of the pane, as it reads.
    QString ratesShown() const { return shape(pane->RatesRoot()); }

    int conseil = -1;
    int alpha = -1;
    std::unique_ptr<CPaneProject> pane;
};

} // namespace

// Projects pane > "Conseil (90,00 €)" > value 100 > "Enregistrer et fermer":
// the user is told and chooses. A new rate leaves the billed month as it was
// billed and gives the new value to what comes; giving the value to the rate
// re-prices the billed month. Each is one undo step.
TEST_F(RateInUseWindowsTest, ANewValueFromTheProjectsPaneAsksAndANewRateKeepsTheBilledMonth)
{
    ASSERT_NEAR(billedMonth(), 1980.40, 1e-9);
    struct Case
    {
        const char *name;
        int answer;
        double billed;
        int rates; // rows of the rates branch afterwards
    };
    // At 100 the February cost becomes 7×3×100 = 2100 plus 3616/3600×100 = 100.44, which gives
    // 2200.44. A new rate leaves it at 1980.40 and adds a second row to the rates branch.
    const Case cases[] = {
        {"a new rate for what comes", MessageBoxAnswer::Custom1 + 1, 1980.40, 2},
        {"the new value to this rate", MessageBoxAnswer::Custom1, 2200.44, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reloadAll();
        // The pane is built after reloadAll, so its rates branch shows the rate's current value.
        pane = std::make_unique<CPaneProject>(*app);
        pane->resize(260, 420);
        pane->show();
        const QString before = ratesShown();
        // The rate's label carries its value in French format, 90,00.
        EXPECT_TRUE(before.startsWith(u"Conseil (90,00")) << before.toStdString();
        QTreeWidgetItem *item = pane->RatesRoot()->child(0);
        pane->RatesRoot()->setExpanded(true);
        pane->Tree()->setCurrentItem(item);
        DialogAnswers<CDlgRate> editor;
        editor.Push([](CDlgRate &d) {
            EXPECT_EQ(d.NameEdit()->text(), u"Conseil");
            d.ValueEdit()->selectAll();
            // selectAll followed by InsertText replaces the old value with 100 rather than
            // appending to it.
            d.ValueEdit()->InsertText(QStringLiteral("100"));
            QTest::mouseClick(d.SaveCloseButton(), Qt::LeftButton);
            return d.result();
        });
        clearBoxes();
        // The answer is queued before the double-click, because the question appears while saving
        // inside the editor that the click opens.
        answers->Push(c.answer);
        QTest::mouseDClick(pane->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                           pane->Tree()->visualItemRect(item).center());
        EXPECT_EQ(editor.Asked(), 1);
        ASSERT_EQ(boxes().size(), 1u);
        // The counts must match the setup: 13 tasks at this rate, 8 of them invoiced.
        EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("Tâches comptées à ce taux\u00A0: 13, dont déjà "
                                                            "facturées\u00A0: 8.")))
            << boxes()[0].text.toStdString();
        EXPECT_EQ(pane->RatesRoot()->childCount(), c.rates) << ratesShown().toStdString();
        EXPECT_NEAR(billedMonth(), c.billed, 1e-9);
        if (c.rates == 2) {
            // What comes is priced at the new value: a task started from
            // Alpha takes the rate made for it.
            const int made = cell(QStringLiteral("select max(Id) from TauxHoraire")).toInt();
            ASSERT_NE(made, conseil);
            // A task started from Alpha is still running, so its row has Fin 0. Undoing it first
            // means the next Undo reaches the rate choice.
            ASSERT_TRUE(app->StartProjectTask(alpha, -2));
            EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire from Taches where Fin=0")), QString::number(made));
            EXPECT_EQ(app->Annulation().Undo(), CAnnulation::Outcome::Done);
        }
        // One undo takes the choice back whole.
        EXPECT_EQ(app->Annulation().Undo(), CAnnulation::Outcome::Done);
        EXPECT_FALSE(app->Annulation().CanUndo());
        EXPECT_NEAR(billedMonth(), 1980.40, 1e-9);
        EXPECT_EQ(cell(QStringLiteral("select count(*) from TauxHoraire")), u"1");
        EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire from Projets where Id=%1").arg(alpha)),
                  QString::number(conseil));
        pane.reset();
    }
}

// Every way to the rate editor reaches the same question: the pane's "edit"
// and "new rate" (a new rate named like the one in use takes it over), and
// the "+" of the entry dialogs and the project editor. Going back writes
// nothing.
TEST_F(RateInUseWindowsTest, EveryWayToTheRateEditorAsksTheSame)
{
    struct Case
    {
        const char *name;
        bool existing;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"edit, from the pane", true, [this] { app->Windows().editRate(conseil); }},
        {"new rate, from the pane or the menu", false, [this] { app->Windows().newRate(); }},
        {"the + of an entry dialog or the project editor", false,
         [] { EXPECT_EQ(EntryDialogServices::Registered().newRate(), -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswers<CDlgRate> editor;
        editor.Push([&c](CDlgRate &d) {
            // For a new rate, the name is set to the one already in use, which brings an extra
            // question before the value question.
            if (!c.existing)
                d.NameEdit()->setText(QStringLiteral("Conseil"));
            d.ValueEdit()->selectAll();
            d.ValueEdit()->InsertText(QStringLiteral("100"));
            QTest::mouseClick(d.SaveCloseButton(), Qt::LeftButton);
            // A result of 0 after the save click means the Custom1 + 2 answer left the editor
            // open, so it is then rejected.
            EXPECT_EQ(d.result(), 0) << "back in the editor";
            d.reject();
            return d.result();
        });
        clearBoxes();
        if (!c.existing)
            answers->Push(MessageBoxAnswer::Yes);
        answers->Push(MessageBoxAnswer::Custom1 + 2);
        c.open();
        // Editing the existing rate shows one box; a new rate shows two, the name question
        // followed by the value question.
        ASSERT_EQ(boxes().size(), c.existing ? 1u : 2u);
        EXPECT_TRUE(boxes().back().text.startsWith(QStringLiteral("Le taux horaire « Conseil » passe de ")))
            << boxes().back().text.toStdString();
        // A single row with 90.0 shows that no value and no rate were written, and the next check
        // shows that no undo step was left either.
        EXPECT_EQ(cell(QStringLiteral("select group_concat(Valeur) from TauxHoraire")), u"90.0");
        EXPECT_FALSE(app->Annulation().CanUndo());
    }
}
