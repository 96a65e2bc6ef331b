// The project editor's planning pages in the editor itself, on a database
// of the test's own (TZ=Europe/Paris, the clock fixed on Monday 4 March
// 2024, 10:00): the planning page's progress, figures, dates and states,
// the general page's parent tree, and the predecessors page's links.
#include "../timeentry/EditorFixture.h"
#include "DateFieldTyping.h"
#include "CConfiguration.h"
#include "CDlgForecast.h"
#include "CDlgSelectProject.h"
#include "CMyDateTimeCtrl.h"
#include "CComboBoxSuper.h"
#include "CViewForecastGeneral.h"
#include "CViewForecastPpal.h"
#include "CViewForecastPrevious.h"
#include "Clock.h"
#include "DialogAnswers.h"
#include "EntryDialogServices.h"
#include "ForecastPages.h"
#include "ForecastPlanningRules.h"
#include "Formatter.h"
#include "RecordEditorTools.h"
#include "Texts.h"

#include "CColorStatic.h"
#include "CReadOnlyCB.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

// Builds seconds since the epoch from a local date and time. Because the time has no zone, it
// follows the test's time zone, so a day across a clock change is not always 86400 seconds.
qint64 At(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min)).toSecsSinceEpoch();
}

// Each test gets three saved projects (A, A1 under A, and B), a fixed clock, one configured
// working day, and at most one editor. A later open() replaces the editor, and TearDown destroys
// it.
class ForecastPagesTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        addUser();
        // Day 0's spans are parsed from the string, and UpdateTotals runs right after, before
        // anything reads the working days.
        config.workingDays.ParseDay(0, u"480,720;780,1020;");
        config.workingDays.UpdateTotals();
        // Registered so the program under test reads this fixture's configuration. The tests then
        // format expected durations with the same object they compare against.
        CAppData::SetConfiguration(&config);
        // The clock is fixed before the projects are saved and the editor opens, so default dates
        // come from the fixed now. TearDown resets it.
        Platform::Clock::setFixedNow(now);
        // The editor builds its planning pages through this factory, so it must be registered
        // before any open().
        RecordEditorServices::Registered().forecastPage = &MakeForecastPage;
        // Kept so tests that replace newRate or newActivity do not leak their lambdas into later
        // tests. TearDown restores it.
        savedEntryServices = EntryDialogServices::Registered();
        a = saveProject(QStringLiteral("A"));
        a1 = saveProject(QStringLiteral("A1"), a);
        b = saveProject(QStringLiteral("B"));
        // The store is reloaded after saving, so store.GetNode in open() finds the three new
        // projects.
        reload();
    }
    void TearDown() override
    {
        // The editor goes first, while the services and the fixed clock it was built with are
        // still in place.
        editor.reset();
        EntryDialogServices::Registered() = savedEntryServices;
        Platform::Clock::reset();
        EditorFixture::TearDown();
    }
    // The editor on a node of the store, filled as for showing.
    void open(int projectId, int activityId = -2)
    {
        // The default -2 means the project's own node. Any other value looks up that activity's
        // row under the project and makes the editor an activity editor, through the second
        // constructor argument.
        CProject *node = activityId == -2 ? store.GetNode(projectId) : store.FindNode(activityId, projectId);
        ASSERT_NE(node, nullptr);
        // Assigning a new editor destroys the previous one. The loop in
        // TheChildrenExpectedAndTheRemainingFigures relies on this when it opens each case.
        // Prepare fills the pages as for showing.
        editor = std::make_unique<CDlgForecast>(false, activityId != -2, node, CDlgForecast::GeneralTab);
        editor->Prepare();
    }
    CViewForecastPpal *planning() const
    {
        // qobject_cast yields null if the tab holds another page type, which is why callers assert
        // the pointer before use.
        return qobject_cast<CViewForecastPpal *>(editor->Page(CDlgForecast::PlanningTab));
    }
    CViewForecastGeneral *general() const
    {
        return qobject_cast<CViewForecastGeneral *>(editor->Page(CDlgForecast::GeneralTab));
    }
    CViewForecastPrevious *predecessors() const
    {
        return qobject_cast<CViewForecastPrevious *>(editor->Page(CDlgForecast::PredecessorsTab));
    }
    void link(int from, int to)
    {
        // Makes `from` wait on `to`: -2 names the project itself rather than one of its
        // activities, with a lag of 0 counted in days.
        store.GetNode(from)->SetPredecessor(to, -2, 0, CDlgSelectProject::Days);
    }

    // Initialised when the fixture is constructed, so it is already set when SetUp fixes the clock
    // to it.
    const qint64 now = At(2024, 3, 4, 10);
    EntryDialogServices savedEntryServices;
    CConfiguration config;
    std::unique_ptr<CDlgForecast> editor;
    // Stay -1 until SetUp saves the projects.
    int a = -1, a1 = -1, b = -1;
};

// The total comes from progress and time done. 50% of 36000 gives 72000. 100% and above give the
// done time. 0 or a negative percent gives 0. 33% of 100 is about 303.03, given as 303.
TEST(ForecastPlanningRulesTest, ProgressGivesTheEstimatedTotal)
{
    struct Case
    {
        int percent;
        qint64 done;
        qint64 total;
    };
    const Case cases[] = {
        {50, 36000, 72000}, {100, 36000, 36000}, {150, 36000, 36000},
        {0, 36000, 0},      {-5, 36000, 0},      {33, 100, 303},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ForecastPlanningRules::TotalFromProgress(c.percent, c.done), c.total) << c.percent;
    // The two flags combine as bits: the first is worth 1 and the second 2, so both give 3 and
    // neither gives 0.
    EXPECT_EQ(ForecastPlanningRules::StartType(true, true), 3);
    EXPECT_EQ(ForecastPlanningRules::StartType(true, false), 1);
    EXPECT_EQ(ForecastPlanningRules::StartType(false, true), 2);
    EXPECT_EQ(ForecastPlanningRules::StartType(false, false), 0);
}

TEST_F(ForecastPagesTest, HalfwayOnTenHoursEstimatesTwentyAndClearsAtZero)
{
    // Adds three tasks to B, ten hours in all, ending at the fixed now. The task count label is
    // later checked against the 3.
    store.GetNode(b)->AddTaskStatistics(-2, 3, 36000, now - 36000, now);
    open(b);
    CViewForecastPpal *page = planning();
    ASSERT_NE(page, nullptr);
    // At 50% with 36000 seconds done, the expected total is 72000 and 36000 remain. The working
    // copy and both displays change at once.
    page->SetProgress(50);
    EXPECT_EQ(editor->WorkingCopy().Forecast().Total, 72000);
    EXPECT_EQ(page->Display(CViewForecastPpal::IdExpected)->text(), config.FormatDurationInDays(72000, false));
    EXPECT_EQ(page->Display(CViewForecastPpal::IdRemaining)->text(), config.FormatDurationInDays(36000, false));
    EXPECT_EQ(page->ShownProgress(), 50);
    EXPECT_EQ(page->ProgressSpin()->value(), 50);
    // The label is text 22206 formatted with the task count.
    EXPECT_EQ(page->TaskCount()->text(), Platform::Formatter::sprintf(Platform::Texts::get(22206), {3}));
    EXPECT_TRUE(page->PlansAgainstEstimate());
    // Zero percent clears the total to 0 rather than deriving one from the done time.
    page->SetProgress(0);
    EXPECT_EQ(editor->WorkingCopy().Forecast().Total, 0);
    EXPECT_EQ(page->ShownProgress(), 0);
    EXPECT_EQ(page->ProgressSpin()->value(), 0);
}

TEST_F(ForecastPagesTest, TheChildrenExpectedAndTheRemainingFigures)
{
    // A gets a second child, so A's children's expected figure is A1's 2 hours plus A2's 3 hours.
    const int a2 = saveProject(QStringLiteral("A2"), a);
    // (expected, done) -> remaining. Time done past the estimate raises
    // the expected work to it: nothing remains, never a negative figure.
    const struct
    {
        qint64 expected;
        qint64 done;
        QString remaining;
    } cases[] = {
        {4 * 3600, 4 * 3600, QStringLiteral("0:00")},
        {4 * 3600, 5 * 3600, QStringLiteral("0:00")},
        {4 * 3600, 1 * 3600, QStringLiteral("3:00")},
    };
    std::vector<int> ids;
    // One top-level project per case, named R0 to R2, so each case's figures stand alone.
    for (size_t i = 0; i < std::size(cases); ++i)
        ids.push_back(saveProject(QStringLiteral("R%1").arg(i)));
    // Reloaded before the totals are set, so the store has nodes for the new projects.
    reload();
    // The totals are written on the store nodes before open(), which is when the editor reads
    // them.
    store.GetNode(a1)->Forecast().Total = 2 * 3600;
    store.GetNode(a2)->Forecast().Total = 3 * 3600;
    open(a);
    // 2:00 plus 3:00 gives 5:00.
    EXPECT_EQ(planning()->Display(CViewForecastPpal::IdChildrenExpected)->text(), QStringLiteral("5:00"));

    for (size_t i = 0; i < std::size(cases); ++i) {
        CProject *node = store.GetNode(ids[i]);
        node->Forecast().Total = cases[i].expected;
        // Done time is added on top of each expected total. With 4 hours expected and 5 done, the
        // remaining figure is 0:00, not -1:00. With 4 expected and 1 done, it is 3:00.
        node->AddTaskStatistics(-2, 1, cases[i].done, now - cases[i].done, now);
        open(ids[i]);
        EXPECT_EQ(planning()->Display(CViewForecastPpal::IdRemaining)->text(), cases[i].remaining) << i;
    }
}

TEST_F(ForecastPagesTest, PlanningPageDatesAlertAndSpins)
{
    open(b);
    CViewForecastPpal *page = planning();
    // No start stored: the next working moment (Monday 10:00 is one).
    const QDateTime next = QDateTime::fromSecsSinceEpoch(config.NextWorkingTime(now));
    EXPECT_EQ(page->StartDate()->date(), next.date());
    EXPECT_EQ(page->StartTime()->time(), QTime(next.time().hour(), next.time().minute()));
    // The time field shows no seconds.
    EXPECT_FALSE(page->StartTime()->displayFormat().contains(u's'));

    // The alert unchecked stores 0.
    editor->WorkingCopy().Forecast().DateAlerte = At(2024, 3, 20, 9);
    page->SetProject(false, &editor->WorkingCopy());
    EXPECT_TRUE(page->AlertCheck()->isChecked());
    page->AlertCheck()->click();
    page->StoreDates();
    EXPECT_EQ(editor->WorkingCopy().Forecast().DateAlerte, 0);

    // A day later over the spring clock change keeps the time of day.
    page->WishedStartCheck()->click();
    page->StartDate()->setDate(QDate(2024, 3, 30));
    page->StartTime()->setTime(QTime(10, 0));
    page->DayButton(CViewForecastPpal::IdStartLater)->click();
    EXPECT_EQ(editor->WorkingCopy().Forecast().DateDebut, At(2024, 3, 31, 10));
    page->DayButton(CViewForecastPpal::IdStartEarlier)->click();
    EXPECT_EQ(editor->WorkingCopy().Forecast().DateDebut, At(2024, 3, 30, 10));

    // The spins never go below 0.
    page->PlannedSpin()->setValue(0);
    page->PlannedSpin()->stepDown();
    EXPECT_EQ(page->PlannedSpin()->value(), 0);
    page->PlannedSpin()->setValue(7);
    EXPECT_EQ(editor->WorkingCopy().Forecast().Prevu, 7);
    page->PlannedSpin()->setValue(123456);
    EXPECT_EQ(page->PlannedSpin()->value(), CViewForecastPpal::MaxAmount);

    // Without children there is no automatic mode.
    EXPECT_FALSE(page->ModeList()->isEnabled());
    EXPECT_EQ(page->ModeList()->currentIndex(), 0);
}

TEST_F(ForecastPagesTest, AutomaticModeHidesWhatTheChildrenDecide)
{
    // A has a child, A1. With automatic mode stored, the list is enabled at index 1, and the
    // controls the children decide are disabled or hidden.
    store.GetNode(a)->Forecast().bModeAuto = true;
    open(a);
    CViewForecastPpal *page = planning();
    // The dialog is shown and the planning tab made current because isVisible is false for widgets
    // of a hidden window or tab. Without this, the visibility checks would pass or fail for the
    // wrong reason.
    editor->show();
    editor->Tabs()->setCurrentIndex(CDlgForecast::PlanningTab);
    EXPECT_TRUE(page->ModeList()->isEnabled());
    EXPECT_EQ(page->ModeList()->currentIndex(), 1);
    EXPECT_FALSE(page->WishedStartCheck()->isEnabled());
    EXPECT_FALSE(page->ExtraSpin()->isVisible());
    EXPECT_FALSE(page->ProgressSpin()->isEnabled());
    EXPECT_TRUE(page->Display(CViewForecastPpal::IdComputedPlanned)->isVisible());
    EXPECT_FALSE(page->PlannedSpin()->isVisible());
}

TEST_F(ForecastPagesTest, TheParentTreeLeavesTheProjectsOwnSubtreeOut)
{
    // A cannot become its own parent or its child's child, so A and A1 are left out of the tree. B
    // is offered. A is top-level, so the root item is current.
    open(a);
    CViewForecastGeneral *page = general();
    EXPECT_EQ(page->FindItem(a), nullptr);
    EXPECT_EQ(page->FindItem(a1), nullptr);
    EXPECT_NE(page->FindItem(b), nullptr);
    EXPECT_EQ(page->Tree()->currentItem(), page->FindItem(CViewForecastGeneral::RootData));
}

TEST_F(ForecastPagesTest, ALoopingParentIsRefusedAndTheRootAccepted)
{
    // Notices are answered automatically and recorded, so the refusal message neither blocks nor
    // goes unseen.
    boxes.AnswerNotices();
    // A1 waits for B: B cannot become A1's parent.
    link(a1, b);
    open(a1);
    CViewForecastGeneral *page = general();
    QSignalSpy changed(page, &CForecastPage::parentChanged);
    ASSERT_EQ(page->Tree()->currentItem(), page->FindItem(a));
    page->Tree()->setCurrentItem(page->FindItem(b));
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text,
              Platform::Formatter::sprintf(Platform::Texts::get(616), {QStringLiteral("A1"), QStringLiteral("B")}));
    EXPECT_EQ(page->Tree()->currentItem(), page->FindItem(a));
    EXPECT_EQ(editor->WorkingCopy().Element().Parent, a);
    EXPECT_EQ(changed.count(), 0);

    // The top: no parent, the working copy's ancestors the store's root.
    page->Tree()->setCurrentItem(page->FindItem(CViewForecastGeneral::RootData));
    EXPECT_EQ(editor->WorkingCopy().Element().Parent, -1);
    EXPECT_EQ(editor->WorkingCopy().GetParent(), store.GetRoot());
    EXPECT_TRUE(page->FullNameEdit()->text().isEmpty());
    EXPECT_EQ(changed.count(), 1);
    // Choosing A again gives back A's node and A's full name.
    page->Tree()->setCurrentItem(page->FindItem(a));
    EXPECT_EQ(editor->WorkingCopy().GetParent(), store.GetNode(a));
    EXPECT_EQ(page->FullNameEdit()->text(), store.GetNode(a)->GetFullName());
}

TEST_F(ForecastPagesTest, AddingARateOrAnActivityChoosesIt)
{
    open(b);
    CViewForecastGeneral *page = general();
    int rate = -1;
    int activity = -1;
    // These lambdas play the rate and activity editors: each saves a record, keeps its id and
    // returns it. StoreControls then shows that each Add button selected the new record.
    EntryDialogServices::Registered().newRate = [&rate] { return rate = saveRate(QStringLiteral("Conseil"), 90); };
    EntryDialogServices::Registered().newActivity = [&activity] {
        return activity = saveActivity(QStringLiteral("Audit"));
    };
    page->AddRateButton()->click();
    page->AddActivityButton()->click();
    ASSERT_NE(rate, -1);
    ASSERT_NE(activity, -1);
    page->StoreControls();
    EXPECT_EQ(editor->WorkingCopy().Element().IdTauxHoraire, rate);
    EXPECT_EQ(editor->WorkingCopy().Element().Activity, activity);
    // An editor closed without a record leaves the choice as it was.
    EntryDialogServices::Registered().newRate = [] { return -1; };
    page->AddRateButton()->click();
    page->StoreControls();
    EXPECT_EQ(editor->WorkingCopy().Element().IdTauxHoraire, rate);
}

// A project's default rate and activity that were deleted, or that no row
// holds any more (an older synchronisation erased them), stay its defaults:
// the lists show them marked as deleted, and OK with nothing changed
// leaves the project as it was stored.
TEST_F(ForecastPagesTest, ADeletedOrGoneDefaultRateAndActivityAreKept)
{
    // In the deleted case, DeleteRate and DeleteActivity keep the records, so their names show
    // with the marker. In the gone case, the rows are erased by SQL, so only the marker shows.
    const struct
    {
        const char *what;
        bool gone;
        QString rateShown, activityShown;
    } cases[] = {
        {"deleted", false, CBdD::RateText(QStringLiteral("Expert (taux supprimé)"), 95.5f),
         QStringLiteral("Audit (activité supprimée)")},
        {"gone", true, QStringLiteral("(taux supprimé)"), QStringLiteral("(activité supprimée)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int rate = saveRate(QStringLiteral("Expert"), 95.5);
        const int activity = saveActivity(QStringLiteral("Audit"));
        // The ids are written straight into B's row, as a stored project would hold them.
        exec(Platform::Formatter::sprintf(u"update Projets set IdTauxHoraire=%d, Activity=%d where Id=%d",
                                          {rate, activity, b}));
        {
            // The database object lives only for the deletions, ending before the store is
            // reloaded.
            CBdD db;
            if (c.gone) {
                ASSERT_EQ(db.Execute(Platform::Formatter::sprintf(u"delete from TauxHoraire where Id=%d", {rate})), 0);
                ASSERT_EQ(db.Execute(Platform::Formatter::sprintf(u"delete from Activites where Id=%d", {activity})),
                          0);
            } else {
                ASSERT_TRUE(db.DeleteRate(rate));
                ASSERT_TRUE(db.DeleteActivity(activity));
            }
        }
        reload();
        // Both ids read back as one string, so the row can be compared whole after OK.
        const QString before =
            cell(Platform::Formatter::sprintf(u"select IdTauxHoraire || '/' || Activity from Projets where Id=%d", {b}));
        ASSERT_EQ(before, QStringLiteral("%1/%2").arg(rate).arg(activity));
        open(b);
        CViewForecastGeneral *page = general();
        // The deleted rate shows through RateText with its marked name and its 95.5, exactly as
        // the list builds it.
        EXPECT_EQ(page->RateList()->currentText(), c.rateShown);
        EXPECT_EQ(page->ActivityList()->currentText(), c.activityShown);
        page->StoreControls();
        EXPECT_EQ(editor->WorkingCopy().Element().IdTauxHoraire, rate);
        EXPECT_EQ(editor->WorkingCopy().Element().Activity, activity);
        // OK with nothing changed leaves both ids in the row as they were.
        editor->OnOk();
        EXPECT_EQ(cell(Platform::Formatter::sprintf(u"select IdTauxHoraire || '/' || Activity from Projets where Id=%d",
                                                    {b})),
                  before);
        editor.reset();

        // Another rate picked is stored.
        const int standard = saveRate(QStringLiteral("Standard"), 50);
        reload();
        open(b);
        ASSERT_TRUE(RecordEditorTools::SelectRowWithData(general()->RateList(), standard));
        editor->OnOk();
        EXPECT_EQ(cell(Platform::Formatter::sprintf(u"select IdTauxHoraire from Projets where Id=%d", {b})),
                  QString::number(standard));
        editor.reset();
    }
}

TEST_F(ForecastPagesTest, AnActivityRowKeepsItsProject)
{
    const int dev = saveActivity(QStringLiteral("Dév"));
    // Only the forecast row for the activity under A is saved, with no element. open(a, dev) then
    // edits that activity row.
    tForecast row;
    row.IdProject = a;
    row.IdActivity = dev;
    {
        CBdD db;
        ASSERT_TRUE(db.SaveProject(nullptr, &row));
    }
    open(a, dev);
    CViewForecastGeneral *page = general();
    // For an activity row, the title is hidden, the rate is disabled and the colour is shown.
    // ChooseParent to B is refused, so the parent stays A.
    EXPECT_FALSE(page->TitleEdit()->isVisibleTo(page));
    EXPECT_FALSE(page->RateList()->isEnabled());
    EXPECT_TRUE(page->ActivityColour()->isVisibleTo(page));
    EXPECT_FALSE(page->ChooseParent(page->FindItem(b)));
    EXPECT_EQ(editor->WorkingCopy().Element().Parent, a);
}

TEST_F(ForecastPagesTest, PredecessorsRefuseDuplicatesAndLoops)
{
    boxes.AnswerNotices();
    link(a1, b);
    open(a1);
    CViewForecastPrevious *page = predecessors();
    ASSERT_EQ(page->List()->topLevelItemCount(), 1);
    // Column 1 shows the lag, and a lag of 0 shows nothing.
    EXPECT_EQ(page->List()->topLevelItem(0)->text(1), QString()); // a lag of 0
    // Each CDlgSelectProject shown takes the next queued answer. pick builds one that selects a
    // node, sets a lag in hours and accepts.
    DialogAnswers<CDlgSelectProject> picks;
    const auto pick = [this](int id, int lag) {
        return [this, id, lag](CDlgSelectProject &d) {
            d.SetSelected(store.GetNode(id));
            d.SetLag(lag, CDlgSelectProject::Hours);
            return int(QDialog::Accepted);
        };
    };
    // B again: 603, one row.
    picks.Push(pick(b, 2));
    page->OnAdd();
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text, CProjectStore::PredecessorMessage(603, store.GetNode(b)->GetFullName()));
    EXPECT_EQ(page->List()->topLevelItemCount(), 1);
    // Its own parent: 574.
    picks.Push(pick(a, 0));
    page->OnAdd();
    EXPECT_EQ(boxes.AskedBoxes().back().text, Platform::Texts::get(574));
    EXPECT_EQ(page->List()->topLevelItemCount(), 1);
    EXPECT_EQ(editor->WorkingCopy().Predecessors().size(), 1u);

    // A check out of time asks 664; Yes checks again to the end, and a
    // loop is still refused.
    int calls = 0;
    // The first tick reads 0 and every later one 5000, so the check seems out of time right after
    // it starts. The Yes to 664 lets it run to the end, where the loop is still refused with 574.
    Platform::Clock::setTickSource([&calls] { return calls++ == 0 ? 0 : 5000; });
    boxes.Push(MessageBoxAnswer::Yes);
    picks.Push(pick(a, 0));
    page->OnAdd();
    // An empty source puts the normal ticks back.
    Platform::Clock::setTickSource({});
    const auto &asked = boxes.AskedBoxes();
    // Four boxes at least: the two refusals before, then 664 and 574.
    ASSERT_GE(asked.size(), 4u);
    EXPECT_EQ(asked[asked.size() - 2].text, Platform::Texts::get(664));
    EXPECT_EQ(asked.back().text, Platform::Texts::get(574));
    EXPECT_EQ(editor->WorkingCopy().Predecessors().size(), 1u);
}

TEST_F(ForecastPagesTest, ChangingOnlyTheLagNeedsNoCheckAndRemovingSelectsTheNext)
{
    const int c = saveProject(QStringLiteral("C"));
    reload();
    link(a1, b);
    link(a1, c);
    open(a1);
    CViewForecastPrevious *page = predecessors();
    ASSERT_EQ(page->List()->topLevelItemCount(), 2);
    // Selecting a row, here B, enables the Change button.
    page->List()->setCurrentItem(page->List()->topLevelItem(0));
    EXPECT_TRUE(page->ChangeButton()->isEnabled());

    // Every check would run out of time: a lag alone asks nothing.
    int calls = 0;
    // Even with every check out of time, a change of lag alone asks nothing. The new lag of 3 days
    // is stored and shown as text 663 with 3.
    Platform::Clock::setTickSource([&calls] { return calls++ == 0 ? 0 : 5000; });
    DialogAnswers<CDlgSelectProject> picks;
    picks.Push([this](CDlgSelectProject &d) {
        EXPECT_EQ(d.Selected(), store.GetNode(b));
        d.SetLag(3, CDlgSelectProject::Days);
        return int(QDialog::Accepted);
    });
    page->OnChange();
    Platform::Clock::setTickSource({});
    EXPECT_TRUE(boxes.AskedBoxes().empty());
    EXPECT_EQ(editor->WorkingCopy().Predecessors()[0].Lag, 3);
    EXPECT_EQ(page->List()->topLevelItem(0)->text(1),
              Platform::Formatter::sprintf(Platform::Texts::get(663), {3}));

    // Removing the last row selects the new last.
    page->List()->setCurrentItem(page->List()->topLevelItem(1));
    boxes.Push(MessageBoxAnswer::Yes);
    page->OnRemove();
    ASSERT_EQ(page->List()->topLevelItemCount(), 1);
    EXPECT_EQ(page->List()->currentItem(), page->List()->topLevelItem(0));
    EXPECT_TRUE(page->List()->topLevelItem(0)->isSelected());
    EXPECT_EQ(editor->WorkingCopy().Predecessors().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes().back().text, Platform::Texts::get(573));
}

TEST_F(ForecastPagesTest, EnterDoesNothingAndEscapeCancelsTheEditor)
{
    open(b);
    editor->show();
    // The test waits until the window is exposed so that key clicks reach the title field. Return
    // leaves the editor open, and Escape hides it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    editor->Tabs()->setCurrentIndex(CDlgForecast::GeneralTab);
    general()->TitleEdit()->setFocus();
    QTest::keyClick(general()->TitleEdit(), Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClick(general()->TitleEdit(), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
}

} // namespace

// Dates and times typed into the planning page as into the system's
// pickers: a click on a part then its digits, or a whole date over the
// field; each is stored in the node at once.
TEST_F(ForecastPagesTest, DatesAndTimesAreTypedAsWellAsPicked)
{
    const DateFieldTyping::FrenchFields french;
    open(b);
    editor->show();
    // The tab is found as the dialog's child rather than through Tabs().
    editor->findChild<QTabWidget *>()->setCurrentIndex(CDlgForecast::PlanningTab);
    CViewForecastPpal *page = planning();
    // Both wished dates are ticked so that both date fields are visible and store what is typed.
    page->WishedStartCheck()->click();
    page->WishedEndCheck()->click();
    tForecast &f = editor->WorkingCopy().Forecast();
    const struct
    {
        const char *field;
        QDateEdit *date;
        qint64 *stored;
    } fields[] = {{"start", page->StartDate(), &f.DateDebut}, {"end", page->EndDate(), &f.DateFin}};
    for (const auto &field : fields) {
        ASSERT_TRUE(field.date->isVisible()) << field.field;
        ASSERT_EQ(field.date->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        // Every typing row starts from the same date, and both the field and the stored seconds
        // must show the row's date.
        for (const DateFieldTyping::tRow &row : DateFieldTyping::DateRows()) {
            SCOPED_TRACE(std::string(field.field) + ": " + row.what);
            field.date->setDate(DateFieldTyping::Start());
            DateFieldTyping::Type(field.date, row);
            EXPECT_EQ(field.date->date(), row.stored);
            EXPECT_EQ(QDateTime::fromSecsSinceEpoch(*field.stored).date(), row.stored);
        }
    }

    // The hour or the minute clicked, then typed.
    const struct
    {
        int click;
        const char *keys;
        QTime stored;
    } times[] = {{1, "14", QTime(14, 0)}, {4, "45", QTime(10, 45)}, {-1, "0730", QTime(7, 30)}};
    for (const auto &t : times) {
        SCOPED_TRACE(t.keys);
        // Each case starts from 10:00, so its result comes only from what it types.
        page->StartTime()->setTime(QTime(10, 0));
        DateFieldTyping::Type(page->StartTime(), t.click, QString::fromLatin1(t.keys));
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(f.DateDebut).time(), t.stored);
    }
}
