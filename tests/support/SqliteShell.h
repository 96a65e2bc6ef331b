#pragma once
#include <QString>
#include <QStringList>

// The sqlite3 program, the tests' independent reader of a database file.
// The file may be held by another process at that moment (a program under
// test, a device's program, a peer closing it), so the reader waits for a
// lock as the programs do instead of giving up at the first "database is
// locked". A read that still fails (the program missing, an error, no end
// within its patience) fails the running test with the program's own
// words, rather than handing back empty text that a comparison would then
// take for an empty table.
class SqliteShell
{
public:
    // Longer than any wait of the programs, so that a program that holds
    // the file as long as it may is waited for.
    static constexpr int LockWaitMs = 10000;
    static constexpr int Patience = 60000;

    // The rows `sql` reads from the database at `path`, one a line, the
    // columns separated by '|'; trimmed.
    static QString Rows(const QString &path, const QString &sql);
    // The same rows as a JSON array; empty when there are none.
    static QString Json(const QString &path, const QString &sql);
    // The arguments that start the program on `path` reading its commands
    // from its input, waiting for locks as above: for a test that keeps it
    // running as another program (a device's program holding its file).
    static QStringList Arguments(const QString &path);

private:
    static QString Read(const QStringList &options, const QString &path, const QString &sql);
};
