#pragma once
#include <QByteArrayView>
#include <QSet>
#include <QtGlobal>

#include <climits>

// The ids this desktop allocates (column Pc of NextRowId, 3 apart) lie in
// ranges of a fixed size. The file of a computer that takes a device's
// whole database copy gets a range of its own, far from those of the other
// computers on that device: both then make their rows under ids of their
// own, and a synchronisation never pairs two different rows as one.
// Range 0 holds the seeds: a file that never took a copy stays there. A
// range keeps the residue modulo 3 of every origin (its size is a multiple
// of 3), so the device's and the server's ids never meet a desktop's.
class IdRanges
{
public:
    // 5 million ids of one origin per range.
    static constexpr qint64 Size = 15000000;
    static_assert(Size % 3 == 0, "a range keeps each origin's residue");
    // The last range that lies wholly below the largest id a row may take.
    static constexpr int Last = int(INT_MAX / Size) - 1;

    // The range an id or a counter lies in (0 for a negative one).
    static int RangeOf(qint64 id) { return id < 0 ? 0 : int(id / Size); }
    // The first id past the range of `id`.
    static qint64 EndOf(qint64 id) { return (qint64(RangeOf(id)) + 1) * Size; }
    // The counter a table starts from in range `range`: its seed (the
    // counter of a new file, in range 0) moved there.
    static qint64 StartOf(int range, qint64 seed) { return qint64(range) * Size + seed % Size; }

    // This computer's counter once a synchronisation merged the device's
    // with it: the larger of both while they lie in one range (both files
    // allocated from it), this computer's own when the device's lies in
    // another computer's range.
    static qint64 CarriedCounter(qint64 local, qint64 device);

    // A range from 1 to Last that is none of `used`, looked for from a
    // start drawn from `seed` (a text telling this computer and file), so
    // that two computers that take a copy before either synchronised are
    // unlikely to meet in one range; 0 when every range is used.
    static int FreeRange(const QSet<int> &used, QByteArrayView seed);
};
