// The name prompt, the project column options and the activity and rate
// editors, on a database of the test's own, their message boxes answered
// by the seam.
#include "CColorChoiceButton.h"
#include "CColorStatic.h"
#include "CConfiguration.h"
#include "CDlgActivity.h"
#include "CDlgFavoris.h"
#include "CDlgName.h"
#include "CDlgOptColProject.h"
#include "CDlgRate.h"
#include "CMyEdit.h"
#include "CReadOnlyCB.h"
#include "DialogAnswers.h"
#include "EditorFixture.h"
#include "Formatter.h"
#include "RecordEditorTools.h"
#include "Clock.h"
#include "CProject.h"
#include "MessageBoxParams.h"
#include "RichMessageBoxDialog.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "CTranslationStore.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

namespace {

namespace A = MessageBoxAnswer;

// ---------------------------------------------------------------------------
// Name prompt and column options
// ---------------------------------------------------------------------------

TEST(NamePromptTest, TakesTheNameAsTypedAndRefusesOnlyAnEmptyOne)
{
    // Each case gives the name the prompt opens with, the text that replaces all of it, whether OK
    // should close the dialog, and the name read back afterwards.
    struct Case
    {
        QString initial;
        QString typed; // replaces the whole text
        bool accepted;
        QString name;
    };
    // Accents and guillemets are kept exactly as typed. Three blanks typed over an empty start are
    // accepted, because only an empty text is refused. Clearing "Mars" down to nothing is the one
    // case that shows a box.
    const Case cases[] = {
        {QStringLiteral("Mars"), QStringLiteral("Été 2024 « bilan »"), true, QStringLiteral("Été 2024 « bilan »")},
        {QString(), QStringLiteral("   "), true, QStringLiteral("   ")},
        {QStringLiteral("Mars"), QString(), false, QString()},
    };
    for (const Case &c : cases) {
        // The seam is made anew for each case, so AskedBoxes holds only this case's boxes. Ok is
        // queued for the refusal box, which only the third case raises.
        MessageBoxAnswers boxes;
        boxes.Push(A::Ok);
        DialogAnswers<CDlgName> answers;
        // The queued function is given the dialog when exec runs, and its return value is what
        // exec is expected to return.
        answers.Push([&c](CDlgName &dialog) {
            // The initial name is there, wholly selected, to be typed over.
            EXPECT_EQ(dialog.NameEdit()->text(), c.initial);
            EXPECT_EQ(dialog.NameEdit()->selectedText(), c.initial);
            // The text is selected again before typing because an empty initial name leaves
            // nothing selected. Without this, insert would add to the text instead of replacing
            // it.
            dialog.NameEdit()->selectAll();
            // An empty replacement is made by pressing Delete on the selection, so the field ends
            // empty through its own key handling.
            if (c.typed.isEmpty())
                QTest::keyClick(dialog.NameEdit(), Qt::Key_Delete);
            else
                dialog.NameEdit()->insert(c.typed);
            dialog.OnOk();
            return dialog.result();
        });
        CDlgName dialog(c.initial);
        const int result = dialog.exec();
        // The typed text is streamed so that a failure names its case.
        EXPECT_EQ(result == QDialog::Accepted, c.accepted) << c.typed.toStdString();
        if (c.accepted) {
            EXPECT_EQ(dialog.GetName(), c.name);
            EXPECT_TRUE(boxes.AskedBoxes().empty());
        } else {
            // On a refusal exactly one box is expected, and both its text and its caption come
            // from the text source.
            ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
            EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(331));
            EXPECT_EQ(boxes.AskedBoxes()[0].caption, Platform::Texts::get(173));
        }
    }
}

TEST(NamePromptTest, EveryTextOfBothDialogsIsInTheTextSource)
{
    // The test takes an empty list from ControlsWithoutText to mean that every control of the
    // dialog has its text in the store under that dialog's id.
    CTranslationStore store;
    CDlgName name(QStringLiteral("x"));
    EXPECT_TRUE(ControlsWithoutText(&name, store, CDlgName::DialogId).isEmpty());
    // The window title is compared separately, against its own entry in the text source.
    EXPECT_EQ(name.windowTitle(), Platform::Texts::get(128));
    CDlgOptColProject columns;
    EXPECT_TRUE(ControlsWithoutText(&columns, store, CDlgOptColProject::DialogId).isEmpty());
}

// Three separate dialogs: OK keeps the short choice, a click cancelled by reject keeps it, and a
// click on short followed by OK switches from the default.
TEST(ColumnOptionsTest, ShowsTheChoiceAndKeepsItUnlessConfirmed)
{
    {
        CDlgOptColProject dialog;
        // The choice given before showing must already be reflected in both radio buttons.
        dialog.SetFullName(false);
        EXPECT_TRUE(dialog.ShortNameButton()->isChecked());
        EXPECT_FALSE(dialog.FullNameButton()->isChecked());
        dialog.OnOk();
        EXPECT_FALSE(dialog.FullName());
    }
    {
        DialogAnswers<CDlgOptColProject> answers;
        answers.Push([](CDlgOptColProject &dialog) {
            // The click does check the full-name button, but reject must not pass that choice on
            // to FullName.
            QTest::mouseClick(dialog.FullNameButton(), Qt::LeftButton);
            dialog.reject();
            return dialog.result();
        });
        CDlgOptColProject dialog;
        dialog.SetFullName(false);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_FALSE(dialog.FullName());
    }
    {
        CDlgOptColProject dialog;
        // With no SetFullName call, a dialog starts on the full name.
        EXPECT_TRUE(dialog.FullName());
        EXPECT_TRUE(dialog.FullNameButton()->isChecked());
        QTest::mouseClick(dialog.ShortNameButton(), Qt::LeftButton);
        dialog.OnOk();
        EXPECT_FALSE(dialog.FullName());
    }
}

// ---------------------------------------------------------------------------
// Rate editor
// ---------------------------------------------------------------------------

class RateEditorTest : public EditorFixture
{
protected:
    // The name is set directly. The value goes through selectAll and then InsertText, so the typed
    // value replaces the whole previous content, such as a "0".
    static void type(CDlgRate &dialog, const QString &name, const QString &value)
    {
        dialog.NameEdit()->setText(name);
        dialog.ValueEdit()->selectAll();
        dialog.ValueEdit()->InsertText(value);
    }
};

TEST_F(RateEditorTest, ValuesReadWithTheSeparatorAndNothingUnwritable)
{
    // Each case gives the text in the field and the float that ReadValue must return for it.
    struct Case
    {
        QString text;
        float value;
    };
    // Text that is empty, not a number, beyond a float or a double, or "nan" is read as 0, so
    // nothing unwritable reaches the table.
    const Case cases[] = {
        {QStringLiteral("12,5"), 12.5f},
        {QStringLiteral("12"), 12.0f},
        {QStringLiteral("0"), 0.0f},
        {QStringLiteral(""), 0.0f},
        {QStringLiteral("abc"), 0.0f},
        {QStringLiteral("1e39"), 0.0f},      // beyond a float: would be written "inf"
        {QStringLiteral("1e400"), 0.0f},     // beyond a double
        {QStringLiteral("nan"), 0.0f},
    };
    // A lone edit set to ',' tests ReadValue without any dialog around it.
    CMyEdit edit;
    edit.SetDecimalSeparator(u',');
    for (const Case &c : cases) {
        edit.setText(c.text);
        // ReadValue is static and reads whatever edit it is given.
        EXPECT_EQ(CDlgRate::ReadValue(&edit), c.value) << c.text.toStdString();
    }

    // Stored with two decimals, shown back with the separator.
    CDlgRate dialog;
    // The separator is set on the dialog's own edit before typing, so the comma in "12,5" is read
    // as the decimal separator.
    dialog.ValueEdit()->SetDecimalSeparator(u',');
    type(dialog, QStringLiteral("Conseil"), QStringLiteral("12,5"));
    dialog.OnSaveClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The table stores the value with a point, whatever separator was typed.
    EXPECT_EQ(cell(QStringLiteral("select Valeur from TauxHoraire where Nom='Conseil'")), u"12.5");
    CDlgRate again;
    again.ValueEdit()->SetDecimalSeparator(u',');
    // Loading the saved id into a second dialog shows the value back with the comma. The
    // save-and-stay button is hidden when an existing rate is being edited.
    again.LoadRate(dialog.Record().Id);
    EXPECT_EQ(again.ValueEdit()->text(), u"12,5");
    EXPECT_TRUE(again.SaveButton()->isHidden());
}

TEST_F(RateEditorTest, NameQuestionOfANewRate)
{
    // An existing rate named "Conseil" at 10 is what each new rate's name collides with.
    const int existing = saveRate(QStringLiteral("Conseil"), 10);
    // Each case gives the answer to the name question, whether the dialog closes, its result, the
    // count of rates named "Conseil" and the stored value of the existing rate.
    struct Case
    {
        int answer;
        bool closed;
        int result;
        int rows;    // rates named "Conseil" afterwards
        QString value; // of the existing rate
    };
    // Yes writes 30 over the existing rate. No closes rejected with nothing written. Cancel leaves
    // the dialog open, with result 0.
    const Case cases[] = {
        {A::Yes, true, QDialog::Accepted, 1, QStringLiteral("30.0")},
        {A::No, true, QDialog::Rejected, 1, QStringLiteral("10.0")},
        {A::Cancel, false, 0, 1, QStringLiteral("10.0")},
    };
    for (const Case &c : cases) {
        // The value is reset each round because the Yes round stores 30 on the existing row.
        exec(u"update TauxHoraire set Valeur=10");
        boxes.Push(c.answer);
        CDlgRate dialog;
        type(dialog, QStringLiteral("Conseil"), QStringLiteral("30"));
        dialog.OnSaveClose();
        ASSERT_FALSE(boxes.AskedBoxes().empty());
        // The caption comes from the text source, and the text names the colliding rate in quotes.
        EXPECT_EQ(boxes.AskedBoxes().back().caption, Platform::Texts::get(166));
        EXPECT_TRUE(boxes.AskedBoxes().back().text.contains(u"'Conseil'"));
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(count(QStringLiteral("select count(*) from TauxHoraire where Nom='Conseil'")), c.rows);
        EXPECT_EQ(cell(QStringLiteral("select Valeur from TauxHoraire where Id=%1").arg(existing)), c.value);
        // Only Yes takes over the existing id. The other answers leave the dialog on a new record
        // with id -1.
        if (c.answer == A::Yes)
            EXPECT_EQ(dialog.Record().Id, existing);
        else
            EXPECT_EQ(dialog.Record().Id, -1);
    }

    // Editing a rate never asks, even under another rate's name.
    const int other = saveRate(QStringLiteral("Autre"));
    // From here the question must not be asked, so the number of boxes is taken now and compared
    // after the save.
    const size_t asked = boxes.AskedBoxes().size();
    CDlgRate edit;
    // A rate loaded for editing may be renamed to a name already in use. It saves at once, leaving
    // two rates named "Conseil".
    edit.LoadRate(other);
    edit.NameEdit()->setText(QStringLiteral("Conseil"));
    edit.OnSaveClose();
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(boxes.AskedBoxes().size(), asked);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TauxHoraire where Nom='Conseil'")), 2);
}

TEST_F(RateEditorTest, SaveAndStayTwiceThenCloseLeavesTwoRatesAndNoId)
{
    int reloads = 0;
    // The hook counts the notifications sent after saves, and is expected to run once per
    // save-and-stay.
    RecordEditorServices::Registered().reloadRates = [&reloads] { ++reloads; };
    DialogAnswers<CDlgRate> answers;
    answers.Push([](CDlgRate &dialog) {
        // Each click on the save-and-stay button writes one rate and then clears the fields: the
        // name is emptied, the value goes back to "0" and the id to -1.
        for (const char *name : {"Jour", "Nuit"}) {
            type(dialog, QString::fromLatin1(name), QStringLiteral("7"));
            QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
            // Ready for the next rate.
            EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
            EXPECT_EQ(dialog.ValueEdit()->text(), u"0");
            EXPECT_EQ(dialog.Record().Id, -1);
        }
        dialog.reject();
        return dialog.result();
    });
    CDlgRate dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // After reject the id is still -1, since the last save cleared it.
    EXPECT_EQ(dialog.Record().Id, -1);
    EXPECT_EQ(count(u"select count(*) from TauxHoraire where Deleted=0 and Valeur=7"), 2);
    // Two notifications, one for each saved rate. Closing with reject adds none.
    EXPECT_EQ(reloads, 2);

    // "No" to the name question of save-and-stay saves one more of that name.
    boxes.Push(A::No);
    CDlgRate more;
    type(more, QStringLiteral("Jour"), QStringLiteral("8"));
    // The No queued above answers this save-and-stay's name question.
    more.OnSave();
    EXPECT_EQ(count(u"select count(*) from TauxHoraire where Nom='Jour'"), 2);
}

TEST_F(RateEditorTest, AFailedSaveKeepsTheDialogAndTheId)
{
    // "Conseil" already exists, so the "taken" dialog's save first asks the name question.
    const int existing = saveRate(QStringLiteral("Conseil"));
    CDlgRate fresh;
    type(fresh, QStringLiteral("Neuf"), QStringLiteral("3"));
    CDlgRate taken;
    type(taken, QStringLiteral("Conseil"), QStringLiteral("4"));
    {
        // While held lives, every save below fails. The answers are queued in the order the boxes
        // come.
        HeldFile held(path);
        boxes.Push(A::Ok);
        fresh.OnSaveClose();
        boxes.Push(A::Ok);
        fresh.OnSave();
        // Yes answers taken's name question and Ok its failure box, so the third box is the
        // question and the fourth is the failure.
        boxes.Push(A::Yes);
        boxes.Push(A::Ok);
        taken.OnSaveClose();
    }
    const std::vector<MessageBoxAnswers::Asked> &asked = boxes.AskedBoxes();
    ASSERT_EQ(asked.size(), 4u);
    // Indices 0, 1 and 3 are the three failure boxes; index 2 is the name question, which is left
    // out of this loop.
    for (size_t i : {0u, 1u, 3u}) {
        EXPECT_EQ(asked[i].text, Platform::Texts::get(226));
        // Only the icon bits of the type are compared, masked with IconMask.
        EXPECT_EQ(asked[i].type & MessageBoxType::IconMask, MessageBoxType::IconExclamation);
    }
    // A failed save-and-close leaves the dialog open, with result 0 and its fields as typed.
    EXPECT_EQ(fresh.result(), 0);
    EXPECT_EQ(fresh.Record().Id, -1);
    EXPECT_EQ(fresh.NameEdit()->text(), u"Neuf");
    // The id taken over by "Yes" stays.
    EXPECT_EQ(taken.Record().Id, existing);
    // Only the existing rate is stored; none of the failed saves added a row.
    EXPECT_EQ(count(u"select count(*) from TauxHoraire"), 1);

    // Once the file is free the same dialog saves.
    fresh.OnSaveClose();
    // The same dialog, with the same fields, saves once the file is free and gets a new id.
    EXPECT_EQ(fresh.result(), QDialog::Accepted);
    EXPECT_NE(fresh.Record().Id, -1);
}

TEST_F(RateEditorTest, AnEmptyNameIsRefusedAndBlanksAreAName)
{
    CDlgRate dialog;
    boxes.Push(A::Ok);
    // With no name typed, the save shows one box, whose text comes from the text source, and
    // writes nothing.
    dialog.OnSaveClose();
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(174));
    // It only warns: the warning icon, not the question's.
    EXPECT_EQ(boxes.AskedBoxes()[0].type & MessageBoxType::IconMask, MessageBoxType::IconExclamation);
    // The dialog stays open after the refusal.
    EXPECT_EQ(dialog.result(), 0);
    type(dialog, QStringLiteral("  "), QStringLiteral("1"));
    dialog.OnSaveClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The brackets make the two stored blanks visible, showing that a blank name is kept as typed.
    EXPECT_EQ(cell(u"select '[' || Nom || ']' from TauxHoraire"), u"[  ]");
}

// The name fields of the rate and activity editors stop at the longest name
// (a name of 291 characters made every drop-down as wide as the screen).
TEST_F(RateEditorTest, NameFieldsTakeAtMostTheLongestName)
{
    // This string is 50 characters longer than the longest element name, so both edits must cut
    // it.
    const QString tooLong(tElement::MaxNameLength + 50, u'n');
    CDlgRate rate;
    rate.NameEdit()->setText(tooLong);
    // The rate editor caps at tRate::MaxNameLength and the activity editor at
    // tElement::MaxNameLength.
    EXPECT_EQ(rate.NameEdit()->text().size(), tRate::MaxNameLength);
    CDlgActivity activity;
    activity.Prepare();
    activity.NameEdit()->setText(tooLong);
    EXPECT_EQ(activity.NameEdit()->text().size(), tElement::MaxNameLength);
}

// ---------------------------------------------------------------------------
// A new value for a rate that prices entries
// ---------------------------------------------------------------------------

// "Conseil" at 90 prices 13 live entries, 8 of them invoiced, and one
// deleted entry; it is the rate of project Alpha, of activity Audit, of a
// favourite and of a deleted project. "Standard" at 60 is the rate of the
// rest. Every row was last changed at 1000 by a synchronisation (origin 0),
// and the history starts empty, so that the test's own writes are the only
// ones to undo.
class RateInUseTest : public EditorFixture
{
protected:
    // French locale and a fixed clock: the expected amounts and the non-breaking spaces before
    // colons follow the locale, and new stamps equal now.
    void SetUp() override
    {
        EditorFixture::SetUp();
        config.SetLocale(QLocale(QLocale::French, QLocale::France));
        CAppData::SetConfiguration(&config);
        Platform::Clock::setFixedNow(now);
        // Four rates: 90 used widely, 60 used by the rest, 40 used by nothing and 50 priced only
        // by a deleted entry.
        conseil = saveRate(QStringLiteral("Conseil"), 90);
        standard = saveRate(QStringLiteral("Standard"), 60);
        unused = saveRate(QStringLiteral("Libre"), 40);
        deletedOnly = saveRate(QStringLiteral("Ancien"), 50);
        alpha = saveProject(QStringLiteral("Alpha"));
        beta = saveProject(QStringLiteral("Beta"));
        gone = saveProject(QStringLiteral("Gamma"));
        audit = saveActivity(QStringLiteral("Audit"), conseil);
        dev = saveActivity(QStringLiteral("Dev"), standard);
        // Alpha and the project Gamma take "Conseil", Beta takes "Standard", and then Gamma is
        // marked deleted.
        exec(QStringLiteral("update Projets set IdTauxHoraire=%1 where Id in (%2,%3)").arg(conseil).arg(alpha).arg(gone));
        exec(QStringLiteral("update Projets set IdTauxHoraire=%1 where Id=%2").arg(standard).arg(beta));
        exec(QStringLiteral("update Projets set Deleted=1 where Id=%1").arg(gone));
        CBdD db;
        // The first favourite's id is returned through the last argument, for the later checks on
        // its rate.
        ASSERT_EQ(db.AddFavorite(-1, alpha, audit, conseil, QStringLiteral("Audit chez Alpha"), &favourite),
                  CBdD::FavoriteDone);
        ASSERT_EQ(db.AddFavorite(-1, beta, dev, standard, QString()), CBdD::FavoriteDone);
        // Ids 100 to 112 are the 13 live "Conseil" entries, with the first 8 invoiced. Id 113 is a
        // deleted, invoiced "Conseil" entry, 114 a deleted entry at "Ancien" and 115 one live,
        // invoiced "Standard" entry.
        int id = 100;
        for (int i = 0; i < 13; ++i)
            entry(id++, QDate(2024, 2, 1 + i), conseil, i < 8, false);
        entry(id++, QDate(2024, 2, 20), conseil, true, true);
        entry(id++, QDate(2024, 2, 21), deletedOnly, false, true);
        entry(id++, QDate(2024, 2, 22), standard, true, false);
        // Every row is stamped 1000 with origin 0, so a row the test writes stands out by a stamp
        // equal to now and origin 1.
        for (const char *table : {"TauxHoraire", "Projets", "Activites", "Favoris", "Taches"})
            exec(QStringLiteral("update %1 set Date_Modif=1000, Origine_Modif=0").arg(QLatin1String(table)));
        // The history is emptied after the setup writes, so the only undo steps left are the
        // test's own.
        history.Reset();
        reload();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        Platform::Clock::reset();
    }

    // Each entry lasts one hour from 9:00 local time on its day, with project and activity -1.
    static void entry(int id, QDate day, int rate, bool invoiced, bool deleted)
    {
        const qint64 start = QDateTime(day, QTime(9, 0)).toSecsSinceEpoch();
        exec(QStringLiteral("insert into Taches (Id, Debut, Fin, IdProjet, IdActivite, Facture, IdTauxHoraire, "
                            "Deleted, Title, Notes) values (%1, %2, %3, -1, -1, %4, %5, %6, '', '')")
                 .arg(id).arg(start).arg(start + 3600).arg(int(invoiced)).arg(rate).arg(int(deleted)));
    }
    // What a save may change, row by row.
    static QString rates()
    {
        // A snapshot of every rate row, in id order, compared before and after a save to prove
        // nothing changed.
        return cell(u"select group_concat(Id || ' ' || Nom || ' ' || Valeur || ' ' || Deleted || ' ' || Date_Modif "
                    u"|| ' ' || Origine_Modif, '; ') from (select * from TauxHoraire order by Id)");
    }
    static QString defaults()
    {
        // The default rate and stamp of each project, activity and favourite, prefixed P, A or F
        // to tell the tables apart.
        return cell(u"select group_concat(r, '; ') from ("
                    u"select 'P' || Id || ' ' || IdTauxHoraire || ' ' || Date_Modif || ' ' || Origine_Modif as r "
                    u"from Projets union all "
                    u"select 'A' || Id || ' ' || IdTauxHoraire || ' ' || Date_Modif || ' ' || Origine_Modif "
                    u"from Activites union all "
                    u"select 'F' || Id || ' ' || IdTauxHoraire || ' ' || Date_Modif || ' ' || Origine_Modif "
                    u"from Favoris)");
    }
    static QString entries()
    {
        // Each entry's rate, invoiced flag and stamp, used to check that entries are never
        // rewritten.
        return cell(u"select group_concat(Id || ' ' || IdTauxHoraire || ' ' || Facture || ' ' || Date_Modif, '; ') "
                    u"from Taches");
    }
    static QString rateOf(const char *table, int id)
    {
        return cell(QStringLiteral("select IdTauxHoraire from %1 where Id=%2").arg(QLatin1String(table)).arg(id));
    }
    // Unlike the other fixture's helper, this one sets ',' as separator first, so "55,5" and
    // "90,004" are read as decimals.
    static void type(CDlgRate &dialog, const QString &name, const QString &value)
    {
        dialog.ValueEdit()->SetDecimalSeparator(u',');
        dialog.NameEdit()->setText(name);
        dialog.ValueEdit()->selectAll();
        dialog.ValueEdit()->InsertText(value);
    }
    // Amounts are formatted by the same configuration as the dialog, so the expected texts follow
    // the French locale.
    QString amount(double value) const { return config.FormatCurrency(value); }

    // Now is 4 March 2024 at 10:00 local time; every stamp the test's writes make should equal it.
    const qint64 now = QDateTime(QDate(2024, 3, 4), QTime(10, 0)).toSecsSinceEpoch();
    CConfiguration config;
    int conseil = -1, standard = -1, unused = -1, deletedOnly = -1;
    int alpha = -1, beta = -1, gone = -1, audit = -1, dev = -1, favourite = -1;
};

// The question names the rate, both values and the entries it prices; each
// answer does what it says, in one write that one undo takes back whole.
// Enter gives the new rate, Escape goes back.
TEST_F(RateInUseTest, ANewValueAsksAndEachAnswerDoesWhatItSays)
{
    // What each case must leave: one rate revalued, a new rate made, or nothing written with the
    // dialog still open.
    enum class Then { RepriceAll, NewRate, Back };
    struct Case
    {
        const char *name;
        std::function<void(MessageBoxAnswers &)> answer;
        Then then;
    };
    // The first three cases push a button by its index: Custom1 for the first, +1 for the second,
    // +2 for the third. The last two drive the real box with keys: Return picks the new rate and
    // Escape goes back.
    const Case cases[] = {
        {"re-price every entry", [](MessageBoxAnswers &b) { b.Push(A::Custom1); }, Then::RepriceAll},
        {"a new rate for what comes", [](MessageBoxAnswers &b) { b.Push(A::Custom1 + 1); }, Then::NewRate},
        {"back", [](MessageBoxAnswers &b) { b.Push(A::Custom1 + 2); }, Then::Back},
        {"Enter",
         [](MessageBoxAnswers &b) {
             b.PushDriven([](RichMessageBoxDialog &box) { QTest::keyClick(&box, Qt::Key_Return); });
         },
         Then::NewRate},
        {"Escape",
         [](MessageBoxAnswers &b) {
             b.PushDriven([](RichMessageBoxDialog &box) { QTest::keyClick(&box, Qt::Key_Escape); });
         },
         Then::Back},
    };
    const QString ratesBefore = rates();
    const QString defaultsBefore = defaults();
    const QString entriesBefore = entries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t asked = boxes.AskedBoxes().size();
        c.answer(boxes);
        CDlgRate dialog;
        dialog.LoadRate(conseil);
        // Renaming to "Conseil 2025" at 100 changes the value as well, so the save is expected to
        // ask.
        type(dialog, QStringLiteral("Conseil 2025"), QStringLiteral("100"));
        QTest::mouseClick(dialog.SaveCloseButton(), Qt::LeftButton);

        // Exactly one box for each case; no name question comes first, because the rate was loaded
        // rather than new.
        ASSERT_EQ(boxes.AskedBoxes().size(), asked + 1);
        const MessageBoxAnswers::Asked &box = boxes.AskedBoxes().back();
        EXPECT_EQ(box.caption, u"Confirmation");
        EXPECT_EQ(box.type & MessageBoxType::IconMask, MessageBoxType::IconQuestion);
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("Le taux horaire « Conseil » passe de %1 à %2 de l'heure.\n\n")
                                            .arg(amount(90), amount(100))))
            << box.text.toStdString();
        // 13 and 8 count only live entries; the deleted, invoiced entry 113 is left out.
        EXPECT_TRUE(box.text.contains(QStringLiteral("Tâches comptées à ce taux\u00A0: 13, dont déjà facturées\u00A0: 8.")))
            << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("garder ce taux à %1 pour ces tâches et créer un nouveau taux "
                                                     "« Conseil 2025 » à %2 pour les tâches à venir")
                                          .arg(amount(90), amount(100))))
            << box.text.toStdString();
        // The three buttons, in the order that Custom1, +1 and +2 select.
        ASSERT_EQ(box.buttons.size(), 3u);
        EXPECT_EQ(box.buttons[0].caption, u"Changer la valeur de ce taux");
        EXPECT_EQ(box.buttons[1].caption, u"Créer un nouveau taux");
        EXPECT_EQ(box.buttons[2].caption, u"Annuler");

        // Entries are never rewritten: they keep their rate and stamps.
        EXPECT_EQ(entries(), entriesBefore);
        // The id the dialog ends on after the answer.
        const int made = dialog.Record().Id;
        switch (c.then) {
        // Revaluing keeps the same row, renamed and at 100. There are still four rates and no
        // default moves.
        case Then::RepriceAll:
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(made, conseil);
            EXPECT_EQ(cell(QStringLiteral("select Nom || ' ' || Valeur from TauxHoraire where Id=%1").arg(conseil)),
                      u"Conseil 2025 100.0");
            EXPECT_EQ(count(u"select count(*) from TauxHoraire"), 4);
            EXPECT_EQ(defaults(), defaultsBefore);
            break;
        case Then::NewRate: {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            ASSERT_NE(made, conseil);
            // RateInPlaceOf maps the kept rate to the new one and leaves an unrelated rate mapped
            // to itself.
            EXPECT_EQ(dialog.RateInPlaceOf(conseil), made);
            EXPECT_EQ(dialog.RateInPlaceOf(standard), standard);
            // The kept rate is not written at all; the new one is this
            // desktop's change for the synchronisation.
            EXPECT_EQ(cell(QStringLiteral("select Nom || ' ' || Valeur || ' ' || Date_Modif from TauxHoraire "
                                          "where Id=%1").arg(conseil)),
                      u"Conseil 90.0 1000");
            EXPECT_EQ(cell(QStringLiteral("select Nom || ' ' || Valeur || ' ' || Deleted || ' ' || Date_Modif "
                                          "|| ' ' || Origine_Modif from TauxHoraire where Id=%1").arg(made)),
                      QStringLiteral("Conseil 2025 100.0 0 %1 1").arg(now));
            // The live defaults follow, stamped; the others and the deleted
            // project keep theirs.
            const QString moved = QStringLiteral("%1 %2 1").arg(made).arg(now);
            EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire || ' ' || Date_Modif || ' ' || Origine_Modif "
                                          "from Projets where Id=%1").arg(alpha)), moved);
            EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire || ' ' || Date_Modif || ' ' || Origine_Modif "
                                          "from Activites where Id=%1").arg(audit)), moved);
            EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire || ' ' || Date_Modif || ' ' || Origine_Modif "
                                          "from Favoris where Id=%1").arg(favourite)), moved);
            // The deleted project Gamma, the "Standard" defaults and Beta's favourite keep their
            // rate. That favourite alone keeps stamp 1000.
            EXPECT_EQ(rateOf("Projets", gone), QString::number(conseil));
            EXPECT_EQ(rateOf("Projets", beta), QString::number(standard));
            EXPECT_EQ(rateOf("Activites", dev), QString::number(standard));
            EXPECT_EQ(count(u"select count(*) from Favoris where Date_Modif=1000"), 1);
            // The windows were told: the store the panes read follows.
            ASSERT_NE(store.GetNode(alpha), nullptr);
            // The store read by the panes already holds Alpha's new default rate.
            EXPECT_EQ(store.GetNode(alpha)->Element().IdTauxHoraire, made);
            break;
        }
        case Then::Back:
            // Going back changes nothing, and no undo step exists. continue skips the undo checks
            // below.
            EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
            EXPECT_EQ(made, conseil);
            EXPECT_EQ(dialog.NameEdit()->text(), u"Conseil 2025");
            EXPECT_EQ(rates(), ratesBefore);
            EXPECT_EQ(defaults(), defaultsBefore);
            EXPECT_FALSE(history.CanUndo());
            continue;
        }
        // One undo step takes the whole write back.
        ASSERT_TRUE(history.CanUndo());
        EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(rates(), ratesBefore);
        EXPECT_EQ(defaults(), defaultsBefore);
        EXPECT_EQ(entries(), entriesBefore);
        history.Reset();
    }
}

// Only a value that the entries would be priced at differently asks: not
// the same value (as kept, with two decimals), not a new name, not a rate
// that prices no live entry.
TEST_F(RateInUseTest, NothingIsAskedWhereNoEntryWouldBeRepriced)
{
    // Each case gives the rate loaded, the name and value typed, and the name and value expected
    // to be stored.
    struct Case
    {
        const char *name;
        int rate;
        const char *typedName;
        const char *typedValue;
        const char *stored; // name and value afterwards
    };
    // "90,004" is kept as 90.00 with two decimals, so entries would be priced the same. Rates with
    // no entry, or only a deleted one, reprice nothing.
    const Case cases[] = {
        {"the same value", conseil, "Conseil", "90", "Conseil 90.0"},
        {"the same value once kept with two decimals", conseil, "Conseil", "90,004", "Conseil 90.0"},
        {"a new name", conseil, "Conseil senior", "90", "Conseil senior 90.0"},
        {"a rate no entry uses", unused, "Libre", "45", "Libre 45.0"},
        {"a rate only a deleted entry uses", deletedOnly, "Ancien", "55,5", "Ancien 55.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDlgRate dialog;
        dialog.LoadRate(c.rate);
        type(dialog, QString::fromUtf8(c.typedName), QString::fromUtf8(c.typedValue));
        dialog.OnSaveClose();
        // The seam is never emptied, so an empty list proves that no case showed any box at all.
        EXPECT_TRUE(boxes.AskedBoxes().empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(cell(QStringLiteral("select Nom || ' ' || Valeur from TauxHoraire where Id=%1").arg(c.rate)),
                  QString::fromUtf8(c.stored));
    }
    // Still four rates: none of these saves made a new one.
    EXPECT_EQ(count(u"select count(*) from TauxHoraire"), 4);
}

// A rate whose entries are none of them invoiced yet prices them all the
// same: its new value asks too, naming the entries, and "Annuler" keeps the
// value stored.
TEST_F(RateInUseTest, ANewValueAsksAlsoWhereNoEntryIsInvoicedYet)
{
    // "Libre" gets two live, uninvoiced entries and one deleted, invoiced entry. The question must
    // count 2 entries and 0 invoiced, with the deleted one left out.
    entry(120, QDate(2024, 3, 1), unused, false, false);
    entry(121, QDate(2024, 3, 2), unused, false, false);
    entry(122, QDate(2024, 3, 3), unused, true, true);
    const QString ratesBefore = rates();
    const QString entriesBefore = entries();
    // Custom1 + 2 is the third button, "Annuler".
    boxes.Push(A::Custom1 + 2);
    CDlgRate dialog;
    dialog.LoadRate(unused);
    type(dialog, QStringLiteral("Libre"), QStringLiteral("45"));
    QTest::mouseClick(dialog.SaveCloseButton(), Qt::LeftButton);

    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    const QString &text = boxes.AskedBoxes().front().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Le taux horaire « Libre » passe de %1 à %2 de l'heure.\n\n")
                                    .arg(amount(40), amount(45))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tâches comptées à ce taux\u00A0: 2, dont déjà facturées\u00A0: 0.")))
        << text.toStdString();
    // After "Annuler" the dialog stays open with nothing stored, no entry touched and no undo
    // step.
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
    EXPECT_EQ(cell(QStringLiteral("select Nom || ' ' || Valeur from TauxHoraire where Id=%1").arg(unused)),
              u"Libre 40.0");
    EXPECT_EQ(rates(), ratesBefore);
    EXPECT_EQ(entries(), entriesBefore);
    EXPECT_FALSE(history.CanUndo());
}

// A new rate named like one in use takes that rate over after the name
// question, so its new value asks the same on both save buttons. Going back
// leaves the dialog as the save found it: a new rate, whose next save asks
// the name question again.
TEST_F(RateInUseTest, TheNameQuestionLeadsToTheSameQuestionOnBothSaveButtons)
{
    const QString ratesBefore = rates();
    CDlgRate dialog;
    // A new rate typed with an existing name: the name question comes first, then the value
    // question.
    type(dialog, QStringLiteral("Conseil"), QStringLiteral("100"));
    boxes.Push(A::Yes);
    boxes.Push(A::Custom1 + 2);
    // Yes takes over "Conseil" for the name question; the third button then goes back on the value
    // question.
    dialog.OnSaveClose();
    ASSERT_EQ(boxes.AskedBoxes().size(), 2u);
    EXPECT_TRUE(boxes.AskedBoxes()[0].text.contains(u"'Conseil'"));
    EXPECT_TRUE(boxes.AskedBoxes()[1].text.startsWith(u"Le taux horaire « Conseil »"));
    EXPECT_EQ(dialog.result(), 0);
    // Going back also drops the taken-over id, so the dialog is new again, with id -1.
    EXPECT_EQ(dialog.Record().Id, -1);
    EXPECT_EQ(rates(), ratesBefore);

    // The next save asks the name question again (box 2), and the second button then makes a new
    // rate.
    boxes.Push(A::Yes);
    boxes.Push(A::Custom1 + 1);
    dialog.OnSaveClose();
    ASSERT_EQ(boxes.AskedBoxes().size(), 4u);
    EXPECT_TRUE(boxes.AskedBoxes()[2].text.contains(u"'Conseil'"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const int made = dialog.Record().Id;
    EXPECT_NE(made, conseil);
    // The old rate keeps 90, the new one is stored at 100, and Alpha's default moves to the new
    // rate.
    EXPECT_EQ(cell(QStringLiteral("select Valeur from TauxHoraire where Id=%1").arg(conseil)), u"90.0");
    EXPECT_EQ(cell(QStringLiteral("select Valeur from TauxHoraire where Id=%1").arg(made)), u"100.0");
    EXPECT_EQ(rateOf("Projets", alpha), QString::number(made));

    // "Enregistrer" asks the same, here of "Standard" and its one invoiced
    // entry, re-priced; then the fields are emptied for the next rate.
    CDlgRate stay;
    // Save-and-stay under "Standard" at 65: Yes to the name question, then Custom1 to revalue.
    type(stay, QStringLiteral("Standard"), QStringLiteral("65"));
    boxes.Push(A::Yes);
    boxes.Push(A::Custom1);
    stay.OnSave();
    ASSERT_EQ(boxes.AskedBoxes().size(), 6u);
    // Box 5 counts the single live "Standard" entry, id 115, which is invoiced.
    EXPECT_TRUE(boxes.AskedBoxes()[5].text.contains(QStringLiteral("Tâches comptées à ce taux\u00A0: 1, dont déjà "
                                                                   "facturées\u00A0: 1.")))
        << boxes.AskedBoxes()[5].text.toStdString();
    EXPECT_EQ(cell(QStringLiteral("select Valeur from TauxHoraire where Id=%1").arg(standard)), u"65.0");
    // After revaluing, save-and-stay still empties the dialog for the next rate.
    EXPECT_EQ(stay.Record().Id, -1);
    EXPECT_TRUE(stay.NameEdit()->text().isEmpty());
}

// A write that fails after the user chose a new rate is told, writes
// nothing and leaves the dialog as it was; the same save lands once the
// file is free.
TEST_F(RateInUseTest, AFailedWriteOfTheNewRateIsToldAndWritesNothing)
{
    const QString ratesBefore = rates();
    const QString defaultsBefore = defaults();
    CDlgRate dialog;
    dialog.LoadRate(conseil);
    type(dialog, QStringLiteral("Conseil"), QStringLiteral("100"));
    {
        HeldFile held(path);
        // The second button chooses a new rate; Ok answers the failure box that the held file
        // causes.
        boxes.Push(A::Custom1 + 1);
        boxes.Push(A::Ok);
        dialog.OnSaveClose();
    }
    ASSERT_EQ(boxes.AskedBoxes().size(), 2u);
    EXPECT_EQ(boxes.AskedBoxes()[1].text, Platform::Texts::get(226));
    EXPECT_EQ(dialog.result(), 0);
    // The failed write leaves the dialog on the loaded rate, with no rate recorded in place of
    // "Conseil".
    EXPECT_EQ(dialog.Record().Id, conseil);
    EXPECT_EQ(dialog.RateInPlaceOf(conseil), conseil);
    EXPECT_EQ(rates(), ratesBefore);
    EXPECT_EQ(defaults(), defaultsBefore);

    // Only the value question is answered now, since a loaded rate asks no name question. The
    // write lands and gives five rates.
    boxes.Push(A::Custom1 + 1);
    dialog.OnSaveClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NE(dialog.Record().Id, conseil);
    EXPECT_EQ(count(u"select count(*) from TauxHoraire"), 5);
}

// The editors that offer a rate as a default and open the rate editor with
// their "+" take the rate made in place of the one they show, as the stored
// records did: the activity editor also after "Enregistrer" then "Fermer"
// (no rate is handed back then), the favourite editor without taking that
// change for another window's.
TEST_F(RateInUseTest, TheActivityEditorTakesTheRateMadeInPlaceOfItsOwn)
{
    CDlgActivity dialog;
    dialog.LoadActivity(audit);
    dialog.Prepare();
    // The activity opens on its stored default rate, "Conseil".
    EXPECT_EQ(RecordEditorTools::SelectedData(dialog.RateList()), conseil);
    int made = -1;
    DialogAnswers<CDlgRate> answers;
    // Inside the rate editor opened by "+": save-and-stay with Yes and a new rate, read the
    // mapping, then close with reject, which hands no rate back.
    answers.Push([&](CDlgRate &rate) {
        type(rate, QStringLiteral("Conseil"), QStringLiteral("100"));
        boxes.Push(A::Yes);
        boxes.Push(A::Custom1 + 1);
        QTest::mouseClick(rate.SaveButton(), Qt::LeftButton);
        made = rate.RateInPlaceOf(conseil);
        rate.reject();
        return rate.result();
    });
    // OnAddRate returns after the rate editor closes. The activity's stored default has already
    // moved, and its list follows the mapping.
    dialog.OnAddRate();
    EXPECT_EQ(boxes.AskedBoxes().size(), 2u);
    ASSERT_NE(made, conseil);
    EXPECT_EQ(rateOf("Activites", audit), QString::number(made));
    EXPECT_EQ(RecordEditorTools::SelectedData(dialog.RateList()), made);
    // Saving the activity keeps the new rate instead of writing "Conseil" back.
    dialog.OnSaveClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rateOf("Activites", audit), QString::number(made));
}

TEST_F(RateInUseTest, TheFavouriteEditorTakesTheRateMadeInPlaceOfItsOwn)
{
    CDlgFavoris dialog(favourite);
    dialog.Prepare();
    EXPECT_EQ(RecordEditorTools::SelectedData(dialog.RateList()), conseil);
    DialogAnswers<CDlgRate> answers;
    answers.Push([&](CDlgRate &rate) {
        type(rate, QStringLiteral("Conseil"), QStringLiteral("100"));
        boxes.Push(A::Yes);
        boxes.Push(A::Custom1 + 1);
        // Here the rate editor is closed by save-and-close after Yes and the new-rate button.
        QTest::mouseClick(rate.SaveCloseButton(), Qt::LeftButton);
        return rate.result();
    });
    dialog.OnNewRate();
    ASSERT_EQ(boxes.AskedBoxes().size(), 2u);
    // The new rate's id is read from the favourite's stored row, which the write moved.
    const int made = rateOf("Favoris", favourite).toInt();
    ASSERT_NE(made, conseil);
    EXPECT_EQ(RecordEditorTools::SelectedData(dialog.RateList()), made);
    // OK raises no third box, so the moved rate is not treated as a change made by another window.
    dialog.OnOk();
    EXPECT_EQ(boxes.AskedBoxes().size(), 2u) << "no question of a change made meanwhile";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rateOf("Favoris", favourite), QString::number(made));
}

// ---------------------------------------------------------------------------
// Activity editor
// ---------------------------------------------------------------------------

class ActivityEditorTest : public EditorFixture
{
};

TEST_F(ActivityEditorTest, OpensWithItsRecordAndEveryText)
{
    const int rate = saveRate(QStringLiteral("Conseil"), 50);
    // The activity has a name with guillemets, a comment, a dark colour and a default rate, and is
    // deleted once saved.
    tElement a;
    a.Nom = QStringLiteral("Réunion « équipe »");
    a.Commentaire = QStringLiteral("l'hebdo");
    a.Color = 0x203040;
    a.IdTauxHoraire = rate;
    {
        CBdD db;
        ASSERT_TRUE(db.SaveActivity(a));
        // Deleted activities open too.
        ASSERT_TRUE(db.DeleteActivity(a.Id));
    }
    CDlgActivity dialog;
    dialog.LoadActivity(a.Id);
    dialog.Prepare();
    EXPECT_EQ(dialog.NameEdit()->text(), a.Nom);
    EXPECT_EQ(dialog.CommentEdit()->text(), a.Commentaire);
    // The save-and-stay button is hidden for an existing activity.
    EXPECT_TRUE(dialog.SaveButton()->isHidden());
    EXPECT_EQ(dialog.Colour(), 0x203040u);
    EXPECT_EQ(dialog.Sample()->BkColor(), 0x203040u);
    // The sample shows white text on this dark colour, and the colour button is not on automatic.
    EXPECT_EQ(dialog.Sample()->TextColor(), 0xFFFFFFu); // white on a dark colour
    EXPECT_FALSE(dialog.ColourButton()->IsAutomatic());
    EXPECT_EQ(dialog.ColourButton()->Color(), 0x203040u);
    // The rate is shown through CBdD::RateText of its name and value. Row 0 of the list takes its
    // text from the text source.
    EXPECT_EQ(dialog.RateList()->currentText(), CBdD::RateText(QStringLiteral("Conseil"), 50));
    EXPECT_EQ(dialog.RateList()->itemText(0), Platform::Texts::get(185));

    CTranslationStore store;
    // The rate editor's controls are checked against the same store, under its own dialog id.
    EXPECT_TRUE(ControlsWithoutText(&dialog, store, CDlgActivity::DialogId).isEmpty());
    CDlgRate rateDialog;
    EXPECT_TRUE(ControlsWithoutText(&rateDialog, store, CDlgRate::DialogId).isEmpty());
}

// An activity's default rate that was deleted, or that no row holds any
// more (an older synchronisation erased it), stays its rate: the list shows
// it marked as deleted, and saving with nothing changed keeps it; another
// rate picked replaces it.
TEST_F(ActivityEditorTest, ADeletedOrGoneDefaultRateIsKeptUnlessAnotherIsPicked)
{
    // A deleted rate is shown by name with the deleted mark and its value. A rate with no row left
    // shows only the mark.
    const struct
    {
        const char *what;
        bool gone;
        QString shown;
    } cases[] = {
        {"deleted", false, CBdD::RateText(QStringLiteral("Conseil (taux supprimé)"), 90)},
        {"gone", true, QStringLiteral("(taux supprimé)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes its own "Conseil" rate and its own activity.
        const int rate = saveRate(QStringLiteral("Conseil"), 90);
        tElement a;
        a.Nom = QStringLiteral("Audit %1").arg(QString::fromLatin1(c.what));
        a.IdTauxHoraire = rate;
        {
            CBdD db;
            ASSERT_TRUE(db.SaveActivity(a));
            // A raw delete erases the row for "gone" and is checked to return 0. "deleted" goes
            // through DeleteRate.
            if (c.gone)
                ASSERT_EQ(db.Execute(Platform::Formatter::sprintf(u"delete from TauxHoraire where Id=%d", {rate})), 0);
            else
                ASSERT_TRUE(db.DeleteRate(rate));
        }
        // The store is reloaded so that the editor sees the rate's new state.
        reload();
        const QString stored = QStringLiteral("select IdTauxHoraire from Activites where Id=%1").arg(a.Id);
        {
            CDlgActivity dialog;
            dialog.LoadActivity(a.Id);
            dialog.Prepare();
            EXPECT_EQ(dialog.RateList()->currentText(), c.shown);
            EXPECT_EQ(dialog.RateList()->itemText(0), Platform::Texts::get(185));
            // A new rate cancelled leaves the choice as it was.
            DialogAnswers<CDlgRate> answers;
            // A plain result is queued instead of a function, so the rate editor closes rejected.
            answers.Push(QDialog::Rejected);
            dialog.OnAddRate();
            EXPECT_EQ(dialog.RateList()->currentText(), c.shown);
            dialog.OnSaveClose();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // Saving with nothing changed stores the same rate id, even though the rate is deleted
            // or gone.
            EXPECT_EQ(cell(stored), QString::number(rate));
        }
        const int standard = saveRate(QStringLiteral("Standard"), 50);
        reload();
        CDlgActivity dialog;
        dialog.LoadActivity(a.Id);
        dialog.Prepare();
        // Picking another row is the only change that replaces the stored default.
        ASSERT_TRUE(RecordEditorTools::SelectRowWithData(dialog.RateList(), standard));
        dialog.OnSaveClose();
        EXPECT_EQ(cell(stored), QString::number(standard));
    }
}

TEST_F(ActivityEditorTest, ANewActivityTakesALightColourAndTheUndefinedRateStoresNone)
{
    CDlgActivity dialog;
    dialog.Prepare();
    // A new activity offers save-and-stay and starts on the automatic colour, with black text on
    // it.
    EXPECT_FALSE(dialog.SaveButton()->isHidden());
    EXPECT_EQ(dialog.Colour(), dialog.AutomaticColour());
    EXPECT_EQ(dialog.Sample()->TextColor(), 0u); // black on a light colour
    EXPECT_TRUE(dialog.ColourButton()->IsAutomatic());
    EXPECT_EQ(dialog.ColourButton()->AutomaticColor(), dialog.AutomaticColour());
    EXPECT_EQ(dialog.ColourButton()->AutomaticText(), Platform::Texts::get(276));
    // Row 0, the undefined rate, is selected by default.
    EXPECT_EQ(dialog.RateList()->currentIndex(), 0);
    dialog.NameEdit()->setText(QStringLiteral("  "));
    // A colour of the button's own, as a click in its grid gives it.
    dialog.ColourButton()->SetColor(0x112233);
    // SetColor alone does not touch the sample; the emitted colorChosen is what updates it.
    emit dialog.ColourButton()->colorChosen();
    EXPECT_EQ(dialog.Sample()->BkColor(), 0x112233u);
    dialog.OnSaveClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The two blanks of the name are kept as typed.
    EXPECT_EQ(cell(QStringLiteral("select '[' || Nom || ']', IdTauxHoraire from Activites where Id=%1")
                       .arg(dialog.Record().Id)),
              u"[  ]");
    // The undefined rate row is stored as -1.
    EXPECT_EQ(cell(QStringLiteral("select IdTauxHoraire from Activites where Id=%1").arg(dialog.Record().Id)),
              u"-1");
    // 0x112233 is stored as Red 51 (0x33), Green 34 (0x22) and Blue 17 (0x11), so the lowest byte
    // is the red one.
    EXPECT_EQ(cell(QStringLiteral("select Red || ',' || Green || ',' || Blue from Activites")), u"51,34,17");
}

TEST_F(ActivityEditorTest, NameQuestionYesOverwritesTheFoundActivity)
{
    const int existing = saveActivity(QStringLiteral("Réunion"));
    // Save and close: Yes overwrites, No closes, Cancel stays.
    boxes.Push(A::Yes);
    CDlgActivity dialog;
    dialog.Prepare();
    dialog.NameEdit()->setText(QStringLiteral("Réunion"));
    dialog.CommentEdit()->setText(QStringLiteral("nouvelle"));
    dialog.OnSaveClose();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Record().Id, existing);
    EXPECT_EQ(cell(QStringLiteral("select Commentaire from Activites where Id=%1").arg(existing)), u"nouvelle");
    EXPECT_EQ(count(u"select count(*) from Activites"), 1);

    // Save and stay: No saves nothing and keeps the fields.
    boxes.Push(A::No);
    CDlgActivity stay;
    stay.Prepare();
    stay.NameEdit()->setText(QStringLiteral("Réunion"));
    stay.OnSave();
    EXPECT_EQ(stay.NameEdit()->text(), u"Réunion");
    EXPECT_EQ(count(u"select count(*) from Activites"), 1);
    EXPECT_EQ(boxes.AskedBoxes().back().buttons.size(), 2u);
}

TEST_F(ActivityEditorTest, SaveAndStayTwiceThenCloseLeavesTwoActivitiesAndNoId)
{
    DialogAnswers<CDlgActivity> answers;
    answers.Push([](CDlgActivity &dialog) {
        quint32 previous = dialog.Colour();
        for (const char *name : {"Analyse", "Tests"}) {
            // keyClicks types through the edit's key handling, as a user would.
            QTest::keyClicks(dialog.NameEdit(), QString::fromLatin1(name));
            QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
            EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
            EXPECT_EQ(dialog.Record().Id, -1);
            // After each save the sample takes the dialog's current colour.
            EXPECT_EQ(dialog.Sample()->BkColor(), dialog.Colour());
            previous = dialog.Colour();
        }
        Q_UNUSED(previous);
        dialog.reject();
        return dialog.result();
    });
    CDlgActivity dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.Record().Id, -1);
    EXPECT_EQ(count(u"select count(*) from Activites where Nom in ('Analyse','Tests')"), 2);
}

TEST_F(ActivityEditorTest, AFailedSaveKeepsTheDialogAndTheId)
{
    CDlgActivity dialog;
    dialog.Prepare();
    dialog.NameEdit()->setText(QStringLiteral("Analyse"));
    {
        HeldFile held(path);
        // Both failures are answered Ok; the second box is the failure text from the text source.
        boxes.Push(A::Ok);
        dialog.OnSaveClose();
        boxes.Push(A::Ok);
        dialog.OnSave();
    }
    ASSERT_EQ(boxes.AskedBoxes().size(), 2u);
    EXPECT_EQ(boxes.AskedBoxes()[1].text, Platform::Texts::get(226));
    EXPECT_EQ(dialog.result(), 0);
    // Nothing is stored, the id stays -1 and the name is kept for another try.
    EXPECT_EQ(dialog.Record().Id, -1);
    EXPECT_EQ(dialog.NameEdit()->text(), u"Analyse");
    EXPECT_EQ(count(u"select count(*) from Activites"), 0);
}

TEST_F(ActivityEditorTest, ANewRateFromTheEditorBecomesTheDefaultRate)
{
    const int kept = saveRate(QStringLiteral("Standard"), 20);
    CDlgActivity dialog;
    dialog.Prepare();
    // "Standard" is selected first, so the cancelled "+" can be shown to keep it.
    ASSERT_TRUE(RecordEditorTools::SelectRowWithData(dialog.RateList(), kept));
    {
        // Cancelled: the row chosen stays.
        DialogAnswers<CDlgRate> answers;
        answers.Push(QDialog::Rejected);
        dialog.OnAddRate();
        EXPECT_EQ(dialog.RateList()->currentText(), CBdD::RateText(QStringLiteral("Standard"), 20));
    }
    {
        DialogAnswers<CDlgRate> answers;
        answers.Push([](CDlgRate &rate) {
            // The new rate is saved with only a name typed, and save-and-close hands it back to
            // the activity editor.
            rate.NameEdit()->setText(QStringLiteral("Urgence"));
            rate.OnSaveClose();
            return rate.result();
        });
        dialog.OnAddRate();
    }
    // The list moves to the new rate, shown as "Urgence".
    EXPECT_EQ(dialog.RateList()->currentText(), QStringLiteral("Urgence"));
    dialog.NameEdit()->setText(QStringLiteral("Dépannage"));
    dialog.OnSaveClose();
    // The join shows the stored activity points at "Urgence".
    EXPECT_EQ(cell(u"select r.Nom from Activites a join TauxHoraire r on r.Id=a.IdTauxHoraire"), u"Urgence");
}

} // namespace
