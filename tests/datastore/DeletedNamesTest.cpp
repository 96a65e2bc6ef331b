// A deleted project, activity or rate keeps its name, and the entries
// booked to it show that name marked as deleted: the project store keeps
// the deleted rows it reads with the live ones, and the database layer's
// reads of names mark them the same way. On a database of the test's own,
// the records deleted as the program deletes them.
#include "DeletedName.h"
#include "Formatter.h"
#include "RecordingFillers.h"
#include "TestDatabase.h"
#include "tTimeEntryDetails.h"

using Platform::Formatter;

namespace {

class DeletedNamesTest : public TestDatabase
{
protected:
    void SetUp() override
    {
        TestDatabase::SetUp();
        client = saveProject(QStringLiteral("Client"));
        site = saveProject(QStringLiteral("Chantier"), client);
        phase = saveProject(QStringLiteral("Phase 1"), site);
        old = saveProject(QStringLiteral("Ancien"));
        exec(Formatter::sprintf(u"update Projets set Title='Vieux dossier' where Id=%d", {old}));
        travel = saveActivity(QStringLiteral("Déplacement"));
        advice = saveActivity(QStringLiteral("Conseil"));
        expert = saveRate(QStringLiteral("Expert"));
        standard = saveRate(QStringLiteral("Standard"));
        exec(Formatter::sprintf(u"update TauxHoraire set Valeur=95.5 where Id=%d", {expert}));
        CBdD db;
        // "Chantier" goes with "Phase 1" below it.
        ASSERT_TRUE(db.DeleteProject(site));
        ASSERT_TRUE(db.DeleteProject(old));
        ASSERT_TRUE(db.DeleteActivity(travel));
        ASSERT_TRUE(db.DeleteRate(expert));
    }
    void load()
    {
        reload();
        CBdD().LoadRates(nullptr, nullptr);
    }

    int client = -1, site = -1, phase = -1, old = -1;
    int travel = -1, advice = -1;
    int expert = -1, standard = -1;
};

} // namespace

TEST(DeletedName, TheMarkerOfEachKindAndNothingForNoName)
{
    using DeletedName::Kind;
    EXPECT_EQ(DeletedName::Marked(Kind::Project, QStringLiteral("Chantier")), QStringLiteral("Chantier (projet supprimé)"));
    EXPECT_EQ(DeletedName::Marked(Kind::Activity, QStringLiteral("Déplacement")),
              QStringLiteral("Déplacement (activité supprimée)"));
    EXPECT_EQ(DeletedName::Marked(Kind::Rate, QStringLiteral("Expert")), QStringLiteral("Expert (taux supprimé)"));
    // A name is an argument, never a format.
    EXPECT_EQ(DeletedName::Marked(Kind::Rate, QStringLiteral("100% %s")), QStringLiteral("100% %s (taux supprimé)"));
    EXPECT_EQ(DeletedName::Marked(Kind::Project, QString()), QString());
}

// What an entry shows for each record it may be booked to: live, deleted
// (also below a deleted parent, and by its title), none, or an id no row
// has any more, shown by its kind's marker alone.
TEST_F(DeletedNamesTest, TheStoreNamesWhatEntriesAreBookedTo)
{
    load();
    struct Case
    {
        const char *what;
        int id;
        QString name;     // EntryProjectName without title, or the activity's or rate's
        QString titled;   // EntryProjectName with the title
        QString fullName; // EntryProjectFullName
    };
    const Case projects[] = {
        {"live", client, QStringLiteral("Client"), QStringLiteral("Client"), QStringLiteral("Client")},
        {"deleted below a live one", site, QStringLiteral("Chantier (projet supprimé)"),
         QStringLiteral("Chantier (projet supprimé)"), QStringLiteral("Client / Chantier (projet supprimé)")},
        {"deleted with its parent", phase, QStringLiteral("Phase 1 (projet supprimé)"),
         QStringLiteral("Phase 1 (projet supprimé)"),
         QStringLiteral("Client / Chantier (projet supprimé) / Phase 1 (projet supprimé)")},
        {"deleted, with a title", old, QStringLiteral("Ancien (projet supprimé)"),
         QStringLiteral("Vieux dossier (projet supprimé)"), QStringLiteral("Ancien (projet supprimé)")},
        {"none", -1, QString(), QString(), QString()},
        {"empty cell", 0, QString(), QString(), QString()},
        {"no row", 999, QStringLiteral("(projet supprimé)"), QStringLiteral("(projet supprimé)"),
         QStringLiteral("(projet supprimé)")},
    };
    for (const Case &c : projects) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.EntryProjectName(c.id, false), c.name);
        EXPECT_EQ(store.EntryProjectName(c.id, true), c.titled);
        EXPECT_EQ(store.EntryProjectFullName(c.id), c.fullName);
    }
    const Case activities[] = {
        {"live", advice, QStringLiteral("Conseil"), {}, {}},
        {"deleted", travel, QStringLiteral("Déplacement (activité supprimée)"), {}, {}},
        {"none", -1, QString(), {}, {}},
        {"empty cell", 0, QString(), {}, {}},
        {"no row", 999, QStringLiteral("(activité supprimée)"), {}, {}},
    };
    for (const Case &c : activities) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.EntryActivityName(c.id), c.name);
    }
    const Case rates[] = {
        {"live", standard, QStringLiteral("Standard"), {}, {}},
        {"deleted", expert, QStringLiteral("Expert (taux supprimé)"), {}, {}},
        {"none", -1, QString(), {}, {}},
        {"empty cell", 0, QString(), {}, {}},
        {"no row", 999, QStringLiteral("(taux supprimé)"), {}, {}},
    };
    for (const Case &c : rates) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.EntryRateName(c.id), c.name);
    }
    ASSERT_NE(store.GetDeletedRate(expert), nullptr);
    EXPECT_FLOAT_EQ(store.GetDeletedRate(expert)->Valeur, 95.5f);
}

// The deleted rows stay out of the tree and the lists the windows offer,
// and the store answers from what it read: no read of the file to name an
// entry. A record brought back is live again at the next load.
TEST_F(DeletedNamesTest, DeletedRowsStayApartAndAreReadOncePerLoad)
{
    load();
    EXPECT_EQ(store.GetNode(site), nullptr);
    EXPECT_EQ(store.GetNode(phase), nullptr);
    EXPECT_EQ(store.GetProjectCount(), 1);
    EXPECT_FALSE(store.Activities().contains(travel));
    EXPECT_FALSE(store.Rates().contains(expert));
    EXPECT_EQ(store.GetActivity(travel), nullptr);

    // The file gone from under the store: the names are still there.
    CBdD::CloseSharedConnection();
    CAppData::SetCurrentDatabasePath(QString());
    EXPECT_EQ(store.EntryActivityName(travel), QStringLiteral("Déplacement (activité supprimée)"));
    EXPECT_EQ(store.EntryProjectFullName(phase), QStringLiteral("Client / Chantier (projet supprimé) / Phase 1 (projet supprimé)"));
    CAppData::SetCurrentDatabasePath(path);

    exec(Formatter::sprintf(u"update Activites set Deleted=0 where Id=%d", {travel}));
    load();
    EXPECT_EQ(store.GetDeletedActivity(travel), nullptr);
    EXPECT_EQ(store.EntryActivityName(travel), QStringLiteral("Déplacement"));
    // Emptied with its part.
    store.ClearPart(0);
    EXPECT_TRUE(store.DeletedProjects().isEmpty());
    store.ClearPart(2);
    EXPECT_TRUE(store.DeletedRates().isEmpty());
}

// The database layer's names of an entry's records (the overlap question,
// the synchronisation's details) mark the deleted ones the same way.
TEST_F(DeletedNamesTest, TheDatabaseLayersNamesOfAnEntryMarkDeletedRecords)
{
    struct Case
    {
        const char *what;
        int project, activity, rate;
        QString projectName, activityName, rateText;
    };
    // Without settings registered, amounts have two decimals.
    const Case cases[] = {
        {"live", client, advice, standard, QStringLiteral("Client"), QStringLiteral("Conseil"),
         QStringLiteral("Standard (0.00)")},
        {"deleted", site, travel, expert, QStringLiteral("Chantier (projet supprimé)"),
         QStringLiteral("Déplacement (activité supprimée)"), QStringLiteral("Expert (taux supprimé) (95.50)")},
        {"none", -1, -1, -1, QString(), QString(), QString()},
        {"no row", 999, 998, 997, QStringLiteral("(projet supprimé)"), QStringLiteral("(activité supprimée)"),
         QStringLiteral("(taux supprimé)")},
    };
    int id = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        exec(Formatter::sprintf(u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Date_Modif,"
                                u"Origine_Modif,Deleted,Title,Notes) values (%d,%d,%d,%d,%d,0,%d,1000,1,0,'','')",
                                {id, 1000 * id, 1000 * id + 600, c.project, c.activity, c.rate}));
        CBdD db;
        QString project, activity;
        db.GetElementNames(c.project, c.activity, project, activity);
        EXPECT_EQ(project, c.projectName);
        EXPECT_EQ(activity, c.activityName);
        tTimeEntryDetails details;
        ASSERT_TRUE(db.GetTimeEntryDetails(details, id));
        EXPECT_EQ(details.NomProjet, c.projectName);
        EXPECT_EQ(details.NomActivite, c.activityName);
        EXPECT_EQ(details.Rate, c.rateText);
    }
}

// The task pane's recent combinations, read from the entries, name them as
// the entries do.
TEST_F(DeletedNamesTest, TheRecentCombinationsNameDeletedRecords)
{
    load();
    const struct
    {
        int project, activity;
    } entries[] = {{client, advice}, {phase, travel}, {-1, -1}};
    int id = 0;
    for (const auto &e : entries) {
        ++id;
        exec(Formatter::sprintf(u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Date_Modif,"
                                u"Origine_Modif,Deleted,Title,Notes) values (%d,%d,%d,%d,%d,0,-1,1000,1,0,'','')",
                                {id, 1000 * id, 1000 * id + 600, e.project, e.activity}));
    }
    RecordingTree tree;
    store.FillHistoryTree(tree, nullptr, true);
    QStringList texts;
    for (const auto &item : tree.top.children)
        texts << item->text;
    EXPECT_EQ(texts, (QStringList{" - ",
                                  "Client / Chantier (projet supprimé) / Phase 1 (projet supprimé) - Déplacement "
                                  "(activité supprimée)",
                                  "Client - Conseil"}));
}

// What a favourite or a recent combination names that is deleted: the
// store's answer (from memory, for the lists) and the database's (read at a
// start) agree, a record gone from the file altogether included.
TEST_F(DeletedNamesTest, WhatACombinationNamesThatIsDeletedIsToldByNameOrAsGone)
{
    load();
    using DeletedName::Kind;
    const struct
    {
        const char *what;
        int project, activity, rate;
        std::vector<tDeletedRecord> expected;
        QString sentences;
    } cases[] = {
        {"all live", client, advice, standard, {}, QString()},
        {"none at all, or NULL", -1, 0, -1, {}, QString()},
        {"a deleted project", phase, advice, standard, {{Kind::Project, phase, QStringLiteral("Phase 1")}},
         QStringLiteral("Le projet « Phase 1 » a été supprimé.")},
        {"each kind deleted",
         old,
         travel,
         expert,
         {{Kind::Project, old, QStringLiteral("Ancien")},
          {Kind::Activity, travel, QStringLiteral("Déplacement")},
          {Kind::Rate, expert, QStringLiteral("Expert")}},
         QStringLiteral("Le projet « Ancien » a été supprimé.\nL'activité « Déplacement » a été supprimée.\n"
                        "Le taux horaire « Expert » a été supprimé.")},
        {"gone from the file",
         999,
         998,
         997,
         {{Kind::Project, 999, QString()}, {Kind::Activity, 998, QString()}, {Kind::Rate, 997, QString()}},
         QStringLiteral("Son projet a été supprimé.\nSon activité a été supprimée.\nSon taux horaire a été supprimé.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.DeletedRecordsOf(c.project, c.activity, c.rate), c.expected);
        std::vector<tDeletedRecord> read{{Kind::Rate, 1, QStringLiteral("left over")}};
        ASSERT_TRUE(CBdD().ReadDeletedRecords(c.project, c.activity, c.rate, read));
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(tDeletedRecord::Sentences(read), c.sentences);
    }
    const tDeletedRecord gone{Kind::Activity, 998, QString()};
    EXPECT_EQ(gone.MarkedName(), QStringLiteral("(activité supprimée)"));
    // A read that fails is no answer.
    exec(QStringLiteral("alter table Activites rename to Ailleurs"));
    std::vector<tDeletedRecord> read{{Kind::Rate, 1, QString()}};
    EXPECT_FALSE(CBdD().ReadDeletedRecords(client, advice, standard, read));
    EXPECT_TRUE(read.empty());
}

// The favourites and the recent combinations name their deleted records,
// marked, in every order of the task pane, whether the text shows the
// record (an untitled favourite shows its project and activity) or not (a
// title, a deleted rate, a project the tree no longer holds).
TEST_F(DeletedNamesTest, FavouritesAndRecentCombinationsShowTheirDeletedRecordsMarked)
{
    load();
    CBdD db;
    int id = -1;
    ASSERT_EQ(db.AddFavorite(-1, old, advice, standard, QString(), &id), CBdD::FavoriteDone);
    ASSERT_EQ(db.AddFavorite(-1, client, travel, expert, QStringLiteral("Visite"), &id), CBdD::FavoriteDone);
    ASSERT_EQ(db.AddFavorite(-1, client, 998, standard, QString(), &id), CBdD::FavoriteDone);
    ASSERT_EQ(db.AddFavorite(-1, client, advice, standard, QStringLiteral("En service"), &id), CBdD::FavoriteDone);
    const auto texts = [](const RecordedItem &parent) {
        QStringList out;
        const std::function<void(const RecordedItem &, int)> walk = [&](const RecordedItem &item, int depth) {
            for (const auto &child : item.children) {
                out << QString(depth * 2, u' ') + child->text;
                walk(*child, depth + 1);
            }
        };
        walk(parent, 0);
        return out;
    };
    // Each order, the last used first where it counts.
    const struct
    {
        int order;
        QStringList expected;
    } orders[] = {
        {CBdD::FavoritesByUse,
         {"En service", "Client - (activité supprimée)", "Visite - Déplacement (activité supprimée) - Expert (taux supprimé)",
          "Ancien (projet supprimé) - Conseil"}},
        {CBdD::FavoritesByActivity,
         {"<Activité non définie>", "  Client - (activité supprimée)", "Conseil", "  En service",
          "  Ancien (projet supprimé)", "Déplacement (activité supprimée)", "  Visite - Expert (taux supprimé)"}},
        {CBdD::FavoritesByProject,
         {"Conseil - Ancien (projet supprimé)", "Client", "  (activité supprimée)", "  En service",
          "  Visite - Déplacement (activité supprimée) - Expert (taux supprimé)"}},
    };
    for (const auto &o : orders) {
        SCOPED_TRACE(o.order);
        RecordingTree tree;
        qint64 stamp = 0;
        ASSERT_TRUE(db.LoadFavorites(tree, nullptr, true, o.order, stamp));
        EXPECT_EQ(texts(tree.top), o.expected);
    }

    // The recent combinations name a deleted rate, and what is gone.
    const struct
    {
        int project, activity, rate;
    } entries[] = {{client, advice, expert}, {999, 998, 997}};
    int entry = 0;
    for (const auto &e : entries) {
        ++entry;
        exec(Formatter::sprintf(u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Date_Modif,"
                                u"Origine_Modif,Deleted,Title,Notes) values (%d,%d,%d,%d,%d,0,%d,1000,1,0,'','')",
                                {entry, 1000 * entry, 1000 * entry + 600, e.project, e.activity, e.rate}));
    }
    RecordingTree history;
    store.FillHistoryTree(history, nullptr, true);
    EXPECT_EQ(texts(history.top), (QStringList{"(projet supprimé) - (activité supprimée) - (taux supprimé)",
                                               "Client - Conseil - Expert (taux supprimé)"}));
}
