// A favourite, a recent combination or the entry last worked that names a
// deleted project, activity or rate starts nothing from the tray, through
// the real tray window: the start is refused with a message that names the
// deleted records, nothing is written, and a favourite's message offers to
// start Zarvo, where its editor is. The lists, their tips and the pop-up
// menu show such records marked as deleted.
#include "TrayWindowFixture.h"

namespace {

class TrayDeletedRecordStartsTest : public TrayWindowFixture
{
protected:
    void SetUp() override
    {
        TrayWindowFixture::SetUp();
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        for (const char16_t *sql : {
                 u"insert into Projets (Id,Nom,Parent,Deleted,Date_Modif,Origine_Modif) values (33,'Audit',-1,1,1,1)",
                 u"insert into Activites (Id,Nom,Deleted,Date_Modif,Origine_Modif) values (30,'Dev',0,1,1)",
                 u"insert into Activites (Id,Nom,Deleted,Date_Modif,Origine_Modif) values (31,'Déplacement',1,1,1)",
                 u"insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,Origine_Modif) values "
                 u"(6,'Conseil',90,1,1,1)",
                 // By last use: a deleted project, a deleted activity, a
                 // deleted rate, a project no row has any more, then the
                 // live favourite of the fixture ("Réunion", 5).
                 u"insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,Origine_Modif,"
                 u"Deleted,Title) values (4,33,30,-1,9,1,1,0,'Réunion audit')",
                 u"insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,Origine_Modif,"
                 u"Deleted,Title) values (5,32,31,-1,8,1,1,0,'')",
                 u"insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,Origine_Modif,"
                 u"Deleted,Title) values (6,32,30,6,7,1,1,0,'')",
                 u"insert into Favoris (Id,IdProject,IdActivite,IdTauxHoraire,Ordre,Date_Modif,Origine_Modif,"
                 u"Deleted,Title) values (7,999,-1,-1,6,1,1,0,'')",
             })
            ASSERT_EQ(db.Execute(sql), 0) << QString::fromUtf16(sql).toStdString();
        // This morning's trip: the recent combination and the entry last
        // worked, on the activity deleted since.
        putTrip(100, at(9, 0), at(10, 0));
    }

    void putTrip(int id, qint64 start, qint64 end) const
    {
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(path), 0);
        ASSERT_EQ(db.Execute(QStringLiteral("insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,Facture,"
                                            "IdTauxHoraire,Date_Modif,Origine_Modif,Deleted,Title,Notes) values "
                                            "(%1,%2,%3,32,31,0,-1,%4,1,0,'','')")
                                 .arg(id)
                                 .arg(start)
                                 .arg(end)
                                 .arg(end != 0 ? end : start)),
                  0);
        ASSERT_EQ(db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(now)), 0);
    }
    // What a start could have written: the entries and each favourite's
    // order.
    QString written() const
    {
        return cell(QStringLiteral("select (select group_concat(Id||'/'||Fin) from Taches) || ' ' || "
                                   "(select group_concat(Ordre) from Favoris)"));
    }
    void startShown(int sorting = 0)
    {
        settings.setInt(u"Tray", u"Favoris", u"Sorting", sorting);
        start(true, {QStringLiteral("ZarvoTray"), QStringLiteral("-v")});
        window->resize(360, 900);
    }
    void restart()
    {
        window = nullptr;
        app.reset();
        CAppData::Clear();
    }
    static void click(COwnerDrawListBox *list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(row).center());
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
    // The texts of a menu's commands, the sub-menus' in place, "[+]" before
    // a sub-menu's title.
    static QStringList texts(QMenu *menu)
    {
        QStringList out;
        for (QAction *action : menu->actions()) {
            if (action->menu()) {
                out << QStringLiteral("[+] ") + action->text();
                out << texts(action->menu());
            } else {
                out << action->text();
            }
        }
        return out;
    }
    // The values a flat row painted: after each label and its colon.
    static QStringList values(const QStringList &painted)
    {
        QStringList out;
        for (qsizetype i = 2; i < painted.size(); i += 3)
            out << painted[i];
        return out;
    }
    static QStringList buttons(const MessageBoxAnswers::Asked &box)
    {
        QStringList out;
        for (const MessageBoxButton &button : box.buttons)
            out << button.caption;
        return out;
    }

    static inline const QString Zarvo = QStringLiteral("/Zarvo");
};

} // namespace

// A favourite of the deleted project "Audit", clicked in the list or chosen
// in the menu: refused with the message that names it, nothing written;
// "Démarrer Zarvo" starts the main program, where the favourite's editor
// is; without the main program beside the tray the message only informs.
TEST_F(TrayDeletedRecordStartsTest, AFavouriteOfADeletedProjectIsRefusedAndOffersToStartZarvo)
{
    const QString refused =
        QStringLiteral("Le favori « Réunion audit » ne peut pas démarrer de tâche\u00A0: il nomme un enregistrement "
                       "supprimé.\n\nLe projet « Audit » a été supprimé.");
    const QString question = QStringLiteral(
        "\n\nVoulez-vous démarrer Zarvo pour modifier ce favori et lui choisir un projet, une activité et un taux "
        "horaire en service\u00A0?");
    const struct
    {
        const char *name;
        bool zarvoBeside;
        bool fromMenu;
        int answer;
        bool startsZarvo;
    } cases[] = {
        {"the list, Annuler", true, false, MessageBoxAnswer::Custom1 + 1, false},
        {"the list, Escape", true, false, MessageBoxAnswer::Cancel, false},
        {"the list, Démarrer Zarvo", true, false, MessageBoxAnswer::Custom1, true},
        {"the menu, Démarrer Zarvo", true, true, MessageBoxAnswer::Custom1, true},
        {"the list, without Zarvo beside", false, false, MessageBoxAnswer::Ok, false},
    };
    const QString before = written();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.zarvoBeside)
            ASSERT_TRUE(QFile::exists(TestFolders::root() + Zarvo) || QFile::copy(path, TestFolders::root() + Zarvo));
        else
            QFile::remove(TestFolders::root() + Zarvo);
        started.clear();
        startShown();
        MessageBoxAnswers answers;
        answers.Push(c.answer);
        if (c.fromMenu) {
            QMenu *favourites = popup(FavouritesPopup);
            ASSERT_NE(favourites, nullptr);
            ASSERT_FALSE(favourites->actions().isEmpty());
            favourites->actions().front()->trigger();
        } else {
            ASSERT_EQ(window->FavouritesList()->Model().RowItem(0).Id, 4);
            click(window->FavouritesList(), 0);
        }
        ASSERT_EQ(answers.AskedBoxes().size(), 1u);
        const MessageBoxAnswers::Asked &box = answers.AskedBoxes().front();
        EXPECT_EQ(box.text, c.zarvoBeside ? refused + question : refused);
        EXPECT_EQ(box.caption, QStringLiteral("Zarvo"));
        EXPECT_EQ(buttons(box),
                  c.zarvoBeside ? QStringList({QStringLiteral("Démarrer Zarvo"), QStringLiteral("Annuler")})
                                : QStringList{QStringLiteral("OK")});
        EXPECT_EQ(started, c.startsZarvo ? QStringList{TestFolders::root() + Zarvo} : QStringList());
        EXPECT_EQ(written(), before);
        EXPECT_TRUE(window->isVisible()) << "nothing started: the window stays";
        restart();
    }
}

// Each favourite names what was deleted by its name, an untitled one by
// its project and activity as the lists show them.
TEST_F(TrayDeletedRecordStartsTest, EachRefusedFavouriteIsNamedWithWhatItNamesThatWasDeleted)
{
    const struct
    {
        int row;
        QString first;
        QString sentences;
    } cases[] = {
        {1, QStringLiteral("Le favori « Client - Déplacement (activité supprimée) » ne peut pas démarrer de tâche"),
         QStringLiteral("L'activité « Déplacement » a été supprimée.")},
        {2, QStringLiteral("Le favori « Client - Dev » ne peut pas démarrer de tâche"),
         QStringLiteral("Le taux horaire « Conseil » a été supprimé.")},
        {3, QStringLiteral("Le favori « (projet supprimé) » ne peut pas démarrer de tâche"),
         QStringLiteral("Son projet a été supprimé.")},
    };
    startShown();
    const QString before = written();
    MessageBoxAnswers answers;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        answers.Push(MessageBoxAnswer::Ok);
        click(window->FavouritesList(), c.row);
    }
    ASSERT_EQ(answers.AskedBoxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QStringList paragraphs = answers.AskedBoxes()[i].text.split(QStringLiteral("\n\n"));
        ASSERT_EQ(paragraphs.size(), 2) << answers.AskedBoxes()[i].text.toStdString();
        EXPECT_TRUE(paragraphs[0].startsWith(cases[i].first)) << paragraphs[0].toStdString();
        EXPECT_EQ(paragraphs[1], cases[i].sentences);
    }
    EXPECT_EQ(written(), before);

    // The live favourite still starts.
    click(window->FavouritesList(), 4);
    EXPECT_EQ(cell(QStringLiteral("select IdProjet||'/'||Title from Taches where Fin=0")), QStringLiteral("32/Réunion"));
}

// The recent combination and Reprendre copy this morning's trip, on the
// activity deleted since; a long sleep's wake would restart a copy of a
// trip that ran up to it. Each is refused with its message, nothing
// written.
TEST_F(TrayDeletedRecordStartsTest, ACopyOfAnEntryOnADeletedActivityStartsNothing)
{
    const QString sentence = QStringLiteral("\n\nL'activité « Déplacement » a été supprimée.");
    const QString advice = QStringLiteral("\n\nPour reprendre ce travail, choisissez un projet, une activité et un taux "
                                          "horaire en service avec « Nouvelle tâche ».");
    const QString recent =
        QStringLiteral("Cette tâche récente ne peut pas démarrer\u00A0: elle nomme un enregistrement supprimé.")
        + sentence + advice;
    const QString resume =
        QStringLiteral("La dernière tâche ne peut pas être reprise\u00A0: elle nomme un enregistrement supprimé.")
        + sentence + advice;
    const struct
    {
        const char *name;
        std::function<void()> act;
        QString message;
    } cases[] = {
        {"the history list",
         [this] {
             window->Tabs()->setCurrentIndex(1);
             ASSERT_EQ(window->HistoryList()->Model().RowCount(), 1);
             click(window->HistoryList(), 0);
         },
         recent},
        {"the history menu",
         [this] {
             QMenu *history = popup(HistoryPopup);
             ASSERT_NE(history, nullptr);
             ASSERT_EQ(history->actions().size(), 1);
             history->actions().front()->trigger();
         },
         recent},
        {"Reprendre on the task button", [this] { QTest::mouseClick(window->TaskButton(), Qt::LeftButton); }, resume},
        {"Reprendre in the menu",
         [this] {
             window->ShowPopupMenu(QPoint(0, 0));
             ASSERT_NE(menuItem(Resume), nullptr);
             menuItem(Resume)->trigger();
         },
         resume},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startShown();
        const QString before = written();
        MessageBoxAnswers answers;
        answers.Push(MessageBoxAnswer::Ok);
        c.act();
        ASSERT_EQ(answers.AskedBoxes().size(), 1u);
        EXPECT_EQ(answers.AskedBoxes().front().text, c.message);
        EXPECT_EQ(buttons(answers.AskedBoxes().front()), QStringList{QStringLiteral("OK")});
        EXPECT_EQ(written(), before);
        restart();
    }

    // The trip runs up to a long sleep; at the wake, "Redémarrer la tâche
    // suspendue" would copy it: the copy is refused, said once, and the
    // record is done with (the next poll says nothing more).
    putTrip(101, at(17, 0), 0);
    start();
    app->Settings().actionOnRestart = 1;
    window->OnSuspend();
    const qint64 slept = now;
    ASSERT_EQ(cell(QStringLiteral("select Fin from Taches where Id=101")), QString::number(slept));
    const QString before = written();
    now += 360;
    MessageBoxAnswers answers;
    answers.Push(MessageBoxAnswer::Ok);
    window->OnResume();
    now += 10;
    window->OnPollTimer();
    ASSERT_EQ(answers.AskedBoxes().size(), 1u);
    EXPECT_EQ(answers.AskedBoxes().front().text,
              QStringLiteral("La tâche arrêtée lors de la mise en veille n'a pas été redémarrée\u00A0: elle nomme un "
                             "enregistrement supprimé.")
                  + sentence);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1);
    EXPECT_FALSE(window->StandbyRetryPending());
}

// The favourites list in each order, the history list, their tips and the
// pop-up menu show each deleted record marked, a record no row has by its
// marker alone; painting and hovering read nothing.
TEST_F(TrayDeletedRecordStartsTest, TheListsTheirTipsAndTheMenuShowDeletedRecordsMarked)
{
    const QString noActivity = QStringLiteral("<Activité non définie>");
    const QString audit = QStringLiteral("Audit (projet supprimé)");
    const QString trip = QStringLiteral("Déplacement (activité supprimée)");
    const QString gone = QStringLiteral("(projet supprimé)");
    const struct
    {
        const char *name;
        int sorting;
        // Each row as painted: a flat row's values, a grouped row's texts.
        std::vector<QStringList> rows;
    } cases[] = {
        {"by last use", 0,
         {{QStringLiteral("Réunion audit"), audit, QStringLiteral("Dev")},
          {QStringLiteral("Client"), trip},
          {QStringLiteral("Client"), QStringLiteral("Dev - Conseil (taux supprimé)")},
          {gone, noActivity},
          {QStringLiteral("Réunion"), QStringLiteral("Client"), noActivity}}},
        // The projects' tree holds no deleted project: its favourites come
        // first, their project named first.
        {"grouped by projects", 1,
         {{gone + QStringLiteral(" - ") + noActivity},
          {QStringLiteral("Réunion audit"), audit + QStringLiteral(" - Dev")},
          {QStringLiteral("Client")},
          {QStringLiteral("Réunion"), noActivity},
          {QStringLiteral("Dev - Conseil (taux supprimé)")},
          {trip}}},
        // A deleted activity's header says so; its rows need not.
        {"grouped by activities", 2,
         {{noActivity},
          {gone},
          {QStringLiteral("Réunion"), QStringLiteral("Client")},
          {QStringLiteral("Dev")},
          {QStringLiteral("Réunion audit"), audit},
          {QStringLiteral("Client - Conseil (taux supprimé)")},
          {trip},
          {QStringLiteral("Client")}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startShown(c.sorting);
        COwnerDrawListBox *list = window->FavouritesList();
        list->viewport()->grab();
        ASSERT_EQ(list->Model().RowCount(), int(c.rows.size()));
        for (int row = 0; row < list->Model().RowCount(); ++row) {
            const QStringList painted = list->PaintedTexts().at(row);
            const bool flat = !list->Model().IsGroupedDisplay();
            EXPECT_EQ(flat ? values(painted) : painted, c.rows[size_t(row)]) << row;
        }
        // The deleted activity's header knows its record, whose mark a
        // narrow row keeps in view.
        if (c.sorting == 2) {
            const std::vector<tDeletedRecord> header{{DeletedName::Kind::Activity, 31, QStringLiteral("Déplacement")}};
            EXPECT_EQ(list->Model().RowNames(6, app->Store(), app->Texts()).deleted, header);
            EXPECT_TRUE(list->Model().RowNames(3, app->Store(), app->Texts()).deleted.empty()) << "Dev is live";
        }
        restart();
    }

    startShown();
    COwnerDrawListBox *list = window->FavouritesList();
    QStringList statements;
    s_statements = &statements;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    QTest::mouseMove(list->viewport(), list->RowRect(0).center());
    list->viewport()->grab();
    const QString favouriteTip = list->HoverText();
    window->Tabs()->setCurrentIndex(1);
    COwnerDrawListBox *history = window->HistoryList();
    QTest::mouseMove(history->viewport(), history->RowRect(0).center());
    history->viewport()->grab();
    const QString historyTip = history->HoverText();
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&installTrace));
    s_statements = nullptr;
    EXPECT_TRUE(statements.isEmpty()) << statements.join(u'\n').toStdString();
    // The tip says why a click starts nothing, where it would otherwise
    // invite the click.
    EXPECT_EQ(favouriteTip, QStringLiteral("Projet\u00A0: Audit (projet supprimé)\nActivité\u00A0: Dev\n"
                                           "Titre\u00A0: Réunion audit\n\nLe projet « Audit » a été supprimé."));
    EXPECT_EQ(historyTip, QStringLiteral("Projet\u00A0: Client\nActivité\u00A0: Déplacement (activité supprimée)\n\n"
                                         "L'activité « Déplacement » a été supprimée."));
    EXPECT_EQ(values(history->PaintedTexts().at(0)), (QStringList{QStringLiteral("Client"), trip}));

    QMenu *favourites = popup(FavouritesPopup);
    ASSERT_NE(favourites, nullptr);
    EXPECT_EQ(texts(favourites), (QStringList{QStringLiteral("Réunion audit - ") + audit,
                                              QStringLiteral("Client - ") + trip,
                                              QStringLiteral("Client - Conseil (taux supprimé)"), gone,
                                              QStringLiteral("Réunion")}));
    QMenu *recent = popup(HistoryPopup);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(texts(recent), QStringList{QStringLiteral("Client - ") + trip});
    restart();

    // Grouped by projects, the deleted project is named in the menu too.
    startShown(1);
    favourites = popup(FavouritesPopup);
    ASSERT_NE(favourites, nullptr);
    EXPECT_EQ(texts(favourites), (QStringList{gone, QStringLiteral("Réunion audit - ") + audit,
                                              QStringLiteral("[+] Client"), QStringLiteral("Réunion"),
                                              QStringLiteral("Client - Conseil (taux supprimé)"),
                                              QStringLiteral("Client - ") + trip}));
}
