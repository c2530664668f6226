#pragma once
// SoundService on SDL2_mixer: four mixer channels, each with its own queue,
// and MIDI music through the mixer's synthesiser and a General MIDI soundfont.
#include "sound_service.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kolmar {

struct SdlApi;

class SdlSoundService final : public SoundService {
public:
    // datFolder holds the waves and pieces. The audio device opens on a
    // thread of its own, so the first window need not wait for it; with
    // deferDevice it opens only at startDevice() (the game calls it once its
    // first window is on screen: loading the audio libraries beside the
    // window's own start-up would slow both).
    explicit SdlSoundService(std::filesystem::path datFolder, bool deferDevice = false);
    void startDevice();
    ~SdlSoundService() override;
    SdlSoundService(const SdlSoundService&) = delete;
    SdlSoundService& operator=(const SdlSoundService&) = delete;

    void PlayWave(int channel, const std::string& file) override;
    void PlayMusic(const std::string& name) override;

    // For tests and diagnostics: what started playing, in order.
    struct Started {
        int channel;  // -1 for music
        std::string file;
        std::uint32_t ticks;  // SDL_GetTicks() when it started
    };
    std::vector<Started> history() const;
    // Blocks until every queued command has been handled (or timeout ms).
    bool waitUntilIdle(int timeoutMs);
    bool audioOpen() const;
    bool musicPlaying() const;
    bool channelBusy(int channel) const;

private:
    struct Command {
        enum Kind { kWave, kMusic } kind;
        int channel;
        std::string file;
    };
    void run();
    void openAudio();
    void handle(const Command& c);
    void startQueued();
    void* chunk(const std::string& file);
    static void channelFinished(int channel);

    std::filesystem::path dat_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::condition_variable idleCv_;
    std::deque<Command> commands_;
    bool stop_ = false;
    bool deviceWanted_ = true;
    bool busy_ = false;
    bool open_ = false;
    bool finishedFlag_[4] = {false, false, false, false};
    std::vector<Started> history_;

    const SdlApi* sdl_ = nullptr;  // set before open_, then fixed

    // Worker-thread state only.
    std::deque<void*> queue_[4];
    std::deque<std::string> pendingNames_[4];
    bool playing_[4] = {false, false, false, false};
    std::vector<std::pair<std::string, void*>> chunks_;
    void* music_ = nullptr;
    std::thread worker_;
};

}  // namespace kolmar
