#pragma once
#include <QByteArray>

struct sqlite3;
struct sqlite3_stmt;

// Digests of what a database holds, read through SQLite on a connection the
// caller has open, in the read it is in (so that every table is seen in one
// state). Each value goes in with its type, a text or a blob with its
// length first, so that different rows never give the same bytes; whatever
// SQLite keeps for itself in the file (its header, free pages, the order of
// its pages) does not count.
class DatabaseDigest
{
public:
    // Every row of every table (SQLite's own aside), the tables in the
    // order of their names, each in the order of its rowids: two files
    // holding the same rows have the same digest. Empty when the rows
    // cannot be read whole, or there is no table.
    static QByteArray Rows(sqlite3 *db);
    // The schema (every table, index, trigger and view as its statement
    // says) and the rows: what any commit that changes the database in
    // any way changes.
    static QByteArray SchemaAndRows(sqlite3 *db);
    // A short digest of the values of the current row of `row`, from
    // column `from` on: any write that changes them changes it.
    static QByteArray RowStamp(sqlite3_stmt *row, int from);
};
