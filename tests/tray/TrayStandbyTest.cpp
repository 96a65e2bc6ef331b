// The standby record and the decision at waking or at start.
#include "Settings.h"
#include "TrayStandby.h"

#include <gtest/gtest.h>

namespace {

// The task in hand at `now` when the last entry worked ends at `end` (0:
// it runs), or when nothing was ever worked (id -1).
TaskInHand hand(int id, qint64 end, qint64 now)
{
    if (id == -1)
        return TaskInHand();
    tTacheFull t;
    t.Id = id;
    t.Debut = 1000;
    t.Fin = end;
    return TaskInHand::Decide({t}, now);
}

} // namespace

TEST(TrayStandbyTest, TheDecision)
{
    using A = TrayStandby::Action;
    const TrayStandby::tRecord record{3, 101, 5000, {tStoppedEntry{101, 101, 5000, 5000, false}}};
    const TrayStandby::tRecord withLeft{
        3, 101, 5000, {tStoppedEntry{101, 101, 5000, 5000, false}, tStoppedEntry{104, 104, 0, 0, false}}};
    const struct
    {
        const char *name;
        TrayStandby::tRecord record;
        int user;
        int lastId;
        qint64 lastEnd;
        qint64 now;
        int action;
        A expected;
    } cases[] = {
        {"4 minutes: run it again", record, 3, 101, 5000, 5240, 0, A::Reopen},
        {"exactly 300 s: the setting", record, 3, 101, 5000, 5300, 1, A::RestartCopy},
        {"6 minutes, restart", record, 3, 101, 5000, 5360, 1, A::RestartCopy},
        {"6 minutes, the Infos window", record, 3, 101, 5000, 5360, 2, A::ShowInfos},
        {"6 minutes, the window", record, 3, 101, 5000, 5360, 3, A::ShowWindow},
        {"6 minutes, nothing", record, 3, 101, 5000, 5360, 0, A::Nothing},
        {"another value", record, 3, 101, 5000, 5360, 7, A::Nothing},
        {"another user", record, 4, 101, 5000, 5010, 1, A::Nothing},
        {"an empty record", TrayStandby::tRecord{}, -1, -1, 5000, 5010, 1, A::Nothing},
        // The user's latest act stands.
        {"another entry started meanwhile", record, 3, 102, 0, 5010, 1, A::Nothing},
        {"another entry worked and ended since", record, 3, 102, 5100, 5200, 0, A::Nothing},
        {"the entry still runs: the program ended before the stop", record, 3, 101, 0, 5240, 0, A::Nothing},
        {"the entry still runs, long after", record, 3, 101, 0, 9000, 1, A::Nothing},
        // Which entries are still as the stop left them is the write's to
        // tell; the decision takes them up.
        {"its last stretch ends where a meeting under way began", record, 3, 101, 4000, 5240, 0, A::Reopen},
        {"no entry left (the stop deleted its only one)", record, 3, -1, 0, 5240, 0, A::Reopen},
        // An entry the standby could not end (it begins later) runs on: it
        // is no start made since.
        {"the entry the standby left running", withLeft, 3, 104, 0, 5240, 0, A::Reopen},
        {"another entry beside the one left running", withLeft, 3, 102, 0, 5240, 0, A::Nothing},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrayStandby::Decide(c.record, c.user, hand(c.lastId, c.lastEnd, c.now), c.now, c.action),
                  c.expected)
            << c.name;
}

TEST(TrayStandbyTest, ARecordNamesEveryEntryTheStandbyEndedAndAnOlderRecordItsOne)
{
    Platform::Settings settings;
    const std::vector<tStoppedEntry> entries{{101, 104, 4000, 5001, false}, {110, 110, 5000, 5001, false},
                                             {120, 120, 0, 5001, true}};
    TrayStandby::Write(settings, 3, 101, 5000, entries);
    const TrayStandby::tRecord read = TrayStandby::Read(settings);
    EXPECT_EQ(read.entries, entries);
    EXPECT_EQ(read.task, 101);
    TrayStandby::Clear(settings, read);
    EXPECT_FALSE(TrayStandby::Read(settings).HoldsTask());

    // A record an older version wrote: the task, ended on its own row then.
    settings.setInt(u"Tray", u"StandBy", u"User", 3);
    settings.setInt(u"Tray", u"StandBy", u"Task", 101);
    QByteArray time(8, '\0');
    time[0] = char(0x88);
    time[1] = char(0x13); // 5000
    settings.setBinary(u"Tray", u"Standby", u"Time", time);
    EXPECT_EQ(TrayStandby::Read(settings).entries, (std::vector<tStoppedEntry>{{101, 101, 5000, 0, false}}));
}

TEST(TrayStandbyTest, ARecordIsKeptUntilClearedAndABadTimeIsReset)
{
    Platform::Settings settings;
    TrayStandby::Write(settings, 3, 101, 0x0102030405060708LL, {});
    const TrayStandby::tRecord read = TrayStandby::Read(settings);
    EXPECT_EQ(read.user, 3);
    EXPECT_EQ(read.task, 101);
    EXPECT_EQ(read.time, 0x0102030405060708LL);
    EXPECT_EQ(settings.getBinary(u"Tray", u"Standby", u"Time").size(), 8);
    EXPECT_EQ(TrayStandby::Read(settings).task, 101) << "kept while not acted on";
    TrayStandby::Clear(settings, read);
    EXPECT_FALSE(TrayStandby::Read(settings).HoldsTask()) << "used once";
    EXPECT_EQ(settings.getBinary(u"Tray", u"Standby", u"Time"), QByteArray(8, '\0'));

    // Seven bytes: the record is cleared and the time written as 8 zeros.
    TrayStandby::Write(settings, 3, 101, 42, {});
    settings.setBinary(u"Tray", u"Standby", u"Time", QByteArray(7, '\x01'));
    EXPECT_FALSE(TrayStandby::Read(settings).HoldsTask());
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1);
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"User", 0), -1);
    EXPECT_EQ(settings.getBinary(u"Tray", u"Standby", u"Time"), QByteArray(8, '\0'));

    // No time at all: cleared, nothing written in its place.
    settings.remove(u"Tray", u"Standby", u"Time");
    settings.setInt(u"Tray", u"StandBy", u"Task", 101);
    EXPECT_FALSE(TrayStandby::Read(settings).HoldsTask());
    EXPECT_EQ(settings.getInt(u"Tray", u"StandBy", u"Task", 0), -1);
    EXPECT_FALSE(settings.contains(u"Tray", u"Standby", u"Time"));
}
