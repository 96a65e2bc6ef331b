// The commands of a report window without the window: which are
// available, what the context menu holds, the commands on the checked and
// the selected entries on a real database, and the export command.
#include "CBdD.h"
#include "CDlgExport.h"
#include "CReadOnlyCB.h"
#include "CDlgModifTasks.h"
#include "CDlgTask.h"
#include "DesktopOpen.h"
#include "DialogAnswers.h"
#include "ExportFixture.h"
#include "FileCommit.h"
#include "Formatter.h"
#include "MessageBoxAnswers.h"
#include "MessageBoxParams.h"
#include "ReportEntryCommands.h"
#include "ReportExportCommand.h"
#include "ReportExportOptions.h"
#include "ReportViewCommands.h"
#include "Settings.h"
#include "TestFolders.h"
#include "Texts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <optional>
#include <set>

namespace Commands = ReportViewCommands;

// Each tState below changes one field of a detail report (kind 0, with lines) so that each case
// shows which single condition turns a command on or off.
TEST(ReportViewCommandsTest, AvailabilityFollowsModeKindAndLines)
{
    Commands::tState detail;
    detail.Kind = 0;
    detail.Detail = true;
    detail.HasLines = true;
    Commands::tState grouped = detail;
    grouped.Detail = false;
    Commands::tState cross = detail;
    cross.Kind = 3;
    Commands::tState crossByProject = cross;
    crossByProject.GrpCol = 3;
    Commands::tState tracking = detail;
    tracking.Kind = 4;
    Commands::tState empty = detail;
    empty.HasLines = false;
    Commands::tState printed = detail;
    printed.PrintLayoutShown = true;
    Commands::tState selected = detail;
    selected.EntrySelected = true;
    Commands::tState chooser = tracking;
    chooser.ColumnChooser = true;
    Commands::tState crossChooser = cross;
    crossChooser.ColumnChooser = true;

    struct Case
    {
        const char *what;
        Commands::tState state;
        int command;
        bool enabled;
    };
    const Case cases[] = {
        {"export", detail, Commands::Export, true},
        {"export, no line", empty, Commands::Export, false},
        {"export, print layout", printed, Commands::Export, false},
        {"print, data mode", detail, Commands::Print, true},
        {"print, print layout", printed, Commands::Print, true},
        {"print, no line", empty, Commands::Print, false},
        {"bill detail", detail, Commands::Bill, true},
        {"bill kind 2", [&] { auto s = detail; s.Kind = 2; return s; }(), Commands::MenuBill, true},
        {"bill without detail", grouped, Commands::Bill, false},
        {"bill cross table", cross, Commands::Bill, false},
        {"bill tracking", tracking, Commands::Bill, false},
        {"bill, no line", empty, Commands::Bill, false},
        {"delete detail", detail, Commands::DeleteChecked, true},
        {"change grouped", grouped, Commands::ChangeChecked, false},
        {"columns, cross table by project", crossByProject, Commands::Columns, true},
        {"columns, cross table by date", crossChooser, Commands::MenuColumns, false},
        {"columns, no chooser yet", detail, Commands::Columns, false},
        {"columns, chooser", chooser, Commands::Columns, true},
        {"columns, print layout", [&] { auto s = crossByProject; s.PrintLayoutShown = true; return s; }(),
         Commands::Columns, false},
        {"expand", detail, Commands::Expand, true},
        {"groups only, no line", empty, Commands::GroupsOnly, false},
        {"edit entry, none selected", detail, Commands::EditEntry, false},
        {"edit entry", selected, Commands::EditEntry, true},
        {"show in calendar", selected, Commands::ShowInCalendar, true},
        {"print layout not there yet", detail, Commands::PrintLayout, false},
        {"settings editor not there yet", detail, Commands::EditSettings, false},
        {"refresh", empty, Commands::Refresh, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Commands::IsEnabled(c.command, c.state), c.enabled) << c.what;
    // Check boxes appear only for kinds 0 to 2, and only in detail mode.
    for (int kind : {0, 1, 2, 3, 4})
        for (bool d : {false, true})
            EXPECT_EQ(Commands::HasCheckBoxes(kind, d), kind <= 2 && d) << kind << d;
}

TEST(ReportViewCommandsTest, TheContextMenuIsTrimmedByKind)
{
    using V = std::vector<int>;
    const int sub = Commands::CheckedEntriesMenu;
    // The full menu that kinds 0 and 2 get in detail mode; the other kinds keep only some of the
    // first two items.
    const V whole{32972, 32973, 0, 32974, 32975, 0, sub};
    struct Case
    {
        int kind;
        bool detail;
        int grpCol;
        V items;
    };
    const Case cases[] = {
        {0, true, 0, whole},       {2, true, 0, whole},      {1, false, 0, V{32972, 32973}},
        {3, true, 0, V{32973}},    {3, true, 3, V{32972, 32973}}, {4, true, 0, V{32972, 32973}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Commands::ContextMenuItems(c.kind, c.detail, c.grpCol), c.items) << c.kind << c.detail << c.grpCol;
    // The sub-menu's items do not depend on the report's state.
    EXPECT_EQ(Commands::CheckedEntriesMenuItems(), (V{33013, 33014, 33015}));
}

namespace {

// The change dialog answered as a user who clears the rate.
int clearTheRate(CDlgModifTasks &dialog)
{
    // The rate box is ticked with no rate picked, which clears the rate; OK then closes the
    // dialog.
    qobject_cast<QAbstractButton *>(dialog.Control(CDlgModifTasks::IdRateBox))->click();
    qobject_cast<QAbstractButton *>(dialog.Control(CDlgModifTasks::IdOk))->click();
    return dialog.result();
}

// Entries 1 to 4 in a user database; 2 and 4 invoiced.
class EntryCommandsTest : public ExportFixture
{
protected:
    // The rows written to the database match the entries given to build (project 4, activity 7,
    // rate 5, even ids invoiced), so the report first shows exactly what is stored.
    void SetUp() override
    {
        ExportFixture::SetUp();
        path = TestFolders::tempDb(QStringLiteral("Zarvo.sdb"));
        // Makes the default CBdD below and in each test open this temporary file.
        CAppData::SetCurrentDatabasePath(path);
        CBdD db;
        ASSERT_TRUE(db.IsOpen());
        // One write to the disk for the whole fixture.
        ASSERT_TRUE(db.Connection()->BeginTransaction());
        for (int id : {1, 2, 3, 4})
            db.Execute(Platform::Formatter::sprintf(u"insert into Projets (Id, Nom, Deleted) values (%d, 'P', 0)", {id}));
        db.Execute(u"insert into Activites (Id, Nom, Deleted) values (7, 'A', 0)");
        std::vector<tReportEntry> entries;
        for (int id : {1, 2, 3, 4}) {
            tReportEntry e = entry(id, At(2024, 3, id, 9), 3600, 4, 5, QStringLiteral("T%1").arg(id));
            e.Facture = id % 2 == 0;
            entries.push_back(e);
            db.Execute(Platform::Formatter::sprintf(
                u"insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, Deleted, Title, "
                u"Notes) values (%d, %I64d, %I64d, 4, 7, %d, 5, 0, '%s', '')",
                {id, e.Debut, e.Fin, int(e.Facture), e.Title}));
        }
        ASSERT_TRUE(db.Connection()->CommitTransaction());
        // Check boxes are turned on before build, so the rows can take the ticks that check()
        // toggles.
        model.SetShowCheckBoxes(true);
        build(entries, {0, 9});
    }
    // Toggles the box of each listed entry: an entry that is already ticked gets unticked, which
    // some tests rely on.
    void check(std::initializer_list<int> ids)
    {
        const CReportRowTree &tree = model.Tree();
        // Walks the entry rows in display order starting at the first root.
        for (CTreeItem *row = tree.FirstRoot(); row; row = tree.GetNextItem(tree.FirstRoot(), row, false)) {
            const tReportEntry *e = row->Item().EntryOf();
            if (e && std::find(ids.begin(), ids.end(), e->Id) != ids.end())
                model.Tree().ToggleCheck(row);
        }
    }
    // "id:column" of every entry, in id order.
    QString column(const char *name)
    {
        CBdD db;
        // The name is pasted into the SQL unchanged, so a caller can pass an expression such as
        // IdProjet||'/'||IdTauxHoraire.
        auto rows = db.Query(QStringLiteral("select Id, %1 from Taches order by Id").arg(QLatin1String(name)));
        QStringList out;
        for (bool more = rows && rows->MoveFirst(); more; more = rows->MoveNext())
            out << rows->GetValueAt(0) + u':' + rows->GetValueAt(1);
        return out.join(u' ');
    }

    QString path;
};

} // namespace

TEST_F(EntryCommandsTest, BillingMarksOnlyTheCheckedEntries)
{
    MessageBoxAnswers answers;
    // Notices are answered without a queued answer, so only questions need a Push below.
    answers.AnswerNotices();
    {
        CBdD db;
        // With nothing ticked, one notice is shown and the command returns false.
        EXPECT_FALSE(ReportEntryCommands::Bill(nullptr, model, db));
    }
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes()[0].text, Platform::Texts::get(566)) << "nothing checked";

    check({1});
    answers.Push(MessageBoxAnswer::No);
    answers.Push(MessageBoxAnswer::Yes);
    CBdD db;
    // The first confirmation is answered No, so nothing is written and the result is false.
    EXPECT_FALSE(ReportEntryCommands::Bill(nullptr, model, db));
    EXPECT_EQ(column("Facture"), QStringLiteral("1:0 2:1 3:0 4:1"));
    EXPECT_TRUE(ReportEntryCommands::Bill(nullptr, model, db));
    EXPECT_EQ(answers.AskedBoxes().back().text, Platform::Texts::get(425));
    // Only ticked entries are set; 2 and 4 were invoiced already and are not reset.
    EXPECT_EQ(column("Facture"), QStringLiteral("1:1 2:1 3:0 4:1")) << "invoiced entries left unticked stay invoiced";
}

TEST_F(EntryCommandsTest, InvoicingLeavesTheEntriesAlreadyInvoicedUntouched)
{
    CBdD db;
    // Puts a known modification stamp on every row, so the rows the command writes stand out.
    ASSERT_EQ(db.Execute(u"update Taches set Date_Modif=1000, Origine_Modif=7"), 0);
    check({2, 3}); // 2 invoiced, 3 not
    MessageBoxAnswers answers;
    answers.Push(MessageBoxAnswer::Yes);
    EXPECT_TRUE(ReportEntryCommands::Bill(nullptr, model, db));
    EXPECT_EQ(column("Facture"), QStringLiteral("1:0 2:1 3:1 4:1"));
    // Only entry 3 gets the fixture's now and origin 1; entry 2, ticked but already invoiced,
    // keeps 1000 and 7.
    EXPECT_EQ(column("Date_Modif"), QStringLiteral("1:1000 2:1000 3:%1 4:1000").arg(now));
    EXPECT_EQ(column("Origine_Modif"), QStringLiteral("1:7 2:7 3:1 4:7"));
}

TEST_F(EntryCommandsTest, DeletingAsksWithTheCountAndSoftDeletes)
{
    check({1, 3});
    MessageBoxAnswers answers;
    answers.Push(MessageBoxAnswer::Yes);
    CBdD db;
    EXPECT_TRUE(ReportEntryCommands::DeleteChecked(nullptr, model, db));
    EXPECT_EQ(answers.AskedBoxes()[0].text, QStringLiteral("Voulez-vous vraiment supprimer 2 tâches\u00A0?"));
    // Deleted entries stay in the table with Deleted set to 1.
    EXPECT_EQ(column("Deleted"), QStringLiteral("1:1 2:0 3:1 4:0"));

    // Only entry 4 is ticked now, so the single-entry message is asked instead of the counted one.
    check({1, 3, 4}); // unchecks 1 and 3
    answers.Push(MessageBoxAnswer::No);
    EXPECT_FALSE(ReportEntryCommands::DeleteChecked(nullptr, model, db));
    EXPECT_EQ(answers.AskedBoxes()[1].text, Platform::Texts::get(564));
    EXPECT_EQ(column("Deleted"), QStringLiteral("1:1 2:0 3:1 4:0"));
}

TEST_F(EntryCommandsTest, TheChangeDialogsAnswerReassigns)
{
    check({2, 4});
    DialogAnswers<CDlgModifTasks> dialogs;
    dialogs.Push(clearTheRate);
    MessageBoxAnswers answers;
    answers.Push(MessageBoxAnswer::Yes);
    CBdD db;
    // One confirmation names the 2 ticked entries, and then only their rate is cleared; the
    // project is left as stored.
    EXPECT_TRUE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
    EXPECT_EQ(answers.AskedBoxes()[0].text, QStringLiteral("Voulez-vous vraiment modifier 2 tâches\u00A0?"));
    EXPECT_EQ(column("IdTauxHoraire"), QStringLiteral("1:5 2:-1 3:5 4:-1"));
    EXPECT_EQ(column("IdProjet"), QStringLiteral("1:4 2:4 3:4 4:4"));

    dialogs.Push(QDialog::Rejected);
    EXPECT_FALSE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
    EXPECT_EQ(answers.AskedBoxes().size(), 1u) << "a cancelled dialog asks nothing more";
}

// Entries changed while the change dialog was open: one given another rate
// by another window is changed again only when the user says so, one
// deleted meanwhile is left as it is, and "Annuler" writes nothing.
TEST_F(EntryCommandsTest, EntriesChangedWhileTheChangeDialogIsOpenAreNotWrittenOverInSilence)
{
    check({1, 2, 3});
    // Runs the statements on a separate connection while the dialog is open, then answers it as
    // clearTheRate does.
    const auto meanwhile = [](QStringList statements) {
        return [statements](CDlgModifTasks &dialog) {
            for (const QString &sql : statements)
                EXPECT_EQ(CBdD().Execute(sql), 0) << sql.toStdString();
            return clearTheRate(dialog);
        };
    };
    DialogAnswers<CDlgModifTasks> dialogs;
    MessageBoxAnswers answers;
    CBdD db;

    // Round 1: the ticks on 1, 2 and 3 persist through every round, since the model is built once
    // in SetUp.
    dialogs.Push(meanwhile({QStringLiteral("update Taches set IdTauxHoraire=6 where Id=2")}));
    answers.Push(MessageBoxAnswer::Yes);
    // The "Annuler" answer to the second question: the result is false and no entry is written,
    // not even entries 1 and 3.
    answers.Push(MessageBoxAnswer::Custom1 + 2);
    EXPECT_FALSE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
    ASSERT_EQ(answers.AskedBoxes().size(), 2u);
    EXPECT_EQ(answers.AskedBoxes()[1].text,
              QStringLiteral("Tâches cochées modifiées entre-temps, par le lanceur rapide ou par une autre fenêtre de "
                             "Zarvo\u00A0: 1.\n\nVoulez-vous les modifier aussi\u00A0?"));
    EXPECT_EQ(column("IdTauxHoraire"), QStringLiteral("1:5 2:6 3:5 4:5")) << "Annuler";

    dialogs.Push(meanwhile({QStringLiteral("update Taches set IdTauxHoraire=7 where Id=2"),
                            QStringLiteral("update Taches set Deleted=1 where Id=3")}));
    answers.Push(MessageBoxAnswer::Yes);
    // Keeping the stored record leaves entry 2 at 7 and skips entry 3, which was deleted
    // meanwhile; only entry 1 changes.
    answers.Push(MessageBoxAnswer::Custom1);
    EXPECT_TRUE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
    EXPECT_EQ(column("IdTauxHoraire"), QStringLiteral("1:-1 2:7 3:5 4:5")) << "only the others";

    dialogs.Push(meanwhile({QStringLiteral("update Taches set IdTauxHoraire=8 where Id=2")}));
    answers.Push(MessageBoxAnswer::Yes);
    // The "these too" answer: entry 2 is overwritten, while deleted entry 3 still keeps its rate
    // of 5.
    answers.Push(MessageBoxAnswer::Custom1 + 1);
    EXPECT_TRUE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
    EXPECT_EQ(column("IdTauxHoraire"), QStringLiteral("1:-1 2:-1 3:5 4:5")) << "these too; the deleted one left";
    EXPECT_EQ(column("Deleted"), QStringLiteral("1:0 2:0 3:1 4:0"));
}

// The report shows the entries as it read them, and the user ticks and
// changes them by what it shows. An entry another window changed after
// that read, before the command (a refresh declined), is asked about as one
// changed while the dialog is open: "Garder l'enregistrée" leaves it as
// stored, the others change. A project the report shows as none because it
// was gone when the report read it is no change.
TEST_F(EntryCommandsTest, EntriesChangedSinceTheReportReadThemAreAskedAbout)
{
    std::vector<tReportEntry> entries;
    for (int id : {1, 2, 3, 4}) {
        // Entry 1 is shown without a project, while the stored row is set to the missing project 9
        // below.
        tReportEntry e = entry(id, At(2024, 3, id, 9), 3600, id == 1 ? -1 : 4, 5, QStringLiteral("T%1").arg(id));
        e.Facture = id % 2 == 0;
        entries.push_back(e);
    }
    CBdD db;
    ASSERT_EQ(db.Execute(u"update Taches set IdProjet=9 where Id=1"), 0); // no project 9 any more
    build(entries, {0, 9});
    check({1, 2, 3});
    // Done after build and check, so the report's copy of entry 2 still has rate 5.
    ASSERT_EQ(db.Execute(u"update Taches set IdTauxHoraire=6 where Id=2"), 0); // another window, since

    DialogAnswers<CDlgModifTasks> dialogs;
    dialogs.Push(clearTheRate);
    MessageBoxAnswers answers;
    answers.Push(MessageBoxAnswer::Yes);
    answers.Push(MessageBoxAnswer::Custom1); // keep the stored one
    EXPECT_TRUE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
    EXPECT_EQ(answers.AskedBoxes().size(), 2u) << "the change since the report's read is asked about";
    // Guards the index so that a wrong box count fails on the count alone.
    if (answers.AskedBoxes().size() == 2) {
        EXPECT_EQ(answers.AskedBoxes()[1].text,
                  QStringLiteral("Tâches cochées modifiées entre-temps, par le lanceur rapide ou par une autre fenêtre "
                                 "de Zarvo\u00A0: 1.\n\nVoulez-vous les modifier aussi\u00A0?"));
    }
    EXPECT_EQ(column("IdTauxHoraire"), QStringLiteral("1:-1 2:6 3:-1 4:5")) << "entry 2 left as the other made it";
}

namespace {

// A user's tick of a box of the change dialog, then a pick in its list by
// the item's id (none: the box alone, which clears the value).
void tickAndPick(CDlgModifTasks &dialog, int box, int combo, std::optional<int> id)
{
    // The click ticks the box; without an id, the box alone is the user's change.
    QTest::mouseClick(dialog.Control(box), Qt::LeftButton);
    if (!id)
        return;
    auto *list = qobject_cast<QComboBox *>(dialog.Control(combo));
    ASSERT_TRUE(list);
    const int item = list->findData(*id);
    ASSERT_GE(item, 0) << "no item " << *id;
    // The pick is made through the open popup, as a user would make it, and the assert confirms
    // that it landed.
    list->showPopup();
    QAbstractItemView *view = list->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(item, 0)).center());
    ASSERT_EQ(list->currentIndex(), item);
}

} // namespace

// Each record the change dialog writes, changed on one ticked entry by
// another window while the dialog is open (its own connection to the file,
// through the data store's write), is asked about, and "Garder
// l'enregistrée" leaves that entry as the other window made it while the
// other ticked entries change: the rate, the project, the activity, and a
// project given to an entry the report shows without one (none stored, or
// one gone when the report read it). A change of what the dialog does not
// write (the title) asks nothing.
TEST_F(EntryCommandsTest, EveryRecordChangedMeanwhileIsAskedAbout)
{
    using Dlg = CDlgModifTasks;
    // Passed for a field that the other window's ReassignTimeEntries leaves as it is.
    constexpr int Keep = CBdD::Unchanged;
    struct Change
    {
        int project = Keep;
        int activity = Keep;
        int rate = Keep;
    };
    const struct
    {
        const char *what;
        int storedProject; // entry 2's project when the report read it
        int shownProject;  // as the report shows it
        Change meanwhile;  // by the other window, on entry 2
        const char *title; // a new title, by the other window
        int box, combo;    // the user's change
        std::optional<int> pick;
        bool asked;
        const char *column;
        const char *after;
    } cases[] = {
        {"a rate", 4, 4, {Keep, Keep, 6}, nullptr, Dlg::IdRateBox, Dlg::IdRate, std::nullopt, true, "IdTauxHoraire",
         "1:-1 2:6 3:-1 4:5"},
        {"a project", 4, 4, {3, Keep, Keep}, nullptr, Dlg::IdProjectBox, Dlg::IdProject, 1, true, "IdProjet",
         "1:1 2:3 3:1 4:4"},
        {"an activity", 4, 4, {Keep, -1, Keep}, nullptr, Dlg::IdActivityBox, Dlg::IdActivity, 8, true,
         "IdActivite", "1:8 2:-1 3:8 4:7"},
        {"a project given to an entry shown without one", -1, -1, {3, Keep, Keep}, nullptr, Dlg::IdRateBox,
         Dlg::IdRate, std::nullopt, true, "IdProjet||'/'||IdTauxHoraire", "1:4/-1 2:3/5 3:4/-1 4:4/5"},
        {"a project given to an entry shown without one, its project gone", 9, -1, {2, Keep, Keep}, nullptr,
         Dlg::IdProjectBox, Dlg::IdProject, 1, true, "IdProjet", "1:1 2:2 3:1 4:4"},
        {"the title alone", 4, 4, {}, "Relu", Dlg::IdRateBox, Dlg::IdRate, std::nullopt, false,
         "IdTauxHoraire||'/'||Title", "1:-1/T1 2:-1/Relu 3:-1/T3 4:5/T4"},
        {"nothing", -1, -1, {}, nullptr, Dlg::IdProjectBox, Dlg::IdProject, 2, false, "IdProjet",
         "1:2 2:2 3:2 4:4"},
    };
    // Inserted once, before the loop; the "an activity" case picks 8.
    ASSERT_EQ(CBdD().Execute(u"insert into Activites (Id, Nom, Deleted) values (8, 'B', 0)"), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            CBdD db;
            // Each case starts from the same stored rows, whatever the case before wrote.
            ASSERT_EQ(db.Execute(QStringLiteral("update Taches set IdProjet=4, IdActivite=7, IdTauxHoraire=5, "
                                                "Title='T'||Id")),
                      0);
            ASSERT_EQ(db.Execute(QStringLiteral("update Taches set IdProjet=%1 where Id=2").arg(c.storedProject)), 0);
        }
        std::vector<tReportEntry> entries;
        for (int id : {1, 2, 3, 4})
            entries.push_back(entry(id, At(2024, 3, id, 9), 3600, id == 2 ? c.shownProject : 4, 5,
                                    QStringLiteral("T%1").arg(id)));
        build(entries, {0, 9});
        // Entries 1 to 3 ticked, whatever the case before left ticked.
        std::set<int> ticked;
        for (const tReportEntry &e : model.GetCheckedEntries())
            ticked.insert(e.Id);
        for (int id : {1, 2, 3, 4}) {
            if (ticked.count(id) != (id != 4 ? 1u : 0u))
                check({id});
        }

        DialogAnswers<CDlgModifTasks> dialogs;
        dialogs.Push([&](CDlgModifTasks &dialog) {
            // The other window, on a connection of its own.
            CBdD other(path);
            // Reassigns only entry 2; in the "the title alone" and "nothing" cases, every field is
            // Keep.
            EXPECT_TRUE(other.ReassignTimeEntries(c.meanwhile.project, c.meanwhile.activity, c.meanwhile.rate,
                                                  QStringLiteral("(2)")));
            if (c.title) {
                EXPECT_EQ(other.Execute(QStringLiteral("update Taches set Title='%1' where Id=2")
                                            .arg(QLatin1String(c.title))),
                          0);
            }
            tickAndPick(dialog, c.box, c.combo, c.pick);
            QTest::mouseClick(dialog.Control(Dlg::IdOk), Qt::LeftButton);
            return dialog.result();
        });
        MessageBoxAnswers answers;
        answers.Push(MessageBoxAnswer::Yes);
        answers.Push(MessageBoxAnswer::Custom1); // keep the stored one
        CBdD db;
        EXPECT_TRUE(ReportEntryCommands::ChangeChecked(nullptr, model, db));
        // DialogAnswers is rebuilt for each case, so exactly one dialog is counted per case.
        EXPECT_EQ(dialogs.Asked(), 1);
        // Only a change to a record the dialog writes triggers the second question; a new title
        // alone does not.
        EXPECT_EQ(answers.AskedBoxes().size(), c.asked ? 2u : 1u);
        if (c.asked && answers.AskedBoxes().size() == 2) {
            EXPECT_EQ(answers.AskedBoxes()[1].text,
                      QStringLiteral("Tâches cochées modifiées entre-temps, par le lanceur rapide ou par une autre "
                                     "fenêtre de Zarvo\u00A0: 1.\n\nVoulez-vous les modifier aussi\u00A0?"));
        }
        EXPECT_EQ(column(c.column), QString::fromUtf8(c.after));
    }
}

TEST_F(EntryCommandsTest, AWriteThatFailsIsToldAndRefreshesNothing)
{
    check({1, 3});
    MessageBoxAnswers answers;
    // Enough Yes answers for the confirmations of all three commands.
    for (int i = 0; i < 6; ++i)
        answers.Push(MessageBoxAnswer::Yes);
    DialogAnswers<CDlgModifTasks> dialogs;
    dialogs.Push(clearTheRate);
    // A read-only connection makes every write fail after it has been confirmed.
    CBdD readOnly(path, CBdD::ReadOnly);
    ASSERT_TRUE(readOnly.IsOpen());
    EXPECT_FALSE(ReportEntryCommands::Bill(nullptr, model, readOnly));
    EXPECT_FALSE(ReportEntryCommands::DeleteChecked(nullptr, model, readOnly));
    EXPECT_FALSE(ReportEntryCommands::ChangeChecked(nullptr, model, readOnly));
    int told = 0;
    for (const auto &box : answers.AskedBoxes())
        told += box.text == Platform::Texts::get(226) ? 1 : 0;
    // Each of the three commands reports its failure once with text 226.
    EXPECT_EQ(told, 3);
    EXPECT_EQ(column("Facture") + u' ' + column("Deleted") + u' ' + column("IdTauxHoraire"),
              QStringLiteral("1:0 2:1 3:0 4:1 1:0 2:0 3:0 4:0 1:5 2:5 3:5 4:5"));
}

TEST_F(EntryCommandsTest, EditingOpensTheEntryAsStoredAndShowingGivesItsLocalDay)
{
    CBdD db;
    db.Execute(u"update Taches set Title='changed meanwhile' where Id=3");
    tReportEntry shown;
    shown.Id = 3;
    shown.Debut = At(2024, 3, 31, 0, 30); // the night of the clock change
    QString opened;
    DialogAnswers<CDlgTask> dialogs;
    dialogs.Push([&](CDlgTask &dialog) {
        opened = dialog.Entry().Title;
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ReportEntryCommands::EditEntry(nullptr, shown, db));
    EXPECT_EQ(opened, QStringLiteral("changed meanwhile"));
    dialogs.Push(QDialog::Rejected);
    EXPECT_FALSE(ReportEntryCommands::EditEntry(nullptr, shown, db));
    db.Execute(u"delete from Taches where Id=3");
    // The entry is gone, so no dialog opens and true is returned, so that the caller refreshes;
    // Asked stays at 2.
    EXPECT_TRUE(ReportEntryCommands::EditEntry(nullptr, shown, db)) << "gone: the report is refreshed";
    EXPECT_EQ(dialogs.Asked(), 2);
    // EntryDate gives the local calendar day of Debut.
    EXPECT_EQ(ReportEntryCommands::EntryDate(shown), QDate(2024, 3, 31));
    shown.Debut = At(2024, 3, 30, 23, 59, 59);
    EXPECT_EQ(ReportEntryCommands::EntryDate(shown), QDate(2024, 3, 30));
}

namespace {

class ExportCommandTest : public ExportFixture
{
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        // The colon and slash are absent from the file name proposed below, "Bilan marsavril.xls".
        definition.Nom = QStringLiteral("Bilan: mars/avril");
        build(trickyEntries());
        // The hook records what would have been offered and returns target, and an empty target
        // acts as a cancelled file dialog.
        ReportExportCommand::SetSaveFileChooser([this](QWidget *, const QString &proposed, const QString &filter) {
            proposals << proposed;
            filters << filter;
            return target;
        });
        // Records each URL to be opened and returns openResult as the outcome of the attempt.
        Platform::SetUrlOpener([this](const QUrl &url) {
            opened << url;
            return openResult;
        });
    }
    void TearDown() override
    {
        // Resets the hooks so that later tests use the default chooser and opener.
        ReportExportCommand::SetSaveFileChooser({});
        Platform::SetUrlOpener({});
        ExportFixture::TearDown();
    }
    // Answers the export dialog with a format, the lines and a separator
    // item.
    void choose(int format, int mode = 0, int separatorItem = 0)
    {
        dialogs.Push([format, mode, separatorItem](CDlgExport &dialog) {
            // The format is mapped to its combo index through the same function the dialog uses.
            dialog.FormatCombo()->setCurrentIndex(ReportExportOptions::IndexOfFormat(format, false));
            dialog.DataCombo()->setCurrentIndex(mode);
            dialog.SeparatorCombo()->setCurrentIndex(separatorItem);
            dialog.OnOk();
            return dialog.result();
        });
    }
    bool run()
    {
        // lastFormat is passed by reference and receives the format chosen, and the status
        // callback collects each status text in order.
        return ReportExportCommand::Run(nullptr, model, definition, lastFormat,
                                        [this](const QString &text) { status << text; });
    }

    DialogAnswers<CDlgExport> dialogs;
    MessageBoxAnswers boxes;
    QString target;
    QStringList proposals;
    QStringList filters;
    QList<QUrl> opened;
    bool openResult = true;
    QStringList status;
    int lastFormat = 1;
};

} // namespace

TEST_F(ExportCommandTest, ASpreadsheetIsWrittenThenOfferedToOpen)
{
    target = TestFolders::file(QStringLiteral("bilan"));
    choose(ReportExportOptions::Spreadsheet);
    boxes.Push(MessageBoxAnswer::Yes);
    EXPECT_TRUE(run());
    // A spreadsheet gets a name proposed from the report name, with the .xls extension.
    EXPECT_EQ(proposals, QStringList{QStringLiteral("Bilan marsavril.xls")});
    EXPECT_EQ(filters, QStringList{Platform::Texts::get(670)});
    // The target was given without an extension, so the file is written as target.xls.
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral(".xls"))) << "the extension is added";
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text,
              Platform::Formatter::sprintf(Platform::Texts::get(672), {target + QStringLiteral(".xls")}));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(target + QStringLiteral(".xls"))});
    // A status text appears during the export and is cleared afterwards with an empty string.
    EXPECT_EQ(status, (QStringList{Platform::Texts::get(505), QString()}));
    EXPECT_EQ(lastFormat, ReportExportOptions::Spreadsheet);

    // The next time opens on that format; the file cannot be opened.
    openResult = false;
    dialogs.Push([](CDlgExport &dialog) {
        // The dialog reopens on the spreadsheet format remembered in lastFormat.
        EXPECT_EQ(dialog.FormatCombo()->currentIndex(), 0);
        dialog.OnOk();
        return dialog.result();
    });
    boxes.Push(MessageBoxAnswer::Yes);
    // When opening fails, the Ok answer acknowledges the third box, text 673 with the path.
    boxes.Push(MessageBoxAnswer::Ok);
    EXPECT_TRUE(run());
    ASSERT_EQ(boxes.AskedBoxes().size(), 3u);
    EXPECT_EQ(boxes.AskedBoxes()[2].text,
              Platform::Formatter::sprintf(Platform::Texts::get(673), {target + QStringLiteral(".xls")}));
}

TEST_F(ExportCommandTest, ALockedTargetAsksToRetryAndCancelLeavesIt)
{
    target = TestFolders::writeFile(QStringLiteral("locked.xls"), "the previous export");
    // The target cannot be replaced (locked, immutable, held by another
    // program), as the file system would refuse it.
    int refused = 0;
    // Counts and refuses each attempt to commit the target path, and only that path.
    Platform::FileCommit::setFault([&](const QString &path) {
        refused += path == target ? 1 : 0;
        return path == target;
    });
    choose(ReportExportOptions::Spreadsheet);
    boxes.Push(MessageBoxAnswer::Retry);
    boxes.Push(MessageBoxAnswer::Cancel);
    const bool written = run();
    Platform::FileCommit::setFault({});
    EXPECT_FALSE(written);
    // Two refusals: the first write, then the one made after Retry; Cancel stops without a third
    // attempt.
    EXPECT_EQ(refused, 2) << "written, then written again on Retry";
    ASSERT_EQ(boxes.AskedBoxes().size(), 2u);
    const QString locked = Platform::Formatter::sprintf(Platform::Texts::get(671), {target});
    EXPECT_EQ(boxes.AskedBoxes()[0].text, locked);
    EXPECT_EQ(boxes.AskedBoxes()[1].text, locked);
    // The old contents survive, and the listing below shows that no other file starting with
    // "locked" is left beside it.
    EXPECT_EQ(TestFolders::readFile(target), QByteArray("the previous export"));
    EXPECT_EQ(QDir(QFileInfo(target).path()).entryList({QStringLiteral("locked*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("locked.xls")});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportCommandTest, ATooLargeReportNamesTheCsvExport)
{
    // Every grouping level is switched off, so each of the 65535 entries becomes a line.
    definition.Grp = {-1, -1, -1, -1, -1};
    std::vector<tReportEntry> entries;
    for (int i = 0; i < 65535; ++i)
        entries.push_back(entry(i + 1, At(2024, 3, 1, 9) + i * 60, 60, 4, -1));
    build(entries, {0});
    target = TestFolders::writeFile(QStringLiteral("big.xls"), "old");
    choose(ReportExportOptions::Spreadsheet);
    boxes.Push(MessageBoxAnswer::Ok);
    EXPECT_FALSE(run());
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(21401));
    EXPECT_TRUE(boxes.AskedBoxes()[0].text.contains(QStringLiteral("*.csv")));
    // Refusing the export leaves the existing target file untouched.
    EXPECT_EQ(TestFolders::readFile(target), QByteArray("old"));
}

TEST_F(ExportCommandTest, CsvGoesWhereTheDialogSaysWithItsSeparator)
{
    target = TestFolders::file(QStringLiteral("out.csv"));
    // Data mode 2 with the semicolon separator; no file name is proposed for CSV.
    choose(ReportExportOptions::Csv, 2, ReportExportOptions::SemicolonItem);
    EXPECT_TRUE(run());
    EXPECT_EQ(proposals, QStringList{QString()});
    EXPECT_EQ(filters, QStringList{Platform::Texts::get(328)});
    const QByteArray bytes = TestFolders::readFile(target);
    // The file opens with three fixed bytes, then the column captions joined by the chosen
    // separator, each line ending in CR LF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + model.GetColumnCaptions().join(u';').toUtf8() + "\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 4);
    // A CSV export asks nothing and opens nothing.
    EXPECT_TRUE(boxes.AskedBoxes().empty()) << "nothing to open, nothing to tell";
    EXPECT_EQ(lastFormat, ReportExportOptions::Csv);

    // A folder that is not there: 329 with the path.
    target = TestFolders::file(QStringLiteral("missing/out.csv"));
    choose(ReportExportOptions::Csv);
    boxes.Push(MessageBoxAnswer::Ok);
    EXPECT_FALSE(run());
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    // Text 329 is shown with the full target path, and the result is false.
    EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Formatter::sprintf(Platform::Texts::get(329), {target}));

    // Cancelling the file dialog or the options writes nothing.
    target.clear();
    choose(ReportExportOptions::Csv);
    // The empty target makes the chooser act as cancelled; the options dialog is then rejected;
    // neither shows a box.
    EXPECT_FALSE(run());
    dialogs.Push(QDialog::Rejected);
    EXPECT_FALSE(run());
    EXPECT_EQ(boxes.AskedBoxes().size(), 1u);
}
