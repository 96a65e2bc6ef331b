// What stopping the running entry costs as the history grows: one, ten and
// forty years of time entries (eleven a day, TenYearsOfEntries.h), with a
// task running since 09:05 on the day after them and a meeting planned
// 11:01-11:59 inside its time. The stop at 12:30 gives way to the meeting:
// the task keeps 09:05-11:01 and 11:59-12:30 becomes an entry of its own.
// Each stop is one write of the database layer (its transaction, undo
// statements and stamps included), the file put back between iterations
// without timing. The connection does not wait for the disk at each
// commit (synchronous off): the flush costs the same at any size and, on a
// shared machine, varies more than the whole of the stop's own work. A stop looks only at the entries that began inside the
// running time or were under way at its start, so forty years must cost
// what one year does.
//
// Argument: years of entries.
#include "BenchFolder.h"
#include "CBdD.h"
#include "Clock.h"
#include "Formatter.h"
#include "LocalTime.h"
#include "TenYearsOfEntries.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <set>

using Platform::Formatter;

namespace {

const QDate StopDay = TenYears::LastDay.addDays(1);
constexpr int RunningId = 9000001;
constexpr int MeetingId = 9000002;

qint64 at(int hour, int minute)
{
    return Platform::LocalTime::atMinute(StopDay, hour * 60 + minute);
}

// The running task and the meeting, added once to the database of `years`.
QString sceneOf(int years)
{
    static std::set<int> made;
    const QString path = TenYears::databasePathOfYears(years);
    if (made.insert(years).second) {
        CBdD db(path);
        const auto insert = [&db](int id, qint64 start, qint64 end, const char16_t *title) {
            db.Execute(Formatter::sprintf(
                u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Date_Modif,"
                u"Origine_Modif,Deleted,Title,Notes) values (%d,%I64d,%I64d,32,31,0,-1,%I64d,1,0,'%s','')",
                {id, start, end, start, title}));
        };
        insert(RunningId, at(9, 5), 0, u"Tâche en cours");
        insert(MeetingId, at(11, 1), at(11, 59), u"Réunion");
    }
    return path;
}

// Back to the task running and the meeting alone on the day: the pieces
// a stop made have the ids this desktop gives, from 100001 on.
void putBack(CBdD &db)
{
    db.Execute(Formatter::sprintf(u"delete from Taches where Id >= 100001 and Id < %d", {RunningId}));
    db.Execute(Formatter::sprintf(u"update Taches set Debut=%I64d, Fin=0 where Id=%d", {at(9, 5), RunningId}));
}

void BM_StopGivingWay(benchmark::State &state)
{
    CBdD db(sceneOf(int(state.range(0))));
    db.Execute(u"PRAGMA synchronous=OFF");
    Platform::Clock::setFixedNow(at(12, 30));
    putBack(db);
    for (auto _ : state) {
        if (!db.StopTimeEntry(RunningId, at(12, 30))) {
            state.SkipWithError("the stop failed");
            break;
        }
        state.PauseTiming();
        putBack(db);
        state.ResumeTiming();
    }
    Platform::Clock::reset();
}
BENCHMARK(BM_StopGivingWay)->Arg(1)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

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
