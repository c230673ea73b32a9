/*
 * Splits the range into slices and runs all but the first on new threads, while the calling thread
 * takes the first.
 */
#include "platform/ParallelFor.h"

#include <algorithm>
#include <thread>
#include <vector>

void parallelFor(qsizetype count, const std::function<void(qsizetype begin, qsizetype end)>& work,
                 qsizetype minimumSlice)
{
    const qsizetype processors = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype slices = std::clamp<qsizetype>(count / std::max<qsizetype>(minimumSlice, 1), 1, processors);
    if (slices == 1) {
        work(0, count);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(slices - 1);
    // Slices round up: 10000 indexes, minimumSlice 1024 and 8 processors give 8 slices of 1250,
    // with the caller taking [0, 1250).
    const qsizetype sliceSize = (count + slices - 1) / slices;
    for (qsizetype begin = sliceSize; begin < count; begin += sliceSize)
        helpers.emplace_back(work, begin, std::min(count, begin + sliceSize));
    work(0, std::min(count, sliceSize));
    for (std::thread& helper : helpers)
        helper.join();
}
