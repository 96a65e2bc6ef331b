/*
 * Checks CBdD's comparison of the local database with a device's copy, and how the result reads in
 * a SyncReviewList. Each test fills the local and device files with exec and insertRow, runs
 * compare, and checks the rows listed, their order, the names and stamps each side shows, the
 * decisions and the count added to the caller's. List rows are group rows or element rows, and an
 * element row points to a SyncItem holding each side's id (-1 when absent), the deleted flags and
 * the action. Later tests show that unusable copies are refused without being read or written,
 * that cancel and failures get distinct outcomes, and that merge applies a changed decision.
 */
#include "SyncPair.h"

#include "ProgressDlgShared.h"

#include <QFile>
#include <limits>

namespace {

class SyncCompareTest : public SyncPair
{
};

} // namespace

TEST_F(SyncCompareTest, EachSideAbsentLiveOrDeletedAtEachAge)
{
    // The same case table is inserted for every kind, each case i using id 100 + i.
    insertCases();
    SyncReviewList list;
    // The count starts at 7 to show that compare adds to it instead of resetting it.
    int count = 7;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);

    int listed = 0;
    for (int kind : CaseKinds) {
        for (int i = 0; i < int(std::size(Cases)); ++i) {
            const Case &c = Cases[i];
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", case " << i);
            // A plan only the device has stays there without a decision.
            const int action = kind == CBdD::TableForecast && c.local == Absent ? -1 : c.action;
            const SyncReviewList::Row *found = nullptr;
            for (const SyncReviewList::Row &row : list) {
                // A row is found by either side's id, because the absent side holds -1.
                if (!row.isGroup && row.kind == kind
                    && (row.item->localId == 100 + i || row.item->deviceId == 100 + i))
                    found = &row;
            }
            // A negative action means the case must not be listed at all.
            if (action < 0) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            ++listed;
            ASSERT_NE(found, nullptr);
            const SyncItem &item = *found->item;
            EXPECT_EQ(item.action, action);
            EXPECT_EQ(item.localId, c.local == Absent ? -1 : 100 + i);
            EXPECT_EQ(item.deviceId, c.device == Absent ? -1 : 100 + i);
            EXPECT_EQ(item.localDeleted, c.local == Deleted ? 1 : 0);
            EXPECT_EQ(item.deviceDeleted, c.device == Deleted ? 1 : 0);
            // Each side shows its own name and stamp, or nothing at all.
            EXPECT_EQ(found->local.present, c.local != Absent);
            EXPECT_EQ(found->device.present, c.device != Absent);
            if (c.local != Absent) {
                EXPECT_EQ(found->local.name, QStringLiteral("L%1").arg(i));
                // The local stamp is the fixture's Before for an older case and After otherwise,
                // formatted by the same formats compare was given.
                EXPECT_EQ(found->local.modified, formats.FormatDate(c.age == Older ? Before : After, false, true));
            } else {
                EXPECT_TRUE(found->local.name.isNull() && found->local.modified.isNull());
            }
            if (c.device != Absent) {
                EXPECT_EQ(found->device.name, QStringLiteral("D%1").arg(i));
            }
        }
    }
    // The count is added to what the caller had.
    EXPECT_EQ(count, 7 + listed);
}

TEST_F(SyncCompareTest, GroupsInTheirOrderEachClosedByItsLastRow)
{
    // Time entries come last, in the order of their start.
    exec(device, insertRow(CBdD::TableTaches, 9, "late", 50, false));
    // The second statement moves entry 10's start to 1, so it sorts before entry 9 though it was
    // inserted after it.
    exec(device, insertRow(CBdD::TableTaches, 10, "early", 50, false) + QStringLiteral(";update Taches set Debut=1 where Id=10"));
    exec(local, insertRow(CBdD::TableFavoris, 4, "fav", 50, false));
    exec(local, insertRow(CBdD::TableForecast, 3, "plan", 50, false));
    exec(local, insertRow(CBdD::TableTauxHoraire, 2, "rate", 50, false));
    exec(device, insertRow(CBdD::TableActivites, 5, "activity", 50, false));
    // A project order only on the local side, which gives kind 9's group row.
    exec(local, QStringLiteral("insert into ProjectChilds (IdProject, Childs) values (-1, ';32;')"));
    exec(local, insertRow(CBdD::TableProjets, 32, "a", 50, false));
    exec(local, insertRow(CBdD::TableProjets, 35, "b", 50, false));

    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    QStringList rows;
    for (const SyncReviewList::Row &row : list)
        rows << QStringLiteral("%1%2/%3").arg(row.isGroup ? "G" : "E").arg(row.kind).arg(row.image);
    // Kind 9's group has no element rows under it, and the two time entries come last, with
    // "early" first.
    EXPECT_EQ(rows, QStringList({"G1/0", "E1/4", "E1/5", "G9/0", "G2/1", "E2/5", "G3/2", "E3/5", "G7/0", "E7/5",
                                 "G5/3", "E5/5", "G4/3", "E4/4", "E4/5"}));
    EXPECT_EQ(list.At(13).device.name, QStringLiteral("early"));
    // Eight element rows plus the project order's single decision give 9.
    EXPECT_EQ(count, 9); // the project order's one decision included

    // The project order's group row is its own fixed decision.
    const SyncItem *order = list.Item(3);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->kind, 9);
    EXPECT_EQ(order->deviceId, 0);
    EXPECT_EQ(order->localId, -1);
    EXPECT_EQ(order->action, SyncItem::KeepLocal);
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(SyncReviewList::GroupTextId(9), 633);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(SyncCompareTest, ProjectOrderIsOneDecisionWhateverDiffers)
{
    // Each values text is one (IdProject, Childs) row of ProjectChilds.
    const struct
    {
        const char *what;
        QStringList local;
        QStringList device;
        bool listed;
    } cases[] = {
        {"the same lists", {"(-1, ';32;;35;')", "(32, ';A31;')"}, {"(32, ';A31;')", "(-1, ';32;;35;')"}, false},
        {"a list only here", {"(-1, ';32;')", "(32, ';A31;')"}, {"(-1, ';32;')"}, true},
        {"a list only on the device", {"(-1, ';32;')"}, {"(-1, ';32;')", "(35, ';38;')"}, true},
        {"one list differs", {"(-1, ';32;;35;')", "(32, ';A31;')"}, {"(-1, ';35;;32;')", "(32, ';A31;')"}, true},
        {"a NULL list against a list", {"(-1, NULL)"}, {"(-1, ';32;')"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        exec(local, QStringLiteral("delete from ProjectChilds"));
        exec(device, QStringLiteral("delete from ProjectChilds"));
        for (const QString &values : c.local)
            exec(local, "insert into ProjectChilds (IdProject, Childs) values " + values);
        for (const QString &values : c.device)
            exec(device, "insert into ProjectChilds (IdProject, Childs) values " + values);
        SyncReviewList list;
        int count = 0;
        ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
        // However many lists differ, the project order counts as one decision or none.
        EXPECT_EQ(count, c.listed ? 1 : 0);
        EXPECT_EQ(list.Count(), c.listed ? 1 : 0);
    }
}

TEST_F(SyncCompareTest, PlansAreMatchedByTheirNodeNotByRowNumber)
{
    // Row 5 is node 40 here and node 41 on the device: after a
    // synchronisation each side numbered its next plan alike.
    exec(local, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) "
                               "values (5, 40, -2, 'here', 100, 0)"));
    exec(device, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) "
                                "values (5, 41, -2, 'there', 90, 0)"));
    // Node (42, 31) is row 3 here and row 9 on the device.
    exec(local, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) "
                               "values (3, 42, 31, 'mine', 100, 0)"));
    exec(device, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) "
                                "values (9, 42, 31, 'theirs', 200, 0)"));
    // Node 43 has three rows on the device: its newest (row 12) counts.
    exec(local, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) "
                               "values (20, 43, -2, 'ours', 150, 0)"));
    exec(device, QStringLiteral("insert into Forecast (rowid, IdProject, IdActivity, Title, Date_Modif, Deleted) "
                                "values (11, 43, -2, 'old', 100, 0), (12, 43, -2, 'new', 300, 0), "
                                "(13, 43, -2, 'older', 120, 1)"));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    // Node 41 lives only on the device and stays there: no decision.
    EXPECT_EQ(decisions(list), QStringList({"7:9:3:0", "7:12:20:0", "7:-1:5:2"}));
    // The node's device side shows row 12, stamped 300. The older rows are ignored, and so is row
    // 13, which is deleted and stamped 120.
    EXPECT_EQ(list.At(2).device.name, QStringLiteral("new"));
}

TEST_F(SyncCompareTest, UntitledElementsAreNamedByTheirOwnSide)
{
    // The same ids name other projects and activities on each side.
    for (const QString &path : {local, device}) {
        // Each side names its projects and activities differently, so every name below shows which
        // side it came from.
        const QString p = path == local ? "Ici" : "Là";
        exec(path, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Deleted) values "
                                  "(32, '%1 haut', -1, 1, 0), (35, '%1 bas', 32, 1, 0)").arg(p));
        exec(path, QStringLiteral("insert into Activites (Id, Nom, Date_Modif, Deleted) values (31, '%1 act', 1, 0)")
                       .arg(p));
    }
    // A NULL title, an empty one, and a plan whose ancestors loop.
    exec(local, QStringLiteral("insert into Taches (Id, Debut, IdProjet, IdActivite, Title, Date_Modif, Deleted) "
                               "values (101, 5, 35, 31, NULL, 20, 0)"));
    exec(device, QStringLiteral("insert into Taches (Id, Debut, IdProjet, IdActivite, Title, Date_Modif, Deleted) "
                                "values (101, 5, 35, 31, '', 10, 0)"));
    // A favourite only on the device, naming activity 99, which neither side has.
    exec(device, QStringLiteral("insert into Favoris (Id, IdProject, IdActivite, Title, Date_Modif, Deleted) "
                                "values (7, 32, 99, NULL, 10, 0)"));
    exec(local, QStringLiteral("insert into Forecast (IdProject, IdActivity, Title, Date_Modif, Deleted) "
                               "values (35, 31, NULL, 20, 0)"));
    exec(device, QStringLiteral("insert into Forecast (IdProject, IdActivity, Title, Date_Modif, Deleted) "
                                "values (35, 31, '', 10, 0), (36, -2, '', 30, 0)"));
    exec(local, QStringLiteral("insert into Forecast (IdProject, IdActivity, Title, Date_Modif, Deleted) "
                               "values (36, -2, '', 10, 0)"));
    exec(local, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Deleted) values "
                               "(36, 'boucle', 37, 1, 0), (37, 'retour', 36, 1, 0)"));
    exec(device, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Deleted) values "
                                "(36, 'boucle', 37, 1, 0), (37, 'retour', 36, 1, 0)"));

    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    QStringList names;
    for (const SyncReviewList::Row &row : list) {
        if (!row.isGroup)
            names << row.device.name + " | " + row.local.name;
    }
    // Plans come first, named by the project path joined with " / " and then the activity. The
    // looping pair stops after each of its projects once. The device-only favourite shows an empty
    // activity and an empty local side. The entry shows only its own project and activity, joined
    // with " - ".
    EXPECT_EQ(names, QStringList({
                         "Là haut / Là bas / Là act | Ici haut / Ici bas / Ici act",
                         "retour / boucle | retour / boucle",
                         "Là haut -  | ",
                         "Là bas - Là act | Ici bas - Ici act",
                     }));
}

// An untitled entry is named by its project and activity as each side has
// them: a deleted one by its name marked as deleted.
TEST_F(SyncCompareTest, UntitledEntriesNameDeletedRecordsAsDeleted)
{
    for (const QString &path : {local, device}) {
        const int deleted = path == local ? 1 : 0;
        // Only the local side has the project and the activity marked deleted, so only its name
        // carries the deleted marks.
        exec(path, QStringLiteral("insert into Projets (Id, Nom, Parent, Date_Modif, Deleted) values "
                                  "(32, 'Chantier', -1, 1, %1)")
                       .arg(deleted));
        exec(path, QStringLiteral("insert into Activites (Id, Nom, Date_Modif, Deleted) values (31, 'Déplacement', 1, %1)")
                       .arg(deleted));
    }
    exec(local, QStringLiteral("insert into Taches (Id, Debut, IdProjet, IdActivite, Title, Date_Modif, Deleted) "
                               "values (101, 5, 32, 31, NULL, 20, 0)"));
    exec(device, QStringLiteral("insert into Taches (Id, Debut, IdProjet, IdActivite, Title, Date_Modif, Deleted) "
                                "values (101, 5, 32, 31, '', 10, 0)"));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    QStringList names;
    for (const SyncReviewList::Row &row : list) {
        if (!row.isGroup && row.kind == CBdD::TableTaches)
            names << row.device.name + " | " + row.local.name;
    }
    EXPECT_EQ(names, QStringList({"Chantier - Déplacement | Chantier (projet supprimé) - Déplacement (activité supprimée)"}));
}

TEST_F(SyncCompareTest, RefusedCopiesAreNeitherReadNorWritten)
{
    // A large row gives the sound copy enough bytes for the cut-short case to drop its last 100.
    exec(device, insertRow(CBdD::TableTaches, 5, QString(5000, u'x'), 10, false));
    const QByteArray sound = TestFolders::readFile(device);
    const struct
    {
        const char *what;
        QString sql; // made on a sound copy
        QByteArray bytes; // or the copy's whole contents
    } cases[] = {
        {"a trigger", "create trigger T after delete on Taches begin delete from Projets; end", {}},
        {"a view", "create view V as select * from Projets", {}},
        {"a column missing", "alter table Favoris drop column Ordre", {}},
        {"a table missing", "drop table NextRowId", {}},
        {"an older version", "update Infos set Value='1' where Name='VersionDB'", {}},
        {"a later version", "update Infos set Value='3' where Name='VersionDB'", {}},
        {"a text file", {}, "Ceci n'est pas une base de données.\n"},
        {"an empty file", {}, QByteArray("")},
        {"a copy cut short", {}, sound.left(sound.size() - 100)},
    };
    exec(local, insertRow(CBdD::TableProjets, 32, "p", 10, false));
    // Hashes of both files are taken before each compare, to show that a refused copy is neither
    // read into a change nor written.
    const QByteArray localBefore = hash(local);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The copy is removed first, so each case starts from nothing at the device's path.
        QFile::remove(device);
        if (c.sql.isEmpty()) {
            // The raw bytes replace the whole copy: a text file, an empty file, or the sound copy
            // cut short.
            TestFolders::writeFile(QStringLiteral("work/Ppc.sdb"), c.bytes);
        } else {
            makeDatabase(QStringLiteral("work/Ppc.sdb"));
            exec(device, c.sql);
        }
        const QByteArray deviceBefore = hash(device);
        SyncReviewList list;
        int count = 0;
        EXPECT_EQ(compare(list, count), CBdD::CompareOutcome::CopyRefused);
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(count, 0);
        // The refused copy keeps its bytes, and the local file keeps its own.
        EXPECT_EQ(hash(device), deviceBefore);
        EXPECT_EQ(hash(local), localBefore);
    }
    QFile::remove(device);
    SyncReviewList list;
    int count = 0;
    // With no copy at all the comparison is also refused, and no file is made in its place.
    EXPECT_EQ(compare(list, count), CBdD::CompareOutcome::CopyRefused);
    EXPECT_FALSE(QFileInfo::exists(device));
}

TEST_F(SyncCompareTest, CopyInAFolderWithAQuote)
{
    // A folder name containing a single quote, for the comparison's handling of the copy's path.
    const QString quoted = makeDatabase(QStringLiteral("O'Brien/Ppc.sdb"));
    exec(quoted, insertRow(CBdD::TableProjets, 32, "p", 10, false));
    SyncReviewList list;
    int count = 0;
    // The local database is opened read-only for the comparison.
    CBdD db(local, CBdD::ReadOnly);
    EXPECT_EQ(db.CompareDatabases(quoted, list, nullptr, count, formats), CBdD::CompareOutcome::Compared);
    EXPECT_EQ(decisions(list), QStringList({"1:32:-1:0"}));
}

TEST_F(SyncCompareTest, FailuresAndCancelAreToldApart)
{
    exec(local, insertRow(CBdD::TableProjets, 32, "p", 10, false));
    {
        // Cancelled before it starts: incomplete, not compared.
        ProgressDlgShared job([](ProgressDlgShared &) -> quint8 { return 1; }, nullptr);
        job.SetCancelled(true);
        SyncReviewList list;
        int count = 0;
        EXPECT_EQ(compare(list, count, &job), CBdD::CompareOutcome::Cancelled);
        EXPECT_EQ(count, 0);
    }
    {
        // No local database.
        SyncReviewList list;
        int count = 0;
        // Opening read-only a file in a folder that does not exist fails, and leaves the folder
        // uncreated.
        CBdD missing(TestFolders::file("none/Zarvo.sdb"), CBdD::ReadOnly);
        EXPECT_EQ(missing.CompareDatabases(device, list, nullptr, count, formats), CBdD::CompareOutcome::Failed);
        EXPECT_FALSE(QFileInfo::exists(TestFolders::file("none")));
    }
    {
        // A local table the comparison reads is gone: the tables before it
        // were compared, the failure is told.
        exec(local, QStringLiteral("drop table Favoris"));
        SyncReviewList list;
        int count = 0;
        EXPECT_EQ(compare(list, count), CBdD::CompareOutcome::Failed);
    }
}

TEST_F(SyncCompareTest, StampsOfAnyValueFromTheDevice)
{
    // Stamps the device may hold: the 64-bit limits, a negative value,
    // a text, NULL.
    exec(local, QStringLiteral("insert into Projets (Id, Nom, Date_Modif, Deleted) values "
                               "(1, 'a', 5, 0), (2, 'b', 5, 0), (3, 'c', 5, 0), (4, 'd', 5, 0), (5, 'e', NULL, 0)"));
    exec(device, QStringLiteral("insert into Projets (Id, Nom, Date_Modif, Deleted) values "
                                "(1, 'a', 9223372036854775807, 0), (2, 'b', -9223372036854775808, 0), "
                                "(3, 'c', '5 o''clock', 0), (4, 'd', NULL, 0), (5, 'e', 0, 0)"));
    // A row number beyond 32 bits stays itself.
    exec(device, insertRow(CBdD::TableProjets, 1099511627776, "far", 5, false));
    SyncReviewList list;
    int count = 0;
    ASSERT_EQ(compare(list, count), CBdD::CompareOutcome::Compared);
    // A text reads as its leading number, NULL as 0.
    EXPECT_EQ(decisions(list), QStringList({"1:1099511627776:-1:0", "1:1:1:0", "1:2:2:2", "1:4:4:2"}));
    // A stamp beyond the calendar shows no date.
    EXPECT_TRUE(list.At(2).device.modified.isEmpty());
    EXPECT_FALSE(list.At(3).local.modified.isEmpty());
    // Deleting it marks that row deleted and no other (a project stays,
    // marked, until the purge finds nothing names it).
    list.Item(1)->action = SyncItem::Delete;
    // 2^40's low 32 bits are all zero, so this row 0 is the one that would be marked if the id
    // were cut to 32 bits.
    exec(device, insertRow(CBdD::TableProjets, 0, "zero", 5, false));
    RecordingSteps steps;
    ASSERT_TRUE(merge(list, steps));
    // Only the far row is marked deleted, and it stays in the table, while every other row keeps
    // Deleted 0.
    EXPECT_EQ(cell(device, "select group_concat(Id || ':' || Deleted) from (select * from Projets order by Id)"),
              "0:0,1:0,2:0,3:0,4:0,5:0,1099511627776:1");
}
