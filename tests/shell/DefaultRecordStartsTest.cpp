// Starts that book records the user did not pick in a dialog, in the real
// main frame: a project's or an activity's default activity and rate. One
// deleted since is never booked in silence: the start is refused with a
// message that names it, and nothing is written, from the project tree,
// the tracking grid and a drop on the week view alike.
#include "AppFixture.h"
#include "BuildReportData.h"
#include "CAnnulation.h"
#include "CCalendarHost.h"
#include "CChildFrame.h"
#include "CCommandTable.h"
#include "CComboBoxFiller.h"
#include "CDlgForecast.h"
#include "CDlgTask.h"
#include "CForecastGridCtrl.h"
#include "CMainFrame.h"
#include "CPaneProject.h"
#include "CProjectStore.h"
#include "CReadOnlyCB.h"
#include "CReportModel.h"
#include "CReportRowTree.h"
#include "CViewForecast.h"
#include "CViewForecastGeneral.h"
#include "CViewTree.h"
#include "CWeekCtrl.h"
#include "DialogAnswers.h"
#include "DragPayload.h"
#include "EntryDialogServices.h"
#include "ForecastViewRules.h"
#include "ForecastWindows.h"
#include "RecordEditorServices.h"
#include "RecordEditorWindows.h"
#include "Texts.h"
#include "tElement.h"
#include "tReportDefinition.h"
#include "tReportSnapshot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>

namespace {

class DefaultRecordStartsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Platform::Clock::setFixedNow(at(Wednesday, 10, 0));
        addUser(QStringLiteral("Anne"));
        savedEditorServices = RecordEditorServices::Registered();
        savedEntryServices = EntryDialogServices::Registered();
        app->Startup().openCalendar = [this] { CCalendarHost::OpenCalendar(*app); };
        RegisterForecastWindows(*app);
        RegisterRecordEditors(*app);
        ASSERT_TRUE(app->InitInstance());
        app->MainFrame()->resize(1200, 800);
        app->MainFrame()->show();
    }
    void TearDown() override
    {
        RecordEditorServices::Registered() = savedEditorServices;
        EntryDialogServices::Registered() = savedEntryServices;
        AppFixture::TearDown();
    }

    static qint64 at(const QDate &date, int h, int m) { return QDateTime(date, QTime(h, m)).toSecsSinceEpoch(); }
    static QString cell(const QString &sql)
    {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(sql);
        return t.hasRows() ? t->GetCell(0, 0) : QStringLiteral("<none>");
    }
    static int saveRate(const QString &name, float value)
    {
        tElement rate;
        rate.Nom = name;
        rate.Valeur = value;
        EXPECT_TRUE(CBdD().SaveRate(rate));
        return rate.Id;
    }
    static int saveActivity(const QString &name, int rate = -1)
    {
        tElement activity;
        activity.Nom = name;
        activity.IdTauxHoraire = rate;
        EXPECT_TRUE(CBdD().SaveActivity(activity));
        return activity.Id;
    }
    static int saveProject(const QString &name, int rate, int activity = -1, int parent = -1)
    {
        tElement project;
        project.Nom = name;
        project.IdTauxHoraire = rate;
        project.Activity = activity;
        project.Parent = parent;
        EXPECT_TRUE(CBdD().SaveProject(&project, nullptr));
        return project.Id;
    }
    static QString written() { return cell(QStringLiteral("select count(*) from Taches")); }

    CPaneProject &projectPane() const
    {
        return *qobject_cast<CPaneProject *>(app->MainFrame()->Pane(CMainFrame::PaneProject));
    }
    CViewForecast &trackingView() const { return *qobject_cast<CViewForecast *>(app->MainFrame()->ForecastWindow()); }
    CWeekCtrl &week() const { return *qobject_cast<CChildFrame *>(app->MainFrame()->CalendarFrame())->Week(); }

    // The project tree's "Reprendre maintenant" on `item`.
    void resumeInTree(QTreeWidgetItem *item)
    {
        ASSERT_NE(item, nullptr);
        projectPane().Tree()->scrollToItem(item);
        projectPane().Tree()->setCurrentItem(item);
        QAction *resume = projectPane().Action(CPaneProject::CmdResumeNow);
        ASSERT_TRUE(resume->isEnabled());
        resume->trigger();
    }
    // The tracking grid's "Reprendre maintenant" on the row of `project`
    // (and `activity`, -2 for the project's own row).
    void resumeInGrid(int project, int activity = -2)
    {
        app->RefreshAfterChange(true, false);
        CForecastGridCtrl *grid = trackingView().Grid();
        int row = -1;
        for (int r = 0; r < grid->RowCount() && row == -1; ++r) {
            const CProject *node = grid->RowNode(r);
            if (node && node->ProjectId() == project && node->ActivityId() == activity)
                row = r;
        }
        ASSERT_GE(row, 0);
        grid->SetSelectedRow(row);
        trackingView().OnCommand(ForecastViewRules::CmdResumeNow);
    }
    // An item dragged from a pane and dropped on the week view at `point`
    // of its viewport, as the drag system delivers it.
    void dropOnWeek(const DragInfo &info, const QPoint &point)
    {
        app->SetCurrentDate(Wednesday, true);
        QWidget *viewport = week().viewport();
        viewport->grab();
        std::unique_ptr<QMimeData> data(MakeDragPayload(info));
        QDragEnterEvent enter(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
    }
    // A point of the week view's grid on Wednesday at 14:00.
    QPoint gridPoint() const
    {
        const CWeekGeometry &g = week().Geometry();
        const int column = int(week().ShownDays().First().daysTo(Wednesday));
        const int width = (week().viewport()->width() - 64) / week().ShownDays().DayCount();
        return QPoint(65 + column * width + width / 2, g.GridTop() + 14 * g.hourHeight);
    }

    inline static const QDate Wednesday{2024, 3, 6};

    RecordEditorServices savedEditorServices;
    EntryDialogServices savedEntryServices;
};

} // namespace

// Alpha defaults to the rate "Conseil", Bravo to the activity
// "Déplacement", and the activity "Support" to the rate "Conseil"; the
// rate and the activity are deleted since. Every start of them without a
// dialog is refused with a message that names what was deleted, and writes
// nothing; a live project still starts.
TEST_F(DefaultRecordStartsTest, AStartOnADeletedDefaultIsRefusedByNameFromEveryPlace)
{
    const int conseil = saveRate(QStringLiteral("Conseil"), 90.0f);
    const int standard = saveRate(QStringLiteral("Standard"), 62.5f);
    const int travel = saveActivity(QStringLiteral("Déplacement"));
    const int support = saveActivity(QStringLiteral("Support"), conseil);
    const int alpha = saveProject(QStringLiteral("Alpha"), conseil);
    const int bravo = saveProject(QStringLiteral("Bravo"), standard, travel);
    const int charlie = saveProject(QStringLiteral("Charlie"), standard);
    ASSERT_TRUE(CBdD().DeleteRate(conseil));
    ASSERT_TRUE(CBdD().DeleteActivity(travel));
    app->RefreshAfterChange(true, false);
    app->Annulation().Reset();

    const QString rateGone = QStringLiteral("Le taux horaire « Conseil » a été supprimé.");
    const QString activityGone = QStringLiteral("L'activité « Déplacement » a été supprimée.");
    const auto message = [](const QString &name, const QString &sentence) {
        return QStringLiteral("Aucune tâche ne peut démarrer sur « %1 »\u00A0: elle serait comptée sur un "
                              "enregistrement supprimé.\n\n%2\n\nChoisissez un projet, une activité et un taux "
                              "horaire en service\u00A0: pour « %1 » avec « Modifier », ou pour cette seule tâche "
                              "avec « Ajouter une tâche ».")
            .arg(name, sentence);
    };
    struct Case
    {
        const char *name;
        std::function<void()> start;
        QString message;
    };
    const Case cases[] = {
        {"the project tree, a project on a deleted rate",
         [&] { resumeInTree(projectPane().FindProjectItem(alpha)); }, message(QStringLiteral("Alpha"), rateGone)},
        {"the project tree, a project on a deleted activity",
         [&] { resumeInTree(projectPane().FindProjectItem(bravo)); }, message(QStringLiteral("Bravo"), activityGone)},
        {"the tracking grid, a project on a deleted rate", [&] { resumeInGrid(alpha); },
         message(QStringLiteral("Alpha"), rateGone)},
        {"the tracking grid, a project on a deleted activity", [&] { resumeInGrid(bravo); },
         message(QStringLiteral("Bravo"), activityGone)},
        {"a project dropped on the week's grid",
         [&] { dropOnWeek({alpha, DragKind::Project, -2, false}, gridPoint()); },
         message(QStringLiteral("Alpha"), rateGone)},
        {"a project dropped from the tracking grid on the week's header",
         [&] { dropOnWeek({bravo, DragKind::ForecastProject, -2, false}, QPoint(200, 5)); },
         message(QStringLiteral("Bravo"), activityGone)},
        {"an activity dropped on the week's grid",
         [&] { dropOnWeek({support, DragKind::Activity, -2, false}, gridPoint()); },
         message(QStringLiteral("Support"), rateGone)},
        {"a project with a live activity dropped on the week's grid",
         [&] { dropOnWeek({alpha, DragKind::ProjectActivity, support, false}, gridPoint()); },
         message(QStringLiteral("Alpha - Support"), rateGone)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearBoxes();
        DialogAnswers<CDlgTask> dialogs;
        answers->Push(MessageBoxAnswer::Ok);
        c.start();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
        EXPECT_EQ(dialogs.Asked(), 0);
        EXPECT_EQ(written(), u"0");
        EXPECT_FALSE(app->Annulation().CanUndo());
    }

    // A project whose defaults are live starts at once, from the tree.
    clearBoxes();
    resumeInTree(projectPane().FindProjectItem(charlie));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(cell(QStringLiteral("select IdProjet||' '||IdTauxHoraire||' '||Fin from Taches")),
              QStringLiteral("%1 %2 0").arg(charlie).arg(standard));
}

// Deleting a rate that projects and activities default to names them in
// its question, whatever answer the plain question keeps; then the project
// is started from the tree, as a user does next, and is refused by name.
TEST_F(DefaultRecordStartsTest, DeletingARateNamesItsProjectsAndActivitiesAndTheProjectThenStartsNothing)
{
    const int conseil = saveRate(QStringLiteral("Conseil"), 90.0f);
    const int client = saveProject(QStringLiteral("Cabinet Lefèvre"), -1);
    const int audit = saveProject(QStringLiteral("Audit informatique"), conseil, -1, client);
    saveActivity(QStringLiteral("Support client"), conseil);
    saveRate(QStringLiteral("Interne"), 0.0f);
    app->RefreshAfterChange(true, false);
    // "Ne plus demander" was ticked on a rate's deletion before.
    Platform::Settings().setInt(u"MsgBox", {}, u"11", MessageBoxAnswer::Yes);
    CPaneProject &pane = projectPane();
    const auto rateItem = [&pane](const QString &name) -> QTreeWidgetItem * {
        for (int i = 0; i < pane.RatesRoot()->childCount(); ++i) {
            if (pane.RatesRoot()->child(i)->text(0).startsWith(name))
                return pane.RatesRoot()->child(i);
        }
        return nullptr;
    };
    const auto deleteRate = [&](const QString &name) {
        QTreeWidgetItem *item = rateItem(name);
        ASSERT_NE(item, nullptr);
        pane.RatesRoot()->setExpanded(true);
        pane.Tree()->setCurrentItem(item);
        pane.Action(CPaneProject::CmdDelete)->trigger();
    };

    // "Non" keeps it.
    clearBoxes();
    answers->Push(MessageBoxAnswer::No);
    deleteRate(QStringLiteral("Conseil"));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              QStringLiteral("Le taux horaire « Conseil (90,00\u00A0€) » est le taux par défaut de\u00A0:\n"
                             "• Cabinet Lefèvre / Audit informatique\n• Support client\n\n"
                             "Une fois ce taux supprimé, une tâche démarrée sur eux sans choisir de taux sera "
                             "refusée. Donnez-leur un autre taux avec « Modifier ».\n\n"
                             "Voulez-vous vraiment supprimer ce taux horaire\u00A0?"));
    EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconQuestion);
    EXPECT_EQ(cell(QStringLiteral("select Deleted from TauxHoraire where Id=%1").arg(conseil)), u"0");
    // A rate nothing defaults to goes as the remembered answer says.
    clearBoxes();
    deleteRate(QStringLiteral("Interne"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(cell(QStringLiteral("select count(*) from TauxHoraire where Deleted=1")), u"1");

    // "Oui" deletes it; the project is started next, and refused.
    clearBoxes();
    answers->Push(MessageBoxAnswer::Yes);
    deleteRate(QStringLiteral("Conseil"));
    EXPECT_EQ(cell(QStringLiteral("select Deleted from TauxHoraire where Id=%1").arg(conseil)), u"1");
    app->RefreshAfterChange(true, false);
    clearBoxes();
    answers->Push(MessageBoxAnswer::Ok);
    resumeInTree(projectPane().FindProjectItem(audit));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes()[0].text.startsWith(
        QStringLiteral("Aucune tâche ne peut démarrer sur « Cabinet Lefèvre / Audit informatique »")))
        << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("Le taux horaire « Conseil » a été supprimé.")));
    EXPECT_EQ(written(), u"0");
}

// A newcomer's first week, as the windows give it: a client made with the
// rate "Standard (62,50 €)", then its sub-project "Site vitrine" from the
// project tree, whose editor offers the client's rate (and activity); the
// work of the week started from the tree and paused; Friday's invoice of
// the week prices the 10:45 at the client's rate.
TEST_F(DefaultRecordStartsTest, ANewClientWithARateAndItsSubProjectAreInvoicedAtTheClientsRate)
{
    const int standard = saveRate(QStringLiteral("Standard"), 62.5f);
    const int design = saveActivity(QStringLiteral("Conception"));
    app->RefreshAfterChange(true, false);
    CPaneProject &pane = projectPane();
    const auto general = [](CDlgForecast &d) {
        return qobject_cast<CViewForecastGeneral *>(d.Page(CDlgForecast::GeneralTab));
    };
    const auto choose = [](QComboBox *list, int id) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemData(i, CComboBoxFiller::DataRole).toInt() == id)
                list->setCurrentIndex(i);
        }
    };

    // "Ajouter un projet" with nothing selected: the client, at Standard,
    // worked as Conception.
    DialogAnswers<CDlgForecast> editors;
    editors.Push([&](CDlgForecast &d) {
        d.NameEdit()->setText(QStringLiteral("Boulangerie Martin"));
        choose(general(d)->RateList(), standard);
        choose(general(d)->ActivityList(), design);
        d.OnOk();
        return d.result();
    });
    pane.Tree()->setCurrentItem(nullptr);
    pane.Action(CPaneProject::CmdAddProject)->trigger();
    ASSERT_EQ(editors.Asked(), 1);
    const int client = cell(QStringLiteral("select Id from Projets where Nom='Boulangerie Martin'")).toInt();
    app->RefreshAfterChange(true, false);

    // Its sub-project, from the tree with the client selected: the editor
    // offers the client's rate and activity.
    QString offeredRate;
    QString offeredActivity;
    editors.Push([&](CDlgForecast &d) {
        offeredRate = general(d)->RateList()->currentText();
        offeredActivity = general(d)->ActivityList()->currentText();
        d.NameEdit()->setText(QStringLiteral("Site vitrine"));
        d.OnOk();
        return d.result();
    });
    pane.Tree()->setCurrentItem(pane.FindProjectItem(client));
    pane.Action(CPaneProject::CmdAddProject)->trigger();
    ASSERT_EQ(editors.Asked(), 2);
    EXPECT_EQ(offeredRate, QStringLiteral("Standard (62,50\u00A0€)"));
    EXPECT_EQ(offeredActivity, QStringLiteral("Conception"));
    const int site = cell(QStringLiteral("select Id from Projets where Nom='Site vitrine'")).toInt();
    EXPECT_EQ(cell(QStringLiteral("select Parent||' '||IdTauxHoraire||' '||Activity from Projets where Id=%1")
                       .arg(site)),
              QStringLiteral("%1 %2 %3").arg(client).arg(standard).arg(design));
    app->RefreshAfterChange(true, false);

    // The week: 3:00 on Monday, 4:00 on Tuesday, 3:45 on Thursday, each
    // started from the tree and paused.
    const QDate monday(2024, 3, 4);
    const struct
    {
        int day, from, to; // minutes of the day
    } work[] = {{0, 9 * 60, 12 * 60}, {1, 14 * 60, 18 * 60}, {3, 9 * 60, 12 * 60 + 45}};
    for (const auto &w : work) {
        Platform::Clock::setFixedNow(at(monday.addDays(w.day), 0, 0) + w.from * 60);
        clearBoxes();
        resumeInTree(projectPane().FindProjectItem(site));
        EXPECT_TRUE(boxes().empty());
        Platform::Clock::setFixedNow(at(monday.addDays(w.day), 0, 0) + w.to * 60);
        app->MainFrame()->Commands().Action(32921)->trigger();
    }
    EXPECT_EQ(cell(QStringLiteral("select count(*)||' '||sum(Fin-Debut)||' '||group_concat(distinct IdTauxHoraire) "
                                  "from Taches where IdProjet=%1")
                       .arg(site)),
              QStringLiteral("3 %1 %2").arg(10 * 3600 + 45 * 60).arg(standard));

    // Friday's invoice of the week.
    Platform::Clock::setFixedNow(at(monday.addDays(4), 17, 0));
    app->RefreshAfterChange(true, false);
    tReportDefinition definition;
    definition.Type = 2;
    definition.Periode = 9;
    definition.Debut = monday;
    definition.Fin = monday.addDays(4);
    definition.Grp = {3, -1, -1, -1, -1};
    definition.Detail = true;
    definition.SetDefaultColumns(definition.Columns);
    CReportModel model;
    const tReportBuildResult built = BuildReportData(
        definition, databaseOf(QStringLiteral("Anne")),
        std::make_shared<tReportSnapshot>(tReportSnapshot::Take(&app->ProjectStore())), model, nullptr);
    ASSERT_TRUE(built.Ok);
    ASSERT_NE(model.TotalRow(), nullptr);
    EXPECT_NEAR(model.TotalRow()->Item().GroupLineOf()->Cout, 671.88, 1e-9);
}

// Every way a sub-project is made offers its parent's default rate and
// activity where they are live: the project tree's and the tracking grid's
// "Ajouter un projet" under the client, and a parent picked in the editor
// of a new project. What the user picked stays; a default deleted since is
// not offered.
TEST_F(DefaultRecordStartsTest, EveryWayASubProjectIsMadeOffersItsParentsLiveDefaults)
{
    const int standard = saveRate(QStringLiteral("Standard"), 62.5f);
    const int conseil = saveRate(QStringLiteral("Conseil"), 90.0f);
    const int design = saveActivity(QStringLiteral("Conception"));
    const int client = saveProject(QStringLiteral("Boulangerie Martin"), standard, design);
    const int gone = saveRate(QStringLiteral("Ancien"), 50.0f);
    const int old = saveProject(QStringLiteral("Mairie"), gone, design);
    ASSERT_TRUE(CBdD().DeleteRate(gone));
    app->RefreshAfterChange(true, false);
    const auto general = [](CDlgForecast &d) {
        return qobject_cast<CViewForecastGeneral *>(d.Page(CDlgForecast::GeneralTab));
    };
    const auto selectedData = [](QComboBox *list) {
        return list->currentIndex() < 0 ? -99 : list->currentData(CComboBoxFiller::DataRole).toInt();
    };
    struct Case
    {
        const char *name;
        std::function<void()> open;
        std::function<void(CDlgForecast &)> act;
        int rate, activity;
    };
    const auto pickParent = [&](CDlgForecast &d, int parent) {
        QTreeWidget *tree = general(d)->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->text(0) == app->ProjectStore().GetProjectName(parent))
                tree->setCurrentItem(*it);
        }
    };
    const Case cases[] = {
        {"the project tree under the client",
         [&] {
             projectPane().Tree()->setCurrentItem(projectPane().FindProjectItem(client));
             projectPane().Action(CPaneProject::CmdAddProject)->trigger();
         },
         {}, standard, design},
        {"the tracking grid under the client",
         [&] {
             CForecastGridCtrl *grid = trackingView().Grid();
             for (int r = 0; r < grid->RowCount(); ++r) {
                 if (grid->RowNode(r) && grid->RowNode(r)->ProjectId() == client
                     && !grid->RowNode(r)->IsActivity())
                     grid->SetSelectedRow(r);
             }
             trackingView().OnCommand(ForecastViewRules::CmdAddProject);
         },
         {}, standard, design},
        {"a new project placed under the client in its editor",
         [&] {
             projectPane().Tree()->setCurrentItem(nullptr);
             app->Windows().newProject(-1);
         },
         [&](CDlgForecast &d) { pickParent(d, client); }, standard, design},
        {"the rate picked before the parent stays",
         [&] { app->Windows().newProject(-1); },
         [&](CDlgForecast &d) {
             for (int i = 0; i < general(d)->RateList()->count(); ++i) {
                 if (general(d)->RateList()->itemData(i, CComboBoxFiller::DataRole).toInt() == conseil)
                     general(d)->RateList()->setCurrentIndex(i);
             }
             pickParent(d, client);
         },
         conseil, design},
        {"a parent's deleted rate is not offered",
         [&] {
             projectPane().Tree()->setCurrentItem(projectPane().FindProjectItem(old));
             projectPane().Action(CPaneProject::CmdAddProject)->trigger();
         },
         {}, -1, design},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int rate = -99;
        int activity = -99;
        DialogAnswers<CDlgForecast> editors;
        editors.Push([&](CDlgForecast &d) {
            EXPECT_TRUE(d.IsNew());
            if (c.act)
                c.act(d);
            rate = selectedData(general(d)->RateList());
            activity = selectedData(general(d)->ActivityList());
            return int(QDialog::Rejected);
        });
        c.open();
        EXPECT_EQ(editors.Asked(), 1);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(activity, c.activity);
    }
}
