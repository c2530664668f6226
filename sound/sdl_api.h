#pragma once
// The SDL, SDL_mixer and FluidSynth functions the sound service uses,
// resolved at run time on the service's own thread. Linking them would load
// some forty audio and codec libraries before the first window could appear.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

namespace kolmar {

struct SdlApi {
    SDL_bool (*SetHint)(const char*, const char*);
    int (*InitSubSystem)(Uint32);
    void (*QuitSubSystem)(Uint32);
    Uint32 (*GetTicks)(void);
    SDL_RWops* (*RWFromFile)(const char*, const char*);
    int (*Mix_SetSoundFonts)(const char*);
    int (*Mix_Init)(int);
    void (*Mix_Quit)(void);
    int (*Mix_OpenAudio)(int, Uint16, int, int);
    int (*Mix_QuerySpec)(int*, Uint16*, int*);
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
    void (*Mix_HookMusic)(void (*)(void*, Uint8*, int), void*);
};

// Loads the libraries once; null when they are missing (then no sound).
const SdlApi* loadSdlApi();

// FluidSynth, the synthesiser SDL_mixer plays MIDI with; the service uses it
// directly to synthesise a piece once instead of at every loop.
struct FluidApi {
    fluid_settings_t* (*new_fluid_settings)(void);
    void (*delete_fluid_settings)(fluid_settings_t*);
    int (*fluid_settings_setnum)(fluid_settings_t*, const char*, double);
    int (*fluid_settings_setint)(fluid_settings_t*, const char*, int);
    int (*fluid_settings_setstr)(fluid_settings_t*, const char*, const char*);
    fluid_synth_t* (*new_fluid_synth)(fluid_settings_t*);
    void (*delete_fluid_synth)(fluid_synth_t*);
    int (*fluid_synth_sfload)(fluid_synth_t*, const char*, int);
    void (*fluid_synth_set_gain)(fluid_synth_t*, float);
    int (*fluid_synth_write_s16)(fluid_synth_t*, int, void*, int, int, void*, int, int);
    int (*fluid_synth_write_float)(fluid_synth_t*, int, void*, int, int, void*, int, int);
    fluid_player_t* (*new_fluid_player)(fluid_synth_t*);
    void (*delete_fluid_player)(fluid_player_t*);
    int (*fluid_player_add_mem)(fluid_player_t*, const void*, size_t);
    int (*fluid_player_play)(fluid_player_t*);
    int (*fluid_player_get_status)(fluid_player_t*);
    int (*fluid_player_get_current_tick)(fluid_player_t*);
    int (*fluid_player_get_total_ticks)(fluid_player_t*);
};

// Null when the library is missing (then music is synthesised live).
const FluidApi* loadFluidApi();

}  // namespace kolmar
