#include "SoundOutput.h"

#include <QCoreApplication>
#include <SDL.h>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <string>
#include <thread>

void TSoundMix::Set(const QByteArray& pcm, bool loop)
{
    std::lock_guard<std::mutex> l(m_lock);
    m_pcm = pcm; // shares the cached wave's bytes: nothing is copied or freed here
    m_pos = 0;
    m_loop = loop;
    ++m_plays;
}

void TSoundMix::Clear()
{
    std::lock_guard<std::mutex> l(m_lock);
    m_pcm = QByteArray();
    m_pos = 0;
    m_loop = false;
}

std::uint64_t TSoundMix::Plays()
{
    std::lock_guard<std::mutex> l(m_lock);
    return m_plays;
}

bool TSoundMix::Looping()
{
    std::lock_guard<std::mutex> l(m_lock);
    return m_loop && !m_pcm.isEmpty();
}

bool TSoundMix::Drained()
{
    std::lock_guard<std::mutex> l(m_lock);
    return !m_loop && m_pos >= (m_pcm.size() & ~qsizetype(1));
}

void TSoundMix::Fill(std::int16_t* out, int frames)
{
    const qsizetype want = qsizetype(frames) * 2;
    qsizetype done = 0;
    {
        std::lock_guard<std::mutex> l(m_lock);
        const qsizetype size = m_pcm.size() & ~qsizetype(1);
        while (done < want && size > 0) {
            if (m_pos >= size) {
                if (!m_loop) break;
                m_pos = 0;
            }
            const qsizetype n = std::min(want - done, size - m_pos);
            std::memcpy(reinterpret_cast<char*>(out) + done, m_pcm.constData() + m_pos, size_t(n));
            m_pos += n;
            done += n;
        }
    }
    std::memset(reinterpret_cast<char*>(out) + done, 0, size_t(want - done));
}


namespace {

using Steady = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What the output thread shares with the backend. The thread holds it too, so that a thread left
// behind at exit (stuck in a hung sound server) never reaches freed memory.
struct TOutputState {
    TSoundMix mix;
    std::mutex lock;
    std::condition_variable wake;
    bool quit = false;
    bool done = false;
};

// How long the end of the program waits for the output to close before it leaves the thread behind.
constexpr auto kCloseWait = 3s;
// Samples per callback: about 12 ms. With the server holding as much again, a kick is heard within
// about 20 ms of the key; while a game is silent the stream is closed, so the short period costs
// nothing then.
constexpr int kPeriodFrames = 256;

void feed(void* mix, Uint8* stream, int len)
{
    static_cast<TSoundMix*>(mix)->Fill(reinterpret_cast<std::int16_t*>(stream), len / 2);
}

// Drivers that speak to a sound server fail without a word while it is away; the others (ALSA above
// all) print several lines on stderr at each failed open.
bool quietDriver(const std::string& name)
{
    return name == "pulseaudio" || name == "pipewire";
}

// The output thread's stream and the audio subsystem under it. The subsystem stays up while the
// stream is closed for a silence, so that the next sound opens a stream as quickly as a game's first.
class TStream {
public:
    ~TStream() { Close(false); }
    bool IsOpen() const { return m_id != 0; }
    bool Open(TSoundMix& mix)
    {
        // A subsystem kept up over a silence may belong to a server that has since gone: a fresh one
        // is tried at once.
        for (bool wasUp = m_up;; wasUp = false) {
            if (!m_up) m_up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (m_up && openDevice(mix)) return true;
            if (m_up) SDL_QuitSubSystem(SDL_INIT_AUDIO); // the next try looks for a driver afresh
            m_up = false;
            if (!wasUp) break;
        }
        // Once every driver has failed, only one that fails quietly is tried again: a driver that
        // complains would add its lines to stderr at every try for as long as the program runs.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, quietDriver(m_driver) ? m_driver.c_str() : "pulseaudio");
        return false;
    }
    // The server went away: the stream stopped.
    bool Lost() const { return SDL_GetAudioDeviceStatus(m_id) == SDL_AUDIO_STOPPED; }
    void Close(bool keepSubsystem)
    {
        if (m_id) SDL_CloseAudioDevice(m_id);
        m_id = 0;
        if (m_up && !keepSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_up = m_up && keepSubsystem;
    }

private:
    bool openDevice(TSoundMix& mix)
    {
        SDL_AudioSpec want{};
        want.freq = kStreamRate;
        want.format = AUDIO_S16SYS;
        want.channels = kStreamChannels;
        want.samples = kPeriodFrames;
        want.callback = feed;
        want.userdata = &mix;
        // SDL converts to whatever the device takes.
        m_id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (!m_id) return false;
        // A lost stream is looked for again on the driver that had it: the others would only fail,
        // each with its own complaint on stderr.
        m_driver = SDL_GetCurrentAudioDriver();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, m_driver.c_str());
        SDL_PauseAudioDevice(m_id, 0);
        return true;
    }
    SDL_AudioDeviceID m_id = 0;
    bool m_up = false;
    std::string m_driver; // the driver of the last stream that opened
};

// The output thread: opens the stream when a sound is to play, closes it after a silence, opens it
// again at the next sound (and when the server comes back after losing it), and closes it at the
// end. Opening and closing can block (a server that does not answer), so they never happen on the
// game thread. While no stream is open and no sound waits, the thread sleeps without waking.
void runOutput(std::shared_ptr<TOutputState> s, QByteArray appName, TOutputTimes times)
{
    // The program keeps its own handling of SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, appName.constData());
    TStream stream;
    auto retry = times.firstRetry;
    bool opened = false;
    std::uint64_t heard = 0; // the sounds set when the thread last looked
    Steady::time_point silentSince;
    std::unique_lock<std::mutex> l(s->lock);
    while (!s->quit) {
        if (!stream.IsOpen()) {
            // A loop still wants the stream; a sound that could not be heard when it was set does not.
            s->wake.wait(l, [&] { return s->quit || s->mix.Plays() != heard || s->mix.Looping(); });
            if (s->quit) break;
            heard = s->mix.Plays();
            l.unlock();
            const bool ok = stream.Open(s->mix);
            l.lock();
            if (!ok) {
                // Before any stream opened, the wait doubles; a lost stream is looked for at the first pace.
                s->wake.wait_for(l, retry, [&] { return s->quit; });
                if (!opened) retry = std::min(retry * 2, times.longestRetry);
                continue;
            }
            opened = true;
            silentSince = Steady::now();
        }
        if (s->wake.wait_for(l, times.watch, [&] { return s->quit; })) break;
        l.unlock();
        const std::uint64_t plays = s->mix.Plays();
        if (plays != heard || !s->mix.Drained()) silentSince = Steady::now();
        heard = plays;
        if (stream.Lost()) stream.Close(false);
        else if (Steady::now() - silentSince >= times.closeAfterSilence) stream.Close(true);
        l.lock();
    }
    l.unlock();
    stream.Close(false);
    SDL_Quit();
    l.lock();
    s->done = true;
    s->wake.notify_all();
}

class DeviceSoundBackend : public SoundBackend {
public:
    DeviceSoundBackend(bool useDevice, const TOutputTimes& times) : m_useDevice(useDevice), m_times(times) {}
    ~DeviceSoundBackend() override
    {
        if (!m_thread.joinable()) return;
        std::unique_lock<std::mutex> l(m_state->lock);
        m_state->quit = true;
        m_state->wake.notify_all();
        const bool closed = m_state->wake.wait_for(l, kCloseWait, [this] { return m_state->done; });
        l.unlock();
        if (closed) m_thread.join();
        else m_thread.detach(); // stuck in the sound server: the program ends without it
    }
    void Start(const QString&, const TWaveData& wave, bool loop) override
    {
        if (wave.sampleRate == kStreamRate && wave.channels == kStreamChannels && wave.bitsPerSample == kStreamBits)
            m_state->mix.Set(wave.pcm, loop);
        else
            m_state->mix.Clear();
        if (!m_useDevice) return;
        if (!m_thread.joinable()) {
            m_thread = std::thread(runOutput, m_state, QCoreApplication::applicationName().toUtf8(), m_times);
            return;
        }
        // Wakes a thread that sleeps with the stream closed; taking the lock first means the thread is
        // either asleep already or will see the new sound before it sleeps.
        { std::lock_guard<std::mutex> g(m_state->lock); }
        m_state->wake.notify_all();
    }
    void Stop() override { m_state->mix.Clear(); }

private:
    bool m_useDevice;
    TOutputTimes m_times;
    std::shared_ptr<TOutputState> m_state = std::make_shared<TOutputState>();
    std::thread m_thread;
};

} // namespace

std::unique_ptr<SoundBackend> NewDeviceSoundBackend(bool useDevice)
{
    return std::make_unique<DeviceSoundBackend>(useDevice, TOutputTimes{});
}

std::unique_ptr<SoundBackend> NewDeviceSoundBackend(const TOutputTimes& times)
{
    return std::make_unique<DeviceSoundBackend>(true, times);
}
