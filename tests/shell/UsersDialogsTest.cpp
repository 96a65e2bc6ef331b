// The users dialogs driven as a user would, every question answered
// through the message boxes' seam: deleting, renaming (the folder follows,
// or nothing changes), copying, the information shown on a user, and the
// association dialog.
#include "../datastore/ShortBusyWait.h"
#include "AppFixture.h"
#include "CColorChoiceButton.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDlgAssocier.h"
#include "CDlgUser.h"
#include "CDlgUsers.h"
#include "CLanguageSelector.h"
#include "CMainFrame.h"
#include "CPaneUser.h"
#include "CViewUsers.h"
#include "CWizardUser.h"
#include "CWizardUser1.h"
#include "DialogAnswers.h"
#include "ShellWindows.h"
#include "CMyEdit.h"
#include "CReadOnlyCB.h"
#include "CmyDataBase.h"
#include "Formatter.h"
#include "NewUserFiles.h"
#include "RefusedUserNames.h"
#include "Texts.h"
#include "UserColourControls.h"
#include "UserFolderChanges.h"

#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <functional>

namespace {

// Fixture for the users dialogs with two users, Bruno and Anne. Tests either open the users dialog
// through openUsers or run the single-user dialog through runUser. Every message box is answered
// from the queue in answers and recorded for boxes(). The lambda given to CDlgUsers in place of
// the new-user wizard counts its runs in wizardRuns and returns wizardAnswer as the id of the user
// made.
class UsersDialogsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The ids returned by addUser are kept so tests can select, rename, copy and compare users
        // by id rather than by name.
        bruno = addUser(QStringLiteral("Bruno"));
        anne = addUser(QStringLiteral("Anne")); // current
    }
    void TearDown() override
    {
        // The dialog was built on app->Users() and app->Configuration(), so it is destroyed before
        // the fixture takes the application down.
        users.reset();
        AppFixture::TearDown();
        // The application held it as the language of its windows.
        CLanguageSelector::SetApplication(nullptr);
        // Reset only after the application was told to drop it, so the application never refers to
        // a destroyed selector.
        languages.reset();
    }
    void openUsers()
    {
        // Each click on Add calls this lambda. It returns wizardAnswer: the default -1 leaves the
        // selection unchanged, and a real id makes the dialog select that user, as the Add test
        // checks.
        users = std::make_unique<CDlgUsers>(app->Users(), app->Configuration(), [this](QWidget *) {
            ++wizardRuns;
            return wizardAnswer;
        });
        users->show();
    }
    void select(const QString &name)
    {
        // An ASSERT inside a void helper ends only this helper, not the test. A name that is
        // missing or listed twice is reported, but the caller goes on running.
        const auto found = users->ListControl()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        users->ListControl()->setCurrentItem(found.front());
    }
    // The dialog's buttons carry their numeric id as object name. For example,
    // usersButton(CDlgUsers::DeleteButton) looks up the child whose name is that number.
    QPushButton *usersButton(int id) const { return users->findChild<QPushButton *>(QString::number(id)); }
    QStringList listed() const
    {
        // Names are collected in list order, so comparisons such as {Anne, Bruno} also check the
        // sort order.
        QStringList names;
        for (int i = 0; i < users->ListControl()->count(); ++i)
            names << users->ListControl()->item(i)->text();
        return names;
    }
    // Runs the user dialog on `id` with the name typed in and OK pressed;
    // true when it closed.
    bool runUser(int id, bool copy, const QString &name, int *created = nullptr)
    {
        // The fourth argument is the colour the dialog offers; the colour test shows it returned
        // by Colours().Colour() when the user's TypeColor is 0.
        CDlgUser dialog(app->Users(), id, copy, 0xE6E6E6);
        dialog.show();
        EnterName(dialog.NameControl(), name);
        // The OK button is the child named "1". Any message box raised by the click takes its
        // answer from the queue pushed beforehand.
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        // Read after the click. A copy that made no user leaves -1 here, as the failed-copy test
        // expects.
        if (created)
            *created = dialog.CreatedUserId();
        return dialog.result() == QDialog::Accepted;
    }
    // Plain concatenation relies on usersFolder ending with a separator; paths such as usersFolder
    // + "Bruno/Zarvo.rpt" below depend on the same thing.
    QString folderOf(const QString &name) const { return usersFolder + name; }
    std::vector<QString> texts() const
    {
        // Collecting the texts in order lets one EXPECT compare the whole sequence of messages,
        // and fail if a box was shown too many or too few times.
        std::vector<QString> shown;
        for (const Box &box : boxes())
            shown.push_back(box.text);
        return shown;
    }

    int anne = -1;
    int bruno = -1;
    int wizardRuns = 0;
    // -1 is what the wizard lambda returns until a test sets it, which the dialog treats as a
    // cancelled wizard.
    int wizardAnswer = -1;
    std::unique_ptr<CDlgUsers> users;
    std::unique_ptr<CLanguageSelector> languages; // for the program's own windows
};

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    // Gives an empty array when the file cannot be opened. Each "before" digest comes from an
    // existing database, so a database missing afterwards makes the comparison fail instead of
    // passing.
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

TEST_F(UsersDialogsTest, OpensOnTheCurrentUserWithItsDatabaseFacts)
{
    {
        // The braces close this connection before the dialog reads the database, so the rows are
        // committed when it counts them.
        CBdD db(databaseOf(QStringLiteral("Anne")));
        // One live project and one with Deleted=1: the expected count of 1 in text 580 shows
        // deleted projects are left out.
        db.Execute(u"insert into Projets(Id, Nom, Deleted) values (7, 'P', 0)");
        db.Execute(u"insert into Projets(Id, Nom, Deleted) values (8, 'Q', 1)");
    }
    openUsers();
    EXPECT_EQ(listed(), QStringList({QStringLiteral("Anne"), QStringLiteral("Bruno")}));
    EXPECT_EQ(users->SelectedUserId(), anne);
    // As shown: the plain text would give the no-break spaces as blanks.
    const QString info = users->InformationControl()->document()->toRawText();
    EXPECT_TRUE(info.contains(Platform::Formatter::sprintf(Platform::Texts::get(580), {1}))) << info.toStdString();
    EXPECT_TRUE(info.contains(Platform::Texts::get(438).trimmed())) << info.toStdString();
    // Opening selects the current user, so all four buttons that act on a user must already be
    // enabled without any click.
    for (int id : {CDlgUsers::ModifyButton, CDlgUsers::DeleteButton, CDlgUsers::SelectButton, CDlgUsers::CopyButton})
        EXPECT_TRUE(usersButton(id)->isEnabled()) << id;

    // A user without a database shows -1 counts, and looking creates none.
    tUsers carl;
    carl.Nom = QStringLiteral("Carl");
    // Carl is added only to the users database, so no database file exists for him.
    // InformationText must then report -1 and must not create the file.
    ASSERT_EQ(app->Users().AddUser(carl), CUsers::Done);
    const QString info2 = CDlgUsers::InformationText(carl, app->Configuration());
    EXPECT_TRUE(info2.contains(Platform::Formatter::sprintf(Platform::Texts::get(579), {-1})));
    EXPECT_FALSE(QFileInfo::exists(carl.GetDatabasePath(true)));

    // Sélectionner hands the chosen user back.
    select(QStringLiteral("Bruno"));
    QTest::mouseClick(usersButton(CDlgUsers::SelectButton), Qt::LeftButton);
    // Sélectionner hands back the id of the selected user, not the current one, and accepts the
    // dialog.
    EXPECT_EQ(users->ChosenUserId(), bruno);
    EXPECT_EQ(users->result(), QDialog::Accepted);
}

TEST_F(UsersDialogsTest, AUserClickedOrReachedByTheKeyboardCanBeActedOn)
{
    openUsers();
    QListWidget *list = users->ListControl();
    const auto buttonsEnabled = [this] {
        for (int id : {CDlgUsers::ModifyButton, CDlgUsers::DeleteButton, CDlgUsers::SelectButton, CDlgUsers::CopyButton}) {
            if (!usersButton(id)->isEnabled())
                return false;
        }
        return true;
    };
    // This local shadows the member of the same name, so the member id is reached through
    // this->bruno.
    const auto bruno = list->findItems(QStringLiteral("Bruno"), Qt::MatchExactly).front();
    // The click lands on the centre of Bruno's item in the viewport, the way a user's mouse would
    // select it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(bruno).center());
    EXPECT_EQ(users->SelectedUserId(), this->bruno);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(users->InformationControl()->toPlainText().isEmpty());
    list->setFocus();
    // The list is sorted Anne, Bruno, so one step up from Bruno reaches Anne. The buttons must
    // stay enabled after a keyboard selection as well.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(users->SelectedUserId(), anne);
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(UsersDialogsTest, AddRunsTheNewUserWizardAndSelectsTheNewUser)
{
    openUsers();
    QTest::mouseClick(usersButton(CDlgUsers::AddButton), Qt::LeftButton);
    // The first run returns the default -1: the wizard ran once and the current user stays
    // selected.
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_EQ(users->SelectedUserId(), anne); // cancelled: nothing changes
    tUsers carl;
    carl.Nom = QStringLiteral("Carl");
    // Carl is made directly, and his id becomes the wizard's answer, so the next Add behaves as if
    // the wizard had created him. The list then has 3 names, which shows it is reloaded.
    ASSERT_EQ(app->Users().AddUser(carl), CUsers::Done);
    wizardAnswer = carl.Id;
    QTest::mouseClick(usersButton(CDlgUsers::AddButton), Qt::LeftButton);
    EXPECT_EQ(users->SelectedUserId(), carl.Id);
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(UsersDialogsTest, DeleteAsksAndKeepsTheLastAndTheCurrentUser)
{
    struct Case
    {
        const char *what;
        const char *name;
        // With 0, only an Ok is queued, for the single message the dialog shows instead of its
        // question.
        int answer; // 0: no box expected to be answered
        // The check box state returned with the answer. Only with it ticked does the case expect
        // Bruno's folder to go as well.
        bool box;
        int text;       // the message, 0: the question only
        bool userGone;
        bool folderGone;
    };
    // The cases run in order: Anne is current and is refused with text 468. Bruno with No is kept.
    // Bruno with Yes leaves his folder behind. Bruno with Yes and the box ticked loses his folder
    // too.
    for (const Case &c : {Case{"current", "Anne", 0, false, 468, false, false},
                          Case{"no", "Bruno", MessageBoxAnswer::No, false, 0, false, false},
                          Case{"yes, files kept", "Bruno", MessageBoxAnswer::Yes, false, 0, true, false},
                          Case{"yes with the box", "Bruno", MessageBoxAnswer::Yes, true, 0, true, true}}) {
        // A case that deleted Bruno has him re-added and Anne made current again, so every case
        // starts from the same two users. The temporary tUsers only receives the loaded record.
        if (!app->Users().LoadUserByName(QStringLiteral("Bruno"), *std::make_unique<tUsers>()))
            bruno = addUser(QStringLiteral("Bruno")), app->Users().SwitchUser(anne);
        // Assigning a new dialog destroys the one from the previous case.
        openUsers();
        clearBoxes();
        select(QString::fromLatin1(c.name));
        if (c.answer)
            answers->Push(c.answer, c.box);
        else
            answers->Push(MessageBoxAnswer::Ok);
        QTest::mouseClick(usersButton(CDlgUsers::DeleteButton), Qt::LeftButton);
        const auto shown = boxes();
        // Each case shows exactly one box: either the refusal message or the question, never both.
        ASSERT_EQ(shown.size(), 1u) << c.what;
        if (c.text) {
            EXPECT_EQ(shown[0].text, Platform::Texts::get(c.text)) << c.what;
        } else {
            // The question is text 162 with the user's name filled in. Its check box caption, text
            // 163, is read from the last box asked.
            EXPECT_EQ(shown[0].text, Platform::Formatter::sprintf(Platform::Texts::get(162), {QStringLiteral("Bruno")}));
            EXPECT_EQ(answers->AskedBoxes().back().checkBoxCaption, Platform::Texts::get(163));
        }
        tUsers found;
        EXPECT_EQ(!app->Users().LoadUserByName(QString::fromLatin1(c.name), found), c.userGone) << c.what;
        EXPECT_EQ(!QFileInfo::exists(folderOf(QString::fromLatin1(c.name))), c.folderGone) << c.what;
        // Whatever was answered, the current user's database must survive every case.
        EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Anne")))) << c.what;
    }
    // Alone, Anne cannot go either.
    openUsers();
    clearBoxes();
    ASSERT_EQ(listed(), QStringList{QStringLiteral("Anne")});
    select(QStringLiteral("Anne"));
    answers->Push(MessageBoxAnswer::Ok);
    QTest::mouseClick(usersButton(CDlgUsers::DeleteButton), Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, Platform::Texts::get(420));
}

TEST_F(UsersDialogsTest, AFolderThatCannotGoToTheTrashIsNamed)
{
    // The trash cannot be made: a plain file stands where it would be.
    TestFolders::writeFile(QStringLiteral("home/.local/share/Trash"), "not a folder");
    openUsers();
    clearBoxes();
    select(QStringLiteral("Bruno"));
    // The first answer confirms the deletion with the files box ticked. The Ok is for the message
    // that follows when the folder cannot be moved.
    answers->Push(MessageBoxAnswer::Yes, true); // also delete the files
    answers->Push(MessageBoxAnswer::Ok);
    QTest::mouseClick(usersButton(CDlgUsers::DeleteButton), Qt::LeftButton);
    ASSERT_EQ(boxes().size(), 2u);
    // The path in the message is in native separators with a trailing separator added, for example
    // "<users folder>/Bruno/" turned into the platform's form.
    EXPECT_EQ(boxes()[1].text, Platform::Formatter::sprintf(Platform::Texts::get(CDlgUsers::TextFolderKept),
                                                           {QDir::toNativeSeparators(folderOf(QStringLiteral("Bruno")) + u'/')}));
    EXPECT_EQ(boxes()[1].icon, MessageBoxType::IconExclamation);
    // The user is gone as asked; the files are where the message says.
    EXPECT_EQ(listed(), QStringList{QStringLiteral("Anne")});
    EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))));
}

TEST_F(UsersDialogsTest, RenameMovesTheFolderAndRefusesBadNames)
{
    const QByteArray before = digestOf(databaseOf(QStringLiteral("Bruno")));
    // Every refused name is tried both as a rename and as a copy. Each must show exactly its own
    // reason, once, and leave Bruno's database where it was.
    std::vector<RefusedUserName> cases = RefusedUserNames();
    // "anne" differs from the existing Anne only by case and must still be refused as a name
    // already taken, with text 175. The empty name is refused with text 174.
    cases.push_back({QStringLiteral("anne"), Platform::Texts::get(175)});
    cases.push_back({QString(), Platform::Texts::get(174)});
    // Refused with the reason, in a rename and in a copy alike.
    for (const bool copy : {false, true}) {
        for (const RefusedUserName &c : cases) {
            SCOPED_TRACE((copy ? "copy: " : "rename: ") + c.typed.toStdString());
            clearBoxes();
            answers->Push(MessageBoxAnswer::Ok);
            EXPECT_FALSE(runUser(bruno, copy, c.typed));
            EXPECT_EQ(texts(), std::vector<QString>{c.message});
            EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))));
        }
    }
    // Still two users, so none of the refused copies added a user.
    EXPECT_EQ(app->Users().CountUsers(), 2);
    {
        CDlgUser dialog(app->Users(), bruno, false, 0xE6E6E6);
        // The name field caps its length: MaxNameLength + 10 characters typed in leave
        // MaxNameLength of them.
        dialog.NameControl()->setText(QString(NewUserFiles::MaxNameLength + 10, u'z'));
        EXPECT_EQ(dialog.NameControl()->text().size(), NewUserFiles::MaxNameLength);
    }
    clearBoxes();
    // A plain rename raises no box. The matching digest shows the database was moved byte for
    // byte, and the old folder is gone.
    EXPECT_TRUE(runUser(bruno, false, QStringLiteral("Bruno2")));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(digestOf(databaseOf(QStringLiteral("Bruno2"))), before);
    EXPECT_FALSE(QFileInfo::exists(folderOf(QStringLiteral("Bruno"))));
    tUsers renamed;
    // The same id now carries the new name, so the rename changed the record and did not make a
    // new user.
    ASSERT_TRUE(app->Users().LoadUserById(renamed, bruno));
    EXPECT_EQ(renamed.Nom, QStringLiteral("Bruno2"));

    // A folder of the new name in the way: No keeps everything; Yes sends
    // it to the trash whole before the move.
    QDir().mkpath(folderOf(QStringLiteral("Carl")));
    // Carl's folder now holds a database, so renaming Bruno2 to Carl meets a folder in the way.
    QFile::copy(databaseOf(QStringLiteral("Bruno2")), databaseOf(QStringLiteral("Carl")));
    clearBoxes();
    answers->Push(MessageBoxAnswer::No);
    // No leaves the dialog open, so runUser reports false. Both databases are still in place
    // afterwards.
    EXPECT_FALSE(runUser(bruno, false, QStringLiteral("Carl")));
    ASSERT_EQ(boxes().size(), 1u);
    // The question is text 418, filled with the blocking folder's path in native form with a
    // trailing separator, and shown with the question icon.
    EXPECT_EQ(boxes()[0].text, Platform::Formatter::sprintf(Platform::Texts::get(418),
                                                           {QDir::toNativeSeparators(folderOf(QStringLiteral("Carl")) + u'/')}));
    EXPECT_EQ(boxes()[0].icon, MessageBoxType::IconQuestion);
    EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno2"))));
    EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Carl"))));
}

TEST_F(UsersDialogsTest, RenamingTheCurrentUserReopensItsDatabaseThere)
{
    {
        // The row is written through the connection the application already holds for Anne, before
        // her folder is moved.
        CBdD db; // the current user's, through the shared connection
        db.Execute(u"insert into Projets(Id, Nom, Deleted) values (7, 'P', 0)");
    }
    EXPECT_TRUE(runUser(anne, false, QStringLiteral("Annie")));
    EXPECT_EQ(app->Users().GetCurrentName(), QStringLiteral("Annie"));
    EXPECT_EQ(app->Users().GetCurrentDatabasePath(true), databaseOf(QStringLiteral("Annie")));
    // A new CBdD after the rename must reach the database in Annie's folder and still find row 7.
    // Anne's folder must be gone.
    CBdD db;
    auto rows = db.Query(u"select count(*) from Projets where Id=7");
    ASSERT_TRUE(rows.hasRows());
    EXPECT_EQ(rows->GetFirstInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(folderOf(QStringLiteral("Anne"))));
}

TEST_F(UsersDialogsTest, ARenameOfTheCurrentUserRetitlesTheMainWindowAtOnce)
{
    languages = std::make_unique<CLanguageSelector>();
    CLanguageSelector::SetApplication(languages.get());
    RegisterShellWindows(*app, *languages);
    // InitInstance builds the real main frame, so the dialogs below are opened by the application
    // itself and not by the test.
    ASSERT_TRUE(app->InitInstance()); // the real main frame and its users dialog
    CMainFrame *frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Zarvo (Anne)"));
    QAction *manage = frame->Commands().Action(32956); // Outils > Gérer les utilisateurs
    ASSERT_TRUE(manage && manage->isEnabled());
    // Read once; the second case opens the users dialog through this pane button rather than
    // through the menu command.
    QToolButton *paneButton = frame->UsersPane()->View()->ManageButtonWidget();

    // The users dialog renames a user through "Modifier" and is closed with
    // Fermer; the title and the toolbar's list of users (names in the users
    // database's order) are read while it is still open, then after. The
    // current user's new name is listed at once; another user's once the
    // dialog closes.
    struct Case
    {
        const char *what;
        std::function<void()> openUsers;
        QString user;
        QString renamed;
        QString title;
        QStringList listed;
        bool listedAtOnce;
    };
    // The cases run in sequence on one application: Anne becomes Annie, then Anne-Marie, then
    // anne-marie, and then Bruno becomes Bruno2. The expected list follows the users database's
    // order: "anne-marie" comes after "Bruno" while "Anne-Marie" came before it.
    const Case cases[] = {
        {"the menu's command", [manage] { manage->trigger(); }, QStringLiteral("Anne"), QStringLiteral("Annie"),
         QStringLiteral("Zarvo (Annie)"), {QStringLiteral("Annie"), QStringLiteral("Bruno")}, true},
        {"the users pane's button", [paneButton] { QTest::mouseClick(paneButton, Qt::LeftButton); },
         QStringLiteral("Annie"), QStringLiteral("Anne-Marie"), QStringLiteral("Zarvo (Anne-Marie)"),
         {QStringLiteral("Anne-Marie"), QStringLiteral("Bruno")}, true},
        {"a change of case alone", [manage] { manage->trigger(); }, QStringLiteral("Anne-Marie"),
         QStringLiteral("anne-marie"), QStringLiteral("Zarvo (anne-marie)"),
         {QStringLiteral("Bruno"), QStringLiteral("anne-marie")}, true},
        {"another user than the current one", [manage] { manage->trigger(); }, QStringLiteral("Bruno"),
         QStringLiteral("Bruno2"), QStringLiteral("Zarvo (anne-marie)"),
         {QStringLiteral("Bruno2"), QStringLiteral("anne-marie")}, false},
    };
    const auto toolbarList = [frame] {
        QStringList names;
        for (int i = 0; i < frame->UserCombo()->count(); ++i)
            names << frame->UserCombo()->itemText(i);
        return names;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString titleWhileOpen;
        QStringList listedWhileOpen;
        QString selectedWhileOpen;
        // DialogAnswers plays each CDlgUser the application opens by running the queued lambda,
        // and counts these runs in Asked().
        DialogAnswers<CDlgUser> edit;
        edit.Push([&c](CDlgUser &dialog) {
            dialog.show();
            EnterName(dialog.NameControl(), c.renamed);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QString::number(CDlgUser::OkButton)), Qt::LeftButton);
            return dialog.result();
        });
        DialogAnswers<CDlgUsers> manageUsers;
        // Modify opens the CDlgUser played by edit above. The title, the toolbar list and its
        // selection are read after that dialog closes but before Fermer closes the users dialog.
        manageUsers.Push([&](CDlgUsers &dialog) {
            dialog.show();
            const auto found = dialog.ListControl()->findItems(c.user, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (!found.isEmpty())
                dialog.ListControl()->setCurrentItem(found.front());
            QTest::mouseClick(dialog.findChild<QPushButton *>(QString::number(CDlgUsers::ModifyButton)), Qt::LeftButton);
            titleWhileOpen = frame->windowTitle();
            listedWhileOpen = toolbarList();
            selectedWhileOpen = frame->UserCombo()->currentText();
            QTest::mouseClick(dialog.findChild<QPushButton *>(QString::number(CDlgUsers::CloseButton)), Qt::LeftButton);
            return dialog.result();
        });
        // A single trigger runs the whole chain: the users dialog, then inside it the user dialog.
        // This is why both counts must be 1 afterwards.
        c.openUsers();
        EXPECT_EQ(manageUsers.Asked(), 1);
        EXPECT_EQ(edit.Asked(), 1);
        EXPECT_EQ(titleWhileOpen, c.title);
        EXPECT_EQ(frame->windowTitle(), c.title);
        // Renaming a user other than the current one need not reach the toolbar while the dialog
        // is open; the list is checked only after it closes.
        if (c.listedAtOnce) {
            EXPECT_EQ(listedWhileOpen, c.listed);
            EXPECT_EQ(selectedWhileOpen, c.renamed);
        }
        EXPECT_EQ(toolbarList(), c.listed);
        // The toolbar's list and the pane name the current user as the title does.
        const QString current = app->Users().GetCurrentName();
        EXPECT_EQ(frame->UserCombo()->currentText(), current);
        EXPECT_EQ(frame->UsersPane()->View()->Combo()->currentText(), current);
    }
}

// A user added in "Gérer les utilisateurs" through the new-user wizard is
// in the toolbar's list as soon as the dialog closes, whatever closes it:
// Fermer, Escape, the window's own close, or Sélectionner on another user.
TEST_F(UsersDialogsTest, AUserAddedInTheUsersDialogIsListedInTheToolbarWhenItCloses)
{
    languages = std::make_unique<CLanguageSelector>();
    CLanguageSelector::SetApplication(languages.get());
    RegisterShellWindows(*app, *languages);
    ASSERT_TRUE(app->InitInstance()); // the real main frame and its users dialog
    CMainFrame *frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    QAction *manage = frame->Commands().Action(32956); // Outils > Gérer les utilisateurs
    ASSERT_TRUE(manage && manage->isEnabled());
    const auto toolbarList = [frame] {
        QStringList names;
        for (int i = 0; i < frame->UserCombo()->count(); ++i)
            names << frame->UserCombo()->itemText(i);
        return names;
    };
    struct Case
    {
        const char *what;
        QString added;
        std::function<void(CDlgUsers &)> close;
        QString current; // the user afterwards
    };
    const Case cases[] = {
        {"Fermer", QStringLiteral("Chloé"),
         [](CDlgUsers &d) {
             QTest::mouseClick(d.findChild<QPushButton *>(QString::number(CDlgUsers::CloseButton)), Qt::LeftButton);
         },
         QStringLiteral("Anne")},
        {"Escape", QStringLiteral("David"), [](CDlgUsers &d) { QTest::keyClick(d.ListControl(), Qt::Key_Escape); },
         QStringLiteral("Anne")},
        {"the window's close", QStringLiteral("Emma"), [](CDlgUsers &d) { EXPECT_TRUE(d.close()); },
         QStringLiteral("Anne")},
        {"Sélectionner on another user", QStringLiteral("Farid"),
         [](CDlgUsers &d) {
             const auto bruno = d.ListControl()->findItems(QStringLiteral("Bruno"), Qt::MatchExactly);
             ASSERT_EQ(bruno.size(), 1);
             d.ListControl()->setCurrentItem(bruno.front());
             QTest::mouseClick(d.findChild<QPushButton *>(QString::number(CDlgUsers::SelectButton)), Qt::LeftButton);
         },
         QStringLiteral("Bruno")},
        {"Sélectionner on the new user", QStringLiteral("Gaëlle"),
         [](CDlgUsers &d) {
             QTest::mouseClick(d.findChild<QPushButton *>(QString::number(CDlgUsers::SelectButton)), Qt::LeftButton);
         },
         QStringLiteral("Gaëlle")},
    };
    // The toolbar starts with the fixture's two users. Each case appends its new name, so the
    // expected list grows by one name per case.
    QStringList expected{QStringLiteral("Anne"), QStringLiteral("Bruno")};
    EXPECT_EQ(toolbarList(), expected);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DialogAnswers<CWizardUser> wizard;
        // The wizard is played through its name step: the name is typed, then Next and Finish are
        // clicked, and the result is returned as the wizard's answer.
        wizard.Push([&c](CWizardUser &w) {
            w.show();
            w.NameStep().Name()->setText(c.added);
            QTest::mouseClick(w.NextButton(), Qt::LeftButton);
            QTest::mouseClick(w.FinishButton(), Qt::LeftButton);
            return w.result();
        });
        DialogAnswers<CDlgUsers> manageUsers;
        manageUsers.Push([&](CDlgUsers &dialog) {
            dialog.show();
            QTest::mouseClick(dialog.findChild<QPushButton *>(QString::number(CDlgUsers::AddButton)), Qt::LeftButton);
            EXPECT_EQ(wizard.Asked(), 1);
            // The new user is already listed in the dialog before it closes, however the dialog is
            // then closed.
            EXPECT_EQ(dialog.ListControl()->findItems(c.added, Qt::MatchExactly).size(), 1);
            c.close(dialog);
            return dialog.result();
        });
        manage->trigger();
        EXPECT_EQ(manageUsers.Asked(), 1);
        expected << c.added;
        // Sorted without case to match the toolbar, for example Anne, Bruno, Chloé, David after
        // the second case.
        expected.sort(Qt::CaseInsensitive);
        EXPECT_EQ(toolbarList(), expected);
        // Only the two Sélectionner cases change the current user. In the last one nothing was
        // selected by hand, so the newly added user must be the one chosen.
        EXPECT_EQ(frame->UserCombo()->currentText(), c.current);
        EXPECT_EQ(app->Users().GetCurrentName(), c.current);
        EXPECT_TRUE(QFileInfo::exists(databaseOf(c.added)));
    }
}

TEST_F(UsersDialogsTest, ACaseOnlyRenameOfTheSameFolderDeletesNothing)
{
    // A mount that ignores case, emulated: "BRUNO" leads to Bruno's folder.
    ASSERT_TRUE(QFile::link(folderOf(QStringLiteral("Bruno")), folderOf(QStringLiteral("BRUNO"))));
    const QByteArray before = digestOf(databaseOf(QStringLiteral("Bruno")));
    clearBoxes();
    answers->Push(MessageBoxAnswer::Ok);
    // Whether the dialog closes is not checked here; only the absence of the folder question and
    // the safety of the data are.
    runUser(bruno, false, QStringLiteral("BRUNO"));
    // No question about a folder in the way, and Bruno's data untouched
    // wherever the name now leads.
    for (const Box &box : boxes())
        EXPECT_NE(box.text.left(10), Platform::Texts::get(418).left(10));
    // The data is looked up under whichever spelling still exists, and it must have the same
    // digest as before.
    const QString kept = QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))) ? databaseOf(QStringLiteral("Bruno"))
                                                                                 : databaseOf(QStringLiteral("BRUNO"));
    EXPECT_EQ(digestOf(kept), before);
    EXPECT_TRUE(UserFolderChanges::SameFolder(folderOf(QStringLiteral("Bruno")), folderOf(QStringLiteral("BRUNO")))
                || QFileInfo(folderOf(QStringLiteral("Bruno"))).isDir());
}

TEST_F(UsersDialogsTest, ACaseOnlyRenameWhoseSecondStepFailsPutsTheFolderBack)
{
    const QByteArray before = digestOf(databaseOf(QStringLiteral("Bruno")));
    int renames = 0;
    // The callback makes the second rename fail: the first step moves the folder away, the second
    // fails, and the third moves it back.
    UserFolderChanges::SetRenameFault([&](const QString &, const QString &) { return ++renames == 2; });
    clearBoxes();
    answers->Push(MessageBoxAnswer::Ok);
    EXPECT_FALSE(runUser(bruno, false, QStringLiteral("BRUNO")));
    // Cleared straight after the run, before any ASSERT could end the test and leave the fault in
    // place for the rest of it.
    UserFolderChanges::SetRenameFault({});
    EXPECT_EQ(renames, 3); // away, (failed) to the new spelling, back
    ASSERT_EQ(boxes().size(), 1u);
    // Text 177 names the source and target folders, each in native form with a trailing separator.
    EXPECT_EQ(boxes()[0].text, Platform::Formatter::sprintf(Platform::Texts::get(177),
                                                           {QDir::toNativeSeparators(folderOf(QStringLiteral("Bruno")) + u'/'),
                                                            QDir::toNativeSeparators(folderOf(QStringLiteral("BRUNO")) + u'/')}));
    EXPECT_EQ(digestOf(databaseOf(QStringLiteral("Bruno"))), before);
    // Only Anne's and Bruno's folders remain, so no folder under the intermediate name was left
    // behind.
    EXPECT_EQ(QDir(usersFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Anne"), QStringLiteral("Bruno")}));
    tUsers kept;
    ASSERT_TRUE(app->Users().LoadUserById(kept, bruno));
    EXPECT_EQ(kept.Nom, QStringLiteral("Bruno"));

    // Without a failure the same rename takes both steps and lands.
    EXPECT_TRUE(runUser(bruno, false, QStringLiteral("BRUNO")));
    EXPECT_EQ(digestOf(databaseOf(QStringLiteral("BRUNO"))), before);
    EXPECT_FALSE(QFileInfo::exists(folderOf(QStringLiteral("Bruno"))));
}

TEST_F(UsersDialogsTest, ACopyWhoseSourceCannotBeCopiedLeavesNoFolderAndNoUser)
{
    // Bruno's database is no database any more: the copy cannot be made.
    {
        QFile garbled(databaseOf(QStringLiteral("Bruno")));
        ASSERT_TRUE(garbled.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' overwrite the database, so it can no longer be read as one.
        garbled.write(QByteArray(8192, 'x'));
    }
    clearBoxes();
    answers->Push(MessageBoxAnswer::Ok);
    int created = -1;
    EXPECT_FALSE(runUser(bruno, true, QStringLiteral("Carl"), &created));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, Platform::Formatter::sprintf(Platform::Texts::get(177),
                                                           {QDir::toNativeSeparators(folderOf(QStringLiteral("Bruno")) + u'/'),
                                                            QDir::toNativeSeparators(folderOf(QStringLiteral("Carl")) + u'/')}));
    // No user id comes back, no Carl folder or record exists, and nothing named Carl was moved to
    // the trash.
    EXPECT_EQ(created, -1);
    EXPECT_FALSE(QFileInfo::exists(folderOf(QStringLiteral("Carl"))));
    tUsers carl;
    EXPECT_FALSE(app->Users().LoadUserByName(QStringLiteral("Carl"), carl));
    // Nothing of it went to the trash either.
    EXPECT_FALSE(QFileInfo::exists(QDir::homePath() + QStringLiteral("/.local/share/Trash/files/Carl")));
}

TEST_F(UsersDialogsTest, ARenameTheUsersDatabaseRefusesMovesTheFolderBack)
{
    // Another program holds the users database in a write transaction.
    SQLite::CmyDataBase holder;
    ASSERT_EQ(holder.Open(CUsers::GetUsersDatabasePath()), 0);
    // begin immediate takes the write lock on the users database and holds it until the rollback
    // below.
    holder.Execute(u"begin immediate");
    // It holds it past every wait: the rename's connection gives up at once.
    const ShortBusyWait noWait;
    clearBoxes();
    answers->Push(MessageBoxAnswer::Ok);
    // The dialog closes after showing text 226 even though the rename was refused.
    EXPECT_TRUE(runUser(bruno, false, QStringLiteral("Bruno2"))); // closes after the message
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, Platform::Texts::get(226));
    holder.Execute(u"rollback");
    holder.Close();
    // The folder is back under Bruno and no Bruno2 folder exists, so the move was undone when the
    // database refused the rename.
    EXPECT_TRUE(QFileInfo::exists(databaseOf(QStringLiteral("Bruno"))));
    EXPECT_FALSE(QFileInfo::exists(folderOf(QStringLiteral("Bruno2"))));
}

TEST_F(UsersDialogsTest, CopyTakesAConsistentDatabaseAndTheReports)
{
    {
        CBdD db(databaseOf(QStringLiteral("Bruno")));
        // The braces close this connection, so row 7 is committed before the copy.
        db.Execute(u"insert into Projets(Id, Nom, Deleted) values (7, 'P', 0)");
    }
    SQLite::CmyDataBase reports;
    // A reports file in Bruno's folder, with a table in it, so the copy has reports to take along.
    ASSERT_EQ(reports.Open(usersFolder + QStringLiteral("Bruno/Zarvo.rpt")), 0);
    reports.Execute(u"create table Reports(Id integer primary key, Nom text)");
    reports.Close();
    // Another connection in the middle of a write transaction.
    SQLite::CmyDataBase tray;
    ASSERT_EQ(tray.Open(databaseOf(QStringLiteral("Bruno"))), 0);
    // Row 8 stays uncommitted while the copy is made. It is rolled back only after runUser
    // returns.
    tray.Execute(u"begin immediate");
    tray.Execute(u"insert into Projets(Id, Nom, Deleted) values (8, 'Half', 0)");

    int created = -1;
    clearBoxes();
    EXPECT_TRUE(runUser(bruno, true, QStringLiteral("Carl"), &created));
    tray.Execute(u"rollback");
    EXPECT_TRUE(boxes().empty());
    ASSERT_NE(created, -1);
    tUsers carl;
    ASSERT_TRUE(app->Users().LoadUserById(carl, created));
    EXPECT_EQ(carl.Nom, QStringLiteral("Carl"));
    SQLite::CmyDataBase copy;
    ASSERT_EQ(copy.OpenReadOnly(databaseOf(QStringLiteral("Carl"))), 0);
    // The copy has exactly 1 project: committed row 7 without the half-written row 8. No journal
    // file lies next to it.
    EXPECT_EQ(copy.Query(u"select count(*) from Projets")->GetFirstInt(), 1);
    EXPECT_FALSE(QFileInfo::exists(databaseOf(QStringLiteral("Carl")) + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(usersFolder + QStringLiteral("Carl/Zarvo.rpt")));

    // A copy from a user without reports removes a stale report file at
    // the new place; a name taken is refused.
    QDir().mkpath(folderOf(QStringLiteral("Dora")));
    // An empty report file in the existing Dora folder. Anne has no reports file, so copying her
    // must remove it.
    QFile stale(usersFolder + QStringLiteral("Dora/Zarvo.rpt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    clearBoxes();
    // A Yes is queued for any question raised by the folder that already exists under Dora.
    answers->Push(MessageBoxAnswer::Yes);
    EXPECT_TRUE(runUser(anne, true, QStringLiteral("Dora"), &created));
    EXPECT_FALSE(QFileInfo::exists(usersFolder + QStringLiteral("Dora/Zarvo.rpt")));
    clearBoxes();
    answers->Push(MessageBoxAnswer::Ok);
    // "carl" matches the existing Carl apart from case, so the copy is refused with text 175.
    EXPECT_FALSE(runUser(anne, true, QStringLiteral("carl")));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, Platform::Texts::get(175));
}

TEST_F(UsersDialogsTest, TheUserDialogShowsItsColourKindAndFolder)
{
    tUsers user;
    ASSERT_TRUE(app->Users().LoadUserById(user, bruno));
    // TypeColor 0 is saved, so the dialog opens with kind index 2, shows the colour button and
    // reports the colour passed in, 0x123456.
    user.TypeColor = 0;
    ASSERT_EQ(app->Users().UpdateUser(user, app->Users()), CUsers::Done);
    CDlgUser dialog(app->Users(), bruno, false, 0x123456);
    dialog.show();
    EXPECT_EQ(dialog.Colours().KindCombo()->currentIndex(), 2);
    EXPECT_TRUE(dialog.Colours().ColourButton()->isVisible());
    EXPECT_EQ(dialog.Colours().TypeColor(), 0);
    EXPECT_EQ(dialog.Colours().Colour(), 0x123456u);
    QTest::keyClick(dialog.NameControl(), Qt::Key_End);
    // Typing at the end of the name updates the folder field at once: "Bruno" plus "x" shows
    // usersFolder + "Brunox" in native form.
    QTest::keyClicks(dialog.NameControl(), QStringLiteral("x"));
    EXPECT_EQ(dialog.FolderControl()->text(), QDir::toNativeSeparators(usersFolder + QStringLiteral("Brunox")));
    // Kind index 0 hides the colour button.
    dialog.Colours().KindCombo()->setCurrentIndex(0);
    EXPECT_FALSE(dialog.Colours().ColourButton()->isVisible());

    // The copy dialog puts the source name into its title with text 645 and starts with an empty
    // name field.
    CDlgUser copy(app->Users(), bruno, true, 0x123456);
    EXPECT_EQ(copy.windowTitle(), Platform::Formatter::sprintf(Platform::Texts::get(645), {QStringLiteral("Bruno")}));
    EXPECT_TRUE(copy.NameControl()->text().isEmpty());
}

TEST_F(UsersDialogsTest, AssociatePicksAUserOrMakesOne)
{
    int refreshed = 0;
    int runs = 0;
    tUsers carl;
    carl.Nom = QStringLiteral("Carl");
    ASSERT_EQ(app->Users().AddUser(carl), CUsers::Done);
    CDlgAssocier dialog(
        app->Users(), bruno, [&](QWidget *) { return ++runs == 1 ? -1 : carl.Id; }, [&] { ++refreshed; });
    dialog.show();
    // The combo starts on the user whose id was passed in, Bruno.
    EXPECT_EQ(dialog.ComboControl()->currentText(), QStringLiteral("Bruno"));
    auto *add = dialog.findChild<QPushButton *>(QString::number(CDlgAssocier::AddButton));
    QTest::mouseClick(add, Qt::LeftButton);
    // A cancelled wizard asks for no refresh. The second click refreshes once and selects Carl.
    EXPECT_EQ(refreshed, 0);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(dialog.ComboControl()->currentText(), QStringLiteral("Carl"));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    // OK, the child named "1", hands back the user shown in the combo.
    EXPECT_EQ(dialog.ChosenUserId(), carl.Id);
}
