// The report settings: the rules of the page set, the grouping levels, the
// selection lists, the period repair and the centimetres as tables; the
// wizard and its pages offscreen on a definition.
#include "ApplicationImageList.h"
#include "CMyDateTimeCtrl.h"
#include "CMyEdit.h"
#include "CPrefsStatic.h"
#include "CPreviewTemplate.h"
#include "CReadOnlyCB.h"
#include "CReportDates.h"
#include "CReportDivers.h"
#include "CReportGroupBy.h"
#include "CReportProject.h"
#include "CReportWizard.h"
#include "CWizardDialog.h"
#include "DateFieldTyping.h"
#include "CmyTreeCtrl.h"
#include "ImageList.h"
#include "MessageBoxAnswers.h"
#include "ReportCentimetres.h"
#include "ReportFixture.h"
#include "ReportLevelRules.h"
#include "ReportPeriod.h"
#include "ReportSelectionList.h"
#include "ReportWizardPageSet.h"
#include "TestFolders.h"
#include "Texts.h"
#include "WizardNavigation.h"
#include "tReportDefinition.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

using ReportLevelRules::LevelSet;

namespace {

// Builds a LevelSet from EmptySet() and writes the listed levels into its slots from the first, in
// order. The remaining slots keep the values EmptySet() gave them, so levels({}) equals
// EmptySet().
LevelSet levels(std::initializer_list<int> used)
{
    LevelSet set = ReportLevelRules::EmptySet();
    size_t i = 0;
    for (int level : used)
        set[i++] = level;
    return set;
}

// Reads column 0 of each top-level item of the frame's tree, in tree order. This is how the tests
// see which pages the tree currently offers.
QStringList treeCaptions(CWizardDialog &frame)
{
    QStringList out;
    for (int i = 0; i < frame.Tree()->topLevelItemCount(); ++i)
        out << frame.Tree()->topLevelItem(i)->text(0);
    return out;
}

// Turns text ids into their strings through Platform::Texts::get, so the expected captions follow
// the text table rather than fixed words.
QStringList captions(std::initializer_list<int> ids)
{
    QStringList out;
    for (int id : ids)
        out << Platform::Texts::get(id);
    return out;
}

// Runs the event loop three times, so that events posted while earlier ones are handled are also
// delivered before the widgets are checked.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

} // namespace

// ----------------------------------------------------------------- tables

TEST(ReportLevelRulesTest, InsertionKeepsDatesInOrder)
{
    // One insertion: the set before, the level inserted, and the set expected after it.
    struct Case
    {
        LevelSet before;
        int level;
        LevelSet after;
    } cases[] = {
        // Years go first, days right after the last years or months level.
        {levels({3, 4}), 0, levels({0, 3, 4})},
        {levels({0, 3, 4}), 2, levels({0, 2, 3, 4})},
        {levels({3, 4}), 2, levels({2, 3, 4})},
        {levels({3, 0}), 1, levels({3, 0, 1})},
        {levels({3, 1, 4}), 0, levels({0, 3, 1, 4})},
        {levels({2}), 1, levels({1, 2})},
        {levels({0, 1}), 3, levels({0, 1, 3})},
        {levels({}), 4, levels({4})},
    };
    // Each case inserts into its own copy of the set; Insert returns true whenever it added the
    // level.
    for (const Case &c : cases) {
        LevelSet set = c.before;
        EXPECT_TRUE(ReportLevelRules::Insert(set, c.level));
        EXPECT_EQ(set, c.after) << "level " << c.level;
    }
    // A set with all five slots filled refuses any further level, and a level already in the set
    // is refused too; both return false and leave the set as it was.
    LevelSet full = levels({0, 1, 2, 3, 4});
    EXPECT_FALSE(ReportLevelRules::Insert(full, 3));
    LevelSet twice = levels({3});
    EXPECT_FALSE(ReportLevelRules::Insert(twice, 3));
    // Remove closes the gap it leaves, so the remaining levels keep their order and stay packed at
    // the front: removing 1 from {0,1,2,3,4} gives {0,2,3,4}.
    EXPECT_TRUE(ReportLevelRules::Remove(full, 1));
    EXPECT_EQ(full, levels({0, 2, 3, 4}));
}

TEST(ReportLevelRulesTest, UpAndDownNeverPutAFinerDateAbove)
{
    // Row 3 holds -1, the detail item, which stays at the bottom. Level 1 may not rise above level
    // 0, and level 0 may not sink below level 1, while level 3 may rise past level 1.
    const std::vector<int> rows{0, 1, 3, -1};
    EXPECT_FALSE(ReportLevelRules::CanMoveUp(rows, 1));   // months above years
    EXPECT_FALSE(ReportLevelRules::CanMoveDown(rows, 0)); // years below months
    EXPECT_TRUE(ReportLevelRules::CanMoveUp(rows, 2));
    EXPECT_FALSE(ReportLevelRules::CanMoveUp(rows, 0));
    EXPECT_FALSE(ReportLevelRules::CanMoveDown(rows, 2)); // the detail item below
    EXPECT_FALSE(ReportLevelRules::CanMoveUp(rows, 3));   // the detail item itself
    // On a two-level list, sinking 1 below 2 is refused, but sinking 3 below 4 is allowed, since 3
    // and 4 are not ordered against each other.
    EXPECT_FALSE(ReportLevelRules::CanMoveDown({1, 2}, 0));
    EXPECT_TRUE(ReportLevelRules::CanMoveDown({3, 4}, 0));
}

// The first argument of Available is the report kind and the last says whether the detail is on.
// For kind 3 with level 1 as the column grouping, levels 1 and 2 are left out, -1 is not offered,
// and 0, 3 and 4 remain.
TEST(ReportLevelRulesTest, ColumnGroupingOfACrossTable)
{
    // Months in columns: years, projects and activities may be rows.
    EXPECT_EQ(ReportLevelRules::Available(3, 1, ReportLevelRules::EmptySet(), true), (std::vector<int>{0, 3, 4}));
    // RemoveForColumnGrouping takes the column level out of the row levels and closes up the rest
    // in order: with column 4, {3,4,2} becomes {3,2}.
    LevelSet set = levels({0, 3});
    ReportLevelRules::RemoveForColumnGrouping(set, 0);
    EXPECT_EQ(set, levels({3}));
    set = levels({3, 4, 2});
    ReportLevelRules::RemoveForColumnGrouping(set, 4);
    EXPECT_EQ(set, levels({3, 2}));
    // The detail item is offered when the detail is off, never for a cross
    // table nor project tracking.
    EXPECT_EQ(ReportLevelRules::Available(0, 0, levels({3}), false), (std::vector<int>{0, 1, 2, 4, -1}));
    // Level 3 is the column grouping of this kind-3 call, so it is left out, and -1 is missing
    // even with the detail off. The next call shows that kind 4 offers no levels at all.
    EXPECT_EQ(ReportLevelRules::Available(3, 3, levels({}), false), (std::vector<int>{0, 1, 2, 4}));
    EXPECT_TRUE(ReportLevelRules::Available(4, 0, levels({}), false).empty());
}

TEST(ReportWizardPageSetTest, KindsAndTheirPages)
{
    using Hidden = std::array<bool, ReportWizardPageSet::PageCount>;
    // Kind 4 hides pages 1, 2 and 4, leaving 0, 3 and 5. Kinds 0 to 3 hide only page 3.
    EXPECT_EQ(ReportWizardPageSet::HiddenForKind(4), (Hidden{false, true, true, false, true, false}));
    for (int kind : {0, 1, 2, 3})
        EXPECT_EQ(ReportWizardPageSet::HiddenForKind(kind), (Hidden{false, false, false, true, false, false}));
    // Navigation skips hidden pages both ways: Next from page 0 lands on 3 and Previous from 3
    // lands on 0. NextShown returns -1 when no shown page follows.
    EXPECT_EQ(WizardNavigation::NextShown({false, true, true, false, true, false}, 0), 3);
    EXPECT_EQ(WizardNavigation::PreviousShown({false, true, true, false, true, false}, 3), 0);
    EXPECT_EQ(WizardNavigation::NextShown({false, true}, 0), -1);
    EXPECT_FALSE(WizardNavigation::BackEnabled(0));
    EXPECT_FALSE(WizardNavigation::NextEnabled(6, 5));
    EXPECT_FALSE(WizardNavigation::NextEnabled(0, -1));
}

TEST(ReportSelectionListTest, ListsReadAndWritten)
{
    // An "all" flag writes the empty string, which IsIdChecked below reads as every id checked.
    // Otherwise ids are written as "(a,b)", with -1 kept for the undefined item.
    EXPECT_EQ(ReportSelectionList::WriteIds({1, 2, -1}, true), QString());
    EXPECT_EQ(ReportSelectionList::WriteIds({1, 4}, false), QStringLiteral("(1,4)"));
    EXPECT_EQ(ReportSelectionList::WriteIds({-1}, false), QStringLiteral("(-1)"));
    // Pairs are written as ";first,second;" for each pair, and the "all" flag again gives the
    // empty string.
    EXPECT_EQ(ReportSelectionList::WritePairs({{1, -2}, {2, 7}}, false), QStringLiteral(";1,-2;2,7;"));
    EXPECT_EQ(ReportSelectionList::WritePairs({{1, -2}}, true), QString());

    EXPECT_TRUE(ReportSelectionList::IsIdChecked(u"", 5));
    EXPECT_TRUE(ReportSelectionList::IsIdChecked(u"(3,5)", 5));
    // The match is on whole ids: "(3,50)" does not check 5.
    EXPECT_FALSE(ReportSelectionList::IsIdChecked(u"(3,50)", 5));
    EXPECT_TRUE(ReportSelectionList::IsUndefinedChecked(u"(3,-1)"));
    EXPECT_FALSE(ReportSelectionList::IsUndefinedChecked(u"(3)"));
    EXPECT_TRUE(ReportSelectionList::IsPairChecked(u";1,-2;2,7;", 2, 7));
    EXPECT_FALSE(ReportSelectionList::IsPairChecked(u";1,-2;2,7;", 2, -2));
    // A list of projects checks every row of the projects it names.
    EXPECT_TRUE(ReportSelectionList::IsPairChecked(u"(2)", 2, 7));
    // When the pair reader is given a list of project ids, every pair of a named project counts as
    // checked, and pairs of other projects do not.
    EXPECT_FALSE(ReportSelectionList::IsPairChecked(u"(2)", 3, -2));
}

TEST(ReportPeriodRepairTest, InvalidCustomDatesAreRepaired)
{
    // A fixed today makes the case with two empty dates predictable: both become this date.
    const QDate today(2024, 3, 4);
    const QDate start(2024, 1, 10);
    const QDate end(2024, 2, 20);
    // Repair fills a missing date from the other one, or from today when both are missing, and
    // returns false when nothing was changed.
    struct Case
    {
        QDate start, end;
        bool repaired;
        QDate outStart, outEnd;
    } cases[] = {
        {start, end, false, start, end},
        {start, QDate(), true, start, start},
        {QDate(), end, true, end, end},
        {QDate(), QDate(), true, today, today},
    };
    for (const Case &c : cases) {
        QDate s = c.start;
        QDate e = c.end;
        EXPECT_EQ(RepairCustomPeriod(s, e, today), c.repaired);
        EXPECT_EQ(s, c.outStart);
        EXPECT_EQ(e, c.outEnd);
    }
    // Dates in reverse stand for the period between them.
    struct Swap
    {
        // Only an end earlier than the start is swapped. Equal dates, or a pair with an invalid
        // date, are left as they are and return false.
        QDate start, end;
        bool swapped;
    } swaps[] = {
        {end, start, true},
        {start, end, false},
        {start, start, false},
        {end, QDate(), false},
    };
    for (const Swap &c : swaps) {
        QDate s = c.start;
        QDate e = c.end;
        EXPECT_EQ(SwapReversedPeriod(s, e), c.swapped);
        EXPECT_EQ(s, c.swapped ? c.end : c.start);
        EXPECT_EQ(e, c.swapped ? c.start : c.end);
        // A stored custom period is built over its dates in order; any
        // other code over its own dates.
        s = c.start;
        e = c.end;
        // Code 9 is the custom period stored with Debut and Fin. For this code the resolved start
        // is the earlier of the two dates.
        ResolvePeriodDates(9, s, e);
        EXPECT_EQ(s, c.swapped ? c.end : c.start);
    }
}

TEST(ReportCentimetresTest, ExactDecimals)
{
    // The expected value counts hundredths of a centimetre, despite its name: "1,15" gives 115 and
    // "21" gives 2100.
    struct Case
    {
        const char16_t *text;
        QChar separator;
        bool ok;
        // Digits after the second decimal are dropped, not rounded: "1,259" gives 125. A period is
        // accepted with either separator, but a comma is refused when the separator is a period.
        int tenths;
    } cases[] = {
        {u"1,15", u',', true, 115}, {u"0,29", u',', true, 29}, {u"1,259", u',', true, 125},
        {u"1.15", u'.', true, 115}, {u"0.29", u'.', true, 29}, {u"21", u',', true, 2100},
        {u"29,7", u',', true, 2970}, {u",5", u',', true, 50}, {u"1.15", u',', true, 115},
        {u"1,15", u'.', false, 0}, {u"-1", u',', false, 0}, {u"1a", u',', false, 0},
        {u"", u',', false, 0}, {u"1,2,3", u',', false, 0}, {u"99999", u',', false, 0},
    };
    // Each failing case reports its text. The parsed value is compared only when Parse succeeds.
    for (const Case &c : cases) {
        int tenths = 0;
        // A std::string copy of the text is made only for gtest's failure message.
        const std::string text = QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(ReportCentimetres::Parse(QStringView(c.text), c.separator, tenths), c.ok) << text;
        if (c.ok) {
            EXPECT_EQ(tenths, c.tenths) << text;
        }
    }
    // Format always writes two decimals: 2970 becomes "29,70" and 5 becomes "0.05".
    EXPECT_EQ(ReportCentimetres::Format(2970, u','), QStringLiteral("29,70"));
    EXPECT_EQ(ReportCentimetres::Format(5, u'.'), QStringLiteral("0.05"));
    // What is shown reads back to the same value.
    for (int tenths : {0, 1, 29, 115, 2100, 2159, 32767}) {
        // Starts from -1 so that a Parse which fails to write the value cannot pass as 0.
        int back = -1;
        ASSERT_TRUE(ReportCentimetres::Parse(ReportCentimetres::Format(tenths, u','), u',', back));
        EXPECT_EQ(back, tenths);
    }
}

// ----------------------------------------------------------------- windows

class ReportWizardTest : public ReportFixture
{
protected:
    // Every window test starts from a kind-0 report with levels 3 and 4 then -1, the detail on,
    // projects 2 and 3, activity 7, and a typed title. Tests that need other settings must change
    // them before open().
    void SetUp() override
    {
        ReportFixture::SetUp();
        definition.Type = 0;
        definition.Periode = 4;
        definition.Grp = {3, 4, -1, -1, -1};
        definition.Detail = true;
        definition.Projets = QStringLiteral("(2,3)");
        definition.Activites = QStringLiteral("(7)");
        definition.Titre = QStringLiteral("Titre");
        definition.TitreAuto = false;
        definition.SetDefaultColumns(definition.Columns);
        // The wizard reads the projects from a shared snapshot of the fixture's data. Tests that
        // add deleted records take a new snapshot before opening.
        sources.Projects = std::make_shared<const tReportSnapshot>(snapshot);
        FillApplicationImages(images);
        // Only the address of the images is handed over, so the image list has to live as long as
        // the wizard; as a fixture member it does.
        sources.Images = &images;
    }
    std::unique_ptr<CReportWizard> open()
    {
        // The wizard is given the fixture's definition itself, not a copy. The tests therefore
        // read what the pages wrote straight from definition after accept.
        auto wizard = std::make_unique<CReportWizard>(definition, sources, nullptr);
        wizard->Frame().InitDialog();
        wizard->Frame().show();
        // InitDialog builds the frame and its first page before show. settle() then lets the
        // deferred layout and signal handling finish before the test looks.
        settle();
        return wizard;
    }

    tReportDefinition definition;
    CReportWizard::tSources sources;
    ImageList images{16};
};

// Kind 4 shows the three pages left by HiddenForKind(4), and the frame opens on page 0.
TEST_F(ReportWizardTest, TheKindChoosesThePageSet)
{
    definition.Type = 4;
    auto wizard = open();
    CWizardDialog &frame = wizard->Frame();
    EXPECT_EQ(treeCaptions(frame), captions({279, 183, 280}));
    EXPECT_EQ(frame.CurrentPage(), 0);
    // Next from the first page skips the hidden ones.
    frame.OnNext();
    // After Next the frame stands on page 3, because pages 1 and 2 are hidden for kind 4.
    settle();
    EXPECT_EQ(frame.CurrentPage(), 3);

    // The kind is chosen on the grouping page, so page 0 is shown again first. Each change of kind
    // rebuilds the tree with that kind's pages, in both directions.
    frame.ShowPage(0);
    wizard->GroupingPage().SelectKind(0);
    settle();
    EXPECT_EQ(treeCaptions(frame), captions({279, 278, 146, 147, 280}));
    wizard->GroupingPage().SelectKind(4);
    settle();
    EXPECT_EQ(treeCaptions(frame), captions({279, 183, 280}));
    wizard->GroupingPage().SelectKind(0);
    settle();
    EXPECT_EQ(treeCaptions(frame), captions({279, 278, 146, 147, 280}));
    // Title and caption band come from the text table and do not change with the kind.
    EXPECT_EQ(frame.windowTitle(), Platform::Texts::get(281));
    EXPECT_EQ(frame.CaptionBand()->ConstantText(), Platform::Texts::get(128));
}

TEST_F(ReportWizardTest, FinishAtOnceWritesOnlyTheGroupingPage)
{
    // Grp is read up to its first -1, so the 0 stored after it is dropped when the grouping page
    // writes back.
    definition.Grp = {3, -1, 0, -1, -1}; // a level after the end mark is dropped
    definition.Periode = 9;
    definition.Debut = QDate(2020, 1, 1);
    definition.Fin = QDate(2020, 1, 31);
    auto wizard = open();
    // Accepting at once leaves every page but the grouping page uncreated. The lists, dates and
    // title therefore keep their stored values, even though the custom dates would otherwise be
    // checked.
    wizard->Frame().accept();
    EXPECT_EQ(wizard->Frame().result(), QDialog::Accepted);
    EXPECT_EQ(definition.Grp, (std::array<int, 5>{3, -1, -1, -1, -1}));
    EXPECT_EQ(definition.Projets, QStringLiteral("(2,3)"));
    EXPECT_EQ(definition.Activites, QStringLiteral("(7)"));
    EXPECT_EQ(definition.Debut, QDate(2020, 1, 1));
    EXPECT_EQ(definition.Titre, QStringLiteral("Titre"));
    EXPECT_FALSE(wizard->PeriodPage().IsCreated());
}

// "Annuler", Escape from the frame, the tree or a field of a page, and
// closing the window end the frame with 2, as "Annuler" does.
TEST_F(ReportWizardTest, EscapeAndClosingAreAnnuler)
{
    // Each case names one way out and how to perform it on an open wizard.
    struct Case
    {
        const char *name;
        std::function<void(CReportWizard &)> act;
    };
    const Case cases[] = {
        {"Annuler", [](CReportWizard &w) { QTest::mouseClick(w.Frame().CancelButton(), Qt::LeftButton); }},
        {"Escape on the frame", [](CReportWizard &w) { QTest::keyClick(&w.Frame(), Qt::Key_Escape); }},
        {"Escape in the tree", [](CReportWizard &w) { QTest::keyClick(w.Frame().Tree(), Qt::Key_Escape); }},
        {"Escape in the page",
         [](CReportWizard &w) {
             // The key has to reach a field inside the grouping page, so the assertions make sure
             // the focus really lies there before Escape is sent.
             QWidget *field = w.Frame().focusWidget();
             ASSERT_NE(field, nullptr);
             ASSERT_TRUE(w.GroupingPage().isAncestorOf(field)) << field->metaObject()->className();
             QTest::keyClick(field, Qt::Key_Escape);
         }},
        {"closing the window", [](CReportWizard &w) { EXPECT_TRUE(w.Frame().close()); }},
    };
    // A fresh wizard per case, with the kind changed first, so that each way out is checked on a
    // definition that the page has already altered.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto wizard = open();
        CWizardDialog &frame = wizard->Frame();
        wizard->GroupingPage().SelectKind(1);
        c.act(*wizard);
        settle();
        EXPECT_FALSE(frame.isVisible());
        EXPECT_EQ(frame.result(), QDialog::Rejected);
    }
    // The page worked on the definition it was given; the report frame
    // hands the wizard a copy and throws it away on Annuler.
}

// The projects page is page 2. CheckedIds lists the checked ids and sets all to false because some
// rows are not checked.
TEST_F(ReportWizardTest, AnEmptySelectionKeepsTheUserOnThePage)
{
    auto wizard = open();
    CWizardDialog &frame = wizard->Frame();
    frame.ShowPage(2);
    settle();
    CReportProject &page = wizard->ProjectsPage();
    // Projects 2 and 3 of the list are checked, the others not.
    bool all = true;
    EXPECT_EQ(page.CheckedIds(all), (std::vector<int>{2, 3}));
    EXPECT_FALSE(all);
    // With nothing checked, the page shows its warning and the frame turns off Finish, Back and
    // Next; only Annuler remains.
    page.CheckAll(false);
    settle();
    EXPECT_TRUE(page.IsWarningShown());
    EXPECT_FALSE(frame.FinishButton()->isEnabled());
    EXPECT_FALSE(frame.BackButton()->isEnabled());
    EXPECT_FALSE(frame.NextButton()->isEnabled());
    EXPECT_TRUE(frame.CancelButton()->isEnabled());
    // Choosing another page in the tree, or accepting, leaves the frame on the page and open.
    frame.Tree()->setCurrentItem(frame.Tree()->topLevelItem(0));
    settle();
    EXPECT_EQ(frame.CurrentPage(), 2);
    frame.accept();
    EXPECT_TRUE(frame.isVisible());

    page.CheckAll(true);
    settle();
    EXPECT_TRUE(frame.FinishButton()->isEnabled());
    frame.accept();
    // With every row checked, the "all" form is written, which is the empty string.
    EXPECT_EQ(definition.Projets, QString()); // every project, the extra item too
}

TEST_F(ReportWizardTest, SelectionListsWrittenOnFinish)
{
    auto wizard = open();
    CWizardDialog &frame = wizard->Frame();
    // Both selection pages are shown so that both are created and write back on accept. A page
    // never shown writes nothing.
    frame.ShowPage(2);
    frame.ShowPage(4);
    settle();
    CmyTreeCtrl *projects = wizard->ProjectsPage().TreeBox();
    // Everything but the extra item: every project id without -1.
    projects->SetCheckRecursive(projects->invisibleRootItem(), Qt::Checked);
    // The extra item is the last top-level row. Unticking it makes the selection more than none
    // but less than all, so the ids are written without -1.
    QTreeWidgetItem *extra = projects->topLevelItem(projects->topLevelItemCount() - 1);
    EXPECT_EQ(extra->text(0), Platform::Texts::get(501));
    EXPECT_FALSE(projects->topLevelItem(0)->icon(0).isNull());
    extra->setCheckState(0, Qt::Unchecked);
    CmyTreeCtrl *activities = wizard->ActivitiesPage().TreeBox();
    // Three activity rows: Analyse, one more, and the undefined item. Checking the first and last
    // gives "(8,-1)", so Analyse is id 8 and the undefined item is written as -1.
    ASSERT_EQ(activities->topLevelItemCount(), 3);
    EXPECT_EQ(activities->topLevelItem(0)->text(0), QStringLiteral("Analyse"));
    activities->topLevelItem(0)->setCheckState(0, Qt::Checked);
    activities->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    activities->topLevelItem(2)->setCheckState(0, Qt::Checked);
    frame.accept();
    EXPECT_EQ(definition.Projets, QStringLiteral("(1,2,3,4)"));
    EXPECT_EQ(definition.Activites, QStringLiteral("(8,-1)"));
}

// The selection pages offer the live records and "none": a deleted one the
// stored lists do not name is not offered.
TEST_F(ReportWizardTest, DeletedRecordsAreNotOffered)
{
    // One element is reused: it is stored as deleted activity 9, then changed into deleted project
    // 5 under project 1.
    tElement gone;
    gone.Id = 9;
    gone.Nom = QStringLiteral("Parti");
    store.SetDeletedActivity(gone);
    gone.Id = 5;
    gone.Parent = 1;
    store.SetDeletedProject(gone);
    // The snapshot is taken again after the deletions. The next assertion confirms that it holds
    // the deleted activity, so the record is left out by the page rather than missing from its
    // data.
    sources.Projects = std::make_shared<const tReportSnapshot>(tReportSnapshot::Take(&store));
    ASSERT_TRUE(sources.Projects->Activities.contains(9));
    auto wizard = open();
    CWizardDialog &frame = wizard->Frame();
    frame.ShowPage(2);
    frame.ShowPage(4);
    settle();
    QStringList offered;
    for (CmyTreeCtrl *tree : {wizard->ProjectsPage().TreeBox(), wizard->ActivitiesPage().TreeBox()}) {
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it)
            offered << (*it)->text(0);
    }
    // Neither deleted record is named by the stored lists "(2,3)" and "(7)", so neither appears in
    // either tree.
    EXPECT_EQ(offered.filter(QStringLiteral("Parti")), QStringList());
    EXPECT_EQ(wizard->ActivitiesPage().TreeBox()->topLevelItemCount(), 3);
}

// The deleted projects and activities the stored lists name are shown by
// their marked names, ticked: a sub-project below its live parent, one
// whose parent is gone at the top with its full name. Finish keeps them;
// unticked, they leave the lists.
TEST_F(ReportWizardTest, TheDeletedRecordsAStoredFilterNamesAreShownAndKept)
{
    // Activity 9 and projects 5 and 6 are named by the stored lists below; project 10 is not.
    // Project 5's parent 2 is live, while project 6's parent has no row.
    tElement gone;
    gone.Id = 9;
    gone.Nom = QStringLiteral("Parti");
    store.SetDeletedActivity(gone);
    gone.Id = 5;
    gone.Nom = QStringLiteral("Alpha-Mobile");
    gone.Parent = 2;
    store.SetDeletedProject(gone);
    gone.Id = 6;
    gone.Nom = QStringLiteral("Archive");
    gone.Parent = 60; // no row any more
    store.SetDeletedProject(gone);
    gone.Id = 10;
    gone.Nom = QStringLiteral("Ancien");
    gone.Parent = -1; // not named by the list
    store.SetDeletedProject(gone);
    sources.Projects = std::make_shared<const tReportSnapshot>(tReportSnapshot::Take(&store));
    definition.Projets = QStringLiteral("(2,5,6)");
    definition.Activites = QStringLiteral("(8,9)");

    // Each item as "indented name [x]" in tree order.
    const auto items = [](CmyTreeCtrl *tree) {
        // Depth is counted by walking up the parents, giving two spaces per level; a checked item
        // gets " [x]".
        QStringList out;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            int depth = 0;
            for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth * 2, u' ') + (*it)->text(0)
                       + ((*it)->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QString());
        }
        return out;
    };
    const auto find = [](CmyTreeCtrl *tree, const QString &text) {
        // Exactly one item has to match. value(0) returns null when none does, and the callers
        // guard against that.
        const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << text.toStdString();
        return found.value(0);
    };
    // The first pass accepts the lists as shown. The second unticks the deleted project without a
    // parent and the deleted activity before accepting.
    for (bool untick : {false, true}) {
        SCOPED_TRACE(untick ? "unticked" : "as stored");
        auto wizard = open();
        CWizardDialog &frame = wizard->Frame();
        frame.ShowPage(2);
        frame.ShowPage(4);
        settle();
        CmyTreeCtrl *projects = wizard->ProjectsPage().TreeBox();
        CmyTreeCtrl *activities = wizard->ActivitiesPage().TreeBox();
        // Project 5 sits under its live parent Alpha, project 6 sits at the top level, and project
        // 10 is absent. Each deleted record named by a list is shown ticked with its marked name.
        if (!untick) {
            EXPECT_EQ(items(projects), (QStringList{"Clients", "  Alpha [x]", "    Alpha-Web",
                                                    "    Alpha-Mobile (projet supprimé) [x]", "Interne",
                                                    "Archive (projet supprimé) [x]", "<Projet non défini>"}));
            EXPECT_EQ(items(activities), (QStringList{"Analyse [x]", "Parti (activité supprimée) [x]", "Rédaction",
                                                      "<Activité non définie>"}));
            if (QTreeWidgetItem *item = find(projects, QStringLiteral("Alpha-Mobile (projet supprimé)"))) {
                EXPECT_FALSE(item->icon(0).isNull());
            }
        } else {
            QTreeWidgetItem *archive = find(projects, QStringLiteral("Archive (projet supprimé)"));
            QTreeWidgetItem *parti = find(activities, QStringLiteral("Parti (activité supprimée)"));
            ASSERT_TRUE(archive && parti);
            archive->setCheckState(0, Qt::Unchecked);
            parti->setCheckState(0, Qt::Unchecked);
        }
        frame.accept();
        // A deleted record left ticked stays in the written list; unticked, it leaves the list.
        EXPECT_EQ(definition.Projets, untick ? QStringLiteral("(2,5)") : QStringLiteral("(2,5,6)"));
        EXPECT_EQ(definition.Activites, untick ? QStringLiteral("(8)") : QStringLiteral("(8,9)"));
    }
}

TEST_F(ReportWizardTest, PairsWrittenOnlyForProjectTracking)
{
    definition.Type = 4;
    // For kind 4 the projects field holds pairs. Page 3 shows them, and CheckedPairs reads back
    // pair (2,-2) with all set to false.
    definition.Projets = QStringLiteral(";2,-2;");
    auto wizard = open();
    CWizardDialog &frame = wizard->Frame();
    frame.ShowPage(3);
    settle();
    bool all = true;
    const auto pairs = wizard->PairsPage().CheckedPairs(all);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{2, -2}}));
    // Back to a time report: the projects page's list stands.
    frame.ShowPage(0);
    // After switching to kind 0, the projects page builds its ticks from the pair list, which
    // checks project 2. Accepting therefore writes the id list "(2)" rather than pairs.
    wizard->GroupingPage().SelectKind(0);
    settle();
    frame.ShowPage(2);
    settle();
    frame.accept();
    EXPECT_EQ(definition.Projets, QStringLiteral("(2)"));
}

TEST_F(ReportWizardTest, UnreadableCustomDatesAreRepairedOnce)
{
    definition.Periode = 9;
    definition.Debut = QDate(2024, 2, 1);
    definition.Fin = QDate();
    // The queued answers stand in for the user's replies, and AskedBoxes records every box that
    // was shown.
    MessageBoxAnswers answers;
    answers.Push(1);
    auto wizard = open();
    wizard->Frame().ShowPage(1);
    settle();
    // Showing the period page repairs the missing end exactly once, with text 431, and the end
    // takes the start's date.
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes()[0].text, Platform::Texts::get(431));
    EXPECT_EQ(definition.Fin, QDate(2024, 2, 1));
    EXPECT_TRUE(wizard->PeriodPage().StartPicker()->isEnabled());
    // A predefined period turns the pickers off and replaces both dates. The box count staying at
    // one shows that the repair is not asked again.
    wizard->PeriodPage().SelectPeriod(4);
    EXPECT_FALSE(wizard->PeriodPage().StartPicker()->isEnabled());
    EXPECT_EQ(definition.Debut, QDate(2024, 3, 1));
    EXPECT_EQ(definition.Fin, QDate(2024, 3, 31));
    EXPECT_EQ(answers.AskedBoxes().size(), 1u);
}

// Custom dates in reverse are exchanged with a word: when a report opens
// with them, and when they are typed so and the settings are confirmed.
TEST_F(ReportWizardTest, CustomDatesInReverseAreSwappedWithAMessage)
{
    definition.Periode = 9;
    definition.Debut = QDate(2024, 3, 31);
    definition.Fin = QDate(2024, 3, 1);
    MessageBoxAnswers answers;
    answers.Push(1);
    auto wizard = open();
    wizard->Frame().ShowPage(1);
    settle();
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    // Showing the page swaps the reversed dates with its message. The picker shows the swapped
    // start.
    EXPECT_EQ(answers.AskedBoxes()[0].text, Platform::Texts::get(CReportDates::SwappedDatesText));
    EXPECT_EQ(definition.Debut, QDate(2024, 3, 1));
    EXPECT_EQ(definition.Fin, QDate(2024, 3, 31));
    EXPECT_EQ(wizard->PeriodPage().StartPicker()->date(), QDate(2024, 3, 1));

    // The end typed before the start, then Terminer.
    wizard->PeriodPage().EndPicker()->setDate(QDate(2024, 2, 10));
    // The picker writes its date into the definition as soon as it is set, before any accept.
    EXPECT_EQ(definition.Fin, QDate(2024, 2, 10));
    answers.Push(1);
    // On accept the reversed pair is swapped again with a second box, and the dialog still closes
    // with Accepted.
    wizard->Frame().accept();
    EXPECT_EQ(wizard->Frame().result(), QDialog::Accepted);
    ASSERT_EQ(answers.AskedBoxes().size(), 2u);
    EXPECT_EQ(answers.AskedBoxes()[1].text, Platform::Texts::get(CReportDates::SwappedDatesText));
    EXPECT_EQ(definition.Debut, QDate(2024, 2, 10));
    EXPECT_EQ(definition.Fin, QDate(2024, 3, 1));
}

// The custom period's dates typed as into the system's pickers: a click
// on a part then its digits, or a whole date over the field.
TEST_F(ReportWizardTest, ThePeriodsDatesAreTypedAsWellAsPicked)
{
    const DateFieldTyping::FrenchFields french;
    definition.Periode = 9;
    definition.Debut = DateFieldTyping::Start();
    definition.Fin = DateFieldTyping::Start();
    auto wizard = open();
    wizard->Frame().ShowPage(1);
    settle();
    CReportDates &page = wizard->PeriodPage();
    // Each field pairs a picker with the date it writes into the definition.
    const struct
    {
        const char *field;
        CMyDateTimeCtrl *date;
        QDate *stored;
    } fields[] = {{"start", page.StartPicker(), &definition.Debut}, {"end", page.EndPicker(), &definition.Fin}};
    for (const auto &field : fields) {
        ASSERT_TRUE(field.date->isVisible() && field.date->isEnabled()) << field.field;
        // The typing rows assume this day/month/year layout.
        ASSERT_EQ(field.date->displayFormat(), QStringLiteral("dd/MM/yyyy"));
        for (const DateFieldTyping::tRow &row : DateFieldTyping::DateRows()) {
            SCOPED_TRACE(std::string(field.field) + ": " + row.what);
            // Each row starts from the same date, so its typed keys alone decide the stored
            // result.
            field.date->setDate(DateFieldTyping::Start());
            DateFieldTyping::Type(field.date, row);
            EXPECT_EQ(*field.stored, row.stored);
        }
    }
}

TEST_F(ReportWizardTest, GroupingLevelsAddedRemovedAndMoved)
{
    auto wizard = open();
    CReportGroupBy &page = wizard->GroupingPage();
    QListWidget *available = page.AvailableBox();
    // Selects the one row of the available list whose UserRole data is the given level.
    auto select = [available](int level) {
        available->clearSelection();
        for (int i = 0; i < available->count(); ++i) {
            if (available->item(i)->data(Qt::UserRole).toInt() == level)
                available->item(i)->setSelected(true);
        }
    };
    select(0);
    page.AddSelected();
    select(2);
    page.AddSelected();
    // Added levels take their ordered places: 0 goes first and 2 right after it, ahead of 3 and 4,
    // with -1 still last.
    EXPECT_EQ(page.ChosenRows(), (std::vector<int>{0, 2, 3, 4, -1}));
    // Moving level 2 down past level 3 is allowed, since the two are not ordered against each
    // other.
    page.ChosenBox()->setCurrentRow(1);
    page.MoveSelected(false); // days below projects
    EXPECT_EQ(page.ChosenRows(), (std::vector<int>{0, 3, 2, 4, -1}));
    // Row 4 is the detail item; removing it turns Detail off.
    page.ChosenBox()->setCurrentRow(4);
    page.RemoveSelected(); // the detail item
    EXPECT_FALSE(definition.Detail);
    // Everything removed: the warning, and the frame's buttons go off.
    while (!page.ChosenRows().empty()) {
        // Always removing the first row empties the list whatever the order of its levels.
        page.ChosenBox()->setCurrentRow(0);
        page.RemoveSelected();
    }
    settle();
    EXPECT_TRUE(page.IsWarningShown());
    // With no level left, the frame disables Finish and the page's own check refuses the page.
    EXPECT_FALSE(wizard->Frame().FinishButton()->isEnabled());
    EXPECT_FALSE(page.ValidatePage());
}

TEST_F(ReportWizardTest, ADraggedPreviewHeaderMovesTheColumn)
{
    auto wizard = open();
    CReportGroupBy &page = wizard->GroupingPage();
    QHeaderView *header = page.Preview()->header();
    ASSERT_GE(header->count(), 3);
    const QString first = page.Preview()->headerItem()->text(0);
    const QString second = page.Preview()->headerItem()->text(1);
    // The header is dragged the way Qt would drag it, moving the first column to the third place.
    header->moveSection(0, 2);
    settle();
    // Qt's own move was undone and the preview rebuilt from the set.
    EXPECT_EQ(page.Preview()->headerItem()->text(0), second);
    EXPECT_EQ(page.Preview()->headerItem()->text(2), first);
    // The visual order is back to the logical one, so the new order comes from the rebuilt preview
    // and not from the header's moved sections.
    EXPECT_EQ(header->visualIndex(0), 0);
    EXPECT_FALSE(definition.Columns.IsDefault());
    EXPECT_TRUE(definition.Modified);
}

TEST_F(ReportWizardTest, LayoutInLandscapeAndTemplatesOfBothFolders)
{
    // The user folder and the program folder both hold a "zarvo" (differing in case), and the
    // program folder holds a folder named x.tpl.
    TestFolders::writeFile(QStringLiteral("user/Mine.tpl"), "x");
    TestFolders::writeFile(QStringLiteral("user/zarvo.tpl"), "x");
    TestFolders::writeFile(QStringLiteral("program/Zarvo.tpl"), "x");
    TestFolders::writeFile(QStringLiteral("program/zarvo-nb.tpl"), "x");
    TestFolders::writeFile(QStringLiteral("program/x.tpl/inside.txt"), "x");
    sources.UserTemplates = TestFolders::root() + QStringLiteral("/user/");
    sources.ProgramTemplates = TestFolders::root() + QStringLiteral("/program/");
    // The list keeps the user's "zarvo", leaves out the program's "Zarvo", and leaves out x.tpl
    // because it is a folder.
    EXPECT_EQ(CReportDivers::ListTemplates(sources.UserTemplates, sources.ProgramTemplates),
              (QStringList{QStringLiteral("Mine"), QStringLiteral("zarvo"), QStringLiteral("zarvo-nb")}));

    // Width and height are stored in portrait order, in hundredths of a centimetre, whatever the
    // orientation.
    definition.Portrait = false;
    definition.PaperSize = 9;
    definition.PaperWidth = 2100;
    definition.PaperHeight = 2970;
    auto wizard = open();
    CReportDivers &page = wizard->LayoutPage();
    // The papers are given to the page before it is shown, so the paper list is built from them.
    page.SetPapers(CReportPapers::FallbackPapers());
    wizard->Frame().ShowPage(5);
    settle();
    const QChar sep = page.Edit(CReportDivers::WidthEdit)->DecimalSeparator();
    // In landscape the width field shows the stored height and the height field shows the stored
    // width.
    EXPECT_EQ(page.Edit(CReportDivers::WidthEdit)->text(), ReportCentimetres::Format(2970, sep));
    EXPECT_EQ(page.Edit(CReportDivers::HeightEdit)->text(), ReportCentimetres::Format(2100, sep));
    EXPECT_EQ(page.TemplateBox()->currentText(), QStringLiteral("zarvo"));
    EXPECT_EQ(page.PaperBox()->currentText(), Platform::Texts::get(434));

    // A margin typed as "1,15" is kept as 115, not one tenth less.
    page.Edit(CReportDivers::LeftMargin)->setText(QStringLiteral("1") + sep + QStringLiteral("15"));
    // The margin goes through exact parsing, so "1,15" is stored as 115 and not 114.
    EXPECT_EQ(definition.MargeLeft, 115);
    // Letter, then back to portrait.
    page.PaperBox()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand.
    emit page.PaperBox()->activated(1);
    page.PortraitButton()->click();
    // Paper index 1 in portrait shows 2159 across.
    EXPECT_EQ(page.Edit(CReportDivers::WidthEdit)->text(), ReportCentimetres::Format(2159, sep));
    page.LandscapeButton()->click();
    page.PaperBox()->setCurrentIndex(0);
    emit page.PaperBox()->activated(0);
    wizard->Frame().accept();
    // Going back to landscape and paper index 0 restores size 9 with the portrait-ordered 2100 by
    // 2970, and the orientation stays landscape.
    EXPECT_EQ(definition.PaperSize, 9);
    EXPECT_EQ(definition.PaperWidth, 2100);
    EXPECT_EQ(definition.PaperHeight, 2970);
    EXPECT_FALSE(definition.Portrait);
}

// A report whose title is automatic and was never made (an empty title, as
// the sample reports keep it): the layout page shows its automatic title
// in the title field, greyed, and on the template's sample page, whether
// the page opens within the settings or on its own, and Terminer keeps the
// title automatic.
TEST_F(ReportWizardTest, TheLayoutPageShowsAnAutomaticTitleNeverMade)
{
    // The template's text line holds the [Title] field, so the sample page draws whatever title
    // the report shows.
    TestFolders::writeFile(QStringLiteral("program/zarvo.tpl"), R"([Zarvo template, Version=1]
[Header]
params=100
text=0;100;0;1;0;1000;0;1;0;0;1;0xFFFFFF;[Title];Arial;30;1;0;0;0;0x000000;0;0
)");
    sources.ProgramTemplates = TestFolders::root() + QStringLiteral("/program/");
    definition.Type = 0;
    definition.Detail = true;
    definition.Periode = 6;
    definition.TitreAuto = true;
    definition.Titre.clear();
    definition.Modele = QStringLiteral("zarvo");
    // The automatic title is derived from the definition: kind 0 with the detail and period 6.
    const QString automatic = QStringLiteral("Détail temps - Semaine en cours");
    ASSERT_EQ(definition.AutomaticTitle(), automatic);
    // The sample page of a report whose title was typed.
    const auto typed = [&](const QString &title) {
        // The preview is built over a copy with a typed title, so the sample pages can be compared
        // without touching the definition.
        tReportDefinition fixed = definition;
        fixed.TitreAuto = false;
        fixed.Titre = title;
        CPreviewTemplate preview;
        preview.SetTemplateFolders(QString(), sources.ProgramTemplates);
        preview.SetDefinition(&fixed);
        preview.SetMargins(fixed.MargeLeft, fixed.MargeTop, fixed.MargeRight, fixed.MargeBottom);
        preview.LoadTemplate(QStringLiteral("zarvo"));
        return preview.DrawSamplePage();
    };
    const QImage withTitle = typed(automatic);
    // The pages with and without the title differ. This is what lets the later comparison prove
    // that the automatic title was drawn.
    ASSERT_FALSE(withTitle == typed(QString())) << "the template shows the title";

    for (bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "the page alone" : "within the settings");
        // The copy is declared before the wizard and the lone page, so it is destroyed after both
        // of them, which are given it and write into it.
        tReportDefinition copy = definition;
        std::unique_ptr<CReportWizard> wizard;
        std::unique_ptr<CReportDivers> lone;
        CReportDivers *page = nullptr;
        if (alone) {
            lone = std::make_unique<CReportDivers>();
            lone->SetDefinition(&copy);
            lone->SetTemplateFolders(QString(), sources.ProgramTemplates);
            lone->SetPapers(CReportPapers::FallbackPapers());
            ASSERT_TRUE(lone->Create(nullptr));
            lone->show();
            page = lone.get();
        } else {
            wizard = std::make_unique<CReportWizard>(copy, sources, nullptr);
            // The papers are set before InitDialog so that the layout page is built with them.
            wizard->LayoutPage().SetPapers(CReportPapers::FallbackPapers());
            wizard->Frame().InitDialog();
            wizard->Frame().show();
            // The last page index is the layout page.
            wizard->Frame().ShowPage(ReportWizardPageSet::PageCount - 1);
            page = &wizard->LayoutPage();
        }
        settle();
        EXPECT_EQ(page->TitleBox()->text(), automatic);
        EXPECT_TRUE(page->AutoTitleBox()->isChecked());
        EXPECT_FALSE(page->TitleBox()->isEnabled());
        // The sample page drawn with the automatic title must equal the one drawn with the same
        // text typed.
        EXPECT_TRUE(page->PreviewBox()->DrawSamplePage() == withTitle) << "the automatic title on the sample page";
        // Confirming the page keeps the title automatic and does not store the shown text as
        // typed.
        page->OnOK();
        EXPECT_TRUE(copy.TitreAuto);
        EXPECT_EQ(copy.ShownTitle(), automatic);
    }
}

// Margins typed on the layout page that leave the report no room keep the
// user there, at Terminer and when another page is chosen: the message
// names the margin too large, the settings stay open on the layout page,
// and nothing is written. Made smaller, Terminer takes them.
TEST_F(ReportWizardTest, MarginsThatLeaveNoRoomKeepTheUserOnTheLayoutPage)
{
    auto wizard = open();
    CReportDivers &page = wizard->LayoutPage();
    page.SetPapers(CReportPapers::FallbackPapers());
    CWizardDialog &frame = wizard->Frame();
    // The last page index is the layout page.
    const int layout = ReportWizardPageSet::PageCount - 1;
    frame.ShowPage(layout);
    settle();
    const QChar sep = page.Edit(CReportDivers::LeftMargin)->DecimalSeparator();
    // Types a value written with a comma, after replacing the comma with the field's own decimal
    // separator.
    const auto type = [&](int control, const QString &centimetres) {
        QString text = centimetres;
        page.Edit(control)->setText(text.replace(u',', sep));
    };
    // A4 portrait, 21 cm across: 19,5 cm of right margin leaves 0,5.
    type(CReportDivers::RightMargin, QStringLiteral("19,50"));
    // One Ok is queued for the box that refuses the margin.
    MessageBoxAnswers boxes;
    boxes.Push(MessageBoxAnswer::Ok);
    // The message names the right margin. The frame stays open on the layout page with the faulty
    // field focused and its whole text selected.
    frame.accept();
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_TRUE(boxes.AskedBoxes()[0].text.startsWith(QStringLiteral("La marge de droite est trop grande")))
        << qPrintable(boxes.AskedBoxes()[0].text);
    EXPECT_NE(frame.result(), QDialog::Accepted);
    EXPECT_EQ(frame.CurrentPage(), layout);
    settle();
    EXPECT_EQ(page.focusWidget(), page.Edit(CReportDivers::RightMargin));
    EXPECT_EQ(page.Edit(CReportDivers::RightMargin)->selectedText(), page.Edit(CReportDivers::RightMargin)->text());

    // Another page chosen in the tree: the same.
    boxes.Push(MessageBoxAnswer::Ok);
    // Leaving through the tree is refused the same way: a second box, and the same page.
    frame.Tree()->setCurrentItem(frame.Tree()->topLevelItem(0));
    settle();
    EXPECT_EQ(boxes.AskedBoxes().size(), 2u);
    EXPECT_EQ(frame.CurrentPage(), layout);

    // A margin of 2 cm leaves room. Accept asks nothing more and writes 200.
    type(CReportDivers::RightMargin, QStringLiteral("2,00"));
    frame.accept();
    EXPECT_EQ(boxes.AskedBoxes().size(), 2u);
    EXPECT_EQ(frame.result(), QDialog::Accepted);
    EXPECT_EQ(definition.MargeRight, 200);
}
