// The project-tracking grid over a database of the test's own in which an
// activity was deleted while entries still name it: the grid read as the
// program reads it, its rows, their names and their worked time.
#include "CAnnulation.h"
#include "CForecastGridCtrl.h"
#include "Formatter.h"
#include "ImageList.h"
#include "PlanningFixture.h"
#include "TestFolders.h"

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
