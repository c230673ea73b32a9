// FuzzCheck: how a harness reports a broken property, so libFuzzer and the replay both stop.
#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the run with `what` on standard error when `holds` is false: an abort is what libFuzzer
/// saves as a crash and what fails the corpus replay.
inline void fuzzCheck(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}
