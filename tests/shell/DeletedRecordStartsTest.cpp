// A favourite or a recent combination that names a deleted project,
// activity or rate starts nothing in the main program: the start is refused
// with a message that names what was deleted, nothing is written, and the
// message of a favourite offers to edit it. The task pane shows such a
// favourite and such a combination with the deleted record marked.
#include "PaneFixture.h"

#include "CAnnulation.h"
#include "CPaneTask.h"
#include "CProjectStore.h"
#include "CViewTree.h"
#include "Clock.h"

#include <QTest>

namespace {

class DeletedRecordStartsTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        Platform::Clock::setFixedNow(Now);
        audit = saveProject(QStringLiteral("Audit informatique"));
        alpha = saveProject(QStringLiteral("Alpha"));
        dev = saveActivity(QStringLiteral("Dev"));
        travel = saveActivity(QStringLiteral("Déplacement"));
        conseil = saveRate(QStringLiteral("Conseil"));
        {
            CBdD db;
            ASSERT_EQ(db.AddFavorite(-1, audit, dev, -1, QStringLiteral("Réunion"), &meeting), CBdD::FavoriteDone);
            ASSERT_EQ(db.AddFavorite(-1, alpha, dev, conseil, QString(), &untitled), CBdD::FavoriteDone);
            ASSERT_EQ(db.Execute(QStringLiteral("update Favoris set Ordre=7")), 0);
            // Last week's trip: a recent combination.
            ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,"
                                                "Facture,Deleted,Title,Notes,Date_Modif,Origine_Modif) values "
                                                "(101,%1,%2,%3,%4,-1,0,0,'','',0,2)")
                                     .arg(Now - 7 * 86400)
                                     .arg(Now - 7 * 86400 + 3600)
                                     .arg(alpha)
                                     .arg(travel)),
                      0);
            ASSERT_TRUE(db.DeleteProject(audit));
            ASSERT_TRUE(db.DeleteActivity(travel));
            ASSERT_TRUE(db.DeleteRate(conseil));
        }
        reloadStore();
        CBdD().LoadRates(nullptr, nullptr);
        CBdD().LoadHistory();
        app->Annulation().Reset();
        app->Windows().editFavorite = [this](int id) {
            edited << id;
            return false;
        };
        app->Windows().entryDialog = [this](tTacheFull &, const tTacheFull *) {
            ++entryDialogs;
            return false;
        };
        clearBoxes();
    }
    void TearDown() override
    {
        pane.reset();
        PaneFixture::TearDown();
    }
    // What was written since the set-up: the entries, and each favourite's
    // order.
    static QString written()
    {
        return cell(QStringLiteral("select (select count(*) from Taches) || ' ' || "
                                   "(select group_concat(Ordre) from Favoris)"));
    }

    static constexpr qint64 Now = 1709629200; // Tuesday 5 March 2024, 10:00 in Paris
    int audit = -1, alpha = -1, dev = -1, travel = -1, conseil = -1;
    int meeting = -1, untitled = -1;
    QList<int> edited;
    int entryDialogs = 0;
    std::unique_ptr<CPaneTask> pane;
};

} // namespace

// A favourite of the deleted project "Audit informatique", started from the
// main window, with and without the entry dialog: refused with the message,
// nothing written; "Modifier le favori" opens its editor.
TEST_F(DeletedRecordStartsTest, AFavouriteOfADeletedProjectIsRefusedWithItsNameAndOffersItsEditor)
{
    const QString before = written();
    const QString message = QStringLiteral(
        "Le favori « Réunion » ne peut pas démarrer de tâche\u00A0: il nomme un enregistrement supprimé.\n\n"
        "Le projet « Audit informatique » a été supprimé.\n\n"
        "Voulez-vous modifier ce favori pour lui choisir un projet, une activité et un taux horaire en service\u00A0?");
    struct Case
    {
        const char *name;
        bool withDialog;
        int answer;
        QList<int> edited;
    };
    const Case cases[] = {
        {"Annuler", false, MessageBoxAnswer::Custom1 + 1, {}},
        {"Escape", false, MessageBoxAnswer::Cancel, {}},
        {"Modifier le favori", false, MessageBoxAnswer::Custom1, {meeting}},
        {"with the entry dialog (Shift)", true, MessageBoxAnswer::Custom1, {meeting}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        edited.clear();
        clearBoxes();
        answers->Push(c.answer);
        EXPECT_FALSE(app->StartFavoriteOrRecent(meeting, true, c.withDialog));
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, message);
        EXPECT_EQ(boxes()[0].caption, QStringLiteral("Information"));
        EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconExclamation);
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(entryDialogs, 0);
        EXPECT_EQ(written(), before);
        EXPECT_FALSE(app->Annulation().CanUndo());
    }

    // Once the favourite names a live project again, it starts.
    {
        CBdD db;
        ASSERT_EQ(db.AddFavorite(meeting, alpha, dev, -1, QStringLiteral("Réunion")), CBdD::FavoriteDone);
    }
    clearBoxes();
    EXPECT_TRUE(app->StartFavoriteOrRecent(meeting, true, false));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(cell(QStringLiteral("select IdProjet || ' ' || Debut || ' ' || Fin from Taches where Id<>101")),
              QStringLiteral("%1 %2 0").arg(alpha).arg(Now));
}

// An untitled favourite is named as the lists name it; a recent
// combination tells what it names that was deleted and offers no editor.
TEST_F(DeletedRecordStartsTest, AnUntitledFavouriteAndARecentCombinationNameWhatWasDeleted)
{
    const QString before = written();
    answers->Push(MessageBoxAnswer::Custom1 + 1);
    EXPECT_FALSE(app->StartFavoriteOrRecent(untitled, true, false));
    answers->Push(MessageBoxAnswer::Ok);
    int project = -1, activity = -1, rate = -1;
    ASSERT_TRUE(app->ProjectStore().GetHistoryEntry(0, project, activity, rate));
    ASSERT_EQ(activity, travel);
    EXPECT_FALSE(app->StartFavoriteOrRecent(0, false, false));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes()[0].text.startsWith(QStringLiteral("Le favori « Alpha - Dev » ne peut pas démarrer")))
        << boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes()[0].text.contains(QStringLiteral("\n\nLe taux horaire « Conseil » a été supprimé.\n\n")))
        << boxes()[0].text.toStdString();
    EXPECT_EQ(boxes()[1].text,
              QStringLiteral("Cette tâche récente ne peut pas démarrer\u00A0: elle nomme un enregistrement supprimé.\n\n"
                             "L'activité « Déplacement » a été supprimée.\n\n"
                             "Pour reprendre ce travail, choisissez un projet, une activité et un taux horaire en "
                             "service, par exemple avec « Ajouter une tâche »."));
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(written(), before);
}

// The task pane shows the deleted records marked, and a double click on
// such an item asks and starts nothing.
TEST_F(DeletedRecordStartsTest, TheTaskPaneShowsThemMarkedAndADoubleClickStartsNothing)
{
    pane = std::make_unique<CPaneTask>(*app);
    pane->resize(320, 420);
    pane->show();
    QStringList favourites;
    for (int i = 0; i < pane->FavoritesRoot()->childCount(); ++i)
        favourites << pane->FavoritesRoot()->child(i)->text(0);
    EXPECT_EQ(favourites, (QStringList{"Alpha - Dev - Conseil (taux supprimé)",
                                       "Réunion - Audit informatique (projet supprimé)"}));
    ASSERT_EQ(pane->HistoryRoot()->childCount(), 1);
    EXPECT_EQ(pane->HistoryRoot()->child(0)->text(0), QStringLiteral("Alpha - Déplacement (activité supprimée)"));

    const QString before = written();
    for (QTreeWidgetItem *item : {pane->FavoritesRoot()->child(1), pane->HistoryRoot()->child(0)}) {
        clearBoxes();
        answers->Push(MessageBoxAnswer::Custom1 + 1);
        pane->Tree()->scrollToItem(item);
        const QPoint point = pane->Tree()->visualItemRect(item).center();
        QTest::mouseClick(pane->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(pane->Tree()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(boxes().size(), 1u) << item->text(0).toStdString();
    }
    EXPECT_EQ(written(), before);
    // The pane was refreshed after each try, as after any start.
    EXPECT_EQ(pane->FavoritesRoot()->childCount(), 2);
}

// "Modifier le favori" from a refusal: once the editor stored the
// favourite and it names live records, the start asked for goes on at
// once; while it still names a deleted one, the refusal comes again.
TEST_F(DeletedRecordStartsTest, AFavouriteEditedFromItsRefusalStartsAtOnce)
{
    app->Windows().editFavorite = [this](int id) {
        edited << id;
        CBdD db;
        // The first edit gives a live project and keeps the title; a second
        // one would not be asked for.
        return db.AddFavorite(id, alpha, dev, -1, QStringLiteral("Réunion")) == CBdD::FavoriteDone;
    };
    answers->Push(MessageBoxAnswer::Custom1);
    EXPECT_TRUE(app->StartFavoriteOrRecent(meeting, true, false));
    EXPECT_EQ(edited, QList<int>{meeting});
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(cell(QStringLiteral("select IdProjet||' '||IdActivite||' '||Title||' '||Fin from Taches where Id<>101")),
              QStringLiteral("%1 %2 Réunion 0").arg(alpha).arg(dev));
    // The favourite's order moved with the start, in the same write.
    EXPECT_EQ(cell(QStringLiteral("select Ordre from Favoris where Id=%1").arg(meeting)), QString::number(Now));

    // An edit that leaves a deleted record is refused again, and Annuler
    // ends it.
    app->Windows().editFavorite = [this](int id) {
        edited << id;
        return true;
    };
    edited.clear();
    clearBoxes();
    const QString before = written();
    answers->Push(MessageBoxAnswer::Custom1);
    answers->Push(MessageBoxAnswer::Custom1 + 1);
    EXPECT_FALSE(app->StartFavoriteOrRecent(untitled, true, false));
    EXPECT_EQ(edited, QList<int>{untitled});
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(written(), before);
}
