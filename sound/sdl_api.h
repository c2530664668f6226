#pragma once
// The SDL and SDL_mixer functions the sound service uses, resolved at run
// time on the service's own thread. Linking them would load some forty audio
// and codec libraries before the first window could appear.
#include <SDL.h>
#include <SDL_mixer.h>

namespace kolmar {

struct SdlApi {
    int (*InitSubSystem)(Uint32);
    void (*QuitSubSystem)(Uint32);
    Uint32 (*GetTicks)(void);
    SDL_RWops* (*RWFromFile)(const char*, const char*);
    int (*Mix_SetSoundFonts)(const char*);
    int (*Mix_Init)(int);
    void (*Mix_Quit)(void);
    int (*Mix_OpenAudio)(int, Uint16, int, int);
    void (*Mix_CloseAudio)(void);
    int (*Mix_AllocateChannels)(int);
    void (*Mix_ChannelFinished)(void (*)(int));
    Mix_Chunk* (*Mix_LoadWAV_RW)(SDL_RWops*, int);
    void (*Mix_FreeChunk)(Mix_Chunk*);
    int (*Mix_PlayChannelTimed)(int, Mix_Chunk*, int, int);
    int (*Mix_HaltChannel)(int);
    int (*Mix_Playing)(int);
    Mix_Music* (*Mix_LoadMUS)(const char*);
    void (*Mix_FreeMusic)(Mix_Music*);
    int (*Mix_PlayMusic)(Mix_Music*, int);
    int (*Mix_HaltMusic)(void);
    int (*Mix_PlayingMusic)(void);
    int (*Mix_VolumeMusic)(int);
};

// Loads the libraries once; null when they are missing (then no sound).
const SdlApi* loadSdlApi();

}  // namespace kolmar
