#pragma once
#include "SyncPending.h"
#include "SyncReviewList.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What the record of a stopped synchronisation (SyncPending) says of the
// rows: what the merged copy holds (a digest of its rows), which live rows
// of the local database it lacks (the rows the run deleted, each with a
// stamp of its own values), and which of those become deletions in a fresh
// review. A row changed here since the record was written (its values no
// longer those the record kept, whatever its stamp says of the clock) is
// left to the comparison, as it would be without a stop.
class SyncPendingRows
{
public:
    using Record = SyncPending::Record;

    // A digest of every row of every table of a database, read on a
    // read-only connection: two files holding the same rows have the same
    // digest, whatever SQLite's own bookkeeping in their headers. Empty
    // when the file cannot be read whole.
    static QByteArray Digest(const QString &databasePath);
    // Whether the copy kept for a user holds the rows its record describes.
    static bool CopyMatches(const Record &record);

    // The record of a run about to write the device: the digest of the
    // merged copy, the live rows of the local database it lacks with their
    // stamps, the local database's path and the token it carries (empty
    // when it has none), all read in one read of the local database, whose
    // change counter `localCounter` (may be null) receives. False when
    // either file cannot be read.
    static bool Describe(const QString &localPath, const QString &mergedPath, Record &record,
                         std::optional<quint32> *localCounter = nullptr);
    // For tests: called at the steps of Describe's read of the local
    // database (its first query read, the read ended), so that a test can
    // have another connection write between them. Unset in the program.
    enum class DescribeStep { FirstQueryRead, ReadEnded };
    using DescribeStepHook = std::function<void(DescribeStep)>;
    static void SetDescribeStepHook(DescribeStepHook hook);

    // How many of the rows a record lists are live in the database
    // `databasePath` (whatever their values); -1 when it cannot be read.
    // None: the run's replacement took them away, or the database never
    // held them, and the record has nothing left to delete there.
    static int LiveListedRows(const QString &databasePath, const Record &record);

    // The rows only here that the stopped run deleted become deletions in
    // a fresh review, but for those changed here since the record was
    // written (read from `localPath`), which the comparison's rule keeps;
    // the count of rows changed. When those cannot be read, no row is.
    static int KeepDeletions(SyncReviewList &list, const Record &record, const QString &localPath);
};
