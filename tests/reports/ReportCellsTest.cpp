// The texts and values of report cells under French settings.
#include "CReportCells.h"
#include "ReportColumnCatalogue.h"
#include "ReportFixture.h"
#include "Texts.h"
#include "tReportItem.h"

namespace {

class ReportCellsTest : public ReportFixture
{
protected:
    // Passes the fixture's total line as the share denominator and the flag pair (false, true),
    // which gives the on-screen form: long texts cut and line breaks dropped, as the long-text
    // test shows.
    QString text(int column, int kind, const tReportItem &row) const
    {
        return cells().CellText(column, kind, row, &total, false, true);
    }
    // The export form of a cell: Value carries the number, Text the exported string and Kind the
    // cell's kind; shares are taken against the same total line as text().
    tReportCellValue value(int column, int kind, const tReportItem &row) const
    {
        return cells().CellValue(column, kind, row, &total);
    }
    // Built fresh on each call from the fixture's current config, snapshot, labels, store and
    // present, so a test that changes any of them before asking for a cell sees the change.
    CReportCells cells() const { return CReportCells(config, snapshot, labels, &store, present); }
    // Wraps one entry as a report row, so the cells read it as an entry line rather than a group,
    // total or text line.
    static tReportItem entryRow(const tReportEntry &e)
    {
        tReportItem item;
        item.SetEntry(e);
        return item;
    }
    // Replaces the total line that every share is divided by; its title is also what column 0
    // shows for the total row in GroupRows.
    void setTotal(qint64 seconds, double cost)
    {
        tReportGroupLine group;
        group.Title = QStringLiteral("Total :");
        group.Duree = seconds;
        group.Cout = cost;
        total.SetGroupLine(group);
    }

    // Left as a default item until setTotal is called; tests that never call it only check cells
    // that need no share.
    tReportItem total;
    // The present the report was built up to: that evening, when the
    // morning's entries are over.
    qint64 present = At(2024, 3, 4, 18);
};

// The reference entry: 09:15 to 10:45 is 5400 s, and the rate with id 6 is 90.5 an hour (column 3
// kind 6 shows it), so its cost is 1.5 × 90.5 = 135.75; the notes hold a CR LF pair, which the
// on-screen text drops.
tReportEntry finished()
{
    tReportEntry e;
    e.Id = 10;
    e.Debut = At(2024, 3, 4, 9, 15);
    e.Fin = At(2024, 3, 4, 10, 45); // 1 h 30
    e.IdProjet = 3;
    e.IdActivite = 7;
    e.IdTauxHoraire = 6;
    e.Title = QStringLiteral("Maquette");
    e.Notes = QStringLiteral("Première\r\nversion");
    return e;
}

} // namespace

TEST_F(ReportCellsTest, AFinishedEntryRow)
{
    // Chosen so both shares come out equal: 5400 / 10800 s = 0.5 for the time, and 135.75 / 271.5
    // = 0.5 for the cost.
    setTotal(3 * 3600, 271.5);
    const tReportItem row = entryRow(finished());
    const std::pair<int, QString> cases[] = {
        {0, config.FormatDate(At(2024, 3, 4, 9, 15), true)},
        {1, QStringLiteral("Alpha-Web")},
        {2, QStringLiteral("Rédaction")},
        {3, QStringLiteral("09:15")},
        {4, QStringLiteral("10:45")},
        {5, config.FormatDuration(5400)},
        {6, config.FormatCurrency(90.5)},
        {7, config.FormatCurrency(135.75)},
        {8, QString()},
        {9, QStringLiteral("Maquette")},
        {10, QStringLiteral("Premièreversion")},
        {11, QStringLiteral("Clients / Alpha / Alpha-Web")},
        {12, QString()},
        {13, QString()},
        {14, QStringLiteral("Écrire")},
        {15, QStringLiteral("Urgent")},
        {16, QStringLiteral("Tarif Urgent")},
        {19, QStringLiteral("50,00 %")},
        {20, QStringLiteral("50,00 %")},
    };
    // Every kind is read from column 3; streaming the kind names the failing case in the output.
    for (const auto &[kind, expected] : cases)
        EXPECT_EQ(text(3, kind, row), expected) << kind;

    // Half an hour at 60 an hour in a report of an hour costing 120: the
    // cost's share of the total cost, not the time's share of the time.
    tReportEntry half = finished();
    // 1800 s, half an hour from the same 09:15 start.
    half.Fin = half.Debut + 1800;
    // The rate with id 5 is 60 an hour, so the half hour costs 30.
    half.IdTauxHoraire = 5;
    setTotal(3600, 120.0);
    const tReportItem halfRow = entryRow(half);
    // 30 / 120 = 0.25 for the cost share, while the time share below is 1800 / 3600 = 0.5, so
    // kinds 19 and 20 really read different totals.
    EXPECT_DOUBLE_EQ(value(3, 20, halfRow).Value, 0.25);
    EXPECT_EQ(text(3, 20, halfRow), QStringLiteral("25,00 %"));
    EXPECT_DOUBLE_EQ(value(3, 19, halfRow).Value, 0.5);
}

// The cells ask for four date flags (long when set, with the time, the
// time's format, always long); the settings' formatter takes three.
TEST_F(ReportCellsTest, TheDateFlagsMapOntoTheSettingsFormatter)
{
    const qint64 t = At(2024, 3, 4, 9, 15);
    const tReportItem row = entryRow(finished());
    // With long dates on, kind 0 follows the setting, kind 17 is long whatever the setting, and
    // kind 18 is short whatever the setting.
    config.longDates = true;
    EXPECT_EQ(text(0, 0, row), QStringLiteral("lundi 4 mars 2024"));
    EXPECT_EQ(text(0, 17, row), QStringLiteral("lundi 4 mars 2024"));
    EXPECT_EQ(text(0, 18, row), QStringLiteral("04/03/2024"));
    config.longDates = false;
    EXPECT_EQ(text(0, 0, row), QStringLiteral("04/03/2024"));
    // Kind 17 stays long after the setting is switched off.
    EXPECT_EQ(text(0, 17, row), QStringLiteral("lundi 4 mars 2024"));
    // Called directly with longDates now false: the first flag asks for the setting's form, here
    // short, and the second adds the time.
    EXPECT_EQ(CReportCells::FormatDate(config, t, true, true, false, false), QStringLiteral("04/03/2024 09:15"));
    // The fourth flag forces the long form even though the first flag asks only for the setting's
    // form.
    EXPECT_EQ(CReportCells::FormatDate(config, t, false, false, true, true), QStringLiteral("lundi 4 mars 2024"));
    // A time of 0 gives an empty string whatever the flags.
    EXPECT_EQ(CReportCells::FormatDate(config, 0, true, true, true, true), QString());
}

// A line's duration, cost and shares are its time worked up to the
// present the report was built at: a running entry shows its start, an
// empty end and its time up to now; an entry planned for later shows its
// own times and counts nothing until it is under way, then up to now.
TEST_F(ReportCellsTest, ALineCountsItsTimeWorkedUpToTheReportsPresent)
{
    // Built at 10:00, in a report of an hour costing 60.
    present = At(2024, 3, 4, 10);
    // Every share below is divided by these: 3600 s for time and 60 for cost.
    setTotal(3600, 60.0);
    // Worked values at 10:00: 09:15 onward counts 2700 s, and 2700 / 3600 × 90.5 = 67.875,
    // expected as 67.88, so the cost is rounded to cents; the time share is 2700 / 3600 = 75 %. An
    // entry starting at 11:00 counts 0 s even though it has an end.
    const struct
    {
        const char *what;
        qint64 debut;
        qint64 fin; // 0: running
        const char *end;
        qint64 seconds;
        double cost; // at 90.5 an hour
        const char *durationShare;
    } cases[] = {
        {"running since 09:15", At(2024, 3, 4, 9, 15), 0, "", 2700, 67.88, "75,00 %"},
        {"09:15 to 10:45, in progress", At(2024, 3, 4, 9, 15), At(2024, 3, 4, 10, 45), "10:45", 2700, 67.88,
         "75,00 %"},
        {"11:00 to 12:00, planned for later", At(2024, 3, 4, 11), At(2024, 3, 4, 12), "12:00", 0, 0.0, "0,00 %"},
        {"running from 11:00, a later start", At(2024, 3, 4, 11), 0, "", 0, 0.0, "0,00 %"},
        {"08:00 to 09:00, over", At(2024, 3, 4, 8), At(2024, 3, 4, 9), "09:00", 3600, 90.5, "100,00 %"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tReportEntry e = finished();
        e.Debut = c.debut;
        e.Fin = c.fin;
        const tReportItem row = entryRow(e);
        // The start shown is always the entry's own Debut, even when that lies after the present.
        EXPECT_EQ(text(1, 3, row), QDateTime::fromSecsSinceEpoch(c.debut).toString(u"HH:mm")) << "its own start";
        EXPECT_EQ(text(1, 4, row), QString::fromUtf8(c.end)) << "its own end, none while it runs";
        EXPECT_EQ(value(1, 4, row).Text, QString::fromUtf8(c.end));
        // Duration, cost and both shares use the time up to the present, not Debut to Fin.
        EXPECT_EQ(text(1, 5, row), config.FormatDuration(c.seconds));
        EXPECT_DOUBLE_EQ(value(1, 5, row).Value, double(c.seconds));
        // The exported text of a duration uses the configuration's hours-minutes-seconds form,
        // whatever the on-screen duration format is.
        EXPECT_EQ(value(1, 5, row).Text, CConfiguration::FormatHoursMinutesSeconds(c.seconds, false)) << "exported";
        EXPECT_EQ(text(1, 7, row), config.FormatCurrency(c.cost));
        EXPECT_DOUBLE_EQ(value(1, 7, row).Value, c.cost);
        EXPECT_EQ(text(1, 19, row), QString::fromUtf8(c.durationShare));
        // The cost share is cost / 60, and for the finished 08:00 case 90.5 / 60 is above 1, so
        // the share is not capped at 100 %.
        EXPECT_DOUBLE_EQ(value(1, 20, row).Value, c.cost / 60.0);
        // The rate cell shows the hourly rate itself, unaffected by how much of the entry has run.
        EXPECT_EQ(text(1, 6, row), config.FormatCurrency(90.5)) << "the rate";
    }
}

TEST_F(ReportCellsTest, UnknownProjectAndActivityAreNamedInTheFirstColumnOnly)
{
    tReportEntry e = finished();
    // An id of -1 stands for no project, while ids 99 and 42 below are missing from the snapshot;
    // the placeholders appear only in column 0.
    e.IdProjet = -1;
    e.IdActivite = 99; // vanished since the snapshot
    e.IdTauxHoraire = 42;
    const tReportItem row = entryRow(e);
    EXPECT_EQ(text(0, 1, row), QStringLiteral("<Projet non défini>"));
    EXPECT_EQ(text(2, 1, row), QString());
    EXPECT_EQ(text(0, 2, row), QStringLiteral("<Activité non définie>"));
    EXPECT_EQ(text(2, 2, row), QString());
    // These kinds, when read through an unknown project or activity, give empty text rather than a
    // placeholder.
    for (int kind : {11, 12, 13, 14, 15, 16})
        EXPECT_EQ(text(2, kind, row), QString()) << kind;
    // An unknown rate id formats as a zero amount, not as an empty cell.
    EXPECT_EQ(text(2, 6, row), config.FormatCurrency(0.0));
}

TEST_F(ReportCellsTest, LongTextsAreCutOnScreenAndWholeInPrint)
{
    tReportEntry e = finished();
    // 150 + 2 + 150 = 302 characters, including the CR LF pair.
    e.Notes = QString(150, u'a') + QStringLiteral("\r\n") + QString(150, u'b');
    const tReportItem row = entryRow(e);
    const QString shown = cells().CellText(1, 10, row, nullptr, false, true);
    // With the line break dropped, 300 characters remain; the first 252 are kept (150 a, then 102
    // b) and "..." is appended.
    EXPECT_EQ(shown, QString(150, u'a') + QString(102, u'b') + QStringLiteral("..."));
    // The print form, with the flags reversed, returns the notes unchanged, line break included.
    EXPECT_EQ(cells().CellText(1, 10, row, nullptr, true, false), e.Notes);

    // The cut starts one character past the limit.
    const std::pair<int, QString> titles[] = {
        {252, QString(252, u't')},
        {253, QString(252, u't') + QStringLiteral("...")},
    };
    // A 252-character title is kept whole, while one of 253 is cut back to 252 and gets "...".
    for (const auto &[length, expected] : titles) {
        e.Title = QString(length, u't');
        EXPECT_EQ(cells().CellText(1, 9, entryRow(e), nullptr, false, true), expected) << length;
    }
}

TEST_F(ReportCellsTest, GroupRows)
{
    // A total cost of 0 makes every cost share empty, while the time total of 14400 s still gives
    // time shares.
    setTotal(4 * 3600, 0.0);
    // Builds a group row; LevelKind picks how column 0 renders Title, and KeyId, when it is not
    // -1, names the group from the snapshot instead of Title.
    const auto group = [](int level, const QString &key, int id, qint64 seconds, double cost) {
        tReportItem item;
        tReportGroupLine g;
        g.Title = key;
        g.LevelKind = level;
        g.KeyId = id;
        g.Duree = seconds;
        g.Cout = cost;
        item.SetGroupLine(g);
        return item;
    };
    const tReportItem month = group(1, QStringLiteral("2024-02"), -1, 3600, 60.0);
    // Column 0 shows the group's title for any kind, here the month key rendered as a French month
    // name and year.
    EXPECT_EQ(text(0, 5, month), QStringLiteral("février 2024"));
    EXPECT_EQ(text(1, 5, month), config.FormatDuration(3600));
    EXPECT_EQ(text(1, 7, month), config.FormatCurrency(60.0));
    // 3600 / 14400 = 25 %.
    EXPECT_EQ(text(1, 19, month), QStringLiteral("25,00 %"));
    EXPECT_EQ(text(1, 20, month), QString()) << "a total cost of 0 gives no share";
    // A group line has no title text under kind 9.
    EXPECT_EQ(text(1, 9, month), QString());
    EXPECT_EQ(text(0, 1, group(2, QStringLiteral("2024-03-04"), -1, 0, 0)), config.FormatIsoDate("2024-03-04"));
    // Key id 2 gives the snapshot's current name "Alpha", so the stale "ancien nom" stored in
    // Title is ignored.
    EXPECT_EQ(text(0, 1, group(3, QStringLiteral("ancien nom"), 2, 0, 0)), QStringLiteral("Alpha"));
    EXPECT_EQ(text(0, 1, group(3, QString(), -1, 0, 0)), QString());
    // An empty title with key id 8 is still named from the snapshot.
    EXPECT_EQ(text(0, 1, group(4, QString(), 8, 0, 0)), QStringLiteral("Analyse"));
    EXPECT_EQ(text(0, 1, group(0, QStringLiteral("2024"), -1, 0, 0)), QStringLiteral("2024"));
    EXPECT_EQ(text(0, 1, total), QStringLiteral("Total :"));

    // Groups carry no rate, so the rate cell is empty and typed as a label cell rather than a
    // number.
    const tReportCellValue rateCell = value(1, 6, month);
    EXPECT_EQ(rateCell.Text, QString());
    EXPECT_EQ(rateCell.Kind, CrossTabLabelKind);
    const tReportCellValue costCell = value(1, 7, month);
    EXPECT_DOUBLE_EQ(costCell.Value, 60.0);
    EXPECT_EQ(costCell.Kind, 7);
    EXPECT_DOUBLE_EQ(value(1, 19, month).Value, 0.25);
}

TEST_F(ReportCellsTest, CrossTableCellsLeaveZeroEmpty)
{
    tReportItem row;
    // A cross-table total row with three sums; column n reads sum n − 1, and column 0 shows the
    // title.
    row.SetTotalLine(QStringLiteral("2024"), 3);
    tReportTotalLine *line = row.TotalLineOf();
    line->LevelKind = 0;
    line->Sums = {0, 5400, 5400};
    EXPECT_EQ(text(0, 37, row), QStringLiteral("2024"));
    // A sum of 0 gives an empty cell, and column 4 is past the three sums, so it is empty too.
    EXPECT_EQ(text(1, 38, row), QString());
    EXPECT_EQ(text(2, 38, row), config.FormatDuration(5400));
    EXPECT_EQ(text(3, 38, row), config.FormatDuration(5400));
    EXPECT_EQ(text(4, 38, row), QString());
    const tReportCellValue cell = value(2, 38, row);
    // The exported text uses hours and minutes, 5400 s giving 1:30, alongside the raw seconds.
    EXPECT_EQ(cell.Text, QStringLiteral("1:30"));
    EXPECT_DOUBLE_EQ(cell.Value, 5400.0);
    EXPECT_EQ(value(1, 38, row).Kind, CrossTabLabelKind);
}

TEST_F(ReportCellsTest, ExportValuesUseHoursMinutesAndClockTimes)
{
    // Changing the duration setting and reloading it must leave the exported form below unchanged.
    config.durationCode = 1;
    config.LoadDurationFormat();
    const tReportItem row = entryRow(finished());
    EXPECT_EQ(value(1, 5, row).Text, QStringLiteral("1:30"));
    EXPECT_DOUBLE_EQ(value(1, 5, row).Value, 5400.0);
    EXPECT_EQ(value(1, 3, row).Text, QStringLiteral("09:15"));
    EXPECT_EQ(value(1, 4, row).Text, QStringLiteral("10:45"));
    EXPECT_DOUBLE_EQ(value(1, 6, row).Value, 90.5);
    EXPECT_DOUBLE_EQ(value(1, 7, row).Value, 135.75);
    EXPECT_EQ(value(1, 7, row).Kind, 7);
    EXPECT_EQ(value(1, 10, row).Text, finished().Notes) << "exports keep the texts whole";

    // A text line holds ready-made strings: column 0 is its title and column n is string n − 1,
    // whatever kind is asked; column 3 is past the two strings.
    tReportItem text;
    text.SetTextLine(QStringLiteral("Semaine"), {QStringLiteral("2:05"), QStringLiteral("note")});
    EXPECT_EQ(value(1, 38, text).Text, QStringLiteral("2:05"));
    EXPECT_EQ(value(2, 9, text).Text, QStringLiteral("note"));
    EXPECT_EQ(value(0, 37, text).Text, QStringLiteral("Semaine"));
    EXPECT_EQ(value(3, 9, text).Text, QString());
}

TEST_F(ReportCellsTest, ProjectTrackingRows)
{
    const auto node = [](int project, int activity) {
        tReportItem item;
        item.SetPair(project, activity);
        return item;
    };
    // Node 2 gets priority 4, status 1 and a planned value of 2; its activity 7 gets a forecast of
    // its own with status 5.
    tForecast f = store.GetNode(2)->Forecast();
    f.Priority = 4;
    f.Status = 1;
    f.Prevu = 2;
    store.SetForecast(f);
    tForecast a;
    a.IdProject = 2;
    a.IdActivity = 7;
    a.Status = 5;
    store.SetForecast(a);
    // Records 3 entries worked for 7200 s on project 2, which kinds 31 and 35 read back below.
    store.AddTaskStatistics(2, -2, 3, 7200, now - 7200, now);

    // The node pair (-1, -2) is the tree's root; the priority column stays empty on it.
    EXPECT_EQ(text(0, 21, node(-1, -2)), QStringLiteral("Projets"));
    EXPECT_EQ(text(1, 22, node(-1, -2)), QString());
    EXPECT_EQ(text(0, 21, node(2, -2)), QStringLiteral("Alpha"));
    EXPECT_EQ(text(0, 21, node(2, 7)), QStringLiteral("Rédaction"));
    EXPECT_EQ(text(1, 22, node(2, -2)), QStringLiteral("Haute"));
    EXPECT_EQ(text(1, 22, node(3, -2)), QString());
    // Status 1 is shown as "En cours" here because the node has work recorded.
    EXPECT_EQ(text(1, 23, node(2, -2)), QStringLiteral("En cours")) << "automatic with work done";
    EXPECT_EQ(text(1, 23, node(2, 7)), QStringLiteral("Masqué"));
    EXPECT_EQ(text(1, 31, node(2, -2)), config.FormatDurationInDays(7200, false));
    EXPECT_EQ(text(1, 35, node(2, -2)), QStringLiteral("3"));
    // A pair absent from the store gives empty cells.
    EXPECT_EQ(text(1, 21, node(99, -2)), QString()) << "a node gone from the store";
    // Neither planned work nor time done: no plan, but none done shows.
    EXPECT_EQ(text(1, 29, node(4, -2)), QString());
    // With nothing recorded, the time done still shows as 0:00 even though no plan is shown.
    EXPECT_EQ(text(1, 31, node(4, -2)), QStringLiteral("0:00"));
    // Exports read work as hours and minutes whatever the node counts in.
    EXPECT_EQ(value(1, 31, node(2, -2)).Text, QStringLiteral("2:00"));
    EXPECT_DOUBLE_EQ(value(1, 35, node(2, -2)).Value, 3.0);
}

TEST_F(ReportCellsTest, TheLabelsFollowTheLanguage)
{
    EXPECT_EQ(labels.Yes, QStringLiteral("Oui"));
    EXPECT_EQ(labels.Statuses[4], QStringLiteral("Terminée"));
    EXPECT_EQ(labels.Priorities[1], QStringLiteral("Très basse"));
    EXPECT_EQ(labels.MonthNames[0], QStringLiteral("janvier"));
    // The provider answers only id 164 and returns an empty string for every other id, so
    // labels.Load keeps its French defaults for those.
    Platform::Texts::setProvider([](int id) { return id == 164 ? QStringLiteral("Yes") : QString(); });
    labels.Load(&config);
    // Clears the hook before asserting, so a failure here cannot leave other tests with the
    // English provider.
    Platform::Texts::setProvider({});
    EXPECT_EQ(labels.Yes, QStringLiteral("Yes"));
    // "No" was given no text by the provider, so it keeps the French default.
    EXPECT_EQ(labels.No, QStringLiteral("Non"));
}
