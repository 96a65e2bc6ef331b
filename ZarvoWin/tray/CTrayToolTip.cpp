/*
 * Builds the tray's tooltip texts and places the tip next to the cursor. The text builders are
 * static and read the task, the clock value, the tray's texts and the project store passed in, so
 * a caller can build a tip's content at the moment it shows. Placement and Room compute geometry
 * from plain values, and TipPosition and RoomAt feed them the widget's own size and the limit from
 * MaxBottom. Rounded corners are kept as a window mask, which resizeEvent rebuilds at each new
 * size.
 */
#include "CTrayToolTip.h"

#include "CNewToolTipCtrl.h"
#include "CTrayProjectStore.h"
#include "TrayTexts.h"

#include <QPainterPath>
#include <QRegion>

#include <algorithm>

namespace {

// The cursor picture's height the tip keeps clear of.
constexpr int CursorHeight = 20;

// "Projet : name\nActivité : name", a name left out when there is none. The
// colons are French: a no-break space before them keeps a wrapped tip from
// starting a line with one.
QString projectAndActivity(const tTacheFull &task, const TrayTexts &texts, const CTrayProjectStore &store)
{
    QString text = texts.Text(TrayTexts::Project) + QStringLiteral("\u00A0:");
    // An id of -1 stands for no project; the label and colon stay but no name follows.
    if (task.IdProjet != -1)
        text += u' ' + store.GetProjectName(task.IdProjet, texts);
    text += u'\n' + texts.Text(TrayTexts::Activity) + QStringLiteral("\u00A0:");
    if (task.IdActivite != -1)
        text += u' ' + store.GetActivityName(task.IdActivite, texts);
    return text;
}

// "Début : ...\nFin : ...\nDurée : ...".
QString times(const tTacheFull &task, qint64 now, const TrayTexts &texts)
{
    // A running entry has no end yet, so its duration runs up to `now`.
    const qint64 end = task.IsRunning() ? now : task.Fin;
    return texts.Text(TrayTexts::Start) + QStringLiteral("\u00A0: ") + texts.DateText(task.Debut, false, true) + u'\n'
        + texts.Text(TrayTexts::End) + QStringLiteral("\u00A0: ")
        + (task.IsRunning() ? texts.Text(TrayTexts::Running) : texts.DateText(task.Fin, false, true)) + u'\n'
        + texts.Text(TrayTexts::Duration) + QStringLiteral("\u00A0: ") + texts.DurationText(end - task.Debut);
}

} // namespace

CTrayToolTip::CTrayToolTip(bool picture, QWidget *parent)
    : CMyToolTipCtrl(parent)
{
    // The tip wraps at a fixed width, and it shows the picture only when `picture` is set.
    SetMaxTextWidth(TextWidthLimit);
    if (picture)
        SetIcon(QIcon::fromTheme(QStringLiteral("dialog-information")), PictureSize);
}

void CTrayToolTip::SetRoundedCorners(bool rounded)
{
    m_rounded = rounded;
    // Turning rounding off drops the mask here, because resizeEvent leaves the mask alone when
    // rounding is off.
    if (!rounded)
        clearMask();
    // Calls resizeEvent directly so that turning rounding on takes effect at the current size
    // without waiting for a resize.
    resizeEvent(nullptr);
}

void CTrayToolTip::resizeEvent(QResizeEvent *)
{
    if (!m_rounded)
        return;
    QPainterPath path;
    // The rounded rectangle has a 4-pixel radius and is one pixel wider and taller than the
    // widget.
    path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), 4, 4);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

QString CTrayToolTip::BuildTaskDescription(const tTacheFull &task, qint64 now, const TrayTexts &texts,
                                           const CTrayProjectStore &store, const TextLookup &text)
{
    // An entry with id -1 gets the lookup's text 178 in place of any details.
    if (task.Id == -1)
        return text(178);
    // An entry whose start or end lies after `now` gets text 120 in place of its details.
    if (task.Debut > now || task.Fin > now)
        return text(120);
    QString description;
    if (!task.Title.isEmpty())
        description = task.Title + u'\n';
    description += projectAndActivity(task, texts, store) + u'\n' + times(task, now, texts);
    // The hint only where a click can act now: an entry that began this
    // very second has nothing to pause yet.
    if (task.Debut < now && (task.IsRunning() || task.Fin < now))
        description += QStringLiteral("\n\n")
            + texts.Text(task.IsRunning() ? TrayTexts::ClickToPause : TrayTexts::ClickToResume);
    return description;
}

QString CTrayToolTip::BuildDaySummary(size_t count, const QString &todayTotal, const TrayTexts &texts,
                                      const TextLookup &text)
{
    if (count == 0)
        return text(178);
    // One entry uses text 179. Any other count replaces "%d" in text 180 with the number, so a
    // count of 3 puts "3" there.
    QString summary = count == 1 ? text(179) : QString(text(180)).replace(QStringLiteral("%d"), QString::number(count));
    return summary + u'\n' + texts.Text(TrayTexts::Duration) + QStringLiteral("\u00A0: ") + todayTotal;
}

tToolTipContent CTrayToolTip::EntryContent(const tTacheFull &task, qint64 now, const TrayTexts &texts,
                                           const CTrayProjectStore &store)
{
    tToolTipContent content;
    // Unlike BuildTaskDescription, the title and names go in the tip's title, the times and notes
    // go in its body, and no click hint is added.
    if (!task.Title.isEmpty())
        content.title = task.Title + u'\n';
    content.title += projectAndActivity(task, texts, store);
    content.description = times(task, now, texts);
    if (!task.Notes.isEmpty())
        content.description += QStringLiteral("\n\n") + task.Notes;
    return content;
}

tToolTipContent CTrayToolTip::CommandContent(const QString &commandText)
{
    // The command's text is split by CNewToolTipCtrl::Split, whose label and description become
    // the tip's title and body.
    const CNewToolTipCtrl::Parts parts = CNewToolTipCtrl::Split(commandText);
    tToolTipContent content;
    content.title = parts.label;
    content.description = parts.description;
    return content;
}

QPoint CTrayToolTip::Placement(const QSize &size, const QPoint &cursor, int cursorHeight, const QRect &area,
                               int maxBottom)
{
    QPoint place(cursor.x(), cursor.y() + cursorHeight);
    bool moved = false;
    // For a tip that would pass the area's bottom, the tip goes above the cursor, or above
    // `maxBottom` when that is higher. With cursor (100, 500), cursor height 20, size 200×100 and
    // a bottom of 580, y is first 520, and 522 + 100 > 580, so y becomes 500 − 100 − 1 = 399.
    if (place.y() + size.height() + 2 > area.bottom()) {
        const int above = maxBottom != -1 ? std::min(cursor.y(), maxBottom) : cursor.y();
        place.setY(above - size.height() - 1);
        moved = true;
    }
    if (place.x() + size.width() + 2 > area.right())
        place.setX(moved ? cursor.x() - size.width() - 1 : area.right() - size.width() - 1);
    // Never off the work area, whatever the cursor's place.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    return place;
}

QSize CTrayToolTip::Room(const QPoint &cursor, int cursorHeight, const QRect &area, int maxBottom)
{
    // This returns the larger of the space below the cursor and the space above it, using the same
    // margins as Placement, with the area's full width.
    const int below = area.bottom() - 2 - (cursor.y() + cursorHeight);
    const int above = (maxBottom != -1 ? std::min(cursor.y(), maxBottom) : cursor.y()) - 1 - area.top();
    return QSize(area.width(), std::max(below, above));
}

int CTrayToolTip::MaxBottom() const
{
    // The top of the widget given to KeepAbove, less one pixel, in screen coordinates. -1 means no
    // limit, and Placement and Room test for that value.
    return m_keepAbove ? m_keepAbove->mapToGlobal(QPoint(0, 0)).y() - 1 : -1;
}

QPoint CTrayToolTip::TipPosition(const QPoint &globalPos, const QRect &area) const
{
    // Without a valid work area, a 10000-pixel square centred on the cursor stands in, so the
    // final clamps in Placement rarely move the tip.
    const QRect within = area.isValid() ? area : QRect(globalPos - QPoint(5000, 5000), QSize(10000, 10000));
    return Placement(size(), globalPos, CursorHeight, within, MaxBottom());
}

QSize CTrayToolTip::RoomAt(const QPoint &globalPos, const QRect &area) const
{
    return Room(globalPos, CursorHeight, area, MaxBottom());
}
