/*
 * Shows a month as a grid of CDay child widgets under a band of weekday names, and passes their
 * clicks, menus and tooltips on to the host. Reload takes the host's current date and gets the
 * first cell and the 4 to 6 rows from MonthLayout. It loads those days into the host's day cache
 * before giving each cell its date, and it places the cells again only when the row count changed.
 * This widget paints only the header and the background that shows as grid between the cells. The
 * selected entry, the current date and the entry dialogs live in the host, so commands change
 * state there and then repaint the cells.
 */
#include "CCalendarCtrl.h"

#include "CAppData.h"
#include "CConfiguration.h"
#include "CDay.h"
#include "CDayCache.h"
#include "CMyToolTipCtrl.h"
#include "CTimeEntryHost.h"
#include "CWaitCursor.h"
#include "Clock.h"
#include "ColorRef.h"
#include "EntryCommands.h"
#include "EntryMenus.h"
#include "HeaderGradient.h"
#include "LocalTime.h"
#include "MonthLayout.h"
#include "UiUtilities.h"
#include "ViewConfiguration.h"
#include "WeekPictures.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTime>
#include <QWheelEvent>

namespace {

// The grid between the cells.
constexpr quint32 GridColour = 0xFFAF7D; // RGB(125, 175, 255)

} // namespace

CCalendarCtrl::CCalendarCtrl(CTimeEntryHost &host, QWidget *parent)
    : QWidget(parent), m_host(host)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills its whole rectangle with the grid colour first, so Qt need not clear the
    // background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_font = font();
    // The measurer is built from m_font and must be rebuilt whenever the font changes, as
    // changeEvent does.
    m_measure = std::make_unique<CTextMeasure>(m_font);
    m_notesIcon = WeekPictures::NotesIcon();
    m_texts = tEntryBoxTexts::Load();
    // Taken once here; changeEvent does not renew it.
    m_fallbackColour = GetRandomLightColor();
    // One tooltip for every day: the days pass the tooltip's event on.
    auto *toolTip = new CMyToolTipCtrl(this);
    toolTip->SetIcon(WeekPictures::ToolTipIcon(), WeekPictures::IconSize);
    // The lambda returns false when the point is over no entry, so no tooltip appears there.
    toolTip->Attach(this, [this](const QPoint &point, tToolTipContent &content) {
        const tEntryTip tip = ToolTipAt(point);
        content.title = tip.label;
        content.description = tip.description;
        return !tip.label.isEmpty();
    });
    // Every cell is created once and hidden; LayOutCells places and shows the first 7 * m_rows of
    // them, so a reload only changes their dates.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i] = new CDay(*this, this);
        m_cells[i]->hide();
    }
}

CCalendarCtrl::~CCalendarCtrl() = default;

void CCalendarCtrl::Reload()
{
    const CWaitCursor wait;
    const CConfiguration &config = ViewConfiguration();
    const QDate current = m_host.CurrentDate();
    // An invalid date leaves the cells and the title as they were.
    if (!current.isValid())
        return;
    // For example, a 31-day month whose 1st falls in the sixth column has an offset of 5, so it
    // needs 36 cells and 6 rows.
    const int rows = MonthRowCount(current, config.firstDayOfWeek);
    const bool rowsChanged = rows != m_rows;
    m_rows = rows;
    const QDate first = MonthFirstCell(current, config.firstDayOfWeek);
    const int shown = 7 * m_rows;
    // The whole shown span is loaded, including the neighbouring months' days at both ends, before
    // any cell receives its date.
    m_host.DayCache().Load(first, first.addDays(shown - 1));
    // With an unchanged row count the cells keep their places; size changes are handled by
    // resizeEvent.
    if (rowsChanged)
        LayOutCells();
    for (int i = 0; i < shown; ++i)
        m_cells[size_t(i)]->SetDate(first.addDays(i));
    const QString title = config.FormatMonthYear(current);
    if (title != m_title) {
        m_title = title;
        emit titleChanged(m_title);
    }
    // The header is repainted too, because its day names come from the first row's dates.
    update();
}

void CCalendarCtrl::LayOutCells()
{
    for (int i = 0; i < CellCount; ++i) {
        CDay *cell = m_cells[size_t(i)];
        if (i < 7 * m_rows) {
            // i / 7 is the row and i % 7 the column; for example, cell 9 is row 1, column 2.
            cell->setGeometry(MonthCellRect(i / 7, i % 7, m_rows, size()));
            cell->show();
        } else {
            cell->hide();
        }
    }
}

void CCalendarCtrl::RefreshRunningEntry()
{
    // Nothing happens while the widget is hidden or before a Reload has set any rows.
    if (!isVisible() || m_rows == 0)
        return;
    const qint64 now = Platform::Clock::now();
    const QDate first = m_cells[0]->Date();
    const QDate last = first.addDays(7 * m_rows - 1);
    // The shown span runs from the first cell's midnight to one second before the midnight after
    // the last cell; a clock outside it leaves every cell as it is.
    if (now < Platform::LocalTime::midnight(first) || now > Platform::LocalTime::midnight(last.addDays(1)) - 1)
        return;
    // The application's own running entry, or, with several running (which
    // leave it none of its own), any of them.
    const bool own = m_host.RunningEntryId() != -1 && m_host.RunningEntryStart() <= now;
    // With no running entry of its own, the cell is refreshed only when at least two entries run
    // within the span.
    if (!own && m_host.DayCache().CountRunningEntries(first, last, now) < 2)
        return;
    // Only today's cell is repainted; TodayCellIndex gives -1 when today lies outside the 7 *
    // m_rows cells.
    const int index = TodayCellIndex(first, Platform::LocalTime::localDate(now), 7 * m_rows);
    if (index >= 0)
        m_cells[size_t(index)]->update();
}

void CCalendarCtrl::RepaintCells()
{
    // Only the shown cells are repainted; the hidden ones beyond 7 * m_rows are skipped.
    for (int i = 0; i < 7 * m_rows; ++i)
        m_cells[size_t(i)]->update();
}

void CCalendarCtrl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Cell rectangles depend on the client size, so every resize places them again.
    LayOutCells();
}

void CCalendarCtrl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A change of language or font rebuilds the font, its measurer and the texts, then repaints
    // both the header and every shown cell.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange) {
        m_font = font();
        m_measure = std::make_unique<CTextMeasure>(m_font);
        m_texts = tEntryBoxTexts::Load();
        update();
        RepaintCells();
    }
}

void CCalendarCtrl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // The grid colour fills everything first and shows through the one-pixel gaps that
    // MonthCellRect leaves between the cells.
    p.fillRect(rect(), ColorRefToQColor(GridColour));
    // The header band, one stripe a pixel from its bottom line upwards.
    for (int i = 0; i < MonthHeaderHeight; ++i)
        p.fillRect(0, MonthHeaderHeight - 1 - i, w, 1, ColorRefToQColor(HeaderGradientColor(4 * i)));
    // With no rows the cells have no dates to name the columns, so only the background and the
    // header band are drawn.
    if (m_rows == 0)
        return;
    const CConfiguration &config = ViewConfiguration();
    const QFontMetrics metrics(m_font);
    const int columnWidth = w / 7;
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << config.GetDayName(m_cells[size_t(i)]->Date());
    // If any full name is wider than a column, all seven are cut together.
    names = MonthDayNames(names, columnWidth, [&metrics](const QString &t) { return metrics.horizontalAdvance(t); });
    p.setFont(m_font);
    p.setPen(Qt::black);
    // The last column takes what the integer division leaves; for example, a width of 704 gives
    // six columns of 100 and a last one of 104.
    for (int i = 0; i < 7; ++i)
        p.drawText(QRect(i * columnWidth, 0, i == 6 ? w - 6 * columnWidth : columnWidth, MonthHeaderHeight),
                   Qt::AlignCenter | Qt::TextSingleLine, names[i]);
    // The grid: the background shows between the cells, and the day lines
    // cross the header too.
    for (int i = 1; i < 7; ++i)
        p.fillRect(i * columnWidth, 0, 1, h, ColorRefToQColor(GridColour));
}

void CCalendarCtrl::wheelEvent(QWheelEvent *event)
{
    // A wheel event with no vertical part is ignored, so it passes on to the parent.
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    // Each event moves exactly one month, whatever its size: up goes back and down goes forward,
    // so 31 March scrolled down becomes 30 April.
    m_host.SetCurrentDate(StepMonthKeepingDay(m_host.CurrentDate(), delta > 0 ? -1 : +1), true);
    event->accept();
}

tEntryTip CCalendarCtrl::ToolTipAt(const QPoint &point)
{
    // Only a point whose child widget is a CDay gives a tip; the header and the gaps between cells
    // give none.
    auto *day = qobject_cast<CDay *>(childAt(point));
    if (!day)
        return {};
    // HitTest works in the day's own coordinates, and its index is the entry's position in that
    // day's cached list, or -1 for none.
    const int index = day->HitTest(day->mapFrom(this, point));
    const tTacheParams *entry = index >= 0 ? m_host.DayCache().GetEntry(day->Date(), index) : nullptr;
    if (!entry)
        return {};
    return EntryToolTip(*entry, CAppData::ProjectStore(), ViewConfiguration(), m_texts, Platform::Clock::now());
}

void CCalendarCtrl::ShowEntryTip(const tTacheParams *entry)
{
    // A null entry clears the stored tip.
    m_tip = entry ? EntryToolTip(*entry, CAppData::ProjectStore(), ViewConfiguration(), m_texts,
                                 Platform::Clock::now())
                  : tEntryTip();
}

void CCalendarCtrl::SelectEntry(int id)
{
    // Selecting the entry that is already selected repaints nothing.
    if (id == m_host.SelectedEntryId())
        return;
    m_host.SetSelectedEntryId(id);
    RepaintCells();
}

void CCalendarCtrl::OnDayHeaderClicked(const QDate &date)
{
    m_host.SetCurrentDate(date, true);
}

void CCalendarCtrl::OnDayHeaderDoubleClicked()
{
    m_host.ShowDayView();
}

void CCalendarCtrl::OnEntryDoubleClicked(const QDate &date, const tTacheParams &entry)
{
    // The reading may reload the days that hold `entry`.
    const int id = entry.Id;
    // After the read, only the id taken above is used, never `entry` itself.
    tTacheFull record;
    if (!EntryCommands::ReadStored(m_host, id, record))
        return;
    // When the dialog is confirmed, the clicked day becomes the current date.
    if (m_host.OpenEntryDialog(record, CTimeEntryHost::EditEntry))
        m_host.SetCurrentDate(date, true);
}

void CCalendarCtrl::OnCellContextMenu(CDay &day, const QPoint &point, const QPoint &globalPos)
{
    // Kept for AddEntry, which creates the new entry on the day that was right-clicked.
    m_contextDay = day.Date();
    const int index = day.HitTest(point);
    const tTacheParams *entry = index >= 0 ? m_host.DayCache().GetEntry(day.Date(), index) : nullptr;
    // A right click beside every entry selects nothing (-1), which disables Edit, Delete and
    // SaveAsFavorite.
    SelectEntry(entry ? entry->Id : -1);
    // Fin == 0 marks a running entry, which gets the running entry's menu.
    const bool running = entry && entry->Fin == 0;
    EntryMenus::Run(running ? EntryMenus::RunningMenu : EntryMenus::FinishedMenu, entry != nullptr, *this, this,
                    globalPos);
}

bool CCalendarCtrl::HandlesCommand(int id) const
{
    switch (id) {
    case EntryMenus::Add:
    case EntryMenus::Edit:
    case EntryMenus::Delete:
    case EntryMenus::SaveAsFavorite:
    case EntryMenus::EndTask:
    case EntryMenus::Resume:
        return true;
    default:
        return false;
    }
}

bool CCalendarCtrl::IsCommandEnabled(int id) const
{
    switch (id) {
    case EntryMenus::Edit:
    case EntryMenus::Delete:
    case EntryMenus::SaveAsFavorite:
        // These three need a selected entry; the other handled commands are always enabled and
        // unhandled ones never are.
        return m_host.SelectedEntryId() != -1;
    default:
        return HandlesCommand(id);
    }
}

void CCalendarCtrl::OnCommand(int id)
{
    switch (id) {
    case EntryMenus::Add: AddEntry(); break;
    case EntryMenus::Edit: EntryCommands::Edit(m_host); break;
    case EntryMenus::Delete: EntryCommands::Delete(m_host); break;
    case EntryMenus::SaveAsFavorite: EntryCommands::SaveAsFavorite(m_host, this); break;
    case EntryMenus::EndTask: m_host.PauseTask(); break;
    case EntryMenus::Resume: EntryCommands::ResumeNow(m_host, this); break;
    default: break;
    }
}

void CCalendarCtrl::AddEntry()
{
    // m_contextDay keeps the last right-clicked day, since this file never resets it; before any
    // right click the host's current date is used.
    const QDate day = m_contextDay.isValid() ? m_contextDay : m_host.CurrentDate();
    const QTime now = Platform::LocalTime::toLocal(Platform::Clock::now()).time();
    // The entry starts on that day at the present local time; for example, a right click on the
    // 3rd at 14:25 gives the 3rd at 14:25.
    tTacheFull entry = EntryCommands::NewEntryAt(QDateTime(day, now).toSecsSinceEpoch());
    // The views are refreshed only when the dialog is confirmed.
    if (m_host.OpenEntryDialog(entry, CTimeEntryHost::EditEntry))
        m_host.RefreshViews();
}
