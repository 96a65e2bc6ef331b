/*
 * Tests the database layer for projects, activities, rates and plan rows against a test database.
 * Each test writes through CBdD, then checks the stored rows with SQL, the project store after a
 * reload, the data-changed notices the fixture records, and the Undo and Redo outcomes of the
 * history. The clock is fixed, so modification stamps can be compared as exact numbers. Tests
 * clear the notice log after their setup writes, so only the write under test is checked. They
 * reload the store before reading its tree whenever a write may leave the store as it was.
 */
#include "CConfiguration.h"
#include "tCurrentEntry.h"
#include "CDataChangedNotifier.h"
#include "Formatter.h"
#include "QuoteSql.h"
#include "RecordingFillers.h"
#include "RegisteredMessages.h"
#include "MessageBus.h"
#include "ShortBusyWait.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <tuple>
#include <QTreeWidget>

using Platform::Formatter;

namespace {

// Fixture on top of TestDatabase that adds a log of data-changed notices and a helper printing a
// node's child order.
class ProjectsDbTest : public TestDatabase
{
protected:
    // The clock is fixed before the base setup, so every stamp written afterwards is 1700000000
    // unless a test moves the clock; several deletion tests compare Date_Modif with that exact
    // value.
    void SetUp() override
    {
        Platform::Clock::setFixedNow(1'700'000'000);
        TestDatabase::SetUp();
        // Each dataChanged emission is logged as "w/l": arguments 1 and 7 give "1/7". Tests
        // compare the whole list, so one extra or one missing notice makes them fail.
        QObject::connect(&CAppData::DataChangedNotifier(), &CDataChangedNotifier::dataChanged,
                         [this](qint64 w, qint64 l) { notices << QStringLiteral("%1/%2").arg(w).arg(l); });
        // Amounts are formatted with two decimals and EUR: 12.5 gives "12.50 EUR", as the rate
        // tests expect inside "Standard (12.50 EUR)".
        store.Context().formatCurrency = [](double v) {
            return Formatter::sprintf(u"%0.2f EUR", {v});
        };
    }

    // Joins the names of a node's direct children, in their stored order, with commas, so a whole
    // order is compared as one string; a node without children gives an empty string.
    QString childNames(const CProject *node)
    {
        QStringList names;
        for (const CProject *c : node->Children())
            names << c->GetName();
        return names.join(u',');
    }

    // Notices in arrival order, appended by the dataChanged handler connected in SetUp.
    QStringList notices;
};

} // namespace

// Saving a project with a forecast record gives the project a new id and copies it into the
// forecast. Both rows form one history step: a single Undo removes both, and a single Redo brings
// the forecast back.
TEST_F(ProjectsDbTest, NewProjectWithItsForecastIsOneUndoableGroup)
{
    tElement e;
    e.Nom = QStringLiteral("Nouveau");
    // The colour is stored split into channels, low byte as Red, so 0x030201 reads back as
    // "1,2,3".
    e.Color = 0x030201;
    tForecast f;
    // IdProject starts at -1; after the save it must equal the new project's id, which is checked
    // below.
    f.IdProject = -1;
    f.Prevu = 12;
    // The predecessor list with its separators and the notes with an apostrophe must come back
    // unchanged, concatenated as "12l'été;5,-2,1,4;".
    f.Predecesseurs = QStringLiteral(";5,-2,1,4;");
    f.Notes = QStringLiteral("l'été");
    {
        CBdD db;
        ASSERT_TRUE(db.SaveProject(&e, &f));
    }
    EXPECT_NE(e.Id, -1);
    EXPECT_EQ(f.IdProject, e.Id);
    EXPECT_EQ(cell(Formatter::sprintf(u"select Red||','||Green||','||Blue from Projets where Id=%d", {e.Id})),
              QStringLiteral("1,2,3"));
    EXPECT_EQ(cell(Formatter::sprintf(u"select Prevu||Notes||Predecesseurs from Forecast where IdProject=%d", {e.Id})),
              QStringLiteral("12l'été;5,-2,1,4;"));
    // The forecast row gets a modification stamp; only its presence is checked, not its value.
    EXPECT_NE(cell(Formatter::sprintf(u"select Date_Modif from Forecast where IdProject=%d", {e.Id})),
              QString());
    // The combined save sends exactly one notice, not one for each row.
    EXPECT_EQ(notices, QStringList{QStringLiteral("2/0")});

    // A single Undo empties both tables, which shows both rows were recorded as one step.
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Projets")), QStringLiteral("0"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Forecast")), QStringLiteral("0"));
    EXPECT_EQ(history.Redo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Forecast")), QStringLiteral("1"));
}

// Saving an existing project under the same parent updates the store node in place and sends
// "1/<id>". Changing the parent sends "2/0" instead, and the store node stays where it was until a
// reload.
TEST_F(ProjectsDbTest, SavedProjectUpdatesTheStoreInPlaceUnlessItMoved)
{
    const int a = saveProject(QStringLiteral("A"));
    const int b = saveProject(QStringLiteral("B"));
    reload();
    notices.clear();

    tElement e;
    CBdD db;
    // The record is read first, so the save changes only the name, the title and the forecast
    // status. The last argument false leaves deleted rows out, as the activity test shows.
    ASSERT_TRUE(db.GetElement(true, a, e, false));
    e.Nom = QStringLiteral("A renamed");
    e.Title = QStringLiteral("Titre");
    tForecast f;
    f.IdProject = a;
    f.Status = tForecast::StatusCompleted;
    ASSERT_TRUE(db.SaveProject(&e, &f));
    // The notice carries the saved project's id: for a project with id 4 the list must be exactly
    // "1/4".
    EXPECT_EQ(notices, QStringList{QStringLiteral("1/%1").arg(a)});
    EXPECT_EQ(store.GetProjectName(a), QStringLiteral("A renamed"));
    EXPECT_TRUE(store.GetNode(a)->IsCompleted());

    // Read back, edited and saved again: the title stays.
    tElement again;
    ASSERT_TRUE(db.GetElement(true, a, again, false));
    EXPECT_EQ(again.Title, QStringLiteral("Titre"));

    notices.clear();
    again.Parent = b;
    // With a null forecast only the project row is written; the new Parent turns the save into a
    // move.
    ASSERT_TRUE(db.SaveProject(&again, nullptr));
    EXPECT_EQ(notices, QStringList{QStringLiteral("2/0")});
    EXPECT_TRUE(store.GetNode(a)->IsTopLevel()); // the main frame reloads
}

// Deleting a project flags it and every descendant as Deleted and stamps them with the fixed
// clock, whether or not the store holds the tree. One Undo makes all three live again, and the
// reloaded leaf has its full path back.
TEST_F(ProjectsDbTest, DeletingAProjectMarksItsSubtreeAndOneUndoRestoresIt)
{
    const int top = saveProject(QStringLiteral("Top"));
    const int mid = saveProject(QStringLiteral("Mid"), top);
    const int leaf = saveProject(QStringLiteral("Leaf"), mid);
    const int other = saveProject(QStringLiteral("Other"));
    // The first pass runs with the store loaded and the second with it cleared, so the subtree
    // must be found from the database rows even when the store knows nothing.
    for (bool storeKnowsIt : {true, false}) {
        if (storeKnowsIt)
            reload();
        else
            store.Clear();
        notices.clear();
        CBdD db;
        ASSERT_TRUE(db.DeleteProject(top));
        EXPECT_EQ(notices, QStringList{QStringLiteral("2/0")});
        // group_concat over the ids in Id order gives "1,2,3" when top, mid and leaf are 1, 2 and
        // 3. The unrelated project must not be in the list.
        EXPECT_EQ(cell(QStringLiteral("select group_concat(Id) from (select Id from Projets where Deleted=1 order by Id)")),
                  QStringLiteral("%1,%2,%3").arg(top).arg(mid).arg(leaf));
        EXPECT_EQ(cell(Formatter::sprintf(u"select Date_Modif from Projets where Id=%d", {leaf})),
                  QStringLiteral("1700000000"));
        // After this Undo all four rows are live, so the second pass starts from the same state as
        // the first.
        EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
        EXPECT_EQ(cell(QStringLiteral("select count(*) from Projets where Deleted=0")), QStringLiteral("4"));
        reload();
        // GetFullName joins the ancestors' names with " / ", so the restored leaf shows the whole
        // restored chain.
        EXPECT_EQ(store.GetNode(leaf)->GetFullName(), QStringLiteral("Top / Mid / Leaf"));
        EXPECT_NE(store.GetNode(other), nullptr);
    }
}

// A project's plan rows (its own and its activities') and those of the
// projects below it are marked deleted and stamped in the same write, and
// one undo brings them back live with their old stamps. Another project's
// rows, and a row deleted before, are left as they were.
TEST_F(ProjectsDbTest, DeletingAProjectDeletesItsPlansAndOneUndoBringsThemBack)
{
    const int meeting = saveActivity(QStringLiteral("Réunion"));
    const int study = saveActivity(QStringLiteral("Étude"));
    // Saves a project with a fresh forecast, which gives the project its own plan row with
    // activity -2, the row rowsOf lists first for each project.
    const auto saveWithPlan = [](const QString &name, int parent) {
        tElement e;
        e.Nom = name;
        e.Parent = parent;
        tForecast f;
        f.IdProject = -1;
        CBdD db;
        EXPECT_TRUE(db.SaveProject(&e, &f));
        return e.Id;
    };
    // Saves only a forecast row (the element is null) for a project and an activity, giving a plan
    // row for that activity.
    const auto planActivity = [](int project, int activity) {
        tForecast f;
        f.IdProject = project;
        f.IdActivity = activity;
        CBdD db;
        ASSERT_TRUE(db.SaveProject(nullptr, &f));
    };
    const int site = saveWithPlan(QStringLiteral("Site vitrine"), -1);
    const int pages = saveWithPlan(QStringLiteral("Pages"), site);
    const int other = saveWithPlan(QStringLiteral("Autre"), -1);
    planActivity(site, meeting);
    planActivity(pages, meeting);
    planActivity(other, meeting);
    // The site/study plan is deleted before the project, so it is the row deleted beforehand that
    // the project deletion must leave alone.
    planActivity(site, study);
    {
        CBdD db;
        ASSERT_TRUE(db.DeleteForecast(site, study));
    }
    reload();
    // Synchronised since, the deleted row too.
    exec(QStringLiteral("update Forecast set Origine_Modif=0, Date_Modif=5"));
    exec(QStringLiteral("update Projets set Origine_Modif=0, Date_Modif=5"));
    // The query orders by project, then activity, and this order must match the order in which
    // rowsOf builds its expected string.
    const QString plans = QStringLiteral(
        "select group_concat(IdProject||':'||IdActivity||' '||Deleted||'/'||Origine_Modif||'/'||Date_Modif, ', ') "
        "from (select * from Forecast order by IdProject, IdActivity)");
    // Each row as "project:activity deleted/origin/stamp", site's rows
    // and pages' in `ours`, other's in `theirs`.
    const auto rowsOf = [&](const QString &ours, const QString &theirs) {
        const auto row = [](int project, int activity, const QString &state) {
            return QStringLiteral("%1:%2 %3").arg(project).arg(activity).arg(state);
        };
        // The site/study row is "1/0/5" in every expected string: it keeps its flag, origin and
        // stamp through the deletion, the undo and the redo.
        return QStringList{row(site, -2, ours),    row(site, meeting, ours), row(site, study, QStringLiteral("1/0/5")),
                           row(pages, -2, ours),   row(pages, meeting, ours), row(other, -2, theirs),
                           row(other, meeting, theirs)}
            .join(QStringLiteral(", "));
    };
    // Before the deletion every row except site/study reads "0/0/5". After it, the rows of site
    // and pages read "1/1/1700000000", while the other project's rows stay "0/0/5".
    const QString live = QStringLiteral("0/0/5");
    const QString before = rowsOf(live, live);
    const QString deleted = rowsOf(QStringLiteral("1/1/1700000000"), live);
    ASSERT_EQ(cell(plans), before);
    {
        CBdD db;
        ASSERT_TRUE(db.DeleteProject(site));
    }
    EXPECT_EQ(cell(plans), deleted);
    reload();
    // The reloaded store no longer has the deleted project, but it still has the other one.
    EXPECT_EQ(store.GetNode(site), nullptr);
    EXPECT_NE(store.GetNode(other), nullptr);

    // One Undo restores each plan row's flag, origin and stamp exactly, and the three projects are
    // live again.
    ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(cell(plans), before);
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Projets where Deleted=0")), QStringLiteral("3"));
    reload();
    ASSERT_NE(store.GetNode(pages), nullptr);
    EXPECT_EQ(store.GetNode(pages)->GetFullName(), QStringLiteral("Site vitrine / Pages"));

    // Redo writes the deleted state again, stamps included, matching the string taken after the
    // first deletion.
    ASSERT_EQ(history.Redo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(cell(plans), deleted);
}

// A redone deletion is a change of this desktop again, as the deletion
// was: the synchronisation must find it, whatever stamps the undo put back.
TEST_F(ProjectsDbTest, RedoingAProjectDeletionStampsTheRowsAgain)
{
    // Undo puts back origin 0 and stamp 5. Redo must write origin 1 and the current clock again,
    // not keep the values the undo restored.
    const int top = saveProject(QStringLiteral("Top"));
    saveProject(QStringLiteral("Leaf"), top);
    reload();
    exec(QStringLiteral("update Projets set Origine_Modif=0, Date_Modif=5")); // synchronised since
    const QString rows = QStringLiteral(
        "select group_concat(Deleted||'/'||Origine_Modif||'/'||Date_Modif) from (select * from Projets order by Id)");
    {
        CBdD db;
        ASSERT_TRUE(db.DeleteProject(top));
    }
    // Both the top and its leaf read "1/1/1700000000" after the one deletion.
    const QString deleted = QStringLiteral("1/1/1700000000,1/1/1700000000");
    EXPECT_EQ(cell(rows), deleted);
    ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    // Undo restores the values set before the deletion, not the ones the deletion wrote.
    EXPECT_EQ(cell(rows), QStringLiteral("0/0/5,0/0/5"));
    ASSERT_EQ(history.Redo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(cell(rows), deleted);
}

// Child lists are stored as ";id;id;" strings in ProjectChilds, and here they hold repeats,
// unknown ids, non-numeric entries and more than one row for a parent. The load must still place
// each of the five projects exactly once.
TEST_F(ProjectsDbTest, DamagedChildOrderLoadsEveryProjectOnceInASoundOrder)
{
    const int a = saveProject(QStringLiteral("Alpha"));
    const int b = saveProject(QStringLiteral("Beta"));
    const int c = saveProject(QStringLiteral("Gamma"));
    const int c1 = saveProject(QStringLiteral("Child 1"), c);
    const int c2 = saveProject(QStringLiteral("Child 2"), c);
    {
        CBdD db;
        // Repeated, unknown and stray entries; the top level listed twice.
        db.Execute(Formatter::sprintf(u"insert into ProjectChilds (IdProject, Childs) values (-1, ';%d;;x;%d;%d;999;A;')",
                                      {c, a, c}));
        db.Execute(u"insert into ProjectChilds (IdProject, Childs) values (-1, ';1;')");
        // Gamma's first row repeats Child 2 and has no closing separator, and its second row lists
        // Child 1 alone. The expected order Child 2,Child 1 follows the first row with the repeat
        // dropped.
        db.Execute(Formatter::sprintf(u"insert into ProjectChilds (IdProject, Childs) values (%d, ';%d;%d;%d')",
                                      {c, c2, c2, c1}));
        db.Execute(Formatter::sprintf(u"insert into ProjectChilds (IdProject, Childs) values (%d, ';%d;')",
                                      {c, c1}));
    }
    reload();
    // Five projects are loaded, so none was added twice and none was lost.
    EXPECT_EQ(store.GetProjectCount(), 5);
    EXPECT_EQ(childNames(store.GetRoot()), QStringLiteral("Gamma,Alpha,Beta"));
    EXPECT_EQ(childNames(store.GetNode(c)), QStringLiteral("Child 2,Child 1"));
    (void)b;
}

// Each move writes the new Parent and the affected child lists, sends one "0/3" notice, and
// reloads in the same order. Each move is one undo step, and undoing both leaves no ProjectChilds
// row at all.
TEST_F(ProjectsDbTest, MovingANodeWritesTheChildListsAndReloadsTheSameOrder)
{
    const int a = saveProject(QStringLiteral("A"));
    const int b = saveProject(QStringLiteral("B"));
    const int a1 = saveProject(QStringLiteral("A1"), a);
    const int a2 = saveProject(QStringLiteral("A2"), a);
    const int b1 = saveProject(QStringLiteral("B1"), b);
    reload();
    notices.clear();
    // Mode 1 with B1 as target puts A2 just before B1 under B, so B's list becomes ";a2;b1;", as
    // checked below.
    ASSERT_TRUE(store.MoveNode(store.GetNode(a2), store.GetNode(b1), 1));
    EXPECT_EQ(notices, QStringList{QStringLiteral("0/3")});
    EXPECT_EQ(cell(Formatter::sprintf(u"select Parent from Projets where Id=%d", {a2})), QString::number(b));
    EXPECT_EQ(cell(Formatter::sprintf(u"select Childs from ProjectChilds where IdProject=%d", {b})),
              Formatter::sprintf(u";%d;%d;", {a2, b1}));
    // Mode 1 with A as target puts B before A at the top level; B keeps both its children, A2
    // included.
    ASSERT_TRUE(store.MoveNode(store.GetNode(b), store.GetNode(a), 1));
    reload();
    EXPECT_EQ(childNames(store.GetRoot()), QStringLiteral("B,A"));
    EXPECT_EQ(childNames(store.GetNode(b)), QStringLiteral("A2,B1"));
    EXPECT_EQ(childNames(store.GetNode(a)), QStringLiteral("A1"));

    // The first move is undone in one step each.
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    reload();
    // After both undos A again holds A1,A2 and B holds B1 alone, with no stored child list left.
    EXPECT_EQ(childNames(store.GetNode(a)), QStringLiteral("A1,A2"));
    EXPECT_EQ(childNames(store.GetNode(b)), QStringLiteral("B1"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from ProjectChilds")), QStringLiteral("0"));
    (void)a1;
}

// Activity nodes sit in their project's own child list as "A<id>" entries. Moving one rewrites
// that list but never the project's Parent, and the project stays in the tree.
TEST_F(ProjectsDbTest, MovingAnActivityNodeLeavesItsProjectWhereItIs)
{
    const int top = saveProject(QStringLiteral("Top"));
    const int p = saveProject(QStringLiteral("P"), top);
    const int dev = saveActivity(QStringLiteral("Dev"));
    const int test = saveActivity(QStringLiteral("Test"));
    reload();
    // Recording task statistics for two activities gives P the two activity nodes that FindNode
    // then returns.
    store.AddTaskStatistics(p, dev, 1, 60, 10, 70);
    store.AddTaskStatistics(p, test, 1, 60, 10, 70);
    CProject *project = store.GetNode(p);
    CProject *devNode = store.FindNode(dev, p);
    ASSERT_NE(devNode, nullptr);
    // Last child of its own project, then before its sibling: each writes
    // the project's child list and nothing else.
    for (const auto &[mode, target, order] :
         {std::tuple{0, project, Formatter::sprintf(u";A%d;A%d;", {test, dev})},
          std::tuple{1, store.FindNode(test, p), Formatter::sprintf(u";A%d;A%d;", {dev, test})}}) {
        // With Dev as 1 and Test as 2, the list reads ";A2;A1;" after the first move and ";A1;A2;"
        // after the second.
        SCOPED_TRACE(mode);
        ASSERT_TRUE(store.MoveNode(devNode, target, mode));
        EXPECT_EQ(cell(Formatter::sprintf(u"select Childs from ProjectChilds where IdProject=%d", {p})), order);
        // The project's Parent must still be top after each move.
        EXPECT_EQ(cell(Formatter::sprintf(u"select Parent from Projets where Id=%d", {p})), QString::number(top));
    }
    reload();
    ASSERT_NE(store.GetNode(p), nullptr) << "the project is still in the tree";
    EXPECT_EQ(store.GetNode(p)->GetParent(), store.GetNode(top));
}

// Names with quotes, separators, SQL text, non-Latin letters and printf-style directives are
// saved, read back unchanged and found by exact name, for activities, projects and rates alike.
TEST_F(ProjectsDbTest, AwkwardNamesAreStoredAndFound)
{
    // An apostrophe, SQL statement text with its own quote and semicolons, Cyrillic and CJK
    // letters with double quotes, and format directives including a lone %.
    const QString names[] = {
        QStringLiteral("l'atelier d'été"),
        QStringLiteral("a;b;c'); drop table Projets; --"),
        QStringLiteral("Проект 日本語 \"quoted\""),
        QStringLiteral("%d %s %I64d 100%"),
    };
    for (const QString &name : names) {
        const int activityId = saveActivity(name);
        const int projectId = saveProject(name);
        CBdD db;
        int found = -1;
        EXPECT_TRUE(db.FindActivityByName(name, found)) << name.toStdString();
        EXPECT_EQ(found, activityId);
        QString p, a;
        // GetElementNames fills the project name and the activity name in one call, from a project
        // id and an activity id.
        db.GetElementNames(projectId, activityId, p, a);
        EXPECT_EQ(p, name);
        EXPECT_EQ(a, name);
        tElement rate;
        rate.Nom = name;
        rate.Valeur = 1.5f;
        // A rate may share the name; after the save its new id is in rate.Id, and FindRateByName
        // must return that id.
        ASSERT_TRUE(db.SaveRate(rate));
        EXPECT_TRUE(db.FindRateByName(name, found));
        EXPECT_EQ(found, rate.Id);
    }
    reload();
    EXPECT_EQ(store.GetProjectCount(), 4);
    // The Projets table still exists after storing the name that contains "drop table Projets".
    EXPECT_EQ(cell(QStringLiteral("select count(*) from sqlite_master where name='Projets'")), QStringLiteral("1"));
    int none = 7;
    CBdD db;
    // A failed lookup leaves its output alone, so none keeps its earlier value of 7.
    EXPECT_FALSE(db.FindActivityByName(QStringLiteral("absent"), none));
    EXPECT_EQ(none, 7);
}

// LoadActivities lists every activity by name, each with image 16, and checks only those whose ids
// are in the parenthesised list. An empty list checks all of them, and an unknown id checks none.
TEST_F(ProjectsDbTest, ActivityListChecksExactlyItsActivities)
{
    const int first = saveActivity(QStringLiteral("Zeta"));
    const int second = saveActivity(QStringLiteral("Alpha"));
    const int third = saveActivity(QStringLiteral("Mu"));
    struct
    {
        QString ids;
        QString expected; // checked names in tree order
    } cases[] = {
        {QString(), QStringLiteral("Alpha,Mu,Zeta")},
        {QStringLiteral("(%1,%2)").arg(first).arg(third), QStringLiteral("Mu,Zeta")},
        {QStringLiteral("(%1)").arg(second), QStringLiteral("Alpha")},
        {QStringLiteral("(99)"), QString()},
    };
    for (const auto &c : cases) {
        RecordingTree tree;
        CBdD db;
        // With false as the third argument the store's activity list is left empty, as the final
        // check shows.
        db.LoadActivities(&tree, nullptr, false, c.ids);
        QStringList checked, all;
        for (const auto &item : tree.top.children) {
            all << item->text;
            EXPECT_EQ(item->image, 16);
            if (item->checked)
                checked << item->text;
        }
        EXPECT_EQ(all.join(u','), QStringLiteral("Alpha,Mu,Zeta"));
        EXPECT_EQ(checked.join(u','), c.expected) << c.ids.toStdString();
    }
    EXPECT_TRUE(store.Activities().isEmpty()); // not asked to store
}

// A rate without a value shows only its name; a rate with a value shows the formatted amount after
// the name. The widget filler, the recording tree and the combo show the same text.
TEST_F(ProjectsDbTest, RatesWithAndWithoutAValue)
{
    tElement none, some;
    none.Nom = QStringLiteral("Bénévole");
    some.Nom = QStringLiteral("Standard");
    some.Valeur = 12.5f;
    {
        CBdD db;
        ASSERT_TRUE(db.SaveRate(none));
        ASSERT_TRUE(db.SaveRate(some));
    }
    EXPECT_EQ(cell(Formatter::sprintf(u"select Valeur from TauxHoraire where Id=%d", {some.Id})),
              QStringLiteral("12.5"));
    // The same rows go into a real QTreeWidget and into a recording tree, and dump must give
    // identical text for both.
    QTreeWidget widget;
    CTreeWidgetFiller filler(&widget);
    RecordingTree recorded;
    RecordingCombo combo;
    {
        CBdD db;
        db.LoadRates(&filler, nullptr);
        db.LoadRates(&recorded, nullptr);
        // FillRateCombo with the id of "Standard" must select its entry, index 1.
        db.FillRateCombo(combo, some.Id);
    }
    ASSERT_EQ(widget.topLevelItemCount(), 2);
    EXPECT_EQ(widget.topLevelItem(0)->text(0), QStringLiteral("Bénévole"));
    EXPECT_EQ(widget.topLevelItem(1)->text(0), QStringLiteral("Standard (12.50 EUR)"));
    EXPECT_EQ(dump(recorded), dump(widget));
    EXPECT_EQ(recorded.top.children[1]->image, 17);
    EXPECT_FLOAT_EQ(store.GetRateValue(some.Id), 12.5f);
    ASSERT_EQ(combo.items.size(), 2u);
    EXPECT_EQ(combo.items[1].text, QStringLiteral("Standard (12.50 EUR)"));
    EXPECT_EQ(combo.selection, 1);

    // Deleted: found only when asked for deleted rows too.
    CBdD db;
    // After the deletion, GetRate finds the row only when its last argument is true. The failed
    // read leaves r with Id -1 and no name.
    ASSERT_TRUE(db.DeleteRate(some.Id));
    tElement r;
    EXPECT_FALSE(db.GetRate(r, some.Id, false));
    EXPECT_EQ(r.Id, -1);
    EXPECT_TRUE(r.Nom.isEmpty());
    EXPECT_TRUE(db.GetRate(r, some.Id, true));
    EXPECT_EQ(r.Nom, QStringLiteral("Standard"));
    EXPECT_FLOAT_EQ(r.Valeur, 12.5f);
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_TRUE(db.GetRate(r, some.Id, false));
}

// FillElementCombo leaves out the skipped project together with all its descendants. It selects
// the current project's index, or -1 when that project was left out, and adds one rate entry per
// combo item.
TEST_F(ProjectsDbTest, ElementComboLeavesOutTheSkippedSubtree)
{
    const int a = saveProject(QStringLiteral("A"));
    const int a1 = saveProject(QStringLiteral("A1"), a);
    saveProject(QStringLiteral("A1x"), a1);
    const int b = saveProject(QStringLiteral("B"));
    const int b1 = saveProject(QStringLiteral("B1"), b);
    // With skip -99, matching no project, all five are listed and B1 is at index 4. Skipping A1
    // also drops A1x, which puts B at index 1. Skipping A drops A1 as well, so nothing is
    // selected.
    struct
    {
        int skip, current;
        const char *expected;
        int selection;
    } cases[] = {
        {-99, b1, "A A1 A1x B B1", 4},
        {a1, b, "A B B1", 1},
        {a, a1, "B B1", -1},
    };
    for (const auto &c : cases) {
        RecordingCombo combo;
        std::vector<int> rates;
        CBdD db;
        db.FillElementCombo(combo, &rates, true, c.current, -1, c.skip);
        QStringList names;
        for (const auto &item : combo.items)
            names << item.text;
        EXPECT_EQ(names.join(u' '), QString::fromLatin1(c.expected));
        EXPECT_EQ(combo.selection, c.selection);
        EXPECT_EQ(rates.size(), combo.items.size());
    }
}

// An activity is saved, renamed, deleted and restored. The first save sends "3/0", a deleted
// activity is read only when asked for, and the undos run newest first: the deletion, then the
// rename.
TEST_F(ProjectsDbTest, ActivitiesSavedDeletedAndUndone)
{
    tElement a;
    a.Nom = QStringLiteral("Dev");
    a.Color = 0x0A0B0C;
    a.IdTauxHoraire = 3;
    CBdD db;
    ASSERT_TRUE(db.SaveActivity(a));
    EXPECT_EQ(notices, QStringList{QStringLiteral("3/0")});
    tElement read;
    // The first argument false reads an activity; colour, rate id and a Type of 0 come back as
    // saved.
    ASSERT_TRUE(db.GetElement(false, a.Id, read, false));
    EXPECT_EQ(read.Nom, QStringLiteral("Dev"));
    EXPECT_EQ(read.Color, 0x0A0B0Cu);
    EXPECT_EQ(read.IdTauxHoraire, 3);
    EXPECT_EQ(read.Type, 0);
    a.Nom = QStringLiteral("Développement");
    ASSERT_TRUE(db.SaveActivity(a));
    ASSERT_TRUE(db.DeleteActivity(a.Id));
    EXPECT_FALSE(db.GetElement(false, a.Id, read, false));
    EXPECT_EQ(read.Id, -1);
    EXPECT_TRUE(db.GetElement(false, a.Id, read, true));
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done); // the deletion
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done); // the rename
    ASSERT_TRUE(db.GetElement(false, a.Id, read, false));
    EXPECT_EQ(read.Nom, QStringLiteral("Dev"));
}

// Undoing a deletion puts back the flag the row had: a row the other
// program had already deleted, deleted again here before a reload, stays
// deleted; a live row comes back.
TEST_F(ProjectsDbTest, UndoingADeletionPutsBackTheFlagTheRowHad)
{
    // For activities, rates and favourites alike, each pass sets the row's Deleted flag to 1 or 0
    // directly in SQL, deletes the row through CBdD and undoes. The undo must restore the value
    // that was set, not always 0.
    const int activity = saveActivity(QStringLiteral("Dev"));
    const int rate = saveRate(QStringLiteral("Standard"));
    int favourite = -1;
    {
        CBdD db;
        // AddFavorite returns FavoriteDone and writes the new favourite's id into favourite.
        ASSERT_EQ(db.AddFavorite(-1, -1, activity, rate, QStringLiteral("Fav"), &favourite), CBdD::FavoriteDone);
    }
    const struct
    {
        const char *table;
        int id;
        bool (CBdD::*remove)(int);
    } cases[] = {
        {"Activites", activity, &CBdD::DeleteActivity},
        {"TauxHoraire", rate, &CBdD::DeleteRate},
        {"Favoris", favourite, &CBdD::DeleteFavorite},
    };
    // The inner loop runs "1" first, so the same row is then set back to 0 in SQL before its
    // second deletion.
    for (const auto &c : cases) {
        for (const char *before : {"1", "0"}) {
            SCOPED_TRACE(std::string(c.table) + " Deleted=" + before);
            const QString flag = Formatter::sprintf(u"select Deleted from %s where Id=%d", {c.table, c.id});
            exec(Formatter::sprintf(u"update %s set Deleted=%s where Id=%d", {c.table, before, c.id}));
            {
                CBdD db;
                // The delete method is called through a member pointer, so the three tables share
                // the same checks.
                ASSERT_TRUE((db.*c.remove)(c.id));
            }
            EXPECT_EQ(cell(flag), QStringLiteral("1"));
            ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
            EXPECT_EQ(cell(flag), QString::fromLatin1(before));
        }
    }
}

// A reload whose read fails (the other program holds the file while it
// commits) keeps the projects, activities and rates the store holds
// instead of leaving it empty.
TEST_F(ProjectsDbTest, ReloadsThatCannotReadKeepWhatTheStoreHolds)
{
    // The store is first loaded with one project, one activity and one rate. The blocked reads
    // later must not empty it.
    const int top = saveProject(QStringLiteral("Top"));
    const int activity = saveActivity(QStringLiteral("Dev"));
    const int rate = saveRate(QStringLiteral("Standard"));
    reload();
    {
        CBdD db;
        EXPECT_TRUE(db.LoadRates(nullptr, nullptr));
    }
    ASSERT_NE(store.GetNode(top), nullptr);
    ASSERT_NE(store.GetActivity(activity), nullptr);
    ASSERT_NE(store.GetRate(rate), nullptr);
    {
        const ShortBusyWait noWait;
        CBdD db;
        // A second connection to the same file holds an exclusive transaction, so the reads below
        // cannot get the data while this block lasts.
        SQLite::CmyDataBase other;
        ASSERT_EQ(other.Open(path), 0);
        ASSERT_EQ(other.Execute(u"BEGIN EXCLUSIVE"), 0);
        // The branches of a tree filled by these reads are told to stay.
        RecordingTree tree;
        // Both checked loads report failure and add nothing to the tree. The result of
        // LoadProjects is not checked, so only the store afterwards shows that it kept its nodes.
        EXPECT_FALSE(db.LoadActivities(&tree, nullptr, true, QString()));
        db.LoadProjects(-1, nullptr);
        EXPECT_FALSE(db.LoadRates(&tree, nullptr));
        EXPECT_TRUE(tree.top.children.empty());
    }
    // After the block the project, with its name, the activity and the rate are all still in the
    // store.
    ASSERT_NE(store.GetNode(top), nullptr);
    EXPECT_EQ(store.GetNode(top)->GetName(), QStringLiteral("Top"));
    EXPECT_NE(store.GetActivity(activity), nullptr);
    EXPECT_NE(store.GetRate(rate), nullptr);
}

// A CBdD built with an empty path is not open. Reads fail and leave their output records as they
// were, GetElementNames clears both names, the save fails, and the three loads leave the store
// with no projects, activities or rates.
TEST_F(ProjectsDbTest, ClosedDatabaseReadsNothingAndLeavesOutputs)
{
    store.SetActivity(1, tElement());
    store.SetRate(1, tRate());
    store.AddProject([] { tElement e; e.Id = 5; return e; }(), nullptr, QString());
    CBdD closed{QString()};
    ASSERT_FALSE(closed.IsOpen());
    tElement e;
    e.Nom = QStringLiteral("kept");
    EXPECT_FALSE(closed.GetElement(true, 1, e, false));
    EXPECT_EQ(e.Nom, QStringLiteral("kept"));
    EXPECT_FALSE(closed.GetRate(e, 1, false));
    EXPECT_EQ(e.Nom, QStringLiteral("kept"));
    QString p = QStringLiteral("x"), a = QStringLiteral("y");
    // The names were set to "x" and "y" beforehand, so the empty results show the strings were
    // cleared and not just left alone.
    closed.GetElementNames(1, 1, p, a);
    EXPECT_TRUE(p.isEmpty() && a.isEmpty());
    EXPECT_FALSE(closed.SaveActivity(e));
    closed.LoadProjects(-1, nullptr);
    EXPECT_FALSE(closed.LoadActivities(nullptr, nullptr, true, QString()));
    EXPECT_FALSE(closed.LoadRates(nullptr, nullptr));
    EXPECT_EQ(store.GetProjectCount(), 0);
    EXPECT_TRUE(store.Activities().isEmpty());
    EXPECT_TRUE(store.Rates().isEmpty());
}

// The configuration set on CAppData drives planned work counted in calendar days, the currency in
// a rate's text, and whether a project counts as running.
TEST_F(ProjectsDbTest, SettingsObjectDrivesUnitsCurrencyAndRunningRules)
{
    CConfiguration config;
    // A single period from minute 540 to 720 makes a day of 3 hours, so ToSeconds(2, 2) gives 2 ×
    // 3 × 3600 = 21600 seconds.
    config.workingDays.AddPeriod(0, 9 * 60, 12 * 60); // a default day of 3 hours
    config.workingDays.UpdateTotals();
    CAppData::SetConfiguration(&config);
    const int id = saveProject(QStringLiteral("P"));
    tForecast f;
    f.IdProject = id;
    f.Prevu = 2;
    f.TypePrevu = 2; // working days of the calendar
    CBdD db;
    ASSERT_TRUE(db.SaveProject(nullptr, &f));
    reload();
    tForecast loaded = f;
    store.SetForecast(loaded);
    EXPECT_EQ(store.GetNode(id)->GetPlannedWork(), config.ToSeconds(2, 2));
    EXPECT_EQ(config.ToSeconds(2, 2), 2 * 3 * 3600);
    // RateText uses the configured currency format, so its text must equal the name followed by
    // FormatCurrency(12.5) in brackets.
    EXPECT_EQ(CBdD::RateText(QStringLiteral("R"), 12.5),
              QStringLiteral("R (%1)").arg(config.FormatCurrency(12.5)));

    // One entry of 60 seconds on activity 4, between timestamps 1 and 2, in the argument order
    // used by the tooltip tests.
    store.AddTaskStatistics(id, 4, 1, 60, 1, 2);
    tCurrentEntry current;
    CAppData::SetCurrentEntry(&current);
    EXPECT_FALSE(store.GetNode(id)->IsRunning(true));
    // Once the current entry has an id and names this project and activity 4, its 30 elapsed
    // seconds add to the recorded work: 60 + 30 = 90.
    current.Entry.Id = 9;
    current.Entry.IdProjet = id;
    current.Entry.IdActivite = 4;
    current.Elapsed = 30;
    EXPECT_EQ(store.GetNode(id)->GetDoneWork(false), 60 + 30);
    // While the entry names an activity, IsRunning(false) is true with activities hidden and false
    // with them shown. With activity -1 it is true again, until forecastRunningOnActivity is set.
    config.showActivities = false;
    EXPECT_TRUE(store.GetNode(id)->IsRunning(false));
    config.showActivities = true;
    EXPECT_FALSE(store.GetNode(id)->IsRunning(false));
    current.Entry.IdActivite = -1;
    EXPECT_TRUE(store.GetNode(id)->IsRunning(false));
    config.forecastRunningOnActivity = true;
    EXPECT_FALSE(store.GetNode(id)->IsRunning(false));
}

// A write aimed at an id that has no row changes nothing: it reports
// failure, leaves no undo group, stamps nothing and tells nobody.
TEST_F(ProjectsDbTest, WritesToAnIdWithoutARowFailAndLeaveNoTrace)
{
    // Each write aims at id 99999, which has no row. Besides the false result, the test compares
    // the history steps, the current step, the Modif value in Infos, the row counts of five
    // tables, the notices and the MessageBus broadcasts before and after each write.
    const int project = saveProject(QStringLiteral("Kept"));
    const int activity = saveActivity(QStringLiteral("Kept"));
    tElement rate;
    rate.Nom = QStringLiteral("Kept");
    {
        CBdD db;
        ASSERT_TRUE(db.SaveRate(rate));
        // The rate is deleted but its row remains, so SaveRate on its id at the end can succeed.
        ASSERT_TRUE(db.DeleteRate(rate.Id)); // a deleted row is still a row
    }
    reload();
    constexpr int Missing = 99'999;
    auto element = [](int id) {
        tElement e;
        e.Id = id;
        e.Nom = QStringLiteral("Fantôme");
        return e;
    };
    // Each case pairs a name for SCOPED_TRACE with one write that must fail; the last one writes
    // child lists that name the missing id.
    const std::vector<std::pair<const char *, std::function<bool(CBdD &)>>> cases = {
        {"SaveProject", [&](CBdD &db) { tElement e = element(Missing); return db.SaveProject(&e, nullptr); }},
        {"SaveProject with a forecast",
         [&](CBdD &db) {
             tElement e = element(Missing);
             tForecast f;
             f.IdProject = Missing;
             return db.SaveProject(&e, &f);
         }},
        {"SaveActivity", [&](CBdD &db) { tElement e = element(Missing); return db.SaveActivity(e); }},
        {"SaveRate", [&](CBdD &db) { tElement e = element(Missing); return db.SaveRate(e); }},
        {"DeleteProject", [&](CBdD &db) { return db.DeleteProject(Missing); }},
        {"DeleteActivity", [&](CBdD &db) { return db.DeleteActivity(Missing); }},
        {"DeleteRate", [&](CBdD &db) { return db.DeleteRate(Missing); }},
        {"SaveChildOrders moving a missing project",
         [&](CBdD &db) { return db.SaveChildOrders(-1, QStringLiteral(";%1;").arg(project), project,
                                                   QStringLiteral(";%1;").arg(Missing), Missing); }},
    };

    // A listening MessageBus with a spy on received counts every broadcast the failing write might
    // send.
    Platform::MessageBus tray;
    ASSERT_TRUE(tray.listen());
    QSignalSpy broadcasts(&tray, &Platform::MessageBus::received);
    for (const auto &[name, write] : cases) {
        SCOPED_TRACE(name);
        // The clock moves to 1700000500 before each case, so a stamp written by a failing write
        // would differ from the earlier values.
        Platform::Clock::setFixedNow(1'700'000'500);
        // Pending events are handled before the spy and the log are cleared, so nothing from an
        // earlier write is counted against this case.
        QCoreApplication::processEvents();
        broadcasts.clear();
        notices.clear();
        const size_t steps = history.Steps().size();
        const int current = history.Current();
        const QString modif = cell(QStringLiteral("select Value from Infos where Name='Modif'"));
        const QString rows = cell(QStringLiteral(
            "select (select count(*) from Projets)||','||(select count(*) from Activites)||','||"
            "(select count(*) from TauxHoraire)||','||(select count(*) from Forecast)||','||"
            "(select count(*) from ProjectChilds)"));
        {
            CBdD db;
            EXPECT_FALSE(write(db));
        }
        // No history step was added, and the current position in the history is the same.
        EXPECT_EQ(history.Steps().size(), steps);
        EXPECT_EQ(history.Current(), current);
        EXPECT_EQ(cell(QStringLiteral("select Value from Infos where Name='Modif'")), modif);
        EXPECT_EQ(cell(QStringLiteral(
                      "select (select count(*) from Projets)||','||(select count(*) from Activites)||','||"
                      "(select count(*) from TauxHoraire)||','||(select count(*) from Forecast)||','||"
                      "(select count(*) from ProjectChilds)")),
                  rows);
        // The child-order write tells the main frame whatever its outcome;
        // the others only after a write that landed.
        if (std::string_view(name).starts_with("SaveChildOrders"))
            EXPECT_EQ(notices, QStringList{QStringLiteral("0/3")});
        else
            EXPECT_TRUE(notices.isEmpty()) << notices.join(u' ').toStdString();
        // Events are handled again, so a broadcast queued by the write would reach the spy before
        // it is counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(broadcasts.count(), 0);
    }
    // The existing project was not moved under the missing id: its Parent is still -1.
    EXPECT_EQ(cell(Formatter::sprintf(u"select Parent from Projets where Id=%d", {project})), u"-1");

    // The rows that exist are still saved, the deleted rate revived by name.
    CBdD db;
    tElement p = element(project);
    EXPECT_TRUE(db.SaveProject(&p, nullptr));
    tElement a = element(activity);
    EXPECT_TRUE(db.SaveActivity(a));
    tElement r = element(rate.Id);
    EXPECT_TRUE(db.SaveRate(r));
    // Deleting the existing activity succeeds, so the earlier DeleteActivity failure came from the
    // missing id alone.
    EXPECT_TRUE(db.DeleteActivity(activity));
}

// A project whose Parent holds no value sits at the top level, in the
// store's tree, in the combos and in a single read alike (the column's
// own default is -1, no parent).
TEST_F(ProjectsDbTest, ProjectWithoutParentValueIsTopLevelEverywhere)
{
    const int orphan = saveProject(QStringLiteral("Sans parent"));
    const int child = saveProject(QStringLiteral("Enfant"), orphan);
    const int other = saveProject(QStringLiteral("Autre"));
    {
        CBdD db;
        ASSERT_EQ(db.Execute(Formatter::sprintf(u"update Projets set Parent=NULL where Id=%d", {orphan})), 0);
    }
    reload();
    ASSERT_NE(store.GetNode(orphan), nullptr);
    EXPECT_TRUE(store.GetNode(orphan)->IsTopLevel());
    EXPECT_EQ(store.GetNode(orphan)->Element().Parent, -1);
    ASSERT_NE(store.GetNode(child), nullptr);
    EXPECT_EQ(store.GetNode(child)->GetParent(), store.GetNode(orphan));
    // The project with a NULL parent is listed after Autre at the top level, although it was saved
    // before Autre.
    EXPECT_EQ(childNames(store.GetRoot()), QStringLiteral("Autre,Sans parent"));

    RecordingCombo combo;
    CBdD db;
    // With skip -1 nothing is left out, and the child is listed right after its parent.
    db.FillElementCombo(combo, nullptr, true, -1, -1, -1);
    QStringList names;
    for (const auto &item : combo.items)
        names << item.text;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Autre"), QStringLiteral("Sans parent"), QStringLiteral("Enfant")}));

    tElement read;
    ASSERT_TRUE(db.GetElement(true, orphan, read, false));
    EXPECT_EQ(read.Parent, -1);
    // Saved as read, it stays where it is: no move, the store is updated in place.
    notices.clear();
    read.Nom = QStringLiteral("Sans parent 2");
    // The read record has Parent -1, the same as the loaded node, so the save counts as an update
    // in place and sends "1/<id>", not the "2/0" a move sends.
    ASSERT_TRUE(db.SaveProject(&read, nullptr));
    EXPECT_EQ(notices, QStringList{QStringLiteral("1/%1").arg(orphan)});
    EXPECT_EQ(store.GetProjectName(orphan), QStringLiteral("Sans parent 2"));
    EXPECT_TRUE(store.GetNode(orphan)->IsTopLevel());
    (void)other;
}
