// The child the crash test kills: applies the crash batch and stops dead after a given move.
#include "CrashBatch.h"
#include "batch/BatchApply.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <unistd.h>

// crash_child <location> <journal folder> <groups> <moves before stopping>
int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const QString location = QString::fromLocal8Bit(argv[1]);
    const JournalStore store(QString::fromLocal8Bit(argv[2]));
    const int groups = atoi(argv[3]);
    const long stopAfter = atol(argv[4]);
    long moves = 0;
    const MoveOperation move = [&](const OpenFolder& in, const QString& from, const QString& to) {
        const MoveResult moved = moveWithinFolder(in, from, to);
        if (++moves == stopAfter) {
            // Tell the test where we are, then wait for its SIGKILL in the middle of the batch.
            std::puts("stopped");
            std::fflush(stdout);
            for (;;)
                pause();
        }
        return moved;
    };
    applyBatch(planBatch(crashBatchRows(location, groups)), move, store);
    return 0;
}
