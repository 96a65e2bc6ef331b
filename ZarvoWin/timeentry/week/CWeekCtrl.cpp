/*
 * Shows one or more days as columns on a vertically scrolled 24-hour grid, with each entry drawn
 * as a box. The drawing is cached in an image, m_back: a paint redraws it only when m_dirty is set
 * by Invalidate or MarkDirty, or when the viewport's size or pixel ratio changed. Otherwise the
 * paint copies the image and draws the overlays (the drag ghost and arrows, or the grips of the
 * current entry) on top. m_geometry holds the zoom level, scroll position and hour height that the
 * drawing, the scroll bar and the saved settings share. Navigation asks m_days for a range, loads
 * it into the host's day cache, renews the caption and title, and invalidates. Each drawing stores
 * every day's edges, track count and total in m_days, and the visible boxes, paired with their
 * entry ids, in m_drawnBoxes.
 */
#include "CWeekCtrl.h"

#include "CAppData.h"
#include "CConfiguration.h"
#include "CDayCache.h"
#include "CMyToolTipCtrl.h"
#include "CTimeEntryHost.h"
#include "CUsers.h"
#include "CWaitCursor.h"
#include "Clock.h"
#include "ColorRef.h"
#include "DayHeaderLine.h"
#include "DayLayout.h"
#include "EntryBoxPlan.h"
#include "LocalTime.h"
#include "Settings.h"
#include "TimeSnap.h"
#include "UiUtilities.h"
#include "ViewConfiguration.h"
#include "WeekGridPlan.h"
#include "WeekOverlays.h"
#include "WeekPictures.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {
// The settings group that holds the zoom level and the scroll position.
const QString SettingsSection = QStringLiteral("Calendar");

// The zoom buttons in the top left corner.
const QPoint ZoomOutAt(4, 4);
const QPoint ZoomInAt(36, 4);
// Hour labels end at this column.
constexpr int HourLabelRight = 59;

QColor colour(quint32 colorRef)
{
    return ColorRefToQColor(colorRef);
}
} // namespace

CWeekCtrl::CWeekCtrl(CTimeEntryHost &host, QWidget *parent)
    : QAbstractScrollArea(parent), m_host(host)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // The view paints every pixel from its cached image.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One step of the bar is one unit of m_geometry.scrollPos.
    verticalScrollBar()->setSingleStep(1);
    // Scrolling with the bar gives the view the focus.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
    });
    // The viewport receives mouse moves even when no button is held.
    viewport()->setMouseTracking(true);
    m_scrollTimer.setInterval(ScrollTimerMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { OnScrollTimer(); });
    m_dayTimer.setInterval(DayTimerMs);
    connect(&m_dayTimer, &QTimer::timeout, this, [this] { OnDayTimer(); });
    // The right button pans; its menu opens when it is released unmoved.
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    new CInterfaceDropTarget(viewport(), this);
    m_copyCursor = WeekPictures::CopyCursor();
    m_toolTip = new CMyToolTipCtrl(this);
    m_toolTip->SetIcon(WeekPictures::ToolTipIcon(), WeekPictures::IconSize);
    // The tooltip works in viewport coordinates, the same ones ToolTipAt receives.
    m_toolTip->Attach(viewport(), [this](const QPoint &point, tToolTipContent &content) {
        const tEntryTip tip = ToolTipAt(point);
        content.title = tip.label;
        content.description = tip.description;
        return !tip.label.isEmpty();
    });
    // Taken once: a colour drawn anew at every drawing would make the
    // stripes of entries without activity change colour each time.
    m_fallbackColour = GetRandomLightColor();
    // The look comes first; the stored zoom and position are then read into m_geometry.
    LoadLook();
    LoadViewSettings();
    // No client size yet: the stored position is kept until the first one
    // (a provisional size would clamp it).
    m_geometry.Relayout(0);
    // The bar starts from the loaded position and the geometry built without a client height.
    UpdateScrollBar();
}

CWeekCtrl::~CWeekCtrl()
{
    // The zoom level and position are saved when the view is destroyed, and the constructor reads
    // them back.
    SaveViewSettings();
}

void CWeekCtrl::LoadLook()
{
    m_normalFont = font();
    m_boldFont = m_normalFont;
    m_boldFont.setWeight(QFont::Bold);
    m_normalMeasure = std::make_unique<CTextMeasure>(m_normalFont);
    m_boldMeasure = std::make_unique<CTextMeasure>(m_boldFont);
    m_texts = tEntryBoxTexts::Load();
    m_notesIcon = WeekPictures::NotesIcon();
    m_zoomOutIcon = WeekPictures::ZoomOutIcon();
    m_zoomInIcon = WeekPictures::ZoomInIcon();
    // The greyed copies are made from the icons each time the look is loaded, and they mark a zoom
    // button that can go no further.
    m_zoomOutGreyed = QPixmap::fromImage(GreyedIcon(m_zoomOutIcon.toImage()));
    m_zoomInGreyed = QPixmap::fromImage(GreyedIcon(m_zoomInIcon.toImage()));
    m_prevArrow = WeekPictures::PreviousDayArrow();
    m_nextArrow = WeekPictures::NextDayArrow();
}

void CWeekCtrl::LoadViewSettings()
{
    const Platform::Settings settings;
    // The stored zoom goes through ZoomFromSetting, while the position is taken as stored; the
    // first Relayout with a real height can clamp it.
    m_geometry.zoomLevel = CWeekGeometry::ZoomFromSetting(
        settings.getInt(SettingsSection, u"", u"Zoom", CWeekGeometry::DefaultZoom));
    m_geometry.scrollPos = settings.getInt(SettingsSection, u"", u"Position", CWeekGeometry::DefaultScrollPos);
}

void CWeekCtrl::SaveViewSettings() const
{
    Platform::Settings settings;
    settings.setInt(SettingsSection, u"", u"Zoom", m_geometry.zoomLevel);
    settings.setInt(SettingsSection, u"", u"Position", m_geometry.scrollPos);
}

void CWeekCtrl::Relayout()
{
    // The geometry is recomputed for the viewport's height, and the bar follows it.
    m_geometry.Relayout(viewport()->height());
    UpdateScrollBar();
}

void CWeekCtrl::UpdateScrollBar()
{
    // The bar's maximum is the highest position, the last page shown whole.
    m_settingScrollBar = true;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, m_geometry.MaxScrollPos());
    bar->setPageStep(m_geometry.scrollPage);
    bar->setValue(m_geometry.scrollPos);
    m_settingScrollBar = false;
}

void CWeekCtrl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QSize client = viewport()->size();
    // A zero-height viewport leaves the geometry and the stored position untouched until a real
    // height arrives.
    if (client.height() <= 0)
        return;
    Relayout();
    // When the arrow image is missing, the default arrow size places the drag arrows.
    const QSize arrow = m_prevArrow.isNull() ? QSize(WeekPictures::ArrowSize, WeekPictures::ArrowSize)
                                             : m_prevArrow.deviceIndependentSize().toSize();
    m_prevArrowRect = CWeekGeometry::PrevArrowRect(arrow, client.height());
    m_nextArrowRect = CWeekGeometry::NextArrowRect(arrow, client.width(), client.height());
    Invalidate();
}

void CWeekCtrl::scrollContentsBy(int, int)
{
    // The scrolled drawing is made anew rather than moved.
    if (m_settingScrollBar)
        return;
    // SetScrollPos reports whether the position changed; only then is the image redrawn.
    if (m_geometry.SetScrollPos(verticalScrollBar()->value()))
        Invalidate();
}

void CWeekCtrl::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        LoadLook();
        Invalidate();
    }
}

void CWeekCtrl::SetWeekMode(bool week)
{
    // Only the mode changes here; the shown days follow at the next Reload.
    m_days.SetWeekMode(week);
}

void CWeekCtrl::Load(const CShownDays::tRange &range)
{
    m_host.DayCache().Load(range.from, range.to);
}

void CWeekCtrl::Invalidate()
{
    m_dirty = true;
    viewport()->update();
}

void CWeekCtrl::MarkDirty()
{
    // Unlike Invalidate, nothing is scheduled while the view is hidden; the dirty flag still makes
    // the next paint redraw.
    m_dirty = true;
    if (isVisible())
        viewport()->update();
}

void CWeekCtrl::Reload()
{
    const CWaitCursor wait;
    const CConfiguration &config = ViewConfiguration();
    const QDate current = m_host.CurrentDate();
    Load(m_days.Choose(current, config.firstDayOfWeek));
    m_caption = m_days.Caption(config, current);
    UpdateTitle();
    // Invalidate only schedules a paint, so repaint draws at once, still under the wait cursor;
    // the other navigation methods leave the paint scheduled.
    Invalidate();
    viewport()->repaint();
}

void CWeekCtrl::ShiftDays(int n)
{
    Load(m_days.Shift(n));
    m_caption = m_days.Caption(ViewConfiguration(), m_host.CurrentDate());
    UpdateTitle();
    Invalidate();
}

void CWeekCtrl::StepBack()
{
    Load(m_days.Step(-1));
    // Steps caption the new first shown day, while ShiftDays captions the host's current date.
    m_caption = m_days.Caption(ViewConfiguration(), m_days.First());
    UpdateTitle();
    Invalidate();
}

void CWeekCtrl::StepForward()
{
    Load(m_days.Step(+1));
    m_caption = m_days.Caption(ViewConfiguration(), m_days.First());
    UpdateTitle();
    Invalidate();
}

void CWeekCtrl::UpdateTitle()
{
    const qint64 now = Platform::Clock::now();
    CDayCache &cache = m_host.DayCache();
    qint64 total = 0;
    for (const tDayColumn &day : m_days.Days())
        total += LayoutDay(cache.GetDay(day.Date), day.Date, m_geometry.hourHeight, now).total;
    SetTitle(total, ViewConfiguration());
}

void CWeekCtrl::SetTitle(qint64 total, const CConfiguration &config)
{
    const QString title = FrameTitle(m_caption, config.FormatDuration(total));
    // titleChanged is emitted only when the text actually differs.
    if (title != m_title) {
        m_title = title;
        emit titleChanged(m_title);
    }
}

bool CWeekCtrl::IsRunningEntryVisible() const
{
    const qint64 now = Platform::Clock::now();
    if (m_days.IsRunningEntryVisible(m_host.RunningEntryId(), m_host.RunningEntryStart(), now))
        return true;
    // With several entries running the application keeps none of them as
    // its own; each one shown follows the clock all the same.
    if (!m_days.First().isValid() || now < Platform::LocalTime::midnight(m_days.First()))
        return false;
    // A single running entry that is not the application's own does not count.
    return m_host.DayCache().CountRunningEntries(m_days.First(), m_days.Last(), now) > 1;
}

qint64 CWeekCtrl::Snap(qint64 t) const
{
    const CConfiguration &config = ViewConfiguration();
    // m_modifiers holds the keys from the last input, and a held Alt is passed on to SnapTime.
    return SnapTime(t, config.snapToGrid, config.grid, m_modifiers.testFlag(Qt::AltModifier));
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void CWeekCtrl::paintEvent(QPaintEvent *)
{
    const QSize client = viewport()->size();
    const qreal ratio = viewport()->devicePixelRatioF();
    // The image is rebuilt when it is missing, the wrong size or at another pixel ratio; a new
    // image's content is undefined, so it is always marked dirty.
    if (m_back.isNull() || m_back.deviceIndependentSize().toSize() != client || m_back.devicePixelRatio() != ratio) {
        m_dirty = true;
        // The image is in physical pixels; for example, an 800×600 viewport at ratio 1.5 gives
        // 1200×900.
        m_back = QImage(client * ratio, QImage::Format_RGB32);
        m_back.setDevicePixelRatio(ratio);
    }
    // For an empty viewport nothing is drawn and the flag stays set, so the first real size draws.
    if (m_dirty && !client.isEmpty()) {
        DrawBackground();
        m_dirty = false;
        ++m_redrawCount;
        // The boxes may have moved under the pointer.
        if (!m_buttonDown && viewport()->rect().contains(m_lastMouse))
            OnMouseMoveCore(true, m_lastMouse);
    }
    QPainter p(viewport());
    p.drawImage(0, 0, m_back);
    // The overlays go onto the viewport at every paint and never into m_back, so a drag moves its
    // ghost without redrawing the image.
    DrawOverlays(p);
}

void CWeekCtrl::DrawBackground()
{
    // The order matters: the grid lies under the boxes, the separators over them, and the totals
    // come last because they read the day totals DrawEntries has just stored.
    m_back.fill(Qt::white);
    QPainter p(&m_back);
    const CConfiguration &config = ViewConfiguration();
    DrawHeaderAndGrid(p, config);
    DrawEntries(p, config);
    DrawDaySeparators(p);
    DrawDayTotals(p, config);
}

void CWeekCtrl::DrawHeaderAndGrid(QPainter &p, const CConfiguration &config)
{
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int dayCount = DayCount();
    const int columnWidth = CWeekGeometry::ColumnWidth(width, dayCount);
    const int header = m_geometry.headerHeight;
    const QDate current = m_host.CurrentDate();
    const QDate today = Platform::LocalTime::localDate(Platform::Clock::now());
    p.setFont(m_normalFont);

    // The days' columns and their working time.
    for (int i = 0; i < dayCount; ++i) {
        // The column edges stored here are read later in the same drawing by DrawEntries and
        // DrawDayTotals.
        tDayColumn &day = m_days.Day(i);
        day.left = CWeekGeometry::ColumnLeft(i, width, dayCount);
        day.right = CWeekGeometry::ColumnRight(i, width, dayCount);
        const tDayColours colours = DayColours(day.Date, current, today);
        // The bands split each column into working and other hours, each in the day's colour for
        // its kind.
        for (const tDayBand &band : PlanDayBands(day.Date, config, m_geometry, height))
            p.fillRect(day.left, band.top, day.right - day.left, band.bottom - band.top,
                       colour(band.working ? colours.working : colours.other));
    }

    // Zoom buttons.
    p.drawPixmap(ZoomOutAt, m_geometry.canZoomOut ? m_zoomOutIcon : m_zoomOutGreyed);
    // Zoom in is greyed once zoomLevel passes 8; zoom out follows canZoomOut from the geometry.
    p.drawPixmap(ZoomInAt, m_geometry.zoomLevel > 8 ? m_zoomInGreyed : m_zoomInIcon);

    // Hours: labels in the ruler, dashed lines across the days.
    const QFontMetrics metrics(m_normalFont);
    // The height of the 23:59 text sets the label height for every hour.
    const int labelHeight = metrics.boundingRect(config.FormatMinutesOfDay(1439)).height();
    QPen dashed(colour(WeekColours::GridLine), 1, Qt::CustomDashLine);
    dashed.setDashPattern({3, 2});
    p.setPen(dashed);
    for (int h = 0; h < 24; ++h) {
        const int y = m_geometry.hourHeight * h + m_geometry.GridTop();
        const QRect label(0, y - labelHeight / 2, HourLabelRight + 1, labelHeight);
        // A label whose bottom would sit in the header is skipped, and the others are clipped
        // below the header so a partly hidden label is cut at its edge.
        if (label.bottom() + 1 > header) {
            p.save();
            p.setClipRect(0, header, HourLabelRight + 1, height - header);
            p.setPen(Qt::black);
            p.drawText(label, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                       config.FormatMinutesOfDay(h * 60));
            p.restore();
        }
        // Hour lines above the header's bottom are not drawn.
        if (y >= header)
            p.drawLine(CWeekGeometry::HoursColumnWidth, y, width - 1, y);
    }

    // The header band.
    QLinearGradient gradient(0, 0, 0, header);
    gradient.setColorAt(0, colour(WeekColours::HeaderTop));
    gradient.setColorAt(1, colour(WeekColours::HeaderBottom));
    // The gradient is painted after the hour labels and lines, covering whatever they left inside
    // the header.
    p.fillRect(QRect(CWeekGeometry::HoursColumnWidth, 0, width - CWeekGeometry::HoursColumnWidth, header), gradient);

    // Day titles, in the one form that fits every column (the week's label
    // comes with the day totals, which it makes room for).
    const HeaderDateForm form = ChooseHeaderDateForm(m_days.Days(), config, columnWidth,
                                                     [this](QStringView t) { return m_normalMeasure->Width(t); });
    p.setPen(Qt::black);
    for (int i = 0; i < dayCount; ++i) {
        const tDayColumn &day = m_days.Day(i);
        // Dates take the header's upper half; DrawDayTotals uses the lower half.
        const QRect upper(day.left, 0, day.right - day.left, header / 2);
        p.drawText(upper, Qt::AlignCenter | Qt::TextSingleLine, HeaderDate(day.Date, form, config));
    }

    // The ruler's edge.
    p.fillRect(CWeekGeometry::HoursColumnWidth - 1, 0, 2, height, colour(WeekColours::GridLine));
}

void CWeekCtrl::DrawEntries(QPainter &p, const CConfiguration &config)
{
    const qint64 now = Platform::Clock::now();
    tEntryBoxSettings s;
    s.headerHeight = m_geometry.headerHeight;
    s.scrollPos = m_geometry.scrollPos;
    s.clientTop = 0;
    s.clientBottom = viewport()->height();
    s.dayCount = DayCount();
    s.today = Platform::LocalTime::localDate(now);
    s.selectedId = m_host.SelectedEntryId();
    const CUsers *users = CAppData::Users();
    s.SetUser(users ? users->Current() : nullptr);
    s.neutralColour = config.neutralColour;
    s.fallbackColour = m_fallbackColour;
    s.store = CAppData::ProjectStore();
    s.config = &config;
    s.texts = m_texts;
    // The line height is measured with the bold font on letters that reach both above and below
    // the line.
    s.lineHeight = QFontMetrics(m_boldFont).boundingRect(QStringLiteral("Wfpj")).height();
    s.boldWidth = [this](QStringView t) { return m_boldMeasure->Width(t); };
    s.normalWidth = [this](QStringView t) { return m_normalMeasure->Width(t); };

    CDayCache &cache = m_host.DayCache();
    const int last = DayCount() - 1;
    // The list is cleared so it holds only the boxes of this drawing.
    m_drawnBoxes.clear();
    for (int i = 0; i <= last; ++i) {
        tDayColumn &day = m_days.Day(i);
        const std::span<tTacheParams> entries = cache.GetDay(day.Date);
        const tDayLayout layout = LayoutDay(entries, day.Date, m_geometry.hourHeight, now);
        // The track count and total are stored in the day for DrawDayTotals and the title.
        day.trackCount = layout.trackCount;
        day.total = layout.total;
        for (const tTacheParams &entry : entries) {
            // i == last tells the planner that the box lies in the last column.
            tEntryBoxPlan plan = PlanEntryBox(entry, day, i == last, s);
            // Boxes the planner marks invisible are neither drawn nor recorded.
            if (!plan.visible)
                continue;
            DrawEntryBox(p, plan);
            m_drawnBoxes.push_back({entry.Id, std::move(plan)});
        }
    }
}

void CWeekCtrl::DrawEntryBox(QPainter &p, const tEntryBoxPlan &plan)
{
    if (!plan.visible)
        return;
    const QRect box(plan.left, plan.top, plan.right - plan.left, plan.bottom - plan.top);
    p.fillRect(box, colour(plan.fill));
    p.setPen(colour(plan.frame));
    p.setBrush(Qt::NoBrush);
    // The frame rectangle is one pixel smaller, so the one-pixel pen stays inside the filled box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    for (const tEntryBoxPlan::tStripe &stripe : plan.stripes)
        p.fillRect(plan.left, stripe.top, tEntryBoxPlan::StripeWidth, stripe.bottom - stripe.top,
                   colour(stripe.colour));
    if (plan.notesIcon)
        p.drawPixmap(plan.iconLeft, plan.iconTop, m_notesIcon);
    p.setPen(colour(plan.text));
    for (const tEntryBoxPlan::tLine &line : plan.lines) {
        for (const tEntryBoxPlan::tPiece &piece : line.pieces) {
            p.setFont(piece.bold ? m_boldFont : m_normalFont);
            // A "..." that has no room left is cut at the line's end.
            p.drawText(QRect(piece.left, line.top, std::max(line.right - piece.left, 0), line.bottom - line.top),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
        }
    }
}

void CWeekCtrl::DrawDaySeparators(QPainter &p)
{
    const int dayCount = DayCount();
    // A single day has no separator.
    if (dayCount <= 1)
        return;
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int columnWidth = CWeekGeometry::ColumnWidth(width, dayCount);
    for (int i = 1; i < dayCount; ++i) {
        const int x = CWeekGeometry::HoursColumnWidth + i * columnWidth;
        p.fillRect(x, 0, 1, height, colour(WeekColours::GridLine));
    }
}

void CWeekCtrl::DrawDayTotals(QPainter &p, const CConfiguration &config)
{
    const int header = m_geometry.headerHeight;
    p.setFont(m_normalFont);
    p.setPen(Qt::black);
    const int dayCount = DayCount();
    const TextWidth width = [this](QStringView t) { return m_normalMeasure->Width(t); };
    qint64 sum = 0;
    for (int i = 0; i < dayCount; ++i) {
        const tDayColumn &day = m_days.Day(i);
        sum += day.total;
        // The week's label at the left on the days that begin a week (on
        // the one day of the day view), shorter where the total needs the
        // room; the total at the right.
        QStringList labels;
        if (dayCount == 1 || config.IsWeekStart(day.Date))
            labels << config.FormatWeekNumber(day.Date, false) << config.FormatWeekNumber(day.Date, true);
        // The empty label comes last, so when neither week label fits beside the total, the total
        // alone can be shown.
        labels << QString();
        // The trailing space keeps the total off the column's edge; a day with no time shows no
        // total.
        const QString total = day.total > 0 ? config.FormatDuration(day.total) + u' ' : QString();
        const tDayHeaderLine line = FitDayHeaderLine(labels, total, day.right - day.left - 2, width);
        // The lower half of the header, inset two pixels from the column's left edge.
        const QRect lower(day.left + 2, header / 2, day.right - day.left - 2, header - header / 2);
        if (!line.left.isEmpty())
            p.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.left);
        if (!line.right.isEmpty())
            p.drawText(lower, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, line.right);
    }
    // The sum of the totals just drawn sets the title, which therefore agrees with UpdateTitle's.
    SetTitle(sum, config);
}

void CWeekCtrl::DrawOverlays(QPainter &p)
{
    // During a drag the arrows and the ghost are shown; otherwise the grips are drawn only when
    // there is a current entry.
    if (m_dragActive) {
        p.save();
        // GhostOpacity is on a 0 to 255 scale, so it is divided by 255 for QPainter.
        p.setOpacity(WeekColours::GhostOpacity / 255.0);
        p.drawPixmap(m_prevArrowRect.topLeft(), m_prevArrow);
        p.drawPixmap(m_nextArrowRect.topLeft(), m_nextArrow);
        p.restore();
        DrawGhost(p, ViewConfiguration());
    } else if (m_current.Id != -1) {
        DrawGrips(p);
    }
}

void CWeekCtrl::DrawGhost(QPainter &p, const CConfiguration &config)
{
    const qint64 now = Platform::Clock::now();
    // ReleaseTimes gives the snapped start and end that releasing the button now would produce.
    const tDragTimes times = ReleaseTimes(m_dragState, m_current, m_dragAnchor, m_dragPointer,
                                          [this](qint64 t) { return Snap(t); }, now);
    // Moving or resizing a running entry shows it up to now; a new entry is never drawn as
    // running.
    const bool running = m_currentRunning && m_dragState != DragState::Create;
    const tGhostPlan plan = PlanGhost(times.start, running ? now : times.end, m_dragState == DragState::ResizeStart,
                                      running, m_days.Days(), m_geometry, viewport()->height(), config);
    p.save();
    p.setOpacity(WeekColours::GhostOpacity / 255.0);
    for (const QRect &piece : plan.pieces)
        p.fillRect(piece, colour(WeekColours::Ghost));
    p.restore();
    // m_ghostRect keeps the last piece; a plan with no pieces leaves the previous value.
    if (!plan.pieces.empty())
        m_ghostRect = plan.pieces.back();
    p.setFont(m_boldFont);
    p.setPen(Qt::black);
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    if (plan.hasStartLabel)
        p.drawText(plan.startLabel, flags, plan.startText);
    if (plan.hasEndLabel)
        p.drawText(plan.endLabel, flags, plan.endText);
}

void CWeekCtrl::DrawGrips(QPainter &p)
{
    // The current entry's grips are drawn as dotted lines in the grip colour.
    p.setPen(QPen(colour(WeekColours::Grip), 1, Qt::DotLine));
    for (const QLine &line : PlanGrips(m_current, m_days.Days(), m_geometry, viewport()->height()))
        p.drawLine(line);
}
