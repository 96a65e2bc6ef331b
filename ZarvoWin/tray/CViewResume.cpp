/*
 * Lays out and updates the summary panel's three buttons: user, task in hand and today's total.
 * The constructor measures sample texts to fix the panel's recorded size, then places the buttons
 * through the static Geometry, which resizeEvent calls again with the current tops and heights.
 * Refresh compares what the application reports with what was last shown, and sets texts, the
 * picture and the name only where they differ, repainting only then. The two tips query the
 * application when they show, so they never hold stale data.
 */
#include "CViewResume.h"

#include "CMyMFCButton.h"
#include "CTrayToolTip.h"
#include "CZarvoTrayApp.h"
#include "Clock.h"
#include "WidgetIds.h"

#include <QIcon>

namespace {

QIcon pictureIcon(CViewResume::TaskPicture picture)
{
    switch (picture) {
    case CViewResume::TaskPicture::Running: return QIcon::fromTheme(QStringLiteral("media-playback-start"));
    case CViewResume::TaskPicture::Ended: return QIcon::fromTheme(QStringLiteral("media-playback-pause"));
    case CViewResume::TaskPicture::None: break;
    }
    // TaskPicture::None gets the neutral information picture.
    return QIcon::fromTheme(QStringLiteral("dialog-information"));
}

} // namespace

CViewResume::CViewResume(CZarvoTrayApp &app, QWidget *trayWindow, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
{
    QFont bold = font();
    bold.setBold(true);
    QFont big = bold;
    // The large font is twice the bold point size. Fonts sized in pixels report a point size of 0
    // or less and get 18 points.
    big.setPointSizeF(bold.pointSizeF() > 0 ? bold.pointSizeF() * 2 : 18);

    m_user = new CMyMFCButton(this);
    WidgetIds::SetControlId(m_user, UserButtonId);
    m_user->setFont(bold);
    QPalette link = m_user->palette();
    // The link colour 0x00CB470E.
    link.setColor(QPalette::ButtonText, QColor(0x0E, 0x47, 0xCB));
    m_user->setPalette(link);
    m_user->setForegroundRole(QPalette::ButtonText);
    m_user->setCursor(Qt::PointingHandCursor);
    connect(m_user, &QToolButton::clicked, this, &CViewResume::chooseUser);

    m_task = new CMyMFCButton(this);
    WidgetIds::SetControlId(m_task, TaskButtonId);
    m_task->setFont(big);
    m_task->setIconSize(QSize(24, 24));
    connect(m_task, &QToolButton::clicked, this, &CViewResume::pauseOrResume);

    m_today = new CMyMFCButton(this);
    WidgetIds::SetControlId(m_today, TodayButtonId);
    m_today->setFont(big);
    m_today->setIconSize(QSize(24, 24));
    m_today->setIcon(QIcon::fromTheme(QStringLiteral("view-calendar-day")));
    m_today->SetBackgroundWindow(trayWindow);
    m_today->SetClickable(false);

    // The panel's own size: room for the user's name and two totals of
    // hours and minutes, at the fonts it shows them in.
    m_task->setIcon(pictureIcon(TaskPicture::Running));
    // The sample texts are set only so that sizeHint can be measured, and they are cleared again
    // right after.
    m_task->setText(QStringLiteral("00:00"));
    m_user->setText(QStringLiteral("MMMMMMMMMMMM"));
    const QSize value = m_task->sizeHint();
    const int userHeight = m_user->sizeHint().height();
    // With a task hint of 90×40, a user hint height of 20 and a margin of 5, a value row of 2·90 +
    // 15 = 195 beats a user row of 150 + 10 = 160, so the width is 195. The height is 5 + 20 + 5 +
    // 40 + 5 = 75.
    const int width = std::max(2 * value.width() + 3 * m_margin, m_user->sizeHint().width() + 2 * m_margin);
    m_recorded = QSize(width, m_margin + userHeight + m_margin + value.height() + m_margin);
    m_task->setText(QString());
    m_user->setText(QString());
    // With the numbers above, half is (195 − 15) / 2 = 90, giving user (5, 5, 185, 20), task (5,
    // 30, 90, 40) and today (100, 30, 90, 40).
    const tGeometry g = Geometry(width, m_margin, m_margin, userHeight, 2 * m_margin + userHeight, value.height());
    m_user->setGeometry(g.user);
    m_task->setGeometry(g.task);
    m_today->setGeometry(g.today);
    resize(m_recorded);
    Retranslate();

    // The tray's tips, made when they show: the task in hand's details and
    // the day's count and total, above their button near the screen's
    // bottom.
    const auto text = [this](int id) { return m_app.Text(id); };
    auto *taskTip = new CTrayToolTip(true, m_task);
    // KeepAbove keeps each tip no lower than the top of its own button.
    taskTip->KeepAbove(m_task);
    taskTip->Attach(m_task, [this, text](const QPoint &, tToolTipContent &content) {
        content.title = m_app.Text(182);
        content.description = CTrayToolTip::BuildTaskDescription(m_app.InHand().Entry(), Platform::Clock::now(),
                                                                 m_app.Texts(), m_app.Store(), text);
        return true;
    });
    auto *todayTip = new CTrayToolTip(true, m_today);
    todayTip->KeepAbove(m_today);
    todayTip->Attach(m_today, [this, text](const QPoint &, tToolTipContent &content) {
        content.title = m_app.Text(181);
        content.description =
            CTrayToolTip::BuildDaySummary(m_app.TodayTasks().size(), m_app.TodayText(), m_app.Texts(), text);
        return true;
    });
}

void CViewResume::Retranslate()
{
    m_task->setToolTip(m_app.Text(182));
    m_today->setToolTip(m_app.Text(181));
    m_user->setToolTip(m_app.Text(114));
}

CViewResume::tGeometry CViewResume::Geometry(int clientWidth, int m, int userTop, int userHeight, int valuesTop,
                                             int valuesHeight)
{
    tGeometry g;
    // Clamped at zero, so a width below three margins gives empty value buttons rather than
    // negative sizes.
    const int half = std::max(0, (clientWidth - 3 * m) / 2);
    g.user = QRect(m, userTop, std::max(0, clientWidth - 2 * m), userHeight);
    g.task = QRect(m, valuesTop, half, valuesHeight);
    // The today button starts after the first margin, the task button and the middle margin.
    g.today = QRect(half + 2 * m, valuesTop, half, valuesHeight);
    return g;
}

CViewResume::TaskPicture CViewResume::PictureFor(qint64 lastStart, qint64 lastEnd, bool known, qint64 now)
{
    // An unknown entry, or one whose start or end lies in the future, shows the neutral picture.
    // Otherwise an end of 0 means the entry is still running.
    if (!known || lastStart > now || lastEnd > now)
        return TaskPicture::None;
    return lastEnd == 0 ? TaskPicture::Running : TaskPicture::Ended;
}

void CViewResume::resizeEvent(QResizeEvent *)
{
    // Only the widths change on a resize; each button keeps the top and height it already has.
    const tGeometry g = Geometry(width(), m_margin, m_user->y(), m_user->height(), m_task->y(), m_task->height());
    m_user->setGeometry(g.user);
    m_task->setGeometry(g.task);
    m_today->setGeometry(g.today);
}

bool CViewResume::Refresh()
{
    // The first call always counts as a change, so the picture is set at least once.
    bool changed = !m_refreshed;
    m_refreshed = true;
    // A blank panel shows a single space rather than the application's values.
    const QString taskText = m_blank ? QStringLiteral(" ") : m_app.LastTaskText();
    const QString todayText = m_blank ? QStringLiteral(" ") : m_app.TodayText();
    if (m_shownTask != taskText) {
        m_shownTask = taskText;
        m_task->setText(m_shownTask);
        changed = true;
    }
    if (m_shownToday != todayText) {
        m_shownToday = todayText;
        m_today->setText(m_shownToday);
        changed = true;
    }
    const tTacheFull &last = m_app.InHand().Entry();
    const TaskPicture picture = PictureFor(last.Debut, last.Fin, last.Id != -1 && !m_blank, Platform::Clock::now());
    // The picture is reapplied whenever anything above changed, not only when the picture itself
    // differs.
    if (changed || picture != m_picture) {
        m_picture = picture;
        m_task->setIcon(pictureIcon(picture));
        changed = true;
    }
    if (m_shownUser != m_app.User().userName) {
        m_shownUser = m_app.User().userName;
        m_user->setText(m_shownUser);
        changed = true;
    }
    if (changed)
        update();
    return changed;
}
