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
    bool ok = resolve(sdl, "SDL_InitSubSystem", api.InitSubSystem) &&
              resolve(sdl, "SDL_QuitSubSystem", api.QuitSubSystem) &&
              resolve(sdl, "SDL_GetTicks", api.GetTicks) &&
              resolve(sdl, "SDL_RWFromFile", api.RWFromFile) &&
              resolve(mix, "Mix_SetSoundFonts", api.Mix_SetSoundFonts) &&
              resolve(mix, "Mix_Init", api.Mix_Init) && resolve(mix, "Mix_Quit", api.Mix_Quit) &&
              resolve(mix, "Mix_OpenAudio", api.Mix_OpenAudio) &&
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
              resolve(mix, "Mix_VolumeMusic", api.Mix_VolumeMusic);
    return ok ? &api : nullptr;
}

}  // namespace

const SdlApi* loadSdlApi() {
    static std::once_flag once;
    static SdlApi* api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

}  // namespace kolmar
