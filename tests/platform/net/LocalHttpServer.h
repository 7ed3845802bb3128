// A real HTTP server on 127.0.0.1 inside the test binary: records each request's raw target and
// answers it with the handler the test gives, including the faulty ones (stalls, trickles, floods).
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kxnet {

// How the server answers one request.
enum class Behaviour { Reply, NeverAnswer, ByteASecond, HugeWithLength, HugeChunked };

class LocalHttpServer {
public:
    // Plain HTTP; with a certificate and key file, HTTPS.
    explicit LocalHttpServer(const std::string& certFile = {}, const std::string& keyFile = {})
        : scheme_(certFile.empty() ? "http" : "https") {
        if (certFile.empty())
            server_ = std::make_unique<httplib::Server>();
        else
            server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
        server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop before the loop runs would be missed and the join would never return.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http(s)://127.0.0.1:PORT".
    std::string Address() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    // Every request's target as sent (path and query, still escaped), in arrival order.
    std::vector<std::string> Targets() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return targets_;
    }

    // Answers every later request this way (status and body for Reply; `location` for a redirect).
    void Answer(Behaviour how, int status = 200, std::string body = {}, std::string location = {}) {
        std::lock_guard<std::mutex> lock(mutex_);
        how_ = how;
        status_ = status;
        body_ = std::move(body);
        location_ = std::move(location);
    }

    // 100 MB: far above any body cap, never held in memory here.
    static constexpr std::size_t kHugeBytes = std::size_t{100} * 1000 * 1000;

private:
    void Serve(const httplib::Request& req, httplib::Response& res) {
        Behaviour how;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            targets_.push_back(req.target);
            how = how_;
            res.status = status_;
            // A body set here would be sent in place of any stream below.
            if (how == Behaviour::Reply) res.set_content(body_, "text/plain");
            if (!location_.empty()) res.set_header("Location", location_);
        }
        switch (how) {
            case Behaviour::Reply:
                return;
            case Behaviour::NeverAnswer:
                while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return;
            case Behaviour::ByteASecond:
                res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
                    if (!sink.write("x", 1)) return false;
                    for (int i = 0; i < 200 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    return !stopping_.load();
                });
                return;
            case Behaviour::HugeWithLength:
                res.set_content_provider(kHugeBytes, "text/plain",
                                         [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                             return Flood(offset, length, sink);
                                         });
                return;
            case Behaviour::HugeChunked:
                res.set_chunked_content_provider("text/plain", [this](std::size_t offset, httplib::DataSink& sink) {
                    if (offset >= kHugeBytes) {
                        sink.done();
                        return true;
                    }
                    return Flood(offset, kHugeBytes - offset, sink);
                });
                return;
        }
    }
    // One 64 KiB slice of the flood from a buffer reused for every slice.
    bool Flood(std::size_t, std::size_t length, httplib::DataSink& sink) {
        static const std::string slice(64 * 1024, 'x');
        return !stopping_ && sink.write(slice.data(), std::min(length, slice.size()));
    }

    std::string scheme_;
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    Behaviour how_ = Behaviour::Reply;
    int status_ = 200;
    std::string body_;
    std::string location_;
};

// A port on 127.0.0.1 that is bound but never listens, so a connection to it is refused.
class RefusingPort {
public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    // "http://127.0.0.1:PORT".
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace kxnet
