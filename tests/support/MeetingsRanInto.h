#pragma once
// A task running since 09:30 with fields of its own, and meetings planned
// inside its time, for the tests of each command that stops the task at
// 12:00: the cases, the rows put in as another writer puts them, and what a
// user sees of the rows afterwards. A stop gives way to every meeting: the
// task keeps its time up to the first one and each free stretch after one,
// up to the stop, is a part of its own with the task's fields; the meetings
// stay as they were, no two live rows cover the same time and none ends
// where it starts. Then walks of several steps (Walks()): entries run side
// by side, a start during a meeting under way, a pause before a meeting.
#include "CmyDataBase.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace MeetingsRanInto {

// The task's row and its fields: a project, an activity, a rate, invoiced,
// a title and notes, each of which every part keeps.
constexpr int TaskId = 100;
inline const QString TaskFields = QStringLiteral("32/31/7/1/Audit/Salle 4");
// The fields of an entry running beside the task (a device's, brought by a
// synchronisation).
inline const QString BesideFields = QStringLiteral("33/31/7/0/Tablette/");
// The favourite the user starts: the task's project, activity and rate,
// and its title; what a start from it books.
constexpr int FavouriteId = 9;
inline const QString FavouriteFields = QStringLiteral("32/31/7/0/Audit/");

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
        u"from Taches where Deleted=0 and IdProjet<>40 order by Debut, IdProjet, Id");
    const auto time = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("hh:mm")); };
    QStringList parts;
    for (int r = 0; t && r < t->rowCount(); ++r) {
        const qint64 end = t->GetInt64At(r, 1);
        QString part = time(t->GetInt64At(r, 0)) + u'-' + (end == 0 ? QStringLiteral("...") : time(end));
        const QString fields = t->GetCell(r, 2);
        if (fields == BesideFields)
            part += QStringLiteral(" beside");
        else if (fields == FavouriteFields)
            part += QStringLiteral(" favourite");
        else if (fields != TaskFields)
            part += u' ' + fields;
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------
// Walks: what a user does, step after step, to entries running side by
// side and to meetings drawn ahead, each program by its own commands; the
// rows after each step. Every minute worked is booked once, to the task
// the user started: an entry gives way only to an entry entered for a time
// inside its own, never to one it ran beside nor to one under way at its
// start, and the meeting that merely passed is never the task in hand.
// ---------------------------------------------------------------------

// The kinds of rows a walk starts with: the task (TaskFields), an entry
// running beside it (a device's, brought by a synchronisation:
// BesideFields) and meetings (project 40), drawn the morning before.
enum class Kind { Task, Beside, Meeting };

struct Row
{
    int id;
    Kind kind;
    QTime start;
    QTime end; // null: running
};

enum class Act {
    // Pause: every running entry ends now (the main window's list of
    // running entries, offered when several run, ends them all with
    // "Terminer toutes les tâches").
    Pause,
    // The entry `entry` alone ends now, by its card in the main window's
    // list of running entries.
    EndOne,
    // The favourite starts now.
    StartFavourite,
    // Reprendre.
    Resume,
};

struct Step
{
    QTime at;
    Act act;
    int entry; // for EndOne
    // The rows afterwards: Parts(), MeetingTimes(), and what the user was
    // told ("" for nothing).
    const char *parts;
    const char *meetings;
    const char *told;
};

struct Walk
{
    const char *what;
    std::vector<Row> rows;
    std::vector<Step> steps;
};

inline const std::vector<Walk> &Walks()
{
    static const std::vector<Walk> walks = {
        {"a device's entry running beside the task, ended by its card, then the task",
         {{100, Kind::Task, QTime(9, 30), {}},
          {110, Kind::Beside, QTime(10, 0), {}},
          {201, Kind::Meeting, QTime(11, 0), QTime(11, 30)}},
         {{QTime(10, 30), Act::EndOne, 110, "09:30-..., 10:00-10:30 beside", "11:00-11:30", ""},
          {QTime(12, 0), Act::Pause, -1, "09:30-11:00, 10:00-10:30 beside, 11:30-12:00", "11:00-11:30", ""}}},
        {"the task ended first, then the device's entry beside it",
         {{100, Kind::Task, QTime(9, 30), {}},
          {110, Kind::Beside, QTime(10, 0), {}},
          {201, Kind::Meeting, QTime(11, 0), QTime(11, 30)}},
         {{QTime(10, 30), Act::EndOne, 100, "09:30-10:30, 10:00-... beside", "11:00-11:30", ""},
          {QTime(12, 0), Act::Pause, -1, "09:30-10:30, 10:00-11:00 beside, 11:30-12:00 beside", "11:00-11:30",
           ""}}},
        {"the task and a device's entry beside it ended together",
         {{100, Kind::Task, QTime(9, 30), {}},
          {110, Kind::Beside, QTime(10, 0), {}},
          {201, Kind::Meeting, QTime(11, 0), QTime(11, 30)}},
         {{QTime(12, 0), Act::Pause, -1, "09:30-11:00, 10:00-11:00 beside, 11:30-12:00, 11:30-12:00 beside",
           "11:00-11:30", ""}}},
        {"a task started at 10:40 during a meeting 10:00-10:59 that ended early",
         {{201, Kind::Meeting, QTime(10, 0), QTime(10, 59)}},
         {{QTime(10, 40), Act::StartFavourite, -1, "10:40-... favourite", "10:00-10:40",
           "La tâche « Réunion 201 », prévue jusqu'à 10:59, s'arrête à 10:40, à l'heure où la nouvelle tâche "
           "démarre."},
          {QTime(11, 30), Act::Pause, -1, "10:40-11:30 favourite", "10:00-10:40", ""}}},
        {"a task started at 10:40 during a meeting, paused before the meeting's planned end, taken up after it",
         {{201, Kind::Meeting, QTime(10, 0), QTime(10, 59)}},
         {{QTime(10, 40), Act::StartFavourite, -1, "10:40-... favourite", "10:00-10:40",
           "La tâche « Réunion 201 », prévue jusqu'à 10:59, s'arrête à 10:40, à l'heure où la nouvelle tâche "
           "démarre."},
          {QTime(10, 50), Act::Pause, -1, "10:40-10:50 favourite", "10:00-10:40", ""},
          {QTime(11, 5), Act::Resume, -1, "10:40-10:50 favourite, 11:05-... favourite", "10:00-10:40", ""}}},
        {"a pause at 09:59 before a meeting planned 10:00-11:00, Reprendre at 11:05",
         {{100, Kind::Task, QTime(9, 30), {}}, {201, Kind::Meeting, QTime(10, 0), QTime(11, 0)}},
         {{QTime(9, 59), Act::Pause, -1, "09:30-09:59", "10:00-11:00", ""},
          {QTime(11, 5), Act::Resume, -1, "09:30-09:59, 11:05-...", "10:00-11:00", ""},
          {QTime(12, 0), Act::Pause, -1, "09:30-09:59, 11:05-12:00", "10:00-11:00", ""}}},
    };
    return walks;
}

// Every entry of the file gone, then the walk's rows, written through a
// connection of the test's own as another program writes them: a running
// entry stamped at its start, a meeting at 08:00 (drawn ahead, never
// touched since); with the favourite and the records they are booked to.
inline void Put(const QString &path, const QDate &day, const Walk &w)
{
    SQLite::CmyDataBase db;
    ASSERT_EQ(db.Open(path), 0);
    qint64 modif = At(day, QTime(8, 0));
    for (const QString &sql :
         {QStringLiteral("delete from Taches"), QStringLiteral("delete from Infos where Name='RanBeside'"),
          QStringLiteral("delete from Favoris where Id=%1").arg(FavouriteId),
          QStringLiteral("insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,"
                         "Origine_Modif,Deleted,Title) values (%1,32,31,7,1,1,2,0,'Audit')")
              .arg(FavouriteId),
          QStringLiteral("insert or ignore into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                         "(32,'Client',-1,0,1,2)"),
          QStringLiteral("insert or ignore into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                         "(33,'Terrain',-1,0,1,2)"),
          QStringLiteral("insert or ignore into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                         "(40,'Réunions',-1,0,1,2)"),
          QStringLiteral("insert or ignore into Activites (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                         "(31,'Conseil',-1,0,1,2)"),
          QStringLiteral("insert or ignore into Activites (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values "
                         "(41,'Point',-1,0,1,2)"),
          QStringLiteral("insert or ignore into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                         "(7,'Normal',50,0,1,2)"),
          QStringLiteral("insert or ignore into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                         "(8,'Conseil',90,0,1,2)")})
        ASSERT_EQ(db.Execute(sql), 0) << sql.toStdString();
    for (const Row &r : w.rows) {
        const qint64 start = At(day, r.start);
        const qint64 end = r.end.isNull() ? 0 : At(day, r.end);
        const qint64 stamp = r.kind == Kind::Meeting ? At(day, QTime(8, 0)) : start;
        modif = std::max(modif, stamp);
        const QString values = r.kind == Kind::Task     ? QStringLiteral("32,31,7,1,'Audit','Salle 4'")
            : r.kind == Kind::Beside ? QStringLiteral("33,31,7,0,'Tablette',''")
                                     : QStringLiteral("40,41,8,0,'Réunion %1',''").arg(r.id);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,"
                                            "Facture,Title,Notes,Deleted,Date_Modif,Origine_Modif) values "
                                            "(%1,%2,%3,%4,0,%5,2)")
                                 .arg(r.id)
                                 .arg(start)
                                 .arg(end)
                                 .arg(values)
                                 .arg(stamp)),
                  0);
    }
    ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(modif)), 0);
}

// The live meetings in start order, "hh:mm-hh:mm" each ("hh:mm-..." for
// one running: a copy of a meeting started).
inline QString MeetingTimes(const QString &path)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return QStringLiteral("<no file>");
    SQLite::MyTablePtr t =
        db.Query(u"select Debut, Fin from Taches where Deleted=0 and IdProjet=40 order by Debut, Id");
    const auto time = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("hh:mm")); };
    QStringList times;
    for (int r = 0; t && r < t->rowCount(); ++r) {
        const qint64 end = t->GetInt64At(r, 1);
        times << time(t->GetInt64At(r, 0)) + u'-' + (end == 0 ? QStringLiteral("...") : time(end));
    }
    return times.join(QStringLiteral(", "));
}

// What is wrong among the live rows, "" when nothing is: a row that ends
// where it starts (or before), a part of an entry that covers time a
// meeting or another part of it covers (meetings planned over one another,
// and entries run side by side on two projects, are the user's own).
inline QString Faults(const QString &path)
{
    SQLite::CmyDataBase db;
    if (db.OpenReadOnly(path) != 0)
        return QStringLiteral("<no file>");
    SQLite::MyTablePtr t = db.Query(
        u"select a.Id||' ends where it starts' from Taches a where a.Deleted=0 and a.Fin<>0 and a.Fin<=a.Debut "
        u"union all select a.Id||' and '||b.Id||' cover the same time' from Taches a join Taches b on a.Id<b.Id "
        u"where a.Deleted=0 and b.Deleted=0 and a.Fin<>0 and b.Fin<>0 and a.Debut<b.Fin and b.Debut<a.Fin "
        u"and ((a.IdProjet=40) <> (b.IdProjet=40) or (a.IdProjet=b.IdProjet and a.IdProjet<>40))");
    QStringList faults;
    for (int r = 0; t && r < t->rowCount(); ++r)
        faults << t->GetCell(r, 0);
    return faults.join(QStringLiteral("; "));
}

} // namespace MeetingsRanInto
