/*
 * Shows one insert choice as a clickable button: an icon, a one-line caption and a looping
 * animation of the entries' bars as that choice moves them. Initialise hands over the choice,
 * entries and current time; Restart lays the bars out for the widget's current size, so each
 * resize restarts too. Each Advance call steps one frame until InsertDiagram::Frame reports it
 * finished, then holds the last frame for PauseTicks calls before starting over. An unavailable
 * choice takes no focus, clicks or keys, shows no hover and shows a cancel icon instead of an
 * apply one.
 */
#include "CViewAnimInsert.h"

#include "ColorRef.h"
#include "EntryDialogWidgets.h"

#include <QEnterEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

constexpr int IconLeft = 5;
constexpr int IconSize = 20;
constexpr int CaptionLeft = 30;
constexpr QRgb HoverBottom = qRgb(237, 245, 255);
constexpr QRgb HoverFrame = qRgb(185, 215, 252);
constexpr QRgb HighlightFill = qRgb(240, 199, 69);

QIcon ChoiceIcon(bool available)
{
    const QIcon icon = ThemeIcon(available ? "dialog-ok-apply" : "dialog-cancel");
    return icon;
}

// A bar filled and outlined inside the area; a side the area cuts off is
// not outlined.
void DrawBar(QPainter &painter, const QRect &bar, const QRect &area, const QColor &fill)
{
    // Only the part of the bar inside the layout area is filled; a bar wholly outside it draws
    // nothing.
    const QRect shown = bar.intersected(area);
    if (shown.isEmpty())
        return;
    painter.fillRect(shown, fill);
    const QPen pen(Qt::black, 2);
    painter.setPen(pen);
    // Lines on the inner side of the bar's own edges.
    const qreal l = shown.left() + 1;
    // The lines sit one pixel inside the shown rect: for left 10 and width 50 the vertical lines
    // fall at x 11 and 59.
    const qreal r = shown.left() + shown.width() - 1;
    const qreal t = shown.top() + 1;
    const qreal b = shown.top() + shown.height() - 1;
    // An edge is outlined only where the clipped rect still shares it with the bar, so a bar cut
    // by the area's border stays open on that side.
    if (shown.top() == bar.top())
        painter.drawLine(QPointF(shown.left(), t), QPointF(shown.left() + shown.width(), t));
    if (shown.bottom() == bar.bottom())
        painter.drawLine(QPointF(shown.left(), b), QPointF(shown.left() + shown.width(), b));
    if (shown.left() == bar.left())
        painter.drawLine(QPointF(l, shown.top()), QPointF(l, shown.top() + shown.height()));
    if (shown.right() == bar.right())
        painter.drawLine(QPointF(r, shown.top()), QPointF(r, shown.top() + shown.height()));
}

} // namespace

CViewAnimInsert::CViewAnimInsert(QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    m_largeFont = font();
}

void CViewAnimInsert::Initialise(int choice, const std::vector<tTacheFull> &entries, bool available, qint64 now)
{
    m_choice = choice;
    m_entries = entries;
    m_now = now;
    m_available = available;
    // An unavailable choice cannot be tabbed to, and a hover left from an earlier available state
    // is cleared.
    setFocusPolicy(available ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!available)
        m_hover = false;
    Restart();
}

void CViewAnimInsert::SetLargeFont(const QFont &font)
{
    // The font sets the caption's width in sizeHint, so the layout is asked to recompute.
    m_largeFont = font;
    updateGeometry();
    update();
}

void CViewAnimInsert::SetPreferredHeight(int height)
{
    m_preferredHeight = height;
    updateGeometry();
}

void CViewAnimInsert::SetHighlighted(int entry)
{
    m_highlighted = entry;
    update();
}

void CViewAnimInsert::Restart()
{
    // The layout depends on the widget's size; tick and pause counters start again from zero.
    m_layout = InsertDiagram::LayOut(m_entries, size(), m_now);
    m_tick = 0;
    m_paused = 0;
    update();
}

void CViewAnimInsert::Advance()
{
    bool finished = false;
    // Frame is called here only for its finished flag; during the pause the tick stays put, so
    // paintEvent keeps drawing the last frame.
    InsertDiagram::Frame(m_layout, m_choice, m_tick, &finished);
    if (!finished) {
        ++m_tick;
    } else if (++m_paused > PauseTicks) {
        Restart();
        return;
    }
    update();
}

QSize CViewAnimInsert::sizeHint() const
{
    const QFontMetrics large(m_largeFont);
    // At least 360 wide; a caption 400 px wide gives 430 plus twice AreaLeft.
    const int width = std::max(360, CaptionLeft + large.horizontalAdvance(text()) + 2 * InsertDiagram::AreaLeft);
    return {width, m_preferredHeight};
}

QSize CViewAnimInsert::minimumSizeHint() const
{
    const QFontMetrics large(m_largeFont);
    // The minimum height is the preferred height, capped at the area's top and bottom margins plus
    // 45.
    return {CaptionLeft + large.horizontalAdvance(text()) + InsertDiagram::AreaLeft,
            std::min(m_preferredHeight, InsertDiagram::AreaTop + InsertDiagram::AreaBottom + 45)};
}

void CViewAnimInsert::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    Restart();
}

void CViewAnimInsert::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    if (m_available && !m_hover) {
        m_hover = true;
        update();
    }
}

void CViewAnimInsert::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    if (m_hover) {
        m_hover = false;
        update();
    }
}

void CViewAnimInsert::mousePressEvent(QMouseEvent *event)
{
    if (!m_available) {
        // Ignored, the press goes on to the parent and the button is never pressed.
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void CViewAnimInsert::keyPressEvent(QKeyEvent *event)
{
    if (!m_available) {
        event->ignore();
        return;
    }
    // Return and Enter click the button; other keys, such as space, go to the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool CViewAnimInsert::hitButton(const QPoint &pos) const
{
    // Refusing the hit as well means a press that reached the base class still gives no click
    // while unavailable.
    return m_available && rect().contains(pos);
}

void CViewAnimInsert::paintEvent(QPaintEvent *)
{
    // The canvas is sized in device pixels so it stays sharp on scaled screens, then copied to the
    // widget in one drawPixmap.
    QPixmap canvas(size() * devicePixelRatioF());
    canvas.setDevicePixelRatio(devicePixelRatioF());
    QPainter painter(&canvas);
    const QRect all = rect();
    if (m_hover && m_available) {
        QLinearGradient gradient(all.topLeft(), all.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(HoverBottom));
        painter.fillRect(all, gradient);
        painter.setPen(QPen(QColor(HoverFrame), 2));
        painter.drawRect(QRectF(all).adjusted(1, 1, -1, -1));
    } else {
        painter.fillRect(all, Qt::white);
    }

    ChoiceIcon(m_available).paint(&painter, QRect(IconLeft, IconLeft, IconSize, IconSize));
    painter.setFont(m_largeFont);
    painter.setPen(ColorRefToQColor(TextColour));
    // A 20-pixel strip at the top whose width never goes below zero; a caption too long for it is
    // elided at the right.
    const QRect caption(CaptionLeft, 5, std::max(0, width() - CaptionLeft), 20);
    const QString shown = QFontMetrics(m_largeFont).elidedText(text(), Qt::ElideRight, caption.width());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const InsertDiagram::tBar &bar : InsertDiagram::Frame(m_layout, m_choice, m_tick)) {
        // The bar of the entry given to SetHighlighted is filled with the highlight colour, every
        // other bar white.
        const QColor fill = bar.entry == m_highlighted ? QColor(HighlightFill) : QColor(Qt::white);
        DrawBar(painter, bar.rect, m_layout.area, fill);
    }

    if (hasFocus()) {
        // The choice Enter takes shows the hover frame, whatever the
        // style shows of the focus before the keyboard is used.
        if (!m_hover) {
            painter.setPen(QPen(QColor(HoverFrame), 2));
            painter.drawRect(QRectF(all).adjusted(1, 1, -1, -1));
        }
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The style's focus rect is inset 3 pixels, inside the 2-pixel frame.
        focus.rect = all.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // The painter must end before the canvas is drawn onto the widget.
    painter.end();
    QPainter(this).drawPixmap(0, 0, canvas);
}
