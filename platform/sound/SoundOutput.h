#pragma once
// The audio device's output: one stream at a time, opened on the output thread when a sound plays
// and closed there after a few seconds of silence, fed from the current sound or silence. Making and
// destroying a stream per sound raced with the sound server's callbacks and aborted the program now
// and then; a stream that lives from a sound to the silence after a game's last sound never does.
#include "Sound.h"

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

// The stream's format. Every sound of the program is recorded in it; a sound in another format is
// kept silent (its timing on the service's clock is the same).
constexpr int kStreamRate = 22050;
constexpr int kStreamChannels = 1;
constexpr int kStreamBits = 16;

// What the stream plays next: the samples of the current sound from where it has got to (from its
// start again when it loops), then silence. The game thread sets it, the audio thread drains it.
class TSoundMix {
public:
    void Set(const QByteArray& pcm, bool loop);
    void Clear();
    // Writes the next `frames` samples.
    void Fill(std::int16_t* out, int frames);
    // How many sounds have been set so far, and whether none of their samples is left to play.
    std::uint64_t Plays();
    bool Drained();
    // A loop is set (it wants the stream until it is stopped or replaced).
    bool Looping();

private:
    std::mutex m_lock; // held only to copy samples: the audio thread never waits long on it
    QByteArray m_pcm;
    qsizetype m_pos = 0;
    bool m_loop = false;
    std::uint64_t m_plays = 0;
};

// The output thread's pace. The defaults are the program's; tests shorten them to see many turns.
struct TOutputTimes {
    // How often an open stream is looked at: lost (the server ended), or silent long enough.
    std::chrono::milliseconds watch{500};
    // The wait after a failed open, doubled after each failure before any stream opened, up to the cap.
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{30000};
    // A stream left silent this long is closed, until the next sound.
    std::chrono::milliseconds closeAfterSilence{3000};
};

// The device output on the given pace (NewDeviceSoundBackend(true) is this with the defaults).
std::unique_ptr<SoundBackend> NewDeviceSoundBackend(const TOutputTimes& times);
