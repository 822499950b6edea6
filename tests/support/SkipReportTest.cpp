// How ctest reports a test program registered to show its skips: skipped when a case skipped and
// none failed, whatever the program prints after gtest's summary and with a case that never runs;
// failed whenever a case failed or the program crashed, skips or not. The program is a sample on
// the shared test main, run through ctest as the build registered it.
#include "TestSupport.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ctest's verdict on the sample asked to do what, as ctest words it ("Passed", "***Skipped", ...).
QString Verdict(const QString& asked)
{
    // ctest keeps its logs in the folder it runs in: a temporary one, that reads the build's own
    // registration of the tests.
    QTemporaryDir run;
    WriteFile(run.path() + QStringLiteral("/CTestTestfile.cmake"), "include(\"" POLY_TESTS_CTESTFILE "\")\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("POLY_SAMPLE"), asked);
    // What the sample knows of its registration comes from the registration alone.
    env.remove(QStringLiteral("POLY_SKIP_RETURN_CODE"));
    QProcess ctest;
    ctest.setProcessEnvironment(env);
    ctest.setWorkingDirectory(run.path());
    ctest.start(QStringLiteral(POLY_CTEST), {QStringLiteral("--test-dir"), run.path(), QStringLiteral("-R"), QStringLiteral("^skip_report_sample$")});
    if (!ctest.waitForFinished(60000)) return QStringLiteral("ctest did not finish");
    const QString out = QString::fromLocal8Bit(ctest.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("skip_report_sample \\.*\\s*(\\S.*?)\\s+[0-9.]+ sec")).match(out);
    return m.hasMatch() ? m.captured(1) : QStringLiteral("no verdict in: ") + out;
}

TEST(SkipReport, AProgramIsReportedSkippedOnlyWhenACaseSkippedAndNoneFailed)
{
    const struct {
        const char* what;
        const char* asked;
        const char* verdict;
    } cases[] = {
        {"nothing skips", "", "Passed"},
        {"a case skips", "skip", "***Skipped"},
        {"a case skips and the program prints after the summary", "skip,print", "***Skipped"},
        {"a case skips and another fails", "skip,fail", "***Failed"},
        {"a case skips and the program crashes as it ends", "skip,crash", "Subprocess aborted***Exception:"},
        {"a case skips, the program prints and crashes", "skip,print,crash", "Subprocess aborted***Exception:"},
    };
    for (const auto& c : cases) EXPECT_EQ(Verdict(QString::fromLatin1(c.asked)).toStdString(), c.verdict) << c.what;
}

} // namespace
