// The list of running entries: ending one with a click, or all at once.
#include "CDlgListEnCours.h"
#include "CListeTache.h"
#include "CTranslationStore.h"
#include "DialogAnswers.h"
#include "EntryDialogFixture.h"
#include "Texts.h"
#include "TranslateWidgets.h"

#include <QLocale>
#include <QPushButton>

namespace {

class CDlgListEnCoursTest : public EntryDialogFixture
{
protected:
    // Three entries running since 8:00, 8:30 and 9:00 (as after the tray
    // and this program both started some).
    void SetUp() override
    {
        EntryDialogFixture::SetUp();
        for (int minutes : {0, 30, 60})
            ids.push_back(saveEntry(at(Today, 8 + minutes / 60, minutes % 60),
                                    at(Today, 8 + minutes / 60, minutes % 60 + 10)));
        CBdD().Execute(u"update Taches set Fin=0");
    }
    static qint64 endOf(int id)
    {
        CBdD db;
        SQLite::MyTablePtr t = db.Query(QStringLiteral("select Fin from Taches where Id=%1").arg(id));
        return t.hasRows() ? t->GetCell(0, 0).toLongLong() : -1;
    }
    // A click on the list at `y` pixels below its top.
    static void clickList(CDlgListEnCours &dialog, int y)
    {
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, QPoint(40, y));
    }
    std::vector<int> ids;
};

} // namespace

TEST_F(CDlgListEnCoursTest, EndingAllGivesEveryEntryTheSameEnd)
{
    CDlgListEnCours dialog;
    ASSERT_EQ(dialog.List()->Cards().size(), 3u);
    Platform::Clock::setFixedNow(at(Today, 10, 5));
    click(dialog, CDlgListEnCours::IdEndAll);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (int id : ids)
        EXPECT_EQ(endOf(id), at(Today, 10, 5)) << id;
}

TEST_F(CDlgListEnCoursTest, AClickEndsThatEntryAndAClickBelowTheCardsNothing)
{
    CDlgListEnCours dialog;
    dialog.List()->resize(400, 5 * CListeTache::CardPitch);
    // Below the third card.
    clickList(dialog, 3 * CListeTache::CardPitch + 20);
    EXPECT_EQ(dialog.List()->ClickedId(), -1);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    for (int id : ids)
        EXPECT_EQ(endOf(id), 0) << id;

    clickList(dialog, CListeTache::CardPitch + 20);
    EXPECT_EQ(dialog.List()->ClickedId(), dialog.List()->Cards()[1].id);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    int ended = 0;
    for (int id : ids) {
        if (id == dialog.List()->ClickedId())
            EXPECT_EQ(endOf(id), at(Today, 10, 0));
        else
            EXPECT_EQ(endOf(id), 0);
        ended += endOf(id) != 0;
    }
    EXPECT_EQ(ended, 1);
}

TEST_F(CDlgListEnCoursTest, AFailureStopsTheRoundAndARetryLeavesWhatEndedAlone)
{
    CDlgListEnCours dialog;
    const std::vector<tRunningCard> cards = dialog.List()->Cards();
    ASSERT_EQ(cards.size(), 3u);
    // The second entry of the list cannot be written.
    CBdD().Execute(QStringLiteral("create trigger refuse before update on Taches when old.Id=%1 "
                                  "begin select raise(abort, 'refused'); end")
                       .arg(cards[1].id));
    MessageBoxAnswers boxes;
    boxes.AnswerNotices();
    click(dialog, CDlgListEnCours::IdEndAll);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
    EXPECT_EQ(boxes.AskedBoxes()[0].text, Platform::Texts::get(226));
    EXPECT_EQ(boxes.AskedBoxes()[0].caption, Platform::Texts::get(173));
    // One write for all: nothing ended, and the list still shows every one.
    for (const tRunningCard &card : cards)
        EXPECT_EQ(endOf(card.id), 0) << card.id;
    EXPECT_EQ(dialog.List()->Cards().size(), 3u);

    // A click on the first card ends it alone.
    dialog.List()->resize(400, 5 * CListeTache::CardPitch);
    clickList(dialog, 10);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(endOf(cards[0].id), at(Today, 10, 0));
    EXPECT_EQ(endOf(cards[1].id), 0);

    // Later, with the file writable again, the rest ends; the first keeps its end.
    CBdD().Execute(u"drop trigger refuse");
    Platform::Clock::setFixedNow(at(Today, 10, 20));
    dialog.setResult(0);
    dialog.List()->Reload();
    ASSERT_EQ(dialog.List()->Cards().size(), 2u);
    click(dialog, CDlgListEnCours::IdEndAll);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(endOf(cards[0].id), at(Today, 10, 0));
    EXPECT_EQ(endOf(cards[1].id), at(Today, 10, 20));
    EXPECT_EQ(endOf(cards[2].id), at(Today, 10, 20));
}

TEST_F(CDlgListEnCoursTest, AnEntryEndedMeanwhileKeepsItsEnd)
{
    CDlgListEnCours dialog;
    dialog.List()->resize(400, 5 * CListeTache::CardPitch);
    const int first = dialog.List()->Cards()[0].id;
    const int second = dialog.List()->Cards()[1].id;
    // The tray ends two of them while the list is open.
    for (int id : {first, second})
        CBdD().Execute(QStringLiteral("update Taches set Fin=%1 where Id=%2").arg(at(Today, 9, 45)).arg(id));
    clickList(dialog, 10);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(endOf(first), at(Today, 9, 45));

    CDlgListEnCours again;
    for (int id : {first, second})
        CBdD().Execute(QStringLiteral("update Taches set Fin=0 where Id=%1").arg(id));
    again.List()->Reload();
    CBdD().Execute(QStringLiteral("update Taches set Fin=%1 where Id=%2").arg(at(Today, 8, 40)).arg(second));
    click(again, CDlgListEnCours::IdEndAll);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(endOf(second), at(Today, 8, 40));
    // The first then gives way to it, as its time counted while it ran on
    // alone: two live rows never cover the same time once stopped.
    EXPECT_EQ(liveEntries(), span(at(Today, 8, 0), at(Today, 8, 30)) + u' ' + span(at(Today, 8, 30), at(Today, 8, 40))
                                 + u' ' + span(at(Today, 8, 40), at(Today, 10, 0)) + u' '
                                 + span(at(Today, 9, 0), at(Today, 10, 0)));
}

// Entries run side by side and ended together keep their time side by side,
// and each gives way to the meeting it ran into, planned ahead while they
// ran: 8:00-10:00 around 9:15-9:30, 8:30 and 9:00 likewise, all three
// running through it. One undo puts them all back running.
TEST_F(CDlgListEnCoursTest, EndingAllGivesWayToTheMeetingsButNotToEachOther)
{
    const int meeting = saveEntry(at(Today, 9, 15), at(Today, 9, 30));
    CDlgListEnCours dialog;
    ASSERT_EQ(dialog.List()->Cards().size(), 3u);
    history.Reset();
    click(dialog, CDlgListEnCours::IdEndAll);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (int id : ids)
        EXPECT_EQ(endOf(id), at(Today, 9, 15)) << id;
    EXPECT_EQ(endOf(meeting), at(Today, 9, 30));
    EXPECT_EQ(liveEntries(), span(at(Today, 8, 0), at(Today, 9, 15)) + u' ' + span(at(Today, 8, 30), at(Today, 9, 15))
                                 + u' ' + span(at(Today, 9, 0), at(Today, 9, 15)) + u' '
                                 + span(at(Today, 9, 15), at(Today, 9, 30)) + u' '
                                 + span(at(Today, 9, 30), at(Today, 10, 0)) + u' '
                                 + span(at(Today, 9, 30), at(Today, 10, 0)) + u' '
                                 + span(at(Today, 9, 30), at(Today, 10, 0)));
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_FALSE(history.CanUndo());
    for (int id : ids)
        EXPECT_EQ(endOf(id), 0) << id;
    EXPECT_EQ(liveEntries(), QStringLiteral("%1-0 %2-0 %3-0 %4")
                                 .arg(at(Today, 8, 0))
                                 .arg(at(Today, 8, 30))
                                 .arg(at(Today, 9, 0))
                                 .arg(span(at(Today, 9, 15), at(Today, 9, 30))));
}

TEST_F(CDlgListEnCoursTest, CancelEndsNothingAndEveryControlHasItsText)
{
    CTranslationStore store;
    CDlgListEnCours dialog;
    EXPECT_EQ(ControlsWithoutText(&dialog, store, CDlgListEnCours::DialogId), QList<int>());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirmation"));
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    click(dialog, CDlgListEnCours::IdCancel);
    for (int id : ids)
        EXPECT_EQ(endOf(id), 0) << id;

    DialogAnswers<CDlgListEnCours> answers;
    answers.Push([](CDlgListEnCours &d) {
        click(d, CDlgListEnCours::IdEndAll);
        return d.result();
    });
    CDlgListEnCours seamed;
    EXPECT_EQ(seamed.exec(), QDialog::Accepted);
    for (int id : ids)
        EXPECT_EQ(endOf(id), at(Today, 10, 0)) << id;
}

// With one of the running entries unable to end now, "Terminer toutes les
// tâches" ends none of them: nothing is written, the user is told which
// entry and why, and the list keeps every card, that one's too. Its start
// lies after now (a clock set back, a device's clock ahead), or is no time
// at all (a damaged row from a peer's file), never spread over the history.
// A click on another card still ends that entry alone.
TEST_F(CDlgListEnCoursTest, EndingAllWithOneThatCannotEndNowEndsNoneAndSaysWhich)
{
    const qint64 later = at(Today, 11, 0);
    const struct
    {
        const char *what;
        QString start; // the third entry's start, as SQL
        QString told;
    } cases[] = {
        {"a start after now", QString::number(later),
         QStringLiteral("La tâche « Tablette » commence plus tard, le %1 à 11:00\u00A0: elle ne peut pas s'arrêter "
                        "maintenant, et aucune tâche n'a été arrêtée.\nVérifiez l'heure de l'ordinateur, ou ouvrez "
                        "la tâche pour corriger son début.")
             .arg(QLocale().toString(Today, QLocale::ShortFormat))},
        {"no start", QStringLiteral("NULL"),
         QStringLiteral("La tâche « Tablette » a une heure de début illisible\u00A0: aucune tâche n'a été arrêtée.\n"
                        "Ouvrez-la (double-clic dans le calendrier) pour lui donner une heure de début, puis "
                        "arrêtez-la.")},
        {"a start of 0", QStringLiteral("0"), {}},
        {"a start written as text", QStringLiteral("'09:00'"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CBdD().Execute(QStringLiteral("update Taches set Fin=0, Debut=%1, Title='Tablette' where Id=%2")
                           .arg(c.start)
                           .arg(ids[2]));
        CBdD().Execute(QStringLiteral("update Taches set Fin=0 where Id<>%1").arg(ids[2]));
        const QString before = liveEntries();
        const int rows = CBdD().Query(u"select count(*) from Taches")->GetFirstInt();
        history.Reset();
        CDlgListEnCours dialog;
        ASSERT_EQ(dialog.List()->Cards().size(), 3u);
        MessageBoxAnswers boxes;
        boxes.AnswerNotices();
        click(dialog, CDlgListEnCours::IdEndAll);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(boxes.AskedBoxes().size(), 1u);
        if (!c.told.isEmpty()) {
            EXPECT_EQ(boxes.AskedBoxes()[0].text, c.told);
        } else {
            EXPECT_TRUE(boxes.AskedBoxes()[0].text.startsWith(QStringLiteral("La tâche « Tablette » a une heure de "
                                                                             "début illisible")))
                << boxes.AskedBoxes()[0].text.toStdString();
        }
        EXPECT_EQ(liveEntries(), before);
        EXPECT_EQ(CBdD().Query(u"select count(*) from Taches")->GetFirstInt(), rows);
        EXPECT_FALSE(history.CanUndo());
        EXPECT_EQ(dialog.List()->Cards().size(), 3u);

        // The card of an entry that can end ends it alone.
        dialog.List()->resize(400, 5 * CListeTache::CardPitch);
        int sound = -1;
        for (size_t i = 0; i < dialog.List()->Cards().size(); ++i) {
            if (dialog.List()->Cards()[i].id == ids[0])
                sound = int(i);
        }
        ASSERT_NE(sound, -1);
        clickList(dialog, sound * CListeTache::CardPitch + 10);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(endOf(ids[0]), at(Today, 10, 0));
        EXPECT_EQ(endOf(ids[1]), 0);
        EXPECT_EQ(endOf(ids[2]), 0);
        EXPECT_EQ(CBdD().Query(QStringLiteral("select quote(Debut) from Taches where Id=%1").arg(ids[2]))->GetCell(0, 0),
                  c.start);
    }
}
