// emscripten_fetch behind the page's HTTP client: the browser's callbacks note outcomes, Poll hands them out.
#include "platform/web/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// One request: the browser's fetch, the request it finishes, and the outcome once the browser gave it.
struct Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<HttpRequest> request;
    std::size_t cap = 0;
    bool ended = false;
    bool ignore = false;  // set while the client aborts it: the abort's own error call changes nothing
    HttpResult result = HttpResult::Failure;
    long status = 0;
    std::string body;
};

void Succeeded(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->ignore || t->ended) return;
    t->ended = true;
    t->status = fetch->status;
    const auto bytes = static_cast<std::size_t>(fetch->numBytes);
    // The browser gathers the whole body; one above the cap is dropped and fails the request.
    if (bytes > t->cap) return;
    t->result = HttpResult::Success;
    t->body.assign(fetch->data, bytes);
}

void Failed(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t->ignore || t->ended) return;
    t->ended = true;
    t->status = fetch->status;
}

}  // namespace

struct FetchHttpClient::Impl {
    Options options;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

FetchHttpClient::FetchHttpClient() : FetchHttpClient(Options{}) {}

FetchHttpClient::FetchHttpClient(Options options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }

FetchHttpClient::~FetchHttpClient() {
    for (const auto& t : impl_->transfers) {
        if (t->ended) {
            t->request->Finish(t->result, t->status, std::move(t->body));
        } else {
            t->request->Finish(HttpResult::Failure, 0, {});
        }
        t->ignore = true;
        if (t->fetch) emscripten_fetch_close(t->fetch);
    }
}

std::shared_ptr<HttpRequest> FetchHttpClient::Get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = impl_->options.maxBodyBytes;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    const double ms = std::ceil(impl_->options.timeoutSeconds * 1000.0);
    attr.timeoutMSecs = static_cast<unsigned long>(std::clamp(ms, 1.0, 4.0e9));
    attr.onsuccess = &Succeeded;
    attr.onerror = &Failed;
    attr.userData = t.get();
    // A request the browser refuses on the spot ends through Failed; it too finishes in the next Poll.
    t->fetch = emscripten_fetch(&attr, request->Url().c_str());
    if (!t->fetch) t->ended = true;
    impl_->transfers.push_back(std::move(t));
    return request;
}

void FetchHttpClient::Poll() {
    auto& transfers = impl_->transfers;
    // Ended transfers leave the list first; each closes its browser fetch and finishes its request.
    std::vector<std::unique_ptr<Transfer>> ended;
    for (auto& t : transfers)
        if (t->ended) ended.push_back(std::move(t));
    std::erase(transfers, nullptr);
    for (const auto& t : ended) {
        t->ignore = true;
        if (t->fetch) emscripten_fetch_close(t->fetch);
        t->request->Finish(t->result, t->status, std::move(t->body));
    }
}

std::size_t FetchHttpClient::InFlight() const { return impl_->transfers.size(); }

}  // namespace platform
