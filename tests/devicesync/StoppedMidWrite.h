#pragma once
// A device's program stopped in the middle of a write, as a device switched
// off leaves it: the sqlite3 program makes a write larger than its page
// cache, so that pages reach the file before the commit, and is killed
// there. Its journal stays beside the database (a journal SQLite rolls back
// at the next access that may write), and the file holds part of the write.
#include "SqliteShell.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

inline void StopMidWrite(const QString &database)
{
    const auto bytes = [&database] {
        QFile file(database);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                              : QByteArray();
    };
    const QByteArray before = bytes();
    QProcess program;
    program.start(QStringLiteral("sqlite3"), SqliteShell::Arguments(database));
    program.write("PRAGMA cache_size=2;\nBEGIN;\n"
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000) "
                  "insert into Taches (Id,Debut,Fin,IdProjet,IdActivite,IdTauxHoraire,Deleted,Date_Modif,"
                  "Origine_Modif,Title) select 5000 + i, 200000 + i * 600, 200500 + i * 600, -1, -1, -1, 0, 1500, "
                  "1, printf('inachevée %d %s', i, hex(zeroblob(200))) from n;\n"
                  ".shell kill -9 $PPID\n");
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(60000));
    ASSERT_EQ(program.exitStatus(), QProcess::CrashExit);
    ASSERT_GT(QFileInfo(database + QStringLiteral("-journal")).size(), 0);
    ASSERT_NE(bytes(), before);
}
