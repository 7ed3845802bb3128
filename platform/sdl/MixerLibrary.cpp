// Loading SDL2_mixer with SDL's own shared-object calls: its sixteen dependencies (decoders, a synthesiser
// and their own) are mapped only when the sound device opens, on the sound worker.
#include "platform/sdl/MixerLibrary.h"

#include <SDL.h>

#include <mutex>

#include "platform/os/LoadedLibrary.h"

namespace platform {

namespace {

// Opens the sound mixer's shared library and looks its functions up by name while the program
// runs. Get runs LoadOnce on its first call and keeps the result for every later one; the table is
// handed out only if each lookup succeeded. Callers go through the returned function pointers and
// take nullptr to mean that there is no sound.
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

using Loaded = LoadedLibrary<MixerLibrary>;

Loaded LoadOnce() {
    Loaded l;
    void* library = SDL_LoadObject(kLibrary);  // kept for the process: chunks and the device live on it
    if (!library) {
        // The error text is copied into the string at once, because SDL reuses its error buffer on
        // later calls.
        l.why = std::string("cannot load ") + kLibrary + ": " + SDL_GetError();
        return l;
    }
    MixerLibrary& m = l.functions;
    bool ok = true;
    // Take stands to the left of && so that one failed lookup does not stop the ones after it.
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_OpenAudio", m.OpenAudio) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_CloseAudio", m.CloseAudio) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_QuerySpec", m.QuerySpec) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_AllocateChannels", m.AllocateChannels) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_ReserveChannels", m.ReserveChannels) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_GroupChannels", m.GroupChannels) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_GroupOldest", m.GroupOldest) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_QuickLoad_RAW", m.QuickLoad_RAW) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_FreeChunk", m.FreeChunk) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_PlayChannelTimed", m.PlayChannelTimed) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_HaltChannel", m.HaltChannel) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_Pause", m.Pause) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_Resume", m.Resume) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_Playing", m.Playing) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_Volume", m.Volume) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_RegisterEffect", m.RegisterEffect) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_UnregisterEffect", m.UnregisterEffect) && ok;
    ok = l.Take(SDL_LoadFunction, library, kLibrary, "Mix_SetPostMix", m.SetPostMix) && ok;
    l.ok = ok;
    return l;
}

}  // namespace

// A failure is kept as well: later calls return nullptr with the same reason and do not try again.
// The caller's why is overwritten on each call, whether or not the load succeeded.
const MixerLibrary* MixerLibrary::Get(std::string& why) {
    static const Loaded loaded = LoadOnce();  // thread-safe, once per process
    why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace platform
