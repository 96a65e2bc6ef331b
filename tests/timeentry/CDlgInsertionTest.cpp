// The overlap question: its fields, its arrows, its two choices and their
// diagrams.
#include "CDlgInsertion.h"
#include "CMyStatic.h"
#include "CTranslationStore.h"
#include "CViewAnimInsert.h"
#include "DialogAnswers.h"
#include "EntryDialogFixture.h"
#include "ScreenFit.h"
#include "TestFolders.h"
#include "Texts.h"
#include "TranslateWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>

namespace {

class CDlgInsertionTest : public EntryDialogFixture
{
protected:
    const QDate Wednesday = Monday.addDays(2);

    // A running entry being stored at 10:00 over a finished one and a
    // running one, each with its project.
    std::vector<tTacheFull> threeEntries()
    {
        const int first = saveProject(QStringLiteral("Premier"), 0x4080FF);
        const int second = saveProject(QStringLiteral("Second"), 0x40FF80);
        const int meeting = saveActivity(QStringLiteral("Réunion"), 0x80FF80);
        std::vector<tTacheFull> entries{entryAt(at(Wednesday, 10, 0), 0, first, meeting),
                                        entryAt(at(Wednesday, 9, 0), at(Wednesday, 11, 0), second),
                                        entryAt(at(Wednesday, 10, 30), 0, -1, meeting)};
        entries[1].Id = 7;
        entries[2].Id = 8;
        return entries;
    }
    static QString field(const CDlgInsertion &dialog, int id) { return control<QLineEdit>(dialog, id)->text(); }
};

} // namespace

TEST_F(CDlgInsertionTest, TheArrowsStepThroughTheEntriesAndWrapBothWays)
{
    CDlgInsertion dialog(false);
    dialog.SetEntries(threeEntries());
    const struct
    {
        int arrow; // 0: none, else the button
        QString counter;
        QString project;
        QString activity;
        QString end;
    } steps[] = {
        {0, QStringLiteral("1 / 3"), QStringLiteral("Premier"), QStringLiteral("Réunion"), QStringLiteral("En cours…")},
        {CDlgInsertion::IdNext, QStringLiteral("2 / 3"), QStringLiteral("Second"), QString(),
         config.FormatDate(at(Wednesday, 11, 0), false, true)},
        {CDlgInsertion::IdNext, QStringLiteral("3 / 3"), QString(), QStringLiteral("Réunion"), QStringLiteral("En cours…")},
        {CDlgInsertion::IdNext, QStringLiteral("1 / 3"), QStringLiteral("Premier"), QStringLiteral("Réunion"), QStringLiteral("En cours…")},
        {CDlgInsertion::IdPrevious, QStringLiteral("3 / 3"), QString(), QStringLiteral("Réunion"), QStringLiteral("En cours…")},
        {CDlgInsertion::IdPrevious, QStringLiteral("2 / 3"), QStringLiteral("Second"), QString(),
         config.FormatDate(at(Wednesday, 11, 0), false, true)},
    };
    for (const auto &s : steps) {
        if (s.arrow)
            click(dialog, s.arrow);
        EXPECT_EQ(field(dialog, CDlgInsertion::IdCounter), s.counter);
        EXPECT_EQ(field(dialog, CDlgInsertion::IdProjectName), s.project) << s.counter.toStdString();
        EXPECT_EQ(field(dialog, CDlgInsertion::IdActivityName), s.activity) << s.counter.toStdString();
        EXPECT_EQ(field(dialog, CDlgInsertion::IdEnd), s.end) << s.counter.toStdString();
        // Both diagrams highlight the entry shown.
        EXPECT_EQ(dialog.ChoiceButton(0)->Highlighted(), dialog.Current());
        EXPECT_EQ(dialog.ChoiceButton(1)->Highlighted(), dialog.Current());
    }
    EXPECT_EQ(field(dialog, CDlgInsertion::IdStart), config.FormatDate(at(Wednesday, 9, 0), false, true));
    // Outside the list the fields are empty.
    dialog.ShowEntry(5);
    for (int id : {CDlgInsertion::IdCounter, CDlgInsertion::IdProjectName, CDlgInsertion::IdStart, CDlgInsertion::IdEnd})
        EXPECT_TRUE(field(dialog, id).isEmpty()) << id;
}

TEST_F(CDlgInsertionTest, WithoutFreeTimeTheSecondChoiceIsRefused)
{
    // 10:00-11:00 lies wholly inside 09:00-12:00.
    CDlgInsertion dialog(false);
    dialog.SetEntries({entryAt(at(Wednesday, 10, 0), at(Wednesday, 11, 0)),
                       entryAt(at(Wednesday, 9, 0), at(Wednesday, 12, 0))});
    dialog.show();
    CViewAnimInsert *fit = dialog.ChoiceButton(CDlgInsertion::FitIntoFreeTime);
    CViewAnimInsert *giveWay = dialog.ChoiceButton(CDlgInsertion::OthersGiveWay);
    EXPECT_FALSE(fit->IsAvailable());
    EXPECT_TRUE(giveWay->IsAvailable());
    EXPECT_EQ(fit->focusPolicy(), Qt::NoFocus);

    // No hover frame, no click, no key.
    QTest::mouseMove(fit);
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QCoreApplication::sendEvent(fit, &enter);
    EXPECT_FALSE(fit->IsHovered());
    QTest::mouseClick(fit, Qt::LeftButton);
    QTest::keyClick(fit, Qt::Key_Space);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // Its icon is the refused one: the two buttons differ there although
    // neither is hovered.
    const QImage refused = fit->grab().toImage().copy(5, 5, 20, 20);
    const QImage offered = giveWay->grab().toImage().copy(5, 5, 20, 20);
    EXPECT_NE(refused, offered);

    QCoreApplication::sendEvent(giveWay, &enter);
    EXPECT_TRUE(giveWay->IsHovered());
    giveWay->setFocus();
    QTest::keyClick(giveWay, Qt::Key_Space);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Method(), CDlgInsertion::OthersGiveWay);
}

TEST_F(CDlgInsertionTest, ChoicesCancelAndTheApplyBox)
{
    const std::vector<tTacheFull> entries{entryAt(at(Wednesday, 10, 0), at(Wednesday, 12, 0)),
                                          entryAt(at(Wednesday, 9, 0), at(Wednesday, 10, 30))};
    {
        CDlgInsertion dialog(false);
        dialog.SetEntries(entries);
        EXPECT_FALSE(shown(dialog, CDlgInsertion::IdApplyToNext));
        QTest::mouseClick(dialog.ChoiceButton(CDlgInsertion::FitIntoFreeTime), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Method(), CDlgInsertion::FitIntoFreeTime);
    }
    {
        CDlgInsertion dialog(true);
        dialog.SetEntries(entries);
        dialog.show();
        EXPECT_TRUE(shown(dialog, CDlgInsertion::IdApplyToNext));
        click(dialog, CDlgInsertion::IdApplyToNext);
        EXPECT_TRUE(dialog.ApplyToNext());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Ask gives the method, or -1 for Cancel.
    DialogAnswers<CDlgInsertion> answers;
    answers.Push([](CDlgInsertion &d) {
        QTest::mouseClick(d.ChoiceButton(CDlgInsertion::OthersGiveWay), Qt::LeftButton);
        return d.result();
    });
    answers.Push([](CDlgInsertion &d) {
        click(d, CDlgInsertion::IdCancel);
        return d.result();
    });
    EXPECT_EQ(CDlgInsertion::Ask(entries, nullptr), CDlgInsertion::OthersGiveWay);
    EXPECT_EQ(CDlgInsertion::Ask(entries, nullptr), -1);
}

TEST_F(CDlgInsertionTest, NamesComeFromTheDatabaseItIsGiven)
{
    const int here = saveProject(QStringLiteral("Ici"), 0x4080FF);
    // Another database, only read: its project of the same id has another name.
    const QString other = TestFolders::tempDb(QStringLiteral("Appareil.sdb"));
    {
        CBdD db(other);
        ASSERT_TRUE(db.IsOpen());
        tElement e;
        e.Nom = QStringLiteral("Là-bas");
        ASSERT_TRUE(db.SaveProject(&e, nullptr));
        ASSERT_EQ(e.Id, here);
    }
    const QByteArray before = TestFolders::readFile(other);
    CDlgInsertion dialog(true);
    dialog.SetEntries({entryAt(at(Wednesday, 10, 0), at(Wednesday, 12, 0), here),
                       entryAt(at(Wednesday, 9, 0), at(Wednesday, 10, 30))});
    EXPECT_EQ(field(dialog, CDlgInsertion::IdProjectName), QStringLiteral("Ici"));
    dialog.SetDatabasePath(other);
    EXPECT_EQ(field(dialog, CDlgInsertion::IdProjectName), QStringLiteral("Là-bas"));
    EXPECT_EQ(TestFolders::readFile(other), before);
}

TEST_F(CDlgInsertionTest, DiagramsPlayRepeatAndPaintARunningEntryBesideAnEarlierOne)
{
    // A new running entry from 09:30 beside one running since 09:00: that
    // one's time ends now (10:00), half an hour after the new start, where
    // fitting starts the new one.
    CDlgInsertion dialog(false);
    dialog.SetEntries({entryAt(at(Today, 9, 30), 0), entryAt(at(Today, 9, 0), 0)});
    dialog.resize(480, 560);
    dialog.show();
    CViewAnimInsert *giveWay = dialog.ChoiceButton(CDlgInsertion::OthersGiveWay);
    const InsertDiagram::tLayout &layout = giveWay->Layout();
    EXPECT_EQ(layout.shownEnd - layout.shownStart, 2700);
    EXPECT_TRUE(dialog.ChoiceButton(CDlgInsertion::FitIntoFreeTime)->IsAvailable());

    // Every tick of a whole round paints; the movement ends, pauses and
    // starts again from the first tick.
    bool restarted = false;
    int previous = 0;
    for (int i = 0; i < 2000 && !restarted; ++i) {
        dialog.AdvanceAnimation();
        restarted = giveWay->Tick() < previous;
        previous = giveWay->Tick();
        if (i % 50 == 0)
            giveWay->grab();
    }
    EXPECT_TRUE(restarted);

    // The new entry's bar (highlighted) in the first row, the other in the
    // third, white inside its outline.
    const QImage picture = giveWay->grab().toImage();
    const QRect fresh = layout.bars[0].intersected(layout.area);
    const QRect other = layout.bars[1].intersected(layout.area);
    EXPECT_EQ(pixel(picture, fresh.center().x(), fresh.center().y()), 0x45C7F0u);
    EXPECT_EQ(pixel(picture, other.center().x(), other.center().y()), 0xFFFFFFu);
    EXPECT_EQ(pixel(picture, other.left() + 3, other.top() + 1), 0x000000u) << "outlined";
}

TEST_F(CDlgInsertionTest, EveryControlHasItsText)
{
    CTranslationStore store;
    CDlgInsertion dialog(true);
    EXPECT_EQ(ControlsWithoutText(&dialog, store, CDlgInsertion::DialogId), QList<int>());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insertion"));
    EXPECT_EQ(dialog.ChoiceButton(0)->text(), Platform::Texts::get(378));
    EXPECT_EQ(dialog.ChoiceButton(1)->text(), Platform::Texts::get(379));
    EXPECT_EQ(control<CMyStatic>(dialog, CDlgInsertion::IdHeading)->Text(),
              QStringLiteral("Cette tâche se superpose avec les tâches existantes."));
}

TEST_F(CDlgInsertionTest, TheFirstChoiceSaysWhatItTakesFromTheExistingEntries)
{
    const auto finished = [this](int h1, int m1, int h2, int m2) {
        return entryAt(at(Wednesday, h1, m1), at(Wednesday, h2, m2));
    };
    std::vector<tTacheFull> laterDays;
    laterDays.push_back(entryAt(at(Wednesday, 9, 0), 0));
    for (int day = 1; day <= 5; ++day)
        laterDays.push_back(entryAt(at(Wednesday.addDays(day), 9, 0), at(Wednesday.addDays(day), 10, 0)));
    struct Case
    {
        const char *what;
        std::vector<tTacheFull> entries;
        QString text;
    };
    const Case cases[] = {
        {"one inside, one cut, one moved",
         {finished(10, 0, 12, 0), finished(9, 0, 10, 30), finished(10, 30, 11, 0), finished(11, 30, 13, 0)},
         QStringLiteral("Ce choix ôtera 1:30 aux tâches existantes : il en supprimera 1 et en raccourcira 2.")},
        {"one spanning it is split", {finished(10, 0, 11, 0), finished(8, 0, 14, 0)},
         QStringLiteral("Ce choix ôtera 1:00 aux tâches existantes : il en supprimera 0 et en raccourcira 1.")},
        // Its time ends now (Thursday 10:00): those planned after it stay.
        {"a running entry: every later one up to now goes", laterDays,
         QStringLiteral("Ce choix ôtera 1:00 aux tâches existantes : il en supprimera 1 et en raccourcira 0.")},
        {"a meeting in progress: the running task ends at its start",
         {entryAt(at(Today, 9, 30), at(Today, 11, 0)), entryAt(at(Today, 9, 0), 0)},
         QStringLiteral("Ce choix ôtera 0:30 aux tâches existantes : il en supprimera 0 et en raccourcira 1.")},
        {"a running task started inside a meeting in progress goes",
         {entryAt(at(Today, 9, 0), at(Today, 11, 0)), entryAt(at(Today, 9, 30), 0)},
         QStringLiteral("Ce choix ôtera 0:30 aux tâches existantes : il en supprimera 1 et en raccourcira 0.")},
        {"the three entries", threeEntries(),
         QStringLiteral("Ce choix ôtera 24:30 aux tâches existantes : il en supprimera 1 et en raccourcira 1.")},
    };
    for (const Case &c : cases) {
        CDlgInsertion dialog(false);
        dialog.SetEntries(c.entries);
        EXPECT_EQ(dialog.OthersGiveWayConsequence(), c.text) << c.what;
    }
}

namespace {

// Set by the run on a small screen: the free area it was given.
constexpr char SmallScreenVariable[] = "ZARVO_INSERTION_SCREEN";

} // namespace

// On a screen whose free area is that of an 800 by 600 screen less a 40
// pixel panel, the question asked over a main window that fills it (as a
// maximised one does) lies with its whole frame within the free area, with
// the frame a window manager draws (a title bar and a border: the frame
// assumed before one is known, larger on every side than openbox's). What
// it lacks is given up by the diagrams: every control keeps the room its
// layout needs, Annuler whole inside the window, each diagram drawn with
// its rows.
//
// QuestionOnASmallScreen runs this same program again on an offscreen
// screen of that size; run alone, outside it, this skips.
TEST_F(CDlgInsertionTest, OnASmallScreenTheWholeFrameLiesWithinTheFreeArea)
{
    if (qEnvironmentVariableIsEmpty(SmallScreenVariable))
        GTEST_SKIP() << "run by QuestionOnASmallScreen";
    const QRect available = ScreenFit::AvailableFor(nullptr);
    ASSERT_EQ(available, QRect(0, 0, 800, 560));
    QWidget owner;
    owner.show();
    owner.setGeometry(available);
    QApplication::processEvents();
    // Taller than a window manager's frame at 800 by 600 (openbox's is 20
    // and 5 pixels high above and under the window).
    ASSERT_GE(ScreenFit::FrameOf(&owner).top() + ScreenFit::FrameOf(&owner).bottom(), 25);

    // Asked with two choices, then with the three of an entry that covers
    // a meeting begun inside it.
    tTacheFull meeting = entryAt(at(Wednesday, 14, 0), at(Wednesday, 15, 0));
    meeting.Id = 9;
    const std::vector<tTacheFull> overMeeting{entryAt(at(Wednesday, 9, 15), at(Wednesday, 18, 0)), meeting};
    DialogAnswers<CDlgInsertion> answers;
    const auto check = [&](CDlgInsertion &shown) {
        shown.show();
        QApplication::processEvents();
        const QMargins frame = ScreenFit::FrameOf(&shown);
        EXPECT_TRUE(ScreenFit::Fits(shown.geometry(), available, frame))
            << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " frame "
            << frame.top() << "+" << frame.bottom();
        // Not squeezed below what its layout needs: no control cut or laid
        // over another.
        EXPECT_GE(shown.height(), shown.layout()->totalMinimumSize().height());
        QWidget *cancel = control(shown, CDlgInsertion::IdCancel);
        EXPECT_TRUE(shown.rect().contains(QRect(cancel->mapTo(&shown, QPoint(0, 0)), cancel->size())));
        for (int method :
             {CDlgInsertion::OthersGiveWay, CDlgInsertion::FitIntoFreeTime, CDlgInsertion::SplitAroundOthers}) {
            const CViewAnimInsert *choice = shown.ChoiceButton(method);
            if (!choice->isVisible())
                continue;
            EXPECT_GE(choice->Layout().rowHeight, 4) << method;
            EXPECT_TRUE(choice->rect().contains(choice->Layout().area)) << method;
        }
        return int(QDialog::Rejected);
    };
    answers.Push(check);
    answers.Push([&](CDlgInsertion &shown) {
        EXPECT_TRUE(shown.OffersSplit());
        return check(shown);
    });
    EXPECT_EQ(CDlgInsertion::Ask(threeEntries(), &owner), -1);
    EXPECT_EQ(CDlgInsertion::Ask(overMeeting, &owner), -1);
    EXPECT_EQ(answers.Asked(), 2);
}

TEST(CDlgInsertionScreenTest, QuestionOnASmallScreen)
{
    if (!qEnvironmentVariableIsEmpty(SmallScreenVariable))
        GTEST_SKIP() << "already on the small screen";
    // An offscreen screen of that size, whose windows have no frame of
    // their own: the frame assumed is the one fitted to.
    const QString screen = TestFolders::writeFile(
        QStringLiteral("small-screen.json"),
        R"({"windowFrameMargins": false,
            "screens": [{"name": "small", "x": 0, "y": 0, "width": 800, "height": 560,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    const QString output = TestFolders::file(QStringLiteral("small-screen.txt"));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
    environment.insert(QString::fromLatin1(SmallScreenVariable), QStringLiteral("800x560"));
    run.setProcessEnvironment(environment);
    run.setStandardOutputFile(output);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=CDlgInsertionTest.OnASmallScreenTheWholeFrameLiesWithinTheFreeArea")});
    ASSERT_TRUE(run.waitForFinished(300000)) << "still running";
    const QString log = QString::fromUtf8(TestFolders::readFile(output));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << log.toStdString();
    // It ran, and did not skip.
    EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 1 test."))) << log.toStdString();
}

// The split is offered where it keeps what fitting cannot: the entry covers
// an entry begun inside its time. It is then preselected (it has the focus,
// so Enter takes it) and says, as the other two do, what it drops.
TEST_F(CDlgInsertionTest, TheSplitIsOfferedAndPreselectedForAnEntryCoveringOneBegunInside)
{
    const qint64 start = at(Wednesday, 9, 15), end = at(Wednesday, 18, 0);
    tTacheFull task = entryAt(start, end);
    task.Id = 5;
    const auto other = [this](int id, int h1, int m1, int h2, int m2) {
        tTacheFull e = entryAt(at(Wednesday, h1, m1), at(Wednesday, h2, m2));
        e.Id = id;
        return e;
    };
    struct Case
    {
        const char *what;
        std::vector<tTacheFull> others;
        bool offered;
        QString split, fit, giveWay;
    };
    const Case cases[] = {
        {"a meeting inside", {other(7, 14, 0, 15, 0)}, true,
         QStringLiteral("Ce choix raccourcira la tâche de 1:00 en la coupant en 2 morceaux."),
         QStringLiteral("Ce choix raccourcira la tâche de 4:00."),
         QStringLiteral("Ce choix ôtera 1:00 aux tâches existantes\u00a0: il en supprimera 1 et en raccourcira 0.")},
        {"two meetings", {other(7, 11, 0, 11, 30), other(8, 14, 0, 15, 0)}, true,
         QStringLiteral("Ce choix raccourcira la tâche de 1:30 en la coupant en 3 morceaux."),
         QStringLiteral("Ce choix raccourcira la tâche de 5:45."),
         QStringLiteral("Ce choix ôtera 1:30 aux tâches existantes\u00a0: il en supprimera 2 et en raccourcira 0.")},
        {"a meeting reaching past its end: one part, as fitting keeps", {other(7, 17, 0, 19, 0)}, true,
         QStringLiteral("Ce choix raccourcira la tâche de 1:00."),
         QStringLiteral("Ce choix raccourcira la tâche de 1:00."),
         QStringLiteral("Ce choix ôtera 1:00 aux tâches existantes\u00a0: il en supprimera 0 et en raccourcira 1.")},
        {"only one under way at its start: the split would be the fit", {other(7, 8, 0, 10, 0)}, false, QString(),
         QStringLiteral("Ce choix raccourcira la tâche de 0:45."),
         QStringLiteral("Ce choix ôtera 0:45 aux tâches existantes\u00a0: il en supprimera 0 et en raccourcira 1.")},
        {"no free time: only giving way", {other(7, 9, 0, 12, 0), other(8, 11, 0, 19, 0)}, false, QString(),
         QString(),
         QStringLiteral("Ce choix ôtera 9:45 aux tâches existantes\u00a0: il en supprimera 0 et en raccourcira 2.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tTacheFull> entries{task};
        entries.insert(entries.end(), c.others.begin(), c.others.end());
        CDlgInsertion dialog(false);
        dialog.SetEntries(entries);
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(dialog.OffersSplit(), c.offered);
        EXPECT_EQ(shown(dialog, CDlgInsertion::IdSplitAroundOthers), c.offered);
        EXPECT_EQ(dialog.Consequence(CDlgInsertion::SplitAroundOthers), c.split);
        EXPECT_EQ(dialog.Consequence(CDlgInsertion::FitIntoFreeTime), c.fit);
        EXPECT_EQ(dialog.Consequence(CDlgInsertion::OthersGiveWay), c.giveWay);
        // Each line shows under its own button.
        for (const auto &[method, name] : {std::pair(CDlgInsertion::SplitAroundOthers, "splitConsequence"),
                                            std::pair(CDlgInsertion::OthersGiveWay, "consequence"),
                                            std::pair(CDlgInsertion::FitIntoFreeTime, "fitConsequence")}) {
            const auto *line = dialog.findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->isVisible(), !dialog.Consequence(method).isEmpty()) << name;
            if (line->isVisible()) {
                const CViewAnimInsert *button = dialog.ChoiceButton(method);
                EXPECT_GT(line->y(), button->geometry().bottom()) << name;
                EXPECT_LT(line->y(), button->geometry().bottom() + 20) << name;
            }
        }
        const CViewAnimInsert *preselected =
            dialog.ChoiceButton(c.offered ? CDlgInsertion::SplitAroundOthers : CDlgInsertion::OthersGiveWay);
        ASSERT_EQ(dialog.focusWidget(), preselected);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Method(), c.offered ? CDlgInsertion::SplitAroundOthers : CDlgInsertion::OthersGiveWay);
        EXPECT_EQ(dialog.StoreMethod(), c.offered ? CBdD::SplitAroundOthers : CBdD::OverwriteNeighbours);
    }

    // Escape cancels, the split preselected as it is.
    {
        CDlgInsertion dialog(false);
        dialog.SetEntries({task, other(7, 14, 0, 15, 0)});
        dialog.show();
        ASSERT_EQ(dialog.focusWidget(), dialog.ChoiceButton(CDlgInsertion::SplitAroundOthers));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
    // A split that is not offered takes no click.
    CDlgInsertion dialog(false);
    dialog.SetEntries({task, other(7, 8, 0, 10, 0)});
    QTest::mouseClick(dialog.ChoiceButton(CDlgInsertion::SplitAroundOthers), Qt::LeftButton);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // Ask gives the split's method.
    DialogAnswers<CDlgInsertion> answers;
    answers.Push([](CDlgInsertion &d) {
        QTest::mouseClick(d.ChoiceButton(CDlgInsertion::SplitAroundOthers), Qt::LeftButton);
        return d.result();
    });
    EXPECT_EQ(CDlgInsertion::Ask({task, other(7, 14, 0, 15, 0)}, nullptr), CDlgInsertion::SplitAroundOthers);
}

// Its diagram plays the entry's bar coming apart around the meeting, which
// stays.
TEST_F(CDlgInsertionTest, TheSplitsDiagramShowsTheEntryInPartsAndTheMeetingKept)
{
    CDlgInsertion dialog(false);
    tTacheFull meeting = entryAt(at(Wednesday, 14, 0), at(Wednesday, 15, 0));
    meeting.Id = 7;
    dialog.SetEntries({entryAt(at(Wednesday, 9, 15), at(Wednesday, 18, 0)), meeting});
    dialog.resize(480, 700);
    dialog.show();
    CViewAnimInsert *split = dialog.ChoiceButton(CDlgInsertion::SplitAroundOthers);
    const InsertDiagram::tLayout &layout = split->Layout();
    ASSERT_EQ(layout.parts.size(), 2u);
    bool finished = false;
    while (!finished && split->Tick() < 10000) {
        InsertDiagram::Frame(layout, InsertDiagram::SplitAroundOthers, split->Tick(), &finished);
        if (!finished)
            dialog.AdvanceAnimation();
    }
    ASSERT_TRUE(finished);
    // In the third row: the two parts (highlighted, the entry shown) and the
    // meeting's bar between them, white.
    const QImage picture = split->grab().toImage();
    const int y = layout.area.top() + 2 * layout.rowHeight + layout.rowHeight / 2;
    const QRect kept = layout.bars[1];
    EXPECT_EQ(pixel(picture, (layout.parts[0].first + layout.parts[0].second) / 2, y), 0x45C7F0u);
    EXPECT_EQ(pixel(picture, (layout.parts[1].first + layout.parts[1].second) / 2, y), 0x45C7F0u);
    EXPECT_EQ(pixel(picture, kept.center().x(), y), 0xFFFFFFu);
    // The first row is empty now.
    EXPECT_EQ(pixel(picture, layout.bars[0].center().x(), layout.area.top() + layout.rowHeight / 2), 0xFFFFFFu);
}
