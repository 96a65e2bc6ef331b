#pragma once
// What the tests of runs between a device and computers share: the key a
// device's registry names its program with, a local time, and the steps
// of a run that nobody watches.
#include "SyncSteps.h"

#include <QDateTime>

namespace DeviceSyncTest {

inline constexpr const char *InstallKey =
    "[HKLM\\Software\\Apps\\Quellmark Zarvo]\r\nInstallDir=\\Program Files\\Zarvo\r\n";

inline qint64 At(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min)).toSecsSinceEpoch();
}

class NoSteps : public SyncSteps
{
public:
    void AppendStep(int, int) override {}
    void SetLastStepState(int) override {}
    bool Cancelled() override { return false; }
};

} // namespace DeviceSyncTest
