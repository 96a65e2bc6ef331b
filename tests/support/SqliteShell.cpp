/*
 * Reads a database file by running the sqlite3 program as a child process, with every run first
 * given a ".timeout" command so that it waits out a lock. Rows and Json both go through Read and
 * differ only in the output option. Arguments hands the same lock-waiting arguments to a test that
 * keeps the program running itself. Read blocks until the program ends; on any failure it records
 * a non-fatal gtest failure and returns an empty string.
 */
#include "SqliteShell.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <string>

namespace {

QStringList waitingForLocks()
{
    // "-cmd" runs this before the SQL, so sqlite3 retries a locked database for up to LockWaitMs
    // (10000 ms) before reporting an error.
    return {QStringLiteral("-cmd"), QStringLiteral(".timeout %1").arg(SqliteShell::LockWaitMs)};
}

} // namespace

QString SqliteShell::Rows(const QString &path, const QString &sql)
{
    return Read({}, path, sql);
}

QString SqliteShell::Json(const QString &path, const QString &sql)
{
    return Read({QStringLiteral("-json")}, path, sql);
}

QStringList SqliteShell::Arguments(const QString &path)
{
    return waitingForLocks() << path;
}

QString SqliteShell::Read(const QStringList &options, const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), QStringList(options) << waitingForLocks() << path << sql);
    // Standard error is read only when a failure is reported, so the message carries sqlite3's own
    // error text.
    const auto failure = [&](const std::string &what) {
        ADD_FAILURE() << "The sqlite3 program's read of " << path.toStdString() << " " << what << ": \""
                      << sql.toStdString() << "\": " << process.readAllStandardError().trimmed().toStdString();
        return QString();
    };
    if (!process.waitForStarted(Patience))
        return failure("did not start (is sqlite3 installed?)");
    if (!process.waitForFinished(Patience)) {
        // The hung program is ended and waited for before its error output is read.
        process.kill();
        process.waitForFinished(Patience);
        return failure("did not end within its patience, ended by the test");
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return failure("crashed");
    if (process.exitCode() != 0)
        return failure(("failed with exit code " + std::to_string(process.exitCode())).c_str());
    // Trimming drops the final newline, so a single value compares as bare text.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}
