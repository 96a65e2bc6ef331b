// Every page of the options and every tab of the project editor under a
// window manager (openbox, on a display of its own), on an 800 by 600
// screen and on a 1280 by 800 one: the window and its frame lie within the
// screen, no child reaches past the width the page is shown in, no page
// scrolls across, and no button or text is narrower than its text; the
// options' lists show their longest entries whole, and the predecessors'
// buttons show under their list without scrolling. On the larger screen
// nothing scrolls or gives up width at all. Both windows open over the
// window they belong to.
//
// PagesUnderAWindowManager starts this same program again under xvfb-run
// and openbox for each screen, running the PagesOnScreen tests there; run
// alone, outside it, they skip.
#include "MissingForOpenbox.h"
#include "PaneFixture.h"

#include "CColumnsLayout.h"
#include "CCommandTable.h"
#include "CConfiguration.h"
#include "CDlgForecast.h"
#include "CFitScrollArea.h"
#include "CForecastGridCtrl.h"
#include "CGanttCtrl.h"
#include "CMainFrame.h"
#include "CMyDockablePane.h"
#include "CPaneProject.h"
#include "CProjectStore.h"
#include "CViewForecast.h"
#include "ForecastWindows.h"
#include "CLanguageSelector.h"
#include "COptionsContext.h"
#include "COptionsDialog.h"
#include "CPrefsDialog.h"
#include "CPrefsSubDlg.h"
#include "CViewForecastPrevious.h"
#include "CViewTree.h"
#include "DialogAnswers.h"
#include "RecordEditorServices.h"
#include "RecordEditorWindows.h"
#include "ScreenFit.h"
#include "Settings.h"
#include "TestFolders.h"
#include "WindowManagerLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Set by the run under the window manager: the screen it made.
constexpr char ScreenVariable[] = "ZARVO_PAGES_SCREEN";

bool onLargeScreen()
{
    return qEnvironmentVariable(ScreenVariable) == QStringLiteral("1280x800");
}

std::string text(const QRect &r)
{
    return std::to_string(r.x()) + ',' + std::to_string(r.y()) + ' ' + std::to_string(r.width()) + 'x'
        + std::to_string(r.height());
}

// Where the display shows `window` once the window manager shows it framed
// and has answered every request the program made of it: exposed (mapped
// by the window manager, the program's check of its place made), then the
// window manager's answer to a question asked after all of them.
void settle(QWidget *window, WindowManagerLink::Shown &shown)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const std::optional<WindowManagerLink::Shown> settled = WindowManagerLink::Settled(*window);
    ASSERT_TRUE(settled) << "the window manager did not answer";
    ASSERT_NE(settled->frame, settled->inside) << "not framed";
    shown = *settled;
}

// What a user sees of one page: the window on its screen, the page within
// its area's width, whole buttons and texts.
void expectShownWhole(QWidget *window, CFitScrollArea *area, QWidget *page)
{
    WindowManagerLink::Shown shown;
    ASSERT_NO_FATAL_FAILURE(settle(window, shown));
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(shown.frame)) << "frame " << text(shown.frame);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // The area itself within the window, and the page within the area.
    EXPECT_LE(area->mapTo(window, QPoint(area->width(), 0)).x(), window->width());
    const int visible = area->viewport()->width();
    EXPECT_EQ(area->widget()->width(), visible);
    for (QWidget *child : page->findChildren<QWidget *>()) {
        if (!child->isVisibleTo(page) || child->isWindow())
            continue;
        const QRect shown(child->mapTo(area->viewport(), QPoint(0, 0)), child->size());
        const std::string name = child->metaObject()->className() + std::string(" ") + child->objectName().toStdString();
        EXPECT_GE(shown.left(), 0) << name;
        EXPECT_LE(shown.left() + shown.width(), visible) << name << " reaches " << shown.left() + shown.width();
        const auto *button = qobject_cast<QAbstractButton *>(child);
        const auto *label = qobject_cast<QLabel *>(child);
        if ((button && !button->text().isEmpty()) || (label && !label->text().isEmpty() && !label->wordWrap())) {
            EXPECT_GE(child->width(), child->minimumSizeHint().width())
                << name << " '" << (button ? button->text() : label->text()).toStdString() << "' cut";
        }
    }
    if (onLargeScreen()) {
        // As without any fitting: nothing scrolls, no field gave up width,
        // columns stand side by side.
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        for (const QComboBox *combo : window->findChildren<QComboBox *>()) {
            if (combo->isVisible()) {
                EXPECT_GE(combo->width(), combo->minimumSizeHint().width()) << combo->objectName().toStdString();
            }
        }
        for (QLayout *layout : page->findChildren<QLayout *>()) {
            if (const auto *columns = dynamic_cast<const CColumnsLayout *>(layout)) {
                EXPECT_FALSE(columns->Stacked());
            }
        }
    }
}

class PagesOnScreen : public PaneFixture
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(ScreenVariable))
            GTEST_SKIP() << "run under a window manager by PagesUnderAWindowManager";
        PaneFixture::SetUp();
        languages = std::make_unique<CLanguageSelector>(QStringLiteral(ZARVO_PROGRAM_FOLDER "Zarvo"));
        languages->SetLanguage(1036);
        languages->SetChangePoster([](int) {});
        savedEditorServices = RecordEditorServices::Registered();
        RegisterRecordEditors(*app);
    }
    void TearDown() override
    {
        if (qEnvironmentVariableIsEmpty(ScreenVariable))
            return;
        COptionsDialog::SetRunner({});
        RecordEditorServices::Registered() = savedEditorServices;
        languages.reset();
        PaneFixture::TearDown();
    }
    // The options, then the project editor, opened over `owner`; `check`
    // looks at each once shown.
    void openOptionsAndEditor(QWidget &owner, const std::function<void(QWidget *)> &check)
    {
        app->Configuration().Load();
        COptionsContext context(app->Configuration());
        int asked = 0;
        COptionsDialog::SetRunner([&](CPrefsDialog &frame) {
            ++asked;
            frame.show();
            check(&frame);
            return 2;
        });
        EXPECT_FALSE(COptionsDialog::Run(&owner, context, {{110, QStringLiteral("Affichage")}}, 0));
        EXPECT_EQ(asked, 1);

        const int project = saveProject(QStringLiteral("Boulangerie Martin"));
        reloadStore();
        CDlgForecast editor(false, false, app->ProjectStore().GetNode(project), CDlgForecast::GeneralTab, &owner);
        DialogAnswers<CDlgForecast> answers;
        answers.Push([&](CDlgForecast &shown) {
            shown.show();
            check(&shown);
            return int(QDialog::Rejected);
        });
        editor.exec();
        EXPECT_EQ(answers.Asked(), 1);
    }
    std::unique_ptr<CLanguageSelector> languages;
    RecordEditorServices savedEditorServices;
};

} // namespace

TEST_F(PagesOnScreen, EveryPageOfTheOptions)
{
    COptionsDialog::Register(*app);
    app->Configuration().Load();
    int asked = 0;
    COptionsDialog::SetRunner([&asked](CPrefsDialog &frame) {
        ++asked;
        frame.show();
        // Each page as the user reaches it: its item in the tree clicked.
        QTreeWidget *tree = frame.Tree();
        for (int row = 0; row < tree->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = tree->topLevelItem(row);
            SCOPED_TRACE(item->text(0).toStdString());
            tree->scrollToItem(item);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
            EXPECT_EQ(frame.PageCaption(frame.CurrentPage()), item->text(0));
            expectShownWhole(&frame, frame.PageScroller(), frame.Page(frame.CurrentPage()));
            // Both screens have the room for every list's longest entry
            // (the display page's "Journée par défaut").
            for (const QComboBox *combo : frame.Page(frame.CurrentPage())->findChildren<QComboBox *>()) {
                if (combo->isVisible()) {
                    EXPECT_GE(combo->width(), combo->sizeHint().width())
                        << combo->objectName().toStdString() << " '" << combo->currentText().toStdString() << "'";
                }
            }
        }
        EXPECT_GE(tree->topLevelItemCount(), 10);
        return 2;
    });
    app->ShowOptions(0);
    EXPECT_EQ(asked, 1);
}

TEST_F(PagesOnScreen, EveryTabOfTheProjectEditor)
{
    // A project with a sub-project: the parent's amounts are computed, the
    // leaf's are typed with their unit ("Heure(s)").
    const int parent = saveProject(QStringLiteral("Boulangerie Martin"));
    const int leaf = saveProject(QStringLiteral("Site vitrine"), parent);
    reloadStore();
    for (const int id : {parent, leaf}) {
        CProject *node = app->ProjectStore().GetNode(id);
        ASSERT_NE(node, nullptr);
        SCOPED_TRACE(node->GetName(false).toStdString());
        CDlgForecast editor(false, false, node, CDlgForecast::GeneralTab);
        DialogAnswers<CDlgForecast> answers;
        answers.Push([](CDlgForecast &shown) {
            shown.show();
            auto *tabs = shown.findChild<QTabWidget *>();
            auto *area = shown.findChild<CFitScrollArea *>();
            EXPECT_TRUE(tabs && area);
            if (!tabs || !area)
                return int(QDialog::Rejected);
            for (int tab = 0; tab < tabs->count(); ++tab) {
                SCOPED_TRACE(tabs->tabText(tab).toStdString());
                area->ensureWidgetVisible(tabs->tabBar(), 0, 0);
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
                EXPECT_EQ(tabs->currentIndex(), tab);
                // Every date the page offers shown: its boxes ticked.
                for (QCheckBox *box : tabs->currentWidget()->findChildren<QCheckBox *>()) {
                    if (box->isVisible() && box->isEnabled() && !box->isChecked()) {
                        area->ensureWidgetVisible(box);
                        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                    }
                }
                expectShownWhole(&shown, area, tabs->currentWidget());
                if (tab == CDlgForecast::PredecessorsTab) {
                    // The list, as tall as the planning page's fields on
                    // the small screen, leaves its buttons in the view.
                    auto *page = static_cast<CViewForecastPrevious *>(tabs->currentWidget());
                    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
                    for (const QPushButton *button : {page->AddButton(), page->ChangeButton(), page->RemoveButton()}) {
                        const QRect inView(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
                        EXPECT_GE(inView.top(), 0) << button->text().toStdString();
                        EXPECT_LE(inView.bottom(), area->viewport()->height() - 1)
                            << button->text().toStdString() << " below the view's " << area->viewport()->height();
                    }
                }
            }
            return int(QDialog::Rejected);
        });
        editor.exec();
        EXPECT_EQ(answers.Asked(), 1);
    }
}

// The options and the project editor open centred over the window they
// belong to, a main window that is not at the screen's corner (as every
// dialog of Qt does), not at the screen's top-left corner.
TEST_F(PagesOnScreen, TheOptionsAndTheProjectEditorOpenOverTheirOwner)
{
    QMainWindow owner;
    const QRect screen = owner.screen()->availableGeometry();
    owner.setGeometry(screen.adjusted(screen.width() / 8, screen.height() / 10, -screen.width() / 16,
                                      -screen.height() / 16));
    owner.show();
    WindowManagerLink::Shown ownerShown;
    ASSERT_NO_FATAL_FAILURE(settle(&owner, ownerShown));
    const QPoint middle = ownerShown.inside.center();
    // Its centre on the owner's, each way, unless the screen's edge on the
    // side it would have passed holds it back.
    const auto expectOver = [&](QWidget *window) {
        WindowManagerLink::Shown shown;
        ASSERT_NO_FATAL_FAILURE(settle(window, shown));
        const QRect frame = shown.frame;
        EXPECT_TRUE(screen.contains(frame)) << window->metaObject()->className() << ": frame " << text(frame);
        const QPoint off = shown.inside.center() - middle;
        // Placed before it was framed, with a frame the window manager may
        // make a few pixels thinner.
        const int near = 8;
        const bool heldAcross = (off.x() < 0 && frame.right() >= screen.right() - near)
                                || (off.x() > 0 && frame.left() <= screen.left() + near);
        const bool heldDown = (off.y() < 0 && frame.bottom() >= screen.bottom() - near)
                              || (off.y() > 0 && frame.top() <= screen.top() + near);
        EXPECT_TRUE(std::abs(off.x()) <= 2 || heldAcross)
            << window->metaObject()->className() << ": centre " << shown.inside.center().x() << " beside "
            << middle.x() << ", inside " << shown.inside.x() << "+" << shown.inside.width() << ", frame "
            << frame.left() << ".." << frame.right();
        EXPECT_TRUE(std::abs(off.y()) <= 2 || heldDown)
            << window->metaObject()->className() << ": centre " << shown.inside.center().y() << " beside "
            << middle.y() << ", frame " << frame.top() << ".." << frame.bottom();
    };

    openOptionsAndEditor(owner, expectOver);
}

// A dialog placed before the window manager framed it takes the frame of
// the window it belongs to for its own. Over a maximised main window, whose
// frame is its title bar alone (openbox draws no edges around it), the
// options and the project editor are fitted to a room wider than they will
// have: once the window manager shows them with their edges, they are
// fitted again, their whole frame within the work area.
TEST_F(PagesOnScreen, OverAMaximisedWindowTheDialogsFitOnceFramed)
{
    QMainWindow owner;
    owner.showMaximized();
    WindowManagerLink::Shown ownerShown;
    ASSERT_NO_FATAL_FAILURE(settle(&owner, ownerShown));
    const QRect area = owner.screen()->availableGeometry();
    const auto expectWithin = [&](QWidget *window) {
        WindowManagerLink::Shown shown;
        ASSERT_NO_FATAL_FAILURE(settle(window, shown));
        EXPECT_TRUE(area.contains(shown.frame))
            << window->metaObject()->className() << ": frame " << text(shown.frame) << ", its owner's "
            << text(ownerShown.frame) << " around " << text(ownerShown.inside);
    };

    openOptionsAndEditor(owner, expectWithin);
}

// Every way the user opens the project editor from the running main
// window, and the options: a double click on the project in the "Projets"
// pane, and on its row of "Suivi de projets" docked, floated and as a tabbed
// document; the options' command; and the editor once more at the place it
// kept on a larger screen, past this one's right edge. Each opens with its
// whole frame within the work area, as the display shows it.
TEST_F(PagesOnScreen, EveryWayToTheEditorAndTheOptionsOpensWithinTheWorkArea)
{
    const int project = saveProject(QStringLiteral("Boulangerie Martin"));
    saveProject(QStringLiteral("Site vitrine"), project);
    COptionsDialog::Register(*app);
    RegisterForecastWindows(*app);
    ASSERT_TRUE(app->InitInstance());
    CMainFrame *frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    WindowManagerLink::Shown mainShown;
    ASSERT_NO_FATAL_FAILURE(settle(frame, mainShown));
    const QRect area = frame->screen()->availableGeometry();

    std::vector<std::string> opened;
    std::string way;
    const auto expectWithin = [&](QWidget *window) {
        opened.push_back(way);
        WindowManagerLink::Shown shown;
        ASSERT_NO_FATAL_FAILURE(settle(window, shown));
        EXPECT_TRUE(area.contains(shown.frame))
            << way << ": frame " << text(shown.frame) << " in " << area.width() << "x" << area.height();
    };
    DialogAnswers<CDlgForecast> answers;
    const auto expectEditor = [&](const char *name, const std::function<void()> &open) {
        way = name;
        answers.Push([&](CDlgForecast &shown) {
            shown.show();
            expectWithin(&shown);
            return int(QDialog::Rejected);
        });
        const size_t before = opened.size();
        open();
        EXPECT_EQ(opened.size(), before + 1) << name << ": the editor did not open";
    };
    const auto projectRow = [&] {
        auto *view = qobject_cast<CViewForecast *>(frame->ForecastWindow());
        ASSERT_NE(view, nullptr);
        CForecastGridCtrl *grid = view->Grid();
        auto *chart = view->findChild<CGanttCtrl *>();
        ASSERT_TRUE(grid && chart && chart->isVisible());
        const QRect row = grid->RowRectangle(grid->Model().FindRow(project));
        QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(40, row.center().y()));
    };

    expectEditor("the Projets pane", [&] {
        auto *pane = frame->findChild<CPaneProject *>();
        ASSERT_NE(pane, nullptr);
        frame->Pane(CMainFrame::PaneProject)->show();
        frame->Pane(CMainFrame::PaneProject)->raise();
        QApplication::processEvents();
        const QList<QTreeWidgetItem *> found =
            pane->Tree()->findItems(QStringLiteral("Boulangerie Martin"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        pane->Tree()->scrollToItem(found.first());
        QTest::mouseDClick(pane->Tree()->viewport(), Qt::LeftButton, {},
                           pane->Tree()->visualItemRect(found.first()).center());
    });
    CMyDockablePane *tracking = frame->Pane(CMainFrame::PaneForecast);
    if (!tracking->isVisible())
        frame->Commands().Action(33041)->trigger();
    ASSERT_TRUE(tracking->isVisible());
    expectEditor("\"Suivi de projets\" docked", projectRow);
    tracking->setFloating(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tracking));
    expectEditor("\"Suivi de projets\" floated", projectRow);
    tracking->setFloating(false);
    frame->ToggleForecastMode();
    ASSERT_TRUE(frame->ForecastFrame());
    expectEditor("\"Suivi de projets\" as a tabbed document", projectRow);

    way = "the options";
    int asked = 0;
    COptionsDialog::SetRunner([&](CPrefsDialog &options) {
        ++asked;
        options.show();
        expectWithin(&options);
        return 2;
    });
    app->ShowOptions(0);
    EXPECT_EQ(asked, 1);

    // The place kept on a larger screen: 843 by 500, its left edge 100
    // pixels short of this screen's right one.
    {
        QWidget larger;
        larger.setGeometry(QRect(area.right() - 100, area.top() + 40, 843, 500));
        Platform::Settings().setBinary(u"Dialog", u"Forecast", u"Position", larger.saveGeometry());
    }
    expectEditor("the editor at a place kept from a larger screen", [&] {
        app->Windows().editProject(project);
    });
    frame->close();
}

TEST(PagesUnderAWindowManager, OnASmallAndALargeScreen)
{
    if (!qEnvironmentVariableIsEmpty(ScreenVariable))
        GTEST_SKIP() << "already under the window manager";
    if (const std::string missing = MissingForOpenbox(); !missing.empty())
        GTEST_SKIP() << missing;
    for (const char *screen : {"800x600", "1280x800"}) {
        SCOPED_TRACE(screen);
        const QString output = TestFolders::file(QStringLiteral("pages-%1.txt").arg(QLatin1String(screen)));
        const QString status = TestFolders::file(QStringLiteral("pages-%1.status").arg(QLatin1String(screen)));
        // openbox starts the tests once it manages the display, and ends
        // when they have ended, which ends the display.
        const QStringList arguments{
            QStringLiteral("-a"),
            QStringLiteral("-s"),
            QStringLiteral("-screen 0 %1x24").arg(QLatin1String(screen)),
            QStringLiteral("openbox"),
            QStringLiteral("--sm-disable"),
            QStringLiteral("--startup"),
            QStringLiteral("sh -c '\"$0\" --gtest_filter=PagesOnScreen.* > \"$1\" 2>&1; echo $? > \"$2\"; "
                           "openbox --exit' '%1' '%2' '%3'")
                .arg(QCoreApplication::applicationFilePath(), output, status)};
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QString::fromLatin1(ScreenVariable), QString::fromLatin1(screen));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral("xvfb-run"), arguments);
        ASSERT_TRUE(run.waitForFinished(300000)) << "still running";
        const QString log = QString::fromUtf8(TestFolders::readFile(output));
        EXPECT_EQ(QString::fromUtf8(TestFolders::readFile(status)).trimmed(), QStringLiteral("0")) << log.toStdString();
        // All ran, none skipped.
        EXPECT_TRUE(log.contains(QStringLiteral("[  PASSED  ] 5 tests."))) << log.toStdString();
    }
}
