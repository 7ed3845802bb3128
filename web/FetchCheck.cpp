// The page's HTTP client against the check's local server: prints each request's outcome for web/check.py.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "platform/web/FetchHttpClient.h"

namespace {

// The server's routes web/check.py knows the answers to; "refused" goes to a port nobody listens on.
const char* const kNames[] = {"ok", "empty", "cap", "over", "500", "404", "hang", "refused"};

struct Check {
    std::unique_ptr<platform::FetchHttpClient> client;
    std::vector<std::pair<std::string, std::shared_ptr<platform::HttpRequest>>> requests;
    int frames = 0;
};

Check g_check;

const char* ResultName(platform::HttpResult r) {
    return r == platform::HttpResult::Success ? "success" : r == platform::HttpResult::Failure ? "failure" : "pending";
}

void Frame() {
    ++g_check.frames;
    g_check.client->Poll();
    for (const auto& [name, request] : g_check.requests)
        if (!request->IsDone()) return;
    for (const auto& [name, request] : g_check.requests) {
        const std::string& body = request->Body();
        // The bodies the server sends are all one letter repeated: a body read whole holds only that.
        const bool intact = body.find_first_not_of('k') == std::string::npos;
        std::printf("fetch {\"name\": \"%s\", \"result\": \"%s\", \"status\": %ld, \"bytes\": %zu, \"intact\": %s}\n",
                    name.c_str(), ResultName(request->Result()), request->Status(), body.size(),
                    intact ? "true" : "false");
    }
    std::printf("fetch check done, in flight %zu\n", g_check.client->InFlight());
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    // A short limit, so the route that never answers fails quickly; the body cap is the default one.
    g_check.client = std::make_unique<platform::FetchHttpClient>(platform::FetchHttpClient::Options{.timeoutSeconds = 1.0});
    const std::string origin = emscripten_run_script_string("location.origin");
    bool doneInsideGet = false;
    for (const char* name : kNames) {
        const std::string url = std::string(name) == "refused" ? "http://127.0.0.1:9/" : origin + "/fetch/" + name;
        auto request = g_check.client->Get(url);
        doneInsideGet = doneInsideGet || request->IsDone();
        g_check.requests.emplace_back(name, std::move(request));
    }
    std::printf("fetch started %zu in flight, done inside get: %s\n", g_check.client->InFlight(),
                doneInsideGet ? "yes" : "no");
    emscripten_set_main_loop(&Frame, 0, 0);
    return 0;
}
