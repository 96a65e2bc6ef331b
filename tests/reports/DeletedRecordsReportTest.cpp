// A report over entries booked to a project, an activity and a rate deleted
// since: the real build from a database file of the test's own (the records
// deleted as the program deletes them, the store read as the program reads
// it), its grouping, the grid and a CSV export. The entries are shown and
// grouped under the deleted records' names, marked as deleted, never with
// the entries that have none.
#include "BuildReportData.h"
#include "CAnnulation.h"
#include "CReportGrid.h"
#include "CReportModel.h"
#include "CReportPrintLayout.h"
#include "CsvReadBack.h"
#include "Formatter.h"
#include "ReportCsvExport.h"
#include "ReportFixture.h"
#include "TestFolders.h"
#include "tReportDefinition.h"

#include <QApplication>

#include <map>

using Platform::Formatter;

namespace {

class DeletedRecordsReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.SetLocale(QLocale(QLocale::French, QLocale::France));
        CAppData::SetConfiguration(&config);
        CAppData::SetProjectStore(&store);
        CAppData::SetAnnulation(&history);
        Platform::Clock::setFixedNow(At(2024, 3, 4, 10));
        path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
        CAppData::SetCurrentDatabasePath(path);

        client = saveProject(QStringLiteral("Client"), -1);
        site = saveProject(QStringLiteral("Chantier"), client);
        internal = saveProject(QStringLiteral("Interne"), -1);
        travel = save(&CBdD::SaveActivity, QStringLiteral("Déplacement"));
        advice = save(&CBdD::SaveActivity, QStringLiteral("Conseil"));
        expert = save(&CBdD::SaveRate, QStringLiteral("Expert"), 90.0f);
        standard = save(&CBdD::SaveRate, QStringLiteral("Standard"), 60.0f);
        // Minutes on Friday 1 March 2024 from 8:00 on, one entry after the
        // other: 120 on a deleted activity and rate, 60 on a deleted
        // project, 30 on nothing, 60 on live records, 15 on the deleted
        // activity alone, 45 on an activity no row has.
        put(1, 120, client, travel, expert);
        put(2, 60, site, advice, standard);
        put(3, 30, internal, -1, -1);
        put(4, 60, client, advice, standard);
        put(5, 15, -1, travel, -1);
        put(6, 45, internal, 999, -1);
        {
            CBdD db;
            ASSERT_TRUE(db.DeleteProject(site));
            ASSERT_TRUE(db.DeleteActivity(travel));
            ASSERT_TRUE(db.DeleteRate(expert));
            db.LoadActivities(nullptr, nullptr, true, QString());
            db.LoadRates(nullptr, nullptr);
            db.LoadProjects(-1, nullptr);
        }
        definition.Type = 2;
        definition.Periode = 0;
        definition.Detail = false;
        definition.Projets.clear();
        definition.Activites.clear();
        definition.SetDefaultColumns(definition.Columns);
    }
    void TearDown() override
    {
        CBdD::CloseSharedConnection();
        CAppData::Clear();
        Platform::Clock::reset();
    }

    static int saveProject(const QString &name, int parent)
    {
        tElement e;
        e.Nom = name;
        e.Parent = parent;
        EXPECT_TRUE(CBdD().SaveProject(&e, nullptr));
        return e.Id;
    }
    static int save(bool (CBdD::*saveRecord)(tElement &), const QString &name, float value = 0.0f)
    {
        tElement e;
        e.Nom = name;
        e.Valeur = value;
        CBdD db;
        EXPECT_TRUE((db.*saveRecord)(e));
        return e.Id;
    }
    void put(int id, int minutes, int project, int activity, int rate)
    {
        CBdD db;
        ASSERT_EQ(db.Execute(Formatter::sprintf(
                      u"insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, Deleted, "
                      u"Title, Notes) values (%d, %I64d, %I64d, %d, %d, 0, %d, 0, '', '')",
                      {id, next, next + minutes * 60, project, activity, rate})),
                  0);
        next += minutes * 60;
    }

    void build()
    {
        const tReportBuildResult result =
            BuildReportData(definition, path, std::make_shared<tReportSnapshot>(tReportSnapshot::Take(&store)),
                            model, nullptr);
        ASSERT_TRUE(result.Ok);
    }
    // The group rows below `parent` as "name=minutes", in their order.
    QStringList groups(const CTreeItem *parent) const
    {
        QStringList out;
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const CTreeItem *row = parent->Child(i);
            if (const tReportGroupLine *g = row->Item().GroupLineOf())
                out << QStringLiteral("%1=%2").arg(model.GetCellText(0, row, false, true)).arg(g->Duree / 60);
        }
        return out;
    }
    int column(int kind) const
    {
        for (int c = 0; c < model.ColumnCount(); ++c)
            if (model.Columns()[size_t(c)].Kind == kind)
                return c;
        return -1;
    }

    CConfiguration config;
    CProjectStore store;
    CAnnulation history;
    QString path;
    qint64 next = At(2024, 3, 1, 8);
    int client = -1, site = -1, internal = -1;
    int travel = -1, advice = -1;
    int expert = -1, standard = -1;
    tReportDefinition definition;
    CReportModel model;
};

} // namespace

// By activity and by project: a deleted record's entries make a group of
// its own under its marked name; those without one (or with an id no row
// has) stay in the unnamed group.
TEST_F(DeletedRecordsReportTest, DeletedRecordsGroupUnderTheirOwnNames)
{
    struct Case
    {
        const char *what;
        std::array<int, 5> levels;
        QStringList top;
        QStringList belowFirst; // the groups below the first top group
    };
    const Case cases[] = {
        {"by activity",
         {4, -1, -1, -1, -1},
         {"=75", "Conseil=120", "Déplacement (activité supprimée)=135"},
         {}},
        {"by project",
         {3, -1, -1, -1, -1},
         {"Client=240", "Interne=75", "=15"},
         {"Chantier (projet supprimé)=60"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        definition.Grp = c.levels;
        model.SetFullReset(true);
        build();
        const CTreeItem *total = model.TotalRow();
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->Item().GroupLineOf()->Duree, 330 * 60);
        EXPECT_EQ(groups(total), c.top);
        ASSERT_GT(total->ChildCount(), 0);
        EXPECT_EQ(groups(total->Child(0)), c.belowFirst);
    }
}

// The lines of the detail: the names of each entry's records and the cost
// at its deleted rate, which keeps its value.
TEST_F(DeletedRecordsReportTest, TheDetailNamesTheRecordsAndCostsTheDeletedRate)
{
    definition.Grp = {-1, -1, -1, -1, -1};
    definition.Detail = true;
    for (int kind : {1, 2, 6, 7, 11, 15})
        definition.Columns.ShowKind(kind);
    build();
    struct Line
    {
        QString project, activity, rate, fullName;
        double cost;
    };
    std::map<int, Line> lines;
    const CTreeItem *total = model.TotalRow();
    for (int i = 0; i < total->ChildCount(); ++i) {
        const CTreeItem *row = total->Child(i);
        const tReportEntry *e = row->Item().EntryOf();
        ASSERT_NE(e, nullptr);
        tReportCellValue cost;
        ASSERT_TRUE(model.GetCellValue(column(7), row, cost));
        lines[e->Id] = {model.GetCellText(column(1), row, false, true), model.GetCellText(column(2), row, false, true),
                        model.GetCellText(column(15), row, false, true), model.GetCellText(column(11), row, false, true),
                        cost.Value};
    }
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1].activity, QStringLiteral("Déplacement (activité supprimée)"));
    EXPECT_EQ(lines[1].rate, QStringLiteral("Expert (taux supprimé)"));
    EXPECT_DOUBLE_EQ(lines[1].cost, 180.0);
    EXPECT_EQ(lines[2].project, QStringLiteral("Chantier (projet supprimé)"));
    EXPECT_EQ(lines[2].fullName, QStringLiteral("Client / Chantier (projet supprimé)"));
    EXPECT_EQ(lines[2].rate, QStringLiteral("Standard"));
    EXPECT_DOUBLE_EQ(lines[2].cost, 60.0);
    EXPECT_EQ(lines[4].project, QStringLiteral("Client"));
    EXPECT_EQ(lines[4].activity, QStringLiteral("Conseil"));
    EXPECT_EQ(lines[5].activity, QStringLiteral("Déplacement (activité supprimée)"));
    EXPECT_EQ(lines[6].rate, QString());
    EXPECT_DOUBLE_EQ(total->Item().GroupLineOf()->Cout, 180.0 + 60.0 + 60.0);
}

// A report filtered on a project, a sub-project or an activity keeps their
// entries once they are deleted, with the hours and amounts the database
// holds for them, grouped under their marked names; a list that names
// "none" does not take a deleted record's entries for its own. A report
// on a client and its sub-projects counts the same before and after one
// of them is deleted.
TEST_F(DeletedRecordsReportTest, AFilterKeepsTheEntriesOfTheDeletedRecordsItNames)
{
    // What the database holds for the entries booked to `condition`: the
    // minutes and the amount at each entry's rate, deleted or not.
    const auto held = [](const QString &condition) {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(QStringLiteral(
            "select sum(Fin-Debut)/60, sum((Fin-Debut)*ifnull(TauxHoraire.Valeur,0)/3600.0) from Taches "
            "left join TauxHoraire on TauxHoraire.Id=Taches.IdTauxHoraire where Taches.Deleted=0 and %1")
                                            .arg(condition));
        EXPECT_TRUE(t.hasRows());
        return t.hasRows()
                   ? QStringLiteral("%1 min, %2").arg(t->GetCell(0, 0).toInt()).arg(t->GetCell(0, 1).toDouble())
                   : QString();
    };
    const auto shown = [this] {
        const tReportGroupLine *total = model.TotalRow()->Item().GroupLineOf();
        return QStringLiteral("%1 min, %2").arg(total->Duree / 60).arg(total->Cout);
    };
    const QString clientAndSite = Formatter::sprintf(u"(%d,%d)", {client, site});
    struct Case
    {
        const char *what;
        int level;
        QString projects, activities;
        QStringList groups;
        QString condition; // the same entries in the database, where it can say
    };
    const Case cases[] = {
        {"the client and its deleted sub-project", 3, clientAndSite, QString(),
         {"Client=240"}, QStringLiteral("IdProjet in %1").arg(clientAndSite)},
        {"the deleted sub-project alone", 3, Formatter::sprintf(u"(%d)", {site}), QString(),
         {"Chantier (projet supprimé)=60"}, QStringLiteral("IdProjet=%1").arg(site)},
        {"the deleted activity", 4, QString(), Formatter::sprintf(u"(%d)", {travel}),
         {"Déplacement (activité supprimée)=135"}, QStringLiteral("IdActivite=%1").arg(travel)},
        {"the deleted activity on the client", 4, clientAndSite, Formatter::sprintf(u"(%d)", {travel}),
         {"Déplacement (activité supprimée)=120"},
         QStringLiteral("IdActivite=%1 and IdProjet in %2").arg(travel).arg(clientAndSite)},
        {"a live project alone", 3, Formatter::sprintf(u"(%d)", {client}), QString(), {"Client=180"},
         QStringLiteral("IdProjet=%1").arg(client)},
        // "None" holds the entries without a record, or with one no row
        // has, and no deleted record's.
        {"no project", 3, Formatter::sprintf(u"(%d,-1)", {internal}), QString(), {"Interne=75", "=15"},
         QString()},
        {"no activity", 4, QString(), QStringLiteral("(-1)"), {"=75"}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        definition.Grp = {c.level, -1, -1, -1, -1};
        definition.Projets = c.projects;
        definition.Activites = c.activities;
        model.SetFullReset(true);
        build();
        EXPECT_EQ(groups(model.TotalRow()), c.groups);
        if (!c.condition.isEmpty()) {
            EXPECT_EQ(shown(), held(c.condition));
        }
    }
    // The deleted sub-project's group, below its client.
    definition.Grp = {3, -1, -1, -1, -1};
    definition.Projets = clientAndSite;
    definition.Activites.clear();
    model.SetFullReset(true);
    build();
    ASSERT_EQ(model.TotalRow()->ChildCount(), 1);
    EXPECT_EQ(groups(model.TotalRow()->Child(0)), (QStringList{"Chantier (projet supprimé)=60"}));
    EXPECT_EQ(shown(), QStringLiteral("240 min, 300"));

    // The same report before the sub-project was deleted counted the same.
    {
        CBdD db;
        ASSERT_EQ(db.Execute(Formatter::sprintf(u"update Projets set Deleted=0 where Id=%d", {site})), 0);
        db.LoadProjects(-1, nullptr);
    }
    model.SetFullReset(true);
    build();
    EXPECT_EQ(groups(model.TotalRow()->Child(0)), (QStringList{"Chantier=60"}));
    EXPECT_EQ(shown(), QStringLiteral("240 min, 300"));
}

// A cross table by activity: the deleted activity is a column of its own.
TEST_F(DeletedRecordsReportTest, ACrossTableHasAColumnForADeletedActivity)
{
    definition.Type = 3;
    definition.Grp_Col = 4;
    definition.Grp = {3, -1, -1, -1, -1};
    build();
    const QStringList captions = model.GetColumnCaptions();
    EXPECT_TRUE(captions.contains(QStringLiteral("Déplacement (activité supprimée)"))) << captions.join(u'|').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Conseil")));
}

// What the grid shows, the printed lines and a CSV export write come from
// the same cells.
TEST_F(DeletedRecordsReportTest, TheGridThePrintAndTheCsvExportShowTheMarkedNames)
{
    definition.Grp = {4, -1, -1, -1, -1};
    definition.Detail = true;
    build();
    CReportGrid grid;
    grid.SetDefinition(&definition);
    grid.SetModel(&model);
    grid.RelabelColumns();
    grid.resize(700, 400);
    grid.show();
    QApplication::processEvents();
    QStringList shown;
    for (int r = 0; r < grid.RowCount(); ++r)
        if (grid.Item(r)->Item().GroupLineOf())
            shown << model.GetCellText(0, grid.Item(r), false, true);
    EXPECT_TRUE(shown.contains(QStringLiteral("Déplacement (activité supprimée)"))) << shown.join(u'|').toStdString();

    CReportPrintLayout layout;
    layout.BuildPrintLines(model);
    QStringList printed;
    for (const CReportPrintLayout::tLine &line : layout.Lines())
        printed << layout.LineTexts(line).value(0);
    EXPECT_TRUE(printed.contains(QStringLiteral("Déplacement (activité supprimée)"))) << printed.join(u'|').toStdString();

    const QString csv = TestFolders::file(QStringLiteral("report.csv"));
    ASSERT_TRUE(ReportCsvExport::Write(model, csv, 1, QStringLiteral(";")));
    QStringList firstCells;
    for (const QStringList &row : CsvReadBack::read(csv, QStringLiteral(";")))
        if (!row.isEmpty())
            firstCells << row.front();
    EXPECT_TRUE(firstCells.contains(QStringLiteral("Déplacement (activité supprimée)")))
        << firstCells.join(u'|').toStdString();
}
