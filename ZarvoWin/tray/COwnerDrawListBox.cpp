/*
 * Draws and drives a hand-painted scrolling list of favourites, whose rows (group headers and
 * entries), heights and fold state live in FavouritesListModel. The widget turns scroll positions
 * into rows through the model and tracks the hovered, current and pressed rows. A click or Enter
 * on an entry emits startRequested with the model's start id, while on a header it folds or
 * unfolds the group. The view (first row and folded groups) can be loaded per user from the
 * settings. It is held in m_kept until the next SetRecords and saved back through SaveViewState.
 */
#include "COwnerDrawListBox.h"

#include "CTrayProjectStore.h"
#include "CTrayToolTip.h"
#include "MarkedTextFit.h"
#include "Settings.h"
#include "TrayTexts.h"
#include "UiUtilities.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Hovered rows and headers share a white-topped vertical gradient, with a lighter bottom for hover
// and a darker one for headers; other rows are plain white.
const QColor HoverTop(255, 255, 255);
const QColor HoverBottom(237, 245, 255);
const QColor HeaderBottom(203, 220, 237);
const QColor HoverFrame(185, 215, 252);
const QColor TreeGrey(192, 192, 192);
const QColor RowRule(175, 175, 175);

} // namespace

COwnerDrawListBox::COwnerDrawListBox(bool grouped, const CTrayProjectStore &store, const TrayTexts &texts,
                                     QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(grouped)
    , m_store(store)
    , m_texts(texts)
    , m_play(QIcon::fromTheme(QStringLiteral("media-playback-start")))
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::Box);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    // paintEvent fills the whole viewport white itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Row heights are derived from the font's line height, and changeEvent refreshes them when the
    // font changes.
    m_model.SetLineHeight(fontMetrics().height());
    // The row's details in the tray's tip, wrapped to the screen.
    auto *tip = new CTrayToolTip(true, this);
    tip->Attach(viewport(), [this](const QPoint &pos, tToolTipContent &content) {
        // The tip finds its row from the given position rather than from m_hover.
        const int row = m_model.RowAt(pos.y() + verticalScrollBar()->value());
        content = tToolTipContent();
        content.description = m_model.HoverText(row, m_store, m_texts);
        // Returning false for an empty description shows no tip.
        return !content.description.isEmpty();
    });
}

void COwnerDrawListBox::SetRecords(std::vector<DataItems> records, int sortMode)
{
    // The view loaded from the settings or reset stands until the first
    // fill; afterwards the list's own view is kept, while the order holds.
    FavouritesListModel::tViewState state;
    // A view loaded or reset since the last fill wins. Otherwise the current view is carried over
    // only when the sort order is unchanged. After a sort change a default view is restored.
    if (m_keptValid)
        state = m_kept;
    else if (m_model.SortMode() == sortMode)
        state = CaptureView();
    m_model.SetSortMode(sortMode);
    m_model.SetRecords(std::move(records));
    // From now on the list's own view is the one that counts, for SaveViewState and for later
    // fills.
    m_keptValid = false;
    // Row numbers may now point to other records, so the hover and current rows are dropped.
    m_hover = -1;
    m_current = -1;
    // The range must fit the new rows before RestoreView scrolls, or its value would be clamped to
    // the old range.
    UpdateScrollBar();
    RestoreView(state);
    viewport()->update();
}

void COwnerDrawListBox::SetHistoryCount(int count)
{
    const int top = TopRow();
    m_model.SetHistoryCount(count);
    m_hover = -1;
    // For example, with 5 rows left a current row of 8 becomes 4.
    m_current = std::min(m_current, count - 1);
    UpdateScrollBar();
    SetTopRow(std::min(top, count - 1));
    viewport()->update();
}

FavouritesListModel::tViewState COwnerDrawListBox::CaptureView() const
{
    return m_model.CaptureView(TopRow());
}

void COwnerDrawListBox::RestoreView(const FavouritesListModel::tViewState &state)
{
    // The model reports the row to put at the top, or a negative value for none, in which case the
    // scroll position stays as it is.
    const int top = m_model.RestoreView(state);
    UpdateScrollBar();
    if (top >= 0)
        SetTopRow(top);
}

void COwnerDrawListBox::LoadViewState(int userId)
{
    // Until the first fill, the kept view stands for the list's.
    m_kept = FavouritesListModel::tViewState();
    m_keptValid = true;
    const Platform::Settings settings;
    // The saved view belongs to one user. For another user, or for -1, the default view stands,
    // still marked as kept.
    if (userId == -1 || settings.getInt(u"Tray", u"Favoris", u"User", -1) != userId)
        return;
    m_kept.firstIsHeader = settings.getInt(u"Tray", u"Favoris", u"FirstType", 1) != 0;
    m_kept.firstId = settings.getInt(u"Tray", u"Favoris", u"FirstId", -1);
    m_kept.collapsed =
        FavouritesListModel::ParseCollapsed(settings.getString(u"Tray", u"Favoris", u"Collapsed", QString()));
}

void COwnerDrawListBox::SaveViewState(int userId) const
{
    // Only grouped lists keep a view in the settings.
    if (!m_model.IsGrouped())
        return;
    // If there has been no fill since the last load or reset, the kept state is saved unchanged,
    // so it is not replaced by an empty list's view.
    const FavouritesListModel::tViewState state = m_keptValid ? m_kept : CaptureView();
    Platform::Settings settings;
    settings.setInt(u"Tray", u"Favoris", u"User", userId);
    settings.setInt(u"Tray", u"Favoris", u"FirstType", state.firstIsHeader ? 1 : 0);
    settings.setInt(u"Tray", u"Favoris", u"FirstId", state.firstId);
    settings.setString(u"Tray", u"Favoris", u"Collapsed", FavouritesListModel::CollapsedText(state.collapsed));
}

void COwnerDrawListBox::ResetViewState()
{
    m_kept = FavouritesListModel::tViewState();
    m_keptValid = true;
}

// ---------------------------------------------------------------------------
// Rows and scrolling
// ---------------------------------------------------------------------------

int COwnerDrawListBox::TopRow() const
{
    // The scroll bar counts pixels, and the model maps them to a row; max guards the negative
    // value RowAt gives when there is no row.
    return std::max(0, m_model.RowAt(verticalScrollBar()->value()));
}

void COwnerDrawListBox::SetTopRow(int row)
{
    verticalScrollBar()->setValue(m_model.RowTop(row));
}

QRect COwnerDrawListBox::RowRect(int row) const
{
    if (row < 0 || row >= m_model.RowCount())
        return QRect();
    // The rectangle is in viewport coordinates, and out-of-range rows give an empty rectangle.
    return QRect(0, m_model.RowTop(row) - verticalScrollBar()->value(), viewport()->width(), m_model.RowHeight(row));
}

void COwnerDrawListBox::UpdateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    // Example: 500 pixels of rows in a 200-pixel viewport give a range of 0..300, and shorter
    // content gives 0..0.
    bar->setRange(0, std::max(0, m_model.TotalHeight() - viewport()->height()));
    bar->setPageStep(viewport()->height());
    // One arrow step is the first row's height, and at least one pixel.
    bar->setSingleStep(std::max(1, m_model.RowHeight(0)));
}

void COwnerDrawListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
}

void COwnerDrawListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        m_model.SetLineHeight(fontMetrics().height());
        UpdateScrollBar();
    }
    QAbstractScrollArea::changeEvent(event);
}

void COwnerDrawListBox::SetCurrentRow(int row)
{
    if (m_model.RowCount() == 0) {
        m_current = -1;
        return;
    }
    // Scrolls the least needed: a row above the view goes to the top, and a row below it ends at
    // the view's bottom. With the next row starting at 600 and a 200-pixel view, the value becomes
    // 400.
    m_current = std::clamp(row, 0, m_model.RowCount() - 1);
    const QRect r = RowRect(m_current);
    if (r.top() < 0)
        verticalScrollBar()->setValue(m_model.RowTop(m_current));
    else if (r.bottom() >= viewport()->height())
        verticalScrollBar()->setValue(m_model.RowTop(m_current + 1) - viewport()->height());
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Mouse and keyboard
// ---------------------------------------------------------------------------

void COwnerDrawListBox::SetHover(int row)
{
    // Skipping an unchanged row avoids repainting on every mouse move within a row.
    if (row == m_hover)
        return;
    m_hover = row;
    viewport()->update();
}

QString COwnerDrawListBox::HoverText() const
{
    return m_model.HoverText(m_hover, m_store, m_texts);
}

void COwnerDrawListBox::mouseMoveEvent(QMouseEvent *event)
{
    // Adding the scroll value turns viewport coordinates into content coordinates, which is what
    // RowAt expects.
    const int y = event->position().toPoint().y() + verticalScrollBar()->value();
    SetHover(m_model.RowAt(y));
    QAbstractScrollArea::mouseMoveEvent(event);
}

void COwnerDrawListBox::leaveEvent(QEvent *event)
{
    SetHover(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void COwnerDrawListBox::mousePressEvent(QMouseEvent *event)
{
    // Each press clears any earlier one, so a press with another button cancels a pending click.
    m_pressed = -1;
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const int row = m_model.RowAt(event->position().toPoint().y() + verticalScrollBar()->value());
    if (row < 0)
        return;
    if (m_model.IsHeader(row)) {
        // A header folds or unfolds; it is never chosen.
        Toggle(row);
        return;
    }
    // A press only marks the row; the start happens on release, in mouseReleaseEvent.
    m_current = row;
    m_pressed = row;
    viewport()->update();
}

void COwnerDrawListBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The press is cleared first, so every release ends it, whatever follows.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (event->button() != Qt::LeftButton || pressed < 0)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    // Released on the row pressed: a click.
    if (m_model.RowAt(event->position().toPoint().y() + verticalScrollBar()->value()) == pressed)
        Activate(pressed);
}

void COwnerDrawListBox::keyPressEvent(QKeyEvent *event)
{
    const int count = m_model.RowCount();
    // Rows per page are the viewport height over the current row's height (row 0 when there is
    // none): 200 / 40 gives 5.
    const int page = std::max(1, viewport()->height() / std::max(1, m_model.RowHeight(std::max(0, m_current))));
    switch (event->key()) {
    // Up or Down with no current row lands on row 0, and SetCurrentRow clamps any row past either
    // end.
    case Qt::Key_Up: SetCurrentRow(m_current < 0 ? 0 : m_current - 1); break;
    case Qt::Key_Down: SetCurrentRow(m_current + 1); break;
    case Qt::Key_PageUp: SetCurrentRow(m_current - page); break;
    case Qt::Key_PageDown: SetCurrentRow(m_current + page); break;
    case Qt::Key_Home: SetCurrentRow(0); break;
    case Qt::Key_End: SetCurrentRow(count - 1); break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Left folds an open header and Right unfolds a folded one; the opposite key on a header,
        // and either key on an entry, does nothing.
        if (m_model.IsHeader(m_current)
            && (m_model.RowItem(m_current).State == DataItems::CollapsedGroup) == (event->key() == Qt::Key_Right))
            Toggle(m_current);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_model.IsHeader(m_current))
            Toggle(m_current);
        else
            Activate(m_current);
        break;
    // Other keys go to the scroll area and are not accepted here.
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void COwnerDrawListBox::Toggle(int row)
{
    // The pixel scroll value is kept rather than the top row, so the header stays in place; if the
    // content has shrunk, setValue clamps it to the new range.
    const int top = verticalScrollBar()->value();
    m_model.ToggleGroup(row);
    m_hover = -1;
    UpdateScrollBar();
    verticalScrollBar()->setValue(top);
    m_current = row;
    viewport()->update();
}

void COwnerDrawListBox::Activate(int row)
{
    // A start id of -1 means the row has nothing to start.
    const int id = m_model.StartId(row);
    if (id != -1)
        emit startRequested(id);
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void COwnerDrawListBox::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    // m_painted is rebuilt on every paint, so it holds only the texts of rows drawn this time.
    m_painted.clear();
    // Painting stops at the first row that begins below the viewport.
    for (int row = TopRow(); row < m_model.RowCount(); ++row) {
        const QRect r = RowRect(row);
        if (r.top() >= viewport()->height())
            break;
        PaintRow(p, row, r);
    }
}

void COwnerDrawListBox::PaintRow(QPainter &p, int row, const QRect &r)
{
    const DataItems item = m_model.RowItem(row);
    // Names from the store the last reload filled, a deleted record marked.
    const FavouritesListModel::tRowNames names = m_model.RowNames(row, m_store, m_texts);
    // In an ungrouped list a row with no project name is left as the white background paintEvent
    // laid down.
    if (!m_model.IsGrouped() && names.project.isEmpty())
        return;
    const bool hovered = row == m_hover;
    const bool header = item.IsGroup();
    const bool grouped = m_model.IsGroupedDisplay();
    const int level = grouped ? item.Level : 0;
    const int top = r.top();
    const int bottom = r.top() + r.height();
    const int h = r.height();
    // Example: a row from 0 to 40 has its middle at 20.
    const int mid = (top + bottom) / 2;

    // Background.
    if (header || hovered) {
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        fill.setColorAt(0, HoverTop);
        fill.setColorAt(1, header ? HeaderBottom : HoverBottom);
        p.fillRect(r, fill);
    } else {
        p.fillRect(r, Qt::white);
    }
    QFont normal = font();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics normalMetrics(normal);
    const QFontMetrics boldMetrics(bold);
    p.setPen(palette().color(QPalette::Text));

    // Tree lines.
    if (grouped) {
        const FavouritesListModel::tTreeLines tree = m_model.TreeLines(row);
        // Each level is a 16-pixel column, and the line runs at its centre: level 2 gives x = 40.
        const int x = 16 * level + 8;
        p.setPen(TreeGrey);
        if (!header) {
            // The last child's line stops at the middle to make a corner, while others run on to
            // the bottom.
            p.drawLine(x, top, x, tree.last ? mid : bottom - 1);
            p.drawLine(x, mid, 16 * level + 16, mid);
        } else {
            // A 10×10 box with a minus sign; the short vertical stroke added below turns it into a
            // plus for a folded group.
            p.drawRect(16 * level + 3, mid - 5, 10, 10);
            if (level > 0) {
                p.drawLine(x, top, x, mid - 5);
                if (!tree.last)
                    p.drawLine(x, mid + 5, x, bottom - 1);
            }
            p.setPen(palette().color(QPalette::Text));
            p.drawLine(16 * level + 6, mid, 16 * level + 10, mid);
            if (item.State == DataItems::CollapsedGroup)
                p.drawLine(x, mid - 2, x, mid + 2);
        }
        p.setPen(TreeGrey);
        // These are the ancestors' lines that run through this row.
        for (int k : tree.passing)
            p.drawLine(16 * k + 8, top, 16 * k + 8, bottom - 1);
        p.setPen(palette().color(QPalette::Text));
    }

    // Using operator[] creates the row's list in m_painted.
    QStringList &painted = m_painted[row];
    // A deleted record's mark stays in view in a narrow row.
    const auto drawText = [&p, &painted, &names](const QFont &f, const QRect &box, const QString &text) {
        painted << text;
        p.setFont(f);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   MarkedTextFit::Fit(QFontMetrics(f), text, names.deleted, box.width()));
    };

    if (header) {
        const QIcon picture = QIcon::fromTheme(QLatin1String(m_model.SortMode() == 1 ? "folder" : "view-list-details"));
        picture.paint(&p, QRect(16 * (level + 1), top + (h - 16) / 2, 16, 16));
        drawText(bold, QRect(QPoint(16 * level + 36, top), QPoint(r.right() - 2, bottom - 1)), item.Text);
    } else if (grouped) {
        const bool titled = !item.Text.isEmpty();
        const int left = 16 * level + 20;
        const QString &second = names.groupedLine;
        // A hovered row leaves 28 pixels at the right of its second line for the play picture.
        const int secondRight = r.right() - 5 - (hovered ? 28 : 0);
        if (titled) {
            // A titled row splits its height less 4 pixels of padding into two lines: h = 40 gives
            // 18 each.
            const int line = (h - 4) / 2;
            drawText(normal, QRect(QPoint(left, top + 2), QPoint(r.right() - 5, top + 2 + line - 1)), item.Text);
            drawText(normal, QRect(QPoint(left, top + 2 + line), QPoint(secondRight, top + 2 + 2 * line - 1)), second);
        } else {
            drawText(normal, QRect(QPoint(left, top + 2), QPoint(secondRight, bottom - 3)), second);
        }
    } else {
        const bool titled = !item.Text.isEmpty();
        // Ungrouped rows have a bold label column sized to the widest label, a colon, then the
        // values, using three lines with a title and two without. h = 58 with a title gives 18 per
        // line.
        const int line = (h - 4) / (titled ? 3 : 2);
        QStringList labels;
        QStringList values;
        if (titled) {
            labels << m_texts.Text(TrayTexts::Title);
            values << item.Text;
        }
        labels << m_texts.Text(TrayTexts::Project) << m_texts.Text(TrayTexts::Activity);
        values << names.project << names.activity;
        int widest = 0;
        for (const QString &label : labels)
            widest = std::max(widest, boldMetrics.horizontalAdvance(label));
        const QString colon = QStringLiteral(" : ");
        const int valueLeft = 5 + widest + boldMetrics.horizontalAdvance(colon);
        for (int i = 0; i < labels.size(); ++i) {
            const int y = top + 2 + i * line;
            drawText(bold, QRect(5, y, widest, line), labels[i]);
            drawText(bold, QRect(5 + widest, y, valueLeft - 5 - widest, line), colon);
            // Only the project and activity lines leave 33 pixels for the play picture when
            // hovered; the title line keeps the full width.
            const bool named = !titled || i > 0;
            const int right = r.right() - ((hovered && named) ? 33 : 5);
            drawText(normal, QRect(QPoint(valueLeft, y), QPoint(right, y + line - 1)), values[i]);
        }
    }

    // The play picture on the entry under the mouse.
    if (hovered && !header) {
        const bool titled = !item.Text.isEmpty();
        // Untitled rows centre the picture on the first half-height; titled rows place it lower,
        // near the bottom in grouped display and on the second line otherwise.
        int y = top + ((h - 4) / 2 - 6);
        if (titled)
            y = grouped ? top + (h - 18) : top + (2 * ((h - 4) / 3) - 6);
        m_play.paint(&p, QRect(r.right() - 24, y, 16, 16));
    }

    // Row rule, hover frame and the keyboard's current row.
    QPen dotted(RowRule, 1, Qt::DotLine);
    p.setPen(dotted);
    // A dotted rule along each row's bottom separates the rows.
    p.drawLine(r.left(), bottom - 1, r.right(), bottom - 1);
    if (hovered) {
        p.setPen(QPen(HoverFrame, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    // The dashed current-row frame is drawn only while the list has the keyboard focus.
    if (row == m_current && hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}
