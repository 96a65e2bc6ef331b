// The steps of rates made in place of others: kept with the rate made,
// followed by the starts that copy a past entry's rate, and carried
// between files so that no step names a rate a file lacks.
#include "CBdD.h"

#include "CDataChangedNotifier.h"
#include "Clock.h"
#include "Formatter.h"
#include "IntParse.h"
#include "QuoteSql.h"
#include "RateSuccessions.h"
#include "tElement.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>
#include <optional>

using Platform::Formatter;

// Adds `r` as a new rate and moves every live project, activity and favourite row that uses
// `keptId` onto it. It then records the step, all inside one BeginWrite/EndWrite pair. `ok`
// carries the first failure forward, so each later step is skipped once one fails.
bool CBdD::SaveSuccessorRate(int keptId, tElement &r)
{
    if (!BeginWrite())
        return false;
    // InsertRate signals failure with -1, which leaves `ok` false and skips the loops below.
    const int id = InsertRate(r);
    bool ok = id != -1;
    // Deleted rows keep the rate they had: whatever brings one back brings
    // it back as it was.
    for (int table : {TableProjets, TableActivites, TableFavoris}) {
        if (!ok)
            break;
        const QString name = TableName(table);
        SQLite::MyTablePtr t = ReadRows(
            Formatter::sprintf(u"select Id from %s where Deleted=0 and IdTauxHoraire=%d", {name, keptId}));
        // A failed read stops the work. The row loop tests `ok` first, so a null `t` is never
        // dereferenced.
        ok = bool(t);
        for (int row = 0; ok && row < t->rowCount(); ++row) {
            const int rowId = Platform::wtoi(t->GetCellView(row, 0));
            // UpdateRow reports success as 0; any other value ends both loops.
            ok = UpdateRow(table, rowId,
                           Formatter::sprintf(u"update %s set IdTauxHoraire=%d where Id=%d", {name, id, rowId}))
                 == 0;
        }
    }
    // The step is kept for the starts that copy the kept rate from a past
    // entry; its undo goes with the rest.
    if (ok) {
        // The quoted value is built once and used in both the insert and its undo, so the delete
        // matches exactly the row inserted.
        const QString value = QuoteSql(RateSuccessions::Format({keptId, id, Platform::Clock::now()}));
        ok = ExecuteWithUndo(Formatter::sprintf(u"insert into Infos (Name, Value) values ('%s','%s')",
                                                {RateSuccessions::InfoName, value}),
                             Formatter::sprintf(u"delete from Infos where Name='%s' and Value='%s'",
                                                {RateSuccessions::InfoName, value}))
             == 0;
    }
    // `r.Id`, the window notices and the backup all follow only a write that EndWrite accepted. On
    // failure, `r` keeps its old Id.
    if (!EndWrite(ok))
        return false;
    r.Id = id;
    NotifyWindows(CDataChangedNotifier::ProjectTree, 0);
    NotifyWindows(CDataChangedNotifier::Activities, 0);
    RunBackupAfterWrite();
    return true;
}

// Appends to `steps` without clearing it, and skips rows that do not parse. It returns false only
// when the file is closed or the read fails.
bool CBdD::ReadRateSuccessions(RateSuccessions &steps)
{
    if (!IsOpen())
        return false;
    SQLite::MyTablePtr t = ReadRows(RateSuccessions::ReadSql());
    if (!t)
        return false;
    for (int row = 0; row < t->rowCount(); ++row) {
        if (const std::optional<RateSuccessions::tStep> step = RateSuccessions::Parse(t->GetCellView(row, 0)))
            steps.Add(*step);
    }
    return true;
}

// Falls back to `rateId` unchanged when the id is 0 or negative, the file is closed, or no steps
// can be read. It does the same when the rate table cannot be read. Otherwise
// RateSuccessions::InPlaceOf chooses, given each rate's state.
int CBdD::RateInPlaceOf(int rateId, qint64 at)
{
    if (rateId <= 0 || !IsOpen())
        return rateId;
    RateSuccessions steps;
    if (!ReadRateSuccessions(steps) || steps.IsEmpty())
        return rateId;
    // Only a live rate is booked: a rate made in place of another and
    // deleted since, or purged from the file, leaves the kept one standing.
    SQLite::MyTablePtr t = ReadRows(u"select Id, ifnull(Deleted,0) from TauxHoraire");
    if (!t)
        return rateId;
    // `ifnull` makes a NULL Deleted count as live. An id absent from the table maps to Row::None
    // in the lambda below.
    QHash<int, RateSuccessions::Row> rates;
    for (int row = 0; row < t->rowCount(); ++row)
        rates.insert(Platform::wtoi(t->GetCellView(row, 0)),
                     Platform::wtoi(t->GetCellView(row, 1)) != 0 ? RateSuccessions::Row::Deleted
                                                                 : RateSuccessions::Row::Live);
    return steps.InPlaceOf(rateId, at,
                           [&rates](int id) { return rates.value(id, RateSuccessions::Row::None); });
}

// Returns the identity when there is nothing to follow. Otherwise it returns a function that
// caches each answer for the fixed `at`. Copies of the function share one cache. Each miss calls
// RateInPlaceOf, which rereads the steps and the rate table. The function holds `this` and must
// not outlive it.
std::function<int(int)> CBdD::RateFollower(qint64 at)
{
    RateSuccessions steps;
    if (!IsOpen() || !ReadRateSuccessions(steps) || steps.IsEmpty())
        return [](int rateId) { return rateId; };
    auto known = std::make_shared<QHash<int, int>>();
    return [this, at, known](int rateId) {
        auto it = known->constFind(rateId);
        if (it == known->constEnd())
            it = known->insert(rateId, RateInPlaceOf(rateId, at));
        return it.value();
    };
}

namespace {

// The ids of every row of TauxHoraire in `db`, deleted ones included;
// nothing when the read failed.
std::optional<QSet<int>> rateIds(SQLite::CmyDataBase &db)
{
    // A null table or a nonzero last code both count as a failed read.
    SQLite::MyTablePtr t = db.Query(u"select Id from TauxHoraire where Id is not null");
    if (!t || db.GetLastCode() != 0)
        return std::nullopt;
    QSet<int> ids;
    for (int row = 0; row < t->rowCount(); ++row)
        ids.insert(Platform::wtoi(t->GetCellView(row, 0)));
    return ids;
}

bool namesBoth(const QSet<int> &rates, const RateSuccessions::tStep &step)
{
    return rates.contains(step.kept) && rates.contains(step.made);
}

} // namespace

// Copies each step of `from` into `to` unless `to` already holds the same text, or either rate is
// missing in either file. It then drops the steps of `to` that name an absent rate. This last pass
// runs even when `from` has none.
bool CBdD::CarryRateSuccessions(SQLite::CmyDataBase &from, SQLite::CmyDataBase &to)
{
    SQLite::MyTablePtr ours = from.Query(RateSuccessions::ReadSql());
    if (!ours || from.GetLastCode() != 0)
        return false;
    if (ours->rowCount() > 0) {
        const std::optional<QSet<int>> ourRates = rateIds(from);
        const std::optional<QSet<int>> theirRates = rateIds(to);
        SQLite::MyTablePtr theirs = to.Query(RateSuccessions::ReadSql());
        if (!ourRates || !theirRates || !theirs || to.GetLastCode() != 0)
            return false;
        QSet<QString> present;
        for (int row = 0; row < theirs->rowCount(); ++row)
            present.insert(theirs->GetCell(row, 0));
        for (int row = 0; row < ours->rowCount() && to.GetLastCode() == 0; ++row) {
            const QString value = ours->GetCell(row, 0);
            const std::optional<RateSuccessions::tStep> step = RateSuccessions::Parse(value);
            if (present.contains(value) || !step || !namesBoth(*ourRates, *step) || !namesBoth(*theirRates, *step))
                continue;
            // Marking the value as present also stops a step repeated within `from` from being
            // inserted twice.
            present.insert(value);
            to.Execute(Formatter::sprintf(u"insert into Infos (Name, Value) values ('%s','%s')",
                                          {RateSuccessions::InfoName, QuoteSql(value)}));
        }
        if (to.GetLastCode() != 0)
            return false;
    }
    return DropStrayRateSuccessions(to);
}

// Deletes each parsable step whose two rates are not both rows of `db`; unparsable steps stay. For
// example, a step from 5 to 9 in a file holding only rate 5 is deleted.
bool CBdD::DropStrayRateSuccessions(SQLite::CmyDataBase &db)
{
    SQLite::MyTablePtr steps = db.Query(RateSuccessions::ReadSql());
    if (!steps || db.GetLastCode() != 0)
        return false;
    if (steps->rowCount() == 0)
        return true;
    const std::optional<QSet<int>> rates = rateIds(db);
    if (!rates)
        return false;
    for (int row = 0; row < steps->rowCount() && db.GetLastCode() == 0; ++row) {
        const QString value = steps->GetCell(row, 0);
        const std::optional<RateSuccessions::tStep> step = RateSuccessions::Parse(value);
        if (step && !namesBoth(*rates, *step))
            db.Execute(Formatter::sprintf(u"delete from Infos where Name='%s' and Value='%s'",
                                          {RateSuccessions::InfoName, QuoteSql(value)}));
    }
    return db.GetLastCode() == 0;
}

bool CBdD::CarryRateSuccessionsFrom(const QString &path)
{
    if (!IsOpen())
        return false;
    // A missing file leaves nothing to carry, so it counts as success.
    if (!QFileInfo(path).isFile())
        return true;
    SQLite::CmyDataBase source;
    if (source.OpenReadOnly(path) != 0)
        return false;
    // The connection's earlier code is cleared, so the GetLastCode checks in CarryRateSuccessions
    // see only their own failures. It is restored on success; on failure, the new code is left in
    // place.
    const int kept = m_connection->GetLastCode();
    m_connection->SetLastCode(0);
    const bool ok = CarryRateSuccessions(source, *m_connection);
    if (ok)
        m_connection->SetLastCode(kept);
    return ok;
}
