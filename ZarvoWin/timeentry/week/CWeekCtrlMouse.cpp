// The week and day view's mouse and keys: selecting, drawing, moving,
// resizing and copying entries, the zoom buttons, the wheel, the pan with
// the right button, and the scrolling and day stepping of a held drag.
#include "CWeekCtrl.h"

#include "CAppData.h"
#include "CBdD.h"
#include "CConfiguration.h"
#include "CDayCache.h"
#include "CTimeEntryHost.h"
#include "CWaitCursor.h"
#include "Clock.h"
#include "DeletedRecordStart.h"
#include "EntryCommands.h"
#include "EntryEditStore.h"
#include "EntryMenus.h"
#include "LocalTime.h"
#include "MessageBoxParams.h"
#include "RichMessageBox.h"
#include "Texts.h"
#include "ViewConfiguration.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// The zoom corner at the top of the ruler: zoom out left of x 32, in right
// of it.
constexpr int ZoomCornerWidth = 64;
// The zoom corner is 64 by 32 pixels at the top left. A point left of x 32 zooms out and the rest
// zooms in; both the press and the double click test the corner before anything else.
constexpr int ZoomCornerHeight = 32;
constexpr int ZoomOutRight = 32;
// A left drag starts past 2 pixels; a right press that moves 3 pixels
// pans instead of opening the menu.
constexpr int DragThreshold = 2;
// A right press that moves more than ClickThreshold - 1 pixels, so 3 or more, becomes a pan only.
// DragThreshold is used as it stands, so a left drag needs 3 or more pixels too.
constexpr int ClickThreshold = 3;
// Each wheel event scrolls 12 scroll units, whatever the size of its delta; only the sign of the
// delta counts.
constexpr int WheelUnits = 12;

// The test is strict and checks each axis on its own. With a 2-pixel limit, (10,10) against
// (12,11) is false, and (13,10) is true.
bool movedMoreThan(const QPoint &a, const QPoint &b, int pixels)
{
    return std::abs(a.x() - b.x()) > pixels || std::abs(a.y() - b.y()) > pixels;
}

} // namespace

// The result carries a valid flag. The commands and the drop fall back to the current instant or
// to no time when it is false, while the drag code uses the time as it comes.
tTimeAt CWeekCtrl::TimeAtPoint(const QPoint &point) const
{
    return TimeAt(point, m_days.Days(), m_geometry, viewport()->width());
}

// Finds the day column first, so a point outside every column gives an empty hit. Only that day's
// entries from the day cache are hit-tested.
tHit CWeekCtrl::HitAt(const QPoint &point)
{
    const int column = ColumnAt(point, DayCount(), viewport()->width());
    if (column < 0)
        return tHit{};
    const std::span<tTacheParams> entries = m_host.DayCache().GetDay(m_days.Day(column).Date);
    return HitTest(point, m_days.Days(), entries, m_geometry, viewport()->width());
}

// Needs both a column and an entry index. The pointer is owned by the day cache, and the callers
// copy the entry into m_current at once.
const tTacheParams *CWeekCtrl::EntryOf(const tHit &hit)
{
    if (hit.column < 0 || hit.index < 0)
        return nullptr;
    return m_host.DayCache().GetEntry(m_days.Day(hit.column).Date, hit.index);
}

// Covers only the top-left corner of the viewport, which overlaps the hours column and the header.
bool CWeekCtrl::InZoomCorner(const QPoint &point) const
{
    return point.x() < ZoomCornerWidth && point.y() < ZoomCornerHeight;
}

// On a miss, the host's selection becomes -1 and only m_current.Id is reset; the other fields and
// m_currentRunning keep their last values. An entry with no end (Fin 0) counts as running.
void CWeekCtrl::HitTestSelect(const QPoint &point)
{
    const tTacheParams *entry = EntryOf(HitAt(point));
    m_host.SetSelectedEntryId(entry ? entry->Id : -1);
    if (entry) {
        m_current = *entry;
        m_currentRunning = entry->Fin == 0;
    } else {
        m_current.Id = -1;
    }
}

// The geometry reports whether the position changed, and only a change redraws the cached image.
// The scroll bar is synced either way, so an out-of-range request still resets the bar to the
// geometry's position.
void CWeekCtrl::SetScrollPos(int pos)
{
    if (m_geometry.SetScrollPos(pos))
        Invalidate();
    UpdateScrollBar();
}

// Level 9 is the top. Relayout recomputes canZoomOut for each level tried, so the loop skips every
// level at which the day still fits. For example, from level 2, where levels 3 and 4 fit and level
// 5 does not, one click lands on 5.
void CWeekCtrl::ZoomIn()
{
    if (m_geometry.zoomLevel >= 9)
        return;
    // Each click shows bigger hours: the levels at which the day still
    // fits the client look all the same.
    do {
        ++m_geometry.zoomLevel;
        Relayout();
    } while (!m_geometry.canZoomOut && m_geometry.zoomLevel < 9);
    Invalidate();
}

// canZoomOut is false while the whole day fits the client, so this steps down one level only while
// the day overflows.
void CWeekCtrl::ZoomOut()
{
    if (!m_geometry.canZoomOut)
        return;
    --m_geometry.zoomLevel;
    Relayout();
    Invalidate();
}

// The default is the arrow, which Create keeps. With one day shown a pan can only scroll, so the
// cursor is vertical; with several days a sideways pan also steps days.
void CWeekCtrl::UpdateCursor()
{
    QCursor cursor(Qt::ArrowCursor);
    switch (m_dragState) {
    case DragState::None:
        if (m_panning)
            cursor = QCursor(DayCount() == 1 ? Qt::SizeVerCursor : Qt::SizeAllCursor);
        break;
    case DragState::ResizeStart:
    case DragState::ResizeEnd: cursor = QCursor(Qt::SizeVerCursor); break;
    case DragState::Move: cursor = QCursor(Qt::SizeAllCursor); break;
    case DragState::Copy: cursor = m_copyCursor; break;
    case DragState::Create: break;
    }
    viewport()->setCursor(cursor);
}

// Shows nothing while a button is held, a drag runs or a pan goes on. The corner's tooltip depends
// on which half is under the pointer, and empty grid gets the snapped date and time.
tEntryTip CWeekCtrl::ToolTipAt(const QPoint &point)
{
    if (m_buttonDown || m_dragActive || m_panning)
        return {};
    if (InZoomCorner(point))
        return CommandToolTip(Platform::Texts::get(point.x() < ZoomOutRight ? 33035 : 33037));
    const tHit hit = HitAt(point);
    const CConfiguration &config = ViewConfiguration();
    const qint64 now = Platform::Clock::now();
    if (const tTacheParams *entry = EntryOf(hit)) {
        // None on the grips of a finished entry.
        const DragState state = HoverState(*entry, m_days.Day(hit.column).Date, point.y(), m_geometry, now, false);
        if (entry->Fin != 0 && (state == DragState::ResizeStart || state == DragState::ResizeEnd))
            return {};
        return EntryToolTip(*entry, CAppData::ProjectStore(), config, m_texts, now);
    }
    if (const tTimeAt time = TimeAtPoint(point); time.valid)
        return {config.FormatDate(Snap(time.time), true, true), QString()};
    return {};
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

bool CWeekCtrl::viewportEvent(QEvent *event)
{
    // Only Leave is handled. Every event, Leave included, still goes on to the base class.
    switch (event->type()) {
    case QEvent::Leave:
        // Leaving with no button held ends the drag; a held button keeps
        // the mouse, and the drag goes on outside the view.
        if (!m_buttonDown) {
            m_panning = false;
            EndDrag();
            m_current.Id = -1;
            m_lastMouse = QPoint(-1, -1);
            m_tip = {};
            viewport()->update();
        }
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// A press of either button while one is already held is ignored. The modifiers are stored first,
// so Snap and the hover state see the keys as they are now.
void CWeekCtrl::mousePressEvent(QMouseEvent *event)
{
    m_modifiers = event->modifiers();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !m_buttonDown)
        OnLeftPress(point);
    else if (event->button() == Qt::RightButton && !m_buttonDown)
        OnRightPress(point);
    event->accept();
}

// Alt seen during a move marks its coming release as the view's, so keyReleaseEvent consumes it.
void CWeekCtrl::mouseMoveEvent(QMouseEvent *event)
{
    m_modifiers = event->modifiers();
    if (m_modifiers.testFlag(Qt::AltModifier))
        m_altSeen = true;
    OnMouseMoveCore(false, event->position().toPoint());
    event->accept();
}

// Each release is handled even without a matching press, so the flags it clears end up clear in
// any case.
void CWeekCtrl::mouseReleaseEvent(QMouseEvent *event)
{
    m_modifiers = event->modifiers();
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLeftRelease(point);
    else if (event->button() == Qt::RightButton)
        OnRightRelease(point);
    event->accept();
}

// The focus is taken first, so the Ctrl, Alt and Escape keys of a drag reach this view.
void CWeekCtrl::OnLeftPress(const QPoint &point)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (InZoomCorner(point)) {
        if (point.x() < ZoomOutRight)
            ZoomOut();
        else
            ZoomIn();
        return;
    }
    // A press where no move was seen (a touch, a click right after a
    // scroll) takes the state of the point pressed.
    if (point != m_lastMouse)
        OnMouseMoveCore(true, point);

    // The date and selection before the press are kept, so the cached image is redrawn only when
    // the press changed one of them.
    const QDate oldDate = m_host.CurrentDate();
    const int oldSelection = m_host.SelectedEntryId();
    // The anchor is the unsnapped time under the press. It is taken before HitTestSelect, and
    // ReleaseTimes later measures the drag from it.
    m_dragAnchor = TimeAtPoint(point).time;
    HitTestSelect(point);
    m_pressPoint = point;
    m_buttonDown = true;

    const int column = ColumnAt(point, DayCount(), viewport()->width());
    // In week mode, a press in a day's column makes that day the current date.
    if (DayCount() != 1 && column >= 0 && point.y() > 0)
        m_host.SetCurrentDate(m_days.Day(column).Date, false);

    // m_dragState here is the hover state of the press point. On an empty grid cell (None),
    // drawing starts at once with no threshold and the ghost is zero length at the anchor. Move
    // and Copy only show a status text, and the resize states wait for the threshold in the move
    // handler.
    switch (m_dragState) {
    case DragState::None:
        if (point.x() > CWeekGeometry::HoursColumnWidth && point.y() > m_geometry.headerHeight
            && m_current.Id == -1) {
            // Drawing a new entry.
            m_dragPointer = m_dragAnchor;
            m_dragActive = true;
            m_dragState = DragState::Create;
            m_currentRunning = false;
            m_current.Reset();
            m_current.Debut = m_dragAnchor;
            m_current.Fin = m_dragAnchor;
            TrackDragPointer(point);
            viewport()->update();
        }
        break;
    case DragState::Move:
    case DragState::Copy:
        m_host.ShowStatusText(Platform::Texts::get(617));
        break;
    default:
        break;
    }
    UpdateCursor();
    if (m_host.CurrentDate() != oldDate || m_host.SelectedEntryId() != oldSelection)
        Invalidate();
}

void CWeekCtrl::OnMouseMoveCore(bool quiet, const QPoint &point)
{
    if (m_panning) {
        // Once the pointer has moved 3 pixels, the right release will not open the menu. The flag
        // stays false until the next right press.
        if (m_clickNoMove && movedMoreThan(point, m_pressPoint, ClickThreshold - 1))
            m_clickNoMove = false;
        // PanStep returns the press point to measure from next time, so each move pans only by
        // what it adds since the last step.
        const tPanStep step = PanStep(m_pressPoint, point, m_geometry, viewport()->width(), DayCount());
        m_pressPoint = step.press;
        if (step.scrolled)
            SetScrollPos(step.scrollPos);
        if (step.dayStep > 0)
            StepForward();
        else if (step.dayStep < 0)
            StepBack();
        m_lastMouse = point;
        return;
    }
    // A held press turns into a drag only from a hover state (move, copy or a grip) and only past
    // DragThreshold. A drawing is already active from the press.
    if (m_buttonDown && !m_dragActive && m_dragState != DragState::None
        && movedMoreThan(point, m_pressPoint, DragThreshold)) {
        m_dragActive = true;
        m_tip = {};
        UpdateCursor();
    }
    if (m_dragActive) {
        TrackDragPointer(point);
    } else if (!m_buttonDown && (quiet || point != m_lastMouse)) {
        UpdateHover(quiet, point);
    }
    m_lastMouse = point;
}

// The state is worked out anew from None on each pass. Ctrl is passed, so the state can follow the
// key while hovering.
void CWeekCtrl::UpdateHover(bool quiet, const QPoint &point)
{
    const DragState oldState = m_dragState;
    const int oldId = m_current.Id;
    m_dragState = DragState::None;
    const tHit hit = HitAt(point);
    const tTacheParams *entry = EntryOf(hit);
    if (!entry) {
        m_current.Id = -1;
    } else {
        m_current = *entry;
        m_dragState = HoverState(*entry, m_days.Day(hit.column).Date, point.y(), m_geometry, Platform::Clock::now(),
                                 m_modifiers.testFlag(Qt::ControlModifier));
    }
    // A quiet pass (after a drawing) shows no tooltip.
    m_tip = quiet ? tEntryTip() : ToolTipAt(point);
    UpdateCursor();
    // Repaints only when the grips to draw changed, that is, the state or the entry under the
    // pointer.
    if (m_dragState != oldState || m_current.Id != oldId)
        viewport()->update();
}

// Scrolling or day stepping starts once per entry into a zone. Only the Elsewhere zone stops it,
// so moving straight from one active zone into another keeps the first one running.
void CWeekCtrl::TrackDragPointer(const QPoint &point)
{
    const qint64 old = m_dragPointer;
    m_dragPointer = TimeAtPoint(point).time;
    switch (ZoneAt(point, m_prevArrowRect, m_nextArrowRect, m_geometry.headerHeight, viewport()->height())) {
    case DragZone::PreviousDay:
    case DragZone::NextDay:
        // A day arrow steps once at once, then every DayTimerMs. m_autoScrollBack holds whether
        // the next arrow was hit, and OnDayTimer turns that into the direction.
        if (!m_autoScrollOn) {
            m_autoScrollOn = true;
            m_autoScrollBack = m_nextArrowRect.contains(point);
            OnDayTimer();
            m_dayTimer.start();
        }
        break;
    case DragZone::ScrollUp:
        // The hours scroll only when there is room that way. At the top, or at MaxScrollPos, no
        // timer starts.
        if (!m_autoScrollOn && m_geometry.scrollPos > 0) {
            m_autoScrollOn = true;
            m_autoScrollBack = true;
            m_scrollTimer.start();
        }
        break;
    case DragZone::ScrollDown:
        if (!m_autoScrollOn && m_geometry.scrollPos < m_geometry.MaxScrollPos()) {
            m_autoScrollOn = true;
            m_autoScrollBack = false;
            m_scrollTimer.start();
        }
        break;
    case DragZone::Elsewhere:
        if (m_autoScrollOn)
            StopAutoScroll();
        break;
    }
    if (m_dragPointer != old)
        viewport()->update();
}

// Stops both timers, since only one of them runs at a time but the caller need not know which.
void CWeekCtrl::StopAutoScroll()
{
    m_autoScrollOn = false;
    m_scrollTimer.stop();
    m_dayTimer.stop();
}

// A tick that reaches here after its timer was stopped does nothing.
void CWeekCtrl::OnTimer(int id)
{
    if (id == ScrollTimerId && m_scrollTimer.isActive())
        OnScrollTimer();
    else if (id == DayTimerId && m_dayTimer.isActive())
        OnDayTimer();
}

void CWeekCtrl::OnScrollTimer()
{
    // Stops at either end, so scrolling ends by itself at 0 or at MaxScrollPos. Each 20 ms tick
    // moves one scroll unit.
    if (m_autoScrollBack ? m_geometry.scrollPos <= 0 : m_geometry.scrollPos >= m_geometry.MaxScrollPos()) {
        StopAutoScroll();
        return;
    }
    SetScrollPos(m_geometry.scrollPos + (m_autoScrollBack ? -1 : +1));
    // The mouse has not moved but the hours under it have, so the drag time is read again at the
    // last mouse point.
    m_dragPointer = TimeAtPoint(m_lastMouse).time;
    viewport()->update();
}

void CWeekCtrl::OnDayTimer()
{
    // AutoScrollBack over a day arrow: the next day.
    if (m_autoScrollBack)
        StepForward();
    else
        StepBack();
    // The days under the still pointer changed, so the drag time follows them as well.
    m_dragPointer = TimeAtPoint(m_lastMouse).time;
}

// Keeps m_dragState and m_current, so the hover grips of the entry stay until the next move.
void CWeekCtrl::EndDrag()
{
    m_dragActive = false;
    StopAutoScroll();
    UpdateCursor();
}

// Nothing is stored. A drawn entry disappears, while a moved or resized one shows again at its
// stored times.
void CWeekCtrl::CancelDrag()
{
    if (!m_dragActive)
        return;
    m_dragActive = false;
    if (m_dragState == DragState::Create)
        m_current.Id = -1;
    StopAutoScroll();
    m_host.ShowStatusText(QString());
    viewport()->update();
}

void CWeekCtrl::OnDatabaseChanged()
{
    // The clipboard holds an id of the previous database and is dropped.
    m_clipboardId = -1;
    m_clipboardIsCopy = true;
    // What is held names an entry of the other database: the release or
    // the drop that ends it stores nothing.
    m_refuseDrag = m_dragActive || (m_buttonDown && !m_panning);
    m_dragActive = false;
    m_dragState = DragState::None;
    m_current.Reset();
    m_currentRunning = false;
    m_tip = {};
    StopAutoScroll();
    UpdateCursor();
    Invalidate();
}

// A drag refused after a database change reaches here with m_dragActive already false, so it
// stores nothing. The flag is then cleared for the next drag.
void CWeekCtrl::OnLeftRelease(const QPoint &point)
{
    m_buttonDown = false;
    m_refuseDrag = false;
    if (m_dragActive) {
        const CWaitCursor wait;
        m_dragPointer = TimeAtPoint(point).time;
        // ReleaseTimes snaps with Alt as it is at the release, and takes the current instant, used
        // for a running entry.
        const tDragTimes times = ReleaseTimes(m_dragState, m_current, m_dragAnchor, m_dragPointer,
                                              [this](qint64 t) { return Snap(t); }, Platform::Clock::now());
        StopAutoScroll();
        StoreDrag(times);
    }
    m_dragActive = false;
    m_panning = false;
    StopAutoScroll();
    // A drawing ends in None. Other states stay until the next hover pass.
    if (m_dragState == DragState::Create)
        m_dragState = DragState::None;
    UpdateCursor();
    m_host.ShowStatusText(QString());
    viewport()->update();
}

void CWeekCtrl::StoreDrag(const tDragTimes &times)
{
    // A drawn span whose end is not after its start, such as a click without a move, opens no
    // dialog. Otherwise a new record goes to the entry dialog.
    if (m_dragState == DragState::Create) {
        m_dragActive = false;
        m_current.Id = -1;
        if (times.end <= times.start)
            return; // drawn without length
        tTacheFull record;
        record.Debut = times.start;
        record.Fin = times.end;
        m_host.OpenEntryDialog(record, CTimeEntryHost::EditEntry);
        return;
    }
    // The entry as the view showed it when the drag began.
    const tTacheFull shown = m_current;
    tTacheFull record = shown;
    record.Debut = times.start;
    record.Fin = times.end;
    // A copy is stored as a new row with Id -1; a move or a resize passes the shown entry so the
    // store can find changes made since.
    const bool copy = m_dragState == DragState::Copy;
    if (copy) {
        record.Id = -1;
        // A copy dated after a rate was kept for its entries and a new one
        // made for what comes takes the new one.
        record.IdTauxHoraire = CBdD().RateInPlaceOf(record.IdTauxHoraire, record.Debut);
        // A copy books new time: one that names a record deleted since is
        // placed through the entry dialog, which shows that record marked
        // deleted, as a pasted copy is, never stored in silence.
        std::vector<tDeletedRecord> deleted;
        // When the deleted records cannot be read, the drag ends with nothing stored.
        if (!DeletedRecordStart::ReadDeleted(this, record, deleted)) {
            m_dragActive = false;
            viewport()->update();
            return;
        }
        if (!deleted.empty()) {
            m_dragActive = false;
            m_current.Id = -1;
            viewport()->update();
            if (m_host.OpenEntryDialog(record, CTimeEntryHost::EditEntry))
                m_host.RefreshViews();
            else
                Reload();
            return;
        }
    }
    const QDate pointerDate = Platform::LocalTime::localDate(m_dragPointer);
    // The store gets the local date under the pointer at the release, along with the record.
    switch (StoreEntryEdit(record, copy ? nullptr : &shown, m_host, pointerDate)) {
    // m_current takes the stored times, so the grips drawn until the next hover match the new box.
    case EntryEditResult::Stored:
        m_current.Debut = record.Debut;
        m_current.Fin = record.Fin;
        m_dragActive = false;
        m_panning = false;
        break;
    case EntryEditResult::Failed:
        m_dragActive = false;
        viewport()->update();
        ShowWriteFailure();
        break;
    case EntryEditResult::Gone:
        // The other program deleted the entry: show what is there now.
        m_dragActive = false;
        m_current.Id = -1;
        m_host.DayCache().MarkForReload();
        Reload();
        break;
    case EntryEditResult::Changed:
        // The other program or another window changed the entry since the
        // view showed it: nothing is written; the view shows it as stored,
        // and the user, told, may drag it again.
        m_dragActive = false;
        m_current.Id = -1;
        m_host.DayCache().MarkForReload();
        Reload();
        RichMessageBox(MessageBoxType::IconExclamation, this, Platform::Texts::get(TextChangedMeanwhile),
                       Platform::Texts::get(222));
        break;
    // Nothing is written, and the view is left as it stands.
    case EntryEditResult::Cancelled:
        break;
    }
}

void CWeekCtrl::ShowWriteFailure()
{
    RichMessageBox(MessageBoxType::IconExclamation, this, Platform::Texts::get(226), Platform::Texts::get(173));
}

// Every right press starts a pan. Whether it was a click is only decided at the release.
void CWeekCtrl::OnRightPress(const QPoint &point)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_clickNoMove = true;
    m_dragAnchor = TimeAtPoint(point).time;
    m_pressPoint = point;
    m_buttonDown = true;
    m_panning = true;
    UpdateCursor();
}

void CWeekCtrl::OnRightRelease(const QPoint &point)
{
    // The menu opens after the pan state is cleared, so its commands see no pan.
    m_buttonDown = false;
    m_panning = false;
    StopAutoScroll();
    UpdateCursor();
    m_host.ShowStatusText(QString());
    if (m_clickNoMove)
        OpenContextMenu(point);
}

void CWeekCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_modifiers = event->modifiers();
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // Qt delivers the second press of a double click here instead of to mousePressEvent, so a
    // double click in the corner zooms by two levels.
    if (InZoomCorner(point)) {
        if (point.x() < ZoomOutRight)
            ZoomOut();
        else
            ZoomIn();
        return;
    }
    // Only week mode acts. A double click on a day's header switches to the day view.
    if (DayCount() == 1 || point.x() <= CWeekGeometry::HoursColumnWidth)
        return;
    if (point.y() <= m_geometry.headerHeight) {
        m_host.ShowDayView();
        return;
    }
    const tHit hit = HitAt(point);
    if (hit.column < 0)
        return;
    tTacheFull record;
    const tTacheParams *entry = EntryOf(hit);
    const int id = entry ? entry->Id : -1;
    if (!entry) {
        const tTimeAt time = TimeAtPoint(point);
        record = EntryCommands::NewEntryAt(time.valid ? time.time : Platform::Clock::now());
    }
    // The press before the double click drew a new entry of no length.
    CancelDrag();
    // An existing entry is read fresh from the database rather than taken from the cached copy.
    if (id != -1 && !EntryCommands::ReadStored(m_host, id, record))
        return;
    if (m_host.OpenEntryDialog(record, CTimeEntryHost::EditEntry))
        m_host.RefreshViews();
}

void CWeekCtrl::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    SetScrollPos(m_geometry.scrollPos + (delta > 0 ? -WheelUnits : WheelUnits));
    event->accept();
}

void CWeekCtrl::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+C is not a copy. Ctrl+V pastes on the
    // current date at the entry's own time of day.
    m_modifiers = event->modifiers();
    // The keys of the entry commands.
    int command = 0;
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Delete)
        command = EntryMenus::Delete;
    else if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_C)
        command = EntryMenus::Copy;
    else if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_X)
        command = EntryMenus::Cut;
    else if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_V)
        command = EntryMenus::PasteOnCurrentDate;
    // A command key is consumed even when its command is disabled.
    if (command != 0) {
        if (IsCommandEnabled(command))
            OnCommand(command);
        event->accept();
        return;
    }
    switch (event->key()) {
    // Pressing Ctrl during a move hover or drag switches it to a copy; releasing it switches back.
    case Qt::Key_Control:
        if (m_dragState == DragState::Move) {
            m_dragState = DragState::Copy;
            UpdateCursor();
            viewport()->update();
        }
        break;
    case Qt::Key_Alt:
        // A new Alt press starts unseen, and the ghost is repainted because the snapping changed.
        m_altSeen = false;
        viewport()->update();
        break;
    case Qt::Key_Escape:
        CancelDrag();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CWeekCtrl::keyReleaseEvent(QKeyEvent *event)
{
    m_modifiers = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Control:
        if (m_dragState == DragState::Copy) {
            m_dragState = DragState::Move;
            UpdateCursor();
            viewport()->update();
        }
        break;
    case Qt::Key_Alt:
        // Alt held while the mouse moved changed the snapping: its release
        // is the view's, not the menu bar's.
        viewport()->update();
        if (m_altSeen) {
            m_altSeen = false;
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

void CWeekCtrl::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A drag does not outlive the focus (a dialog, another window).
    if (m_dragActive || m_autoScrollOn) {
        m_dragActive = false;
        StopAutoScroll();
        viewport()->update();
    }
}
