// What the purge that ends a synchronisation spends deciding which deleted
// projects, activities and rates rows still name, at ten and forty years
// of time entries (eleven a day, TenYearsOfEntries.h): 400 projects with
// their plans, 60 activities, 20 rates and 100 favourites, of which 105
// projects (with their plans), 32 activities and 12 rates deleted. Some of
// those are named by live entries, one project only by the projects below
// it, the rest by nothing. The entries are all live: the purge removes
// the deleted ones before it looks at the records. The file is opened as
// the run opens the merged copy; each iteration purges the plans and the
// three tables of records in a transaction that is then rolled back
// (untimed), so that every iteration finds the same rows. Beside it, the
// same tables purged with no look at what names their rows: what the
// purge cost before it kept records in use, which the check must not
// visibly add to.
//
// Argument: years of entries.
#include "BenchFolder.h"
#include "CBdD.h"
#include "Formatter.h"
#include "TenYearsOfEntries.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <map>

using Platform::Formatter;

namespace {

constexpr int ProjectCount = 400;
constexpr int FirstProject = 32;

// The records added once to a copy of the entries of `years`.
QString sceneOf(int years)
{
    static std::map<int, QString> made;
    const auto found = made.find(years);
    if (found != made.end())
        return found->second;
    const QString path = Bench::folder().path() + QStringLiteral("/purge-%1.sdb").arg(years);
    QFile::remove(path);
    QFile::copy(TenYears::databasePathOfYears(years), path);
    QStringList sql;
    // Projects, the first forty being those the entries name, the others
    // below them; each with its plan.
    for (int k = 0; k < ProjectCount; ++k) {
        const int id = FirstProject + 3 * k;
        const int parent = k < 40 ? -1 : FirstProject + 3 * (k % 40);
        sql << Formatter::sprintf(u"insert into Projets (Id, Nom, Parent, Activity, IdTauxHoraire, Date_Modif, "
                                  u"Origine_Modif, Deleted) values (%d, 'Projet %d', %d, %d, %d, 1500000000, 0, 0)",
                                  {id, k, parent, 31 + 3 * (k % 12), 2 + 3 * (k % 6)});
        sql << Formatter::sprintf(u"insert into Forecast (IdProject, IdActivity, Title, Date_Modif, Origine_Modif, "
                                  u"Deleted) values (%d, -2, '', 1500000000, 0, 0)",
                                  {id});
    }
    // A hundred deleted projects nothing names, with their deleted plans.
    for (int k = 0; k < 100; ++k) {
        const int id = 5000 + 3 * k;
        sql << Formatter::sprintf(u"insert into Projets (Id, Nom, Parent, Activity, IdTauxHoraire, Date_Modif, "
                                  u"Origine_Modif, Deleted) values (%d, 'Supprimé %d', -1, -1, -1, 1500000000, 0, 1)",
                                  {id, k});
        sql << Formatter::sprintf(u"insert into Forecast (IdProject, IdActivity, Title, Date_Modif, Origine_Modif, "
                                  u"Deleted) values (%d, -2, '', 1500000000, 0, 1)",
                                  {id});
    }
    // Four projects the entries name deleted, and a fifth whose entries
    // went to another.
    sql << QStringLiteral("update Projets set Deleted=1 where Id in (32, 35, 38, 41, 44)");
    sql << QStringLiteral("update Taches set IdProjet=47 where IdProjet=44");
    for (int k = 0; k < 60; ++k)
        sql << Formatter::sprintf(u"insert into Activites (Id, Nom, Parent, IdTauxHoraire, Date_Modif, Origine_Modif, "
                                  u"Deleted) values (%d, 'Activité %d', -1, -1, 1500000000, 0, %d)",
                                  {31 + 3 * k, k, k < 2 ? 1 : 0});
    for (int k = 0; k < 30; ++k)
        sql << Formatter::sprintf(u"insert into Activites (Id, Nom, Parent, IdTauxHoraire, Date_Modif, Origine_Modif, "
                                  u"Deleted) values (%d, 'Ancienne %d', -1, -1, 1500000000, 0, 1)",
                                  {3000 + 3 * k, k});
    // Entries booked on six rates.
    sql << QStringLiteral("update Taches set IdTauxHoraire=2 + 3 * (Id % 6), Origine_Modif=0");
    for (int k = 0; k < 20; ++k)
        sql << Formatter::sprintf(u"insert into TauxHoraire (Id, Nom, Valeur, Date_Modif, Origine_Modif, Deleted) "
                                  u"values (%d, 'Taux %d', 50, 1500000000, 0, %d)",
                                  {2 + 3 * k, k, k < 2 ? 1 : 0});
    for (int k = 0; k < 10; ++k)
        sql << Formatter::sprintf(u"insert into TauxHoraire (Id, Nom, Valeur, Date_Modif, Origine_Modif, Deleted) "
                                  u"values (%d, 'Ancien taux %d', 40, 1500000000, 0, 1)",
                                  {2000 + 3 * k, k});
    for (int k = 0; k < 100; ++k)
        sql << Formatter::sprintf(u"insert into Favoris (Id, IdProject, IdActivite, IdTauxHoraire, Title, Ordre, "
                                  u"Date_Modif, Origine_Modif, Deleted) values (%d, %d, %d, %d, '', %d, 1500000000, 0, 0)",
                                  {2 + 3 * k, FirstProject + 3 * (40 + k), 31 + 3 * (k % 60), 2 + 3 * (k % 20), k});
    {
        CBdD db(path);
        db.Connection()->BeginTransaction();
        for (const QString &statement : sql)
            db.Execute(statement);
        if (db.Connection()->GetLastCode() != 0 || !db.Connection()->CommitTransaction())
            qFatal("the benchmark's database could not be built");
    }
    made.emplace(years, path);
    return path;
}

constexpr int PurgedTables[] = {CBdD::TableForecast, CBdD::TableProjets, CBdD::TableActivites,
                                CBdD::TableTauxHoraire};

// The purge of the plans and the records, as the run purges the merged copy.
void BM_PurgeRecordsKeepingThoseInUse(benchmark::State &state)
{
    CBdD db(sceneOf(int(state.range(0))), CBdD::OtherFile);
    if (!db.IsOpen()) {
        state.SkipWithError("the database could not be opened");
        return;
    }
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.Connection()->BeginTransaction();
        state.ResumeTiming();
        bool ok = true;
        for (int table : PurgedTables)
            ok = db.PurgeTable(table) && ok;
        state.PauseTiming();
        SQLite::MyTablePtr left = db.Query(u"select (select count(*) from Projets where Deleted<>0) + "
                                           u"(select count(*) from Activites where Deleted<>0) + "
                                           u"(select count(*) from TauxHoraire where Deleted<>0)");
        kept = left.hasRows() ? left->GetFirstInt() : -1;
        db.Execute(u"rollback");
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the purge failed");
            break;
        }
    }
    state.counters["kept"] = kept;
}
BENCHMARK(BM_PurgeRecordsKeepingThoseInUse)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The same tables with every deleted row removed, whatever names it.
void BM_PurgeRecordsWithoutLooking(benchmark::State &state)
{
    CBdD db(sceneOf(int(state.range(0))), CBdD::OtherFile);
    if (!db.IsOpen()) {
        state.SkipWithError("the database could not be opened");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        db.Connection()->BeginTransaction();
        state.ResumeTiming();
        bool ok = true;
        for (int table : PurgedTables) {
            const QString name = CBdD::TableName(table);
            ok = db.Execute(Formatter::sprintf(u"delete from %s where Deleted<>0", {name})) == 0 && ok;
            ok = db.Execute(Formatter::sprintf(u"update %s set Origine_Modif=0 where Origine_Modif<>0", {name})) == 0
                && ok;
        }
        state.PauseTiming();
        db.Execute(u"rollback");
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the purge failed");
            break;
        }
    }
}
BENCHMARK(BM_PurgeRecordsWithoutLooking)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    Bench::keepEnvironmentInFolder();
    qputenv("TZ", "Europe/Paris");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
