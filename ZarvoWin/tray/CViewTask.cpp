/*
 * Draws the task in hand as a clickable button. The button shows labelled lines laid out by
 * TaskButtonLayout from LayoutInput, plus a running or ended picture at its top right.
 * UpdateTaskState and PreferredHeight let the window grow the button by a quarter when a title
 * adds a fifth line. paintEvent records the painted lines and picture in m_painted and
 * m_paintedPicture, so they always match the last paint.
 */
#include "CViewTask.h"

#include "CTrayToolTip.h"
#include "CZarvoTrayApp.h"
#include "Clock.h"
#include "MarkedTextFit.h"
#include "WidgetIds.h"

#include <QPainter>

CViewTask::CViewTask(CZarvoTrayApp &app, QWidget *parent)
    : QAbstractButton(parent)
    , m_app(app)
{
    WidgetIds::SetControlId(this, ControlId);
    // Mouse tracking is on so the button sees moves without a pressed button, which the attached
    // tip's hover handling relies on.
    setMouseTracking(true);
    m_running = QIcon::fromTheme(QStringLiteral("media-playback-start"));
    m_ended = QIcon::fromTheme(QStringLiteral("media-playback-pause"));
    m_tip = new CTrayToolTip(true, this);
    m_tip->KeepAbove(this);
    m_tip->Attach(this, [this](const QPoint &, tToolTipContent &content) {
        CZarvoTrayApp &a = m_app;
        // The tip's title is text 109 for a known entry that is not running, and text 108
        // otherwise.
        content.title = a.Text(a.InHand().Entry().Id != -1 && !a.InHand().Entry().IsRunning() ? 109 : 108);
        content.description = CTrayToolTip::BuildTaskDescription(a.InHand().Entry(), Platform::Clock::now(), a.Texts(),
                                                                 a.Store(), [&a](int id) { return a.Text(id); });
        return true;
    });
}

QSize CViewTask::sizeHint() const
{
    // The hint has room for four text lines plus 8 pixels. With a font height of 16, that is
    // 200×72.
    return QSize(200, fontMetrics().height() * 4 + 8);
}

bool CViewTask::UpdateTaskState()
{
    // An entry with a title needs a fifth line for it.
    const int lines = m_app.InHand().Entry().Title.isEmpty() ? 4 : 5;
    const bool changed = lines != m_lines;
    m_lines = lines;
    // The button is repainted on every call; the return value only tells whether the line count,
    // and so the wanted height, changed.
    update();
    return changed;
}

int CViewTask::PreferredHeight()
{
    // The first height seen becomes the four-line base height and is kept from then on. A base of
    // 72 gives 72 · 5 / 4 = 90 for five lines.
    if (m_baseHeight < 0)
        m_baseHeight = height();
    return m_lines == 5 ? m_baseHeight * 5 / 4 : m_baseHeight;
}

TaskButtonLayout::tInput CViewTask::LayoutInput() const
{
    const tTacheFull &task = m_app.InHand().Entry();
    const TrayTexts &texts = m_app.Texts();
    TaskButtonLayout::tInput in;
    in.client = rect();
    in.labels[0] = texts.Text(TrayTexts::Title);
    in.labels[1] = texts.Text(TrayTexts::Project);
    in.labels[2] = texts.Text(TrayTexts::Activity);
    in.labels[3] = texts.Text(TrayTexts::Start);
    in.labels[4] = texts.Text(TrayTexts::End);
    in.title = task.Title;
    in.project = m_app.Store().GetProjectName(task.IdProjet, texts);
    in.activity = m_app.Store().GetActivityName(task.IdActivite, texts);
    in.startWithDate = texts.DateText(task.Debut, false, true);
    in.startTime = texts.TimeText(task.Debut, false);
    in.running = task.IsRunning();
    // A running entry has no end texts; runningText stands in for them.
    if (!in.running) {
        in.endWithDate = texts.DateText(task.Fin, false, true);
        in.endTime = texts.TimeText(task.Fin, false);
    }
    in.runningText = texts.Text(TrayTexts::Running);
    in.dateShown = texts.LongDate();
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics metrics(font());
    // The lambdas capture copies of the metrics, so they stay valid after this function returns.
    in.boldWidth = [boldMetrics](const QString &t) { return boldMetrics.horizontalAdvance(t); };
    in.textWidth = [metrics](const QString &t) { return metrics.horizontalAdvance(t); };
    // A deleted record's mark stays in view on a narrow button, as in the
    // lists: "Audit inf... (projet supprimé)".
    in.fitName = [metrics, deleted = m_app.Store().Store().DeletedRecordsOf(task.IdProjet, task.IdActivite,
                                                                             task.IdTauxHoraire)](
                     const QString &text, int width) { return MarkedTextFit::Fit(metrics, text, deleted, width); };
    return in;
}

void CViewTask::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The recorded lines and picture are cleared first, so an entry with id -1 leaves nothing
    // recorded as painted.
    m_painted.clear();
    m_paintedPicture = Picture::None;
    const tTacheFull &task = m_app.InHand().Entry();
    if (task.Id == -1)
        return;
    QFont bold = font();
    bold.setBold(true);
    p.setPen(Qt::black);
    m_painted = TaskButtonLayout::Lines(LayoutInput());
    for (const TaskButtonLayout::tLine &line : m_painted) {
        p.setFont(bold);
        p.drawText(line.labelBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.label);
        p.setFont(font());
        p.drawText(line.colonBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral(" : "));
        p.drawText(line.valueBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.value);
    }
    m_paintedPicture = task.IsRunning() ? Picture::Running : Picture::Ended;
    (task.IsRunning() ? m_running : m_ended).paint(&p, QRect(width() - 30, 6, 24, 24));
}
