#pragma once
#include "CBdD.h"
#include "MyTable.h"
#include "tTacheFull.h"

#include <QString>

#include <initializer_list>
#include <vector>

// The rows of Taches as the database layer's files on time entries read and
// write them: the columns of a "Select * FROM Taches" result, the undoable
// change of some columns of one row, the insert of a new entry.
namespace TimeEntryRows {

QString textCell(const SQLite::MyTable &t, int row, int col);

// Column positions of a "Select * FROM Taches" result.
struct EntryColumns
{
    int id, debut, fin, projet, activite, facture, taux, title, notes;

    explicit EntryColumns(const SQLite::MyTable &t);
    // A missing (NULL) Id reads -1, other missing numbers 0.
    void Read(const SQLite::MyTable &t, int row, tTacheFull &e) const;
};

template <class Entry>
void readAll(const SQLite::MyTable &t, std::vector<Entry> &out)
{
    const EntryColumns cols(t);
    out.reserve(out.size() + static_cast<size_t>(t.rowCount()));
    for (int r = 0; r < t.rowCount(); ++r) {
        Entry e;
        cols.Read(t, r, e);
        out.push_back(std::move(e));
    }
}

// The SQL literal of a value read together with its typeof(): NULL stays
// NULL, anything else is written back quoted.
QString literal(const SQLite::MyTable &t, int row, int typeCol);

// Infos 'Modif' := now, undoable; no broadcast (the batch edits do not
// post one).
void stampModif(CBdD &db, qint64 now);

// Sets `assignments` on the row `id` of Taches, undone by putting the
// named columns back as they were (NULL as NULL), and stamps the row. False,
// with nothing written, when there is no such row, or none that also meets
// `condition` (SQL, may be empty).
bool changeEntryColumns(CBdD &db, int id, std::initializer_list<const char16_t *> columns,
                        const QString &assignments, const QString &condition = QString());

// The new row of an entry with the fields of `fields`, from `debut` to `fin`.
QString insertEntryStatement(int id, qint64 debut, qint64 fin, const tTacheFull &fields);

} // namespace TimeEntryRows
