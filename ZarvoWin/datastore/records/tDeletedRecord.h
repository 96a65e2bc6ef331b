#pragma once
#include "DeletedName.h"

#include <QString>

#include <vector>

// A project, activity or hourly rate that a favourite, a recent combination
// or a copied entry names and that is deleted: marked deleted and kept for
// the entries booked to it, or gone from the file altogether (a file purged
// before deleted records in use were kept). Nothing new is started on it
// without a word: a start that would book it is refused, naming it, and the
// lists show it marked.
struct tDeletedRecord
{
    DeletedName::Kind kind = DeletedName::Kind::Project;
    int id = -1;
    // The stored name; empty when no row has the id any more.
    QString name;

    // As lists show it: "Audit (projet supprimé)"; a record that is gone,
    // which has no name left, "(projet supprimé)".
    QString MarkedName() const;
    // One sentence that tells what happened to it: "Le projet « Audit » a
    // été supprimé." ("Son projet a été supprimé." when it is gone).
    QString Sentence() const;

    // The sentences of all of them, one a line.
    static QString Sentences(const std::vector<tDeletedRecord> &records);
    // What a list shows of a favourite or a combination: `text` (its title,
    // or the names it shows) followed by the marked name of each deleted
    // record the text does not show already, joined by " - ". `shown`
    // holds the kinds whose marked names the text holds (ShownKind).
    static QString Label(QString text, const std::vector<tDeletedRecord> &records, unsigned shown = 0);
    static constexpr unsigned ShownKind(DeletedName::Kind kind) { return 1u << unsigned(kind); }

    friend bool operator==(const tDeletedRecord &, const tDeletedRecord &) = default;
};
