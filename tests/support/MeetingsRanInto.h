#pragma once
// A task running since 09:30 with fields of its own, and meetings planned
// inside its time, for the tests of each command that stops the task at
// 12:00: the cases, the rows put in as another writer puts them, and what a
// user sees of the rows afterwards. A stop gives way to every meeting: the
// task keeps its time up to the first one and each free stretch after one,
// up to the stop, is a part of its own with the task's fields; the meetings
// stay as they were, no two live rows cover the same time and none ends
// where it starts.
#include "CmyDataBase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <vector>

namespace MeetingsRanInto {

// The task's row and its fields: a project, an activity, a rate, invoiced,
// a title and notes, each of which every part keeps.
constexpr int TaskId = 100;
inline const QString TaskFields = QStringLiteral("32/31/7/1/Audit/Salle 4");

struct Meeting
{
    int id;
    QTime start;
    QTime end;
};

struct Case
{
    const char *what;
    std::vector<Meeting> meetings;
    // The task's parts after the stop at 12:00, in start order.
    QString parts;
};

inline const std::vector<Case> &Cases()
{
    static const std::vector<Case> cases = {
        {"two meetings apart",
         {{201, QTime(10, 0), QTime(10, 15)}, {202, QTime(11, 0), QTime(11, 30)}},
         QStringLiteral("09:30-10:00, 10:15-11:00, 11:30-12:00")},
        {"a meeting nested in another",
         {{201, QTime(10, 0), QTime(11, 0)}, {202, QTime(10, 15), QTime(10, 30)}},
         QStringLiteral("09:30-10:00, 11:00-12:00")},
        {"meetings back to back",
         {{201, QTime(10, 0), QTime(10, 15)}, {202, QTime(10, 15), QTime(10, 30)}},
         QStringLiteral("09:30-10:00, 10:30-12:00")},
    };
    return cases;
}

inline qint64 At(const QDate &day, const QTime &time)
{
    return QDateTime(day, time).toSecsSinceEpoch();
}

// Every entry of the file gone, then the task running since 09:30 on `day`
// and the case's meetings, written through a connection of the test's own
// as another program writes them (stamped at 09:00, 'Modif' with them).
inline void Put(const QString &path, const QDate &day, const Case &c)
{
    SQLite::CmyDataBase db;
    ASSERT_EQ(db.Open(path), 0);
    const qint64 stamp = At(day, QTime(9, 0));
    const auto insert = [&](int id, qint64 start, qint64 end, const QString &values) {
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,"
                                            "Facture,Title,Notes,Deleted,Date_Modif,Origine_Modif) values "
                                            "(%1,%2,%3,%4,0,%5,2)")
                                 .arg(id)
                                 .arg(start)
                                 .arg(end)
                                 .arg(values)
                                 .arg(stamp)),
                  0);
    };
    ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
    insert(TaskId, At(day, QTime(9, 30)), 0, QStringLiteral("32,31,7,1,'Audit','Salle 4'"));
    for (const Meeting &m : c.meetings)
        insert(m.id, At(day, m.start), At(day, m.end), QStringLiteral("40,41,8,0,'Réunion %1',''").arg(m.id));
    ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(stamp)), 0);
}

// Every column of the rows `condition` selects, in id order.
inline QString Rows(const QString &path, const QString &condition = QStringLiteral("1"))
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return QStringLiteral("<no file>");
    SQLite::MyTablePtr t = db.Query(QStringLiteral("select quote(Id)||'|'||quote(Debut)||'|'||quote(Fin)||'|'||"
                                                   "quote(IdProjet)||'|'||quote(IdActivite)||'|'||"
                                                   "quote(IdTauxHoraire)||'|'||quote(Facture)||'|'||quote(Title)||"
                                                   "'|'||quote(Notes)||'|'||quote(Deleted)||'|'||"
                                                   "quote(Date_Modif)||'|'||quote(Origine_Modif) from Taches "
                                                   "where %1 order by Id")
                                        .arg(condition));
    QStringList rows;
    for (int r = 0; t && r < t->rowCount(); ++r)
        rows << t->GetCell(r, 0);
    return rows.join(u'\n');
}

inline QString MeetingRows(const QString &path)
{
    return Rows(path, QStringLiteral("IdProjet=40"));
}

// The live rows that are no meeting, in start order: "hh:mm-hh:mm" each
// ("hh:mm-..." for one still running), followed by its fields where they
// are not the task's.
inline QString Parts(const QString &path)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return QStringLiteral("<no file>");
    SQLite::MyTablePtr t = db.Query(
        u"select Debut, Fin, IdProjet||'/'||IdActivite||'/'||IdTauxHoraire||'/'||Facture||'/'||Title||'/'||Notes "
        u"from Taches where Deleted=0 and IdProjet<>40 order by Debut, Id");
    const auto time = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("hh:mm")); };
    QStringList parts;
    for (int r = 0; t && r < t->rowCount(); ++r) {
        const qint64 end = t->GetInt64At(r, 1);
        QString part = time(t->GetInt64At(r, 0)) + u'-' + (end == 0 ? QStringLiteral("...") : time(end));
        if (t->GetCell(r, 2) != TaskFields)
            part += u' ' + t->GetCell(r, 2);
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// What is wrong among the live rows, "" when nothing is: a row that ends
// where it starts (or before), a part of the task that covers time another
// row covers (meetings planned over one another are the user's own).
inline QString Faults(const QString &path)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return QStringLiteral("<no file>");
    SQLite::MyTablePtr t = db.Query(
        u"select a.Id||' ends where it starts' from Taches a where a.Deleted=0 and a.Fin<>0 and a.Fin<=a.Debut "
        u"union all select a.Id||' and '||b.Id||' cover the same time' from Taches a join Taches b on a.Id<b.Id "
        u"where a.Deleted=0 and b.Deleted=0 and a.Fin<>0 and b.Fin<>0 and a.Debut<b.Fin and b.Debut<a.Fin "
        u"and (a.IdProjet<>40 or b.IdProjet<>40)");
    QStringList faults;
    for (int r = 0; t && r < t->rowCount(); ++r)
        faults << t->GetCell(r, 0);
    return faults.join(QStringLiteral("; "));
}

} // namespace MeetingsRanInto
