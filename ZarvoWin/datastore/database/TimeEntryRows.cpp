/*
 * Reads Taches rows from a query result into entry structs and builds the SQL that changes or
 * inserts them, pairing each change with the statement that undoes it. EntryColumns looks up the
 * column positions once per result so Read can fill any number of rows. literal turns a
 * typeof()/value column pair back into SQL text; stampModif and changeEntryColumns use it to write
 * the prior value into the undo statement they hand to ExecuteWithUndo.
 */
#include "TimeEntryRows.h"

#include "Formatter.h"
#include "QuoteSql.h"

using Platform::Formatter;

namespace TimeEntryRows {

QString textCell(const SQLite::MyTable &t, int row, int col)
{
    // A negative column index stands for a column the result lacks and gives an empty string
    // instead of a cell read.
    return col < 0 ? QString() : t.GetCellView(row, col).toString();
}

EntryColumns::EntryColumns(const SQLite::MyTable &t)
    : id(t.ColumnIndex(u"Id")), debut(t.ColumnIndex(u"Debut")), fin(t.ColumnIndex(u"Fin")),
      projet(t.ColumnIndex(u"IdProjet")), activite(t.ColumnIndex(u"IdActivite")), facture(t.ColumnIndex(u"Facture")),
      taux(t.ColumnIndex(u"IdTauxHoraire")), title(t.ColumnIndex(u"Title")), notes(t.ColumnIndex(u"Notes"))
{
}

void EntryColumns::Read(const SQLite::MyTable &t, int row, tTacheFull &e) const
{
    e.Id = t.GetIntAt(row, id, -1);
    e.Debut = t.GetInt64At(row, debut);
    e.Fin = t.GetInt64At(row, fin);
    e.IdProjet = t.GetIntAt(row, projet);
    e.IdActivite = t.GetIntAt(row, activite);
    // Any nonzero value is folded to 1, so Facture only ever holds 0 or 1.
    e.Facture = t.GetIntAt(row, facture) != 0 ? 1 : 0;
    e.IdTauxHoraire = t.GetIntAt(row, taux);
    e.Title = textCell(t, row, title);
    e.Notes = textCell(t, row, notes);
}

QString literal(const SQLite::MyTable &t, int row, int typeCol)
{
    // The cell at typeCol holds typeof() of the value and the next column the value itself, the
    // layout the queries in stampModif and changeEntryColumns produce.
    if (t.GetCellView(row, typeCol) == u"null")
        return QStringLiteral("NULL");
    return u'\'' + QuoteSql(t.GetCellView(row, typeCol + 1)) + u'\'';
}

void stampModif(CBdD &db, qint64 now)
{
    // The old value is read with its type so that the undo can put a NULL back as NULL.
    SQLite::MyTablePtr old = db.Query(u"select typeof(Value), Value from Infos where Name='Modif'");
    QString undo;
    // With no 'Modif' row the undo statement stays empty.
    if (old.hasRows())
        undo = Formatter::sprintf(u"update Infos set Value=%s where Name='Modif'", {literal(*old, 0, 0)});
    db.ExecuteWithUndo(Formatter::sprintf(u"update Infos set Value='%I64d' where Name='Modif'", {now}), undo);
}

bool changeEntryColumns(CBdD &db, int id, std::initializer_list<const char16_t *> columns,
                        const QString &assignments, const QString &condition)
{
    QString select;
    for (const char16_t *c : columns)
        select += Formatter::sprintf(select.isEmpty() ? u"typeof(%s), %s" : u", typeof(%s), %s", {c, c});
    const QString also = condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition;
    // The extra condition joins the Id test, so a row that fails it reads as absent and nothing is
    // written.
    SQLite::MyTablePtr old = db.Query(Formatter::sprintf(u"select %s from Taches where Id=%d%s", {select, id, also}));
    if (!old.hasRows())
        return false;
    QString restore;
    int typeCol = 0;
    for (const char16_t *c : columns) {
        restore += Formatter::sprintf(restore.isEmpty() ? u"%s=%s" : u",%s=%s", {c, literal(*old, 0, typeCol)});
        // Steps over the value column to the next type column: 0, 2, 4 and so on.
        typeCol += 2;
    }
    // The row is stamped only when ExecuteWithUndo returns 0; the function returns true whatever
    // that result.
    if (db.ExecuteWithUndo(Formatter::sprintf(u"update Taches set %s where Id=%d", {assignments, id}),
                           Formatter::sprintf(u"update Taches set %s where Id=%d", {restore, id}))
        == 0)
        db.StampRow(CBdD::TableTaches, id);
    return true;
}

QString insertEntryStatement(int id, qint64 debut, qint64 fin, const tTacheFull &fields)
{
    // Deleted is always 0 for a new row, and Title and Notes go through QuoteSql inside single
    // quotes.
    return Formatter::sprintf(u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Deleted,"
                              u"Title,Notes) VALUES (%d,%I64d,%I64d,%d,%d,%d,%d,0,'%s','%s')",
                              {id, debut, fin, fields.IdProjet, fields.IdActivite, fields.Facture,
                               fields.IdTauxHoraire, QuoteSql(fields.Title), QuoteSql(fields.Notes)});
}

} // namespace TimeEntryRows
