// The game program against a real sound server: a private PulseAudio with a null sink, in a runtime
// folder of the test's own. The program (its own main(), driven as a user plays: see
// sound_server_driver.cpp) must reach the server on one stream while a game plays, and end with
// status 0 however it is closed, and whatever becomes of the server.
#include "Resources.h"
#include "Sound.h"
#include "SoundOutput.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <functional>
#include <set>
#include <gtest/gtest.h>

namespace {

class PrivateSoundServer {
public:
    ~PrivateSoundServer() { Kill(); }
    // Empty when the server answers; else why it could not start.
    QString Start()
    {
        if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
        for (const char* tool : {"pulseaudio", "pactl"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (Debian packages pulseaudio, pulseaudio-utils)").arg(QLatin1String(tool));
        QFile::setPermissions(Folder("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder("config"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // -n: no configuration of the system's; as root it warns and runs all the same.
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disallow-exit"), QStringLiteral("--log-target=stderr"),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + Socket()});
        if (!m_server.waitForStarted(5000)) return QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        for (int i = 0; i < 100; ++i) {
            if (Pactl({QStringLiteral("info")}, nullptr)) return QString();
            if (m_server.waitForFinished(50)) break;
        }
        return QStringLiteral("pulseaudio did not answer: ") + QString::fromLocal8Bit(m_server.readAll()).trimmed();
    }
    // Ends the server as a crash would, leaving its socket behind.
    void Kill()
    {
        if (m_server.state() == QProcess::NotRunning) return;
        ::kill(pid_t(m_server.processId()), SIGCONT);
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    // A server that takes connections and never answers them.
    void Freeze() { ::kill(pid_t(m_server.processId()), SIGSTOP); }
    QString Socket() const { return m_dir.path() + QStringLiteral("/run/native"); }
    // A home, configuration and runtime folder of the test's own, and the way to this server.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), Folder("home"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Folder("run"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + Socket());
        return env;
    }
    bool Pactl(const QStringList& args, QByteArray* out)
    {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.start(QStringLiteral("pactl"), args);
        if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return false;
        if (out) *out = p.readAllStandardOutput();
        return true;
    }
    QString Folder(const char* name) const
    {
        const QString f = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(f);
        return f;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
};

// Counts the playback streams that the server has held, by reading its list of them each time it is
// asked: its events would tell of each new stream only to a watcher whose subscription was already in
// place, and on a busy machine the program's stream now and then came first. A stream of the program
// lives for seconds at least, so a look every tenth of a second sees each one.
class StreamWatch {
public:
    explicit StreamWatch(PrivateSoundServer& server) : m_server(server) {}
    // The streams seen so far.
    int Streams()
    {
        Open();
        return int(m_seen.size());
    }
    // The streams open now.
    int Open()
    {
        QByteArray list;
        int open = 0;
        if (m_server.Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &list)) {
            for (const QByteArray& line : list.split('\n')) {
                if (line.trimmed().isEmpty()) continue;
                m_seen.insert(line.split('\t').front().toInt());
                ++open;
            }
        }
        return open;
    }

private:
    PrivateSoundServer& m_server;
    std::set<int> m_seen; // the server numbers its streams afresh for each one
};

// What the server's null sink plays, read back from its monitor as 16-bit mono samples at the
// output's own rate.
class SinkMonitor {
public:
    static constexpr int kRate = 22050;
    explicit SinkMonitor(PrivateSoundServer& server)
    {
        m_parec.setProcessEnvironment(server.Environment());
        m_parec.start(QStringLiteral("parec"), {QStringLiteral("--device=null.monitor"), QStringLiteral("--format=s16le"),
                                                QStringLiteral("--rate=22050"), QStringLiteral("--channels=1"),
                                                QStringLiteral("--latency-msec=10")});
        m_parec.waitForStarted(5000);
    }
    ~SinkMonitor()
    {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
    // The samples that have come so far.
    qsizetype Samples()
    {
        m_bytes += m_parec.readAllStandardOutput();
        return m_bytes.size() / 2;
    }
    // Waits until `count` samples have come; false when they did not within the time.
    bool WaitForSamples(qsizetype count, int withinMs)
    {
        return QTest::qWaitFor([&] { return Samples() >= count; }, withinMs);
    }
    // Waits until a sample from `from` on is loud.
    bool WaitForSound(qsizetype from, int withinMs)
    {
        return QTest::qWaitFor([&] { return Loudest(from, Samples()) > kLoud; }, withinMs);
    }
    // The loudest sample in [from, to).
    int Loudest(qsizetype from, qsizetype to)
    {
        const auto* s = reinterpret_cast<const std::int16_t*>(m_bytes.constData());
        int loudest = 0;
        for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, m_bytes.size() / 2); ++i)
            loudest = std::max(loudest, std::abs(int(s[i])));
        return loudest;
    }
    static constexpr int kLoud = 100;

private:
    QProcess m_parec;
    QByteArray m_bytes;
};

constexpr int kRunBudgetMs = 60000;

// The program, driven the given way, and how its run ended.
class DrivenProgram {
public:
    DrivenProgram(QProcessEnvironment env, const QString& way, const QString& closeWhen = QString()) : m_way(way)
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("POLY_DRIVE"), way);
        if (!closeWhen.isEmpty()) env.insert(QStringLiteral("POLY_CLOSE_WHEN"), closeWhen);
        m_program.setProcessEnvironment(env);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/game_program_driven"), {});
        m_since.start();
    }
    // Waits while the program runs until `done` says so; false when the program ended or ran out of time.
    bool WaitUntil(const std::function<bool()>& done, int withinMs)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (m_program.state() == QProcess::NotRunning || t.elapsed() > withinMs) return false;
            m_program.waitForFinished(100);
        }
        return true;
    }
    // Waits for the program's own end, looking now and then at what `meanwhile` looks at, and checks
    // that it ended cleanly; a run that outlasts the budget is stopped by the test and reported as that.
    void ExpectCleanEnd(const std::function<void()>& meanwhile = [] {})
    {
        if (!m_program.waitForStarted(5000)) {
            ADD_FAILURE() << m_way.toStdString() << ": the program did not start";
            return;
        }
        while (m_program.state() != QProcess::NotRunning && m_since.elapsed() < kRunBudgetMs) {
            meanwhile();
            m_program.waitForFinished(100);
        }
        if (m_program.state() != QProcess::NotRunning) {
            ADD_FAILURE() << m_way.toStdString() << ": the test stopped the program after " << m_since.elapsed() / 1000
                          << " s; it had not ended by itself";
            m_program.kill();
            m_program.waitForFinished(5000);
            return;
        }
        EXPECT_EQ(m_program.exitStatus(), QProcess::NormalExit) << m_way.toStdString() << ": the program was ended by a signal";
        EXPECT_EQ(m_program.exitCode(), 0) << m_way.toStdString();
    }

private:
    QString m_way;
    QProcess m_program;
    QElapsedTimer m_since;
};

// What this process writes to stderr while it lives goes to a file, whose lines it counts.
class StderrCapture {
public:
    explicit StderrCapture(const QString& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }
    QByteArray Text() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int Lines() const { return int(Text().count('\n')); }

private:
    QString m_path;
    int m_saved = -1;
};

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString why = server.Start();
        if (!why.isEmpty()) GTEST_SKIP() << "no private sound server, so the program's sound is not tested: " << why.toStdString();
        closeWhen = server.Folder("home") + QStringLiteral("/enough");
    }
    // Leads this process's own sound output to the private server.
    void UseServerHere()
    {
        InitGameResources();
        const QProcessEnvironment env = server.Environment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_SERVER"})
            qputenv(name, env.value(QLatin1String(name)).toLocal8Bit());
    }
    PrivateSoundServer server;
    QString closeWhen;
};

TEST_F(SoundServerTest, TheProgramIsHeardOnOneStreamAndEndsCleanlyHoweverItIsClosed)
{
    struct Way {
        const char* name;
        bool plays; // a game, and so its sound, runs
    };
    for (const Way& w : {Way{"game", true}, Way{"early", true}, Way{"menu", false}}) {
        QFile::remove(closeWhen);
        StreamWatch streams(server);
        DrivenProgram program(server.Environment(), QString::fromLatin1(w.name), closeWhen);
        if (w.plays) {
            EXPECT_TRUE(program.WaitUntil([&] { return streams.Streams() > 0; }, 20000))
                << w.name << ": no stream of the program reached the server";
            touch(closeWhen);
        }
        program.ExpectCleanEnd([&] { streams.Streams(); });
        EXPECT_EQ(streams.Streams(), w.plays ? 1 : 0) << w.name << ": the program's sounds took more than one stream";
    }
}

// Sounds started, replaced, looped and stopped in quick turns, as a game does, go out on one stream:
// opening and closing a stream per sound raced with the server's replies and now and then aborted
// the program.
TEST_F(SoundServerTest, SoundsOneAfterAnotherShareOneStream)
{
    UseServerHere();
    StreamWatch streams(server);
    SoundService sound;
    ASSERT_TRUE(sound.Play(QStringLiteral("KANSEI"), SndAsync | SndLoop));
    ASSERT_TRUE(QTest::qWaitFor([&] { return streams.Streams() > 0; }, 20000)) << "the sound never reached the server";
    const unsigned flags[] = {SndAsync, SndAsync | SndLoop, SndAsync, SndSync, SndAsync | SndLoop};
    int i = 0;
    for (const char* name : {"KICK", "KANSEI", "TACKLE", "BANT", "WHISTLE", "GOLFPAT", "CHANGE", "GOALFILEBGM"}) {
        ASSERT_TRUE(sound.Play(QString::fromLatin1(name), flags[i++ % 5])) << name;
        QTest::qWait(150);
        streams.Streams();
        if (i % 3 == 0) sound.Stop();
    }
    sound.Stop();
    EXPECT_EQ(streams.Streams(), 1);
}

// A stopped sound, a loop above all, falls silent at once on the stream, which stays ready for the
// next sound.
TEST_F(SoundServerTest, AStoppedLoopFallsSilent)
{
    UseServerHere();
    SinkMonitor heard(server);
    SoundService sound;
    ASSERT_TRUE(sound.Play(QStringLiteral("GOALFILEBGM"), SndAsync | SndLoop));
    ASSERT_TRUE(heard.WaitForSound(0, 20000)) << "the loop never reached the server";
    QTest::qWait(300);
    heard.Samples();
    sound.Stop();
    // What was already on its way to the server plays out within a few hundredths of a second; a
    // whole second is left for it, as a busy machine may hold back what the monitor reads.
    const qsizetype stopped = heard.Samples(), second = SinkMonitor::kRate;
    ASSERT_TRUE(heard.WaitForSamples(stopped + 2 * second, 20000));
    EXPECT_LE(heard.Loudest(stopped + second, stopped + 2 * second), SinkMonitor::kLoud) << "the loop went on after the stop";
    ASSERT_TRUE(sound.Play(QStringLiteral("KICK"), SndAsync));
    EXPECT_TRUE(heard.WaitForSound(stopped + 2 * second, 20000)) << "no sound came after the stop";
}

// The stream lives while sounds come and closes after a silence, so that a game waiting silently
// costs nothing; the next sound opens it again and is heard.
TEST_F(SoundServerTest, TheStreamClosesAfterASilenceAndOpensForTheNextSound)
{
    UseServerHere();
    TOutputTimes quick;
    quick.watch = std::chrono::milliseconds(50);
    quick.closeAfterSilence = std::chrono::milliseconds(1000);
    const auto output = NewDeviceSoundBackend(quick);
    SoundService sound(/*useDevice=*/false);
    sound.SetBackend(output.get());
    StreamWatch streams(server);
    SinkMonitor heard(server);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const qsizetype from = heard.Samples();
        ASSERT_TRUE(sound.Play(QStringLiteral("KICK"), SndAsync));
        EXPECT_TRUE(QTest::qWaitFor([&] { return streams.Open() > 0; }, 20000)) << "no stream opened";
        EXPECT_TRUE(heard.WaitForSound(from, 20000)) << "the kick was not heard";
        EXPECT_TRUE(QTest::qWaitFor([&] { return streams.Open() == 0; }, 10000)) << "the stream stayed open in the silence";
    }
    EXPECT_EQ(streams.Streams(), 2);
}

// With no sound system at all (no server, and ALSA with no device), the output goes on trying, but
// only where a try fails without a word: stderr stops growing after the first failure, and a server
// that starts later is found.
TEST_F(SoundServerTest, WithNoSoundSystemStderrStopsGrowing)
{
    server.Kill();
    UseServerHere();
    // ALSA's own configuration, with its default card one that is not there: it complains at each
    // open as it does on a machine with no sound card.
    const QString alsa = server.Folder("home") + QStringLiteral("/asound.conf");
    {
        QFile conf(alsa);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("defaults.pcm.card 29\ndefaults.ctl.card 29\n");
    }
    const QString system = QStringLiteral("/usr/share/alsa/alsa.conf");
    if (QFile::exists(system)) qputenv("ALSA_CONFIG_PATH", (system + QLatin1Char(':') + alsa).toLocal8Bit());
    TOutputTimes quick;
    quick.watch = std::chrono::milliseconds(50);
    quick.firstRetry = std::chrono::milliseconds(10);
    quick.longestRetry = std::chrono::milliseconds(40);
    int afterFirst = 0, later = 0, withServer = 0;
    bool found = false;
    QByteArray text;
    {
        StderrCapture capture(server.Folder("home") + QStringLiteral("/stderr.txt"));
        const auto output = NewDeviceSoundBackend(quick);
        SoundService sound(/*useDevice=*/false);
        sound.SetBackend(output.get());
        // A loop wants the stream until it is stopped, so the output keeps trying, every 40 ms at the
        // most. The first failure may complain (where ALSA says nothing, the test goes on after the
        // wait); once it has, some forty more tries follow.
        sound.Play(QStringLiteral("GOALFILEBGM"), SndAsync | SndLoop);
        (void)QTest::qWaitFor([&] { return capture.Lines() > 0; }, 5000);
        QTest::qWait(200);
        afterFirst = capture.Lines();
        QTest::qWait(1500);
        later = capture.Lines();
        if (server.Start().isEmpty()) {
            StreamWatch streams(server);
            found = QTest::qWaitFor([&] { return streams.Open() > 0; }, 10000);
        }
        withServer = capture.Lines();
        sound.Stop();
        text = capture.Text();
    }
    qunsetenv("ALSA_CONFIG_PATH");
    EXPECT_EQ(later, afterFirst) << "stderr grew with the tries:\n" << text.toStdString();
    EXPECT_LE(afterFirst, 16) << "more than the first failure's complaint:\n" << text.toStdString();
    EXPECT_TRUE(found) << "a server that started later was not found";
    EXPECT_EQ(withServer, afterFirst) << text.toStdString();
}

TEST_F(SoundServerTest, TheProgramOutlivesItsSoundServer)
{
    enum class Fate { KilledAndRestarted, NeverThere, NeverAnswers };
    for (const Fate fate : {Fate::KilledAndRestarted, Fate::NeverThere, Fate::NeverAnswers}) {
        SCOPED_TRACE(int(fate));
        QFile::remove(closeWhen);
        if (fate == Fate::NeverThere) server.Kill();
        if (fate == Fate::NeverAnswers) server.Freeze();
        DrivenProgram program(server.Environment(), QStringLiteral("game"), closeWhen);
        if (fate == Fate::KilledAndRestarted) {
            auto streams = std::make_unique<StreamWatch>(server);
            ASSERT_TRUE(program.WaitUntil([&] { return streams->Streams() > 0; }, 20000));
            streams.reset();
            server.Kill();
            QTest::qWait(500); // the game plays on with no server
            ASSERT_EQ(server.Start(), QString());
            // The stream may be back before any watch could start: the server's list tells.
            const auto playing = [&] {
                QByteArray list;
                return server.Pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}, &list)
                       && !list.trimmed().isEmpty();
            };
            EXPECT_TRUE(program.WaitUntil(playing, 20000)) << "the sound did not come back on the restarted server";
        } else {
            program.WaitUntil([] { return false; }, 3000); // a few seconds of a silent game
        }
        touch(closeWhen);
        program.ExpectCleanEnd();
        server.Kill();
        ASSERT_EQ(server.Start(), QString());
    }
}

} // namespace
