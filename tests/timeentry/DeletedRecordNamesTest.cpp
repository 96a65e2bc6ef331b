// Entries booked to a project or an activity deleted since keep showing its
// name, marked as deleted, in the calendar views: the boxes of the real week
// and day view offscreen, their tooltips, and the month view's rows; on a
// database of the test's own, the records deleted as the program deletes
// them, and records no row holds any more, named by the marker alone.
#include "CChildFrame.h"
#include "CWeekCtrl.h"
#include "CalendarFixture.h"
#include "EntryBoxPlan.h"
#include "Formatter.h"
#include "MonthLayout.h"
#include "tEntryBoxTexts.h"

#include <QTest>

#include <vector>

namespace {

constexpr int Width = 1000;
constexpr int Height = 700;

class DeletedRecordNamesTest : public CalendarWindowFixture
{
protected:
    void SetUp() override
    {
        CalendarWindowFixture::SetUp();
        storeViews();
        client = saveProject(QStringLiteral("Client"), 0x0000FF);
        tElement site;
        site.Nom = QStringLiteral("Chantier");
        site.Parent = client;
        EXPECT_TRUE(CBdD().SaveProject(&site, nullptr));
        this->site = site.Id;
        travel = saveActivity(QStringLiteral("Déplacement"), 0x00FF00);
        advice = saveActivity(QStringLiteral("Conseil"), 0xFF0000);
        gone = saveProject(QStringLiteral("Ancien"), 0x00FFFF);
        goneActivity = saveActivity(QStringLiteral("Ancienne"), 0xFFFF00);
    }

    // The entries of the cases on the current date, one an hour from 7:00,
    // then "Chantier" and "Déplacement" deleted as the program deletes
    // them and the store read again.
    void saveCasesAndDelete()
    {
        for (size_t i = 0; i < cases().size(); ++i) {
            const Case &c = cases()[i];
            ids.push_back(saveEntry(at(host.current, 7 + int(i), 0), at(host.current, 8 + int(i), 0),
                                    c.projectId(*this), c.activityId(*this)));
        }
        CBdD db;
        ASSERT_TRUE(db.DeleteProject(site));
        ASSERT_TRUE(db.DeleteActivity(travel));
        // Rows an older synchronisation erased while entries still named
        // them.
        ASSERT_EQ(db.Execute(Platform::Formatter::sprintf(u"delete from Projets where Id=%d", {gone})), 0);
        ASSERT_EQ(db.Execute(Platform::Formatter::sprintf(u"delete from Activites where Id=%d", {goneActivity})), 0);
        reloadStore();
    }

    struct Case
    {
        const char *what;
        int DeletedRecordNamesTest::*projectField; // null: no project
        int DeletedRecordNamesTest::*activityField;
        QString project;     // the box's name of the project
        QString projectPath; // the tooltip's full name
        QString activity;
        int projectId(const DeletedRecordNamesTest &t) const { return projectField ? t.*projectField : -1; }
        int activityId(const DeletedRecordNamesTest &t) const { return activityField ? t.*activityField : -1; }
    };
    static const std::vector<Case> &cases()
    {
        static const std::vector<Case> table = {
            {"live project and activity", &DeletedRecordNamesTest::client, &DeletedRecordNamesTest::advice,
             QStringLiteral("Client"), QStringLiteral("Client"), QStringLiteral("Conseil")},
            {"deleted activity", &DeletedRecordNamesTest::client, &DeletedRecordNamesTest::travel,
             QStringLiteral("Client"), QStringLiteral("Client"), QStringLiteral("Déplacement (activité supprimée)")},
            {"deleted project", &DeletedRecordNamesTest::site, &DeletedRecordNamesTest::advice,
             QStringLiteral("Chantier (projet supprimé)"), QStringLiteral("Client / Chantier (projet supprimé)"),
             QStringLiteral("Conseil")},
            {"both deleted", &DeletedRecordNamesTest::site, &DeletedRecordNamesTest::travel,
             QStringLiteral("Chantier (projet supprimé)"), QStringLiteral("Client / Chantier (projet supprimé)"),
             QStringLiteral("Déplacement (activité supprimée)")},
            {"neither", nullptr, nullptr, QString(), QString(), QString()},
            {"project and activity gone", &DeletedRecordNamesTest::gone, &DeletedRecordNamesTest::goneActivity,
             QStringLiteral("(projet supprimé)"), QStringLiteral("(projet supprimé)"),
             QStringLiteral("(activité supprimée)")},
            {"empty cells", &DeletedRecordNamesTest::zero, &DeletedRecordNamesTest::zero, QString(), QString(),
             QString()},
        };
        return table;
    }

    // The box the last drawing drew for an entry; null when none.
    const tEntryBoxPlan *box(int id)
    {
        for (const CWeekCtrl::tDrawnBox &drawn : view().DrawnBoxes())
            if (drawn.entryId == id)
                return &drawn.plan;
        return nullptr;
    }
    // The texts of a line in the normal font (the names, without the
    // bold labels of the day view).
    static QString normalText(const tEntryBoxPlan &plan, size_t line)
    {
        QString text;
        if (line < plan.lines.size())
            for (const tEntryBoxPlan::tPiece &piece : plan.lines[line].pieces)
                if (!piece.bold)
                    text += piece.text;
        return text;
    }
    static QString allText(const tEntryBoxPlan &plan, size_t line)
    {
        QString text;
        if (line < plan.lines.size())
            for (const tEntryBoxPlan::tPiece &piece : plan.lines[line].pieces)
                text += piece.text;
        return text;
    }

    int client = -1;
    int site = -1;
    int travel = -1;
    int advice = -1;
    int gone = -1;
    int goneActivity = -1;
    int zero = 0;
    std::vector<int> ids;
};

} // namespace

// The day view has room for the whole names: its boxes show them after
// their labels, and the tooltip gives the project's full name.
TEST_F(DeletedRecordNamesTest, TheDayViewsBoxesAndTipsNameDeletedRecords)
{
    storeViews(CChildFrame::DayView);
    saveCasesAndDelete();
    open(QSize(Width, Height));
    view().viewport()->grab();
    const tEntryBoxTexts texts = tEntryBoxTexts::Load();
    for (size_t i = 0; i < cases().size(); ++i) {
        const Case &c = cases()[i];
        SCOPED_TRACE(c.what);
        const tEntryBoxPlan *plan = box(ids[i]);
        ASSERT_NE(plan, nullptr);
        ASSERT_EQ(plan->lines.size(), 3u);
        EXPECT_EQ(normalText(*plan, 0), c.project);
        EXPECT_EQ(normalText(*plan, 1), c.activity);
        EXPECT_EQ(allText(*plan, 1), texts.activity + u' ' + c.activity);

        // The pointer resting on the box: its tooltip.
        const QPoint inside((plan->left + plan->right) / 2, (plan->top + plan->bottom) / 2);
        mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
        QString label = texts.project;
        if (!c.projectPath.isEmpty())
            label += u' ' + c.projectPath;
        label += u'\n' + texts.activity;
        if (!c.activity.isEmpty())
            label += u' ' + c.activity;
        EXPECT_EQ(view().ToolTip().label, label);
    }
}

// The week view's narrow boxes cut the names, but never leave the line of
// a deleted record empty.
TEST_F(DeletedRecordNamesTest, TheWeekViewsBoxesKeepTheLineOfADeletedRecord)
{
    saveCasesAndDelete();
    open(QSize(Width, Height));
    view().viewport()->grab();
    for (size_t i = 0; i < cases().size(); ++i) {
        const Case &c = cases()[i];
        SCOPED_TRACE(c.what);
        const tEntryBoxPlan *plan = box(ids[i]);
        ASSERT_NE(plan, nullptr);
        ASSERT_EQ(plan->lines.size(), 3u);
        for (const auto &[line, name] : {std::pair{size_t(0), c.project}, std::pair{size_t(1), c.activity}}) {
            const QString shown = allText(*plan, line);
            if (name.isEmpty()) {
                EXPECT_EQ(shown, QString());
                continue;
            }
            // Cut with "..." where the column is too narrow.
            const QString kept = shown.endsWith(QStringLiteral("...")) ? shown.chopped(3) : shown;
            EXPECT_FALSE(kept.isEmpty());
            EXPECT_TRUE(name.startsWith(kept)) << shown.toStdString();
        }
    }
}

// A deletion while the view is shown: the next reload of the store and the
// view names the entry as deleted.
TEST_F(DeletedRecordNamesTest, ADeletionWhileShownIsNamedAtTheNextReload)
{
    storeViews(CChildFrame::DayView);
    const int id = saveEntry(at(host.current, 9, 0), at(host.current, 10, 0), client, travel);
    open(QSize(Width, Height));
    view().viewport()->grab();
    ASSERT_NE(box(id), nullptr);
    EXPECT_EQ(normalText(*box(id), 1), QStringLiteral("Déplacement"));
    ASSERT_TRUE(CBdD().DeleteActivity(travel));
    reloadStore();
    frame->ReloadShownView();
    view().viewport()->grab();
    ASSERT_NE(box(id), nullptr);
    EXPECT_EQ(normalText(*box(id), 1), QStringLiteral("Déplacement (activité supprimée)"));
}

// The month view's row of an entry without a title: project and activity.
TEST_F(DeletedRecordNamesTest, TheMonthViewsRowsNameDeletedRecords)
{
    saveCasesAndDelete();
    tEntryBoxSettings s;
    s.store = &store;
    s.config = &config;
    s.today = Today;
    for (size_t i = 0; i < cases().size(); ++i) {
        const Case &c = cases()[i];
        SCOPED_TRACE(c.what);
        tTacheParams entry;
        entry.Id = ids[i];
        entry.Debut = at(host.current, 7 + int(i), 0);
        entry.Fin = entry.Debut + 3600;
        entry.IdProjet = c.projectId(*this);
        entry.IdActivite = c.activityId(*this);
        EXPECT_EQ(PlanMonthEntry(entry, host.current, s).label, c.project + QStringLiteral(" - ") + c.activity);
    }
}
