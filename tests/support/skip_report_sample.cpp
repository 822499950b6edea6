// A test program on the shared test main for the test of how ctest reports skips. It has a case that
// never runs, and as asked in POLY_SAMPLE (a comma-separated list) a case skips or fails, and the
// program prints after gtest's summary or crashes as it ends. Asked nothing, it passes.
#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

bool Asked(const char* what)
{
    return qgetenv("POLY_SAMPLE").split(',').contains(QByteArray(what));
}

// Runs once main() has returned, as a program's own clean-up does.
struct AtTheEnd {
    ~AtTheEnd()
    {
        if (Asked("print")) std::printf("the last words of a program whose case skipped\n");
        if (Asked("crash")) std::abort();
    }
} g_atTheEnd;

TEST(Sample, Passes)
{
    SUCCEED();
}

TEST(Sample, SkipsWhenAsked)
{
    if (Asked("skip")) GTEST_SKIP() << "asked to skip";
}

TEST(Sample, FailsWhenAsked)
{
    EXPECT_FALSE(Asked("fail")) << "asked to fail";
}

TEST(Sample, DISABLED_NeverRuns)
{
    FAIL() << "a disabled case ran";
}

} // namespace
