// Loading libcurl with dlopen: it brings some thirty libraries (TLS, Kerberos, LDAP, SSH ...) whose mapping
// and relocation cost every start several MB of resident memory, while most runs never go online.
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include "platform/os/LoadedLibrary.h"

namespace platform {

namespace {

constexpr const char* kLibrary = "libcurl.so.4";

using Loaded = LoadedLibrary<CurlLibrary>;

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
    ok = l.Take(dlsym, library, kLibrary, "curl_global_init", c.global_init) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_init", c.multi_init) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_cleanup", c.multi_cleanup) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_add_handle", c.multi_add_handle) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_remove_handle", c.multi_remove_handle) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_perform", c.multi_perform) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_poll", c.multi_poll) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_multi_info_read", c.multi_info_read) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_easy_init", c.easy_init) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_easy_cleanup", c.easy_cleanup) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_easy_setopt", c.easy_setopt) && ok;
    ok = l.Take(dlsym, library, kLibrary, "curl_easy_getinfo", c.easy_getinfo) && ok;
    if (ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.why = "libcurl does not start";
        ok = false;
    }
    l.ok = ok;
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& why) {
    static const Loaded loaded = LoadOnce();  // thread-safe, once per process
    why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace platform
