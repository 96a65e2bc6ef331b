#pragma once
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Gives every test its own HOME, XDG folders, runtime folder and settings
// file, and restores the clock after it. Each test also starts with the
// pointer where the program found it: a test that leaves it over a spot of
// its window would otherwise take the next test's move to that same spot
// (its windows laid out alike) for no move at all, so that no hover and no
// tip follows there, where the test run alone gets both.
class TestEnvironment : public ::testing::EmptyTestEventListener
{
public:
    TestEnvironment();

    void OnTestStart(const ::testing::TestInfo &info) override;
    void OnTestEnd(const ::testing::TestInfo &info) override;

    static QString currentRoot();
    // Points HOME and the XDG variables below `root`, creating the folders.
    static void pointEnvironmentAt(const QString &root);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QPoint m_pointerAtStart;
};
