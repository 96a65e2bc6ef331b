/*
 * Runs one synchronisation on a worker thread while the dialog lists its steps. Showing the dialog
 * queues Start. Start builds the run from a copy of the setup and hands any question back to the
 * dialog's thread while the worker waits. The worker ends by queueing Finish, which swaps Cancel
 * for Close. A single atomic state is shared by both threads: 0 while the run is open, 1 once
 * cancelled, 2 once finalisation began. The first change away from 0 wins, so a cancel and the
 * start of finalisation never both take effect.
 */
#include "CDlgSynchro.h"

#include "CDlgInsertion.h"
#include "CInfosProgression.h"
#include "ContextHelp.h"
#include "DialogAnswers.h"
#include "Texts.h"
#include "TranslateWidgets.h"
#include "WidgetIds.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

// The run's steps, told from the worker to the dialog's thread; the cancel
// flag is read where the run is.
class CDlgSynchro::Steps : public SyncSteps
{
public:
    explicit Steps(CDlgSynchro *dialog)
        : m_dialog(dialog)
    {
    }
    void AppendStep(int textId, int state) override
    {
        CInfosProgression *list = m_dialog->m_steps;
        // The worker must not touch widgets, so each step is queued to the list's own thread.
        QMetaObject::invokeMethod(
            list, [list, textId, state] { list->AppendStep(Platform::Texts::get(textId), state); },
            Qt::QueuedConnection);
    }
    void SetLastStepState(int state) override
    {
        CInfosProgression *list = m_dialog->m_steps;
        QMetaObject::invokeMethod(list, [list, state] { list->SetLastStepState(state); }, Qt::QueuedConnection);
    }
    // Only state 1 counts as cancelled; state 2 (finalisation under way) lets the run go on to its
    // end.
    bool Cancelled() override { return m_dialog->m_state.load() == 1; }

private:
    CDlgSynchro *m_dialog;
};

CDlgSynchro::CDlgSynchro(SyncFileStages::Setup setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
{
    setModal(true);
    WidgetIds::SetDialogId(this, DialogId);
    m_steps = new CInfosProgression(this);
    WidgetIds::SetControlId(m_steps, StepListId);
    m_icon = new QLabel(this);
    WidgetIds::SetControlId(m_icon, IconId);
    m_icon->setPixmap(QIcon::fromTheme(QStringLiteral("folder-sync")).pixmap(32, 32));
    m_status = new QLabel(this);
    WidgetIds::SetControlId(m_status, StatusLineId);
    QFont large = font();
    large.setPointSizeF(large.pointSizeF() * 1.5);
    large.setWeight(QFont::Normal);
    m_status->setFont(large);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, QColor(0x0E, 0x47, 0xCB));
    m_status->setPalette(palette);
    m_status->setText(Platform::Texts::get(389));
    m_reason = new QLabel(this);
    m_reason->setWordWrap(true);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reason->hide();
    m_close = new QPushButton(this);
    WidgetIds::SetControlId(m_close, 1);
    m_cancel = new QPushButton(this);
    WidgetIds::SetControlId(m_cancel, 2);
    m_close->hide();
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CDlgSynchro::CancelRun);

    auto *top = new QHBoxLayout;
    top->addWidget(m_icon, 0, Qt::AlignTop);
    top->addWidget(m_status, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    buttons->addWidget(m_cancel);
    ContextHelp::Install(this, DialogId);
    ContextHelp::AddButton(buttons, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_reason);
    layout->addWidget(m_steps, 1);
    layout->addLayout(buttons);
    TranslateDialog(this, DialogId);
}

CDlgSynchro::~CDlgSynchro()
{
    if (m_worker) {
        // The worker may be blocked on a blocking call into this thread, so events are processed
        // while waiting for it. A plain wait would deadlock.
        m_state.store(1);
        // The worker may be waiting for this thread (a question): let it.
        while (!m_worker->wait(20))
            QCoreApplication::processEvents();
        delete m_worker;
    }
}

int CDlgSynchro::exec()
{
    // While answers are installed, those answers stand in for the window and no event loop is
    // entered.
    if (DialogAnswers<CDlgSynchro> *answers = DialogAnswers<CDlgSynchro>::Active())
        return answers->Answer(*this);
    return QDialog::exec();
}

void CDlgSynchro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued so the dialog is painted before the run begins. The flags keep a second show from
    // starting a second run.
    if (!m_running && !m_ended)
        QMetaObject::invokeMethod(this, &CDlgSynchro::Start, Qt::QueuedConnection);
}

void CDlgSynchro::Start()
{
    if (m_running || m_ended)
        return;
    m_running = true;
    SyncFileStages::Setup setup = m_setup;
    // The worker blocks until the dialog thread answers. That is why the lambda may capture
    // `answer` and `entries` by reference.
    setup.askOverlap = [this](const std::vector<tTacheFull> &entries) {
        SyncFileStages::OverlapAnswer answer;
        QMetaObject::invokeMethod(this, [&] { answer = AskOverlap(entries); }, Qt::BlockingQueuedConnection);
        return answer;
    };
    // Wrapped only when a callback was given, so the run still sees an empty function when there
    // is none.
    if (m_setup.emptyUndo) {
        setup.emptyUndo = [this] {
            QMetaObject::invokeMethod(this, [this] { m_setup.emptyUndo(); }, Qt::BlockingQueuedConnection);
        };
    }
    setup.beginFinalisation = [this] {
        int open = 0;
        // Fails when the run was already cancelled (state 1), and then the run must not finalise.
        // After a move to 2, CancelRun's own exchange from 0 fails, so Cancel is no longer heard.
        if (!m_state.compare_exchange_strong(open, 2))
            return false;
        QMetaObject::invokeMethod(m_cancel, [this] { m_cancel->setEnabled(false); }, Qt::QueuedConnection);
        return true;
    };
    // The setup is captured by value: the worker owns its copy for the whole run.
    m_worker = QThread::create([this, setup] {
        Steps steps(this);
        SyncRun run(SyncFileStages::Make(setup));
        const SyncRun::Outcome outcome = run.Run(steps);
        const QString reason = run.Reason();
        QMetaObject::invokeMethod(this, [this, outcome, reason] { Finish(outcome, reason); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

SyncFileStages::OverlapAnswer CDlgSynchro::AskOverlap(const std::vector<tTacheFull> &entries)
{
    SyncFileStages::OverlapAnswer answer;
    CDlgInsertion dialog(true, this);
    dialog.SetDatabasePath(m_setup.copyPath);
    dialog.SetEntries(entries);
    if (dialog.exec() != QDialog::Accepted) {
        answer.cancelled = true;
        return answer;
    }
    answer.method = dialog.StoreMethod();
    answer.applyToAll = dialog.ApplyToNext();
    return answer;
}

void CDlgSynchro::WaitForEnd()
{
    // Drives the run without entering a modal loop. Each pass gives events at most 20 ms, so the
    // blocking questions and the queued step updates are still served.
    while (!m_ended) {
        if (!m_running)
            Start();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Once the thread has finished, one more pass delivers the Finish it queued, which sets
        // m_ended and ends the loop.
        if (m_worker && m_worker->isFinished())
            QCoreApplication::processEvents();
    }
}

void CDlgSynchro::CancelRun()
{
    int open = 0;
    if (m_state.compare_exchange_strong(open, 1))
        m_cancel->setEnabled(false);
}

void CDlgSynchro::Finish(SyncRun::Outcome outcome, const QString &reason)
{
    if (m_worker) {
        // Finish is queued only as the worker's last act, so this wait is short. The thread must
        // have ended before it is deleted.
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
    m_running = false;
    m_ended = true;
    m_outcome = outcome;
    m_cancel->hide();
    m_close->show();
    m_close->setFocus();
    m_status->setText(Platform::Texts::get(SyncRun::TextId(outcome)));
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    // A cancelled or failed run gets the critical icon; only Succeeded keeps the sync icon.
    if (outcome != SyncRun::Outcome::Succeeded)
        m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    emit runEnded(int(outcome));
}

void CDlgSynchro::closeEvent(QCloseEvent *event)
{
    if (!m_ended) {
        // The window stays until the run has ended: its close asks the run
        // to stop, as "Annuler" does.
        CancelRun();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CDlgSynchro::reject()
{
    // Escape is the button shown: "Annuler" while the run goes on (heard
    // until its finalisation starts), "Fermer" once it has ended.
    if (!m_ended) {
        CancelRun();
        return;
    }
    accept();
}
