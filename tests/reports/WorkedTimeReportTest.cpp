// Reports count the time worked: each line its part before the present the
// build takes (a running entry up to now, without the time of the entries
// it ran into, an entry planned for later nothing until it is under way,
// one in progress up to now), and the
// groups, the total row, the costs and the cross tables add those parts;
// so do the report window, its print lines and its exports. Real builds on
// real database files, under a fixed clock.
#include "BuildReportData.h"
#include "CReportFrame.h"
#include "CReportGrid.h"
#include "CReportModel.h"
#include "CReportStore.h"
#include "CReportView.h"
#include "CsvReadBack.h"
#include "Formatter.h"
#include "ReadBack.h"
#include "RecordingReportHost.h"
#include "ReportCsvExport.h"
#include "ReportFixture.h"
#include "ReportPeriod.h"
#include "ReportXlsExport.h"
#include "TestFolders.h"
#include "tReportDefinition.h"

#include <QJsonArray>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cmath>
#include <map>
#include <set>

namespace {

// Wednesday 6 March 2024, in the week from Monday 4 to Sunday 10.
const QDate Today(2024, 3, 6);

qint64 today(int h, int min = 0)
{
    return At(Today.year(), Today.month(), Today.day(), h, min);
}

// The two presents the reports are built at: the task has run seven
// minutes and the meeting lies ahead; then the meeting is over. (Instants
// are made once the test runs, under its time zone.)
enum Present { AtNineFourteen, AtTwelveThirty };

qint64 instantOf(Present present)
{
    return present == AtNineFourteen ? today(9, 14) : today(12, 30);
}

// The entries, straight in the file. Rates: 5 is 60.0 an hour, 6 90.5.
struct tStored
{
    int id;
    qint64 debut;
    qint64 fin; // 0: running
    int project;
    int rate;
};
std::vector<tStored> stored()
{
    return {
        {7, At(2024, 2, 20, 10), At(2024, 2, 20, 12), 4, -1}, // last month
        {1, At(2024, 3, 5, 14), At(2024, 3, 5, 15, 30), 3, 5}, // yesterday, over
        {2, At(2024, 3, 5, 22), 0, 4, 6},                      // running since yesterday 22:00
        {5, today(9, 0), today(9, 7), 4, 5},                   // ended by the task's start
        {3, today(9, 7), 0, 2, 5},                             // the task, running since 09:07
        {4, today(11, 1), today(11, 57), 3, 6},                // the meeting drawn for later
        {6, At(2024, 3, 8, 10), At(2024, 3, 8, 11), 2, 6},     // Friday, planned
    };
}

// The report's lines (an entry, or its piece of one day): the seconds
// worked at each present and the end the line shows (none while it runs
// into the present; the stored end of one planned for later). A running
// entry counts its time without that of the finished entries that began
// inside it (as its stop would store it): entry 2 gives way to 5 and 4, the
// task 3 to the meeting 4 alone (5 ended where the task was started);
// neither to the other, which runs too.
struct tLine
{
    int id;
    QDate day;
    int project;
    double rate;
    qint64 at0914;
    qint64 at1230;
    const char *end;
};
const tLine Lines[] = {
    {7, QDate(2024, 2, 20), 4, 0.0, 7200, 7200, "12:00"},
    {1, QDate(2024, 3, 5), 3, 60.0, 5400, 5400, "15:30"},
    {2, QDate(2024, 3, 5), 4, 90.5, 7200, 7200, "23:59"},     // up to midnight
    {2, Today, 4, 90.5, (9 * 60 + 7) * 60, (12 * 60 + 30 - 7 - 56) * 60, ""}, // from midnight, less 5 and 4
    {5, Today, 4, 60.0, 7 * 60, 7 * 60, "09:07"},
    {3, Today, 2, 60.0, 7 * 60, (203 - 56) * 60, ""}, // from 09:07, less the meeting
    {4, Today, 3, 90.5, 0, 56 * 60, "11:57"},
    {6, QDate(2024, 3, 8), 2, 90.5, 0, 0, "11:00"},
};

// A project and its ancestors: 1 Clients > 2 Alpha > 3 Alpha-Web; 4 Interne.
std::set<int> chainOf(int project)
{
    switch (project) {
    case 3:
        return {1, 2, 3};
    case 2:
        return {1, 2};
    default:
        return {project};
    }
}

qint64 workedAt(const tLine &line, Present now)
{
    return now == AtNineFourteen ? line.at0914 : line.at1230;
}

// Each line's amount, rounded once to the cent.
double costAt(const tLine &line, Present now)
{
    return std::round(double(workedAt(line, now)) * line.rate / 36.0) / 100.0;
}

class WorkedTimeReportTest : public ReportFixture
{
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        config.firstDayOfWeek = 2; // Monday
        path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
        CBdD db(path);
        ASSERT_TRUE(db.IsOpen());
        for (int id : {1, 2, 3, 4})
            db.Execute(Platform::Formatter::sprintf(u"insert into Projets (Id, Nom, Deleted) values (%d, 'P', 0)", {id}));
        db.Execute(u"insert into Activites (Id, Nom, Deleted) values (7, 'A', 0)");
    }
    void put(const tStored &e)
    {
        CBdD db(path);
        ASSERT_EQ(db.Execute(Platform::Formatter::sprintf(
                      u"insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, Deleted, "
                      u"Title, Notes) values (%d, %I64d, %I64d, %d, 7, 0, %d, 0, '', '')",
                      {e.id, e.debut, e.fin, e.project, e.rate})),
                  0);
    }
    void storeAll()
    {
        for (const tStored &e : stored())
            put(e);
    }
    // A report of the period (0 the whole database, 6 the current week,
    // 8 today), grouped by project with the entries, or as a cross table of
    // projects by day, built at the present the clock gives.
    tReportDefinition definitionOf(int periode, bool cross)
    {
        tReportDefinition d;
        d.Type = cross ? 3 : 2;
        d.Periode = periode;
        GetPeriodDates(periode, d.Debut, d.Fin);
        d.Grp = {3, -1, -1, -1, -1};
        d.Grp_Col = 2;
        d.Detail = true;
        d.Projets.clear();
        d.Activites.clear();
        d.SetDefaultColumns(d.Columns);
        return d;
    }
    static int column(const CReportModel &model, int kind)
    {
        for (int c = 0; c < model.ColumnCount(); ++c) {
            if (model.Columns()[size_t(c)].Kind == kind)
                return c;
        }
        return -1;
    }
    static bool inPeriod(const tLine &line, int periode)
    {
        switch (periode) {
        case 8:
            return line.day == Today;
        case 6:
            return line.day >= QDate(2024, 3, 4) && line.day <= QDate(2024, 3, 10);
        default:
            return true;
        }
    }

    QString path;
};

// The grouped report of each period at each present: every line is
// listed, with its own start and end, and shows its time worked and its
// amount; each project's group and the total row add them up.
TEST_F(WorkedTimeReportTest, EachLineAndEachTotalIsTheTimeWorked)
{
    storeAll();
    const struct
    {
        const char *what;
        Present now;
        int periode;
        qint64 total;
    } cases[] = {
        {"today at 09:14", AtNineFourteen, 8, (9 * 60 + 7) + 7 + 7},
        {"this week at 09:14", AtNineFourteen, 6, (9 * 60 + 7) + 7 + 7 + 90 + 120},
        {"the whole database at 09:14", AtNineFourteen, 0, (9 * 60 + 7) + 7 + 7 + 90 + 120 + 120},
        {"today at 12:30", AtTwelveThirty, 8, (12 * 60 + 30 - 7 - 56) + 7 + (203 - 56) + 56},
        {"this week at 12:30", AtTwelveThirty, 6, (12 * 60 + 30 - 7 - 56) + 7 + (203 - 56) + 56 + 90 + 120},
        {"the whole database at 12:30", AtTwelveThirty, 0,
         (12 * 60 + 30 - 7 - 56) + 7 + (203 - 56) + 56 + 90 + 120 + 120},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Platform::Clock::setFixedNow(instantOf(c.now));
        const tReportDefinition definition = definitionOf(c.periode, false);
        CReportModel model;
        ASSERT_TRUE(BuildReportData(definition, path, std::make_shared<tReportSnapshot>(snapshot), model, nullptr).Ok);
        const int duration = column(model, 5);
        const int cost = column(model, 7);
        const int end = column(model, 4);
        ASSERT_GE(duration, 0);
        ASSERT_GE(cost, 0);
        ASSERT_GE(end, 0);

        // The lines, each once.
        std::set<std::pair<int, QDate>> expected;
        for (const tLine &line : Lines)
            if (inPeriod(line, c.periode))
                expected.insert({line.id, line.day});
        std::set<std::pair<int, QDate>> listed;
        const CReportRowTree &tree = model.Tree();
        for (const CTreeItem *row = tree.FirstRoot(); row; row = tree.GetNextItem(tree.FirstRoot(), row, false)) {
            const tReportEntry *e = row->Item().EntryOf();
            if (!e)
                continue;
            const QDate day = QDateTime::fromSecsSinceEpoch(e->Debut).date();
            SCOPED_TRACE(testing::Message() << "entry " << e->Id << " of " << day.toString(Qt::ISODate).toStdString());
            listed.insert({e->Id, day});
            const tLine *line = nullptr;
            for (const tLine &l : Lines)
                if (l.id == e->Id && l.day == day)
                    line = &l;
            ASSERT_NE(line, nullptr);
            tReportCellValue value;
            ASSERT_TRUE(model.GetCellValue(duration, row, value));
            EXPECT_DOUBLE_EQ(value.Value, double(workedAt(*line, c.now)));
            EXPECT_EQ(model.GetCellText(duration, row, false, true), config.FormatDuration(workedAt(*line, c.now)));
            ASSERT_TRUE(model.GetCellValue(cost, row, value));
            EXPECT_NEAR(value.Value, costAt(*line, c.now), 1e-9);
            EXPECT_EQ(model.GetCellText(end, row, false, true), QString::fromUtf8(line->end))
                << "the end as stored, none while it runs into the present";
        }
        EXPECT_EQ(listed, expected) << "every line is listed, also those that count nothing yet";

        // The groups of projects and the total row.
        for (const CTreeItem *row = tree.FirstRoot(); row; row = tree.GetNextItem(tree.FirstRoot(), row, false)) {
            const tReportGroupLine *group = row->Item().GroupLineOf();
            if (!group)
                continue;
            const bool total = row == model.TotalRow();
            qint64 seconds = 0;
            double amount = 0.0;
            for (const tLine &line : Lines) {
                if (inPeriod(line, c.periode) && (total || chainOf(line.project).count(group->KeyId))) {
                    seconds += workedAt(line, c.now);
                    amount += costAt(line, c.now);
                }
            }
            SCOPED_TRACE(total ? std::string("the total row") : "project " + std::to_string(group->KeyId));
            EXPECT_EQ(group->Duree, seconds);
            EXPECT_NEAR(group->Cout, amount, 1e-6);
            EXPECT_EQ(model.GetCellText(duration, row, false, true), config.FormatDuration(seconds));
            EXPECT_EQ(model.GetCellText(cost, row, false, true), config.FormatCurrency(amount));
        }
        EXPECT_EQ(model.TotalRow()->Item().GroupLineOf()->Duree, c.total * 60);
    }
}

// The same reports as cross tables of projects by day: each day's column
// and the rows' totals add the time worked, a day of entries planned for
// later has its column with nothing in it yet.
TEST_F(WorkedTimeReportTest, CrossTablesAddTheTimeWorkedPerDay)
{
    storeAll();
    for (const Present now : {AtNineFourteen, AtTwelveThirty}) {
        for (const int periode : {8, 6, 0}) {
            SCOPED_TRACE(testing::Message() << (now == AtNineFourteen ? "09:14" : "12:30") << ", period " << periode);
            Platform::Clock::setFixedNow(instantOf(now));
            CReportModel model;
            ASSERT_TRUE(BuildReportData(definitionOf(periode, true), path, std::make_shared<tReportSnapshot>(snapshot),
                                        model, nullptr)
                            .Ok);
            // The days of the period's lines, in order: the columns.
            std::vector<QDate> days;
            for (const tLine &line : Lines)
                if (inPeriod(line, periode) && std::find(days.begin(), days.end(), line.day) == days.end())
                    days.push_back(line.day);
            std::sort(days.begin(), days.end());
            ASSERT_EQ(model.ColumnCount(), int(days.size()) + 2) << "the label, one per day, the total";
            const CReportRowTree &tree = model.Tree();
            int rows = 0;
            for (const CTreeItem *row = tree.FirstRoot(); row; row = tree.GetNextItem(tree.FirstRoot(), row, false)) {
                const tReportTotalLine *sums = row->Item().TotalLineOf();
                ASSERT_NE(sums, nullptr);
                ++rows;
                const bool total = row == model.TotalRow();
                std::vector<qint64> expected(days.size() + 1, 0);
                for (const tLine &line : Lines) {
                    if (!inPeriod(line, periode) || !(total || chainOf(line.project).count(sums->KeyId)))
                        continue;
                    const size_t slot = size_t(std::find(days.begin(), days.end(), line.day) - days.begin());
                    expected[slot] += workedAt(line, now);
                    expected.back() += workedAt(line, now);
                }
                EXPECT_EQ(sums->Sums, expected) << (total ? "the total row" : "project ") << sums->KeyId;
                const qint64 whole = expected.back();
                EXPECT_EQ(model.GetCellText(model.ColumnCount() - 1, row, false, true),
                          whole == 0 ? QString() : config.FormatDuration(whole));
            }
            EXPECT_GT(rows, 1);
        }
    }
}

// The story of the day through the database's own writes: a task started
// at 09:07 runs; at 09:20 a meeting is drawn for 11:01 to 11:57, stored as
// drawn; at 12:30 the task is stopped and gives way to the meeting. At each
// step the report of today, and of the week, holds the time worked.
TEST_F(WorkedTimeReportTest, TheDaysStoryGivesTheTimeWorkedAtEveryStep)
{
    const auto totals = [&](int periode) {
        CReportModel model;
        EXPECT_TRUE(BuildReportData(definitionOf(periode, false), path, std::make_shared<tReportSnapshot>(snapshot),
                                    model, nullptr)
                        .Ok);
        CReportModel cross;
        EXPECT_TRUE(BuildReportData(definitionOf(periode, true), path, std::make_shared<tReportSnapshot>(snapshot),
                                    cross, nullptr)
                        .Ok);
        const tReportGroupLine *grouped = model.TotalRow()->Item().GroupLineOf();
        const tReportTotalLine *byDay = cross.TotalRow()->Item().TotalLineOf();
        EXPECT_EQ(byDay->Sums.empty() ? 0 : byDay->Sums.back(), grouped->Duree) << "the cross table agrees";
        return std::make_pair(grouped->Duree, grouped->Cout);
    };

    Platform::Clock::setFixedNow(today(9, 7));
    int task = -1;
    {
        CBdD db(path);
        tTacheFull started;
        started.Debut = today(9, 7);
        started.Fin = 0;
        started.IdProjet = 2;
        started.IdActivite = 7;
        started.IdTauxHoraire = 5;
        ASSERT_TRUE(db.SaveTimeEntry(started));
        task = db.Query(u"select Id from Taches where Fin=0")->GetFirstInt();
    }
    Platform::Clock::setFixedNow(today(9, 14));
    EXPECT_EQ(totals(8), std::make_pair(qint64(7 * 60), 7.0));
    EXPECT_EQ(totals(6), std::make_pair(qint64(7 * 60), 7.0));

    Platform::Clock::setFixedNow(today(9, 20));
    {
        CBdD db(path);
        tTacheFull meeting;
        meeting.Debut = today(11, 1);
        meeting.Fin = today(11, 57);
        meeting.IdProjet = 3;
        meeting.IdActivite = 7;
        meeting.IdTauxHoraire = 6;
        ASSERT_TRUE(db.SaveTimeEntry(meeting));
        EXPECT_EQ(db.Query(u"select count(*) from Taches where Deleted=0 and Fin=0")->GetFirstInt(), 1)
            << "the task still runs";
    }
    EXPECT_EQ(totals(8), std::make_pair(qint64(13 * 60), 13.0)) << "the meeting adds nothing before it begins";
    EXPECT_EQ(totals(6), std::make_pair(qint64(13 * 60), 13.0));

    // The meeting in progress, the task running on: the time counts once,
    // the task's time up to the meeting and the meeting's up to now.
    Platform::Clock::setFixedNow(today(11, 30));
    EXPECT_EQ(totals(8).first, qint64((114 + 29) * 60));
    EXPECT_NEAR(totals(8).second, 114.0 + std::round(29 * 90.5 / 0.6) / 100.0, 1e-6);

    // 09:07 to 12:30: 1 h 54 of the task, 56 minutes of meeting (at 90.5),
    // 33 minutes of the task again, counted so before the stop and after.
    const auto worked = std::make_pair(qint64(3 * 3600 + 23 * 60), 114.0 + std::round(56 * 90.5 / 0.6) / 100.0 + 33.0);
    Platform::Clock::setFixedNow(today(12, 30));
    EXPECT_EQ(totals(8).first, worked.first) << "before the stop";
    EXPECT_NEAR(totals(8).second, worked.second, 1e-6);
    {
        CBdD db(path);
        ASSERT_TRUE(db.StopTimeEntry(task, today(12, 30)));
        EXPECT_EQ(db.Query(u"select count(*) from Taches where Deleted=0")->GetFirstInt(), 3)
            << "the task, the meeting, the task's time after it";
    }
    EXPECT_EQ(totals(8).first, worked.first);
    EXPECT_NEAR(totals(8).second, worked.second, 1e-6);
    EXPECT_EQ(totals(6).first, worked.first);
    EXPECT_EQ(totals(0).first, worked.first);
}

// A task running since 09:05 through a meeting of another project at
// 11:01-11:59, at 11:30 and at 12:30: today's report counts the time worked
// once, 2:25 and 3:25 (2:54 and 4:23 were counted), grouped and as a cross
// table. A report of the task's project alone, which lists no meeting,
// still leaves the meeting's time out of the task's line. The stop at 12:30
// changes no figure.
TEST_F(WorkedTimeReportTest, ATaskRunningThroughAMeetingCountsItsTimeOnce)
{
    put({10, today(9, 5), 0, 2, 5});
    put({11, today(11, 1), today(11, 59), 4, 6});
    struct Case
    {
        const char *what;
        qint64 now;
        const char *projects;
        qint64 total; // minutes
        qint64 task;  // minutes of the task's line
    };
    const Case cases[] = {
        {"every project at 11:30", today(11, 30), "", 2 * 60 + 25, 60 + 56},
        {"the task's project at 11:30", today(11, 30), "(2)", 60 + 56, 60 + 56},
        {"every project at 12:30", today(12, 30), "", 3 * 60 + 25, 2 * 60 + 27},
        {"the task's project at 12:30", today(12, 30), "(2)", 2 * 60 + 27, 2 * 60 + 27},
    };
    const auto check = [&](const Case &c) {
        SCOPED_TRACE(c.what);
        Platform::Clock::setFixedNow(c.now);
        tReportDefinition grouped = definitionOf(8, false);
        grouped.Projets = QString::fromUtf8(c.projects);
        CReportModel model;
        ASSERT_TRUE(BuildReportData(grouped, path, std::make_shared<tReportSnapshot>(snapshot), model, nullptr).Ok);
        EXPECT_EQ(model.TotalRow()->Item().GroupLineOf()->Duree, c.total * 60);
        const CReportRowTree &tree = model.Tree();
        int taskLines = 0;
        for (const CTreeItem *row = tree.FirstRoot(); row; row = tree.GetNextItem(tree.FirstRoot(), row, false)) {
            const tReportEntry *e = row->Item().EntryOf();
            if (!e || e->Id != 10)
                continue;
            ++taskLines;
            tReportCellValue value;
            ASSERT_TRUE(model.GetCellValue(column(model, 5), row, value));
            EXPECT_DOUBLE_EQ(value.Value, double(c.task * 60));
            EXPECT_EQ(model.GetCellText(column(model, 4), row, false, true), QString())
                << "a running entry's line keeps its empty end";
        }
        EXPECT_EQ(taskLines, 1);
        tReportDefinition cross = definitionOf(8, true);
        cross.Projets = grouped.Projets;
        CReportModel byDay;
        ASSERT_TRUE(BuildReportData(cross, path, std::make_shared<tReportSnapshot>(snapshot), byDay, nullptr).Ok);
        const tReportTotalLine *sums = byDay.TotalRow()->Item().TotalLineOf();
        ASSERT_FALSE(sums->Sums.empty());
        EXPECT_EQ(sums->Sums.back(), c.total * 60);
    };
    for (const Case &c : cases)
        check(c);

    {
        CBdD db(path);
        ASSERT_TRUE(db.StopTimeEntry(10, today(12, 30)));
    }
    for (const Case &c : cases) {
        if (c.now != today(12, 30))
            continue;
        // The task's time after the meeting is a line of its own now.
        Platform::Clock::setFixedNow(c.now);
        tReportDefinition grouped = definitionOf(8, false);
        grouped.Projets = QString::fromUtf8(c.projects);
        CReportModel model;
        ASSERT_TRUE(BuildReportData(grouped, path, std::make_shared<tReportSnapshot>(snapshot), model, nullptr).Ok);
        EXPECT_EQ(model.TotalRow()->Item().GroupLineOf()->Duree, c.total * 60) << "after the stop, " << c.what;
    }
}

// Two entries run side by side: one since 09:00, another since 10:30, and
// a meeting 09:30-10:00 ended between their starts. At 12:00 the first
// counts 2:30 (the meeting begun inside its time is the meeting's), the
// meeting 0:30, the second 1:30, and neither gives way to the other: the
// lines, the groups, the total, the cross table and the exports count every
// minute once, 4:30 in all, whichever running entry comes first in the file.
TEST_F(WorkedTimeReportTest, TwoRunningEntriesCountEveryMinuteOnceWhicheverComesFirstInTheFile)
{
    Platform::Clock::setFixedNow(today(12, 0));
    struct tWorked
    {
        qint64 debut;
        qint64 fin;
        int project;
        int rate;
        qint64 minutes;
    };
    const tWorked first{today(9, 0), 0, 2, 5, 150};
    const tWorked meeting{today(9, 30), today(10, 0), 3, 6, 30};
    const tWorked second{today(10, 30), 0, 4, 5, 90};
    // 150 and 90 minutes at 60.0 an hour, 30 at 90.5.
    const double amount = 150.0 + 45.25 + 90.0;
    const struct
    {
        const char *what;
        std::vector<tWorked> inFileOrder;
    } orders[] = {
        {"the earlier running entry first in the file", {first, meeting, second}},
        {"the later running entry first in the file", {second, meeting, first}},
    };
    for (const auto &order : orders) {
        SCOPED_TRACE(order.what);
        {
            CBdD db(path);
            ASSERT_EQ(db.Execute(u"delete from Taches"), 0);
        }
        std::map<int, qint64> expected; // entry id: minutes
        int id = 1;
        for (const tWorked &w : order.inFileOrder) {
            put({id, w.debut, w.fin, w.project, w.rate});
            expected[id++] = w.minutes;
        }

        CReportModel model;
        ASSERT_TRUE(BuildReportData(definitionOf(8, false), path, std::make_shared<tReportSnapshot>(snapshot), model,
                                    nullptr)
                        .Ok);
        const int duration = column(model, 5);
        const int cost = column(model, 7);
        ASSERT_GE(duration, 0);
        ASSERT_GE(cost, 0);
        std::map<int, qint64> lines;
        std::map<int, qint64> groups; // project: seconds
        const CReportRowTree &tree = model.Tree();
        for (const CTreeItem *row = tree.FirstRoot(); row; row = tree.GetNextItem(tree.FirstRoot(), row, false)) {
            tReportCellValue value;
            if (const tReportEntry *e = row->Item().EntryOf()) {
                ASSERT_TRUE(model.GetCellValue(duration, row, value));
                lines[int(e->Id)] = qint64(value.Value) / 60;
            } else if (const tReportGroupLine *group = row->Item().GroupLineOf(); group && row != model.TotalRow()) {
                groups[group->KeyId] = group->Duree;
            }
        }
        EXPECT_EQ(lines, expected);
        // Clients > Alpha hold the first entry and, in Alpha-Web, the
        // meeting; Interne the second entry.
        EXPECT_EQ(groups, (std::map<int, qint64>{{1, 180 * 60}, {2, 180 * 60}, {3, 30 * 60}, {4, 90 * 60}}));
        const tReportGroupLine *total = model.TotalRow()->Item().GroupLineOf();
        EXPECT_EQ(total->Duree, 270 * 60);
        EXPECT_NEAR(total->Cout, amount, 1e-6);

        CReportModel byDay;
        ASSERT_TRUE(BuildReportData(definitionOf(8, true), path, std::make_shared<tReportSnapshot>(snapshot), byDay,
                                    nullptr)
                        .Ok);
        EXPECT_EQ(byDay.TotalRow()->Item().TotalLineOf()->Sums, (std::vector<qint64>{270 * 60, 270 * 60}))
            << "today's column and the row's total";

        // The exports write the total row first.
        const QString csv = TestFolders::file(QStringLiteral("side-by-side.csv"));
        ASSERT_TRUE(ReportCsvExport::Write(model, csv, 0, QStringLiteral(";")));
        const std::vector<QStringList> read = CsvReadBack::read(csv, QStringLiteral(";"));
        ASSERT_GE(read.size(), 2u);
        EXPECT_EQ(read[1].value(duration), QStringLiteral("4:30"));
        const QString xls = TestFolders::file(QStringLiteral("side-by-side.xls"));
        ASSERT_EQ(ReportXlsExport::Write(model, xls, 1), ReportXlsExport::Result::Written);
        const ReadBack::Check check = ReadBack::read(xls);
        ASSERT_TRUE(check.ran);
        const auto cells = ReadBack::cellsOf(check.result.value("sheets").toArray().at(0).toObject());
        EXPECT_NEAR(cells.at({1, duration}).value.toDouble(), 270.0 / (24 * 60), 1e-9);
        EXPECT_NEAR(cells.at({1, cost}).value.toDouble(), amount, 1e-6);
    }
}

// The report window: the grid's total row and groups show the time worked,
// its print lines and its spreadsheet and CSV exports write the same; once
// the clock has moved past the meeting a refresh shows the new figures.
class WorkedTimeReportWindowTest : public WorkedTimeReportTest
{
protected:
    void SetUp() override
    {
        WorkedTimeReportTest::SetUp();
        storeAll();
        host.database = path;
        host.reports = TestFolders::file(QStringLiteral("Zarvo.rpt"));
        host.store = &store;
        host.area = &area;
        area.resize(900, 500);
        area.show();
    }
    void TearDown() override
    {
        area.closeAllSubWindows();
        for (QMdiSubWindow *w : area.subWindowList())
            delete w;
        WorkedTimeReportTest::TearDown();
    }

    RecordingHost host;
    QMdiArea area;
};

TEST_F(WorkedTimeReportWindowTest, TheWindowItsPrintLinesAndItsExportsShowTheTimeWorked)
{
    Platform::Clock::setFixedNow(instantOf(AtNineFourteen));
    tReportDefinition definition = definitionOf(8, false);
    definition.Nom = QStringLiteral("Aujourd'hui");
    ASSERT_TRUE(CReportStore(host.reports).SaveReport(definition));
    auto *frame = new CReportFrame(host);
    area.addSubWindow(frame);
    frame->show();
    ASSERT_TRUE(frame->OpenReport(definition.Id, false, 2, false));
    CReportView *view = frame->View();
    CReportGrid *grid = view->Grid();
    const CReportModel &model = view->Model();
    ASSERT_EQ(grid->Model(), &model);
    ASSERT_TRUE(grid->isVisible());
    const int duration = column(model, 5);
    const int cost = column(model, 7);
    ASSERT_GE(duration, 0);
    ASSERT_GE(cost, 0);

    // The rows of the grid: the name in the first column, then the
    // duration; entries by their start.
    const auto shown = [&] {
        QStringList out;
        for (int r = 0; r < grid->RowCount(); ++r) {
            const CTreeItem *row = grid->Item(r);
            const tReportEntry *e = row->Item().EntryOf();
            out << (e ? QDateTime::fromSecsSinceEpoch(e->Debut).toString(u"HH:mm")
                      : model.GetCellText(0, row, false, true))
                       + u' ' + model.GetCellText(duration, row, false, true);
        }
        return out;
    };
    const auto d = [&](int minutes) { return config.FormatDuration(qint64(minutes) * 60); };
    // Entry 2, running since yesterday, gives way to entry 5, begun inside
    // its time; the task started at 09:07, which ended 5 there, runs beside
    // entry 2 and counts its seven minutes.
    EXPECT_EQ(shown(), (QStringList{"Total\u00A0: " + d(561), "Clients " + d(7), "Alpha " + d(7), "09:07 " + d(7),
                                    "Alpha-Web " + d(0), "11:01 " + d(0), "Interne " + d(554), "00:00 " + d(547),
                                    "09:00 " + d(7)}));

    // The print lines write the grid's texts.
    grid->BuildPrintLines();
    const CReportPrintLayout &layout = grid->PrintLayout();
    QString printedTotal;
    for (const CReportPrintLayout::tLine &line : layout.Lines())
        if (line.Row == model.TotalRow())
            printedTotal = layout.LineTexts(line).value(duration);
    EXPECT_EQ(printedTotal, d(561));

    // The exports: the total row first, then the groups and the entries.
    const QString csv = TestFolders::file(QStringLiteral("today.csv"));
    ASSERT_TRUE(ReportCsvExport::Write(view->Model(), csv, 0, QStringLiteral(";")));
    const std::vector<QStringList> read = CsvReadBack::read(csv, QStringLiteral(";"));
    ASSERT_GE(read.size(), 2u);
    EXPECT_EQ(read[1].value(duration), QStringLiteral("9:21"));
    EXPECT_EQ(read[1].value(cost), model.GetExportText(cost, model.TotalRow()));
    const QString xls = TestFolders::file(QStringLiteral("today.xls"));
    ASSERT_EQ(ReportXlsExport::Write(view->Model(), xls, 1), ReportXlsExport::Result::Written);
    const ReadBack::Check check = ReadBack::read(xls);
    ASSERT_TRUE(check.ran);
    const auto cells = ReadBack::cellsOf(check.result.value("sheets").toArray().at(0).toObject());
    EXPECT_NEAR(cells.at({1, duration}).value.toDouble(), 561.0 / (24 * 60), 1e-9);
    // 547 minutes at 90.5, 7 and 7 at 60.
    const double amount = std::round(547 * 90.5 / 0.6) / 100.0 + 14.0;
    EXPECT_NEAR(cells.at({1, cost}).value.toDouble(), amount, 1e-6);

    // Past the meeting, the task still running: a refresh. The task counts
    // the time the meeting leaves it, the meeting its own.
    Platform::Clock::setFixedNow(instantOf(AtTwelveThirty));
    frame->RebuildReport();
    EXPECT_EQ(shown(), (QStringList{"Total\u00A0: " + d(897), "Clients " + d(203), "Alpha " + d(203),
                                    "09:07 " + d(147), "Alpha-Web " + d(56), "11:01 " + d(56), "Interne " + d(694),
                                    "00:00 " + d(687), "09:00 " + d(7)}));
    grid->BuildPrintLines();
    for (const CReportPrintLayout::tLine &line : grid->PrintLayout().Lines())
        if (line.Row == model.TotalRow())
            printedTotal = grid->PrintLayout().LineTexts(line).value(duration);
    EXPECT_EQ(printedTotal, d(897));
}

} // namespace
