// The progress facade: one installed store, or a private memory store when none is.
#include "platform/store/PlayerPrefs.h"

#include "platform/store/MemoryProgressStore.h"

namespace platform {
namespace {

// Returns a reference to the pointer itself so that Install can assign through it. A local static
// is set up on first use, so calls made during static initialisation work too.
IProgressStore*& Installed() {
    static IProgressStore* installed = nullptr;
    return installed;
}

IProgressStore& Fallback() {
    // Built on the first call that finds no store installed, then kept until exit. Its values are
    // not copied into a store installed later, but they show again after Install(nullptr).
    static MemoryProgressStore fallback;
    return fallback;
}

}  // namespace

void PlayerPrefs::Install(IProgressStore* store) { Installed() = store; }

IProgressStore& PlayerPrefs::Store() {
    IProgressStore* store = Installed();
    return store != nullptr ? *store : Fallback();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void PlayerPrefs::ReadString(std::string_view key, std::string& out, std::string_view defaultValue) {
    Store().ReadString(key, out, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

// With no store installed this is the memory store's Flush, which returns true although nothing
// outlives the process.
bool PlayerPrefs::Save() { return Store().Flush(); }

}  // namespace platform
