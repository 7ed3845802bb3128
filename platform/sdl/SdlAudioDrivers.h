// Which of SDL's sound drivers are tried and in what order, and the sound libraries' own noise kept quiet.
#pragma once

#include <string>
#include <vector>

namespace platform {

// SDL asks the drivers in its built-in order and stays with the first that starts, even when that one then
// finds no device; asking the sound servers first gets a desktop its mixer instead of raw ALSA.
class SdlAudioDrivers {
public:
    // The drivers to try, comma-separated: "pulseaudio" and "pipewire" first (those of them SDL has), then
    // the rest of `available` (SDL's compiled-in list) in SDL's order, without the ones that never reach a
    // speaker ("disk" writes a file, "dummy" discards).
    static std::string PreferredOrder(const std::vector<std::string>& available);
    // Sets SDL's driver list to PreferredOrder unless the user chose drivers through SDL_AUDIODRIVER. Call on
    // the thread that starts SDL, before any sound device opens: SDL's hints are not thread-safe.
    static void PreferSoundServers();
    // Drops alsa-lib's own error lines (it prints them to stderr while SDL probes a device) for the rest of
    // the process; whether a device opened, and why not, still comes back through SDL.
    static void QuietLibraries();
};

}  // namespace platform
