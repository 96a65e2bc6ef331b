/*
 * Inspects database files read-only to decide whether a backup may be restored and what a restore
 * would undo. Refusal runs the replacement check on the database and turns its status into a
 * message, then checks the report companion beside it. EntriesSavedSince compares the Taches rows
 * of a backup and the live database over the columns both have. LastChange reads the stored
 * modification time, which is used to date a file brought in. The anonymous helpers list the
 * columns, read the rows keyed by id and test whether a file has a Taches table.
 */
#include "CBackupCheck.h"

#include "CBackupFiles.h"
#include "CReportStore.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "IntParse.h"
#include "MyTable.h"
#include "Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// The columns of Taches in a database open as `db`, in their order.
QStringList entryColumns(SQLite::CmyDataBase &db)
{
    QStringList columns;
    SQLite::MyTablePtr t = db.Query(u"select name from pragma_table_info('Taches')");
    // Reading stops at the first error code, so a failing query gives an empty or shorter list.
    for (int row = 0; t && db.GetLastCode() == 0 && row < t->rowCount(); ++row)
        columns << t->GetCell(row, 0);
    return columns;
}

// Every row of Taches by id: the values of `columns`, NULL told apart
// from an empty text. False when the rows cannot be read.
bool readEntries(SQLite::CmyDataBase &db, const QStringList &columns, QHash<qint64, QStringList> &rows,
                 QHash<qint64, bool> *deleted = nullptr)
{
    QString select = QStringLiteral("select Id");
    for (const QString &column : columns)
        select += QStringLiteral(", typeof(\"%1\"), \"%1\"").arg(column);
    SQLite::MyTablePtr t = db.Query(select + QStringLiteral(" from Taches"));
    if (!t || db.GetLastCode() != 0)
        return false;
    // -1 when the table has no Deleted column; every row is then recorded as not deleted.
    const int deletedAt = int(columns.indexOf(QStringLiteral("Deleted")));
    for (int row = 0; row < t->rowCount(); ++row) {
        QStringList values;
        values.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            // typeof gives 'null' for an SQL NULL; such a value is stored as the single character
            // \x01, so it compares unequal to an empty text.
            const bool null = t->GetCellView(row, 1 + 2 * c) == u"null";
            values << (null ? QStringLiteral("\x01") : t->GetCell(row, 2 + 2 * c));
        }
        const qint64 id = Platform::wtoi64(t->GetCellView(row, 0));
        if (deleted)
            deleted->insert(id, deletedAt >= 0 && Platform::wtoi(values.at(deletedAt)) != 0);
        rows.insert(id, values);
    }
    return true;
}

// Whether a database file holds the entries' table at all: one that does
// not is no user database of ours, whatever version it tells.
bool holdsEntries(const QString &path)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return false;
    SQLite::MyTablePtr t = db.Query(u"select count(*) from sqlite_master where type='table' and name='Taches'");
    // True only when the query succeeded and counted at least one table named Taches.
    return t.hasRows() && db.GetLastCode() == 0 && t->GetFirstInt() > 0;
}

} // namespace

QString CBackupCheck::RefusalText(const QString &path, const CDatabaseFile::CheckResult &check)
{
    using Status = CDatabaseFile::Status;
    const QString shown = QDir::toNativeSeparators(path);
    const auto text = [&shown](int id) { return Platform::Formatter::sprintf(Platform::Texts::get(id), {shown}); };
    switch (check.status) {
    case Status::Ok:
        return QString();
    case Status::Missing:
        return text(TextMissing);
    case Status::NotDatabase:
        return text(TextNotDatabase);
    case Status::NotUserDatabase:
        // A file lacking tables that has no Taches table at all is refused as no database rather
        // than as an incomplete one; the unknown-version case below does the same.
        if (!holdsEntries(path))
            return text(TextNotDatabase);
        return Platform::Formatter::sprintf(Platform::Texts::get(TextNotUserDatabase), {shown, check.missing});
    case Status::Damaged:
        return text(TextDamaged);
    case Status::Truncated:
        return text(TextTruncated);
    case Status::UnknownVersion:
        if (!holdsEntries(path))
            return text(TextNotDatabase);
        return Platform::Formatter::sprintf(Platform::Texts::get(TextUnknownVersion), {shown, check.version});
    case Status::CodeOfItsOwn:
        return text(TextCodeOfItsOwn);
    }
    // Reached only for a status outside the cases above; such a file is refused as no database.
    return text(TextNotDatabase);
}

QString CBackupCheck::Refusal(const QString &path)
{
    // The database is checked first, and the companion only when the database passes, so a single
    // reason is given.
    const QString database = RefusalText(path, CDatabaseFile::CheckReplacement(path));
    if (!database.isEmpty())
        return database;
    const QString reports = CBackupFiles::CompanionPath(path);
    // A missing companion is no refusal: the backup then holds the database alone.
    if (QFileInfo::exists(reports) && !CReportStore::IsRestorable(reports))
        return Platform::Formatter::sprintf(Platform::Texts::get(TextReportsUnreadable),
                                            {QDir::toNativeSeparators(reports)});
    return QString();
}

int CBackupCheck::EntriesSavedSince(const QString &backupPath, const QString &databasePath)
{
    SQLite::CmyDataBase backup;
    SQLite::CmyDataBase live;
    if (backup.OpenReadOnly(backupPath) != 0 || live.OpenReadOnly(databasePath) != 0)
        return -1;
    CDatabaseFile::HardenForOthersFile(backup);
    // The columns both have: a backup of an older layout lacks some.
    const QStringList backupColumns = entryColumns(backup);
    // Only live columns that the backup also has, matched without regard to case, are compared; Id
    // must be among them to key the rows.
    QStringList columns;
    for (const QString &column : entryColumns(live)) {
        if (backupColumns.contains(column, Qt::CaseInsensitive))
            columns << column;
    }
    if (!columns.contains(QStringLiteral("Id"), Qt::CaseInsensitive))
        return -1;
    QHash<qint64, QStringList> before;
    QHash<qint64, QStringList> now;
    QHash<qint64, bool> deletedNow;
    if (!readEntries(backup, columns, before) || !readEntries(live, columns, now, &deletedNow))
        return -1;
    int saved = 0;
    for (auto row = now.cbegin(); row != now.cend(); ++row) {
        const auto was = before.constFind(row.key());
        // An entry made and deleted since leaves nothing to take back.
        if (was == before.cend() ? !deletedNow.value(row.key()) : was.value() != row.value())
            ++saved;
    }
    return saved;
}

bool CBackupCheck::LastChange(const QString &path, qint64 &at)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return false;
    CDatabaseFile::HardenForOthersFile(db);
    SQLite::MyTablePtr t = db.Query(u"select Value from Infos where Name='Modif'");
    if (!t.hasRows() || db.GetLastCode() != 0)
        return false;
    at = Platform::wtoi64(t->GetCellView(0, 0));
    // Zero or a negative value, including text that parses to nothing, counts as no change saved.
    return at > 0;
}
