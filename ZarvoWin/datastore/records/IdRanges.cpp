#include "IdRanges.h"

#include <QCryptographicHash>

qint64 IdRanges::CarriedCounter(qint64 local, qint64 device)
{
    if (RangeOf(local) != RangeOf(device))
        return local;
    return qMax(local, device);
}

int IdRanges::FreeRange(const QSet<int> &used, QByteArrayView seed)
{
    // A digest rather than qHash, whose seed changes from run to run: the
    // same computer and file always start the search at the same range.
    const QByteArray digest = QCryptographicHash::hash(seed, QCryptographicHash::Sha1);
    quint32 drawn = 0;
    for (int i = 0; i < 4; ++i)
        drawn = (drawn << 8) | quint8(digest.at(i));
    const int start = int(drawn % quint32(Last));
    for (int step = 0; step < Last; ++step) {
        const int range = 1 + (start + step) % Last;
        if (!used.contains(range))
            return range;
    }
    return 0;
}
