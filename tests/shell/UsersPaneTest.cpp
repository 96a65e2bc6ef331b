// The users pane and its view, built for real offscreen on a users folder
// of the test's own.
#include "AppFixture.h"
#include "CConfiguration.h"
#include "CMainFrame.h"
#include "CPaneUser.h"
#include "CReadOnlyCB.h"
#include "CViewUsers.h"
#include "CmyDataBase.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for the users pane tests, with two helpers on AppFixture's app: one writes Infos stamps
// straight into a user's database file, and one turns a combo box into a single string that can be
// compared.
class UsersPaneTest : public AppFixture
{
protected:
    // Writes Infos stamps into a user's database.
    void setStamps(const QString &name, const QString &backup, const QString &network, const QString &modif)
    {
        // A connection of the test's own, apart from the program's, so the stamps land in the file
        // the way another writer would put them; a failed open returns from this helper only, as
        // gtest's ASSERT does in a void function.
        SQLite::CmyDataBase db;
        ASSERT_EQ(db.Open(databaseOf(name)), 0);
        // An empty QString writes Value='', which the cases use for a missing stamp.
        db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Backup'").arg(backup));
        db.Execute(QStringLiteral("update Infos set Value='%1' where Name='MajLan'").arg(network));
        db.Execute(QStringLiteral("update Infos set Value='%1' where Name='Modif'").arg(modif));
        db.Close();
    }
    // Expected texts are formatted with the same configuration that is handed to
    // ReadDatabaseLines, so they match whatever format it produces.
    QString dateTime(qint64 t) const { return app->Configuration().FormatDate(t, false, true); }
    // The names in the combo box and the selected one.
    static QString comboState(const QComboBox *combo)
    {
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        // For example, the items Anne and Bruno with Bruno selected give "Anne,Bruno|Bruno"; with
        // no current item the string ends in "|".
        return names.join(u',') + u'|' + combo->currentText();
    }
};

} // namespace

TEST_F(UsersPaneTest, DatabaseLinesReadTheStampsAndNeverMakeADatabase)
{
    const qint64 backup = 1765000000;  // 6 December 2025
    // Kept later than backup because the second case expects the later of the two stamps to give
    // the first line.
    const qint64 network = 1765100000; // later
    const qint64 modif = 1765200000;
    addUser(QStringLiteral("Anne"));
    const tUsers *anne = app->Users().Current();
    ASSERT_NE(anne, nullptr);
    const CConfiguration &config = app->Configuration();

    // Stamps are given as text, with empty meaning none, next to the two lines expected from them.
    struct Case
    {
        const char *name;
        QString backup, network, modif;
        QString first, modified;
    };
    // The prefixes carry a no-break space before the colon, so a plain space here would never
    // compare equal.
    const QString synchronised = QStringLiteral("Synchronisée le\u00A0: ");
    const QString changed = QStringLiteral("Modifiée le\u00A0: ");
    // Traced through the cases: with only backup set, the first line shows backup; with network
    // later than backup, the first line shows network and, with no modif, the modified line is its
    // prefix alone; with neither stamp, or with "0", the first line falls back to the file's
    // creation time.
    const Case cases[] = {
        {"backup stamp", QString::number(backup), QString(), QString::number(modif), synchronised + dateTime(backup),
         changed + dateTime(modif)},
        {"the later network update", QString::number(backup), QString::number(network), QString(),
         synchronised + dateTime(network), changed},
        {"never synchronised: the file's creation", QString(), QString(), QString::number(modif),
         QStringLiteral("Créé le\u00A0: ") + dateTime(CViewUsers::FileCreationTime(databaseOf(QStringLiteral("Anne")))),
         changed + dateTime(modif)},
        {"a zero stamp is none", QStringLiteral("0"), QString(), QStringLiteral("0"),
         QStringLiteral("Créé le\u00A0: ") + dateTime(CViewUsers::FileCreationTime(databaseOf(QStringLiteral("Anne")))),
         changed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each call rewrites all three stamps, so no value carries over from the case before.
        setStamps(QStringLiteral("Anne"), c.backup, c.network, c.modif);
        const CViewUsers::DatabaseLines lines = CViewUsers::ReadDatabaseLines(anne, config);
        EXPECT_TRUE(lines.shown);
        EXPECT_EQ(lines.first, c.first);
        EXPECT_EQ(lines.modified, c.modified);
    }
    // A creation time of zero would let the creation-time cases pass with the same zero date on
    // both sides; this rules that out.
    EXPECT_GT(CViewUsers::FileCreationTime(databaseOf(QStringLiteral("Anne"))), 0);

    // The file gone: no first line, the prefix alone, and still no file.
    ASSERT_TRUE(QFile::remove(databaseOf(QStringLiteral("Anne"))));
    const CViewUsers::DatabaseLines missing = CViewUsers::ReadDatabaseLines(anne, config);
    EXPECT_TRUE(missing.shown);
    EXPECT_EQ(missing.first, QString());
    EXPECT_EQ(missing.modified, changed);
    EXPECT_FALSE(QFile::exists(databaseOf(QStringLiteral("Anne"))));
    // A refill of a real view goes through the same reading, so it is checked for both its text
    // and the file's absence.
    CViewUsers view(*app, nullptr);
    view.Refill();
    EXPECT_EQ(view.ModifiedLineLabel()->text(), changed);
    EXPECT_FALSE(QFile::exists(databaseOf(QStringLiteral("Anne"))));

    // No user: both lines hidden.
    EXPECT_FALSE(CViewUsers::ReadDatabaseLines(nullptr, config).shown);
    // After Clear the combo still lists Anne but no user is current, so both stamp labels must
    // hide.
    app->Users().Clear();
    view.Refill();
    // isVisible is true only for a shown widget, so the view is shown before the labels are
    // checked.
    view.show();
    EXPECT_FALSE(view.FirstLineLabel()->isVisible());
    EXPECT_FALSE(view.ModifiedLineLabel()->isVisible());
    EXPECT_EQ(view.Combo()->count(), 1); // Anne is still listed, selected by nobody
}

TEST_F(UsersPaneTest, OnlyAChoiceOfTheUserSwitchesAndOnlyOnce)
{
    const int anne = addUser(QStringLiteral("Anne"));
    const int bruno = addUser(QStringLiteral("Bruno"));
    app->SwitchUser(anne);
    CViewUsers view(*app, nullptr);
    view.Refill();
    // Sized and shown so that key presses and the open popup act on a real, visible combo box.
    view.resize(260, 200);
    view.show();
    EXPECT_EQ(comboState(view.Combo()), QStringLiteral("Anne,Bruno|Anne"));

    // A refill (after another part changed the users) switches nobody.
    app->Users().SwitchUser(bruno);
    view.Refill();
    EXPECT_EQ(comboState(view.Combo()), QStringLiteral("Anne,Bruno|Bruno"));
    app->Users().SwitchUser(anne);
    view.Refill();
    EXPECT_EQ(app->Users().GetCurrentId(), anne);

    // By the keys: one step, one switch.
    int switches = 0;
    // QComboBox emits activated for a user's choice, not for programmatic changes, so this counts
    // the choices that reach the view.
    QObject::connect(view.Combo(), &QComboBox::activated, [&switches] { ++switches; });
    view.Combo()->setFocus();
    // Down on the closed combo moves one item, from Anne to Bruno.
    QTest::keyClick(view.Combo(), Qt::Key_Down);
    EXPECT_EQ(app->Users().GetCurrentId(), bruno);
    EXPECT_EQ(switches, 1);

    // By the mouse in the open list.
    view.Combo()->showPopup();
    QAbstractItemView *list = view.Combo()->view();
    // Row 0 is Anne; its rectangle is in the viewport's coordinates, which is where the click is
    // sent.
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_EQ(app->Users().GetCurrentId(), anne);
    EXPECT_EQ(switches, 2);
    EXPECT_EQ(view.Combo()->currentText(), QStringLiteral("Anne"));
}

TEST_F(UsersPaneTest, TheButtonRunsTheManageCommandAndTheTextsAndMarginsHold)
{
    addUser(QStringLiteral("Anne"));
    // The action starts disabled so the test can see the button follow its enabled state both
    // ways.
    QAction manage(nullptr);
    manage.setEnabled(false);
    int runs = 0;
    QObject::connect(&manage, &QAction::triggered, [&runs] { ++runs; });
    CPaneUser pane(*app, &manage);
    pane.View()->Refill();
    pane.resize(300, 260);
    pane.show();
    CViewUsers *view = pane.View();
    QToolButton *button = view->ManageButtonWidget();

    EXPECT_FALSE(button->isEnabled());
    manage.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Ajouter, modifier ou supprimer un utilisateur."));
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The group box is found by its object name.
    auto *group = view->findChild<QGroupBox *>(QStringLiteral("1152"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Base de données"));

    // The view fills the pane but for its frame; the combo box ends 5 pixels
    // before the right edge, the group box runs 5 inside, the lines 10.
    QWidget *body = pane.widget();
    // The view sits one pixel inside the body on every side, which leaves the room the frame is
    // drawn in.
    EXPECT_EQ(view->geometry(), body->rect().adjusted(1, 1, -1, -1));
    const QRect combo = view->Combo()->geometry();
    EXPECT_EQ(view->width() - (combo.x() + combo.width()), 5);
    EXPECT_EQ(group->x(), 5);
    EXPECT_EQ(view->width() - (group->x() + group->width()), 5);
    for (QLabel *line : {view->FirstLineLabel(), view->ModifiedLineLabel()}) {
        // The labels sit inside the group box, so their own geometry is relative to it; mapTo
        // gives their position in the view's coordinates.
        const QRect r(line->mapTo(view, QPoint(0, 0)), line->size());
        EXPECT_EQ(r.x(), 10);
        EXPECT_EQ(view->width() - (r.x() + r.width()), 10);
    }

    // A one-pixel frame in the shadow colour just around the view.
    const QImage shot = body->grab().toImage();
    const QRgb shadow = body->palette().color(QPalette::Dark).rgb();
    EXPECT_EQ(shot.pixel(0, 0), shadow);
    EXPECT_EQ(shot.pixel(body->width() - 1, body->height() / 2), shadow);

    view->ShowLastModified(1765200000);
    EXPECT_EQ(view->ModifiedLineLabel()->text(), QStringLiteral("Modifiée le\u00A0: ") + dateTime(1765200000));
}

TEST_F(UsersPaneTest, InTheProgramThePaneFollowsTheUsersAndItsButtonManagesThem)
{
    const int anne = addUser(QStringLiteral("Anne"));
    addUser(QStringLiteral("Bruno"));
    app->SwitchUser(anne);
    // The main frame is built only after the users exist and Anne is current, so the pane starts
    // with them.
    ASSERT_TRUE(app->InitInstance()); // the real main frame
    CMainFrame *frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    CViewUsers *view = frame->UsersPane()->View();
    EXPECT_EQ(comboState(view->Combo()), QStringLiteral("Anne,Bruno|Anne"));
    // Until a users dialog is hooked into app->Windows(), the manage command is disabled, and the
    // button follows it.
    EXPECT_FALSE(view->ManageButtonWidget()->isEnabled()) << "no users dialog yet";

    // A switch from the toolbar's combo box shows here too.
    QComboBox *toolbar = frame->UserCombo();
    // setCurrentIndex does not emit activated, which is the signal the frame treats as a user's
    // choice, so the test emits it by hand.
    toolbar->setCurrentIndex(1);
    emit toolbar->activated(1);
    EXPECT_EQ(comboState(view->Combo()), QStringLiteral("Anne,Bruno|Bruno"));

    // The users dialog makes a user and chooses her.
    int opened = 0;
    // The dialog hook counts its openings, adds Chloé, passes her id back through the reference
    // and returns true, as an accepted dialog with a chosen user would.
    app->Windows().manageUsers = [this, &opened](int &userId) {
        ++opened;
        userId = addUser(QStringLiteral("Chloé"));
        return true;
    };
    // Recomputes the command states so that the manage command sees the hook and becomes enabled.
    app->UpdateCommandStates();
    ASSERT_TRUE(view->ManageButtonWidget()->isEnabled());
    QTest::mouseClick(view->ManageButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(comboState(view->Combo()), QStringLiteral("Anne,Bruno,Chloé|Chloé"));
    // Chloé's new database has no synchronisation stamp, so her first line falls back to the
    // file's creation time.
    EXPECT_TRUE(view->FirstLineLabel()->text().startsWith(QStringLiteral("Créé le\u00A0: ")));
}
