#pragma once
#include <QByteArray>

struct sqlite3;
struct sqlite3_stmt;

// A statement prepared on a raw connection, finalised on every path. Where
// the preparation fails the statement is empty (false).
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const QByteArray &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};
