#pragma once
#include <QString>
#include <QtGlobal>

#include <algorithm>

// One time entry as a report reads it (a row of the report's copy of the
// entries): a piece of an entry that runs over several days carries the
// entry's Id with its own Debut and Fin, the times its line shows, also
// where they lie after now. Fin is 0 for the piece of a running entry that
// reaches the present; ids are -1 for none (or for a project or activity
// that no longer exists).
struct tReportEntry
{
    int Id = -1;
    // Of the piece of a running entry, the seconds before the build's
    // present that the entries it ran into hold (a meeting planned inside
    // its time): the line counts without them, as the entry's stop would
    // store it, so that no time counts twice. 0 for any other line.
    int GivenWay = 0;
    qint64 Debut = 0;
    qint64 Fin = 0;
    int IdProjet = -1;
    int IdActivite = -1;
    int IdTauxHoraire = -1;
    bool Facture = false;
    // A piece that ends at its day's 23:59:59 because its entry goes on
    // past that midnight: it counts up to midnight, so that the pieces of
    // an entry add up to the entry's length.
    bool ToMidnight = false;
    QString Title;
    QString Notes;

    // The seconds the line counts when `now` is the present: the time
    // worked, its part before now. The piece of a running entry that
    // reaches the present counts from its start to now, less the time it
    // gave way; an entry planned for later counts nothing until it is under
    // way, and then up to now.
    qint64 Seconds(qint64 now) const
    {
        const qint64 end = Fin != 0 ? std::min(Fin + (ToMidnight ? 1 : 0), now) : now;
        return std::max<qint64>(end - Debut - GivenWay, 0);
    }

    friend bool operator==(const tReportEntry &, const tReportEntry &) = default;
};
