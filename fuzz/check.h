#pragma once
// The fuzz targets' invariant check: a broken one aborts, which is what the fuzzer and the
// replay tests report.
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void fuzzFail(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) fuzzFail(#cond);                                                              \
    } while (0)
