#include "sound/sdl_api.h"

#include <dlfcn.h>

#include <mutex>

namespace kolmar {
namespace {

template <class F>
bool resolve(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    return fn != nullptr;
}

SdlApi* load() {
    void* sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!sdl) return nullptr;
    void* mix = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (!mix) return nullptr;
    static SdlApi api;
    bool ok = resolve(sdl, "SDL_SetHint", api.SetHint) &&
              resolve(sdl, "SDL_InitSubSystem", api.InitSubSystem) &&
              resolve(sdl, "SDL_QuitSubSystem", api.QuitSubSystem) &&
              resolve(sdl, "SDL_GetTicks", api.GetTicks) &&
              resolve(sdl, "SDL_RWFromFile", api.RWFromFile) &&
              resolve(mix, "Mix_SetSoundFonts", api.Mix_SetSoundFonts) &&
              resolve(mix, "Mix_Init", api.Mix_Init) && resolve(mix, "Mix_Quit", api.Mix_Quit) &&
              resolve(mix, "Mix_OpenAudio", api.Mix_OpenAudio) &&
              resolve(mix, "Mix_QuerySpec", api.Mix_QuerySpec) &&
              resolve(mix, "Mix_CloseAudio", api.Mix_CloseAudio) &&
              resolve(mix, "Mix_AllocateChannels", api.Mix_AllocateChannels) &&
              resolve(mix, "Mix_ChannelFinished", api.Mix_ChannelFinished) &&
              resolve(mix, "Mix_LoadWAV_RW", api.Mix_LoadWAV_RW) &&
              resolve(mix, "Mix_FreeChunk", api.Mix_FreeChunk) &&
              resolve(mix, "Mix_PlayChannelTimed", api.Mix_PlayChannelTimed) &&
              resolve(mix, "Mix_HaltChannel", api.Mix_HaltChannel) &&
              resolve(mix, "Mix_Playing", api.Mix_Playing) &&
              resolve(mix, "Mix_LoadMUS", api.Mix_LoadMUS) &&
              resolve(mix, "Mix_FreeMusic", api.Mix_FreeMusic) &&
              resolve(mix, "Mix_PlayMusic", api.Mix_PlayMusic) &&
              resolve(mix, "Mix_HaltMusic", api.Mix_HaltMusic) &&
              resolve(mix, "Mix_PlayingMusic", api.Mix_PlayingMusic) &&
              resolve(mix, "Mix_VolumeMusic", api.Mix_VolumeMusic) &&
              resolve(mix, "Mix_HookMusic", api.Mix_HookMusic);
    return ok ? &api : nullptr;
}

void quiet(int, const char*, void*) {}

FluidApi* loadFluid() {
    // SDL_mixer has loaded it already where it plays MIDI through it.
    void* lib = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) return nullptr;
    static FluidApi api;
    fluid_log_function_t (*setLog)(int, fluid_log_function_t, void*) = nullptr;
    bool ok = resolve(lib, "new_fluid_settings", api.new_fluid_settings) &&
              resolve(lib, "delete_fluid_settings", api.delete_fluid_settings) &&
              resolve(lib, "fluid_settings_setnum", api.fluid_settings_setnum) &&
              resolve(lib, "fluid_settings_setint", api.fluid_settings_setint) &&
              resolve(lib, "fluid_settings_setstr", api.fluid_settings_setstr) &&
              resolve(lib, "new_fluid_synth", api.new_fluid_synth) &&
              resolve(lib, "delete_fluid_synth", api.delete_fluid_synth) &&
              resolve(lib, "fluid_synth_sfload", api.fluid_synth_sfload) &&
              resolve(lib, "fluid_synth_set_gain", api.fluid_synth_set_gain) &&
              resolve(lib, "fluid_synth_write_s16", api.fluid_synth_write_s16) &&
              resolve(lib, "fluid_synth_write_float", api.fluid_synth_write_float) &&
              resolve(lib, "new_fluid_player", api.new_fluid_player) &&
              resolve(lib, "delete_fluid_player", api.delete_fluid_player) &&
              resolve(lib, "fluid_player_add_mem", api.fluid_player_add_mem) &&
              resolve(lib, "fluid_player_play", api.fluid_player_play) &&
              resolve(lib, "fluid_player_get_status", api.fluid_player_get_status) &&
              resolve(lib, "fluid_player_get_current_tick", api.fluid_player_get_current_tick) &&
              resolve(lib, "fluid_player_get_total_ticks", api.fluid_player_get_total_ticks) &&
              resolve(lib, "fluid_set_log_function", setLog);
    if (!ok) return nullptr;
    // Its warnings (a program the soundfont lacks) would only fill the
    // terminal; sound problems are silent by design.
    setLog(FLUID_WARN, &quiet, nullptr);
    setLog(FLUID_INFO, &quiet, nullptr);
    return &api;
}

}  // namespace

const SdlApi* loadSdlApi() {
    static std::once_flag once;
    static SdlApi* api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

const FluidApi* loadFluidApi() {
    static std::once_flag once;
    static FluidApi* api = nullptr;
    std::call_once(once, [] { api = loadFluid(); });
    return api;
}

}  // namespace kolmar
