#include "platform/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

// Every index is worked on exactly once, whether the range is split or not.
TEST(ParallelFor, CoversEveryIndexOnce)
{
    for (const qsizetype count : {0, 1, 7, 8, 9, 1000, 4097}) {
        std::vector<std::atomic<int>> visits(static_cast<size_t>(count));
        parallelFor(count, [&visits](qsizetype begin, qsizetype end) {
            for (qsizetype i = begin; i < end; ++i)
                ++visits[size_t(i)];
        }, 2);
        for (qsizetype i = 0; i < count; ++i)
            EXPECT_EQ(visits[size_t(i)], 1) << "count " << count << ", index " << i;
    }
}
