// Which rate took the place of which: the steps alone, and as the database
// keeps them for both programs.
#include "RateSuccessions.h"
#include "TestDatabase.h"

#include "CConfiguration.h"
#include "CmyDataBase.h"
#include "tDeletedRecord.h"
#include "tElement.h"
#include "QuoteSql.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

using Step = RateSuccessions::tStep;

constexpr qint64 March = 1709629200; // Tuesday 5 March 2024, 10:00 in Paris
constexpr qint64 April = 1711962000; // Monday 1 April 2024, 11:00 in Paris

} // namespace

// Conseil (10) kept for its entries in March and Conseil 2024 (13) made for
// what comes; in April Conseil 2024 kept in turn and Conseil avril (16)
// made. Audit (20) once had Audit bis (23) made in its place, which a
// purge took away since (no row has it). Expert bis (33), made in place of
// Expert (30), was deleted since; Forfait (40) led to Forfait bis (43),
// deleted since, which led to Forfait ter (46), live. Ancien (50), deleted,
// had Ancien bis (53) made in its place; Vieux (60) and Vieux bis (63) are
// both deleted.
TEST(RateSuccessionsTest, TheRateInPlaceFollowsTheStepsMadeByTheEntrysStart)
{
    using Row = RateSuccessions::Row;
    RateSuccessions steps;
    steps.Add({10, 13, March});
    steps.Add({13, 16, April});
    steps.Add({20, 23, March});
    steps.Add({30, 33, March});
    steps.Add({40, 43, March});
    steps.Add({43, 46, March});
    steps.Add({50, 53, March});
    steps.Add({60, 63, March});
    const auto row = [](int id) {
        switch (id) {
        case 23: return Row::None;
        case 33: case 43: case 50: case 60: case 63: return Row::Deleted;
        default: return Row::Live;
        }
    };
    const struct
    {
        const char *name;
        int rate;
        qint64 at;
        int expected;
    } cases[] = {
        {"an entry before the first change keeps its rate", 10, March - 1, 10},
        {"at the change, the new rate", 10, March, 13},
        {"between the changes, the first new rate", 10, April - 3600, 13},
        {"after both, the last of the chain", 10, April + 60, 16},
        {"the middle of the chain after its own change", 13, April, 16},
        {"a rate nothing replaced", 11, April, 11},
        {"no rate", -1, April, -1},
        {"a NULL rate", 0, April, 0},
        {"a rate made in its place and gone since is not booked", 20, April, 20},
        {"the new rate deleted: the live kept rate stands for itself", 30, April, 30},
        {"past a deleted new rate to the live one made in its place", 40, April, 46},
        {"a deleted kept rate leads to the live one made in its place", 50, April, 53},
        {"nothing live in its place: the deleted rate itself, refused by name", 60, April, 60},
    };
    for (const auto &c : cases)
        EXPECT_EQ(steps.InPlaceOf(c.rate, c.at, row), c.expected) << c.name;
    // Without a word on the rows every rate reads as live.
    EXPECT_EQ(steps.InPlaceOf(30, April, {}), 33);

    // The same rate kept twice: the latest word by then counts. A loop,
    // which only a damaged file holds, ends where it would come back.
    RateSuccessions twice;
    twice.Add({10, 13, March});
    twice.Add({10, 19, April});
    EXPECT_EQ(twice.InPlaceOf(10, March + 60, row), 13);
    EXPECT_EQ(twice.InPlaceOf(10, April, row), 19);
    RateSuccessions loop;
    loop.Add({10, 13, March});
    loop.Add({13, 10, March});
    EXPECT_EQ(loop.InPlaceOf(10, April, row), 13);
    EXPECT_EQ(loop.InPlaceOf(13, April, row), 10);
}

TEST(RateSuccessionsTest, OnlyStepsAsTheProgramWritesThemAreRead)
{
    EXPECT_EQ(RateSuccessions::Format({10, 13, March}), QStringLiteral("10;13;1709629200"));
    EXPECT_EQ(RateSuccessions::Parse(u"10;13;1709629200"), std::optional<Step>(Step{10, 13, March}));
    for (const char16_t *text : {u"", u"10;13", u"10;13;x", u"10;;1709629200", u"-1;13;1709629200",
                                 u"10;10;1709629200", u"10;0;1709629200", u"10;13;1709629200;4"})
        EXPECT_FALSE(RateSuccessions::Parse(text).has_value()) << QString::fromUtf16(text).toStdString();
}

namespace {

class RateSuccessionsDbTest : public TestDatabase
{
protected:
    void SetUp() override
    {
        Platform::Clock::setFixedNow(March);
        TestDatabase::SetUp();
        tElement rate;
        rate.Nom = QStringLiteral("Conseil");
        rate.Valeur = 90.0f;
        CBdD db;
        ASSERT_TRUE(db.SaveRate(rate));
        conseil = rate.Id;
        history.Reset();
    }
    // "Créer un nouveau taux" on Conseil: the id of the rate made.
    int makeSuccessor(int kept, float value)
    {
        tElement rate;
        rate.Nom = QStringLiteral("Conseil %1").arg(value);
        rate.Valeur = value;
        CBdD db;
        EXPECT_TRUE(db.SaveSuccessorRate(kept, rate));
        return rate.Id;
    }
    // The rate in place of `rate` at `at`, read as the tray reads it: on a
    // connection of its own that opens the file as it finds it.
    int inPlaceFromAnotherProgram(int rate, qint64 at) const
    {
        CBdD other(path, CBdD::ExistingFile);
        EXPECT_TRUE(other.IsOpen());
        return other.RateInPlaceOf(rate, at);
    }

    int conseil = -1;
};

} // namespace

TEST_F(RateSuccessionsDbTest, ANewRateForWhatComesIsKeptWithTheChangeAndUndoneWithIt)
{
    EXPECT_EQ(CBdD().RateInPlaceOf(conseil, April), conseil);
    const int made = makeSuccessor(conseil, 100.0f);
    ASSERT_NE(made, -1);
    EXPECT_EQ(cell(QStringLiteral("select Value from Infos where Name='RateSuccession'")),
              QStringLiteral("%1;%2;%3").arg(conseil).arg(made).arg(March));
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, March - 1), conseil);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, March), made);
    // Made again in place of the new one in April: a start then takes the
    // last one, a copy dated in March the first new one.
    Platform::Clock::setFixedNow(April);
    const int april = makeSuccessor(made, 110.0f);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), april);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April - 60), made);

    // Each undo step takes its own step back, with its rate; redo brings
    // both back.
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), made);
    EXPECT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), conseil);
    EXPECT_EQ(cell(QStringLiteral("select count(*) from Infos where Name='RateSuccession'")), QStringLiteral("0"));
    EXPECT_EQ(history.Redo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), made);

    // A rate made in place of another and gone from the file since is never
    // booked.
    exec(QStringLiteral("delete from TauxHoraire where Id=%1").arg(made));
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), conseil);
}

// "Créer un nouveau taux", then the rate made deleted: the kept rate, live,
// stands for itself again, and a start on it names nothing deleted.
TEST_F(RateSuccessionsDbTest, TheNewRateDeletedLeavesTheKeptOneStanding)
{
    const int made = makeSuccessor(conseil, 100.0f);
    ASSERT_TRUE(CBdD().DeleteRate(made));
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), conseil);
    std::vector<tDeletedRecord> deleted;
    ASSERT_TRUE(CBdD().ReadDeletedRecords(-1, -1, inPlaceFromAnotherProgram(conseil, April), deleted));
    EXPECT_TRUE(deleted.empty());
    // Brought back, it is followed again.
    ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), made);
}

// The rate made in place of Conseil went with a whole copy that never had
// it, and the counter gives its id again: the next rate made there takes
// it. No start takes that rate for Conseil, and its making removes the
// step, which only its undo brings back.
TEST_F(RateSuccessionsDbTest, ARateMadeLaterUnderAReusedIdIsNeverTakenForTheKeptOne)
{
    const int made = makeSuccessor(conseil, 100.0f);
    const QString steps = QStringLiteral("select count(*) from Infos where Name='RateSuccession'");
    exec(QStringLiteral("delete from TauxHoraire where Id=%1").arg(made));
    exec(QStringLiteral("update NextRowId set Pc=%1 where Name='TauxHoraire'").arg(made));
    history.Reset();
    Platform::Clock::setFixedNow(April);
    tElement interne;
    interne.Nom = QStringLiteral("Interne bis");
    ASSERT_TRUE(CBdD().SaveRate(interne));
    ASSERT_EQ(interne.Id, made);
    EXPECT_EQ(cell(steps), QStringLiteral("0"));
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), conseil);
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, March), conseil);
    ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(cell(steps), QStringLiteral("1"));
    EXPECT_EQ(cell(QStringLiteral("select count(*) from TauxHoraire where Id=%1").arg(made)), QStringLiteral("0"));
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), conseil);
    // "Créer un nouveau taux" that takes the reused id keeps its own step.
    ASSERT_EQ(history.Redo(), CAnnulation::Outcome::Done);
    ASSERT_EQ(history.Undo(), CAnnulation::Outcome::Done);
    EXPECT_EQ(makeSuccessor(conseil, 110.0f), made);
    EXPECT_EQ(cell(QStringLiteral("select group_concat(Value) from Infos where Name='RateSuccession'")),
              QStringLiteral("%1;%2;%3").arg(conseil).arg(made).arg(April));
    EXPECT_EQ(inPlaceFromAnotherProgram(conseil, April), made);
}

// Where two rates bear one name, a deleted one is named with its value, as
// the rates list shows it, in the file's answer and the store's alike.
TEST_F(RateSuccessionsDbTest, ADeletedRateIsNamedWithItsValueWhereAnotherBearsItsName)
{
    tElement rate;
    rate.Nom = QStringLiteral("Conseil");
    rate.Valeur = 100.0f;
    ASSERT_TRUE(CBdD().SaveSuccessorRate(conseil, rate));
    rate.Id = -1;
    rate.Nom = QStringLiteral("Expert");
    rate.Valeur = 120.0f;
    ASSERT_TRUE(CBdD().SaveRate(rate));
    const int expert = rate.Id;
    const int made = expert - 3;
    ASSERT_TRUE(CBdD().DeleteRate(made));
    ASSERT_TRUE(CBdD().DeleteRate(expert));
    // The amount as the settings write it.
    CConfiguration config;
    CAppData::SetConfiguration(&config);
    CBdD().LoadRates(nullptr, nullptr);
    const struct
    {
        const char *what;
        int rate;
        QString sentence;
    } cases[] = {
        {"two rates named Conseil", made, QStringLiteral("Le taux horaire « Conseil (100,00\u00A0€) » a été supprimé.")},
        {"the only rate named Expert", expert, QStringLiteral("Le taux horaire « Expert » a été supprimé.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tDeletedRecord> read;
        ASSERT_TRUE(CBdD().ReadDeletedRecords(-1, -1, c.rate, read));
        EXPECT_EQ(tDeletedRecord::Sentences(read), c.sentence);
        EXPECT_EQ(store.DeletedRecordsOf(-1, -1, c.rate), read);
    }
}

// The steps go where the file goes: into a database written in place of
// this one, which keeps the steps it had, each once. A step goes only
// where both files hold both its rates, and the file written keeps none
// naming a rate it lacks.
TEST_F(RateSuccessionsDbTest, TheStepsAreCarriedIntoAFileWrittenInPlaceOfThisOne)
{
    const int made = makeSuccessor(conseil, 100.0f);
    Platform::Clock::setFixedNow(April);
    const int april = makeSuccessor(made, 110.0f);
    // Interne bis: a rate the other file made under an id this one lacks,
    // which a step here names as made in place of Conseil.
    constexpr int Interne = 50;
    exec(QStringLiteral("insert into Infos (Name, Value) values ('RateSuccession', '%1;%2;%3')")
             .arg(conseil)
             .arg(Interne)
             .arg(March));
    const QString other = TestFolders::file(QStringLiteral("other/Zarvo.sdb"));
    QDir().mkpath(QFileInfo(other).absolutePath());
    {
        CBdD created(other);
        ASSERT_TRUE(created.IsOpen());
        ASSERT_EQ(created.Execute(QStringLiteral("insert into TauxHoraire (Id,Nom,Valeur,Deleted,Date_Modif,"
                                                 "Origine_Modif) values (%1,'Conseil',90,0,1,0),(%2,'Conseil',100,0,1,0),"
                                                 "(40,'Audit',80,0,1,0),(43,'Audit',85,0,1,0),"
                                                 "(%3,'Interne bis',0,0,1,0)")
                                      .arg(conseil)
                                      .arg(made)
                                      .arg(Interne)),
                  0);
        // A step of its own, one of this file already there, and one
        // naming a rate it lacks.
        ASSERT_EQ(created.Execute(QStringLiteral("insert into Infos (Name, Value) values ('RateSuccession', '40;43;%1'),"
                                                 " ('RateSuccession', '%2;%3;%1'), ('RateSuccession', '43;49;%1')")
                                      .arg(March)
                                      .arg(conseil)
                                      .arg(made)),
                  0);
    }
    for (int pass = 0; pass < 2; ++pass) {
        CBdD copy(other, CBdD::OtherFile);
        ASSERT_TRUE(copy.CarryRateSuccessionsFrom(path));
    }
    const auto stepsOf = [](const QString &file) {
        SQLite::CmyDataBase read;
        EXPECT_EQ(read.OpenReadOnly(file), 0);
        SQLite::MyTablePtr t =
            read.Query(u"select group_concat(Value, ' ') from (select Value from Infos where Name='RateSuccession' "
                       u"order by Value)");
        return t.hasRows() ? t->GetCell(0, 0) : QString();
    };
    EXPECT_EQ(stepsOf(other), QStringLiteral("%1;%2;%3 40;43;%3").arg(conseil).arg(made).arg(March));
    CBdD written(other, CBdD::OtherFile);
    EXPECT_EQ(written.RateInPlaceOf(conseil, April), made);
    EXPECT_NE(april, Interne);
    // A file that is not there gives nothing and takes nothing.
    CBdD copy(other, CBdD::OtherFile);
    EXPECT_TRUE(copy.CarryRateSuccessionsFrom(TestFolders::file(QStringLiteral("nowhere/Zarvo.sdb"))));
    // The purge that ends a synchronisation or a whole copy leaves no step
    // naming a rate the file lacks.
    CBdD here;
    ASSERT_TRUE(here.PurgeSyncedChanges());
    EXPECT_EQ(stepsOf(path), QStringLiteral("%1;%2;%3 %2;%4;%5").arg(conseil).arg(made).arg(March).arg(april).arg(April));
}
