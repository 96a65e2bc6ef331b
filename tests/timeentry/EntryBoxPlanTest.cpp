/*
 * Checks the layout plan that PlanEntryBox builds for one time entry in a day column: the
 * rectangle, the fill, frame and text colours, the side stripes, the text lines fitted to the box
 * and the notes icon. It also checks the time row of PlanMonthEntry, how FitText cuts text and the
 * widths CTextMeasure returns. The fixture sets a French locale, a store with projects 40 and 41
 * and activity 50, and a 40-pixel header. Fake text widths of 7 px per bold and 6 px per normal
 * UTF-16 unit make every pixel position predictable. Each test changes the entry, column or
 * settings, builds a plan and compares it with hand-worked numbers.
 */
#include "CConfiguration.h"
#include "CProjectStore.h"
#include "CTextMeasure.h"
#include "EntryBoxPlan.h"
#include "MonthLayout.h"
#include "QStringPrinter.h"
#include "tUsers.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QTime>

#include <cmath>
#include <ostream>
#include <vector>

namespace {

// Fixed day so that "today", the column date and every instant built by at() agree, whatever the
// test machine's clock says.
const QDate Day(2026, 3, 10);

// Local wall-clock time on `day` as Unix seconds, the unit tTacheParams stores in Debut and Fin.
qint64 at(int h, int m, QDate day = Day)
{
    return QDateTime(day, QTime(h, m)).toSecsSinceEpoch();
}

// Colour values keep the store's byte order, in which 0x0000FF is the colour given to both
// projects and 0x00FF00 the one given to activity 50.
constexpr quint32 Red = 0x0000FF;    // project Alpha
constexpr quint32 Green = 0x00FF00;  // activity Dev
constexpr quint32 Neutral = 0xE6E6E6;
constexpr quint32 Fallback = 0x123456;
constexpr quint32 Selected = 0x45C7F0;
// Every line box is this many rows high, so the line positions expected below are multiples of 13
// plus the gap.
constexpr int LineHeight = 13;

// The pieces of one line, bold ones in brackets: "[Début : ]08:00".
QString textOf(const tEntryBoxPlan::tLine &line)
{
    QString out;
    for (const tEntryBoxPlan::tPiece &p : line.pieces)
        out += p.bold ? u'[' + p.text + u']' : p.text;
    return out;
}
std::vector<QString> textsOf(const tEntryBoxPlan &plan)
{
    std::vector<QString> out;
    for (const tEntryBoxPlan::tLine &line : plan.lines)
        out.push_back(textOf(line));
    return out;
}

class EntryBoxPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config.SetLocale(QLocale(QLocale::French, QLocale::France));
        const auto addProject = [this](int id, const QString &name, const QString &title) {
            tElement project;
            project.Id = id;
            project.Nom = name;
            project.Title = title;
            project.Color = Red;
            store.AddProject(project, nullptr, QString());
        };
        addProject(40, QStringLiteral("Alpha"), QString());
        addProject(41, QStringLiteral("Beta"), QStringLiteral("Beta titre"));
        tElement dev;
        dev.Id = 50;
        dev.Nom = QStringLiteral("Dev");
        dev.Color = Green;
        store.SetActivity(50, dev);

        settings.headerHeight = 40;
        settings.scrollPos = 0;
        settings.clientTop = 0;
        settings.clientBottom = 2000;
        settings.dayCount = 7;
        settings.today = Day;
        settings.neutralColour = Neutral;
        settings.fallbackColour = Fallback;
        settings.store = &store;
        settings.config = &config;
        settings.texts = tEntryBoxTexts::Load();
        settings.lineHeight = LineHeight;
        // Fixed widths per UTF-16 unit replace real font metrics: bold " - " is 21 px and normal
        // "08:00" is 30 px. The cut and icon cases are worked out from these.
        settings.boldWidth = [](QStringView s) { return 7 * int(s.size()); };
        settings.normalWidth = [](QStringView s) { return 6 * int(s.size()); };

        column.Date = Day;
        // The column spans x 65 to 265, 200 px. Line text runs from 80 to 263, 15 px in from the
        // left edge and 2 px in from the right.
        column.left = 65;
        column.right = 265;
        column.trackCount = 1;
    }

    // An entry of project 40 and activity 50 from 08:00 to 09:30, its box
    // `height` pixels high from row 480.
    tTacheParams entry(int height = 60, const QString &title = QString())
    {
        tTacheParams e;
        e.Id = 7;
        e.Debut = at(8, 0);
        e.Fin = at(9, 30);
        e.IdProjet = 40;
        e.IdActivite = 50;
        e.Title = title;
        e.top = 480;
        e.bottom = 480 + height;
        return e;
    }

    // The plan takes the fixture's column and settings as they are at the call, so each case
    // changes those fields before calling it. `last` marks the view's last column.
    tEntryBoxPlan plan(const tTacheParams &e, bool last = false) { return PlanEntryBox(e, column, last, settings); }

    CConfiguration config;
    CProjectStore store;
    tEntryBoxSettings settings;
    tDayColumn column;
};

} // namespace

TEST_F(EntryBoxPlanTest, FillAndStripeFollowTheColourType)
{
    // The box runs from row 520 to 580 (header 40); the stripe's halves
    // meet at 551.
    using Stripes = std::vector<std::tuple<int, int, quint32>>;
    // One row per colour type: 0 default, 1 project, 2 activity, 3 user. Each row also says
    // whether the project or activity is missing from the store and whether the entry is selected.
    struct Case
    {
        const char *what;
        int colourType;
        int project, activity; // 99 and 98 are not in the store
        bool selected;
        quint32 fill;
        Stripes stripes;
    };
    // In these cases the stripe shows whatever the fill does not. With the neutral fill both
    // halves are shown, and a missing half takes the other half's colour. With a coloured fill a
    // single stripe from 521 to 579 shows the other record, and it vanishes when that record is
    // missing. A missing fill record falls back to neutral.
    const std::vector<Case> cases = {
        {"default colour", 0, 40, 50, false, Neutral, {{521, 551, Red}, {551, 580, Green}}},
        {"default colour, project deleted", 0, 99, 50, false, Neutral, {{521, 551, Green}, {551, 580, Green}}},
        {"default colour, activity deleted", 0, 40, 98, false, Neutral, {{521, 551, Red}, {551, 580, Red}}},
        {"default colour, both deleted", 0, 99, 98, false, Neutral, {{521, 551, Fallback}}},
        {"the root is no project", 0, -1, 98, false, Neutral, {{521, 551, Fallback}}},
        {"project colour", 1, 40, 50, false, Red, {{521, 579, Green}}},
        {"project colour, activity deleted", 1, 40, 98, false, Red, {}},
        {"project colour, project deleted", 1, 99, 50, false, Neutral, {{521, 579, Green}}},
        {"activity colour", 2, 40, 50, false, Green, {{521, 579, Red}}},
        {"activity colour, project deleted", 2, 99, 50, false, Green, {}},
        {"activity colour, activity deleted", 2, 40, 98, false, Neutral, {{521, 579, Red}}},
        {"user colour", 3, 40, 50, false, 0x00FFFF, {{521, 551, Red}, {551, 580, Green}}},
        {"an unknown colour type", 7, 40, 50, false, Neutral, {{521, 551, Red}, {551, 580, Green}}},
        {"selected keeps its stripe", 1, 40, 50, true, Selected, {{521, 579, Green}}},
        {"selected, default colour", 0, 40, 98, true, Selected, {{521, 551, Red}, {551, 580, Red}}},
    };
    tUsers user;
    user.Color = 0x00FFFF;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        user.TypeColor = c.colourType;
        settings.SetUser(&user);
        tTacheParams e = entry();
        e.IdProjet = c.project;
        e.IdActivite = c.activity;
        // The selected colour replaces only the fill. The stripes stay as the colour type decides.
        settings.selectedId = c.selected ? e.Id : -1;
        const tEntryBoxPlan p = plan(e);
        ASSERT_TRUE(p.visible);
        EXPECT_EQ(p.fill, c.fill);
        // The frame is always the fill darkened by 20 per channel, so it also follows the selected
        // and fallback fills.
        EXPECT_EQ(p.frame, DarkenColour(c.fill, 20));
        Stripes stripes;
        for (const tEntryBoxPlan::tStripe &s : p.stripes)
            stripes.emplace_back(s.top, s.bottom, s.colour);
        EXPECT_EQ(stripes, c.stripes);
    }
    // Without a current user the default colour is used.
    settings.SetUser(nullptr);
    settings.selectedId = -1;
    EXPECT_EQ(plan(entry()).fill, Neutral);
}

TEST_F(EntryBoxPlanTest, ColoursOfTextAndFrame)
{
    struct Case
    {
        quint32 fill, text, frame;
    };
    // Frame channels each lose 20 and stop at 0. For 0x0A1E14, 0x0A becomes 0, 0x1E becomes 0x0A
    // and 0x14 becomes 0, giving 0x000A00. The text colour is black or white, chosen by the fill's
    // brightness figure shown in each comment.
    const std::vector<Case> cases = {
        {0x00FFFF, 0x000000, 0x00EBEB},   // yellow (236.6): black
        {0xFF0000, 0xFFFFFF, 0xEB0000},   // blue (18.4): white
        {0x0A1E14, 0xFFFFFF, 0x000A00},   // channels at or under 20 become 0
        {Neutral, 0x000000, 0xD2D2D2},
    };
    tUsers user;
    user.TypeColor = 3;
    for (const Case &c : cases) {
        user.Color = int(c.fill);
        settings.SetUser(&user);
        const tEntryBoxPlan p = plan(entry());
        EXPECT_EQ(p.text, c.text) << std::hex << c.fill;
        EXPECT_EQ(p.frame, c.frame) << std::hex << c.fill;
    }
}

TEST_F(EntryBoxPlanTest, LinesAsTheHeightAllows)
{
    struct Case
    {
        int height;
        bool title;
        int lineCount, gap;
        std::vector<QString> lines;
    };
    const QString times = QStringLiteral("08:00[ - ]09:30[ (]1:30[)]");
    // More height adds lines in a fixed order: title, then project and activity on one line or
    // two, then times. lineCount is the number of lines the height has room for, not the number
    // drawn. At 52 px with no title, 4 fit but only 3 exist. Below 13 px no line fits. The gap is
    // 5 when one line leaves spare room, and still 5 at 100 px.
    const std::vector<Case> cases = {
        {24, true, 1, 5, {QStringLiteral("[Réunion]")}},
        {24, false, 1, 5, {times}},
        {26, true, 2, 0, {QStringLiteral("[Réunion]"), times}},
        {26, false, 2, 0, {QStringLiteral("Alpha[ - ]Dev"), times}},
        {39, true, 3, 0, {QStringLiteral("[Réunion]"), QStringLiteral("Alpha[ - ]Dev"), times}},
        {39, false, 3, 0, {QStringLiteral("Alpha"), QStringLiteral("Dev"), times}},
        {52, true, 4, 0, {QStringLiteral("[Réunion]"), QStringLiteral("Alpha"), QStringLiteral("Dev"), times}},
        {52, false, 4, 0, {QStringLiteral("Alpha"), QStringLiteral("Dev"), times}},
        {100, true, 4, 5, {QStringLiteral("[Réunion]"), QStringLiteral("Alpha"), QStringLiteral("Dev"), times}},
        {12, true, 0, 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << (c.title ? " with a title" : ""));
        const tEntryBoxPlan p = plan(entry(c.height, c.title ? QStringLiteral("Réunion") : QString()));
        EXPECT_EQ(p.lineCount, c.lineCount);
        EXPECT_EQ(p.gap, c.gap);
        EXPECT_EQ(textsOf(p), c.lines);
        for (size_t i = 0; i < p.lines.size(); ++i) {
            const tEntryBoxPlan::tLine &line = p.lines[i];
            // Lines stack from the box top at 520. With height 24 and gap 5 the first line runs
            // from 525 to 538. With gap 0 at 39 px the lines start at 520, 533 and 546.
            EXPECT_EQ(line.top, 520 + c.gap + int(i) * (LineHeight + c.gap));
            EXPECT_EQ(line.bottom, line.top + LineHeight);
            EXPECT_EQ(line.left, 80);
            EXPECT_EQ(line.right, 263);
        }
    }
}

TEST_F(EntryBoxPlanTest, LabelsInTheDayViewAndTimesOnOtherDays)
{
    const QDate yesterday = Day.addDays(-1);
    struct Case
    {
        const char *what;
        int dayCount;
        qint64 debut, fin;
        QDate day, today;
        int projectId;
        std::vector<QString> lines;
    };
    // The day view (dayCount 1) adds bold labels before each value. A running entry (Fin 0) shows
    // "En cours…" on today's column and "..." on its start day. A day the entry did not start or
    // end on shows "..." in place of that time. A project missing from the store is named "(projet
    // supprimé)".
    const std::vector<Case> cases = {
        {"week view", 7, at(8, 0), at(9, 30), Day, Day, 40,
         {QStringLiteral("Alpha"), QStringLiteral("Dev"), QStringLiteral("08:00[ - ]09:30[ (]1:30[)]")}},
        {"day view", 1, at(8, 0), at(9, 30), Day, Day, 40,
         {QStringLiteral("[Projet\u00A0: ]Alpha"), QStringLiteral("[Activité\u00A0: ]Dev"),
          QStringLiteral("[Début\u00A0: ]08:00[ - Fin\u00A0: ]09:30[ (Durée\u00A0: ]1:30[)]")}},
        {"a project's title before its name", 7, at(8, 0), at(9, 30), Day, Day, 41,
         {QStringLiteral("Beta titre"), QStringLiteral("Dev"), QStringLiteral("08:00[ - ]09:30[ (]1:30[)]")}},
        {"a project no row holds any more", 1, at(8, 0), at(9, 30), Day, Day, 99,
         {QStringLiteral("[Projet\u00A0: ](projet supprimé)"), QStringLiteral("[Activité\u00A0: ]Dev"),
          QStringLiteral("[Début\u00A0: ]08:00[ - Fin\u00A0: ]09:30[ (Durée\u00A0: ]1:30[)]")}},
        {"running since yesterday, today", 7, at(20, 0, yesterday), 0, Day, Day, 40,
         {QStringLiteral("Alpha"), QStringLiteral("Dev"), QStringLiteral("...[ - ]En cours…")}},
        {"running since yesterday, today, day view", 1, at(20, 0, yesterday), 0, Day, Day, 40,
         {QStringLiteral("[Projet\u00A0: ]Alpha"), QStringLiteral("[Activité\u00A0: ]Dev"),
          QStringLiteral("[Début\u00A0: ]...[ - Fin\u00A0: ]En cours…")}},
        {"running, on its first day", 7, at(20, 0, yesterday), 0, yesterday, Day, 40,
         {QStringLiteral("Alpha"), QStringLiteral("Dev"), QStringLiteral("20:00[ - ]...")}},
        {"across midnight, the first day", 7, at(22, 0, yesterday), at(2, 0), yesterday, Day, 40,
         {QStringLiteral("Alpha"), QStringLiteral("Dev"), QStringLiteral("22:00[ - ]...")}},
        {"across midnight, the second day", 7, at(22, 0, yesterday), at(2, 0), Day, Day, 40,
         {QStringLiteral("Alpha"), QStringLiteral("Dev"), QStringLiteral("...[ - ]02:00")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.dayCount = c.dayCount;
        settings.today = c.today;
        column.Date = c.day;
        // 400 px of text width lets the longest day-view line fit whole, so no case here is cut by
        // FitText.
        column.right = 465; // room for the longest line
        tTacheParams e = entry(52);
        e.Debut = c.debut;
        e.Fin = c.fin;
        e.IdProjet = c.projectId;
        EXPECT_EQ(textsOf(plan(e)), c.lines);
    }
}

// A month cell's row: the times with the duration in parentheses, as
// the texts write them, where the entry starts and ends that day.
TEST_F(EntryBoxPlanTest, MonthRowTimes)
{
    const QDate yesterday = Day.addDays(-1);
    const struct
    {
        const char *what;
        qint64 debut, fin;
        QString times;
    } cases[] = {
        {"within the day", at(8, 0), at(9, 30), QStringLiteral("08:00 - 09:30 (1:30)")},
        {"from the day before", at(22, 0, yesterday), at(2, 0), QStringLiteral("... - 02:00")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tTacheParams e = entry();
        e.Debut = c.debut;
        e.Fin = c.fin;
        // The month row joins the pieces with plain spaces and no bold marks. An entry starting
        // the day before shows "..." for its start and leaves out the duration.
        EXPECT_EQ(PlanMonthEntry(e, Day, settings).times, c.times);
    }
}

TEST_F(EntryBoxPlanTest, TextIsCutToTheBoxWidth)
{
    const TextWidth seven = [](QStringView s) { return 7 * int(s.size()); };
    struct Fit
    {
        QString text;
        int room;
        QString shown;
        bool cut;
    };
    // FitText keeps as many leading units as fit with "..." after them. "Réunion" is 49 px; in 48
    // px, "Réu..." takes 42. When nothing fits, "..." alone comes back, even wider than a room of
    // 10 or -5. A surrogate pair stays whole: in 34 px, "😀..." would need 35, so only "..." is
    // shown and never a lone half.
    const std::vector<Fit> fits = {
        {QStringLiteral("Réunion"), 49, QStringLiteral("Réunion"), false},
        {QStringLiteral("Réunion"), 48, QStringLiteral("Réu..."), true},
        {QStringLiteral("Réunion"), 10, QStringLiteral("..."), true},
        {QStringLiteral("Réunion"), -5, QStringLiteral("..."), true},
        {QString(), 0, QString(), false},
        {QStringLiteral("😀😀😀"), 41, QStringLiteral("😀..."), true},
        {QStringLiteral("😀😀😀"), 34, QStringLiteral("..."), true}, // never half a character
    };
    for (const Fit &f : fits) {
        SCOPED_TRACE(testing::Message() << f.text.toStdString() << " in " << f.room);
        const tFittedText fitted = FitText(f.text, f.room, seven);
        EXPECT_EQ(fitted.text, f.shown);
        EXPECT_EQ(fitted.width, seven(f.shown));
        EXPECT_EQ(fitted.cut, f.cut);
    }

    // A line stops at its first cut: the "..." ends it.
    column.right = column.left + 100; // text from 80 to 163
    tEntryBoxPlan p = plan(entry(24));
    ASSERT_EQ(p.lines.size(), 1u);
    // 83 px of room: "08:00" starts at 80, bold " - " at 110 and "09:30" at 131, ending at 161.
    // The bold " (" does not fit in the 2 px left, so it becomes a bold "..." starting at 161 and
    // the line stops there.
    EXPECT_EQ(textOf(p.lines[0]), QStringLiteral("08:00[ - ]09:30[...]"));
    std::vector<int> lefts;
    for (const tEntryBoxPlan::tPiece &piece : p.lines[0].pieces)
        lefts.push_back(piece.left);
    EXPECT_EQ(lefts, (std::vector<int>{80, 110, 131, 161}));
    p = plan(entry(24, QStringLiteral("Une réunion bien trop longue")));
    // The bold title at 7 px per unit in 83 px keeps 8 units plus "...", 77 px. One more unit
    // would need 84.
    EXPECT_EQ(textsOf(p), (std::vector<QString>{QStringLiteral("[Une réun...]")}));

    // Too narrow for any text: colours and stripe only.
    for (const int width : {55, 56}) {
        // At 55 px no line is planned and there is no icon; at 56 the plan has lines and the notes
        // icon. Fill and stripes stay in both.
        SCOPED_TRACE(width);
        column.right = column.left + width;
        tTacheParams e = entry(60, QStringLiteral("Réunion"));
        e.Notes = QStringLiteral("note");
        p = plan(e);
        EXPECT_TRUE(p.visible);
        EXPECT_FALSE(p.stripes.empty());
        EXPECT_EQ(p.lines.empty(), width == 55);
        EXPECT_EQ(p.notesIcon, width == 56);
    }
}

TEST_F(EntryBoxPlanTest, NotesIconMakesRoomBesideTheFirstLines)
{
    struct Case
    {
        int height;
        int iconTop;
        std::vector<int> rights; // of each line
    };
    // The box runs from x 65 to 265 and from row 520.
    const std::vector<Case> cases = {
        {24, 520, {235}},
        {27, 520, {235, 237}},
        {28, 522, {235, 237}},
        {60, 522, {235, 237, 263, 263}},
    };
    // The icon sits at x 239, 26 px in from the column edge. The first line's right edge drops to
    // 235 and the second's to 237; later lines keep 263. The icon top moves from 520 to 522 once
    // the box is 28 px or more.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        tTacheParams e = entry(c.height, QStringLiteral("Réunion"));
        e.Notes = QStringLiteral("à rappeler");
        const tEntryBoxPlan p = plan(e);
        EXPECT_TRUE(p.notesIcon);
        EXPECT_EQ(p.iconLeft, 239);
        EXPECT_EQ(p.iconTop, c.iconTop);
        std::vector<int> rights;
        for (const tEntryBoxPlan::tLine &line : p.lines)
            rights.push_back(line.right);
        EXPECT_EQ(rights, c.rights);
    }
}

TEST_F(EntryBoxPlanTest, RectangleFromTracksHeaderAndScrolling)
{
    struct Case
    {
        const char *what;
        int firstSlot, endSlot, trackCount;
        bool last;
        int top, bottom, scrollPos;
        bool visible;
        int x0, y0, x1, y1;
    };
    // Three tracks split the 200 px. Slots 1 to 2 give x 131 to 197. Ending on the last track
    // widens the box to 263, or to 265 in the view's last column. Scroll 72 lifts these boxes by
    // 360 rows: bottom 390+40-360 = 70, and the top, at -20, is clamped to the header's 40. A box
    // wholly above the header or below clientBottom is invisible and gets no lines or stripes.
    const std::vector<Case> cases = {
        {"middle track", 1, 2, 3, false, 480, 540, 0, true, 131, 520, 197, 580},
        {"widened to the last track", 1, 3, 3, false, 480, 540, 0, true, 131, 520, 263, 580},
        {"the last column reaches its edge", 1, 3, 3, true, 480, 540, 0, true, 131, 520, 265, 580},
        {"not the last track of the last column", 0, 2, 3, true, 480, 540, 0, true, 65, 520, 197, 580},
        {"partly under the header", 0, 1, 1, false, 300, 390, 72, true, 65, 40, 265, 70},
        {"wholly scrolled off", 0, 1, 1, false, 300, 360, 72, false, 65, 40, 265, 40},
        {"below the client", 0, 1, 1, false, 1380, 1439, 0, false, 65, 1420, 265, 1479},
    };
    settings.clientBottom = 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        column.trackCount = c.trackCount;
        settings.scrollPos = c.scrollPos;
        tTacheParams e = entry();
        e.firstSlot = c.firstSlot;
        e.endSlot = c.endSlot;
        e.top = c.top;
        e.bottom = c.bottom;
        const tEntryBoxPlan p = plan(e, c.last);
        EXPECT_EQ(p.visible, c.visible);
        EXPECT_EQ((std::vector<int>{p.left, p.top, p.right, p.bottom}), (std::vector<int>{c.x0, c.y0, c.x1, c.y1}));
        if (!c.visible) {
            EXPECT_TRUE(p.lines.empty() && p.stripes.empty());
        }
    }
}

// The widths the view cuts its texts with: each character measured once,
// a text never narrower than it is drawn.
TEST(TextMeasure, WidthIsTheSumOfTheCharactersAdvances)
{
    QFont bold;
    bold.setBold(true);
    // Runs for the normal and the bold font, since the view measures both.
    for (const QFont &font : {QFont(), bold}) {
        const CTextMeasure measure(font);
        const QFontMetricsF metrics(font);
        EXPECT_EQ(measure.Width(u""), 0);
        EXPECT_GT(measure.Height(), 0);
        for (const QString &text : {QStringLiteral("Réunion de suivi"), QStringLiteral("AVATAR, Tout va. Wfpj"),
                                    QStringLiteral("fi ffl 08:00 - 09:30 (1:30)"), QStringLiteral("Durée : 😀 ok")}) {
            SCOPED_TRACE(text.toStdString());
            qreal sum = 0;
            for (qsizetype i = 0; i < text.size(); ++i) {
                // A high surrogate and the unit after it are measured as one character, so the
                // emoji in the last text adds one advance, not two half ones.
                const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
                sum += metrics.horizontalAdvance(text.mid(i, length));
                i += length - 1;
            }
            // Width is the summed advances rounded up. The 1e-6 keeps a sum such as 40.0000001,
            // left by float error, from rounding to 41.
            EXPECT_EQ(measure.Width(text), int(std::ceil(sum - 1e-6)));
            // Kerning and ligatures ("fi", "ffl", "AV") can make the whole string narrower than
            // its characters added up. The measured width must still be no less than the drawn
            // one, so cut text never overflows.
            EXPECT_GE(measure.Width(text), int(metrics.horizontalAdvance(text)));
            // Measured again from what was kept.
            EXPECT_EQ(measure.Width(text), measure.Width(QStringView(text)));
        }
    }
}
