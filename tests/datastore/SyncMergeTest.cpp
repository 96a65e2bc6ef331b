/*
 * Tests the merge of a local database into a device copy, and the purge that follows it. Most
 * tests seed both files with SQL through exec, run compare to build a review list, change some
 * decisions, call merge, and then read the copy back with cell, rowOf or a hash of the file. Other
 * tests call the database's own steps directly: the favourite order merge, the purge, keeping
 * named records and clearing entry origins. They check what each step writes, and that a failure
 * or a cancel leaves the copy byte-for-byte unchanged. The last test fills both sides at random
 * and checks the suggested decisions and the merged rows against a small model written here.
 */
#include "SyncPair.h"

#include "SqliteShell.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <map>
#include <vector>

namespace {

// Adds nothing to SyncPair; the tests below run with its setup and helpers under this name.
class SyncMergeTest : public SyncPair
{
};

// Table names the purge tests query by name, to check each one for leftover deleted or changed
// rows.
const char *const Synchronised[] = {"Projets", "Activites", "TauxHoraire", "Taches", "Favoris", "Forecast"};

// What the copy holds of a case's row after the merge: "name/origin/deleted",
// or "none".
QString rowOf(const QString &path, int kind, int id)
{
    // A fresh read-only connection for each lookup, so reading back a result can never change the
    // copy being checked.
    SQLite::CmyDataBase db;
    EXPECT_EQ(db.OpenReadOnly(path), 0);
    // Plans are keyed by their node (IdProject), because each side numbers its plan rows on its
    // own; every other kind is keyed by Id.
    const QString where = kind == CBdD::TableForecast ? QStringLiteral("IdProject=%1").arg(id)
                                                      : QStringLiteral("Id=%1").arg(id);
    // Entries, favourites and plans keep their label in Title; projects, activities and rates keep
    // it in Nom.
    const QString name = kind == CBdD::TableTaches || kind == CBdD::TableFavoris || kind == CBdD::TableForecast
        ? QStringLiteral("Title")
        : QStringLiteral("Nom");
    // Joins label, origin and deleted flag into one string, e.g. "D3/0/1" for the device's row of
    // case 3 once it is marked deleted, so a whole row compares as one value.
    SQLite::MyTablePtr t = db.Query(QStringLiteral("select %1 || '/' || Origine_Modif || '/' || Deleted from %2 where %3")
                                        .arg(name, CBdD::TableName(kind), where));
    EXPECT_EQ(db.GetLastCode(), 0);
    // A row the merge removed, or never wrote, reads as "none"; this matches the expected string
    // built for an absent device row.
    if (!t.hasRows())
        return QStringLiteral("none");
    // Two rows for one id would be a test failure; only the first cell is returned either way.
    EXPECT_EQ(t->rowCount(), 1);
    return t->GetCell(0, 0);
}

// A list built by hand: one element row per decision, grouped by kind.
SyncReviewList listOf(std::initializer_list<SyncItem> items)
{
    SyncReviewList list;
    // A group row is added each time an item's kind differs from the previous one's. Items of one
    // kind must therefore be adjacent to share a group. Because kind starts at 0, a first item of
    // kind 0 gets no group row.
    int kind = 0;
    for (const SyncItem &item : items) {
        if (item.kind != kind) {
            list.AddGroupRow(item.kind);
            kind = item.kind;
        }
        // A project-order decision adds only its group row, with no item row. Both sides are
        // Missing because a hand-built row carries no compared data.
        if (item.kind != CBdD::TableProjectChilds)
            list.AddItemRow(item, SyncReviewList::Side::Missing(), SyncReviewList::Side::Missing());
    }
    return list;
}

// Projects, activities and rates: what entries and favourites name.
bool isRecord(int kind)
{
    // These are the kinds whose Delete decision keeps the row marked deleted instead of removing
    // it; the expectations below branch on this.
    return kind == CBdD::TableProjets || kind == CBdD::TableActivites || kind == CBdD::TableTauxHoraire;
}

// Builds an item with only its kind, the two ids and the action set. In these lists an id of -1
// stands for the side that lacks the row, as in decision(TableProjets, 41, -1, Delete) for a
// project that only the device has.
SyncItem decision(int kind, qint64 deviceId, qint64 localId, int action)
{
    SyncItem item;
    item.kind = kind;
    item.deviceId = deviceId;
    item.localId = localId;
    item.action = action;
    return item;
}

} // namespace

// Repeats the whole comparison and merge three times, once for each action. Where the review does
// not allow the chosen action, the suggested one stays.
TEST_F(SyncMergeTest, EachAllowedDecisionLeavesTheWinnersRow)
{
    // Every case of the comparison, merged once with each action wherever
    // the review allows it (elsewhere the suggested one).
    for (int chosen : {SyncItem::TakeDevice, SyncItem::Delete, SyncItem::KeepLocal}) {
        SCOPED_TRACE(testing::Message() << "action " << chosen);
        // Both files are removed and rebuilt on every pass, so one pass's merge never feeds into
        // the next pass's comparison.
        QFile::remove(local);
        QFile::remove(device);
        makeDatabase(QStringLiteral("local/Zarvo.sdb"));
        makeDatabase(QStringLiteral("work/Ppc.sdb"));
        insertCases();
        SyncReviewList list;
        int count = 0;
        ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
        QHash<QString, int> actions;
        for (int r = 0; r < list.Count(); ++r) {
            SyncItem *item = list.Item(r);
            if (!item)
                continue;
            // Only allowed actions are applied; a refused one keeps the comparison's own
            // suggestion, which the map records in both cases.
            if (allowed(*item, chosen))
                item->action = chosen;
            // The absent side shows -1, so the larger of the two ids is the case's id, 100 + i,
            // which is the key the checks below look up.
            actions.insert(QStringLiteral("%1:%2").arg(item->kind).arg(std::max(item->localId, item->deviceId)),
                           item->action);
        }
        RecordingSteps steps;
        bool touched = false;
        // touched reports whether the copy was written; every pass here has rows to change, so it
        // must come back true.
        ASSERT_TRUE(merge(list, steps, &touched));
        EXPECT_TRUE(touched);
        // The merge reports its steps in order, and this exact sequence is required on each pass,
        // whatever action was chosen.
        EXPECT_EQ(steps.steps, QStringList({"382:1", "383:1", "384:1", "602:1", "385:1", "386:1"}));

        for (int kind : CaseKinds) {
            for (int i = 0; i < int(std::size(Cases)); ++i) {
                const Case &c = Cases[i];
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", case " << i);
                // The device's rows are written with origin 0, so an untouched row reads as
                // D<i>/0/<deleted>, or "none" when the device lacks the case.
                const QString deviceRow = c.device == Absent
                    ? QStringLiteral("none")
                    : QStringLiteral("D%1/0/%2").arg(i).arg(c.device == Deleted ? 1 : 0);
                const auto action = actions.constFind(QStringLiteral("%1:%2").arg(kind).arg(100 + i));
                QString expected = deviceRow; // no decision: the copy keeps the device's row
                if (action != actions.constEnd()) {
                    if (*action == SyncItem::Delete && isRecord(kind)) {
                        // Kept marked deleted: the side's that deleted it,
                        // else the newer, the device's on a tie.
                        const bool fromLocal = c.local != Absent
                                               && (c.device == Absent
                                                   || ((c.local == Deleted) != (c.device == Deleted)
                                                           ? c.local == Deleted
                                                           : c.age == Newer));
                        // Worked cases: local deleted and device live gives fromLocal, so
                        // "L<i>/0/1". Both live with the local row newer also gives local. Both
                        // live with equal ages gives the device's row, "D<i>/0/1".
                        expected = (fromLocal ? QStringLiteral("L%1/0/1") : QStringLiteral("D%1/0/1")).arg(i);
                    } else if (*action == SyncItem::Delete)
                        expected = QStringLiteral("none");
                    else if (*action == SyncItem::KeepLocal)
                        expected = QStringLiteral("L%1/0/0").arg(i);
                }
                // Each case is checked in every kind, including cases with no decision, which must
                // keep the device's row untouched.
                EXPECT_EQ(rowOf(device, kind, 100 + i), expected);
            }
        }
        // The local database is only read.
        EXPECT_EQ(cell(local, "select count(*) from Projets where Origine_Modif=1"), "13");
    }
}

TEST_F(SyncMergeTest, PlansAreReplacedWithEveryRowOfTheirNode)
{
    // Row 5 is node 40 here and node 41 on the device; node 42 has three
    // rows on the device, one of them at row 20, which is node 43's here.
    exec(local, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Origine_Modif, "
                               "Deleted) values (5, 40, -2, 'node 40', 100, 1, 0), (6, 42, 31, 'mine', 300, 1, 0), "
                               "(20, 43, -2, 'node 43', 100, 1, 0), (21, 44, -2, NULL, 300, 1, 0)"));
    exec(device, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) values "
                                "(5, 41, -2, 'node 41', 90, 0), (9, 42, 31, 'a', 100, 0), (10, 42, 31, 'b', 200, 0), "
                                "(20, 42, 31, 'c', 50, 0), (30, 44, -2, 'theirs', 400, 0)"));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    // One decision per node that differs: node 42 (local row 6 against device rows 9, 10 and 20),
    // node 44, and the nodes whose rowid 5 or 20 the two sides share.
    ASSERT_EQ(decisions(list), QStringList({"7:10:6:2", "7:30:21:0", "7:-1:5:2", "7:-1:20:2"}));
    // Row 0 of the list is its group row, so Item(2) is the second decision: device row 30 against
    // local row 21, both node 44.
    list.Item(2)->action = SyncItem::KeepLocal; // node 44: the local plan after all
    RecordingSteps steps;
    ASSERT_TRUE(merge(list, steps));
    // (The compaction that ends the merge numbers the rows anew.)
    EXPECT_EQ(cell(device, "select group_concat(r, ' ') from (select IdProject || ':' || ifnull(Title, 'NULL') || "
                           "':' || ifnull(Origine_Modif, 'NULL') as r from Forecast order by IdProject)"),
              "40:node 40:0 41:node 41:NULL 42:mine:0 43:node 43:0 44:NULL:0");
}

TEST_F(SyncMergeTest, LocalProjectOrderReplacesTheListsOfItsProjects)
{
    // Local order: the top list -1 holds 32 then 35, 32 lists A31, and 35 has no list.
    exec(local, QStringLiteral("insert into ProjectChilds (IdProject, Childs, Origine_Modif) values "
                               "(-1, ';32;;35;', 1), (32, ';A31;', 1), (35, NULL, 1)"));
    // 36 was made on the device: its list stays; 32's two rows both go.
    exec(device, QStringLiteral("insert into ProjectChilds (IdProject, Childs, Origine_Modif) values "
                                "(-1, ';35;;32;;36;', 0), (32, ';A34;', 0), (32, ';A37;', 0), (36, ';A31;', 1)"));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    // The project order differs as a whole and gives a single decision.
    ASSERT_EQ(count, 1);
    RecordingSteps steps;
    ASSERT_TRUE(merge(list, steps));
    // The order merge is the only step recorded.
    EXPECT_EQ(steps.steps, QStringList({"634:1"}));
    // Expected: the local lists replace the device's for -1, 32 and 35. Both device rows of 32 go,
    // 36's device list stays, and every origin ends 0.
    EXPECT_EQ(cell(device, "select group_concat(r, ' ') from (select IdProject || '=' || ifnull(Childs, 'NULL') || "
                           "'/' || Origine_Modif as r from ProjectChilds order by IdProject, Childs)"),
              "-1=;32;;35;/0 32=;A31;/0 35=NULL/0 36=;A31;/0");
}

TEST_F(SyncMergeTest, ProjectsWhoseParentChainBreaksMoveToTheTop)
{
    // Projects changed here: their own parent; a loop of two; a missing
    // parent; a parent deleted on the device; a sound chain through a
    // project of both sides; parent 0, which no project has. One changed on
    // the device: a missing parent.
    const struct
    {
        // after is the Parent the copy must hold once the merge is done; -1 is the top.
        int id;
        int parent;
        int after;
    } projects[] = {
        {50, 50, -1}, {51, 52, -1}, {52, 51, 51}, {53, 99, -1}, {54, 55, -1}, {56, 57, 57}, {58, 56, 56},
        {59, 0, -1},
    };
    for (const auto &p : projects)
        exec(local, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Origine_Modif, Deleted) "
                                   "values (%1, 'p', %2, 20, 1, 0)").arg(p.id).arg(p.parent));
    // Project 57 is written alike on both sides, so the chain through it stays sound.
    for (const QString &path : {local, device})
        exec(path, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Deleted) values (57, 'top', -1, 5, 0)"));
    // 55 is deleted on the device, and the device's 60 names a parent, 61, that neither side has.
    exec(device, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Deleted) values "
                                "(55, 'gone', -1, 5, 1), (60, 'new', 61, 5, 0)"));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    RecordingSteps steps;
    ASSERT_TRUE(merge(list, steps));
    for (const auto &p : projects) {
        SCOPED_TRACE(p.id);
        EXPECT_EQ(cell(device, QStringLiteral("select Parent from Projets where Id=%1").arg(p.id)),
                  QString::number(p.after));
    }
    // A device-side change with a broken parent is repaired as well, not only rows merged from
    // here.
    EXPECT_EQ(cell(device, "select Parent from Projets where Id=60"), "-1");
    EXPECT_EQ(cell(device, "select Parent from Projets where Id=55"), "-1");
}

TEST_F(SyncMergeTest, StampAndIdCountersBecomeTheLargerAsNumbers)
{
    // Compared as text, '999999999' would be the larger; as numbers 1000000000 is, and the check
    // at 229 requires the numeric result.
    exec(local, QStringLiteral("update Infos set Value='1000000000' where Name='Modif'"));
    exec(device, QStringLiteral("update Infos set Value='999999999' where Name='Modif'"));
    // Per column: larger here, larger there, not a number here, not a
    // number there; a counter only this desktop has.
    exec(local, QStringLiteral("update NextRowId set Ppc=100, Pc=1000, Serveur='x' where Name='Taches'"));
    exec(device, QStringLiteral("update NextRowId set Ppc=400, Pc=998, Serveur=102 where Name='Taches'"));
    // Favoris: Ppc 7 against '' gives 7, Pc NULL against 5 gives 5, and Serveur 9 against NULL
    // gives 9.
    exec(local, QStringLiteral("update NextRowId set Ppc=7, Pc=NULL, Serveur=9 where Name='Favoris'"));
    exec(device, QStringLiteral("update NextRowId set Ppc='', Pc=5, Serveur=NULL where Name='Favoris'"));
    // A counter row that only the local side has must be copied across as it is (Extra=1,2,3).
    exec(local, QStringLiteral("insert into NextRowId (Name, Ppc, Pc, Serveur) values ('Extra', 1, 2, 3)"));
    // A list holding only a project-order group row: the merge runs its counter and stamp steps
    // with no row decisions.
    const SyncReviewList list = listOf({decision(CBdD::TableProjectChilds, 0, -1, SyncItem::KeepLocal)});
    RecordingSteps steps;
    ASSERT_TRUE(merge(list, steps));
    EXPECT_EQ(cell(device, "select Value from Infos where Name='Modif'"), "1000000000");
    EXPECT_EQ(cell(device, "select group_concat(r, ' ') from (select Name || '=' || ifnull(Ppc, 'NULL') || ',' || "
                           "ifnull(Pc, 'NULL') || ',' || ifnull(Serveur, 'NULL') as r from NextRowId "
                           "where Name in ('Taches', 'Favoris', 'Extra') order by Name)"),
              "Extra=1,2,3 Favoris=7,5,9 Taches=400,1000,102");

    // A later stamp on the device stays; a local stamp that cannot be read
    // marks the step failed but the merge goes on.
    exec(device, QStringLiteral("update Infos set Value='2000000000' where Name='Modif'"));
    // The same list merged again: the device's later stamp outranks the local one and is kept.
    ASSERT_TRUE(merge(list, steps));
    EXPECT_EQ(cell(device, "select Value from Infos where Name='Modif'"), "2000000000");
    exec(local, QStringLiteral("delete from Infos where Name='Modif'"));
    // Cleared so that only the third run's steps are compared.
    steps.steps.clear();
    ASSERT_TRUE(merge(list, steps));
    // The unreadable local stamp changes the recorded result of this step, and merge still returns
    // true.
    EXPECT_EQ(steps.steps, QStringList({"634:2"}));
}

TEST_F(SyncMergeTest, AFailedRowOrACancelLeavesTheCopyAsItWas)
{
    exec(local, QStringLiteral("insert into Projets (Id, Nom, Date_Modif, Origine_Modif, Deleted) values "
                               "(32, 'a', 20, 1, 0), (35, NULL, 20, 1, 0), (38, 'c', 20, 1, 0)"));
    // Project 32 is on both sides; 41 only on the device, to be deleted; 35 (no name) and 38 only
    // here.
    exec(device, QStringLiteral("insert into Projets (Id, Nom, Date_Modif, Deleted) values (32, 'x', 10, 0), (41, 'y', 10, 0)"));
    // The device's table refuses a project without a name.
    exec(device, QStringLiteral("create table P2 as select * from Projets; drop table Projets; "
                                "create table Projets (Id integer primary key, Nom text not null, Title text, "
                                "Commentaire text, Red integer, Green integer, Blue integer, IdTauxHoraire integer, "
                                "Visible integer, Ordre integer, Date_Modif integer, Origine_Modif integer, "
                                "Deleted integer, Share integer, Parent integer default -1, Type integer, "
                                "Activity integer); insert into Projets select * from P2; drop table P2"));
    // A hash of the whole file, so any write at all, even one rolled back leaving traces, would
    // show.
    const QByteArray before = hash(device);
    const SyncReviewList list = listOf({
        decision(CBdD::TableProjets, 32, 32, SyncItem::KeepLocal),
        decision(CBdD::TableProjets, 41, -1, SyncItem::Delete),
        decision(CBdD::TableProjets, -1, 35, SyncItem::KeepLocal),
        decision(CBdD::TableProjets, -1, 38, SyncItem::KeepLocal),
    });
    {
        RecordingSteps steps;
        // One failing row fails the whole merge, and the copy must be exactly as before.
        EXPECT_FALSE(merge(list, steps));
        EXPECT_EQ(hash(device), before);
    }
    // Project 35 gets a name, so from here on only a cancel can stop the merge.
    exec(local, QStringLiteral("update Projets set Nom='b' where Id=35"));
    const QByteArray stillBefore = hash(device);
    // Cancels at the first, second and fourth step; each must undo every earlier step, not only
    // the current one.
    for (int at : {1, 2, 4}) {
        SCOPED_TRACE(at);
        RecordingSteps steps;
        steps.cancelAt = at;
        EXPECT_FALSE(merge(list, steps));
        EXPECT_EQ(hash(device), stillBefore);
    }
    // The control: all four rows merged, though the local connection kept
    // a failure of its own from before (only the merge's count).
    RecordingSteps steps;
    CBdD reader(local, CBdD::ReadOnly);
    // Leaves a failure on the local connection before the merge starts.
    EXPECT_NE(reader.Execute(u"select * from NoSuchTable"), 0);
    bool touched = true;
    // The merge succeeds despite that earlier failure, while LastCode still shows it: the failure
    // is neither cleared nor taken as the merge's own.
    ASSERT_TRUE(reader.ApplySynchronisation(device, list, steps, touched));
    EXPECT_FALSE(touched);
    EXPECT_NE(reader.LastCode(), 0);
    // Project 41 stays marked deleted, for the purge to remove once
    // nothing names it.
    EXPECT_EQ(cell(device, "select group_concat(Id || Nom || Deleted) from (select * from Projets order by Id)"),
              "32a0,35b0,38c0,41y1");

    // An empty list: false, and the copy is not even opened.
    const QString missing = TestFolders::file("none/Ppc.sdb");
    CBdD db(local, CBdD::ReadOnly);
    touched = true;
    RecordingSteps none;
    // An empty list returns false at once: no step is recorded and nothing is looked at.
    EXPECT_FALSE(db.ApplySynchronisation(missing, SyncReviewList(), none, touched));
    EXPECT_FALSE(touched);
    EXPECT_TRUE(none.steps.isEmpty());
    EXPECT_EQ(none.looks, 0);
    // A list with decisions but a copy path that does not exist also fails, and must not create
    // the file.
    EXPECT_FALSE(db.ApplySynchronisation(missing, list, none, touched));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SyncMergeTest, FavouriteOrderTakesTheLatestUse)
{
    // Favourite 3's order, 9000000000, does not fit in 32 bits, so the merge must carry it as a
    // 64-bit number.
    exec(local, QStringLiteral("insert into Favoris (Id, Ordre, Deleted) values (1, 500, 0), (2, 100, 0), (3, 9000000000, 0)"));
    exec(device, QStringLiteral("insert into Favoris (Id, Ordre, Deleted) values (1, 400, 0), (2, 200, 0), (3, 800000000, 0), "
                                "(4, 50, 0)"));
    const QByteArray before = hash(device);
    // Cancelling at the first or third step returns Cancelled and leaves the copy's hash
    // unchanged.
    for (int at : {1, 3}) {
        RecordingSteps steps;
        steps.cancelAt = at;
        CBdD db(local, CBdD::ReadOnly);
        EXPECT_EQ(db.MergeFavoriteOrder(device, steps), CBdD::MergeOutcome::Cancelled);
        EXPECT_EQ(hash(device), before);
    }
    RecordingSteps steps;
    CBdD db(local, CBdD::ReadOnly);
    EXPECT_EQ(db.MergeFavoriteOrder(device, steps), CBdD::MergeOutcome::Done);
    // The larger order wins per favourite: 500 over 400, 200 over 100, 9000000000 over 800000000.
    // Favourite 4, which only the device has, keeps 50.
    EXPECT_EQ(cell(device, "select group_concat(Ordre) from (select Ordre from Favoris order by Id)"),
              "500,200,9000000000,50");
    // A missing copy gives Failed, and the file is not created.
    EXPECT_EQ(db.MergeFavoriteOrder(TestFolders::file("none.sdb"), steps), CBdD::MergeOutcome::Failed);
    EXPECT_FALSE(QFileInfo::exists(TestFolders::file("none.sdb")));
}

TEST_F(SyncMergeTest, PurgeEndsTheSynchronisationInOneTransaction)
{
    // A fixed clock makes the Backup stamp written by the purge predictable.
    Platform::Clock::setFixedNow(1700000000);
    const int kinds[] = {CBdD::TableProjets, CBdD::TableActivites, CBdD::TableTauxHoraire, CBdD::TableTaches,
                         CBdD::TableFavoris, CBdD::TableForecast};
    for (int kind : kinds) {
        // Per kind: 40 live and changed, 41 deleted and changed, 42 live and already synced (the
        // last insertRow argument is the origin).
        exec(device, insertRow(kind, 40, "live", 10, false, 1));
        exec(device, insertRow(kind, 41, "gone", 10, true, 1));
        exec(device, insertRow(kind, 42, "synced", 10, false, 0));
    }
    exec(device, QStringLiteral("insert into ProjectChilds (IdProject, Childs, Origine_Modif) values (-1, ';40;', 1)"));
    // The Backup row is removed to check that the purge creates it.
    exec(device, QStringLiteral("delete from Infos where Name='Backup'"));
    {
        CBdD db(device);
        EXPECT_TRUE(db.PurgeSyncedChanges());
    }
    for (const char *table : Synchronised) {
        SCOPED_TRACE(table);
        EXPECT_EQ(cell(device, QStringLiteral("select count(*) from %1 where Deleted<>0").arg(table)), "0");
        EXPECT_EQ(cell(device, QStringLiteral("select count(*) from %1 where Origine_Modif<>0").arg(table)), "0");
        // Two rows of each kind remain, 40 and 42; only the deleted 41 goes, since nothing in
        // these tables names it.
        EXPECT_EQ(cell(device, QStringLiteral("select count(*) from %1").arg(table)), "2");
    }
    EXPECT_EQ(cell(device, "select Origine_Modif from ProjectChilds"), "0");
    // A missing stamp row is made.
    EXPECT_EQ(cell(device, "select Value from Infos where Name='Backup'"), "1700000000");

    // A statement that fails leaves the file as it was, and says so.
    exec(device, insertRow(CBdD::TableTaches, 50, "gone", 10, true, 1));
    // Renaming Forecast's Deleted column makes the purge's statement on plans fail after earlier
    // tables were already purged in the same run.
    exec(device, QStringLiteral("alter table Forecast rename column Deleted to Efface"));
    const QByteArray before = hash(device);
    {
        CBdD db(device);
        // The whole purge reports false, and the hash check below shows the earlier tables'
        // deletions were rolled back too.
        EXPECT_FALSE(db.PurgeSyncedChanges());
        // PurgeTable on its own also reports the failure.
        EXPECT_FALSE(db.PurgeTable(6));
    }
    EXPECT_EQ(hash(device), before);
}

// A deleted project, activity or rate stays, marked deleted, while a row
// that stays names it; what nothing left names goes. The entries,
// favourites and plans deleted go first, in the same pass, and keep
// nothing; a record that goes keeps nothing either. A deleted project's
// own plans go with the deleted plans, also a row an older version left
// live, and keep neither it nor an activity. Each row's name says what
// keeps it or not.
TEST_F(SyncMergeTest, ThePurgeKeepsTheDeletedRecordsThatRowsStillName)
{
    // All rows are inserted in one transaction. Every record is changed (origin 1), and most are
    // deleted, so only what names them decides whether they stay.
    exec(device, QStringLiteral(
        "begin;"
        "insert into Projets (Id,Nom,Parent,Activity,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(40,'entry',-1,-1,-1,1,10,1), (41,'deleted entry',-1,-1,-1,1,10,1), (42,'favourite',-1,-1,-1,1,10,1),"
        "(43,'live plan of an older version',-1,-1,-1,1,10,1), (44,'live child',-1,-1,-1,1,10,1), (45,'child',44,-1,-1,0,10,1),"
        "(46,'grandparent',-1,-1,-1,1,10,1), (47,'parent',46,-1,-1,1,10,1), (48,'used child',47,-1,-1,1,10,1),"
        "(49,'unused',-1,-1,-1,1,10,1), (50,'unused child',49,-1,-1,1,10,1),"
        "(51,'deleted favourite',-1,-1,-1,1,10,1), (52,'deleted plan',-1,-1,-1,1,10,1),"
        "(53,'kept with its activity and rate',-1,62,72,1,10,1),"
        "(54,'gone with its activity and rate',-1,63,73,1,10,1), (55,'planned',-1,-1,-1,0,10,1);"
        "insert into Activites (Id,Nom,Parent,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(60,'entry',-1,-1,1,10,1), (61,'favourite',-1,-1,1,10,1), (62,'kept project''s',-1,-1,1,10,1),"
        "(63,'gone project''s',-1,-1,1,10,1), (64,'gone project''s plan',-1,-1,1,10,1), (65,'unused',-1,77,1,10,1),"
        "(66,'deleted entry',-1,-1,1,10,1), (67,'plan',-1,-1,1,10,1), (68,'live child',-1,-1,1,10,1),"
        "(69,'child',68,74,0,10,1);"
        "insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
        "(70,'entry',90.0,1,10,1), (71,'favourite',80.0,1,10,1), (72,'kept project''s',70.0,1,10,1),"
        "(73,'gone project''s',60.0,1,10,1), (74,'live activity''s',50.0,1,10,1), (75,'unused',40.0,1,10,1),"
        "(76,'deleted entry',30.0,1,10,1), (77,'gone activity''s',20.0,1,10,1);"
        "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(1,100,200,40,60,70,0,10,1), (2,200,300,48,-1,-1,0,10,1), (3,300,400,53,-1,-1,0,10,1),"
        "(4,400,500,NULL,NULL,NULL,0,10,1), (5,500,600,41,66,76,1,10,1);"
        "insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Deleted,Date_Modif,Origine_Modif) values "
        "(1,42,61,71,0,0,10,1), (2,51,-1,-1,0,1,10,1);"
        "insert into Forecast (IdProject,IdActivity,Title,Deleted,Date_Modif,Origine_Modif) values "
        "(43,-2,'gone project''s',0,10,1), (43,64,'gone project''s',0,10,1), (52,-2,'deleted',1,10,1),"
        "(55,-2,'live',0,10,1), (55,67,'live',0,10,1);"
        "commit"));
    {
        CBdD db(device);
        ASSERT_TRUE(db.PurgeSyncedChanges());
    }
    const auto left = [this](const char *table) {
        return cell(device, QStringLiteral("select group_concat(Id || ' ' || Nom || ' ' || Deleted, ', ') from "
                                           "(select * from %1 order by Id)")
                                .arg(QLatin1String(table)));
    };
    // Traced: 40, 42 and 48 are named by entries 1 and 2 and by favourite 1. Live 45 keeps 44.
    // 48's parent chain keeps 47 and 46. Entry 3 keeps 53. 43 goes, since only its own plans named
    // it. 41 (named only by a deleted entry), 49, 50, 51, 52 and 54 go.
    EXPECT_EQ(left("Projets"), "40 entry 1, 42 favourite 1, 44 live child 1, 45 child 0, "
                               "46 grandparent 1, 47 parent 1, 48 used child 1, 53 kept with its activity and rate 1, "
                               "55 planned 0");
    // 60 and 61 are named by the entry and the favourite, 62 by kept project 53, 67 by live plan
    // 55:67, and 68 by live child 69. Project 43's plan activity 64 goes, and 63 goes with project
    // 54.
    EXPECT_EQ(left("Activites"), "60 entry 1, 61 favourite 1, 62 kept project's 1, 67 plan 1, 68 live child 1, "
                                 "69 child 0");
    // 74 stays because live activity 69 names it. 77 goes with unused activity 65, and 76 goes
    // with deleted entry 5.
    EXPECT_EQ(left("TauxHoraire"), "70 entry 1, 71 favourite 1, 72 kept project's 1, 74 live activity's 1");
    // Deleted entry 5 goes; entry 4 stays although all its ids are NULL.
    EXPECT_EQ(cell(device, "select group_concat(Id) from (select Id from Taches order by Id)"), "1,2,3,4");
    EXPECT_EQ(cell(device, "select group_concat(Id) from Favoris"), "1");
    EXPECT_EQ(cell(device, "select group_concat(IdProject || ':' || IdActivity || ' ' || Title, ', ') from "
                           "(select * from Forecast order by IdProject, IdActivity)"),
              "55:-2 live, 55:67 live");
    for (const char *table : Synchronised)
        EXPECT_EQ(cell(device, QStringLiteral("select count(*) from %1 where Origine_Modif<>0").arg(table)), "0")
            << table;
    // A kept rate keeps its value: the amounts of its entries stay.
    EXPECT_EQ(cell(device, "select cast(Valeur * 100 as integer) from TauxHoraire where Id=70"), "9000");
}

// A record deleted in the review stays in the copy marked deleted, from the
// side that deleted it or else the newer, until the purge finds nothing
// names it. Deleted by the decision itself, it gets a stamp later than
// either side's: should only the device be written (a run stopped before
// the local write), the next comparison still suggests its deletion.
TEST_F(SyncMergeTest, ARecordDeletedInTheReviewStaysMarkedWhileNamed)
{
    // The clock is earlier than every row stamp, so a decision's new stamp is 1 past the later of
    // the two sides: 5000 gives 5001, and 5000 against 6000 gives 6001.
    Platform::Clock::setFixedNow(1000); // earlier than the rows' stamps
    exec(local, QStringLiteral(
        "insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
        "(80,'ici seulement',-1,0,5000,1), (81,'des deux côtés',-1,0,5000,1), (83,'supprimé ici',-1,1,7000,1),"
        "(84,'inutilisé',-1,0,5000,1);"
        "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(1,100,200,80,-1,-1,0,5000,1), (4,400,500,83,-1,-1,0,5000,1)"));
    exec(device, QStringLiteral(
        "insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
        "(81,'appareil',-1,0,6000,0), (82,'appareil seulement',-1,0,6000,0), (83,'appareil',-1,0,6500,0);"
        "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(2,200,300,81,-1,-1,0,6000,0), (3,300,400,82,-1,-1,0,6000,0), (4,400,500,83,-1,-1,0,5000,0)"));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    for (int r = 0; r < list.Count(); ++r) {
        // Every project decision is turned into a deletion.
        if (SyncItem *item = list.Item(r); item && item->kind == CBdD::TableProjets)
            item->action = SyncItem::Delete;
    }
    RecordingSteps steps;
    ASSERT_TRUE(merge(list, steps));
    const QString rows = QStringLiteral("select group_concat(Id || ' ' || Nom || ' ' || Deleted || ' ' || Date_Modif, "
                                        "', ') from (select * from Projets order by Id)");
    // 81 takes the device's newer name with stamp 6001. 82 exists only there. 83 was already
    // deleted here, at 7000, and keeps that row and stamp unchanged.
    EXPECT_EQ(cell(device, rows), "80 ici seulement 1 5001, 81 appareil 1 6001, 82 appareil seulement 1 6001, "
                                  "83 supprimé ici 1 7000, 84 inutilisé 1 5001");
    {
        CBdD db(device);
        ASSERT_TRUE(db.PurgeSyncedChanges());
    }
    // Entry 1 is merged from here and names project 80; nothing names 84.
    EXPECT_EQ(cell(device, "select group_concat(Id) from Projets where Deleted=1"), "80,81,82,83");

    // The local database as it was (a run stopped before its local write):
    // the deletion of each record that stayed is suggested again; the one
    // the purge removed is the record such a run keeps to tell.
    SyncReviewList next;
    count = 0;
    // A new comparison against the local file, left unchanged by the merge.
    ASSERT_EQ(compare(next, count), CBdD::CompareOutcome::Compared);
    QStringList projects;
    // Keeps only the project decisions, whose strings begin with their kind.
    for (const QString &d : decisions(next)) {
        if (d.startsWith(u"1:"))
            projects << d;
    }
    // 80 and 81 come back with their deletion suggested again, and 84 appears as present only
    // here. 82 and 83 give no decision, since the copy holds them deleted and this side either
    // lacks 82 or also holds 83 deleted.
    EXPECT_EQ(projects, (QStringList{"1:80:80:1", "1:81:81:1", "1:-1:84:2"}));
}

// Records made and deleted here since the last synchronisation never
// became rows of the review, yet the entries merged from here name them:
// they come into the copy, marked deleted, with the deleted records they
// name in turn. A live record is never brought in, nor one the copy has.
TEST_F(SyncMergeTest, TheDeletedRecordsTheCopysRowsNameComeFromHere)
{
    // Every record here is deleted except 92. 91 names parent 90, activity 95 and rate 97, and 95
    // names rate 98.
    exec(local, QStringLiteral(
        "insert into Projets (Id,Nom,Parent,Activity,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(90,'parent',-1,-1,-1,1,10,1), (91,'child',90,95,97,1,10,1), (92,'live',-1,-1,-1,0,10,1),"
        "(93,'unnamed',-1,-1,-1,1,10,1), (94,'the copy''s',-1,-1,-1,1,10,1);"
        "insert into Activites (Id,Nom,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(95,'project''s',98,1,10,1), (96,'entry''s',-1,1,10,1);"
        "insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
        "(97,'project''s',60.0,1,10,1), (98,'activity''s',70.0,1,10,1), (99,'unnamed',80.0,1,10,1)"));
    // The copy's entries name 91 with activity 96, live 92, and 94, which the copy holds as its
    // own live row.
    exec(device, QStringLiteral(
        "insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values (94,'appareil',-1,0,10,0);"
        "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,Origine_Modif) values "
        "(1,100,200,91,96,-1,0,10,0), (2,200,300,92,-1,-1,0,10,0), (3,300,400,94,-1,-1,0,10,0)"));
    {
        CBdD db(local, CBdD::ReadOnly);
        // Only local is read; the copy is the file written.
        ASSERT_TRUE(db.KeepNamedRecords(device));
    }
    const auto left = [this](const char *table) {
        return cell(device, QStringLiteral("select group_concat(Id || ' ' || Nom || ' ' || Deleted || ' ' || "
                                           "Origine_Modif, ', ') from (select * from %1 order by Id)")
                                .arg(QLatin1String(table)));
    };
    // 91 and the deleted records it names come in with origin 0. Live 92 and unnamed 93 do not,
    // and the copy's own 94 is not overwritten.
    EXPECT_EQ(left("Projets"), "90 parent 1 0, 91 child 1 0, 94 appareil 0 0");
    EXPECT_EQ(left("Activites"), "95 project's 1 0, 96 entry's 1 0");
    EXPECT_EQ(left("TauxHoraire"), "97 project's 1 0, 98 activity's 1 0");
    // The local database is only read.
    EXPECT_EQ(cell(local, "select count(*) from Projets where Origine_Modif=1"), "5");
    CBdD none{QString()};
    // A database with an empty path returns false.
    EXPECT_FALSE(none.KeepNamedRecords(device));
}

TEST_F(SyncMergeTest, ClearTaskOriginsMarksOnlyChangedEntries)
{
    exec(device, insertRow(CBdD::TableTaches, 40, "a", 10, false, 1));
    // The last insertRow argument is the origin: 1 for entry 40, 2 for entry 41.
    exec(device, insertRow(CBdD::TableTaches, 41, "b", 10, false, 2));
    CBdD db(device);
    EXPECT_TRUE(db.ClearTaskOrigins());
    // Only origin 1 is cleared to 0; origin 2 is left as it was.
    EXPECT_EQ(cell(device, "select group_concat(Origine_Modif) from (select Origine_Modif from Taches order by Id)"),
              "0,2");
    CBdD none{QString()};
    // With an empty path the call returns false.
    EXPECT_FALSE(none.ClearTaskOrigins());
}

namespace {

// What the model knows of a row.
struct ModelRow
{
    QString name;
    qint64 stamp = 0;
    bool deleted = false;
    // The rowid, used only to break ties between a node's plan rows with equal stamps.
    qint64 rowId = 0; // plans only
};
using Rows = std::map<qint64, ModelRow>;        // by id
using PlanRows = std::map<int, std::vector<ModelRow>>; // by node

// The suggested action for a row on each side (null: absent), -1 for none.
int modelDecision(const ModelRow *local, const ModelRow *device, bool deviceOnlyListed)
{
    if (!local && !device)
        return -1;
    // A row only on the device is listed only when deviceOnlyListed is set and the row is live.
    // Plans pass false, so a node with device rows alone gives no decision.
    if (!local)
        return device->deleted || !deviceOnlyListed ? -1 : SyncItem::TakeDevice;
    // A row only here is offered as KeepLocal unless it is deleted.
    if (!device)
        return local->deleted ? -1 : SyncItem::KeepLocal;
    if (local->stamp == device->stamp || (local->deleted && device->deleted))
        return -1;
    if (local->stamp < device->stamp)
        return device->deleted ? SyncItem::Delete : SyncItem::TakeDevice;
    return local->deleted ? SyncItem::Delete : SyncItem::KeepLocal;
}

const ModelRow *newest(const PlanRows &plans, int node)
{
    const auto found = plans.find(node);
    if (found == plans.end() || found->second.empty())
        return nullptr;
    const ModelRow *best = &found->second.front();
    for (const ModelRow &row : found->second) {
        if (row.stamp > best->stamp || (row.stamp == best->stamp && row.rowId > best->rowId))
            best = &row;
    }
    return best;
}

} // namespace

TEST_F(SyncMergeTest, RandomPairsAgainstAPlainModel)
{
    const int kinds[] = {CBdD::TableProjets, CBdD::TableActivites, CBdD::TableTauxHoraire, CBdD::TableTaches,
                         CBdD::TableFavoris};
    // Twelve fixed seeds, so any failure replays exactly; the seed is in the trace.
    for (quint32 seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        QFile::remove(local);
        QFile::remove(device);
        makeDatabase(QStringLiteral("local/Zarvo.sdb"));
        makeDatabase(QStringLiteral("work/Ppc.sdb"));
        QRandomGenerator random(seed);
        // Stamps are 10, 20 or 30, so equal stamps, and with them the no-decision case, come up
        // often.
        const auto stamp = [&] { return qint64(10 * (1 + random.bounded(3))); };

        std::map<int, Rows> localRows, deviceRows;
        QStringList inserts[2];
        for (int kind : kinds) {
            for (qint64 id = 1; id <= 30; ++id) {
                for (int side = 0; side < 2; ++side) {
                    // Each side draws its state on its own, so every pairing of absent, live and
                    // deleted occurs.
                    const int state = random.bounded(3); // absent, live, deleted
                    if (state == 0)
                        continue;
                    // Names carry the side and the id, e.g. "L7" or "D7", so a read-back shows
                    // whose row won.
                    ModelRow row{QStringLiteral("%1%2").arg(side ? "D" : "L").arg(id), stamp(), state == 2};
                    // Local rows get origin 1 and device rows origin 0.
                    inserts[side] << insertRow(kind, id, row.name, row.stamp, row.deleted, side ? 0 : 1);
                    (side ? deviceRows : localRows)[kind][id] = row;
                }
            }
        }
        // Plans: up to two rows of a node on each side, each side numbering
        // its rows alone.
        PlanRows localPlans, devicePlans;
        for (int side = 0; side < 2; ++side) {
            QSet<qint64> used;
            for (int node = 1; node <= 20; ++node) {
                // At most two rows for each of 20 nodes, so at most 40 rowids are drawn from 60;
                // the redraw loop always finds a free one.
                for (int n = random.bounded(3); n > 0; --n) {
                    qint64 rowId = 0;
                    do
                        rowId = 1 + random.bounded(60);
                    while (used.contains(rowId));
                    used.insert(rowId);
                    ModelRow row{QStringLiteral("%1%2.%3").arg(side ? "D" : "L").arg(node).arg(rowId), stamp(),
                                 random.bounded(4) == 0, rowId};
                    inserts[side] << (
                         QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, "
                                        "Origine_Modif, Deleted) values (%1, %2, -2, '%3', %4, %5, %6)")
                             .arg(rowId).arg(node).arg(row.name).arg(row.stamp).arg(side ? 0 : 1).arg(row.deleted));
                    (side ? devicePlans : localPlans)[node].push_back(row);
                }
            }
        }
        // One transaction per file for all inserts.
        exec(local, "begin;" + inserts[0].join(u';') + ";commit");
        exec(device, "begin;" + inserts[1].join(u';') + ";commit");

        SyncReviewList list;
        int count = 0;
        ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);

        // The same decisions as the model's.
        std::map<QString, int> expected;
        for (int kind : kinds) {
            for (qint64 id = 1; id <= 30; ++id) {
                const auto l = localRows[kind].find(id);
                const auto d = deviceRows[kind].find(id);
                const int action = modelDecision(l == localRows[kind].end() ? nullptr : &l->second,
                                                 d == deviceRows[kind].end() ? nullptr : &d->second, true);
                if (action >= 0)
                    expected[QStringLiteral("%1:%2").arg(kind).arg(id)] = action;
            }
        }
        for (int node = 1; node <= 20; ++node) {
            const int action = modelDecision(newest(localPlans, node), newest(devicePlans, node), false);
            if (action >= 0)
                expected[QStringLiteral("7:%1").arg(node)] = action;
        }
        std::map<QString, int> listed;
        std::map<QString, int> chosen;
        for (int r = 0; r < list.Count(); ++r) {
            SyncItem *item = list.Item(r);
            if (!item || item->kind == CBdD::TableProjectChilds)
                continue;
            QString key;
            if (item->kind == CBdD::TableForecast) {
                // A plan's key comes from its title: "L12.37" loses the side letter to give
                // "12.37", and the part before the dot gives node 12.
                const QString name = item->localId != -1 ? list.At(r).local.name : list.At(r).device.name;
                key = QStringLiteral("7:%1").arg(name.mid(1).section(u'.', 0, 0));
            } else {
                key = QStringLiteral("%1:%2").arg(item->kind).arg(std::max(item->localId, item->deviceId));
            }
            listed[key] = item->action;
            // The user's choice, among the allowed actions.
            std::vector<int> choices;
            // The three actions are tried by value, and one of those allowed is drawn as the
            // user's choice.
            for (int a : {0, 1, 2}) {
                if (allowed(*item, a))
                    choices.push_back(a);
            }
            item->action = choices[random.bounded(int(choices.size()))];
            chosen[key] = item->action;
        }
        // Both the set of listed rows and each suggested action must match the model's.
        EXPECT_EQ(listed, expected);
        // The count from compare equals the number of decisions the model expects.
        EXPECT_EQ(count, int(expected.size()));

        RecordingSteps steps;
        ASSERT_TRUE(merge(list, steps));

        // Every row is the winner's; none is lost but by a deletion.
        for (int kind : kinds) {
            std::map<qint64, QString> want, have;
            for (qint64 id = 1; id <= 30; ++id) {
                const auto c = chosen.find(QStringLiteral("%1:%2").arg(kind).arg(id));
                const auto d = deviceRows[kind].find(id);
                // No decision, or TakeDevice, leaves the device's row as it was, or no row at all.
                if (c == chosen.end() || c->second == SyncItem::TakeDevice) {
                    if (d != deviceRows[kind].end())
                        want[id] = d->second.name + (d->second.deleted ? "/1" : "/0");
                } else if (c->second == SyncItem::Delete && isRecord(kind)) {
                    const auto l = localRows[kind].find(id);
                    const ModelRow *here = l == localRows[kind].end() ? nullptr : &l->second;
                    const ModelRow *there = d == deviceRows[kind].end() ? nullptr : &d->second;
                    // The same rule as the first test: a deleted side wins, otherwise the newer
                    // one. On equal stamps here->stamp > there->stamp is false, so the device's
                    // row is kept.
                    const bool fromLocal = here && (!there || (here->deleted != there->deleted
                                                                   ? here->deleted
                                                                   : here->stamp > there->stamp));
                    want[id] = (fromLocal ? here : there)->name + "/1";
                } else if (c->second == SyncItem::KeepLocal) {
                    want[id] = localRows[kind][id].name + "/0";
                }
            }
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.OpenReadOnly(device), 0);
            // Plans are not among these kinds, so only Title or Nom is needed.
            const QString name = kind == CBdD::TableTaches || kind == CBdD::TableFavoris ? "Title" : "Nom";
            SQLite::MyTablePtr rows =
                db.Query(QStringLiteral("select Id, %1, Deleted from %2").arg(name, CBdD::TableName(kind)));
            ASSERT_TRUE(rows);
            for (int r = 0; r < rows->rowCount(); ++r)
                have[rows->GetInt64At(r, 0)] = rows->GetCell(r, 1) + "/" + rows->GetCell(r, 2);
            EXPECT_EQ(have, want) << "kind " << kind;
        }
        std::map<int, QStringList> wantPlans, havePlans;
        for (int node = 1; node <= 20; ++node) {
            const auto c = chosen.find(QStringLiteral("7:%1").arg(node));
            QStringList titles;
            // Plans: no decision or TakeDevice keeps every device row of the node. KeepLocal keeps
            // only the local newest row. Delete keeps none.
            if (c == chosen.end() || c->second == SyncItem::TakeDevice) {
                for (const ModelRow &row : devicePlans[node])
                    titles << row.name;
            } else if (c->second == SyncItem::KeepLocal) {
                titles << newest(localPlans, node)->name;
            }
            // Sorted to match the read-back, which the query orders by title.
            titles.sort();
            if (!titles.isEmpty())
                wantPlans[node] = titles;
        }
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.OpenReadOnly(device), 0);
        SQLite::MyTablePtr plans = db.Query(u"select IdProject, Title from Forecast order by Title");
        ASSERT_TRUE(plans);
        for (int r = 0; r < plans->rowCount(); ++r)
            havePlans[plans->GetIntAt(r, 0)] << plans->GetCell(r, 1);
        EXPECT_EQ(havePlans, wantPlans);

        // The file must still pass SQLite's own integrity check after all these writes.
        EXPECT_EQ(SqliteShell::Rows(device, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }
}
