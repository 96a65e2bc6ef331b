#include "DatabaseDigest.h"
#include "SqliteStatement.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <QList>
#include <sqlite3.h>

#include <cstring>

namespace {

QByteArray quotedName(const QByteArray &name)
{
    QByteArray quoted = name;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// The values of a table's rows, gathered into a buffer that goes to the
// hash in large pieces. Each value is its type and its bytes, a text or a
// blob with its length first, so that different rows never give the same
// bytes; whole numbers take only the bytes they need.
class RowWriter
{
public:
    explicit RowWriter(QCryptographicHash &hash)
        : m_hash(hash)
    {
    }
    ~RowWriter() { Flush(); }
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    void Type(int type)
    {
        Room(1);
        m_buffer[m_used++] = char(type);
    }
    // A whole number in as few bytes as it needs: seven bits a byte, the
    // sign folded into the lowest bit, the top bit set on all but the last.
    void Number(qint64 value)
    {
        Room(10);
        quint64 folded = (quint64(value) << 1) ^ quint64(value >> 63);
        while (folded >= 0x80) {
            m_buffer[m_used++] = char(folded | 0x80);
            folded >>= 7;
        }
        m_buffer[m_used++] = char(folded);
    }
    void Real(double value) { Append(&value, sizeof value); }
    void Bytes(const void *data, int bytes)
    {
        Number(bytes);
        if (bytes > 0)
            Append(data, size_t(bytes));
    }

private:
    void Room(size_t bytes)
    {
        if (m_used + bytes > sizeof m_buffer)
            Flush();
    }
    void Append(const void *data, size_t bytes)
    {
        Room(bytes);
        if (bytes > sizeof m_buffer) {
            m_hash.addData(QByteArrayView(static_cast<const char *>(data), qsizetype(bytes)));
            return;
        }
        std::memcpy(m_buffer + m_used, data, bytes);
        m_used += bytes;
    }
    void Flush()
    {
        if (m_used > 0)
            m_hash.addData(QByteArrayView(m_buffer, qsizetype(m_used)));
        m_used = 0;
    }

    QCryptographicHash &m_hash;
    char m_buffer[16 * 1024];
    size_t m_used = 0;
};

// The values of the current row of `row` from column `from` on, each with
// its type.
void writeValues(RowWriter &out, sqlite3_stmt *row, int from)
{
    const int columns = sqlite3_column_count(row);
    for (int c = from; c < columns; ++c) {
        // The value itself: each of its reads then goes to it directly.
        sqlite3_value *value = sqlite3_column_value(row, c);
        const int type = sqlite3_value_type(value);
        out.Type(type);
        switch (type) {
        case SQLITE_INTEGER:
            out.Number(sqlite3_value_int64(value));
            break;
        case SQLITE_FLOAT:
            out.Real(sqlite3_value_double(value));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void *data = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(value))
                                                   : sqlite3_value_blob(value);
            out.Bytes(data, sqlite3_value_bytes(value));
            break;
        }
        default:
            break;
        }
    }
}

// Every row a query gives into the hash, under `name`, each value with its
// type.
bool hashRows(sqlite3 *db, const QByteArray &name, const QByteArray &query, QCryptographicHash &hash)
{
    SqliteStatement rows(db, query);
    if (!rows)
        return false;
    RowWriter out(hash);
    out.Bytes(name.constData(), int(name.size()));
    out.Number(sqlite3_column_count(rows.get()));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
        writeValues(out, rows.get(), 0);
    return rc == SQLITE_DONE;
}

QByteArray digest(sqlite3 *db, bool withSchema)
{
    if (!db)
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // Where each table lies in the file is SQLite's own: two files of the
    // same schema may keep their tables at other pages.
    if (withSchema
        && !hashRows(db, "sqlite_master", "select type, name, tbl_name, sql from sqlite_master order by type, name",
                     hash))
        return QByteArray();
    SqliteStatement tables(db, "select name from sqlite_master where type='table' and name not like 'sqlite!_%' "
                         "escape '!' order by name");
    bool ok = bool(tables);
    QList<QByteArray> names;
    int step = SQLITE_ROW;
    while (ok && (step = sqlite3_step(tables.get())) == SQLITE_ROW)
        names << QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(tables.get(), 0)));
    ok = ok && step == SQLITE_DONE && !names.isEmpty();
    for (const QByteArray &name : std::as_const(names)) {
        if (!ok)
            break;
        ok = hashRows(db, name, "select * from " + quotedName(name) + " order by rowid", hash);
    }
    return ok ? hash.result() : QByteArray();
}

} // namespace

QByteArray DatabaseDigest::Rows(sqlite3 *db)
{
    return digest(db, false);
}

QByteArray DatabaseDigest::SchemaAndRows(sqlite3 *db)
{
    return digest(db, true);
}

QByteArray DatabaseDigest::RowStamp(sqlite3_stmt *row, int from)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    {
        RowWriter out(hash);
        out.Number(sqlite3_column_count(row) - from);
        writeValues(out, row, from);
    }
    return hash.result().left(8);
}
