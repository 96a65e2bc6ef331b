// What a test reads of, and does in, the running main program through its
// driver: the running entry the application keeps, the undo history, the
// entries its day cache holds for the views, the window that has the
// keyboard, the day totals the week view draws, the cards of the
// running-entries list; a change of user, the entry dialog on a stored
// entry, a drag in the week view, a key pressed where the window system
// sends keys, a click on a card of the running-entries list, the main
// window's timer fired.
#include "CAnnulation.h"
#include "CBdD.h"
#include "CDayCache.h"
#include "CDlgListEnCours.h"
#include "CDlgSynchro.h"
#include "CSplashScreenEx.h"
#include "CWeekCtrl.h"
#include "CWeekGeometry.h"
#include "CListeTache.h"
#include "CMainFrame.h"
#include "CZarvoWinApp.h"
#include "LocalTime.h"
#include "ProgramDriver.h"
#include "tTacheParams.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMainWindow>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>

namespace {

void mouse(QWidget *to, QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, p, to->mapToGlobal(p), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

// The visible week view, or null.
CWeekCtrl *weekView()
{
    CWeekCtrl *view = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (CWeekCtrl *v : top->findChildren<CWeekCtrl *>()) {
            if (v->isVisible())
                view = v;
        }
    }
    return view;
}

// A drag with the left button in the week view, as a hand makes it: over
// the start, pressed, moved in steps, let go.
QString drag(qint64 from, qint64 to)
{
    CWeekCtrl *view = weekView();
    if (!view)
        return QStringLiteral("none");
    QWidget *viewport = view->viewport();
    viewport->grab(); // laid out as shown
    const QDate day = Platform::LocalTime::localDate(from);
    int column = -1;
    for (int i = 0; i < view->DayCount(); ++i) {
        if (view->ShownDays().Day(i).Date == day)
            column = i;
    }
    const int width = viewport->width();
    const int x = column < 0 ? -1
                             : CWeekGeometry::ColumnLeft(column, width, view->DayCount())
            + CWeekGeometry::ColumnWidth(width, view->DayCount()) / 2;
    const QRect grid(0, view->Geometry().headerHeight, width, viewport->height() - view->Geometry().headerHeight);
    const auto shown = [&] {
        return grid.contains(QPoint(x, view->Geometry().ClientRow(from)))
            && grid.contains(QPoint(x, view->Geometry().ClientRow(to)));
    };
    // Hours out of sight are scrolled into it first, as a hand moves the
    // scroll bar.
    QScrollBar *bar = view->verticalScrollBar();
    for (int value = bar->minimum(); column >= 0 && !shown() && value <= bar->maximum(); ++value)
        bar->setValue(value);
    const QPoint start(x, view->Geometry().ClientRow(from));
    const QPoint end(x, view->Geometry().ClientRow(to));
    if (column < 0 || !grid.contains(start) || !grid.contains(end))
        return QStringLiteral("hidden");
    mouse(viewport, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    mouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    const QPoint step = (end - start) / 4;
    for (int i = 1; i < 4; ++i)
        mouse(viewport, QEvent::MouseMove, start + step * i, Qt::NoButton, Qt::LeftButton);
    mouse(viewport, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    mouse(viewport, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    return QStringLiteral("ok");
}

// The total the week view draws in the header of `day`, in seconds, as it
// paints it now.
QString dayTotal(const QDate &day)
{
    CWeekCtrl *view = weekView();
    if (!view)
        return QStringLiteral("none");
    view->viewport()->grab();
    for (int i = 0; i < view->DayCount(); ++i) {
        if (view->ShownDays().Day(i).Date == day)
            return QString::number(view->ShownDays().Day(i).total);
    }
    return QStringLiteral("hidden");
}

// The running-entries list of the modal window shown, or null.
CListeTache *runningCards()
{
    auto *list = qobject_cast<CDlgListEnCours *>(QApplication::activeModalWidget());
    return list ? list->List() : nullptr;
}

// A click on the card of entry `id`, scrolled into view first as the user
// scrolls it.
QString clickCard(int id)
{
    CListeTache *list = runningCards();
    if (!list)
        return QStringLiteral("none");
    const std::vector<tRunningCard> &cards = list->Cards();
    for (int row = 0; row < int(cards.size()); ++row) {
        if (cards[size_t(row)].id != id)
            continue;
        list->verticalScrollBar()->setValue(row);
        const int top = (row - list->FirstVisible()) * CListeTache::CardPitch;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(list->viewport()->width() / 2, top + CListeTache::CardHeight / 2));
        return QStringLiteral("ok");
    }
    return QStringLiteral("none");
}

QString entryText(const tTacheFull &e)
{
    return e.Id == -1 ? QStringLiteral("none") : QStringLiteral("%1 %2 %3").arg(e.Id).arg(e.Debut).arg(e.Fin);
}

//   ready              -> 1 once the main window shows, the splash gone
//   running            -> "ID START END" of the running entry, or none
//   running-start      -> the running entry's start, or none
//   undo               -> 1 when the undo history can undo, else 0
//   day YYYY-MM-DD     -> "ID:END ..." of the day's cached entries, or
//                         uncached
//   switch-user ID     -> ok once user ID is the current one, else refused
//   edit-entry ID      -> ok once the entry dialog on the stored entry ID
//                         closed (as the views open it: the views refresh
//                         after OK), none when there is no such entry
//   read-entry ID      -> ok once the stored entry ID is read and kept, as
//                         a view reads it before it opens the entry
//                         dialog; none when there is no such entry
//   new-entry FROM TO  -> ok once the entry dialog on a new entry from
//                         FROM to TO closed (as "Ajouter une tâche" opens
//                         it; the views refresh after OK)
//   edit-read          -> ok once the entry dialog on the entry kept by
//                         read-entry closed (the views refresh after OK),
//                         none when none is kept
//   drag FROM TO       -> ok once the mouse dragged, in the week view's
//                         column of FROM's day, from the row of the instant
//                         FROM to the row of TO, the hours scrolled into
//                         sight first where needed (hidden when a row
//                         cannot be shown, none without the view)
//   active             -> the class of the window that has the keyboard
//                         (as the window system told), or none
//   press KEYNAME      -> ok once the key (Qt key name: Escape) went where
//                         the window system sends keys: to the window that
//                         has the keyboard; none when no window has it
//   day-total YYYY-MM-DD -> the seconds the week view draws as the day's
//                         total (none without the view, hidden when the
//                         day is not shown)
//   cards              -> the ids of the cards of the running-entries list
//                         shown, in order, or none without the list
//   click-card ID      -> ok once the card of entry ID in the
//                         running-entries list was clicked (scrolled into
//                         view first), none without it
//   tick               -> ok once the main window's own 30-second timer
//                         fired now, as it does while the clock runs (the
//                         running entry and the views follow the clock);
//                         none without it
//   sync-run           -> the window of a synchronisation's run: none,
//                         running, or once ended "ended", its status line
//                         and what it said of the cause if anything, " | "
//                         between (line breaks read " / ")
bool probe(const QStringList &words, QString &answer)
{
    CZarvoWinApp *app = CZarvoWinApp::Instance();
    const QString key = words.value(0);
    static const QStringList keys{QStringLiteral("running"),    QStringLiteral("running-start"),
                                  QStringLiteral("undo"),       QStringLiteral("day"),
                                  QStringLiteral("ready"),      QStringLiteral("switch-user"),
                                  QStringLiteral("edit-entry"), QStringLiteral("drag"),
                                  QStringLiteral("active"),     QStringLiteral("press"),
                                  QStringLiteral("read-entry"), QStringLiteral("edit-read"),
                                  QStringLiteral("new-entry"),  QStringLiteral("sync-run"),
                                  QStringLiteral("day-total"),  QStringLiteral("cards"),
                                  QStringLiteral("click-card"), QStringLiteral("tick")};
    // The entry read-entry kept for edit-read.
    static tTacheFull kept;
    if (!app || !keys.contains(key))
        return false;
    if (key == u"active") {
        const QWidget *active = QApplication::activeWindow();
        answer = active ? QString::fromLatin1(active->metaObject()->className()) : QStringLiteral("none");
    } else if (key == u"press") {
        QWindow *focus = QGuiApplication::focusWindow();
        const int code =
            QMetaEnum::fromType<Qt::Key>().keyToValue(("Key_" + words.value(1)).toLatin1().constData());
        if (!focus || code < 0) {
            answer = QStringLiteral("none");
            return true;
        }
        QTest::keyClick(focus, Qt::Key(code));
        answer = QStringLiteral("ok");
    } else if (key == u"switch-user") {
        answer = app->SwitchUser(words.value(1).toInt()) ? QStringLiteral("ok") : QStringLiteral("refused");
    } else if (key == u"edit-entry") {
        tTacheFull entry;
        if (!CBdD().GetTimeEntry(entry, words.value(1).toInt())) {
            answer = QStringLiteral("none");
            return true;
        }
        if (app->Windows().entryDialog && app->Windows().entryDialog(entry, nullptr))
            app->RefreshViews();
        answer = QStringLiteral("ok");
    } else if (key == u"new-entry") {
        tTacheFull entry;
        entry.Debut = words.value(1).toLongLong();
        entry.Fin = words.value(2).toLongLong();
        if (app->Windows().entryDialog && app->Windows().entryDialog(entry, nullptr))
            app->RefreshViews();
        answer = QStringLiteral("ok");
    } else if (key == u"read-entry") {
        const bool read = CBdD().GetTimeEntry(kept, words.value(1).toInt());
        if (!read)
            kept.Reset();
        answer = read ? QStringLiteral("ok") : QStringLiteral("none");
    } else if (key == u"edit-read") {
        if (kept.Id == -1) {
            answer = QStringLiteral("none");
            return true;
        }
        tTacheFull entry = kept;
        if (app->Windows().entryDialog && app->Windows().entryDialog(entry, nullptr))
            app->RefreshViews();
        answer = QStringLiteral("ok");
    } else if (key == u"drag") {
        answer = drag(words.value(1).toLongLong(), words.value(2).toLongLong());
    } else if (key == u"day-total") {
        answer = dayTotal(QDate::fromString(words.value(1), Qt::ISODate));
    } else if (key == u"cards") {
        CListeTache *list = runningCards();
        QStringList ids;
        for (const tRunningCard &card : list ? list->Cards() : std::vector<tRunningCard>())
            ids << QString::number(card.id);
        answer = list ? ids.join(u' ') : QStringLiteral("none");
    } else if (key == u"tick") {
        answer = QStringLiteral("none");
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *frame = qobject_cast<CMainFrame *>(top);
            QTimer *timer = frame ? frame->findChild<QTimer *>(QString::number(CMainFrame::TimerId)) : nullptr;
            if (timer && timer->isActive()) {
                QTimerEvent tick(timer->timerId());
                QCoreApplication::sendEvent(timer, &tick);
                answer = QStringLiteral("ok");
            }
        }
    } else if (key == u"click-card") {
        answer = clickCard(words.value(1).toInt());
    } else if (key == u"sync-run") {
        answer = QStringLiteral("none");
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *run = qobject_cast<CDlgSynchro *>(top);
            if (!run || !run->isVisible())
                continue;
            if (!run->HasEnded()) {
                answer = QStringLiteral("running");
                continue;
            }
            QStringList told{QStringLiteral("ended"), run->StatusLine()->text()};
            if (!run->ReasonLine()->text().isEmpty())
                told << run->ReasonLine()->text();
            answer = told.join(QStringLiteral(" | ")).replace(u'\n', QStringLiteral(" / "));
        }
    } else if (key == u"ready") {
        // Started once the main window shows and the splash has gone.
        bool window = false;
        bool splash = false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            window = window || (top->isVisible() && qobject_cast<QMainWindow *>(top));
            splash = splash || (top->isVisible() && qobject_cast<CSplashScreenEx *>(top));
        }
        answer = window && !splash ? QStringLiteral("1") : QStringLiteral("0");
    } else if (key == u"running") {
        answer = entryText(app->CurrentEntry().Entry);
    } else if (key == u"running-start") {
        const tTacheFull &e = app->CurrentEntry().Entry;
        answer = e.Id == -1 ? QStringLiteral("none") : QString::number(e.Debut);
    } else if (key == u"undo") {
        answer = app->Annulation().CanUndo() ? QStringLiteral("1") : QStringLiteral("0");
    } else {
        const QDate day = QDate::fromString(words.value(1), Qt::ISODate);
        if (!app->DayCache().IsCached(day)) {
            answer = QStringLiteral("uncached");
            return true;
        }
        QStringList entries;
        for (const tTacheParams &e : app->DayCache().GetDay(day))
            entries << QStringLiteral("%1:%2").arg(e.Id).arg(e.Fin);
        answer = entries.join(u' ');
    }
    return true;
}

const bool registered = (ProgramDriver::AddProbe(probe), true);

} // namespace
