/*
 * Stores the standby record in the settings, reads it back, and chooses what to do with it at the
 * wake or restart. Write puts the user, the task and the entries' text in one section, then the
 * moment as 8 little-endian bytes in a differently spelt section, then syncs. Read treats a
 * present, 8-byte moment as the record's mark of soundness, and Clear blanks only the values the
 * read record held. Decide only looks at a record, the task in hand and the time, and writes
 * nothing.
 */
#include "TrayStandby.h"

#include "Settings.h"

#include <QByteArray>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

namespace {

// The record's values (the moment's section is spelt as the tray always
// wrote it).
constexpr const char16_t *Base = u"Tray";
constexpr const char16_t *Section = u"StandBy";
constexpr const char16_t *TimeSection = u"Standby";

QByteArray timeBytes(qint64 time)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(time, bytes.data());
    return bytes;
}

// The entries as one text: "id,last piece,last end,stamp,deleted" each,
// joined by ';'.
QString entriesText(const std::vector<tStoppedEntry> &entries)
{
    QStringList parts;
    for (const tStoppedEntry &e : entries)
        parts << QStringLiteral("%1,%2,%3,%4,%5")
                     .arg(e.Id)
                     .arg(e.LastPiece)
                     .arg(e.LastEnd)
                     .arg(e.Stamp)
                     .arg(e.Deleted ? 1 : 0);
    return parts.join(u';');
}

// Malformed parts are skipped one by one rather than failing the whole text: a part needs exactly
// five fields that all parse, with Id and last piece above 0. For example "5,6,0,0,0;x;7" keeps
// only the first entry.
std::vector<tStoppedEntry> parseEntries(const QString &text)
{
    std::vector<tStoppedEntry> entries;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = part.split(u',');
        if (f.size() != 5)
            continue;
        bool ok[5] = {};
        tStoppedEntry e;
        e.Id = f[0].toInt(&ok[0]);
        e.LastPiece = f[1].toInt(&ok[1]);
        e.LastEnd = f[2].toLongLong(&ok[2]);
        e.Stamp = f[3].toLongLong(&ok[3]);
        e.Deleted = f[4].toInt(&ok[4]) != 0;
        if (ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && e.Id > 0 && e.LastPiece > 0)
            entries.push_back(e);
    }
    return entries;
}

// Writes only the values the record held, so an empty record leaves them untouched; resetTime
// stores 8 zero bytes rather than removing Time.
void clear(Platform::Settings &settings, const TrayStandby::tRecord &record, bool resetTime)
{
    if (record.user != -1)
        settings.setInt(Base, Section, u"User", -1);
    if (record.task != -1)
        settings.setInt(Base, Section, u"Task", -1);
    if (!record.entries.empty())
        settings.setString(Base, Section, u"Entries", QString());
    if (resetTime)
        settings.setBinary(Base, TimeSection, u"Time", timeBytes(0));
}

} // namespace

void TrayStandby::Write(Platform::Settings &settings, int user, int task, qint64 time,
                        const std::vector<tStoppedEntry> &entries)
{
    settings.setInt(Base, Section, u"User", user);
    settings.setInt(Base, Section, u"Task", task);
    settings.setString(Base, Section, u"Entries", entriesText(entries));
    settings.setBinary(Base, TimeSection, u"Time", timeBytes(time));
    settings.sync();
}

TrayStandby::tRecord TrayStandby::Read(Platform::Settings &settings)
{
    tRecord record;
    record.user = settings.getInt(Base, Section, u"User", -1);
    record.task = settings.getInt(Base, Section, u"Task", -1);
    record.entries = parseEntries(settings.getString(Base, Section, u"Entries", QString()));
    // Without a Time, the other values are blanked and the record reads empty, so a stale user,
    // task or entry list is never acted on.
    if (!settings.contains(Base, TimeSection, u"Time")) {
        clear(settings, record, false);
        return {};
    }
    const QByteArray time = settings.getBinary(Base, TimeSection, u"Time");
    if (time.size() != 8) {
        clear(settings, record, true);
        return {};
    }
    record.time = qFromLittleEndian<qint64>(time.constData());
    // An older version's record: its one entry, ended on its own row then.
    if (record.entries.empty() && record.task != -1)
        record.entries.push_back(tStoppedEntry{record.task, record.task, record.time, 0, false});
    return record;
}

void TrayStandby::Clear(Platform::Settings &settings, const tRecord &record)
{
    if (!record.HoldsTask())
        return;
    clear(settings, record, true);
    settings.sync();
}

TrayStandby::Action TrayStandby::Decide(const tRecord &record, int currentUser, const TaskInHand &hand, qint64 now,
                                        int actionOnRestart)
{
    if (!record.HoldsTask() || record.user != currentUser)
        return Action::Nothing;
    // A task started since, or one worked and ended after the record's
    // moment: the user's latest act stands. An entry the standby left
    // running (it could not end then) is none.
    for (const tTacheFull &running : hand.Running()) {
        const bool left = std::any_of(record.entries.begin(), record.entries.end(), [&](const tStoppedEntry &e) {
            return e.Id == running.Id && e.LastEnd == 0;
        });
        if (!left)
            return Action::Nothing;
    }
    // An entry in hand that is not running but ended after the record's moment was worked on since
    // the standby.
    if (!hand.IsRunning() && hand.IsKnown() && hand.Entry().Fin > record.time)
        return Action::Nothing;
    // Example: a record at 1000 read at 1200 differs by 200, under ShortPause, so the entries
    // reopen whatever actionOnRestart says. At 1400 the setting decides: 1 copy, 2 Infos, 3
    // window, and any other value nothing.
    if (now - record.time < ShortPause)
        return Action::Reopen;
    switch (actionOnRestart) {
    case 1: return Action::RestartCopy;
    case 2: return Action::ShowInfos;
    case 3: return Action::ShowWindow;
    default: return Action::Nothing;
    }
}
