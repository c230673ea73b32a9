// Parallel loop: slices of an index range worked on by every processor at once.
#pragma once

#include <QtGlobal>

#include <functional>

/// Calls `work(begin, end)` on contiguous slices that together cover [0, count), one slice per
/// processor, each on its own thread, and returns when all are done. With fewer than
/// `minimumSlice` indexes for each processor the whole range runs on the calling thread. The
/// slices run at the same time, so `work` may only write what belongs to its own indexes.
void parallelFor(qsizetype count, const std::function<void(qsizetype begin, qsizetype end)>& work,
                 qsizetype minimumSlice = 1024);
