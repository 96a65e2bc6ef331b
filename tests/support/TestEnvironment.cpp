/*
 * A gtest listener that gives each test a fresh temporary root holding HOME, the XDG folders, a
 * runtime folder and the settings file, and resets the clock before and after the test. OnTestEnd
 * undoes what OnTestStart set, and deleting the QTemporaryDir removes the folder. The pointer
 * position read at construction is put back at each start. currentRoot returns the root last set
 * by pointEnvironmentAt, and it is empty between tests.
 */
#include "TestEnvironment.h"

#include "Clock.h"
#include "Settings.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {
// A function-local static exists on first use, whatever the order of static initialisation, and is
// the one value that currentRoot, pointEnvironmentAt and OnTestEnd share.
QString &rootPath()
{
    static QString path;
    return path;
}
} // namespace

QString TestEnvironment::currentRoot()
{
    return rootPath();
}

void TestEnvironment::pointEnvironmentAt(const QString &root)
{
    const auto setDir = [&root](const char *var, const QString &sub) {
        const QString path = root + u'/' + sub;
        QDir().mkpath(path);
        // encodeName gives the path in the local 8-bit file name encoding that the environment
        // holds.
        qputenv(var, QFile::encodeName(path));
        return path;
    };
    setDir("HOME", QStringLiteral("home"));
    const QString config = setDir("XDG_CONFIG_HOME", QStringLiteral("home/.config"));
    setDir("XDG_DATA_HOME", QStringLiteral("home/.local/share"));
    setDir("XDG_CACHE_HOME", QStringLiteral("home/.cache"));
    setDir("XDG_STATE_HOME", QStringLiteral("home/.local/state"));
    const QString runtime = setDir("XDG_RUNTIME_DIR", QStringLiteral("runtime"));
    // Owner-only access (0700), as the XDG base directory specification requires of a runtime
    // directory.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // For example, a root of /tmp/zarvo-test-ab12Cd gives
    // /tmp/zarvo-test-ab12Cd/home/.config/Quellmark/Zarvo.conf.
    Platform::Settings::setFilePathOverride(config + QStringLiteral("/Quellmark/Zarvo.conf"));
    rootPath() = root;
}

// QCursor needs a GUI application; without one the point stays (0,0), and OnTestStart checks for
// the application again.
TestEnvironment::TestEnvironment()
    : m_pointerAtStart(QGuiApplication::instance() ? QCursor::pos() : QPoint())
{
}

void TestEnvironment::OnTestStart(const ::testing::TestInfo &)
{
    // Moved only where a test moved it: the pointer's own events reach
    // whatever window lies under it.
    if (QGuiApplication::instance() && QCursor::pos() != m_pointerAtStart)
        QCursor::setPos(m_pointerAtStart);
    // QTemporaryDir replaces the XXXXXX with random characters, so each test gets a folder of its
    // own.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zarvo-test-XXXXXX"));
    pointEnvironmentAt(m_dir->path());
    Platform::Clock::reset();
}

void TestEnvironment::OnTestEnd(const ::testing::TestInfo &)
{
    Platform::Clock::reset();
    // An empty path removes the override set in pointEnvironmentAt.
    Platform::Settings::setFilePathOverride(QString());
    rootPath().clear();
    m_dir.reset();
}
