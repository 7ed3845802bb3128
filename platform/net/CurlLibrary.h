// libcurl's entry points, loaded when the first online request is made, so its libraries stay off start-up.
#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// The curl functions the HTTP client calls, resolved from the shared library at run time.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;

    // The library, loaded and initialised on the first call and kept for the process; nullptr when it
    // cannot be loaded or started, with the reason in `why`.
    static const CurlLibrary* Get(std::string& why);
};

}  // namespace platform
