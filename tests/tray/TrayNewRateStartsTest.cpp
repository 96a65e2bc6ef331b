// After "Créer un nouveau taux" in the main program, the tray's starts that
// copy a past entry's rate book the rate made in its place, through the
// real tray window: a recent combination (its list and its menu), Reprendre
// (the task button and the menu) and the copy a wake restarts.
#include "TrayWindowFixture.h"

#include "tElement.h"

namespace {

class TrayNewRateStartsTest : public TrayWindowFixture
{
protected:
    void SetUp() override
    {
        TrayWindowFixture::SetUp();
        {
            CBdD db(path);
            ASSERT_TRUE(db.IsOpen());
            ASSERT_EQ(db.Execute(u"insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                                 u"(5,'Conseil',90,0,1,1)"),
                      0);
            ASSERT_EQ(db.Execute(u"update Favoris set IdTauxHoraire=5 where Id=2"), 0);
        }
        // This morning's work on Conseil: the recent combination, the task
        // in hand, the entry every copy copies.
        putAtConseil(100, at(9, 0), at(10, 0));
        // At noon the main program's rate editor keeps Conseil for its
        // entries and makes a rate of 100 € for the tasks to come.
        now = at(12, 0);
        {
            CBdD db(path);
            tElement rate;
            rate.Nom = QStringLiteral("Conseil");
            rate.Valeur = 100.0f;
            ASSERT_TRUE(db.SaveSuccessorRate(5, rate));
            made = rate.Id;
        }
        ASSERT_GT(made, 0);
        ASSERT_NE(made, 5);
        now = at(18, 0);
    }

    void putAtConseil(int id, qint64 start, qint64 end) const
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,"
                                            "IdTauxHoraire,Date_Modif,Origine_Modif,Deleted,Title,Notes) values "
                                            "(%1,%2,%3,32,-1,0,5,%4,1,0,'Revue','')")
                                 .arg(id)
                                 .arg(start)
                                 .arg(end)
                                 .arg(end != 0 ? end : start)),
                  0);
        ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(now)), 0);
    }
    // The pop-up menu's sub-menu `key`, the menu shown first.
    QMenu *popup(int key)
    {
        window->ShowPopupMenu(QPoint(0, 0));
        for (QAction *action : menuItems()) {
            int found = 0;
            if (action->menu() && WidgetIds::PopupKey(action->menu(), found) && found == key)
                return action->menu();
        }
        return nullptr;
    }

    int made = -1;
};

} // namespace

TEST_F(TrayNewRateStartsTest, EveryStartThatCopiesAPastEntrysRateTakesTheRateMadeInItsPlace)
{
    const struct
    {
        const char *name;
        std::function<void()> start;
    } cases[] = {
        {"a recent combination from the history list",
         [this] {
             window->Tabs()->setCurrentIndex(1);
             COwnerDrawListBox *history = window->HistoryList();
             ASSERT_EQ(history->Model().RowCount(), 1);
             QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, history->RowRect(0).center());
         }},
        {"a recent combination from the menu",
         [this] {
             QMenu *recent = popup(HistoryPopup);
             ASSERT_NE(recent, nullptr);
             ASSERT_EQ(recent->actions().size(), 1);
             recent->actions().front()->trigger();
         }},
        {"Reprendre from the task button", [this] { QTest::mouseClick(window->TaskButton(), Qt::LeftButton); }},
        {"Reprendre from the menu",
         [this] {
             window->ShowPopupMenu(QPoint(0, 0));
             ASSERT_NE(menuItem(Resume), nullptr);
             menuItem(Resume)->trigger();
         }},
        {"the copy a wake restarts after a long sleep",
         [this] {
             // A review run through the change, stopped by the sleep.
             putAtConseil(99, at(11, 0), 0);
             app->Settings().actionOnRestart = 1;
             window->OnSuspend();
             ASSERT_EQ(cell(QStringLiteral("select Fin from Taches where Id=99")), QString::number(now));
             now += 360;
             window->OnResume();
         }},
        // The favourite names its rate; the change moved it to the new one.
        {"a favourite, which names the new rate",
         [this] {
             COwnerDrawListBox *list = window->FavouritesList();
             ASSERT_EQ(list->Model().RowCount(), 1);
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(0).center());
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        now = at(18, 0);
        MessageBoxAnswers answers;
        start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
        window->resize(320, 700);
        c.start();
        EXPECT_TRUE(answers.AskedBoxes().empty()) << answers.AskedBoxes().front().text.toStdString();
        EXPECT_EQ(cell(QStringLiteral("select count(*)||' '||IdTauxHoraire from Taches where Fin=0 and Deleted=0 "
                                      "and Debut=%1")
                           .arg(now)),
                  QStringLiteral("1 %1").arg(made));
        // The entries worked before keep the rate they were billed at.
        EXPECT_EQ(cell(QStringLiteral("select group_concat(IdTauxHoraire) from Taches where Id in (99,100)")),
                  cell(QStringLiteral("select group_concat(5) from Taches where Id in (99,100)")));
        window = nullptr;
        app.reset();
        CAppData::Clear();
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(u"delete from Taches where Id<>100"), 0);
    }
}

// The rate made in place of Conseil is no longer one to book: deleted
// since, or gone with a whole copy and its id given to the next rate made
// ("Interne bis", 0 €). The tray's starts that copy Conseil then book
// Conseil, live, in silence, as the main program does.
TEST_F(TrayNewRateStartsTest, ARateMadeInPlaceAndNoLongerBookableLeavesTheKeptOneStanding)
{
    const struct
    {
        const char *name;
        std::function<void()> change;
    } changes[] = {
        {"the new rate deleted", [this] { ASSERT_TRUE(CBdD(path).DeleteRate(made)); }},
        {"a rate made later under its id",
         [this] {
             CBdD db(path);
             ASSERT_EQ(db.Execute(QStringLiteral("delete from TauxHoraire where Id=%1").arg(made)), 0);
             ASSERT_EQ(db.Execute(QStringLiteral("update NextRowId set Pc=%1 where Name='TauxHoraire'").arg(made)), 0);
             tElement interne;
             interne.Nom = QStringLiteral("Interne bis");
             ASSERT_TRUE(db.SaveRate(interne));
             ASSERT_EQ(interne.Id, made);
         }},
    };
    const std::function<void()> starts[] = {
        [this] {
            window->ShowPopupMenu(QPoint(0, 0));
            ASSERT_NE(menuItem(Resume), nullptr);
            menuItem(Resume)->trigger();
        },
        [this] {
            QMenu *recent = popup(HistoryPopup);
            ASSERT_NE(recent, nullptr);
            ASSERT_EQ(recent->actions().size(), 1);
            recent->actions().front()->trigger();
        },
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        for (const auto &startOne : starts) {
            MessageBoxAnswers answers;
            start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
            window->resize(320, 700);
            startOne();
            EXPECT_TRUE(answers.AskedBoxes().empty()) << answers.AskedBoxes().front().text.toStdString();
            EXPECT_EQ(cell(QStringLiteral("select count(*)||' '||IdTauxHoraire from Taches where Fin=0 and "
                                          "Deleted=0 and Debut=%1")
                               .arg(now)),
                      QStringLiteral("1 5"));
            window = nullptr;
            app.reset();
            CAppData::Clear();
            SQLite::CmyDataBase db;
            ASSERT_EQ(db.Open(path), 0);
            ASSERT_EQ(db.Execute(u"delete from Taches where Id<>100"), 0);
        }
        // Back to the rate made in place of Conseil, live.
        CBdD db(path);
        ASSERT_EQ(db.Execute(QStringLiteral("delete from TauxHoraire where Id=%1").arg(made)), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) "
                                            "values (%1,'Conseil',100,0,1,1)")
                                 .arg(made)),
                  0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Infos (Name, Value) select 'RateSuccession', '5;%1;%2' "
                                            "where not exists (select 1 from Infos where Name='RateSuccession')")
                                 .arg(made)
                                 .arg(at(12, 0))),
                  0);
    }
}
