#pragma once
// What the memory benchmarks read of their own process: resident sizes from /proc, and the peak
// reset so that one benchmark's peak is not another's.
#include <cstdio>
#include <cstdlib>
#include <cstring>

// A "kB" field of /proc/self/status ("VmRSS:", "VmHWM:"); 0 when it cannot be read.
inline long StatusKb(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
    std::fclose(f);
    return kb;
}

// Resets the peak resident size of the process to what is resident now.
inline void ResetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
