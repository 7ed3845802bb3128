// Loading SDL2_mixer with SDL's own shared-object calls: its sixteen dependencies (decoders, a synthesiser
// and their own) are mapped only when the sound device opens, on the sound worker.
#include "platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <mutex>

namespace platform {

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary functions;
    bool ok = false;
    std::string why;
};

template <class F>
bool Resolve(void* library, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out && why.empty()) why = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

Loaded LoadOnce() {
    Loaded l;
    void* library = SDL_LoadObject(kLibrary);  // kept for the process: chunks and the device live on it
    if (!library) {
        l.why = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
        return l;
    }
    MixerLibrary& m = l.functions;
    bool ok = true;
    ok = Resolve(library, "Mix_OpenAudio", m.OpenAudio, l.why) && ok;
    ok = Resolve(library, "Mix_CloseAudio", m.CloseAudio, l.why) && ok;
    ok = Resolve(library, "Mix_QuerySpec", m.QuerySpec, l.why) && ok;
    ok = Resolve(library, "Mix_AllocateChannels", m.AllocateChannels, l.why) && ok;
    ok = Resolve(library, "Mix_ReserveChannels", m.ReserveChannels, l.why) && ok;
    ok = Resolve(library, "Mix_GroupChannels", m.GroupChannels, l.why) && ok;
    ok = Resolve(library, "Mix_GroupOldest", m.GroupOldest, l.why) && ok;
    ok = Resolve(library, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, l.why) && ok;
    ok = Resolve(library, "Mix_FreeChunk", m.FreeChunk, l.why) && ok;
    ok = Resolve(library, "Mix_PlayChannelTimed", m.PlayChannelTimed, l.why) && ok;
    ok = Resolve(library, "Mix_HaltChannel", m.HaltChannel, l.why) && ok;
    ok = Resolve(library, "Mix_Pause", m.Pause, l.why) && ok;
    ok = Resolve(library, "Mix_Resume", m.Resume, l.why) && ok;
    ok = Resolve(library, "Mix_Playing", m.Playing, l.why) && ok;
    ok = Resolve(library, "Mix_Volume", m.Volume, l.why) && ok;
    l.ok = ok;
    return l;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string& why) {
    static const Loaded loaded = LoadOnce();  // thread-safe, once per process
    why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace platform
