#pragma once
// What the tests of both programs as real processes share: a user, Anne,
// with her database made by the main program's own code, the programs
// started on it with clocks the test sets, and the file read and written
// beside them.
#include "DrivenProgram.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

class EndToEnd : public ::testing::Test
{
protected:
    // Menu commands of the main program, and the tray's; the tray's button
    // of the task in hand.
    static constexpr int MainUndo = 32942;
    static constexpr int MainPause = 32921;
    static constexpr int MainResume = 32920;
    static constexpr int TrayTaskButton = 1004;
    static constexpr int TrayStartZarvo = 33085;

    void SetUp() override;
    void TearDown() override;

    // Another user with a database of their own; their id.
    int addUser(const QString &name, QString &database);
    void exec(const QString &sql, const QString &database = QString());
    QString cell(const QString &sql, const QString &database = QString());
    // The newest entry in the file, as the probes write it: "ID START END".
    QString newestInFile();
    void addFavourite(int id, const QString &title, const QString &database = QString());
    // An entry of project 32 ("Chantier"), which the entry dialog needs
    // for OK.
    void addEntry(int id, qint64 start, qint64 end, const QString &title = QString());
    // Both programs, started, on clocks that read `now`; the tray showing
    // the favourites `favourites` when given. The tray's own poll is
    // stopped: what the main program changes reaches it by the change
    // notice alone, so that a lost notice fails the test (a test fires a
    // poll itself where it wants one). `environment` ("NAME=value") is set
    // over the test's own for both.
    void startBoth(const QString &favourites = QString(), const QStringList &environment = {});
    // Entry 98 ("Rapport") running for an hour, both programs started on it
    // and the tray showing it, the main program's modal windows held for
    // the test to drive.
    void startOnRunningReport();
    void setClocks(DrivenProgram &a, DrivenProgram &b, qint64 t);

    QString path;
    int anneId = -1;
    qint64 now = 0;
    std::unique_ptr<DrivenProgram> mainProgram;
    std::unique_ptr<DrivenProgram> trayProgram;
    // How many times startBoth started the programs.
    int starts = 0;
};
