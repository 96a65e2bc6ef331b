// The range of ids each computer on a device allocates in.
#include "IdRanges.h"

#include <gtest/gtest.h>

TEST(IdRanges, ARunKeepsThisComputersCounterInItsRange)
{
    // Each case gives this computer's counter, the device's counter and the counter a run carries
    // on with. When both lie in the first range, the larger wins: 104 and 110 give 110. When
    // either one sits in another range, as 15000110 does, this computer's own counter is kept.
    const struct
    {
        const char *name;
        qint64 local;
        qint64 device;
        qint64 carried;
    } cases[] = {
        {"one range, the device ahead", 104, 110, 110},
        {"one range, this computer ahead", 110, 104, 110},
        {"the device in another computer's range", 104, 15000110, 104},
        {"this computer in a range of its own", 15000104, 110, 15000104},
        {"two ranges of their own", 30000104, 15000110, 30000104},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IdRanges::CarriedCounter(c.local, c.device), c.carried);
    }
}

TEST(IdRanges, AFreeRangeIsNoneOfThoseInUseAndEachRangeKeepsTheResidues)
{
    // Range 2 for residue 101 starts at 30000101. Because 30000000 is a multiple of 3, the start
    // keeps 101 % 3. Even the last range must end within INT_MAX.
    EXPECT_EQ(IdRanges::StartOf(2, 101), 30000101);
    EXPECT_EQ(IdRanges::StartOf(2, 101) % 3, 101 % 3);
    EXPECT_LE(IdRanges::EndOf(IdRanges::StartOf(IdRanges::Last, 101)), qint64(INT_MAX));

    // One seed always draws the same range; the ranges in use are passed by.
    const int drawn = IdRanges::FreeRange({0}, "office");
    EXPECT_EQ(IdRanges::FreeRange({0}, "office"), drawn);
    ASSERT_GE(drawn, 1);
    ASSERT_LE(drawn, IdRanges::Last);
    const int next = IdRanges::FreeRange({0, drawn}, "office");
    EXPECT_NE(next, drawn);
    EXPECT_GE(next, 1);

    QSet<int> all;
    for (int r = 0; r <= IdRanges::Last; ++r)
        all.insert(r);
    // With every range from 0 to Last in use, FreeRange gives 0. Freeing 7 leaves 7 as the only
    // answer.
    EXPECT_EQ(IdRanges::FreeRange(all, "office"), 0);
    all.remove(7);
    EXPECT_EQ(IdRanges::FreeRange(all, "office"), 7);
}
