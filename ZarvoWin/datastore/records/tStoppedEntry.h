#pragma once
#include <QtGlobal>

// What a stop wrote for one running entry: enough to take it up again as
// the stop left it (a wake shortly after a standby), and to tell that
// nothing touched it since.
struct tStoppedEntry
{
    // The entry's row.
    int Id = -1;
    // The row holding its last stretch: the entry's own row, or the part
    // after the last meeting it gave way to.
    int LastPiece = -1;
    // That stretch's end as the stop wrote it (a deleted entry's: its
    // start). 0 names an entry the stop left running (it could not end
    // then): nothing to take up, and no start made since.
    qint64 LastEnd = 0;
    // Date_Modif of that row as the stop left it; 0 when not known (a
    // record written before the stop), then its end alone tells.
    qint64 Stamp = 0;
    // The entry had no time of its own (the entries begun inside its time
    // took it all): the stop deleted its row, LastPiece is that row.
    bool Deleted = false;

    friend bool operator==(const tStoppedEntry &, const tStoppedEntry &) = default;
};
