// The tray window's size, place and layout, and the events of its frame
// (moves, sizes, the caption band, the keys that close it): the part of
// the window that keeps it whole on the screen, apart from its commands.
#include "CZarvoTrayDlg.h"

#include "CDayCtrl.h"
#include "CMyDesktopButton.h"
#include "CMyMFCButton.h"
#include "COwnerDrawListBox.h"
#include "CViewResume.h"
#include "CViewTask.h"
#include "CZarvoTrayApp.h"
#include "ScreenFit.h"
#include "Settings.h"
#include "TrayCaption.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QWindow>

// ---------------------------------------------------------------------------
// Size and layout
// ---------------------------------------------------------------------------

QList<QRect> CZarvoTrayDlg::WorkAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    return areas;
}

QMargins CZarvoTrayDlg::FrameMargins() const
{
    // As the platform window measures it (the widget's own measure is taken
    // at a move only), and once the window manager shows the window: while
    // it frames it, the measure may be taken with the window still at the
    // frame's corner.
    return ScreenFit::KnownFrame(this);
}

void CZarvoTrayDlg::KeepOnScreen()
{
    if (!m_keepOnScreen || !isVisible() || isMinimized() || isMaximized())
        return;
    const QMargins margins = FrameMargins();
    const QPoint offset(margins.left(), margins.top());
    // Where the inside lies: where the program put the frame's corner while
    // it places the window (the window manager puts it there, and until it
    // has told where the window lies Qt may report it where it stood
    // before); else where the platform window lies, which the widget learns
    // only with its move event, after other events of the same change.
    const QRect inside = m_frameCorner ? QRect(*m_frameCorner + offset, size())
                                       : QRect(windowHandle() ? windowHandle()->position() : pos(), size());
    QRect frame = inside.marginsAdded(margins);
    // A frameless panel's frame is its inside; a window manager's frame is
    // known once it shows the window. Until then the place is kept on the
    // screen as if there were none, and checked again.
    if (m_trayAvailable || !margins.isNull()) {
        // The window manager's title bar, known now, may ask for more room.
        const int required = TrayWindowSizing::RequiredWidth(Views());
        if (width() < required) {
            ApplySizeLimits();
            // Resized where the inside lies: kept on the screen at the
            // resize.
            if (width() < required)
                setGeometry(QRect(inside.topLeft(), QSize(required, height())));
            return;
        }
        m_keepOnScreen = false;
    }
    const QRect area = TrayWindowSizing::WorkAreaOf(frame, WorkAreas());
    // A frame larger than the screen (a caption measured before the frame
    // was known): the inside made smaller, down to what the views need.
    if (area.isValid() && (frame.width() > area.width() || frame.height() > area.height())) {
        ApplySizeLimits();
        const QSize fits =
            size().boundedTo(area.size() - (frame.size() - size())).expandedTo(minimumSize());
        if (fits != size()) {
            setGeometry(QRect(inside.topLeft(), fits));
            frame = QRect(inside.topLeft(), size()).marginsAdded(margins);
        }
    }
    // Moved by the frame's corner, as it was first placed: a window manager
    // told first where the frame's corner goes, then where the inside goes,
    // takes the second for no move where both have the same figures (as
    // where the frame must move by its own left and top edges), and leaves
    // the frame where it was.
    const QPoint to = TrayWindowSizing::KeepWithin(frame, area);
    if (to != frame.topLeft() && windowHandle())
        windowHandle()->setFramePosition(to);
    if (m_keepOnScreen && m_frameCorner)
        m_frameCorner = to;
    else
        m_frameCorner.reset();
}

void CZarvoTrayDlg::ResizeOnScreen(const QSize &size)
{
    m_keepOnScreen = true;
    // The new size may reach the window only with its resize event, which
    // keeps it on the screen then.
    if (size == this->size())
        KeepOnScreen();
    else
        resize(size);
}

TrayWindowSizing::tViews CZarvoTrayDlg::Views() const
{
    const TraySettings &s = m_app.Settings();
    TrayWindowSizing::tViews v;
    v.captionHeight = m_captionHeight;
    v.captionButton = QSize(m_captionHeight - 6, m_captionHeight - 6);
    v.toolbar = m_toolbar->sizeHint();
    v.resume = m_resume->RecordedSize();
    v.dayHeight = m_day->height();
    v.task = QSize(m_resume->RecordedSize().width(), m_task->height());
    v.showToolBar = s.showToolBar;
    v.showResume = s.showResume;
    v.showDay = s.showDay;
    v.showTask = s.showTask;
    v.showFav = s.showFav;
    v.compact = m_app.IsCompact();
    // The caption's title, as wide as the screen lets it be.
    QFont bold = font();
    bold.setBold(true);
    v.captionTextWidth = QFontMetrics(bold).horizontalAdvance(windowTitle());
    const QMargins margins = FrameMargins();
    const QRect frame = geometry().marginsAdded(margins);
    const QRect area = TrayWindowSizing::WorkAreaOf(frame, WorkAreas());
    v.widest = area.isValid() ? std::max(1, area.width() - (frame.width() - this->width())) : 0;
    // A window manager's title bar repeats the title beside its buttons,
    // about as wide as the bar is high each, in a bold font of its own: the
    // title counted a tenth wider than in ours.
    const int bar = margins.top() - margins.bottom();
    if (!m_trayAvailable && bar > 0)
        v.titleBarWidth = v.captionTextWidth * 11 / 10 + TitleBarButtons * bar - margins.left() - margins.right();
    const int width = std::max(TrayWindowSizing::RequiredWidth(v), this->width()) - 10;
    v.messageHeight = m_message->heightForWidth(width);
    return v;
}

void CZarvoTrayDlg::ApplySizeLimits()
{
    const TrayWindowSizing::tViews v = Views();
    const QSize least = TrayWindowSizing::Limit(v, QSize(0, 0));
    // A larger least size grows the window at once: kept on the screen.
    if (least.width() > width() || least.height() > height())
        m_keepOnScreen = true;
    setMinimumSize(least);
    const bool tabs = v.showFav && !v.compact;
    setMaximumHeight(tabs ? QWIDGETSIZE_MAX : least.height());
}

void CZarvoTrayDlg::LayoutViews()
{
    const bool shown = isVisible();
    if (shown)
        setUpdatesEnabled(false);
    const TrayWindowSizing::tViews v = Views();
    const TrayWindowSizing::tLayout l = TrayWindowSizing::Layout(v, size());
    m_hideButton->setGeometry(l.hideButton);
    m_menuButton->setGeometry(l.menuButton);
    const auto place = [](QWidget *w, const QRect &r) {
        w->setVisible(!r.isNull());
        if (!r.isNull())
            w->setGeometry(r);
    };
    place(m_toolbar, l.toolbar);
    place(m_message, l.message);
    place(m_resume, l.resume);
    place(m_day, l.day);
    place(m_task, l.task);
    place(m_tabs, l.tabs);
    if (shown) {
        setUpdatesEnabled(true);
        update();
    }
}

void CZarvoTrayDlg::ApplyCompact(bool wasCompact)
{
    m_message->setText(m_app.CompactMessage());
    ApplySizeLimits();
    const bool compact = m_app.IsCompact();
    if (compact != wasCompact && m_initialised) {
        const QSize wanted = compact || !m_app.Settings().showFav
            ? QSize(width(), 0)
            : QSize(width(), Platform::Settings().getInt(u"Tray", u"Dialog", u"Height", 0));
        ResizeOnScreen(TrayWindowSizing::Limit(Views(), wanted));
    }
    LayoutViews();
    if (Dialogs().refreshInfos && compact != wasCompact)
        Dialogs().refreshInfos();
}

void CZarvoTrayDlg::resizeEvent(QResizeEvent *)
{
    if (m_initialised) {
        Platform::Settings settings;
        settings.setInt(u"Tray", u"Dialog", u"Width", width());
        if (m_app.Settings().showFav && !m_app.IsCompact())
            settings.setInt(u"Tray", u"Dialog", u"Height", height());
    }
    LayoutViews();
    KeepOnScreen();
}

void CZarvoTrayDlg::moveEvent(QMoveEvent *)
{
    if (!m_initialised)
        return;
    Platform::Settings settings;
    settings.setInt(u"Tray", u"Dialog", u"Left", x());
    settings.setInt(u"Tray", u"Dialog", u"Top", y());
    KeepOnScreen();
}

void CZarvoTrayDlg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    KeepOnScreen();
}

void CZarvoTrayDlg::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Brought back by the window manager (its list of windows, Alt+Tab):
    // a place checked while minimised is checked now.
    if (event->type() == QEvent::WindowStateChange && isVisible() && !isMinimized())
        KeepOnScreen();
}

void CZarvoTrayDlg::paintEvent(QPaintEvent *)
{
    // The caption band with the day's title; a frameless panel draws its
    // own edge.
    QPainter p(this);
    TrayCaption::Paint(p, *this, m_captionHeight, windowTitle(), m_menuButton->x() - TrayCaption::TextGap,
                       m_trayAvailable);
}

void CZarvoTrayDlg::mousePressEvent(QMouseEvent *event)
{
    // The user moves or sizes the window from here on.
    m_keepOnScreen = false;
    m_frameCorner.reset();
    if (event->button() != Qt::LeftButton || !windowHandle())
        return QWidget::mousePressEvent(event);
    // A frameless panel is resized from its edges and moved from anywhere
    // else inside it.
    if (m_trayAvailable) {
        constexpr int grip = 5;
        const QPoint p = event->position().toPoint();
        Qt::Edges edges;
        if (p.x() < grip)
            edges |= Qt::LeftEdge;
        if (p.x() >= width() - grip)
            edges |= Qt::RightEdge;
        if (p.y() >= height() - grip)
            edges |= Qt::BottomEdge;
        if (p.y() < 2 && p.x() < width() - 2 * m_captionHeight)
            edges |= Qt::TopEdge;
        if (edges && windowHandle()->startSystemResize(edges))
            return;
    }
    if (!windowHandle()->startSystemMove())
        QWidget::mousePressEvent(event);
}

void CZarvoTrayDlg::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_pollTimer.timerId())
        OnPollTimer();
    else
        QWidget::timerEvent(event);
}

void CZarvoTrayDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape hides the window as closing it does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        HideWindow();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CZarvoTrayDlg::closeEvent(QCloseEvent *event)
{
    // The program's end closes it for good.
    if (m_ending) {
        event->accept();
        return;
    }
    // Closing never ends the program: it hides the panel, or minimises the
    // normal window when there is no notification area to come back from.
    event->ignore();
    HideWindow();
}
