#include "CAnnulation.h"
#include "CAppData.h"
#include "CBdD.h"
#include "CDataChangedNotifier.h"
#include "CProjectStore.h"
#include "Clock.h"
#include "EntryTimes.h"
#include "Formatter.h"
#include "QStringPrinter.h"
#include "ShortBusyWait.h"
#include "TestFolders.h"
#include "TimeEntryOverlap.h"
#include "tCurrentEntry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <tuple>

using namespace EntryTimes;
using Platform::Formatter;

namespace {

// A user database of its own for each test, opened through the shared
// connection as the program does, with an undo history and a current entry.
class TimeEntriesDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Platform::Clock::setFixedNow(at(18, 0));
        CAppData::SetCurrentDatabasePath(TestFolders::tempDb());
        CAppData::SetAnnulation(&history);
        CAppData::SetCurrentEntry(&current);
        CAppData::SetAfterBatchHook([](CBdD &db) { db.RefreshCurrentEntry(); });
        QObject::connect(&CAppData::DataChangedNotifier(), &CDataChangedNotifier::dataChanged,
                         [this](qint64 w, qint64 l) { notices.push_back({w, l}); });
        db = std::make_unique<CBdD>();
        ASSERT_TRUE(db->IsOpen());
    }

    void TearDown() override
    {
        db.reset();
        CAppData::Clear();
    }

    // A row put straight into the table, outside any write.
    // An entry as the program leaves one the user worked: stamped at its
    // end (at its start while it runs). `stamp` stamps it otherwise: before
    // its end for one entered ahead and never touched since.
    void put(int id, qint64 debut, qint64 fin, int projet = 32, int activite = 31, const char *title = "",
             int deleted = 0, std::optional<qint64> stamp = std::nullopt)
    {
        ASSERT_EQ(db->Execute(Formatter::sprintf(
                      u"insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Date_Modif,"
                      u"Origine_Modif,Deleted,Title,Notes) values (%d,%I64d,%I64d,%d,%d,0,-1,%I64d,1,%d,'%s','')",
                      {id, debut, fin, projet, activite, stamp.value_or(fin != 0 ? fin : debut), deleted, title})),
                  0);
    }

    // Everything a write may touch, as text (NULL told apart from '').
    QString dump()
    {
        QString out;
        for (const char16_t *table : {u"Taches", u"Infos", u"NextRowId"}) {
            SQLite::MyTablePtr info = db->Query(Formatter::sprintf(u"PRAGMA table_info(%s)", {table}));
            QStringList cols;
            for (int r = 0; info && r < info->rowCount(); ++r)
                cols << QStringLiteral("quote(%1)").arg(info->GetCell(r, 1));
            SQLite::MyTablePtr t = db->Query(Formatter::sprintf(u"select %s from %s order by rowid",
                                                                {cols.join(QStringLiteral("||'|'||")), table}));
            for (int r = 0; t && r < t->rowCount(); ++r)
                out += t->GetCell(r, 0) + u'\n';
        }
        return out;
    }

    tTacheFull row(int id)
    {
        tTacheFull e;
        SQLite::MyTablePtr t = db->Query(Formatter::sprintf(u"select * from Taches where Id=%d", {id}));
        if (t.hasRows()) {
            e.Id = id;
            e.Debut = t->GetInt64(u"Debut");
            e.Fin = t->GetInt64(u"Fin");
            e.IdProjet = t->GetInt(u"IdProjet");
            e.IdActivite = t->GetInt(u"IdActivite");
            e.IdTauxHoraire = t->GetInt(u"IdTauxHoraire");
            e.Facture = t->GetInt(u"Facture");
            e.Title = t->GetValue(u"Title");
            e.Notes = t->GetValue(u"Notes");
        }
        return e;
    }

    bool deleted(int id) { return db->Query(Formatter::sprintf(u"select Deleted from Taches where Id=%d", {id}))->GetFirstInt() == 1; }

    std::vector<tTacheFull> live()
    {
        std::vector<tTacheFull> out;
        SQLite::MyTablePtr t = db->Query(u"select Id from Taches where Deleted=0 order by Debut, Id");
        for (int r = 0; t && r < t->rowCount(); ++r)
            out.push_back(row(t->GetCell(r, 0).toInt()));
        return out;
    }

    // Undoes the last write and checks that it was one group: nothing is
    // left to undo afterwards (the fixtures record no history).
    void undoOnce()
    {
        ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
        EXPECT_FALSE(history.CanUndo()) << "the write left more than one undo group";
    }

    CAnnulation history;
    tCurrentEntry current;
    std::vector<std::pair<qint64, qint64>> notices;
    std::unique_ptr<CBdD> db;
};

} // namespace

// ---------------------------------------------------------------------
// Reads
// ---------------------------------------------------------------------

TEST_F(TimeEntriesDb, ReadsWithoutAConnectionFail)
{
    CBdD none{QString()};
    tTacheFull e;
    std::vector<tTacheParams> list;
    std::vector<tTacheFull> overlaps;
    EXPECT_FALSE(none.GetTimeEntry(e, 101));
    TaskInHand hand;
    EXPECT_FALSE(none.GetTaskInHand(hand, at(18, 0)));
    EXPECT_FALSE(hand.IsKnown());
    EXPECT_FALSE(none.LoadTimeEntries(list, Day));
    EXPECT_EQ(none.CountRunningEntries(), -1);
    EXPECT_FALSE(none.FindOverlappingEntries(e, overlaps));
    EXPECT_FALSE(none.SaveTimeEntry(entry(-1, at(9, 0), at(10, 0))));
    EXPECT_FALSE(none.InsertTimeEntry(e, CBdD::FitIntoGap));
    EXPECT_FALSE(none.DeleteTimeEntries(QStringLiteral("(1)")));
    EXPECT_FALSE(none.HasEntriesMetFrom(0));
    QDateTime a, b;
    EXPECT_FALSE(none.GetTimeEntryBounds(a, b));
    EXPECT_EQ(a.toSecsSinceEpoch(), at(18, 0));
    EXPECT_EQ(b.toSecsSinceEpoch(), at(18, 0));
    EXPECT_FALSE(none.RefreshCurrentEntry());
    std::vector<tHistory> recent;
    EXPECT_FALSE(none.ReadRecentCombinations(recent));
}

TEST_F(TimeEntriesDb, ReadsOneEntryTheTaskInHandAndTheRunningOnes)
{
    put(1, at(9, 0), at(10, 0), 32, 31, "matin");
    put(4, at(10, 0), at(11, 0));
    put(7, at(11, 0), Running);
    put(10, at(12, 0), at(13, 0), 32, 31, "", 1);
    tTacheFull e;
    ASSERT_TRUE(db->GetTimeEntry(e, 1));
    EXPECT_EQ(e.Title, QStringLiteral("matin"));
    EXPECT_EQ(e.IdProjet, 32);
    EXPECT_FALSE(db->GetTimeEntry(10, e)) << "deleted entries are not read";
    TaskInHand hand;
    ASSERT_TRUE(db->GetTaskInHand(hand, at(18, 0)));
    ASSERT_TRUE(hand.IsRunning());
    EXPECT_EQ(hand.Entry().Id, 7);
    std::vector<tTacheParams> running;
    ASSERT_TRUE(db->GetRunningEntries(running));
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].Id, 7);
    EXPECT_EQ(running[0].endSlot, 1);
}

// The entry last worked ended at 12:00; a deleted entry beside it is
// never the task in hand, even where the rule among entries ending at the
// same second (the latest start, then the highest id) would pick it, nor
// when it ends last of all or is left running.
TEST_F(TimeEntriesDb, ADeletedEntryIsNeverTheTaskInHandEvenEndingWithTheEntryLastWorked)
{
    const struct
    {
        const char *what;
        qint64 debut, fin;
        int id;
    } cases[] = {
        {"ending at the same second, begun later", at(11, 0), at(12, 0), 2},
        {"ending at the same second, begun with it, a higher id", at(8, 0), at(12, 0), 9},
        {"ending after it, the last of all", at(12, 0), at(13, 0), 3},
        {"left running", at(13, 0), Running, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        put(1, at(8, 0), at(12, 0), 32, 31, "travaillé");
        put(c.id, c.debut, c.fin, 40, 41, "supprimé", 1);
        TaskInHand hand;
        ASSERT_TRUE(db->GetTaskInHand(hand, at(18, 0)));
        EXPECT_FALSE(hand.IsRunning());
        EXPECT_EQ(hand.Entry().Id, 1);
        EXPECT_EQ(hand.Entry().Title, QStringLiteral("travaillé"));
    }
}

// The task in hand and the recent combinations are read from the top of
// indexes; they must be what the plain statements over the whole table
// give: the running entry that started last, else the live entry that
// ended last at or before the moment asked; and the ten combinations whose
// newest live entry is newest.
TEST_F(TimeEntriesDb, TaskInHandAndRecentCombinationsAreThoseOfTheWholeTable)
{
    struct Case
    {
        int entries;
        int combinations;
        int withoutStart; // live entries with no start
        int oneNewest = 0; // the newest entries, all of one combination
    };
    const Case cases[] = {
        {0, 1, 0},    {1, 1, 0},    {5, 3, 0},     {40, 12, 0},  {300, 1, 0},  {300, 9, 0},
        {300, 11, 0}, {700, 40, 0}, {2000, 300, 0}, {600, 25, 3}, {0, 1, 2},    {30, 4, 2},
        {1500, 30, 0, 900}, {1500, 6, 0, 900}, {1500, 30, 2, 1200}, {2000, 14, 0, 1990},
    };
    std::mt19937 random(54);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.combinations << " combinations, "
                                        << c.withoutStart << " without a start, " << c.oneNewest
                                        << " newest of one combination");
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        // Distinct starts, so that the order is the same whatever reads it.
        std::vector<qint64> starts(size_t(c.entries));
        for (int i = 0; i < c.entries; ++i)
            starts[size_t(i)] = 1500000000 + 600 * qint64(i);
        std::shuffle(starts.begin(), starts.end(), random);
        db->Connection()->BeginTransaction();
        for (int i = 0; i < c.entries; ++i) {
            const bool newest = starts[size_t(i)] >= 1500000000 + 600 * qint64(c.entries - c.oneNewest);
            const int combination = newest ? 0 : int(random() % unsigned(c.combinations));
            const int deleted = random() % 7 == 0 ? 1 : 0;
            // Some were entered ahead and merely passed: written the day
            // before they ended.
            const bool planned = random() % 5 == 0;
            put(1000 + i, starts[size_t(i)], starts[size_t(i)] + 300, combination % 17, combination / 17, "",
                deleted, planned ? std::optional<qint64>(starts[size_t(i)] - 86400) : std::nullopt);
            ASSERT_EQ(db->Execute(Formatter::sprintf(u"update Taches set IdTauxHoraire=%d where Id=%d",
                                                     {combination % 3, 1000 + i})),
                      0);
        }
        for (int i = 0; i < c.withoutStart; ++i)
            ASSERT_EQ(db->Execute(Formatter::sprintf(
                          u"insert into Taches (Id,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted) values (%d,0,%d,-1,-1,0)",
                          {9000 + i, 500 + i})),
                      0);
        db->Connection()->CommitTransaction();

        // The task in hand at a moment inside the history: the entries
        // without a start run, and are it; else the entry worked that ends
        // last at or before then.
        const qint64 then = 1500000000 + 600 * qint64(c.entries / 2) + 100;
        SQLite::MyTablePtr plain = db->Query(Formatter::sprintf(
            u"select Id from Taches Where Deleted=0 and ((Fin=0) or (Fin <= %I64d and Debut <= %I64d and "
            u"Date_Modif >= Fin)) order by "
            u"Fin=0 desc, case when Fin=0 then coalesce(Debut, 0) else Fin end desc, coalesce(Debut, 0) desc, "
            u"Id desc LIMIT 1",
            {then, then}));
        TaskInHand hand;
        EXPECT_TRUE(db->GetTaskInHand(hand, then));
        EXPECT_EQ(hand.IsKnown(), plain.hasRows());
        if (plain.hasRows()) {
            EXPECT_EQ(hand.Entry().Id, plain->GetIntAt(0, 0));
        }

        plain = db->Query(
            u"select IdProjet, IdActivite, IdTauxHoraire, max(Debut) as maxDeb from Taches where Deleted=0 "
            u"group by IdProjet,IdActivite,IdTauxHoraire order by maxDeb desc limit 10");
        ASSERT_TRUE(plain);
        QStringList expected;
        for (int r = 0; r < plain->rowCount(); ++r)
            expected << QStringLiteral("%1/%2/%3").arg(plain->GetCell(r, 0), plain->GetCell(r, 1), plain->GetCell(r, 2));
        std::vector<tHistory> recent;
        ASSERT_TRUE(db->ReadRecentCombinations(recent));
        QStringList read;
        for (const tHistory &h : recent)
            read << QStringLiteral("%1/%2/%3").arg(h.IdProjet).arg(h.IdActivite).arg(h.IdTauxHoraire);
        if (c.withoutStart > 0 && c.entries > 0) {
            // Combinations whose entries all lack a start tie (no newest
            // start) after the others, in no set order.
            const qsizetype dated = std::min<qsizetype>(expected.size(), 10 - c.withoutStart);
            EXPECT_EQ(read.mid(0, dated), expected.mid(0, dated));
            EXPECT_EQ(read.size(), expected.size());
        } else {
            EXPECT_EQ(read, expected);
        }
    }
}

// The reads stop near the top of the history: on twenty thousand entries
// they run a small part of the steps of the plain statements over the
// whole table (counted by SQLite's progress handler).
TEST_F(TimeEntriesDb, TaskInHandAndRecentCombinationsDoNotReadTheWholeHistory)
{
    db->Connection()->BeginTransaction();
    for (int i = 0; i < 20000; ++i)
        put(1000 + i, 1500000000 + 600 * qint64(i), 1500000000 + 600 * qint64(i) + 300, i % 40, i % 12);
    db->Connection()->CommitTransaction();
    sqlite3 *handle = db->Connection()->Handle();
    int steps = 0;
    sqlite3_progress_handler(handle, 100, [](void *count) { return ++*static_cast<int *>(count), 0; }, &steps);
    const auto stepsOf = [&](const std::function<void()> &read) {
        steps = 0;
        read();
        return steps;
    };
    TaskInHand hand;
    std::vector<tHistory> recent;
    const qint64 late = 1500000000 + 600 * qint64(20000);
    const int newestSteps = stepsOf([&] { EXPECT_TRUE(db->GetTaskInHand(hand, late)); });
    // Whether anything comes after a start now, which is the usual start.
    const qint64 last = 1500000000 + 600 * qint64(19999) + 300;
    bool failed = true;
    const int afterSteps = stepsOf([&] { EXPECT_FALSE(db->HasEntriesMetFrom(last, &failed)); });
    EXPECT_FALSE(failed);
    const int plainAfter = stepsOf([&] {
        db->Query(Formatter::sprintf(u"Select Id FROM Taches Where (Debut > %I64d or Fin > %I64d) and Deleted=0 limit 1",
                                     {last, last}));
    });
    EXPECT_TRUE(db->HasEntriesMetFrom(last - 1));
    const int recentSteps = stepsOf([&] { EXPECT_TRUE(db->ReadRecentCombinations(recent)); });
    const int plainNewest = stepsOf([&] {
        db->Query(Formatter::sprintf(
            u"select Taches.* from Taches not indexed Where Deleted=0 and Fin <= %I64d order by Fin desc LIMIT 1",
            {late}));
    });
    const int plainRecent = stepsOf([&] {
        db->Query(u"select IdProjet, IdActivite, IdTauxHoraire, max(Debut) as maxDeb from Taches where Deleted=0 "
                  u"group by IdProjet,IdActivite,IdTauxHoraire order by maxDeb desc limit 10");
    });
    EXPECT_EQ(hand.Entry().Id, 20999);
    EXPECT_EQ(recent.size(), 10u);
    EXPECT_LT(newestSteps * 50, plainNewest) << newestSteps << " against " << plainNewest;
    EXPECT_LT(afterSteps * 50, plainAfter) << afterSteps << " against " << plainAfter;
    EXPECT_LT(recentSteps * 20, plainRecent) << recentSteps << " against " << plainRecent;

    // Weeks on one project: the newest thousands of entries hold a single
    // combination. The read goes down the index to the tenth combination
    // and stops there.
    ASSERT_EQ(db->Execute(u"update Taches set IdProjet=99, IdActivite=99 where Id >= 17000"), 0);
    recent.clear();
    const int deepSteps = stepsOf([&] { EXPECT_TRUE(db->ReadRecentCombinations(recent)); });
    const int plainDeep = stepsOf([&] {
        db->Query(u"select IdProjet, IdActivite, IdTauxHoraire, max(Debut) as maxDeb from Taches where Deleted=0 "
                  u"group by IdProjet,IdActivite,IdTauxHoraire order by maxDeb desc limit 10");
    });
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent[0].IdProjet, 99);
    EXPECT_EQ(recent[1].IdProjet, 16999 % 40);
    EXPECT_LT(deepSteps * 3, plainDeep) << deepSteps << " against " << plainDeep;
}

TEST_F(TimeEntriesDb, CountRunningEntries)
{
    EXPECT_EQ(db->CountRunningEntries(), -1) << "empty table";
    put(1, at(9, 0), at(10, 0));
    EXPECT_EQ(db->CountRunningEntries(), 0) << "only finished entries";
    put(4, at(10, 0), Running);
    put(7, at(11, 0), Running);
    std::vector<int> ids;
    EXPECT_EQ(db->CountRunningEntries(&ids), 2);
    EXPECT_EQ(ids, (std::vector<int>{4, 7}));
}

TEST_F(TimeEntriesDb, AFailedReadIsNeitherNothingRunningNorNothingLater)
{
    put(4, at(10, 0), Running);
    put(5, at(8, 30), at(9, 30));
    bool failed = true;
    EXPECT_TRUE(db->HasEntriesMetFrom(at(9, 0), &failed));
    EXPECT_FALSE(failed);
    // A read that cannot run (here: the table is gone) tells so.
    ASSERT_EQ(db->Execute(u"alter table Taches rename to TachesAilleurs"), 0);
    EXPECT_EQ(db->CountRunningEntries(), CBdD::ReadFailed);
    EXPECT_FALSE(db->HasEntriesMetFrom(at(9, 0), &failed));
    EXPECT_TRUE(failed);
}

TEST_F(TimeEntriesDb, CurrentEntryFollowsTheSingleRunningEntry)
{
    put(1, at(17, 0), Running, 32, 35, "en cours");
    ASSERT_TRUE(db->RefreshCurrentEntry());
    EXPECT_EQ(current.Entry.Id, 1);
    EXPECT_EQ(current.Entry.IdActivite, 35);
    EXPECT_EQ(current.Elapsed, 3600);

    // With two running entries the previous current entry stays.
    put(4, at(17, 30), Running);
    EXPECT_FALSE(db->RefreshCurrentEntry());
    EXPECT_EQ(current.Entry.Id, 1);

    // None running: reset, the elapsed time keeps its value.
    ASSERT_EQ(db->Execute(u"update Taches set Fin=1"), 0);
    ASSERT_TRUE(db->RefreshCurrentEntry());
    EXPECT_EQ(current.Entry, tTacheFull());
    EXPECT_EQ(current.Elapsed, 3600);

    // A start in the future counts no elapsed time.
    put(7, at(19, 0), Running);
    ASSERT_TRUE(db->RefreshCurrentEntry());
    EXPECT_EQ(current.Entry.Id, 7);
    EXPECT_EQ(current.Elapsed, 0);
}

TEST_F(TimeEntriesDb, OneDaysEntriesWithTheRunningEntryRule)
{
    // Now: 10 March 18:00. An entry running since 9 March 22:00, one
    // crossing midnight into the 11th, one on the 12th.
    put(1, at(22, 0, 0, Day.addDays(-1)), Running);
    put(4, at(23, 30), at(0, 30, 0, Day.addDays(1)));
    put(7, at(9, 0, 0, Day.addDays(2)), at(10, 0, 0, Day.addDays(2)));
    put(10, at(23, 59, 59), at(23, 59, 59) + 1); // the last second of the day
    put(13, at(0, 0, 0, Day.addDays(1)), at(1, 0, 0, Day.addDays(1))); // the next day's first second

    struct Case { QDate day; std::vector<int> ids; };
    const Case cases[] = {
        {Day.addDays(-1), {1}},
        {Day, {1, 4, 10}},
        {Day.addDays(1), {4, 13}}, // a future day: the running entry started before it
        {Day.addDays(2), {7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        std::vector<tTacheParams> list(3); // emptied first
        ASSERT_TRUE(db->LoadTimeEntries(list, c.day));
        std::vector<int> ids;
        for (const tTacheParams &p : list) {
            ids.push_back(p.Id);
            EXPECT_EQ(p.firstSlot, 0);
            EXPECT_EQ(p.endSlot, 1);
        }
        EXPECT_EQ(ids, c.ids);
    }

    // A running entry that starts on a future day shows on that day.
    put(16, at(8, 0, 0, Day.addDays(3)), Running);
    std::vector<tTacheParams> list;
    ASSERT_TRUE(db->LoadTimeEntries(list, Day.addDays(3)));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Id, 16);
}

TEST_F(TimeEntriesDb, DaysOfDaylightSavingChangesHaveTheirOwnLength)
{
    // 29 March 2026 lasts 23 hours, 25 October 2026 lasts 25 hours.
    const QDate spring(2026, 3, 29);
    const QDate autumn(2026, 10, 25);
    Platform::Clock::setFixedNow(at(12, 0, 0, QDate(2026, 11, 1)));
    put(1, at(23, 30, 0, spring.addDays(-1)), at(0, 30, 0, spring));     // crosses into the short day
    put(4, at(23, 59, 0, spring), at(0, 10, 0, spring.addDays(1)));       // its last minute
    put(7, at(0, 0, 0, spring.addDays(1)), at(1, 0, 0, spring.addDays(1))); // next day
    // 23:30 on the 25th is 25.5 hours after its midnight.
    put(10, at(23, 30, 0, autumn), at(23, 45, 0, autumn));
    put(13, at(0, 0, 0, autumn.addDays(1)), at(0, 5, 0, autumn.addDays(1)));

    struct Case { QDate day; std::vector<int> ids; };
    const Case cases[] = {
        {spring.addDays(-1), {1}},
        {spring, {1, 4}},
        {spring.addDays(1), {4, 7}},
        {autumn, {10}},
        {autumn.addDays(1), {13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        std::vector<tTacheParams> list;
        ASSERT_TRUE(db->LoadTimeEntries(list, c.day));
        std::vector<int> ids;
        for (const tTacheParams &p : list)
            ids.push_back(p.Id);
        EXPECT_EQ(ids, c.ids);
    }
}

// A day's read looks only at entries that start within the longest entry's
// length before the day: it must still give every entry that reaches into
// the day, in the same order, as the plain rule (starts by the day's end,
// ends after its start or runs) does. Random histories with a few entries
// far longer than the others, read day by day over their whole span.
TEST_F(TimeEntriesDb, ADaysEntriesAreEveryEntryThatReachesIntoIt)
{
    std::mt19937 random(20260310);
    const QDate first(2018, 3, 20);
    const QDate last(2018, 11, 10);
    const qint64 from = at(0, 0, 0, first);
    const qint64 span = at(0, 0, 0, last) - from;
    db->Execute(u"BEGIN");
    std::set<qint64> starts;
    for (int id = 1; id <= 3000; ++id) {
        qint64 start;
        do
            start = from + static_cast<qint64>(random() % static_cast<quint32>(span));
        while (!starts.insert(start).second);
        const int kind = static_cast<int>(random() % 100);
        const qint64 length = kind < 2 ? 86400 * static_cast<qint64>(1 + random() % 40) // days long
                              : kind < 4 ? -1                                         // running
                                         : static_cast<qint64>(60 + random() % 14400);
        put(id, start, length < 0 ? Running : start + length, 32, 31, "", kind % 17 == 0 ? 1 : 0);
    }
    db->Execute(u"COMMIT");
    Platform::Clock::setFixedNow(at(12, 0, 0, QDate(2018, 7, 1)));

    const qint64 now = Platform::Clock::now();
    for (QDate day = first.addDays(-2); day <= last.addDays(2); day = day.addDays(1)) {
        const qint64 dayStart = at(0, 0, 0, day);
        const qint64 dayEnd = at(0, 0, 0, day.addDays(1)) - 1;
        std::vector<int> expected;
        SQLite::MyTablePtr t = db->Query(Formatter::sprintf(
            u"select Id, Debut, Fin from Taches where Debut <= %I64d and (Fin > %I64d or Fin=0) and Deleted=0 "
            u"order by Debut asc",
            {dayEnd, dayStart}));
        for (int r = 0; t && r < t->rowCount(); ++r) {
            if (t->GetInt64At(r, 2) == 0 && now < dayStart && t->GetInt64At(r, 1) < dayStart)
                continue;
            expected.push_back(t->GetIntAt(r, 0));
        }
        std::vector<tTacheParams> list;
        ASSERT_TRUE(db->LoadTimeEntries(list, day));
        std::vector<int> ids;
        for (const tTacheParams &p : list)
            ids.push_back(p.Id);
        ASSERT_EQ(ids, expected) << day.toString(Qt::ISODate).toStdString();
    }
}

// ---------------------------------------------------------------------
// Writes of one entry
// ---------------------------------------------------------------------

TEST_F(TimeEntriesDb, NewEntryEndsTheRunningOneInTheSameUndoGroup)
{
    put(1, at(9, 0), Running);
    ASSERT_TRUE(db->RefreshCurrentEntry());
    const QString before = dump();
    tTacheFull e = entry(-1, at(10, 0), Running);
    e.IdProjet = 32;
    e.Title = QStringLiteral("l'après-midi");
    ASSERT_TRUE(db->SaveTimeEntry(e));
    EXPECT_EQ(e.Id, -1) << "the caller's record keeps Id -1";
    EXPECT_EQ(row(1).Fin, at(10, 0));
    tTacheFull stored = e;
    stored.Id = 101; // the first id this desktop allocates
    EXPECT_EQ(row(101), stored);
    EXPECT_EQ(current.Entry.Id, 101);
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), (std::pair<qint64, qint64>{0, 0}));

    undoOnce();
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(current.Entry.Id, 1) << "undo reloads the current entry";
}

TEST_F(TimeEntriesDb, SavingLeavesALaterRunningEntryOpen)
{
    put(1, at(11, 0), Running);
    ASSERT_TRUE(db->SaveTimeEntry(entry(-1, at(9, 0), at(10, 0))));
    EXPECT_EQ(row(1).Fin, Running);
    // A running entry saved before it leaves it open too (it may then run
    // with it, as the question about running entries lists).
    ASSERT_TRUE(db->SaveTimeEntry(entry(-1, at(10, 30), Running)));
    EXPECT_EQ(row(1).Fin, Running);
}

// Only a running entry ends the one that runs, at its start and never
// later than now; an entry with an end, wherever it lies, leaves it
// running: one later than now does not meet it, and the overlap of one
// before now was resolved before it was saved.
TEST_F(TimeEntriesDb, OnlyARunningEntryEndsTheRunningOneNeverAfterNow)
{
    Platform::Clock::setFixedNow(at(10, 30));
    struct Case { const char *what; tTacheFull saved; qint64 runningEnd; };
    const Case cases[] = {
        {"a meeting later today", entry(-1, at(14, 0), at(15, 0)), Running},
        {"a meeting tomorrow", entry(-1, at(9, 0, 0, Day.addDays(1)), at(10, 0, 0, Day.addDays(1))), Running},
        {"a task started now", entry(-1, at(10, 30), Running), at(10, 30)},
        {"a task started back at 10:00", entry(-1, at(10, 0), Running), at(10, 0)},
        // A start later than now is refused by the windows; should one come,
        // the running entry still ends no later than now.
        {"a running entry from later today", entry(-1, at(12, 0), Running), at(10, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        put(1, at(9, 30), Running);
        const QString before = dump();
        ASSERT_TRUE(db->SaveTimeEntry(c.saved));
        EXPECT_EQ(row(1).Fin, c.runningEnd);
        undoOnce();
        EXPECT_EQ(dump(), before);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
    }
}

TEST_F(TimeEntriesDb, TimesBeyondThirtyTwoBitsStayWhole)
{
    // 1 January 2040: past the range of a signed 32-bit count of seconds.
    const qint64 t2040 = QDateTime(QDate(2040, 1, 1), QTime(9, 0)).toSecsSinceEpoch();
    ASSERT_GT(t2040, qint64(std::numeric_limits<qint32>::max()));
    Platform::Clock::setFixedNow(t2040 + 10 * 3600);
    put(1, t2040, Running);
    ASSERT_TRUE(db->SaveTimeEntry(entry(-1, t2040 + 3600, Running)));
    EXPECT_EQ(row(1).Fin, t2040 + 3600) << "the running entry before the new one ends where it starts";
    EXPECT_EQ(row(101).Debut, t2040 + 3600);
    EXPECT_EQ(row(101).Fin, Running);
    ASSERT_TRUE(db->SetTimeEntryTimes(101, t2040 + 7200, t2040 + 9000));
    EXPECT_EQ(row(101).Debut, t2040 + 7200);
    std::vector<tTacheFull> list;
    tTacheFull probe = entry(-1, t2040 + 8000, t2040 + 8500);
    EXPECT_FALSE(db->FindOverlappingEntries(probe, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Id, 101);
    EXPECT_TRUE(db->HasEntriesMetFrom(t2040 + 8999));
    EXPECT_FALSE(db->HasEntriesMetFrom(t2040 + 9000));
}

TEST_F(TimeEntriesDb, UpdateOfAStoredEntryAndWhatItTellsTheMainFrame)
{
    put(1, at(9, 0), at(10, 0), 32, 31, "avant");
    struct Case { const char *what; int projet, activite; qint64 lParam; };
    const Case cases[] = {
        {"title only", 32, 31, 0},
        {"another activity", 32, 35, 1},
        {"another project", 38, 35, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tTacheFull e = row(1);
        e.IdProjet = c.projet;
        e.IdActivite = c.activite;
        e.Title = QString::fromUtf8(c.what);
        notices.clear();
        ASSERT_TRUE(db->SaveTimeEntry(e));
        EXPECT_EQ(row(1), e);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], (std::pair<qint64, qint64>{0, c.lParam}));
    }
    // An entry whose stored row is deleted is stored again under a new id.
    ASSERT_EQ(db->Execute(u"update Taches set Deleted=1 where Id=1"), 0);
    tTacheFull e = row(1);
    ASSERT_TRUE(db->SaveTimeEntry(e));
    EXPECT_TRUE(deleted(1));
    EXPECT_EQ(row(101).Title, e.Title);
}

TEST_F(TimeEntriesDb, RetimeStopAndDeleteAreEachOneUndoableWrite)
{
    put(1, at(9, 0), Running);
    put(2, at(7, 0), at(8, 0));
    ASSERT_EQ(db->Execute(u"update Taches set Date_Modif=NULL where Id=2"), 0);
    struct Case { const char *what; std::function<bool()> write; std::function<void()> check; };
    const Case cases[] = {
        {"re-time", [&] { return db->SetTimeEntryTimes(2, at(7, 30), at(8, 30)); },
         [&] { EXPECT_EQ(row(2).Debut, at(7, 30)); EXPECT_EQ(row(2).Fin, at(8, 30)); }},
        {"stop", [&] { return db->StopTimeEntry(1, at(12, 0)); },
         [&] { EXPECT_EQ(row(1).Fin, at(12, 0)); EXPECT_EQ(current.Entry.Id, -1); }},
        {"delete", [&] { return db->DeleteTimeEntry(2); }, [&] { EXPECT_TRUE(deleted(2)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db->RefreshCurrentEntry());
        const QString before = dump();
        ASSERT_TRUE(c.write());
        c.check();
        undoOnce();
        EXPECT_EQ(dump(), before) << "NULL stamps come back as NULL";
    }
    // Writes about an entry that is not there fail and leave no undo group;
    // so does a stop of an entry that is not running (any more): one ended
    // or deleted meanwhile by the other program keeps its end.
    put(3, at(13, 0), Running, 32, 31, "", 1);
    const QString before = dump();
    EXPECT_FALSE(db->SetTimeEntryTimes(99, at(1, 0), at(2, 0)));
    EXPECT_FALSE(db->StopTimeEntry(99, at(2, 0)));
    EXPECT_FALSE(db->DeleteTimeEntry(99));
    EXPECT_FALSE(db->StopTimeEntry(2, at(18, 0))) << "ended already";
    EXPECT_FALSE(db->StopTimeEntry(3, at(18, 0))) << "deleted";
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(TimeEntriesDb, TheProjectStoreNamesKnownIdsAndKeepsTheRecentCombinations)
{
    CProjectStore store;
    tElement project;
    project.Id = 32;
    project.Nom = QStringLiteral("Chantier");
    store.AddProject(project, nullptr, QString());
    tElement activity;
    activity.Id = 31;
    activity.Nom = QStringLiteral("Étude");
    store.SetActivity(31, activity);
    CAppData::SetProjectStore(&store);

    // Ids the store does not know are no project or activity of the
    // current entry.
    struct Case { int projet, activite, wantProjet, wantActivite; };
    const Case cases[] = {{32, 31, 32, 31}, {99, 31, -1, 31}, {32, 98, 32, -1}, {-1, -1, -1, -1}};
    for (const Case &c : cases) {
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        put(1, at(17, 0), Running, c.projet, c.activite);
        ASSERT_TRUE(db->RefreshCurrentEntry());
        EXPECT_EQ(current.Entry.IdProjet, c.wantProjet) << c.projet;
        EXPECT_EQ(current.Entry.IdActivite, c.wantActivite) << c.activite;
    }
    ASSERT_EQ(db->Execute(u"delete from Taches"), 0);

    // A new entry puts its combination at the head of the recent list; an
    // update, a write that fails and a fit that finds no room do not.
    auto head = [&] {
        int p = 0, a = 0, r = 0;
        return store.GetHistoryEntry(0, p, a, r) ? std::tuple{p, a, r} : std::tuple{-9, -9, -9};
    };
    tTacheFull e = entry(-1, at(9, 0), at(10, 0));
    e.IdProjet = 32;
    e.IdActivite = 31;
    e.IdTauxHoraire = 4;
    ASSERT_TRUE(db->SaveTimeEntry(e));
    EXPECT_EQ(head(), std::tuple(32, 31, 4));
    tTacheFull stored = row(101);
    stored.IdTauxHoraire = 5;
    ASSERT_TRUE(db->SaveTimeEntry(stored));
    EXPECT_EQ(store.GetHistoryCount(), 1);
    tTacheFull inside = entry(-1, at(9, 15), at(9, 45));
    EXPECT_FALSE(db->InsertTimeEntry(inside, CBdD::FitIntoGap));
    ASSERT_EQ(db->Execute(u"create trigger refuse before insert on Taches when new.Title='refusé' "
                          u"begin select raise(abort, 'refused'); end"),
              0);
    tTacheFull refused = entry(-1, at(12, 0), at(13, 0));
    refused.Title = QStringLiteral("refusé");
    EXPECT_FALSE(db->SaveTimeEntry(refused));
    EXPECT_EQ(store.GetHistoryCount(), 1);
    tTacheFull over = entry(-1, at(9, 30), at(11, 0));
    over.IdProjet = 33;
    ASSERT_TRUE(db->InsertTimeEntry(over, CBdD::OverwriteNeighbours));
    EXPECT_EQ(head(), std::tuple(33, -1, -1));
    EXPECT_EQ(store.GetHistoryCount(), 2);
}

TEST_F(TimeEntriesDb, WritesThatLandMakeTheAutomaticBackupWhenDue)
{
    int backups = 0;
    CAppData::SetAutoBackupHook([&] { ++backups; });
    put(1, at(9, 0), Running);
    put(2, at(7, 0), at(8, 0));
    struct Case { const char *what; std::function<bool()> write; bool lands; int backups; };
    const Case cases[] = {
        {"save", [&] { return db->SaveTimeEntry(entry(-1, at(5, 0), at(6, 0))); }, true, 1},
        {"re-time", [&] { return db->SetTimeEntryTimes(2, at(7, 30), at(8, 30)); }, true, 1},
        {"stop", [&] { return db->StopTimeEntry(1, at(12, 0)); }, true, 1},
        {"delete", [&] { return db->DeleteTimeEntry(2); }, true, 1},
        {"insert", [&] { tTacheFull e = entry(-1, at(13, 0), at(14, 0)); return db->InsertTimeEntry(e, CBdD::FitIntoGap); },
         true, 1},
        {"re-time a missing entry", [&] { return db->SetTimeEntryTimes(99, at(1, 0), at(2, 0)); }, false, 0},
        {"delete a missing entry", [&] { return db->DeleteTimeEntry(99); }, false, 0},
        // A stop is followed by the backup check whatever its outcome.
        {"stop a missing entry", [&] { return db->StopTimeEntry(99, at(2, 0)); }, false, 1},
        {"fit without room", [&] { tTacheFull e = entry(-1, at(13, 15), at(13, 45)); return db->InsertTimeEntry(e, CBdD::FitIntoGap); },
         false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        backups = 0;
        EXPECT_EQ(c.write(), c.lands);
        EXPECT_EQ(backups, c.backups);
    }
}

// ---------------------------------------------------------------------
// Overlaps
// ---------------------------------------------------------------------

// The other program holds the file exclusively while it commits, and every
// read made meanwhile fails: such a failure is never taken for an empty
// table, which would forget the running entry or let an overlap through.
TEST_F(TimeEntriesDb, ReadsThatMeetTheOtherProgramsCommitChangeNothing)
{
    put(1, at(9, 0), at(10, 0));
    put(4, at(17, 0), Running);
    ASSERT_TRUE(db->RefreshCurrentEntry());
    ASSERT_EQ(current.Entry.Id, 4);
    tTacheFull over = entry(-1, at(9, 30), at(10, 30));
    std::vector<tTacheFull> list{entry(7, 0, 0)};

    // The other program holds the file past every wait.
    const ShortBusyWait noWait(*db->Connection());
    SQLite::CmyDataBase other;
    ASSERT_EQ(other.Open(db->GetPath()), 0);
    ASSERT_EQ(other.Execute(u"BEGIN EXCLUSIVE"), 0);
    EXPECT_FALSE(db->RefreshCurrentEntry());
    EXPECT_EQ(current.Entry.Id, 4);
    EXPECT_FALSE(db->FindOverlappingEntries(over, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Id, 7);
    EXPECT_EQ(over.Debut, at(9, 30));
    // Nor is an empty day or an empty list of running entries reported.
    std::vector<tTacheParams> entries;
    EXPECT_FALSE(db->LoadTimeEntries(entries, Day));
    EXPECT_FALSE(db->GetRunningEntries(entries));
    EXPECT_TRUE(entries.empty());
    // Nor "no such entry", "nothing running", "nothing later" or "no
    // entries at all".
    tTacheFull one;
    bool failed = false;
    EXPECT_FALSE(db->GetTimeEntry(one, 1, &failed));
    EXPECT_TRUE(failed);
    EXPECT_EQ(db->CountRunningEntries(), CBdD::ReadFailed);
    failed = false;
    EXPECT_FALSE(db->HasEntriesMetFrom(at(7, 30), &failed));
    EXPECT_TRUE(failed);
    const QDateTime kept = QDateTime::fromSecsSinceEpoch(7);
    QDateTime first = kept, last = kept;
    EXPECT_FALSE(db->GetTimeEntryBounds(first, last));
    EXPECT_EQ(first, kept);
    EXPECT_EQ(last, kept);
    ASSERT_EQ(other.Execute(u"ROLLBACK"), 0);

    EXPECT_TRUE(db->GetTimeEntry(one, 1, &failed));
    EXPECT_FALSE(db->GetTimeEntry(one, 2, &failed));
    EXPECT_FALSE(failed) << "no such entry";
    EXPECT_EQ(db->CountRunningEntries(), 1);
    EXPECT_TRUE(db->HasEntriesMetFrom(at(7, 30)));
    EXPECT_FALSE(db->HasEntriesMetFrom(at(18, 0), &failed));
    EXPECT_FALSE(failed) << "nothing later";
    EXPECT_TRUE(db->GetTimeEntryBounds(first, last));
    EXPECT_EQ(first.toSecsSinceEpoch(), at(9, 0));

    // The file free again, both read as before.
    ASSERT_TRUE(db->RefreshCurrentEntry());
    EXPECT_EQ(current.Entry.Id, 4);
    EXPECT_FALSE(db->FindOverlappingEntries(over, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Id, 1);
    EXPECT_TRUE(db->LoadTimeEntries(entries, Day));
    EXPECT_EQ(entries.size(), 2u);
    entries.clear();
    EXPECT_TRUE(db->GetRunningEntries(entries));
    EXPECT_EQ(entries.size(), 1u);
}

// The stamp the views compare to know whether the file changed: a failed
// read is told apart from an empty stamp, and the text is always emptied.
TEST_F(TimeEntriesDb, ModifStampTellsTheLastWriteAndAFailedRead)
{
    QString stamp = QStringLiteral("old");
    EXPECT_TRUE(db->GetModifStamp(stamp));
    EXPECT_EQ(stamp, ""); // a new file holds an empty stamp
    Platform::Clock::setFixedNow(at(18, 30));
    ASSERT_TRUE(db->SaveTimeEntry(entry(-1, at(9, 0), at(10, 0))));
    EXPECT_TRUE(db->GetModifStamp(stamp));
    EXPECT_EQ(stamp, QString::number(at(18, 30)));

    // The other program holds the file past every wait.
    const ShortBusyWait noWait(*db->Connection());
    SQLite::CmyDataBase other;
    ASSERT_EQ(other.Open(db->GetPath()), 0);
    ASSERT_EQ(other.Execute(u"BEGIN EXCLUSIVE"), 0);
    EXPECT_FALSE(db->GetModifStamp(stamp));
    EXPECT_EQ(stamp, "");
    ASSERT_EQ(other.Execute(u"ROLLBACK"), 0);

    ASSERT_EQ(db->Execute(u"delete from Infos where Name='Modif'"), 0);
    stamp = QStringLiteral("old");
    EXPECT_TRUE(db->GetModifStamp(stamp));
    EXPECT_EQ(stamp, "");
    CBdD none{QString()};
    stamp = QStringLiteral("old");
    EXPECT_FALSE(none.GetModifStamp(stamp));
    EXPECT_EQ(stamp, "");
}

TEST_F(TimeEntriesDb, FindOverlappingEntriesWithTheEdgeTolerance)
{
    put(1, at(9, 0), at(10, 0, 25));
    put(2, at(12, 0), at(13, 0));
    put(3, at(8, 0), at(9, 0), 32, 31, "", 1); // deleted rows never collide

    // A running entry started 25 s before the last end starts at that end.
    tTacheFull running = entry(-1, at(10, 0), Running);
    std::vector<tTacheFull> list{entry(5, 0, 0)};
    ASSERT_EQ(db->Execute(u"update Taches set Deleted=1 where Id=2"), 0);
    EXPECT_TRUE(db->FindOverlappingEntries(running, list));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(running.Debut, at(10, 0, 25));
    ASSERT_EQ(db->Execute(u"update Taches set Deleted=0 where Id=2"), 0);

    // An hour touching the neighbour by 25 s is a collision to show.
    tTacheFull hour = entry(-1, at(10, 0), at(11, 0));
    EXPECT_FALSE(db->FindOverlappingEntries(hour, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], hour);
    EXPECT_EQ(list[1].Id, 1);
    EXPECT_EQ(hour.Debut, at(10, 0));

    // Nothing collides: true and no list.
    tTacheFull free = entry(-1, at(10, 30), at(11, 30));
    EXPECT_TRUE(db->FindOverlappingEntries(free, list));
    EXPECT_TRUE(list.empty());

    // The entry's own stored row is not a collision.
    tTacheFull moved = row(1);
    moved.Debut = at(9, 30);
    EXPECT_TRUE(db->FindOverlappingEntries(moved, list));

    // Colliding rows come in start order after the entry.
    tTacheFull wide = entry(-1, at(8, 0), at(14, 0));
    EXPECT_FALSE(db->FindOverlappingEntries(wide, list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Id, 1);
    EXPECT_EQ(list[2].Id, 2);

    // The rows are read around the entry only, yet one still running since
    // long before, and the longest of all, which begins inside the entry
    // and ends as far after it as it can, are collisions as well, in an
    // insertion too.
    put(4, at(14, 40), at(14, 40) + 30 * 3600);
    put(5, at(14, 0) - 20 * 3600, Running);
    tTacheFull late = entry(-1, at(14, 30), at(14, 45));
    EXPECT_FALSE(db->FindOverlappingEntries(late, list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].Id, 5);
    EXPECT_EQ(list[2].Id, 4);
    ASSERT_TRUE(db->InsertTimeEntry(late, CBdD::OverwriteNeighbours));
    EXPECT_EQ(row(4).Debut, at(14, 45));
    EXPECT_EQ(row(5).Fin, at(14, 30));
}

TEST_F(TimeEntriesDb, EntriesThatMayOverlapHoldEveryEntryThatCollides)
{
    const qint64 h = 3600;
    const qint64 d = at(8, 0);
    put(1, d, d + h);
    put(2, d + h / 2, d + 3 * h / 4);        // inside 1
    put(3, d + h - 20, d + 2 * h);           // 20 s into 1: trimmed
    put(4, d + 3 * h, d + 4 * h);            // apart
    put(5, d + 5 * h, d + 35 * h);           // the longest entry
    put(6, d + 30 * h, d + 31 * h);          // inside 5, far from its start
    put(7, d + 40 * h, Running);
    put(8, d + 41 * h, d + 42 * h);          // after 7 started
    put(9, d + 36 * h, d + 37 * h, 32, 31, "", 1);
    put(10, d + 36 * h + 600, d + 36 * h + 1800); // inside 9, which is deleted
    put(11, d + 38 * h, d + 39 * h);
    ASSERT_EQ(db->Execute(u"update Taches set Fin=NULL where Id=11"), 0); // read as running

    std::set<int> found;
    ASSERT_TRUE(db->EntriesThatMayOverlap({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99}, found));
    for (int id = 1; id <= 11; ++id) {
        if (deleted(id))
            continue;
        tTacheFull e = row(id);
        const tTacheFull read = e;
        std::vector<tTacheFull> list;
        const bool collides = !db->FindOverlappingEntries(e, list) || e.Debut != read.Debut || e.Fin != read.Fin;
        EXPECT_TRUE(!collides || found.count(id)) << id;
    }
    // Those apart, deleted or missing are left out.
    for (int id : {4, 9, 10, 99})
        EXPECT_FALSE(found.count(id)) << id;

    ASSERT_TRUE(db->EntriesThatMayOverlap({}, found));
    EXPECT_TRUE(found.empty());
    CBdD none{QString()};
    EXPECT_FALSE(none.EntriesThatMayOverlap({1}, found));
}

TEST_F(TimeEntriesDb, FitIntoTheLongestGap)
{
    put(1, at(9, 0), at(10, 0));
    put(2, at(10, 30), at(12, 0));
    const QString before = dump();

    tTacheFull e = entry(-1, at(9, 30), at(11, 0));
    e.Title = QStringLiteral("entre deux");
    ASSERT_TRUE(db->InsertTimeEntry(e, CBdD::FitIntoGap));
    EXPECT_EQ(e.Debut, at(10, 0));
    EXPECT_EQ(e.Fin, at(10, 30));
    EXPECT_EQ(row(101).Debut, at(10, 0));
    EXPECT_EQ(row(101).Fin, at(10, 30));
    EXPECT_EQ(row(1).Fin, at(10, 0)) << "neighbours are not changed";
    EXPECT_EQ(row(2).Debut, at(10, 30));
    undoOnce();
    EXPECT_EQ(dump(), before);

    // No free time: nothing written, no undo group.
    tTacheFull inside = entry(-1, at(11, 0), at(11, 30));
    EXPECT_FALSE(db->InsertTimeEntry(inside, CBdD::FitIntoGap));
    EXPECT_EQ(inside.Debut, at(11, 0));
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(history.CanUndo());

    // A running neighbour ends no gap: no entry lands in 1970.
    put(3, at(13, 0), Running);
    tTacheFull late = entry(-1, at(12, 30), at(16, 0));
    ASSERT_TRUE(db->InsertTimeEntry(late, CBdD::FitIntoGap));
    EXPECT_EQ(late.Debut, at(12, 30));
    EXPECT_EQ(late.Fin, at(13, 0));
}

TEST_F(TimeEntriesDb, OverwriteSplitsASpanningEntryAndOneUndoPutsItBack)
{
    put(1, at(9, 0), at(12, 0), 32, 35, "long");
    ASSERT_EQ(db->Execute(u"update Taches set Facture=1, IdTauxHoraire=2, Notes='des ''notes''' where Id=1"), 0);
    const tTacheFull spanning = row(1);
    const QString before = dump();

    tTacheFull e = entry(-1, at(10, 0), at(11, 0));
    e.IdProjet = 38;
    ASSERT_TRUE(db->InsertTimeEntry(e, CBdD::OverwriteNeighbours));
    EXPECT_EQ(row(1).Fin, at(10, 0));
    // The remainder is a new entry with the same fields, then the entry.
    tTacheFull rest = spanning;
    rest.Id = 101;
    rest.Debut = at(11, 0);
    rest.Fin = at(12, 0);
    EXPECT_EQ(row(101), rest);
    EXPECT_EQ(row(104).Debut, at(10, 0));
    EXPECT_EQ(row(104).IdProjet, 38);
    EXPECT_EQ(live().size(), 3u);

    undoOnce();
    EXPECT_EQ(dump(), before);
}

TEST_F(TimeEntriesDb, OverwriteLeavesNoOverlap)
{
    put(1, at(9, 0), at(10, 30));   // cut
    put(2, at(10, 15), at(10, 40)); // inside: deleted
    put(3, at(10, 50), at(11, 0));  // ends exactly at the end: deleted too
    put(4, at(10, 55), at(11, 30)); // moved
    put(5, at(8, 0), at(9, 0));     // untouched
    const QString before = dump();
    tTacheFull e = entry(-1, at(10, 0), at(11, 0));
    ASSERT_TRUE(db->InsertTimeEntry(e, CBdD::OverwriteNeighbours));
    EXPECT_EQ(row(1).Fin, at(10, 0));
    EXPECT_TRUE(deleted(2));
    EXPECT_TRUE(deleted(3));
    EXPECT_EQ(row(4).Debut, at(11, 0));
    EXPECT_EQ(row(5).Fin, at(9, 0));
    const std::vector<tTacheFull> rows = live();
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].Fin, rows[i].Debut) << rows[i - 1].Id << " overlaps " << rows[i].Id;
    undoOnce();
    EXPECT_EQ(dump(), before);
}

TEST_F(TimeEntriesDb, RunningOverwrite)
{
    put(1, at(9, 0), at(10, 30));  // ends after the start: cut
    put(2, at(8, 0), Running);     // still running: ends at the start
    put(3, at(10, 0), at(10, 20)); // starts at the start: deleted
    put(4, at(14, 0), at(15, 0));  // later: deleted
    put(5, at(7, 0), at(8, 0));    // earlier: untouched
    const QString before = dump();
    tTacheFull e = entry(-1, at(10, 0), Running);
    ASSERT_TRUE(db->InsertTimeEntry(e, CBdD::OverwriteNeighbours));
    EXPECT_EQ(row(1).Fin, at(10, 0));
    EXPECT_EQ(row(2).Fin, at(10, 0));
    EXPECT_TRUE(deleted(3));
    EXPECT_TRUE(deleted(4));
    EXPECT_EQ(row(5).Fin, at(8, 0));
    EXPECT_EQ(db->CountRunningEntries(), 1);
    EXPECT_EQ(current.Entry.Id, 101);
    undoOnce();
    EXPECT_EQ(dump(), before);
}

// A task left running since 09:15 through a meeting 14:00-15:00 is given
// an end the next morning (or, still running, stored at 16:00): the split
// keeps the task's row for the part before the meeting and a new entry with
// its fields for the part after (running on, when it runs), the meeting as
// it was, in one undo step. A split whose second part cannot be written
// writes nothing.
TEST_F(TimeEntriesDb, SplitAroundTheMeetingKeepsBothParts)
{
    struct Case
    {
        const char *what;
        qint64 now;
        qint64 typedEnd; // 0: still running
        qint64 restEnd;  // of the part after the meeting
        int running;     // entries running afterwards
    };
    const Case cases[] = {
        {"an end typed the next morning", at(9, 0, 0, Day.addDays(1)), at(18, 0), at(18, 0), 0},
        {"still running", at(16, 0), Running, Running, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        Platform::Clock::setFixedNow(c.now);
        put(1, at(9, 15), Running, 32, 31, "rédaction");
        ASSERT_EQ(db->Execute(u"update Taches set Facture=1, IdTauxHoraire=2, Notes='des ''notes''' where Id=1"), 0);
        put(2, at(14, 0), at(15, 0), 40, 41, "réunion");
        put(3, at(8, 0), at(9, 0), 40, 41, "avant");
        const tTacheFull task = row(1);
        const tTacheFull meeting = row(2);
        history.Reset();
        const QString before = dump();

        tTacheFull e = task;
        e.Fin = c.typedEnd;
        // The part after the meeting cannot be written: nothing is.
        ASSERT_EQ(db->Execute(Formatter::sprintf(u"create trigger refuse before insert on Taches when new.Debut=%I64d "
                                                 u"begin select raise(abort, 'refused'); end",
                                                 {at(15, 0)})),
                  0);
        EXPECT_FALSE(db->InsertTimeEntry(e, CBdD::SplitAroundOthers));
        EXPECT_EQ(dump(), before);
        EXPECT_FALSE(history.CanUndo());
        ASSERT_EQ(db->Execute(u"drop trigger refuse"), 0);

        ASSERT_TRUE(db->InsertTimeEntry(e, CBdD::SplitAroundOthers));
        EXPECT_EQ(e.Debut, at(9, 15));
        EXPECT_EQ(e.Fin, at(14, 0));
        tTacheFull first = task;
        first.Fin = at(14, 0);
        EXPECT_EQ(row(1), first);
        tTacheFull rest = task;
        rest.Id = 101;
        rest.Debut = at(15, 0);
        rest.Fin = c.restEnd;
        EXPECT_EQ(row(101), rest);
        EXPECT_EQ(row(2), meeting);
        EXPECT_FALSE(deleted(2));
        EXPECT_EQ(live().size(), 4u);
        EXPECT_EQ(db->CountRunningEntries(), c.running);

        undoOnce();
        EXPECT_EQ(dump(), before);
    }
}

// A task runs since 09:30; it is 10:30. An entry is stored, new or moved
// (from 07:00-07:30), as the windows store it: what collides is asked
// about, both answers tried, what does not is saved as it stands. A
// running entry has used its time up to now: nothing later meets it, and
// no write books time after now that nobody worked.
TEST_F(TimeEntriesDb, ARunningEntryEndsNow)
{
    const qint64 now = at(10, 30);
    Platform::Clock::setFixedNow(now);
    const QDate tomorrow = Day.addDays(1);
    enum Way { Saved, GiveWay, Fit };
    struct Outcome
    {
        bool stored;
        qint64 debut, fin;  // the entry as stored
        qint64 runningFin;  // entry 1 afterwards
        qint64 restDebut;   // a part of entry 1 running on from here (0: none)
    };
    struct Case
    {
        const char *what;
        qint64 debut, fin;
        bool asked;          // the question is asked
        int deletes, shortens; // what it says giving way does
        Outcome saved;       // without a question, or giving way
        Outcome fit;         // fitting into free time (when asked)
    };
    const Outcome none{false, 0, 0, Running, 0};
    const Case cases[] = {
        {"(a) later today", at(14, 0), at(15, 0), false, 0, 0, {true, at(14, 0), at(15, 0), Running, 0}, none},
        {"(b) tomorrow", at(15, 10, 0, tomorrow), at(16, 0, 0, tomorrow), false, 0, 0,
         {true, at(15, 10, 0, tomorrow), at(16, 0, 0, tomorrow), Running, 0}, none},
        {"(c) straddling now", at(10, 0), at(11, 0), true, 0, 1, {true, at(10, 0), at(11, 0), at(10, 0), 0},
         {true, now, at(11, 0), Running, 0}},
        {"(d) wholly past, inside its time", at(9, 45), at(10, 0), true, 0, 1,
         {true, at(9, 45), at(10, 0), at(9, 45), at(10, 0)}, none},
        {"(e) before it", at(8, 0), at(9, 0), false, 0, 0, {true, at(8, 0), at(9, 0), Running, 0}, none},
    };
    for (const bool moved : {false, true}) {
        for (const Case &c : cases) {
            for (const Way way : {Saved, GiveWay, Fit}) {
                if ((way == Saved) == c.asked)
                    continue;
                SCOPED_TRACE(std::string(c.what) + (moved ? ", moved" : ", new")
                             + (way == GiveWay ? ", giving way" : way == Fit ? ", fitting" : ""));
                ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
                put(1, at(9, 30), Running);
                if (moved)
                    put(2, at(7, 0), at(7, 30));
                const std::vector<tTacheFull> rowsBefore = live();
                const QString before = dump();
                history.Reset();

                tTacheFull e = entry(moved ? 2 : -1, c.debut, c.fin);
                std::vector<tTacheFull> list;
                const bool free = db->FindOverlappingEntries(e, list);
                ASSERT_EQ(!free, c.asked);
                bool stored = false;
                if (free) {
                    stored = moved ? db->SetTimeEntryTimes(2, e.Debut, e.Fin) : db->SaveTimeEntry(e);
                } else {
                    // What the question says giving way does.
                    const std::vector<tTacheFull> others(list.begin() + 1, list.end());
                    const TimeEntryOverlap::tOverwritePlan plan = TimeEntryOverlap::PlanOverwrite(list[0], others, now);
                    EXPECT_EQ(int(plan.deleted.size()), c.deletes);
                    EXPECT_EQ(int(plan.cut.size() + plan.moved.size() + plan.split.size()), c.shortens);
                    stored = db->InsertTimeEntry(e, way == Fit ? CBdD::FitIntoGap : CBdD::OverwriteNeighbours);
                }
                const Outcome &o = way == Fit ? c.fit : c.saved;
                ASSERT_EQ(stored, o.stored);
                const std::vector<tTacheFull> after = live();
                if (!stored) {
                    EXPECT_EQ(dump(), before) << "nothing written";
                    continue;
                }
                // The new entry is the one without a project.
                int id = 2;
                for (const tTacheFull &r : after)
                    if (!moved && r.IdProjet == -1)
                        id = r.Id;
                EXPECT_EQ(row(id).Debut, o.debut);
                EXPECT_EQ(row(id).Fin, o.fin);
                EXPECT_EQ(row(1).Debut, at(9, 30));
                EXPECT_EQ(row(1).Fin, o.runningFin);
                // The part of the task after an interruption runs on.
                const auto rest = std::find_if(after.begin(), after.end(), [&](const tTacheFull &r) {
                    return r.Id != 1 && r.Id != id;
                });
                if (o.restDebut == 0) {
                    EXPECT_TRUE(rest == after.end()) << "an entry " << rest->Id << " was made";
                } else {
                    ASSERT_TRUE(rest != after.end());
                    EXPECT_EQ(rest->Debut, o.restDebut);
                    EXPECT_EQ(rest->Fin, Running);
                }
                for (const tTacheFull &r : after) {
                    EXPECT_FALSE(r.IsRunning() && r.Debut > now) << r.Id << " runs from after now";
                    if (r.Id == id || r.Fin <= now)
                        continue;
                    const auto was = std::find_if(rowsBefore.begin(), rowsBefore.end(),
                                                  [&](const tTacheFull &b) { return b.Id == r.Id; });
                    EXPECT_TRUE(was != rowsBefore.end() && was->Fin == r.Fin)
                        << r.Id << " was given an end after now";
                }
                // No two entries cover the same time (the running ones up to
                // now).
                for (const tTacheFull &a : after) {
                    for (const tTacheFull &b : after) {
                        if (a.Id < b.Id) {
                            EXPECT_FALSE(TimeEntryOverlap::Collides(a, b, now)) << a.Id << " and " << b.Id;
                        }
                    }
                }
                undoOnce();
                EXPECT_EQ(dump(), before) << "one undo puts every row back";
            }
        }
    }
}

// The same rule from the other side: a task started now meets none of the
// entries planned later, and an entry in progress is asked about.
TEST_F(TimeEntriesDb, AStartNowLeavesThePlannedEntriesAlone)
{
    const qint64 now = at(10, 30);
    Platform::Clock::setFixedNow(now);
    put(1, at(9, 30), Running);
    put(2, at(14, 10), at(15, 0));
    put(3, at(15, 10, 0, Day.addDays(1)), at(16, 0, 0, Day.addDays(1)));
    bool failed = true;
    EXPECT_FALSE(db->HasEntriesMetFrom(now, &failed));
    EXPECT_FALSE(failed);
    tTacheFull start = entry(-1, now, Running);
    std::vector<tTacheFull> list;
    ASSERT_TRUE(db->FindOverlappingEntries(start, list)) << "nothing to ask";
    ASSERT_TRUE(db->SaveTimeEntry(start));
    EXPECT_EQ(row(1).Fin, now);
    EXPECT_FALSE(deleted(2));
    EXPECT_FALSE(deleted(3));
    EXPECT_EQ(row(2).Debut, at(14, 10));
    EXPECT_EQ(row(3).Debut, at(15, 10, 0, Day.addDays(1)));
    EXPECT_EQ(row(101).Debut, now);
    EXPECT_EQ(row(101).Fin, Running);

    // A meeting in progress is met: the start is asked about, and fitting
    // it around the meeting would start it later than now, so it cannot.
    put(4, at(10, 0), at(11, 0));
    EXPECT_TRUE(db->HasEntriesMetFrom(now));
    tTacheFull again = entry(-1, now, Running);
    ASSERT_FALSE(db->FindOverlappingEntries(again, list));
    ASSERT_EQ(list.size(), 2u) << "the meeting; the task started just now has used no time yet";
    const QString before = dump();
    EXPECT_FALSE(db->InsertTimeEntry(again, CBdD::FitIntoGap));
    EXPECT_EQ(dump(), before);
    // A start back at 09:00 fits before the meeting, as an entry with an end.
    ASSERT_EQ(db->Execute(u"delete from Taches where Id=101"), 0);
    ASSERT_EQ(db->Execute(u"update Taches set Fin=0 where Id=1"), 0);
    tTacheFull backdated = entry(-1, at(9, 0), Running);
    ASSERT_FALSE(db->FindOverlappingEntries(backdated, list));
    ASSERT_TRUE(db->InsertTimeEntry(backdated, CBdD::FitIntoGap));
    EXPECT_EQ(backdated.Debut, at(9, 0));
    EXPECT_EQ(backdated.Fin, at(9, 30));
}

// A stop never ends an entry before its start, and a running entry that
// ran into a planned one gives way to it: it ends at the planned entry's
// start, and its time after the planned entry's end, up to the stop, is an
// entry of its own. The start of a task that ends it does the same.
TEST_F(TimeEntriesDb, AStopGivesWayToThePlannedEntriesItRanInto)
{
    Platform::Clock::setFixedNow(at(12, 0));
    struct Case
    {
        const char *what;
        std::function<bool()> write;
        std::vector<std::pair<qint64, qint64>> task; // entry 1, then its parts
    };
    const Case cases[] = {
        {"stopped after the meeting", [&] { return db->StopTimeEntry(1, at(12, 0)); },
         {{at(9, 30), at(10, 0)}, {at(10, 15), at(11, 0)}, {at(11, 30), at(12, 0)}}},
        {"stopped inside the second meeting", [&] { return db->StopTimeEntry(1, at(11, 10)); },
         {{at(9, 30), at(10, 0)}, {at(10, 15), at(11, 0)}}},
        {"stopped before the first meeting", [&] { return db->StopTimeEntry(1, at(9, 50)); },
         {{at(9, 30), at(9, 50)}}},
        {"ended by a task started now", [&] { return db->SaveTimeEntry(entry(-1, at(12, 0), Running)); },
         {{at(9, 30), at(10, 0)}, {at(10, 15), at(11, 0)}, {at(11, 30), at(12, 0)}, {at(12, 0), Running}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        put(1, at(9, 30), Running, 32, 35, "la tâche");
        put(2, at(10, 0), at(10, 15), 40, 41, "réunion");
        put(3, at(11, 0), at(11, 30), 40, 41, "appel");
        history.Reset();
        const QString before = dump();
        ASSERT_TRUE(c.write());
        std::vector<std::pair<qint64, qint64>> task;
        for (const tTacheFull &r : live()) {
            if (r.IdProjet == 32 || r.Id > 100)
                task.emplace_back(r.Debut, r.Fin);
            if (r.IdProjet == 32 && r.Id != 1) {
                EXPECT_EQ(r.Title, QStringLiteral("la tâche")) << "a part keeps the entry's fields";
                EXPECT_EQ(r.IdActivite, 35);
            }
        }
        EXPECT_EQ(task, c.task);
        EXPECT_EQ(row(2).Debut, at(10, 0));
        EXPECT_EQ(row(3).Fin, at(11, 30));
        undoOnce();
        EXPECT_EQ(dump(), before);
    }

    // An end before the start is refused, whoever asks: nothing written.
    ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
    put(1, at(9, 30), Running);
    history.Reset();
    const QString before = dump();
    EXPECT_FALSE(db->StopTimeEntry(1, at(9, 29)));
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(history.CanUndo());
    // A stop in the very second it began leaves no entry of no length: the
    // entry, which holds no time, goes (one undo brings it back running).
    ASSERT_TRUE(db->StopTimeEntry(1, at(9, 30)));
    EXPECT_TRUE(live().empty());
    undoOnce();
    EXPECT_EQ(dump(), before);
}

// The stop over the layouts of planned entries where a sweep of free time
// goes wrong: nested, back to back, beginning with the task, covering its
// whole time, and beside a deleted one. The task's rows are exactly the
// time no other entry holds, none empty, none shared; the others stay as
// they are; one undo puts the file back.
TEST_F(TimeEntriesDb, AStopGivesWayToNestedBackToBackAndSameStartEntries)
{
    Platform::Clock::setFixedNow(at(12, 0));
    struct Planned
    {
        int id;
        qint64 debut, fin;
        int deleted = 0;
    };
    struct Case
    {
        const char *what;
        std::vector<Planned> planned;
        std::vector<std::pair<qint64, qint64>> task; // entry 1, then its parts
    };
    const Case cases[] = {
        {"nested: the outer meeting's last part is not booked twice",
         {{2, at(10, 0), at(11, 0)}, {3, at(10, 15), at(10, 30)}},
         {{at(9, 30), at(10, 0)}, {at(11, 0), at(12, 0)}}},
        {"back to back: no part of no length between them",
         {{2, at(10, 0), at(10, 30)}, {3, at(10, 30), at(11, 0)}},
         {{at(9, 30), at(10, 0)}, {at(11, 0), at(12, 0)}}},
        {"a meeting beginning with the task: the task starts after it",
         {{2, at(9, 30), at(10, 0)}, {3, at(11, 0), at(11, 30)}},
         {{at(10, 0), at(11, 0)}, {at(11, 30), at(12, 0)}}},
        {"a meeting entered from the task's start past the stop: nothing of its own, and no empty row",
         {{2, at(9, 30), at(13, 0)}},
         {}},
        {"a deleted meeting takes nothing", {{2, at(10, 0), at(11, 0), 1}}, {{at(9, 30), at(12, 0)}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        put(1, at(9, 30), Running, 32, 35, "la tâche");
        for (const Planned &p : c.planned)
            put(p.id, p.debut, p.fin, 40, 41, "réunion", p.deleted);
        history.Reset();
        const QString before = dump();
        ASSERT_TRUE(db->StopTimeEntry(1, at(12, 0)));
        std::vector<std::pair<qint64, qint64>> task;
        const std::vector<tTacheFull> rows = live();
        for (const tTacheFull &r : rows) {
            if (r.IdProjet == 32)
                task.emplace_back(r.Debut, r.Fin);
        }
        EXPECT_EQ(task, c.task);
        for (const Planned &p : c.planned) {
            EXPECT_EQ(row(p.id).Debut, p.debut);
            EXPECT_EQ(row(p.id).Fin, p.fin);
        }
        // The task's rows share no time with any other row (the nested
        // meetings, planned so, share theirs).
        for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t j = i + 1; j < rows.size(); ++j) {
                if (rows[i].IdProjet != 32 && rows[j].IdProjet != 32)
                    continue;
                EXPECT_FALSE(rows[i].Debut < rows[j].Fin && rows[j].Debut < rows[i].Fin)
                    << "rows " << rows[i].Id << " and " << rows[j].Id << " cover the same time";
            }
            if (rows[i].Id != 1) {
                EXPECT_LT(rows[i].Debut, rows[i].Fin) << "row " << rows[i].Id << " ends where it starts";
            }
        }
        undoOnce();
        EXPECT_EQ(dump(), before);
    }
}

// A meeting was drawn the day before for 10:00-10:59; it ends early and at
// 10:40 the user starts a task. The start ends the meeting at 10:40 (and
// tells what it was) and the task counts from 10:40: 20 minutes at 11:00,
// beside the meeting's 40. A task that ran into the meeting since 09:30
// ends there, giving way to it. The stop later gives way to nothing under
// way at the task's start: stopped at 11:30 the task keeps 10:40-11:30,
// stopped at 10:50 it keeps its 10 minutes (no empty row), and a meeting
// written back over its start by another program takes nothing from it.
TEST_F(TimeEntriesDb, ATaskStartedDuringAMeetingUnderWayEndsItThereAndCountsFromItsStart)
{
    // The live rows in start order, "title hh:mm-hh:mm" ("hh:mm-..." while
    // one runs).
    const auto rows = [this] {
        QStringList out;
        for (const tTacheFull &r : live()) {
            const auto time = [](qint64 t) { return QDateTime::fromSecsSinceEpoch(t).toString(u"hh:mm"); };
            out << r.Title + u' ' + time(r.Debut) + u'-' + (r.Fin == Running ? QStringLiteral("...") : time(r.Fin));
        }
        return out.join(QStringLiteral(", "));
    };
    const struct
    {
        const char *what;
        bool ranInto;      // a task running since 09:30
        bool writtenBack;  // the meeting put back to 10:59 after the start
        qint64 stop;
        const char *started;
        const char *stopped;
    } cases[] = {
        {"stopped after the meeting's planned end", false, false, at(11, 30),
         "réunion 10:00-10:40, la tâche 10:40-...", "réunion 10:00-10:40, la tâche 10:40-11:30"},
        {"stopped before the meeting's planned end", false, false, at(10, 50),
         "réunion 10:00-10:40, la tâche 10:40-...", "réunion 10:00-10:40, la tâche 10:40-10:50"},
        {"a task that ran into the meeting", true, false, at(11, 30),
         "avant 09:30-10:00, réunion 10:00-10:40, la tâche 10:40-...",
         "avant 09:30-10:00, réunion 10:00-10:40, la tâche 10:40-11:30"},
        {"the meeting written back over the start", false, true, at(11, 30),
         "réunion 10:00-10:40, la tâche 10:40-...", "réunion 10:00-10:59, la tâche 10:40-11:30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        if (c.ranInto)
            put(1, at(9, 30), Running, 32, 35, "avant");
        put(2, at(10, 0), at(10, 59), 40, 41, "réunion", 0, at(16, 0, 0, Day.addDays(-1)));

        Platform::Clock::setFixedNow(at(10, 40));
        tTacheFull task = entry(-1, at(10, 40), Running);
        task.IdProjet = 50;
        task.Title = QStringLiteral("la tâche");
        std::vector<tTacheFull> cut;
        ASSERT_TRUE(db->SaveTimeEntry(task, -1, &cut));
        EXPECT_EQ(rows(), QString::fromUtf8(c.started));
        ASSERT_EQ(cut.size(), 1u);
        EXPECT_EQ(cut[0].Id, 2);
        EXPECT_EQ(cut[0].Fin, at(10, 59)) << "the meeting as it was, to tell the user";
        const int id = db->Query(u"select Id from Taches where Deleted=0 and Fin=0")->GetFirstInt();

        // At 11:00, in the day's entries.
        Platform::Clock::setFixedNow(at(11, 0));
        std::vector<tTacheParams> day;
        ASSERT_TRUE(db->LoadTimeEntries(day, Day));
        std::vector<tDebutFin> periods;
        for (const tTacheParams &e : day)
            periods.push_back({e.Debut, e.Fin});
        const qint64 from = at(0, 0);
        const qint64 to = at(0, 0, 0, Day.addDays(1));
        for (size_t i = 0; i < day.size(); ++i) {
            if (day[i].Id == id) {
                EXPECT_EQ(TimeEntryOverlap::WorkedWithin(periods, i, from, to, at(11, 0)), 20 * 60);
            }
            if (day[i].Id == 2) {
                EXPECT_EQ(TimeEntryOverlap::WorkedWithin(periods, i, from, to, at(11, 0)), 40 * 60);
            }
        }

        if (c.writtenBack) {
            ASSERT_EQ(db->Execute(Formatter::sprintf(u"update Taches set Fin=%I64d where Id=2", {at(10, 59)})), 0);
        }
        Platform::Clock::setFixedNow(c.stop);
        ASSERT_TRUE(db->StopTimeEntry(id, c.stop));
        EXPECT_EQ(rows(), QString::fromUtf8(c.stopped));
    }
}

// Running entries stopped together fail together. With a third one that
// cannot end now (its start lies after now, a clock set back; or is no time
// the program writes: NULL, a text, 0 or less, from a peer's file), the
// stop of the three writes nothing, says which and why and leaves no step
// to undo, as does the stop of that one alone; the standby's stop
// (WhatCanStop) ends the two others around the meeting they ran into and
// leaves it as it stands, and so does a start. A damaged start is never
// spread over the history: the rows written are counted, over a year of
// entries, and no start of 0 is ever written.
TEST_F(TimeEntriesDb, AnEntryThatCannotEndNowStopsNoneOfThoseStoppedTogether)
{
    const qint64 now = at(12, 0);
    Platform::Clock::setFixedNow(now);
    using Refusal = CBdD::StopRefusal;
    const struct
    {
        const char *what;
        QString start; // entry 3's start, as SQL
        Refusal refusal;
    } cases[] = {
        {"a start after now", QString::number(at(13, 0)), Refusal::StartsLater},
        {"no start", QStringLiteral("NULL"), Refusal::DamagedStart},
        {"a start written as text", QStringLiteral("'09:00'"), Refusal::DamagedStart},
        {"a start of 0", QStringLiteral("0"), Refusal::DamagedStart},
        {"a start before 1970", QStringLiteral("-3600"), Refusal::DamagedStart},
    };
    const auto count = [this](QStringView where) {
        return db->Query(QStringLiteral("select count(*) from Taches where %1").arg(where))->GetFirstInt();
    };
    const auto times = [this](int id) {
        QStringList out;
        SQLite::MyTablePtr t = db->Query(QStringLiteral("select Debut, Fin from Taches where Deleted=0 and "
                                                        "IdProjet=(select IdProjet from Taches where Id=%1) "
                                                        "order by Debut")
                                             .arg(id));
        for (int r = 0; t && r < t->rowCount(); ++r)
            out << QDateTime::fromSecsSinceEpoch(t->GetInt64At(r, 0)).toString(QStringLiteral("hh:mm")) + u'-'
                    + QDateTime::fromSecsSinceEpoch(t->GetInt64At(r, 1)).toString(QStringLiteral("hh:mm"));
        return out.join(QStringLiteral(", "));
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        ASSERT_EQ(db->Execute(u"delete from Infos where Name='RanBeside'"), 0);
        // A year of work behind, half an hour a day, each its own project.
        db->Connection()->BeginTransaction();
        for (int d = 1; d <= 365; ++d)
            put(1000 + d, at(8, 0, 0, Day.addDays(-d)), at(8, 30, 0, Day.addDays(-d)), 50, 31);
        db->Connection()->CommitTransaction();
        put(1, at(9, 0), Running, 32, 31, "la tâche");
        put(2, at(9, 30), Running, 33, 31, "à côté");
        put(3, at(9, 45), Running, 34, 31, "abîmée");
        ASSERT_EQ(db->Execute(QStringLiteral("update Taches set Debut=%1 where Id=3").arg(c.start)), 0);
        put(4, at(10, 0), at(10, 30), 40, 41, "réunion");
        const QString asItStands = db->Query(u"select quote(Debut)||'/'||Fin||'/'||Deleted from Taches where Id=3")
                                       ->GetCell(0, 0);
        const int rows = count(u"1");
        history.Reset();
        const QString before = dump();

        CBdD::tStopResult result;
        EXPECT_FALSE(db->StopTimeEntries({1, 2, 3}, now, &result));
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(result.refused, std::vector<int>{3});
        EXPECT_TRUE(result.stopped.empty());
        EXPECT_EQ(dump(), before) << "nothing written";
        EXPECT_FALSE(history.CanUndo());
        EXPECT_FALSE(db->StopTimeEntry(3, now, &result));
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_EQ(dump(), before) << "nothing written";

        // The standby's stop: what can end ends, each around the meeting and
        // neither giving way to the other; the third runs on as it stands.
        ASSERT_TRUE(db->StopTimeEntries({1, 2, 3}, now, &result, CBdD::StopMode::WhatCanStop));
        EXPECT_EQ(result.refused, std::vector<int>{3});
        ASSERT_EQ(result.stopped.size(), 2u);
        EXPECT_EQ(result.stopped[0].Id, 1);
        EXPECT_EQ(result.stopped[1].Id, 2);
        EXPECT_EQ(times(1), QStringLiteral("09:00-10:00, 10:30-12:00"));
        EXPECT_EQ(times(2), QStringLiteral("09:30-10:00, 10:30-12:00"));
        EXPECT_EQ(db->Query(u"select quote(Debut)||'/'||Fin||'/'||Deleted from Taches where Id=3")->GetCell(0, 0),
                  asItStands);
        EXPECT_EQ(count(u"1"), rows + 2) << "one part after the meeting for each";
        EXPECT_EQ(count(u"Id<>3 and (typeof(Debut)<>'integer' or Debut<=0)"), 0);
        // One undo puts every row back (the id counter keeps the ids the
        // write took past the year's: they are never given again).
        undoOnce();
        static const QRegularExpression counter(QStringLiteral("^'\\w+'\\|\\d+\\|\\d+\\|\\d+\\n"),
                                                QRegularExpression::MultilineOption);
        EXPECT_EQ(dump().remove(counter), QString(before).remove(counter));

        // A start ends the two and leaves the third as it stands.
        ASSERT_TRUE(db->SaveTimeEntry(entry(-1, now, Running)));
        EXPECT_EQ(times(1), QStringLiteral("09:00-10:00, 10:30-12:00"));
        EXPECT_EQ(times(2), QStringLiteral("09:30-10:00, 10:30-12:00"));
        EXPECT_EQ(db->Query(u"select quote(Debut)||'/'||Fin||'/'||Deleted from Taches where Id=3")->GetCell(0, 0),
                  asItStands);
        EXPECT_EQ(count(u"1"), rows + 3) << "one part after the meeting for each, and the task started";
        EXPECT_EQ(count(u"Id<>3 and (typeof(Debut)<>'integer' or Debut<=0)"), 0);
    }
}

TEST_F(TimeEntriesDb, AFailedSaveRollsEveryNeighbourBack)
{
    put(1, at(9, 0), at(10, 30));
    put(2, at(10, 15), at(10, 40));
    put(3, at(10, 55), at(11, 30));
    put(4, at(9, 30), Running);
    // The entry's own row cannot be stored: every change made to the
    // neighbours before must go too.
    ASSERT_EQ(db->Execute(u"create trigger refuse before insert on Taches when new.Title='refusé' "
                          u"begin select raise(abort, 'refused'); end"),
              0);
    const QString before = dump();
    for (CBdD::InsertMethod method : {CBdD::OverwriteNeighbours, CBdD::FitIntoGap, CBdD::SplitAroundOthers}) {
        SCOPED_TRACE(int(method));
        tTacheFull e = entry(-1, at(10, 0), at(11, 0));
        e.Title = QStringLiteral("refusé");
        EXPECT_FALSE(db->InsertTimeEntry(e, method));
        EXPECT_EQ(dump(), before);
        EXPECT_FALSE(history.CanUndo()) << "no undo group is left behind";
        EXPECT_EQ(e.Debut, at(10, 0));
    }
    EXPECT_FALSE(db->SaveTimeEntry([] { tTacheFull e; e.Debut = 1; e.Fin = 2; e.Title = QStringLiteral("refusé"); return e; }()));
    EXPECT_EQ(dump(), before);
}

TEST_F(TimeEntriesDb, PeriodsAfterAnInstant)
{
    put(1, at(9, 0), at(10, 0));
    put(2, at(11, 0), at(12, 0));
    put(3, at(13, 0), Running);
    put(4, at(14, 0), at(15, 0), 32, 31, "", 1);
    std::vector<tDebutFin> periods{{1, 2}};
    db->GetEntryPeriodsAfter(periods, at(10, 0));
    EXPECT_EQ(periods, (std::vector<tDebutFin>{{at(11, 0), at(12, 0)}}));
}

// ---------------------------------------------------------------------
// Batch edits and range queries
// ---------------------------------------------------------------------

TEST_F(TimeEntriesDb, BatchEditsAreOneUndoStepEach)
{
    put(1, at(9, 0), at(10, 0), 32, 31);
    put(2, at(10, 0), at(11, 0), 35, 34);
    put(3, at(11, 0), at(12, 0), 38, 37);
    put(4, at(12, 0), at(13, 0), 41, 40);
    put(5, at(13, 0), at(14, 0), 44, 43, "", 1); // already deleted
    // Stamps of various kinds, NULL included, must all come back.
    ASSERT_EQ(db->Execute(u"update Taches set Date_Modif=NULL, Origine_Modif=NULL, Facture=NULL where Id=2"), 0);
    ASSERT_EQ(db->Execute(u"update Infos set Value=NULL where Name='Modif'"), 0);

    struct Case {
        const char *what;
        std::function<bool()> write;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"invoice", [&] { return db->SetEntriesInvoiced(1, QStringLiteral("(1,2,3)")); },
         [&] { EXPECT_EQ(row(2).Facture, 1); EXPECT_EQ(row(3).Facture, 1); EXPECT_EQ(row(4).Facture, 0); }},
        {"invoice one list, clear the other",
         [&] { return db->SetEntriesInvoiced(QStringLiteral("(2)"), QStringLiteral("(1,3)")); },
         [&] { EXPECT_EQ(row(2).Facture, 1); EXPECT_EQ(row(1).Facture, 0); }},
        {"delete three", [&] { return db->DeleteTimeEntries(QStringLiteral("(1, 2, 5)")); },
         [&] { EXPECT_TRUE(deleted(1)); EXPECT_TRUE(deleted(2)); EXPECT_FALSE(deleted(3)); }},
        {"reassign the project only", [&] { return db->ReassignTimeEntries(7, -2, -2, QStringLiteral("(1,3)")); },
         [&] {
             EXPECT_EQ(row(1).IdProjet, 7);
             EXPECT_EQ(row(3).IdProjet, 7);
             EXPECT_EQ(row(3).IdActivite, 37);
             EXPECT_EQ(row(3).IdTauxHoraire, -1);
             EXPECT_EQ(row(2).IdProjet, 35);
         }},
        {"reassign all three", [&] { return db->ReassignTimeEntries(QStringLiteral("(2,4)"), 7, 8, -1); },
         [&] { EXPECT_EQ(row(4).IdActivite, 8); EXPECT_EQ(row(4).IdTauxHoraire, -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = dump();
        ASSERT_TRUE(c.write());
        c.check();
        EXPECT_NE(dump(), before);
        undoOnce();
        EXPECT_EQ(dump(), before);
        // Redo applies the same change again.
        ASSERT_EQ(history.Redo(), CAnnulation::Outcome::Done);
        c.check();
        undoOnce();
    }
}

TEST_F(TimeEntriesDb, BatchEditsThatChangeNothingOrGetNoListWriteNothing)
{
    put(1, at(9, 0), at(10, 0));
    const QString before = dump();
    EXPECT_TRUE(db->ReassignTimeEntries(-2, -2, -2, QStringLiteral("(1)")));
    EXPECT_TRUE(db->SetEntriesInvoiced(QString(), QStringLiteral("()")));
    EXPECT_FALSE(history.CanUndo());
    for (const char16_t *bad : {u"(1) or 1=1", u"(1); delete from Taches; --", u"1", u"(select Id from Taches)"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_FALSE(db->DeleteTimeEntries(QString::fromUtf16(bad)));
        EXPECT_FALSE(db->SetEntriesInvoiced(1, QString::fromUtf16(bad)));
        EXPECT_FALSE(db->SetEntriesInvoiced(QStringLiteral("(1)"), QString::fromUtf16(bad)));
        EXPECT_FALSE(db->ReassignTimeEntries(7, 8, 9, QString::fromUtf16(bad)));
    }
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(history.CanUndo());
}

// A list none of whose entries has a row changes nothing: the batch
// reports failure, keeps no undo step, stamps nothing and tells nobody.
// The single-entry writes already refuse an id without a row.
TEST_F(TimeEntriesDb, WritesToEntriesWithoutARowFail)
{
    put(1, at(9, 0), at(10, 0));
    const QString before = dump();
    notices.clear();
    EXPECT_FALSE(db->DeleteTimeEntries(QStringLiteral("(998,999)")));
    EXPECT_FALSE(db->SetEntriesInvoiced(1, QStringLiteral("(999)")));
    EXPECT_FALSE(db->SetEntriesInvoiced(QStringLiteral("(999)"), QStringLiteral("(998)")));
    EXPECT_FALSE(db->ReassignTimeEntries(7, -2, -2, QStringLiteral("(999)")));
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(db->SetTimeEntryTimes(999, at(9, 0), at(10, 0)));
    EXPECT_FALSE(db->StopTimeEntry(999, at(10, 0)));
    EXPECT_FALSE(db->DeleteTimeEntry(999));
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(history.CanUndo());

    // A list of which one entry is gone still changes the others.
    EXPECT_TRUE(db->SetEntriesInvoiced(1, QStringLiteral("(1,999)")));
    EXPECT_EQ(row(1).Facture, 1);
    EXPECT_TRUE(history.CanUndo());
}

TEST_F(TimeEntriesDb, BoundsAndEntriesAfter)
{
    QDateTime first, last;
    db->GetTimeEntryBounds(first, last);
    EXPECT_EQ(first.toSecsSinceEpoch(), at(18, 0)) << "no entries: now";
    EXPECT_EQ(last.toSecsSinceEpoch(), at(18, 0));
    EXPECT_FALSE(db->HasEntriesMetFrom(0));

    put(1, at(9, 0), at(10, 0));
    put(2, at(11, 0), at(12, 0));
    put(3, at(7, 0), at(8, 0), 32, 31, "", 1);
    db->GetTimeEntryBounds(first, last);
    EXPECT_EQ(first.toSecsSinceEpoch(), at(9, 0));
    EXPECT_EQ(last.toSecsSinceEpoch(), at(12, 0));
    EXPECT_TRUE(db->HasEntriesMetFrom(at(11, 30)));
    EXPECT_FALSE(db->HasEntriesMetFrom(at(12, 0)));
    // A start before now meets what lies between it and now, not what is
    // planned after now.
    Platform::Clock::setFixedNow(at(10, 30));
    EXPECT_TRUE(db->HasEntriesMetFrom(at(8, 0)));
    EXPECT_FALSE(db->HasEntriesMetFrom(at(10, 0)));
    EXPECT_FALSE(db->HasEntriesMetFrom(at(10, 30)));
    Platform::Clock::setFixedNow(at(18, 0));

    // Only a running entry starting after now: its end counts as none.
    ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
    put(4, at(20, 0), Running);
    db->GetTimeEntryBounds(first, last);
    EXPECT_EQ(first.toSecsSinceEpoch(), at(20, 0));
    EXPECT_EQ(last.toSecsSinceEpoch(), at(20, 0)) << "the last bound is never before the first";
}

// The bounds over entries of every kind the table holds: the first start
// and the last end of the live entries, whatever the order the rows were
// made in; now where there is none, and never a last bound before the
// first. A start or an end left NULL (a damaged or imported row) gives no
// bound: sorted first, it would start the period on 1 January 1970.
TEST_F(TimeEntriesDb, BoundsOverEveryKindOfEntry)
{
    struct Row
    {
        qint64 debut;
        qint64 fin;
        int deleted;
    };
    constexpr qint64 Null = std::numeric_limits<qint64>::min();
    const qint64 now = at(18, 0);
    const struct
    {
        const char *what;
        std::vector<Row> rows;
        qint64 first;
        qint64 last;
    } cases[] = {
        {"made in start order", {{at(9, 0), at(10, 0), 0}, {at(11, 0), at(12, 0), 0}}, at(9, 0), at(12, 0)},
        {"made newest first", {{at(11, 0), at(12, 0), 0}, {at(10, 0), at(10, 30), 0}, {at(9, 0), at(9, 45), 0}},
         at(9, 0), at(12, 0)},
        {"the oldest and the latest deleted",
         {{at(7, 0), at(8, 0), 1}, {at(9, 0), at(10, 0), 0}, {at(9, 30), at(17, 0), 1}, {at(11, 0), at(12, 0), 0}},
         at(9, 0), at(12, 0)},
        {"only deleted ones", {{at(7, 0), at(8, 0), 1}}, now, now},
        {"the oldest running", {{at(6, 0), 0, 0}, {at(9, 0), at(10, 0), 0}}, at(6, 0), at(10, 0)},
        {"all running", {{at(7, 0), 0, 0}, {at(6, 0), 0, 0}}, at(6, 0), now},
        {"equal starts", {{at(9, 0), at(9, 30), 0}, {at(9, 0), at(11, 0), 0}, {at(8, 0), at(8, 30), 1}}, at(9, 0),
         at(11, 0)},
        {"starts before 1970", {{at(9, 0), at(10, 0), 0}, {-5, 100, 0}, {-86400 * 400, -86400 * 399, 0}},
         -86400 * 400, at(10, 0)},
        {"everything before 1970", {{-86400 * 400, -86400 * 399, 0}}, -86400 * 400, -86400 * 399},
        {"a start left NULL", {{Null, at(9, 30), 0}, {at(9, 0), at(10, 0), 0}}, at(9, 0), at(10, 0)},
        {"an end left NULL", {{at(9, 0), at(10, 0), 0}, {at(9, 30), Null, 0}}, at(9, 0), at(10, 0)},
        {"only a row without start or end", {{Null, Null, 0}}, now, now},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(db->Execute(u"delete from Taches"), 0);
        int id = 0;
        for (const Row &row : c.rows) {
            put(++id, row.debut == Null ? 0 : row.debut, row.fin == Null ? 0 : row.fin, 32, 31, "", row.deleted);
            for (const auto &[column, value] : {std::pair{u"Debut", row.debut}, std::pair{u"Fin", row.fin}}) {
                if (value == Null) {
                    ASSERT_EQ(db->Execute(Formatter::sprintf(u"update Taches set %s=NULL where Id=%d", {column, id})),
                              0);
                }
            }
        }
        QDateTime first, last;
        EXPECT_TRUE(db->GetTimeEntryBounds(first, last));
        EXPECT_EQ(first.toSecsSinceEpoch(), c.first);
        EXPECT_EQ(last.toSecsSinceEpoch(), c.last);
    }
}

// A deleted entry is kept until a synchronisation purges it, so a user who
// never synchronises keeps every one. The bounds read the live entries
// alone: with thousands of deleted entries before and after the live ones
// they take about the steps they take with none (counted by SQLite's
// progress handler, one call per step of its machine).
TEST_F(TimeEntriesDb, BoundsStepOverNoDeletedEntry)
{
    const auto steps = [this] {
        int count = 0;
        sqlite3_progress_handler(
            db->Connection()->Handle(), 1,
            [](void *counter) {
                ++*static_cast<int *>(counter);
                return 0;
            },
            &count);
        QDateTime first, last;
        EXPECT_TRUE(db->GetTimeEntryBounds(first, last));
        sqlite3_progress_handler(db->Connection()->Handle(), 0, nullptr, nullptr);
        EXPECT_EQ(first.toSecsSinceEpoch(), at(9, 0));
        EXPECT_EQ(last.toSecsSinceEpoch(), at(12, 0));
        return count;
    };
    put(1, at(9, 0), at(10, 0));
    put(2, at(11, 0), at(12, 0));
    const int alone = steps();

    // 3 000 deleted entries on the days before and 3 000 after.
    for (const auto &[from, sign] : {std::pair{at(9, 0) - 3600, -1}, std::pair{at(12, 0), 1}}) {
        ASSERT_EQ(db->Execute(Formatter::sprintf(
                      u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                      u"insert into Taches (Debut,Fin,IdProjet,IdActivite,Facture,IdTauxHoraire,Date_Modif,"
                      u"Origine_Modif,Deleted,Title,Notes) select %I64d + %d * i * 3600, %I64d + %d * i * 3600 + 1800, "
                      u"32,31,0,-1,1000,1,1,'','' from n",
                      {from, sign, from, sign})),
                  0);
    }
    ASSERT_EQ(db->Query(u"select count(*) from Taches where Deleted=1")->GetFirstInt(), 6000);
    const int amongDeleted = steps();
    EXPECT_LE(amongDeleted, 2 * alone) << "alone: " << alone;
}

TEST_F(TimeEntriesDb, DetailsNameTheProjectActivityAndRate)
{
    ASSERT_EQ(db->Execute(u"insert into Projets (Id, Nom, Deleted) values (32, 'Chantier', 0)"), 0);
    ASSERT_EQ(db->Execute(u"insert into Activites (Id, Nom, Deleted) values (31, 'Étude', 0)"), 0);
    ASSERT_EQ(db->Execute(u"insert into TauxHoraire (Id, Nom, Valeur, Deleted) values (2, 'Standard', 55.5, 0)"), 0);
    ASSERT_EQ(db->Execute(u"insert into TauxHoraire (Id, Nom, Valeur, Deleted) values (3, 'Sans montant', NULL, 0)"), 0);
    put(1, at(9, 0), at(10, 0), 32, 31, "titre");
    ASSERT_EQ(db->Execute(u"update Taches set IdTauxHoraire=2, Facture=1, Deleted=1 where Id=1"), 0);
    put(2, at(10, 0), at(11, 0), 99, 98);
    ASSERT_EQ(db->Execute(u"update Taches set IdTauxHoraire=3 where Id=2"), 0);

    tTimeEntryDetails d;
    ASSERT_TRUE(db->GetTimeEntryDetails(d, 1)) << "deleted entries are read too";
    EXPECT_EQ(d.Id, 1);
    EXPECT_EQ(d.Debut, at(9, 0));
    EXPECT_EQ(d.Facture, 1);
    EXPECT_EQ(d.NomProjet, QStringLiteral("Chantier"));
    EXPECT_EQ(d.NomActivite, QStringLiteral("Étude"));
    EXPECT_EQ(d.Rate, QStringLiteral("Standard (55.50)"));
    EXPECT_EQ(d.Title, QStringLiteral("titre"));

    ASSERT_TRUE(db->GetTimeEntryDetails(d, 2));
    // Records no row holds any more say they were deleted.
    EXPECT_EQ(d.NomProjet, QStringLiteral("(projet supprimé)"));
    EXPECT_EQ(d.NomActivite, QStringLiteral("(activité supprimée)"));
    EXPECT_EQ(d.Rate, QStringLiteral("Sans montant"));
    EXPECT_FALSE(db->GetTimeEntryDetails(d, 99));
}

TEST_F(TimeEntriesDb, IndexesAreMadeForOldFilesTooWithoutAVersionChange)
{
    auto indexes = [](CBdD &d) {
        QStringList names;
        SQLite::MyTablePtr t = d.Query(u"select name from sqlite_master where type='index' order by name");
        for (int r = 0; t && r < t->rowCount(); ++r)
            names << t->GetCell(r, 0);
        return names;
    };
    const QStringList all{QStringLiteral("ProjectChildsProject"), QStringLiteral("TachesFin"),
                          QStringLiteral("TachesLength"),         QStringLiteral("TachesLiveActivity"),
                          QStringLiteral("TachesLiveEnd"),        QStringLiteral("TachesLiveRate"),
                          QStringLiteral("TachesLiveStart"),      QStringLiteral("TachesModif"),
                          QStringLiteral("TachesNewest"),         QStringLiteral("TachesTotals")};
    EXPECT_EQ(indexes(*db), all) << "a new file has them";

    // A file made before the indexes existed, or by a version that made
    // only some of them, gets them all when opened, and keeps its version
    // (the other program and the device's copy read that version).
    const QStringList lastVersionMissed{QStringLiteral("TachesLiveEnd"), QStringLiteral("TachesLiveStart")};
    for (const QStringList &dropped : {all, lastVersionMissed}) {
        SCOPED_TRACE(dropped.join(u',').toStdString());
        const QString old = TestFolders::tempDb(QStringLiteral("old%1.sdb").arg(dropped.size()));
        {
            CBdD made(old);
            for (const QString &name : dropped)
                ASSERT_EQ(made.Execute(QStringLiteral("drop index ") + name), 0);
            ASSERT_EQ(indexes(made).size(), all.size() - dropped.size());
        }
        CBdD reopened(old);
        EXPECT_EQ(indexes(reopened), all);
        EXPECT_EQ(reopened.GetVersion(), 2);
        EXPECT_EQ(reopened.LastCode(), 0);
    }
    CBdD reopened(TestFolders::tempDb(QStringLiteral("old%1.sdb").arg(all.size())));

    // The reads they are made for use them.
    struct Case { const char16_t *sql; const char *step; };
    const Case cases[] = {
        {u"Select * FROM Taches Where Debut <= 2 and ((Fin > 1 and Fin <= 3) or Fin=0) and Deleted=0 "
         u"order by Debut asc",
         "TachesFin (Fin>? AND Fin<?)"},
        {u"select max(Fin - Debut) from Taches", "TachesLength"},
        // The recorded totals of the entries ended by an instant: one pass
        // over the covering index, not the whole history through the index
        // on the end; the entries not ended then through that index.
        {u"select IdProjet, IdActivite, count() as NbTask, sum(Fin-Debut) as Total, Min(Debut) as MinDeb, "
         u"Max(Fin) as MaxFin FROM Taches where Taches.Deleted=0 and Fin > 0 and +Fin <= 1700000000 group by "
         u"IdProjet, IdActivite",
         "COVERING INDEX TachesTotals"},
        {u"select IdProjet, count() as NbTask, sum(Fin-Debut) as Total, Min(Debut) as MinDeb, Max(Fin) as "
         u"MaxFin FROM Taches where Taches.Deleted=0 and Fin > 0 and +Fin <= 1700000000 group by IdProjet",
         "COVERING INDEX TachesTotals"},
        {u"select IdProjet, IdActivite, Debut, Fin from Taches where Deleted=0 and Fin > 1700000000", "TachesFin (Fin>?)"},
        {u"select Date_Modif from Taches order by Date_Modif desc limit 1", "TachesModif"},
        {u"Select Projets.*,ProjectChilds.Childs FROM Projets left join ProjectChilds on "
         u"ProjectChilds.IdProject=Projets.Id where Projets.Deleted=0 order by Projets.Nom asc",
         "ProjectChildsProject"},
        // The bounds of the whole history read the live entries alone.
        {u"select Debut from Taches where Deleted=0 and -Debut is not null order by -Debut desc limit 1",
         "TachesLiveStart"},
        {u"select Fin from Taches where Deleted=0 and -Fin is not null order by -Fin limit 1", "TachesLiveEnd"},
        // A read that does not name their keys keeps its way: the first
        // start after an instant still reads the covering index, not the
        // live entries' index and each of their rows.
        {u"Select min(Debut) FROM Taches Where Debut > 5 and Deleted=0", "COVERING INDEX TachesTotals"},
        // Whether a deleted record is still booked by a live entry: one look
        // in an index of the live entries.
        {u"select 1 from Taches where IdProjet=5 and coalesce(Deleted<>0,0)=0", "COVERING INDEX TachesTotals (IdProjet=?)"},
        {u"select 1 from Taches where IdActivite=5 and coalesce(Deleted<>0,0)=0", "TachesLiveActivity (IdActivite=?)"},
        {u"select 1 from Taches where IdTauxHoraire=5 and coalesce(Deleted<>0,0)=0", "TachesLiveRate (IdTauxHoraire=?)"},
    };
    for (const Case &c : cases) {
        SQLite::MyTablePtr plan = reopened.Query(QStringLiteral("explain query plan ") + QString::fromUtf16(c.sql));
        ASSERT_TRUE(plan.hasRows());
        QString steps;
        for (int r = 0; r < plan->rowCount(); ++r)
            steps += plan->GetCell(r, plan->columnCount() - 1) + u'\n';
        EXPECT_TRUE(steps.contains(QString::fromLatin1(c.step))) << steps.toStdString();
    }
    // The reads of an activity's or a rate's entries that do not name that
    // condition on the flag keep their way.
    for (const char16_t *sql : {u"select * from Taches where IdActivite=5 and Deleted=0 and Fin > 1700000000",
                                u"select sum(Fin-Debut) from Taches where IdTauxHoraire=5 and Deleted=0"}) {
        SQLite::MyTablePtr plan = reopened.Query(QStringLiteral("explain query plan ") + QString::fromUtf16(sql));
        ASSERT_TRUE(plan.hasRows());
        for (int r = 0; r < plan->rowCount(); ++r)
            EXPECT_FALSE(plan->GetCell(r, plan->columnCount() - 1).contains(u"TachesLive")) << plan->GetCell(r, plan->columnCount() - 1).toStdString();
    }
    // A stop that gives way looks for the entries it met among the live
    // entries' starts inside the running time alone: no scan of the
    // history, however long.
    SQLite::MyTablePtr plan = reopened.Query(QStringLiteral("explain query plan ")
                                             + CBdD::FinishedEntriesMetSql(at(9, 0), at(12, 0)));
    ASSERT_TRUE(plan.hasRows());
    QString steps;
    for (int r = 0; r < plan->rowCount(); ++r)
        steps += plan->GetCell(r, plan->columnCount() - 1) + u'\n';
    EXPECT_TRUE(steps.contains(QStringLiteral("USING INDEX TachesLiveStart (<expr>>? AND <expr><?)")))
        << steps.toStdString();
    EXPECT_FALSE(steps.contains(QStringLiteral("SCAN"))) << steps.toStdString();
}

TEST_F(TimeEntriesDb, ALockedFileOpensWithoutTheIndexAndWithoutAnError)
{
    const QString path = TestFolders::tempDb(QStringLiteral("locked.sdb"));
    {
        CBdD made(path);
        ASSERT_EQ(made.Execute(u"drop index TachesFin"), 0);
        ASSERT_EQ(made.Execute(u"drop index TachesTotals"), 0);
    }
    // Another program holds the write lock while the file is opened.
    const ShortBusyWait noWait;
    SQLite::CmyDataBase other;
    ASSERT_EQ(other.Open(path), 0);
    ASSERT_TRUE(other.BeginTransaction());
    CBdD opened(path);
    ASSERT_TRUE(opened.IsOpen());
    EXPECT_EQ(opened.LastCode(), 0);
    tTacheFull e;
    EXPECT_FALSE(opened.GetTimeEntry(e, 1));
    other.RollbackTransaction();
}
