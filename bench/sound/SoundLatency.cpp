// Measures the game program's sound output against a private sound server (run by sound_latency.sh,
// which starts the server and passes its process id):
//   - press to sound: from the play call to the first sound of the kick at the server, read back
//     from its null sink's monitor; for a game's first sound (a fresh output each time), for kicks
//     while a game plays, and for the first sound after a few seconds of silence;
//   - the cost of silence: CPU time and wake-ups (context switches) of this program and of the server
//     over a silent stretch, before any sound (no stream at all) and after the sounds have ended.
// Usage: sound_latency SERVER_PID [kicks] [silent seconds] [first sounds] [sounds after silence]
#include "Resources.h"
#include "Sound.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pulse/error.h>
#include <pulse/simple.h>
#include <random>
#include <thread>
#include <vector>

namespace {

using Time = std::chrono::steady_clock::time_point;
using namespace std::chrono_literals;

constexpr int kRate = 22050;
constexpr int kChunkFrames = 64; // about 3 ms: the resolution of the onsets read back
constexpr int kLoud = 100;       // a sample above this is sound
constexpr int kQuietFrames = kRate / 20; // 50 ms of silence ends a sound

double msBetween(Time a, Time b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Reads the null sink's monitor and notes when each sound began: the arrival of the chunk that
// holds its first loud sample, less the samples that came after it in that chunk.
class MonitorOnsets {
public:
    bool Start()
    {
        pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.fragsize = kChunkFrames * 2;
        int err = 0;
        m_pa = pa_simple_new(nullptr, "sound_latency", PA_STREAM_RECORD, "null.monitor", "monitor", &spec, nullptr, &attr, &err);
        if (!m_pa) {
            std::fprintf(stderr, "cannot read the null sink's monitor: %s\n", pa_strerror(err));
            return false;
        }
        m_thread = std::thread([this] { run(); });
        return true;
    }
    void Stop()
    {
        m_quit = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_pa) pa_simple_free(m_pa);
        m_pa = nullptr;
    }
    // The first onset after `since`, waiting up to `within`; false when none came.
    bool OnsetAfter(Time since, std::chrono::milliseconds within, Time& at)
    {
        std::unique_lock<std::mutex> l(m_lock);
        return m_changed.wait_for(l, within, [&] {
            for (Time t : m_onsets)
                if (t > since) {
                    at = t;
                    return true;
                }
            return false;
        });
    }

private:
    void run()
    {
        std::int16_t chunk[kChunkFrames];
        int quiet = kQuietFrames;
        while (!m_quit) {
            int err = 0;
            if (pa_simple_read(m_pa, chunk, sizeof chunk, &err) < 0) return;
            const Time arrived = std::chrono::steady_clock::now();
            for (int i = 0; i < kChunkFrames; ++i) {
                if (std::abs(int(chunk[i])) <= kLoud) {
                    ++quiet;
                    continue;
                }
                if (quiet >= kQuietFrames) {
                    std::lock_guard<std::mutex> l(m_lock);
                    m_onsets.push_back(arrived - std::chrono::microseconds(1000000LL * (kChunkFrames - i) / kRate));
                    m_changed.notify_all();
                }
                quiet = 0;
            }
        }
    }
    pa_simple* m_pa = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Time> m_onsets;
};

// CPU time and context switches of a process, summed over its threads.
struct TCost {
    double cpuMs = 0;
    long long switches = 0;
};

TCost costOf(long pid)
{
    TCost c;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile sched(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (sched.open(QIODevice::ReadOnly)) c.cpuMs += sched.readAll().split(' ').front().toDouble() / 1e6;
        QFile status(tasks + QLatin1Char('/') + t + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:")) // voluntary and not
                c.switches += line.split('\t').back().trimmed().toLongLong();
    }
    return c;
}

void measureSilence(const char* what, long serverPid, int seconds)
{
    const long self = long(QCoreApplication::applicationPid());
    const TCost p0 = costOf(self), s0 = costOf(serverPid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const TCost p1 = costOf(self), s1 = costOf(serverPid);
    const double perMinute = 60.0 / seconds;
    std::printf("silence, %s: program %.0f ms CPU a minute, %.1f wake-ups a second; server %.0f ms CPU a minute, "
                "%.1f wake-ups a second; together %.0f ms a minute (%.2f %% of a core)\n",
                what, (p1.cpuMs - p0.cpuMs) * perMinute, double(p1.switches - p0.switches) / seconds,
                (s1.cpuMs - s0.cpuMs) * perMinute, double(s1.switches - s0.switches) / seconds,
                (p1.cpuMs - p0.cpuMs + s1.cpuMs - s0.cpuMs) * perMinute,
                (p1.cpuMs - p0.cpuMs + s1.cpuMs - s0.cpuMs) / (seconds * 10.0));
}

// How far into the kick its first loud sample lies: the onset read back is that much later than the
// sound's start.
double leadInMs()
{
    QFile f(QStringLiteral(":/sounds/KICK.wav"));
    TWaveData w;
    if (!f.open(QIODevice::ReadOnly) || !ParseWave(f.readAll(), w)) return 0;
    const auto* s = reinterpret_cast<const std::int16_t*>(w.pcm.constData());
    for (qsizetype i = 0; i < w.pcm.size() / 2; ++i)
        if (std::abs(int(s[i])) > kLoud) return 1000.0 * double(i) / w.sampleRate;
    return 0;
}

// Plays a kick and answers how long it took to be heard; negative when it never was.
double kick(SoundService& sound, MonitorOnsets& monitor, double leadIn)
{
    const Time pressed = std::chrono::steady_clock::now();
    sound.Play(QStringLiteral("KICK"), SndAsync);
    Time heard;
    if (!monitor.OnsetAfter(pressed, 3s, heard)) return -1;
    return msBetween(pressed, heard) - leadIn;
}

void report(const char* what, std::vector<double> ms)
{
    const auto lost = std::count_if(ms.begin(), ms.end(), [](double v) { return v < 0; });
    ms.erase(std::remove_if(ms.begin(), ms.end(), [](double v) { return v < 0; }), ms.end());
    std::sort(ms.begin(), ms.end());
    if (ms.empty()) {
        std::printf("%s: never heard\n", what);
        return;
    }
    std::printf("%s: %zu heard, %lld never; min %.1f ms, median %.1f ms, max %.1f ms\n", what, ms.size(), (long long)lost,
                ms.front(), ms[ms.size() / 2], ms.back());
    if (ms.size() <= 10) {
        std::printf("   ");
        for (double v : ms) std::printf(" %.1f", v);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sound_latency SERVER_PID [kicks] [silent seconds] [first sounds] [after silence]\n");
        return 2;
    }
    const long serverPid = std::atol(argv[1]);
    const int kicks = argc > 2 ? std::atoi(argv[2]) : 40;
    const int silent = argc > 3 ? std::atoi(argv[3]) : 60;
    const int firsts = argc > 4 ? std::atoi(argv[4]) : 5;
    const int afterSilence = argc > 5 ? std::atoi(argv[5]) : 5;
    InitGameResources();
    const double leadIn = leadInMs();

    measureSilence("before any sound (no stream)", serverPid, silent);

    MonitorOnsets monitor;
    if (!monitor.Start()) return 2;
    std::this_thread::sleep_for(3000ms); // the monitor settles
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> gap(250, 700);
    std::vector<double> first, during, after;
    for (int i = 0; i < firsts; ++i) {
        SoundService fresh; // a game's first sound: the output opens for it
        first.push_back(kick(fresh, monitor, leadIn));
        std::this_thread::sleep_for(500ms);
    }
    SoundService sound;
    kick(sound, monitor, leadIn); // opens the output
    for (int i = 0; i < kicks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + gap(rng)));
        during.push_back(kick(sound, monitor, leadIn));
    }
    for (int i = 0; i < afterSilence; ++i) {
        std::this_thread::sleep_for(6s);
        after.push_back(kick(sound, monitor, leadIn));
    }
    report("a game's first sound", first);
    report("kicks while a game plays", during);
    report("the first sound after 6 s of silence", after);
    monitor.Stop();

    std::this_thread::sleep_for(6s);
    measureSilence("6 s after the last sound", serverPid, silent);
    return 0;
}
