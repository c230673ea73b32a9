// Lockdown: what the confined runner gives up before it reads the first line of user code.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

/// The limits of a locked-down runner.
struct LockdownLimits {
    std::uint64_t memoryBudgetBytes = 0; ///< address space beyond what the process holds now
    std::uint64_t cpuSeconds = 0;        ///< CPU time of the whole process, a backstop
};

/// Confines the calling process for good: it dies with its parent; gains no privileges; keeps
/// no file descriptors but 0, 1 and 2; cannot grow past its limits, write to files, open more
/// descriptors or start processes; and every system call beyond reading, writing, memory,
/// clocks, signals to itself and ending fails with EPERM. Gives the reason when a step fails,
/// in which case the process must not go on.
std::optional<QString> lockDown(const LockdownLimits& limits);
