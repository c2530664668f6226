#pragma once
// SoundService on SDL2_mixer: four mixer channels, each with its own queue,
// and MIDI music synthesised with a General MIDI soundfont: once per piece
// into memory, then looped from there (live through the mixer where that
// cannot be done).
#include "sound/pcm_music.h"
#include "sound_service.h"

#include <atomic>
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
struct FluidApi;

struct SdlSoundOptions {
    // The device opens only at startDevice() (the game calls it once its
    // first window is on screen: loading the audio libraries beside the
    // window's own start-up would slow both).
    bool deferDevice = false;
    // Music synthesised live at every loop, as the mixer does by itself (the
    // yardstick the rendered music is measured and tested against).
    bool liveMusic = false;
    // Memory for rendered pieces kept for their next play (title and duel
    // tracks take 6 to 9 MiB each); the piece playing stays regardless.
    std::size_t musicCacheBytes = 32u << 20;
};

class SdlSoundService final : public SoundService {
public:
    // datFolder holds the waves and pieces. The audio device opens on a
    // thread of its own, so the first window need not wait for it.
    explicit SdlSoundService(std::filesystem::path datFolder, SdlSoundOptions options = {});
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
    // Pieces synthesised into memory and pieces played from there.
    struct MusicStats {
        int renders = 0;
        int cacheHits = 0;
        int live = 0;  // pieces handed to the mixer's live synthesis
    };
    MusicStats musicStats() const;
    // Blocks until the piece being synthesised is complete (or timeout ms).
    bool waitUntilRendered(int timeoutMs);

private:
    struct Command {
        enum Kind { kWave, kMusic } kind;
        int channel;
        std::string file;
    };
    void run();
    void openAudio();
    void handle(const Command& c);
    void playMusic(const std::string& file);
    void stopMusic();
    void playPiece(std::shared_ptr<RenderedPiece> piece);
    void renderSlice();
    void startQueued();
    void* chunk(const std::string& file);
    static void channelFinished(int channel);
    static void mixPiece(void* voice, std::uint8_t* stream, int len);

    std::filesystem::path dat_;
    SdlSoundOptions options_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    std::condition_variable idleCv_;
    std::deque<Command> commands_;
    bool stop_ = false;
    bool deviceWanted_ = true;
    bool busy_ = false;
    bool open_ = false;
    bool finishedFlag_[4] = {false, false, false, false};
    bool rendering_ = false;
    std::condition_variable renderedCv_;
    std::vector<Started> history_;
    MusicStats stats_;
    std::atomic<bool> piecePlaying_{false};

    const SdlApi* sdl_ = nullptr;  // set before open_, then fixed

    // Worker-thread state only.
    std::deque<void*> queue_[4];
    std::deque<std::string> pendingNames_[4];
    bool playing_[4] = {false, false, false, false};
    std::vector<std::pair<std::string, void*>> chunks_;
    void* music_ = nullptr;  // a piece the mixer synthesises live
    // Rendered music: what the mixer's music hook plays, changed only while
    // the hook is off.
    struct Voice {
        const RenderedPiece* piece = nullptr;
        std::size_t pos = 0;
    } voice_;
    const FluidApi* fluid_ = nullptr;  // null: live synthesis only
    std::string soundFont_;
    int rate_ = 0;
    std::shared_ptr<RenderedPiece> piece_;  // the one hooked
    std::unique_ptr<PieceRenderer> renderer_;
    PieceCache cache_;
    std::thread worker_;
};

}  // namespace kolmar
