// Which rate took the place of which: the steps alone, and as the database
// keeps them for both programs.
#include "RateSuccessions.h"
#include "TestDatabase.h"

#include "CmyDataBase.h"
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
// purge took away since (no row has it).
TEST(RateSuccessionsTest, TheRateInPlaceFollowsTheStepsMadeByTheEntrysStart)
{
    RateSuccessions steps;
    steps.Add({10, 13, March});
    steps.Add({13, 16, April});
    steps.Add({20, 23, March});
    const auto exists = [](int id) { return id != 23; };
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
    };
    for (const auto &c : cases)
        EXPECT_EQ(steps.InPlaceOf(c.rate, c.at, exists), c.expected) << c.name;

    // The same rate kept twice: the latest word by then counts. A loop,
    // which only a damaged file holds, ends where it would come back.
    RateSuccessions twice;
    twice.Add({10, 13, March});
    twice.Add({10, 19, April});
    EXPECT_EQ(twice.InPlaceOf(10, March + 60, exists), 13);
    EXPECT_EQ(twice.InPlaceOf(10, April, exists), 19);
    RateSuccessions loop;
    loop.Add({10, 13, March});
    loop.Add({13, 10, March});
    EXPECT_EQ(loop.InPlaceOf(10, April, exists), 13);
    EXPECT_EQ(loop.InPlaceOf(13, April, exists), 10);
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

// The steps go where the file goes: into a database written in place of
// this one, which keeps the steps it had, each once.
TEST_F(RateSuccessionsDbTest, TheStepsAreCarriedIntoAFileWrittenInPlaceOfThisOne)
{
    const int made = makeSuccessor(conseil, 100.0f);
    const QString other = TestFolders::file(QStringLiteral("other/Zarvo.sdb"));
    QDir().mkpath(QFileInfo(other).absolutePath());
    {
        CBdD created(other);
        ASSERT_TRUE(created.IsOpen());
        // A step of its own, and one of this file already there.
        ASSERT_EQ(created.Execute(QStringLiteral("insert into Infos (Name, Value) values ('RateSuccession', '40;43;%1'),"
                                                 " ('RateSuccession', '%2;%3;%1')")
                                      .arg(March)
                                      .arg(conseil)
                                      .arg(made)),
                  0);
    }
    for (int pass = 0; pass < 2; ++pass) {
        CBdD copy(other, CBdD::OtherFile);
        ASSERT_TRUE(copy.CarryRateSuccessionsFrom(path));
    }
    SQLite::CmyDataBase read;
    ASSERT_EQ(read.OpenReadOnly(other), 0);
    SQLite::MyTablePtr t =
        read.Query(u"select group_concat(Value, ' ') from (select Value from Infos where Name='RateSuccession' "
                   u"order by Value)");
    ASSERT_TRUE(t.hasRows());
    EXPECT_EQ(t->GetCell(0, 0), QStringLiteral("%1;%2;%3 40;43;%3").arg(conseil).arg(made).arg(March));
    // A file that is not there gives nothing and takes nothing.
    CBdD copy(other, CBdD::OtherFile);
    EXPECT_TRUE(copy.CarryRateSuccessionsFrom(TestFolders::file(QStringLiteral("nowhere/Zarvo.sdb"))));
}
