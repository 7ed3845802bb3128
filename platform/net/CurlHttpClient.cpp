// libcurl's multi interface behind the HTTP client: non-blocking transfers polled once a frame.
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include "platform/net/CurlLibrary.h"

#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// One transfer: the easy handle, the request it finishes and the body gathered so far.
struct Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    std::string body;
    std::size_t cap = 0;
    bool overCap = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + bytes > t->cap) {
        // Returning less than given aborts the transfer; the request then fails.
        t->overCap = true;
        return 0;
    }
    t->body.append(data, bytes);
    return bytes;
}

}  // namespace

struct CurlHttpClient::Impl {
    Options options;
    // Loaded with the first request, so a run that never goes online never maps libcurl.
    const CurlLibrary* curl = nullptr;
    bool started = false;
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
    // Requests that could not even start; they fail on the next poll, never inside Get.
    std::vector<std::shared_ptr<HttpRequest>> refused;

    // Loads libcurl and opens the multi handle on the first request; false (said once) when it cannot.
    bool Open() {
        if (started) return multi != nullptr;
        started = true;
        std::string why;
        curl = CurlLibrary::Get(why);
        if (curl) multi = curl->multi_init();
        if (!multi)
            std::fprintf(stderr, "kombrix: the HTTP client could not start%s%s; online requests will fail\n",
                         why.empty() ? "" : ": ", why.c_str());
        return multi != nullptr;
    }

    bool Start(Transfer& t) {
        CURL* e = curl->easy_init();
        if (!e) return false;
        t.easy = e;
        const long timeoutMs = static_cast<long>(options.timeoutSeconds * 1000.0);
        bool ok = curl->easy_setopt(e, CURLOPT_URL, t.request->Url().c_str()) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 1L) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok = ok &&
             curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes)) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody) == CURLE_OK;
        ok = ok && curl->easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK;
        ok = ok && curl->multi_add_handle(multi, e) == CURLM_OK;
        if (!ok) {
            curl->easy_cleanup(e);
            t.easy = nullptr;
        }
        return ok;
    }

    void Finish(Transfer& t, CURLcode code) {
        long status = 0;
        curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        const bool ok = code == CURLE_OK && !t.overCap && status >= 200 && status < 300;
        t.request->Finish(ok ? HttpResult::Success : HttpResult::Failure, status, std::move(t.body));
    }

    void Remove(CURL* easy) {
        curl->multi_remove_handle(multi, easy);
        curl->easy_cleanup(easy);
        transfers.erase(easy);
    }

    void Poll() {
        for (const auto& r : refused) r->Finish(HttpResult::Failure, 0, {});
        refused.clear();
        if (!multi || transfers.empty()) return;
        int running = 0;
        curl->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = transfers.find(msg->easy_handle);
            if (it == transfers.end()) continue;
            Finish(*it->second, msg->data.result);
            Remove(msg->easy_handle);
        }
    }
};

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : impl_(std::make_unique<Impl>()) { impl_->options = options; }

CurlHttpClient::~CurlHttpClient() {
    if (impl_->multi) {
        // A write sent as the game quits still gets its chance, within the grace and its own limit.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(impl_->options.quitGraceSeconds);
        while (!impl_->transfers.empty() && std::chrono::steady_clock::now() < deadline) {
            impl_->curl->multi_poll(impl_->multi, nullptr, 0, 50, nullptr);
            impl_->Poll();
        }
        while (!impl_->transfers.empty()) {
            Transfer& t = *impl_->transfers.begin()->second;
            t.request->Finish(HttpResult::Failure, 0, {});
            impl_->Remove(t.easy);
        }
        impl_->curl->multi_cleanup(impl_->multi);
    }
    for (const auto& r : impl_->refused) r->Finish(HttpResult::Failure, 0, {});
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(const std::string& url) {
    auto request = std::make_shared<HttpRequest>(url);
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->cap = impl_->options.maxBodyBytes;
    if (!impl_->Open() || !impl_->Start(*t)) {
        impl_->refused.push_back(request);
        return request;
    }
    CURL* easy = t->easy;
    impl_->transfers.emplace(easy, std::move(t));
    return request;
}

void CurlHttpClient::Poll() { impl_->Poll(); }

std::size_t CurlHttpClient::InFlight() const { return impl_->transfers.size() + impl_->refused.size(); }

}  // namespace platform
