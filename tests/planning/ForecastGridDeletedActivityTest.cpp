// The project-tracking grid over a database of the test's own in which an
// activity or a project was deleted while entries still name it: the grid
// read as the program reads it, its rows, their names and their worked
// time.
#include "CAnnulation.h"
#include "CForecastGridCtrl.h"
#include "Formatter.h"
#include "ImageList.h"
#include "PlanningFixture.h"
#include "TestFolders.h"
#include "Texts.h"
#include "tCurrentEntry.h"

#include <memory>

using Platform::Formatter;

namespace {

class ForecastGridDeletedActivityTest : public PlanningFixture
{
protected:
    void SetUp() override
    {
        PlanningFixture::SetUp();
        config.showActivities = true;
        CAppData::SetAnnulation(&history);
        CAppData::SetCurrentDatabasePath(TestFolders::tempDb(QStringLiteral("Zarvo.sdb")));
    }
    void TearDown() override
    {
        grid.reset();
        PlanningFixture::TearDown();
    }

    static int saveProject(const QString &name, int parent)
    {
        tElement e;
        e.Nom = name;
        e.Parent = parent;
        EXPECT_TRUE(CBdD().SaveProject(&e, nullptr));
        return e.Id;
    }
    static int saveActivity(const QString &name)
    {
        tElement e;
        e.Nom = name;
        EXPECT_TRUE(CBdD().SaveActivity(e));
        return e.Id;
    }
    // An entry of `minutes` ended before the fixed now.
    void put(int project, int activity, int minutes)
    {
        start -= 2 * 3600;
        ASSERT_EQ(CBdD().Execute(Formatter::sprintf(
                      u"insert into Taches (Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, Deleted, "
                      u"Date_Modif) values (%I64d, %I64d, %d, %d, 0, -1, 0, %I64d)",
                      {start, start + minutes * 60, project, activity, now - 60})),
                  0);
    }
    // The store read as the program reads it after a change.
    static void load()
    {
        CBdD db;
        db.LoadActivities(nullptr, nullptr, true, QString());
        db.LoadRates(nullptr, nullptr);
        db.LoadProjects(-1, nullptr);
        db.InitForecast(true);
    }
    void makeGrid()
    {
        grid = std::make_unique<CForecastGridCtrl>(nullptr, &store);
        ForecastGridModel::tData &data = grid->Model().Data();
        data.reloadProjects = [] { load(); };
        data.readForecastChanges = [] { return CBdD().InitForecast(false); };
        data.computeForecast = [] { return tForecastRun(); };
        data.realTime = [] { return false; };
        data.readUserSettings = [](QStringList &) { return false; };
        data.writeUserSettings = [](const QStringList &, const QStringList &) { return true; };
        grid->SetSmallImageList(&images);
        grid->resize(700, 300);
        grid->LoadColumns();
        grid->show();
        grid->Refresh(true, true, false, true);
    }
    // Every row as "name=worked" (the worked time column as shown).
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < grid->RowCount(); ++r)
            out << grid->GetCellText(0, grid->Item(r)) + u'=' + grid->GetCellText(11, grid->Item(r));
        return out;
    }
    QString worked(int minutes) const { return config.FormatDurationInDays(minutes * 60, false); }

    CAnnulation history;
    qint64 start = now;
    ImageList images{16};
    std::unique_ptr<CForecastGridCtrl> grid;
};

} // namespace

// A deleted activity whose entries count in a project's total has its row,
// named as deleted, so that the project's rows add up to its total, in the
// project and in its sub-project alike. An activity no row holds any more
// counts on the project itself, as none does.
TEST_F(ForecastGridDeletedActivityTest, ADeletedActivityKeepsItsRowAndTheRowsAddUp)
{
    const int site = saveProject(QStringLiteral("Chantier"), -1);
    const int annex = saveProject(QStringLiteral("Annexe"), site);
    const int study = saveActivity(QStringLiteral("Étude"));
    const int travel = saveActivity(QStringLiteral("Déplacement"));
    put(site, study, 60);
    put(site, travel, 90);
    put(site, travel, 45);
    put(annex, travel, 30);
    put(annex, study, 15);
    ASSERT_TRUE(CBdD().DeleteActivity(travel));
    load();
    makeGrid();

    const QString deleted = QStringLiteral("Déplacement (activité supprimée)");
    const QStringList shown = rows();
    EXPECT_TRUE(shown.contains(QStringLiteral("Chantier=") + worked(240))) << shown.join(u" | ").toStdString();
    EXPECT_TRUE(shown.contains(deleted + u'=' + worked(135))) << shown.join(u" | ").toStdString();
    EXPECT_TRUE(shown.contains(deleted + u'=' + worked(30))) << shown.join(u" | ").toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Annexe=") + worked(45))) << shown.join(u" | ").toStdString();

    // A deleted activity's row shows no status ("En cours" would say work
    // goes on there); a live one's with work done shows it.
    for (int r = 1; r < grid->RowCount(); ++r) {
        const QString name = grid->GetCellText(0, grid->Item(r));
        SCOPED_TRACE(name.toStdString());
        if (name == deleted) {
            EXPECT_EQ(grid->GetCellText(3, grid->Item(r)), QString());
        } else if (name == QStringLiteral("Étude")) {
            EXPECT_EQ(grid->GetCellText(3, grid->Item(r)), QStringLiteral("En cours"));
        }
    }

    // Each project's rows add up to its total, to the second.
    for (int r = 1; r < grid->RowCount(); ++r) {
        const CProject *node = grid->RowNode(r);
        if (node->IsActivity() || node->Children().empty())
            continue;
        SCOPED_TRACE(node->GetName().toStdString());
        qint64 rows = 0;
        for (const CProject *child : node->Children())
            rows += child->GetDoneWork(true);
        EXPECT_EQ(rows, node->GetDoneWork(true));
        EXPECT_EQ(node->Forecast().TotalTaches, 0) << "nothing left on the project itself";
    }

    // Entries whose activity no row holds count on their project, as none.
    ASSERT_EQ(CBdD().Execute(Formatter::sprintf(u"delete from Activites where Id=%d", {travel})), 0);
    put(annex, 999, 10);
    load();
    grid->Refresh(true, false, false, true);
    const QStringList after = rows();
    EXPECT_FALSE(after.join(u'|').contains(deleted)) << after.join(u" | ").toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Annexe=") + worked(55))) << after.join(u" | ").toStdString();
    EXPECT_EQ(store.GetNode(annex)->Forecast().TotalTaches, 40 * 60);
}

// A deleted project whose entries count has its row, named as deleted,
// where it lay: a sub-project below its live parent (whose figures hold its
// time, as they did before it was deleted), its own deleted sub-project
// below it, a top-level one at the top. Every row's children add up to it,
// the top-level rows to the total row, and nothing is left on the top
// itself. A running entry counts on its row too, and one of no project in
// the total row, as its finished entries do. Once nothing counts on a
// deleted project's row any more, the row goes.
TEST_F(ForecastGridDeletedActivityTest, ADeletedProjectHasItsRowWhereItsEntriesCount)
{
    const int client = saveProject(QStringLiteral("Client"), -1);
    const int site = saveProject(QStringLiteral("Chantier"), client);
    const int audit = saveProject(QStringLiteral("Audit"), client);
    const int phase = saveProject(QStringLiteral("Phase 1"), audit);
    const int old = saveProject(QStringLiteral("Ancien"), -1);
    const int study = saveActivity(QStringLiteral("Étude"));
    put(client, study, 60);
    put(site, study, 30);
    put(audit, study, 90);
    put(phase, study, 15);
    put(old, -1, 45);
    ASSERT_TRUE(CBdD().DeleteProject(audit));
    ASSERT_TRUE(CBdD().DeleteProject(old));
    load();
    makeGrid();

    const QStringList shown = rows();
    const auto has = [&shown](const QString &row) {
        return shown.contains(row) ? ::testing::AssertionSuccess()
                                   : ::testing::AssertionFailure() << shown.join(u" | ").toStdString();
    };
    EXPECT_TRUE(has(Platform::Texts::get(146) + u'=' + worked(240)));
    EXPECT_TRUE(has(QStringLiteral("Client=") + worked(195)));
    EXPECT_TRUE(has(QStringLiteral("Audit (projet supprimé)=") + worked(105)));
    EXPECT_TRUE(has(QStringLiteral("Phase 1 (projet supprimé)=") + worked(15)));
    EXPECT_TRUE(has(QStringLiteral("Ancien (projet supprimé)=") + worked(45)));

    // Where the rows stand.
    const auto parentOf = [this](int projectId) {
        const int row = grid->Model().FindRow(projectId);
        const ForecastGridModel::CTreeItem *item = grid->Item(row);
        return item && item->parent ? item->parent->projectId : -99;
    };
    EXPECT_EQ(parentOf(audit), client);
    EXPECT_EQ(parentOf(phase), audit);
    EXPECT_EQ(parentOf(old), -1);
    EXPECT_TRUE(grid->Item(grid->Model().FindRow(old))->parent == grid->Model().Root());
    // Its rows show no status: no work is planned on them, and "En cours"
    // or "En attente" would say otherwise.
    for (int id : {audit, phase, old})
        EXPECT_EQ(grid->GetCellText(3, grid->Item(grid->Model().FindRow(id))), QString()) << id;
    EXPECT_FALSE(grid->GetCellText(3, grid->Item(grid->Model().FindRow(client))).isEmpty());

    // Every row's children add up to it, to the second, and the total row's
    // rows to the total.
    const auto addsUp = [](const ForecastGridModel::CTreeItem *item) {
        qint64 sum = 0;
        for (const auto &child : item->children)
            sum += child->node->GetDoneWork(true);
        return sum;
    };
    for (int r = 0; r < grid->RowCount(); ++r) {
        const ForecastGridModel::CTreeItem *item = grid->Item(r);
        if (item->children.empty())
            continue;
        SCOPED_TRACE(grid->GetCellText(0, item).toStdString());
        EXPECT_EQ(addsUp(item), item->node->GetDoneWork(true));
        EXPECT_EQ(item->node->Forecast().TotalTaches, 0) << "nothing left on the row itself";
    }

    // A running entry on the deleted project counts on its activity's row;
    // one of no project in the total row.
    store.Context().runningFlag = 1;
    store.Context().runningProject = audit;
    store.Context().runningActivity = study;
    store.Context().runningSeconds = 600;
    const auto shownNow = [this](int projectId) {
        return grid->GetCellText(11, grid->Item(grid->Model().FindRow(projectId)));
    };
    EXPECT_EQ(shownNow(audit), worked(115));
    EXPECT_EQ(shownNow(client), worked(205));
    EXPECT_EQ(grid->GetCellText(11, grid->Item(0)), worked(250));
    store.Context().runningProject = -1;
    store.Context().runningActivity = -1;
    EXPECT_EQ(shownNow(audit), worked(105));
    EXPECT_EQ(grid->GetCellText(11, grid->Item(0)), worked(250));
    store.Context().runningFlag = -1;
    // The application's running entry, read as the program reads it, keeps
    // its deleted project.
    {
        tCurrentEntry current;
        CAppData::SetCurrentEntry(&current);
        ASSERT_EQ(CBdD().Execute(Formatter::sprintf(
                      u"insert into Taches (Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, Deleted, "
                      u"Date_Modif) values (%I64d, 0, %d, %d, 0, -1, 0, %I64d)",
                      {now - 600, audit, study, now - 60})),
                  0);
        ASSERT_TRUE(CBdD().RefreshCurrentEntry());
        EXPECT_EQ(current.Entry.IdProjet, audit);
        EXPECT_EQ(current.Entry.IdActivite, study);
        EXPECT_EQ(shownNow(audit), worked(115));
        EXPECT_EQ(grid->GetCellText(11, grid->Item(0)), worked(250));
        CAppData::SetCurrentEntry(nullptr);
    }

    // The old project's entry deleted: its row goes at the next refresh.
    ASSERT_EQ(CBdD().Execute(Formatter::sprintf(u"update Taches set Deleted=1, Date_Modif=%I64d where IdProjet=%d",
                                                {now, old})),
              0);
    grid->Refresh(false, false, false, true);
    EXPECT_EQ(grid->Model().FindRow(old), -1);
    EXPECT_EQ(store.GetDeletedNode(old), nullptr);
    EXPECT_EQ(grid->GetCellText(11, grid->Item(0)), worked(195));
    EXPECT_GE(grid->Model().FindRow(audit), 0);
}
