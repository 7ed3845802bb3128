// Loading libcurl with dlopen: it brings some thirty libraries (TLS, Kerberos, LDAP, SSH ...) whose mapping
// and relocation cost every start several MB of resident memory, while most runs never go online.
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    CurlLibrary functions;
    bool ok = false;
    std::string why;
};

template <class F>
bool Resolve(void* library, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out && why.empty()) why = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

Loaded LoadOnce() {
    Loaded l;
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // kept for the process: handles live on it
    if (!library) {
        const char* error = dlerror();
        l.why = std::string("cannot load ") + kLibrary + ": " + (error ? error : "unknown error");
        return l;
    }
    CurlLibrary& c = l.functions;
    bool ok = true;
    ok = Resolve(library, "curl_global_init", c.global_init, l.why) && ok;
    ok = Resolve(library, "curl_multi_init", c.multi_init, l.why) && ok;
    ok = Resolve(library, "curl_multi_cleanup", c.multi_cleanup, l.why) && ok;
    ok = Resolve(library, "curl_multi_add_handle", c.multi_add_handle, l.why) && ok;
    ok = Resolve(library, "curl_multi_remove_handle", c.multi_remove_handle, l.why) && ok;
    ok = Resolve(library, "curl_multi_perform", c.multi_perform, l.why) && ok;
    ok = Resolve(library, "curl_multi_poll", c.multi_poll, l.why) && ok;
    ok = Resolve(library, "curl_multi_info_read", c.multi_info_read, l.why) && ok;
    ok = Resolve(library, "curl_easy_init", c.easy_init, l.why) && ok;
    ok = Resolve(library, "curl_easy_cleanup", c.easy_cleanup, l.why) && ok;
    ok = Resolve(library, "curl_easy_setopt", c.easy_setopt, l.why) && ok;
    ok = Resolve(library, "curl_easy_getinfo", c.easy_getinfo, l.why) && ok;
    if (ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.why = "libcurl does not start";
        ok = false;
    }
    l.ok = ok;
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = LoadOnce(); });
    why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace platform
