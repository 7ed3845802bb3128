// SDL's sound driver order and alsa-lib's error handler.
#include "platform/sdl/SdlAudioDrivers.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace platform {

namespace {

// alsa-lib's error handler; SDL loads the same libasound, so this one is what it reports through.
void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// Two passes build the order, so {"alsa", "disk", "pipewire"} gives "pipewire,alsa"; the result is
// empty when only skipped drivers are available.
std::string SdlAudioDrivers::PreferredOrder(const std::vector<std::string>& available) {
    constexpr std::array<const char*, 2> kServersFirst = {"pulseaudio", "pipewire"};
    constexpr std::array<const char*, 2> kNoSpeaker = {"disk", "dummy"};
    std::vector<std::string> order;
    // Walking this array rather than `available` keeps pulseaudio ahead of pipewire however SDL
    // lists them.
    for (const char* server : kServersFirst)
        if (std::find(available.begin(), available.end(), server) != available.end()) order.emplace_back(server);
    for (const std::string& name : available) {
        const bool silent = std::find(kNoSpeaker.begin(), kNoSpeaker.end(), name) != kNoSpeaker.end();
        // The search through `order` keeps the servers placed above, and any repeated name, from
        // being listed twice.
        if (!silent && std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
    std::string list;
    for (const std::string& name : order) list += (list.empty() ? "" : ",") + name;
    return list;
}

void SdlAudioDrivers::PreferSoundServers() {
    const char* asked = SDL_getenv("SDL_AUDIODRIVER");
    if (asked && *asked) return;
    std::vector<std::string> available;
    // SDL answers these from its compiled-in table, so they work before its audio subsystem
    // starts.
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) available.emplace_back(SDL_GetAudioDriver(i));
    // SDL copies the hint's value, so the temporary string need not outlive this call.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, PreferredOrder(available).c_str());
}

void SdlAudioDrivers::QuietLibraries() {
    static std::once_flag once;
    // The handler is global to the process, and passing null would restore alsa-lib's printing
    // one, hence an empty function.
    std::call_once(once, [] { snd_lib_error_set_handler(DropAlsaError); });
}

}  // namespace platform
