#include "TrayTaskActions.h"

#include "CTrayDatabase.h"
#include "CZarvoTrayApp.h"
#include "Clock.h"
#include "Formatter.h"
#include "Settings.h"
#include "TrayCommands.h"
#include "TrayTexts.h"

#include <QStringList>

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
    m_cutAtStart.clear();
    {
        CTrayDatabase db(m_app.User().databasePath);
        if (hand.IsRunning()) {
            // Stopped together, they fail together: one whose start is no
            // time stops none, and the user is told.
            CBdD::tStopResult result;
            ok = db.StopTasks(runningIds(hand), now, &result);
            if (!ok && result.refusal == CBdD::StopRefusal::DamagedStart)
                return Outcome::DamagedStart;
            if (!ok && result.refusal == CBdD::StopRefusal::StartsLater)
                return Outcome::FutureTask;
        } else {
            tTacheFull copy = runningCopy(hand.Entry(), now);
            FollowNewRate(db, copy);
            bool readFailed = false;
            if (!MayStart(db, copy, tRefusal::Source::Resume, -1, readFailed))
                return readFailed ? Outcome::WriteFailed : Outcome::DeletedRecord;
            m_cutStart = copy.Debut;
            ok = db.StartTask(copy, -1, &m_cutAtStart);
        }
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
    m_cutAtStart.clear();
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
            // A favourite names the rate chosen for it; a recent combination
            // repeats a past entry's.
            if (!favourite)
                FollowNewRate(db, task);
            bool readFailed = false;
            const auto source = favourite ? tRefusal::Source::Favourite : tRefusal::Source::Recent;
            if (!MayStart(db, task, source, favourite ? id : -1, readFailed))
                return readFailed ? Outcome::WriteFailed : Outcome::DeletedRecord;
            m_cutStart = task.Debut;
            ok = db.StartTask(task, favourite ? id : -1, &m_cutAtStart);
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
    // Every running entry that began by now ends; one running from later
    // (the clock set back) or from no time at all cannot, and runs on.
    std::vector<int> ids;
    std::vector<tStoppedEntry> provisional;
    // Those left running are named too (with no end): at the wake they are
    // no entry started since, and the others are taken up beside them.
    std::vector<tStoppedEntry> leftRunning;
    for (const tTacheFull &entry : hand.Running()) {
        if (entry.Debut > 0 && entry.Debut <= now) {
            ids.push_back(entry.Id);
            provisional.push_back(tStoppedEntry{entry.Id, entry.Id, now, 0, false});
        } else {
            leftRunning.push_back(tStoppedEntry{entry.Id, entry.Id, 0, 0, false});
        }
    }
    if (ids.empty())
        return false;
    provisional.insert(provisional.end(), leftRunning.begin(), leftRunning.end());
    const int user = m_app.User().userId;
    Platform::Settings settings;
    // Written before the stop: the session may end this program at any
    // moment, and an entry ended without its record would never be taken
    // up. Such a record names each entry on its own row at this moment;
    // one that did not end so is never taken up.
    TrayStandby::Write(settings, user, hand.Entry().Id, now, provisional);
    stepHook(StandbyStep::Recorded);
    bool stopped = false;
    CBdD::tStopResult result;
    {
        CTrayDatabase db(m_app.User().databasePath);
        stopped = db.StopTasks(ids, now, &result, CBdD::StopMode::WhatCanStop);
    }
    // A stop that failed, or that found them ended meanwhile by another
    // window, leaves nothing to take up again.
    if (!stopped || result.stopped.empty()) {
        TrayStandby::Clear(settings, TrayStandby::Read(settings));
        return false;
    }
    // What the stop wrote: where an entry gave way to a meeting it ran
    // into, its last stretch is the row taken up at the wake, whether it
    // ends now or where a meeting still under way began.
    int taken = result.stopped.front().LastPiece;
    for (const tStoppedEntry &stopped : result.stopped) {
        if (stopped.Id == hand.Entry().Id)
            taken = stopped.LastPiece;
    }
    std::vector<tStoppedEntry> recorded = result.stopped;
    recorded.insert(recorded.end(), leftRunning.begin(), leftRunning.end());
    TrayStandby::Write(settings, user, taken, now, recorded);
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
    const qint64 now = Platform::Clock::now();
    result.action = done ? TrayStandby::Decide(record, m_app.User().userId, m_app.InHand(), now,
                                               m_app.Settings().actionOnRestart)
                         : TrayStandby::Action::Nothing;
    switch (result.action) {
    case TrayStandby::Action::Reopen: {
        // Each entry the standby ended runs again, as the stop left it; one
        // another window ended or changed since keeps what it did.
        CTrayDatabase db(m_app.User().databasePath);
        done = db.ReopenTasks(record.entries);
        break;
    }
    case TrayStandby::Action::RestartCopy: {
        CTrayDatabase db(m_app.User().databasePath);
        std::vector<tTacheFull> copies;
        for (const tStoppedEntry &stopped : record.entries) {
            tTacheFull last;
            bool failed = false;
            // Only an entry still as the stop left it is copied; one it left
            // running runs on.
            if (stopped.Deleted || stopped.LastEnd == 0
                || !db.Database().GetTimeEntry(last, stopped.LastPiece, &failed)
                || last.Fin != stopped.LastEnd) {
                done = done && !failed;
                continue;
            }
            tTacheFull copy = runningCopy(last, now);
            FollowNewRate(db, copy);
            bool readFailed = false;
            if (MayStart(db, copy, tRefusal::Source::Wake, -1, readFailed))
                copies.push_back(copy);
            else if (readFailed)
                done = false;
            else
                // Nothing to try again: the copy would name the same records.
                result.refused = true;
        }
        m_cutAtStart.clear();
        m_cutStart = now;
        if (done && !copies.empty())
            done = db.StartTasks(copies, &m_cutAtStart);
        break;
    }
    case TrayStandby::Action::ShowInfos:
    case TrayStandby::Action::ShowWindow:
    case TrayStandby::Action::Nothing:
        break;
    }
    // The record stays until the entries are taken up: the next poll tries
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

void TrayTaskActions::FollowNewRate(CTrayDatabase &db, tTacheFull &copy)
{
    copy.IdTauxHoraire = db.Database().RateInPlaceOf(copy.IdTauxHoraire, copy.Debut);
}

bool TrayTaskActions::MayStart(CTrayDatabase &db, const tTacheFull &task, tRefusal::Source source, int favourite,
                               bool &readFailed)
{
    std::vector<tDeletedRecord> deleted;
    // Read in the file, not in the store the last reload filled: the main
    // program may have deleted a record a moment ago.
    readFailed = !db.Database().ReadDeletedRecords(task.IdProjet, task.IdActivite, task.IdTauxHoraire, deleted);
    if (readFailed || deleted.empty())
        return !readFailed;
    m_refusal = tRefusal{source, std::move(deleted), favourite, QString()};
    if (source == tRefusal::Source::Favourite) {
        m_refusal.name = !task.Title.isEmpty()
            ? task.Title
            : m_app.Store().Store().CombinationName(task.IdProjet, task.IdActivite, m_refusal.records);
    }
    return false;
}

QString TrayTaskActions::RefusalText(bool offerMainProgram)
{
    using Platform::Formatter;
    const QString sentences = tDeletedRecord::Sentences(m_refusal.records);
    switch (m_refusal.source) {
    case tRefusal::Source::Favourite: {
        QString text = Formatter::message(m_app.Text(TextFavouriteRefused), {m_refusal.name, sentences});
        if (offerMainProgram)
            text += QStringLiteral("\n\n") + m_app.Text(TextFavouriteQuestion);
        return text;
    }
    case tRefusal::Source::Recent: return Formatter::sprintf(m_app.Text(TextRecentRefused), {sentences});
    case tRefusal::Source::Resume: return Formatter::sprintf(m_app.Text(TextResumeRefused), {sentences});
    case tRefusal::Source::Wake: return Formatter::sprintf(m_app.Text(TextWakeRefused), {sentences});
    }
    return sentences;
}

QString TrayTaskActions::EntryName(const tTacheFull &entry)
{
    if (!entry.Title.isEmpty())
        return entry.Title;
    QStringList names;
    if (entry.IdProjet != -1)
        names << m_app.Store().GetProjectName(entry.IdProjet, m_app.Texts());
    if (entry.IdActivite != -1)
        names << m_app.Store().GetActivityName(entry.IdActivite, m_app.Texts());
    names.removeAll(QString());
    return names.join(QStringLiteral(" / "));
}

QString TrayTaskActions::CutAtStartText()
{
    using Platform::Formatter;
    QStringList sentences;
    const TrayTexts &texts = m_app.Texts();
    for (const tTacheFull &entry : m_cutAtStart) {
        if (entry.Debut < m_cutStart)
            sentences << Formatter::message(m_app.Text(TextMeetingCut),
                                            {EntryName(entry), texts.TimeText(entry.Fin, false),
                                             texts.TimeText(m_cutStart, false)});
        else
            sentences << Formatter::message(m_app.Text(TextMeetingDeleted),
                                            {EntryName(entry), texts.TimeText(entry.Debut, false),
                                             texts.TimeText(entry.Fin, false)});
    }
    return sentences.join(QStringLiteral("\n"));
}

QString TrayTaskActions::DamagedStartText()
{
    using Platform::Formatter;
    QStringList names;
    for (const tTacheFull &entry : m_app.InHand().Running()) {
        if (entry.Debut <= 0)
            names << EntryName(entry);
    }
    return Formatter::message(m_app.Text(TextDamagedStart), {names.join(QStringLiteral(", "))});
}
