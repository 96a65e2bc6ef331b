/*
 * Turns each rate step into and from the "kept;made;since" Value of an Infos row, reads those rows
 * in the order they were written, and follows the steps from a rate to the one that stands in its
 * place at a given moment.
 */
#include "RateSuccessions.h"

#include "Formatter.h"

#include <QSet>

QString RateSuccessions::Format(const tStep &step)
{
    return Platform::Formatter::sprintf(u"%d;%d;%I64d", {step.kept, step.made, step.since});
}

QString RateSuccessions::ReadSql()
{
    return Platform::Formatter::sprintf(u"select Value from Infos where Name='%s' order by rowid", {InfoName});
}

std::optional<RateSuccessions::tStep> RateSuccessions::Parse(QStringView value)
{
    const QList<QStringView> parts = value.split(u';');
    if (parts.size() != 3)
        return std::nullopt;
    bool keptOk = false;
    bool madeOk = false;
    bool sinceOk = false;
    tStep step;
    step.kept = parts[0].trimmed().toInt(&keptOk);
    step.made = parts[1].trimmed().toInt(&madeOk);
    step.since = parts[2].trimmed().toLongLong(&sinceOk);
    // Refuses any part that is not a whole number, any id of zero or below, and a rate made in
    // place of itself, such as "4;4;0".
    if (!keptOk || !madeOk || !sinceOk || step.kept <= 0 || step.made <= 0 || step.kept == step.made)
        return std::nullopt;
    return step;
}

int RateSuccessions::InPlaceOf(int rateId, qint64 at, const std::function<Row(int)> &row) const
{
    if (rateId <= 0 || m_steps.empty())
        return rateId;
    const auto rowOf = [&row](int id) { return row ? row(id) : Row::Live; };
    int standing = rateId;
    int walked = rateId;
    QSet<int> met{rateId};
    for (;;) {
        // The latest word on this rate at that moment; of two made in the
        // same second, the one written last.
        const tStep *latest = nullptr;
        for (const tStep &step : m_steps) {
            // With >=, a later step of the same second wins over an earlier one, because m_steps
            // keeps the rowid order that ReadSql gives.
            if (step.kept == walked && step.since <= at && (!latest || step.since >= latest->since))
                latest = &step;
        }
        // The met set ends a loop: with 3→5 and 5→3, a walk from 3 stops on coming back to 3 and
        // keeps 5.
        if (!latest || met.contains(latest->made))
            return standing;
        const Row made = rowOf(latest->made);
        if (made == Row::None)
            return standing;
        walked = latest->made;
        met.insert(walked);
        // A deleted rate moves the walk on without standing. For 3→5 (deleted)→7 (live) the result
        // is 7; if 7 had no row, it would be 3.
        if (made == Row::Live)
            standing = walked;
    }
}
