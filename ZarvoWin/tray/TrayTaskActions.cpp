#include "TrayTaskActions.h"

#include "CTrayDatabase.h"
#include "CZarvoTrayApp.h"
#include "Clock.h"
#include "Settings.h"
#include "TrayCommands.h"

#include <vector>

namespace {

TrayTaskActions::StandbyStepHook &standbyStepHook()
{
    static TrayTaskActions::StandbyStepHook hook;
    return hook;
}

void stepHook(TrayTaskActions::StandbyStep step)
{
    if (standbyStepHook())
        standbyStepHook()(step);
}

// A copy of `entry` as a new entry running from `now`.
tTacheFull runningCopy(const tTacheFull &entry, qint64 now)
{
    tTacheFull again = entry;
    again.Id = -1;
    again.Debut = now;
    again.Fin = 0;
    return again;
}

std::vector<int> runningIds(const TaskInHand &hand)
{
    std::vector<int> ids;
    for (const tTacheFull &entry : hand.Running())
        ids.push_back(entry.Id);
    return ids;
}

} // namespace

TrayTaskActions::TrayTaskActions(CZarvoTrayApp &app)
    : m_app(app)
{
}

void TrayTaskActions::SetStandbyStepHook(StandbyStepHook hook)
{
    standbyStepHook() = std::move(hook);
}

TrayTaskActions::Outcome TrayTaskActions::CheckQuickStart()
{
    m_app.ReadTaskInHand();
    return m_app.InHand().LiesAfter(Platform::Clock::now()) ? Outcome::FutureTask : Outcome::Done;
}

TrayTaskActions::Outcome TrayTaskActions::PauseOrResume()
{
    if (m_app.IsCompact())
        return Outcome::Nothing;
    if (!m_app.ReadTaskInHand())
        return Outcome::WriteFailed;
    const TaskInHand hand = m_app.InHand();
    if (!hand.IsKnown())
        return Outcome::Nothing;
    const qint64 now = Platform::Clock::now();
    if (hand.LiesAfter(now))
        return Outcome::FutureTask;
    bool ok = false;
    {
        CTrayDatabase db(m_app.User().databasePath);
        ok = hand.IsRunning() ? db.StopTasks(runningIds(hand), now)
                              : db.StartTask(runningCopy(hand.Entry(), now), -1);
    }
    if (!ok)
        return Outcome::WriteFailed;
    // 'Modif' holds whole seconds: this write may have left it as read.
    m_app.ForgetModif();
    return Outcome::Done;
}

TrayTaskActions::Outcome TrayTaskActions::StartFrom(int id, bool favourite)
{
    if (id == -1 || m_app.IsCompact())
        return Outcome::Nothing;
    if (CheckQuickStart() == Outcome::FutureTask)
        return Outcome::FutureTask;
    tTacheFull task;
    bool ok = true;
    {
        CTrayDatabase db(m_app.User().databasePath);
        if (favourite) {
            ok = db.GetFavourite(task, id, false);
        } else {
            ok = id >= 0 && id < TrayCommands::MaxRecentCommands
                && m_app.Store().Store().GetHistoryEntry(id, task.IdProjet, task.IdActivite, task.IdTauxHoraire);
        }
        if (ok) {
            task.Debut = Platform::Clock::now();
            task.Fin = 0;
            ok = db.StartTask(task, favourite ? id : -1);
        }
    }
    if (!ok)
        return Outcome::WriteFailed;
    m_app.ForgetModif();
    return Outcome::Done;
}

bool TrayTaskActions::Suspend()
{
    if (!m_app.Settings().endTaskOnStandby || m_app.IsCompact())
        return false;
    m_app.ReadTaskInHand();
    const TaskInHand hand = m_app.InHand();
    const qint64 now = Platform::Clock::now();
    // An entry running from later (the clock set back) cannot end now.
    if (!hand.IsRunning() || hand.LiesAfter(now))
        return false;
    const int user = m_app.User().userId;
    Platform::Settings settings;
    TrayStandby::Write(settings, user, hand.Entry().Id, now);
    stepHook(StandbyStep::Recorded);
    bool stopped = false;
    {
        CTrayDatabase db(m_app.User().databasePath);
        stopped = db.StopTasks(runningIds(hand), now);
    }
    // A stop that failed leaves nothing to take up again.
    if (!stopped) {
        TrayStandby::Clear(settings, {user, hand.Entry().Id, now});
        return false;
    }
    // Where the entry gave way to a meeting it ran into, the time after the
    // meeting up to the stop is an entry of its own: that one is taken up
    // at the wake, it is the task in hand now.
    if (m_app.ReadTaskInHand()) {
        const tTacheFull &last = m_app.InHand().Entry();
        if (!last.IsRunning() && last.Fin == now && last.Id != hand.Entry().Id)
            TrayStandby::Write(settings, user, last.Id, now);
    }
    stepHook(StandbyStep::Ended);
    m_app.ForgetModif();
    return true;
}

TrayTaskActions::tStandbyResult TrayTaskActions::ApplyStandbyRecord()
{
    Platform::Settings settings;
    const TrayStandby::tRecord record = TrayStandby::Read(settings);
    tStandbyResult result;
    if (!record.HoldsTask())
        return result;
    // Without a database to read the record waits, untold: a user's file
    // that comes back is dealt with at a later try, another user's record
    // is cleared then.
    if (m_app.IsCompact()) {
        result.done = false;
        return result;
    }
    // A file held by another program decides nothing yet.
    bool done = m_app.ReadTaskInHand();
    const tTacheFull last = m_app.InHand().Entry();
    const qint64 now = Platform::Clock::now();
    result.action = done ? TrayStandby::Decide(record, m_app.User().userId, last, now, m_app.Settings().actionOnRestart)
                         : TrayStandby::Action::Nothing;
    switch (result.action) {
    case TrayStandby::Action::Reopen: {
        CTrayDatabase db(m_app.User().databasePath);
        done = db.ReopenTask(last.Id, record.time);
        break;
    }
    case TrayStandby::Action::RestartCopy: {
        CTrayDatabase db(m_app.User().databasePath);
        done = db.StartTask(runningCopy(last, now), -1);
        break;
    }
    case TrayStandby::Action::ShowInfos:
    case TrayStandby::Action::ShowWindow:
    case TrayStandby::Action::Nothing:
        break;
    }
    // The record stays until the entry is taken up: the next poll tries
    // again, and the user hears of it once.
    if (!done) {
        result.done = false;
        result.tell = true;
        return result;
    }
    TrayStandby::Clear(settings, record);
    if (result.action != TrayStandby::Action::Nothing)
        m_app.ForgetModif();
    return result;
}
