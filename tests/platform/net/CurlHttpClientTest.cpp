// The libcurl client against a real local server: what succeeds, every fault ending as a failure,
// several requests in flight, a frame loop that never waits, and the grace given at quit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "platform/net/HttpSystem.h"
#include "platform/scene/Engine.h"
#include "tests/platform/ScratchDir.h"
#include "tests/platform/net/LocalHttpServer.h"

namespace {

using kxnet::Behaviour;
using platform::CurlHttpClient;
using platform::HttpRequest;
using platform::HttpResult;

// Faults must end within the short limit; the quit grace is off so a stalled request never holds a test.
CurlHttpClient::Options ShortLimits() {
    CurlHttpClient::Options o;
    // Each test that waits for a fault waits about this long, so it is kept short.
    o.timeoutSeconds = 0.5;
    o.quitGraceSeconds = 0.0;
    return o;
}

// Polls until the request ends (bounded well past the limit), as the frame loop would.
void PollUntilDone(CurlHttpClient& client, const HttpRequest& request) {
    // The loop sleeps for at least 10 s in total before giving up, against a limit of 0.5 s. It
    // returns quietly either way, so callers must check the request afterwards. Requests move on
    // only through Poll, so sleeping alone would not end one.
    for (int i = 0; i < 5000 && !request.IsDone(); ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct ReplyCase {
    const char* name;
    Behaviour how;
    // The server sets this status for every behaviour, so the stalls and floods carry a 200 and
    // cannot fail because of their status.
    int status;
    // Only the Reply behaviour sends this body; the others make their own or send none.
    std::size_t bodyBytes;
    HttpResult result;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its output
// instead of the struct's raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class CurlReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(CurlReplies, EndAsSuccessOnlyFor2xxWithABodyWithinTheCap) {
    const ReplyCase& c = GetParam();
    kxnet::LocalHttpServer server;
    // The answer is set before the request is made, because the server uses whatever is set when a
    // request arrives.
    server.Answer(c.how, c.status, std::string(c.bodyBytes, 'b'));
    CurlHttpClient client(ShortLimits());
    const auto request = client.Get(server.Address() + "/lb/x/pipe");
    EXPECT_FALSE(request->IsDone()) << "a request never finishes inside the call";
    PollUntilDone(client, *request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), c.result);
    // Checked for failures as well: a 100 MB flood must not leave more than 1 MiB behind in the
    // request.
    EXPECT_LE(request->Body().size(), std::size_t{1} << 20) << "memory stays bounded by the cap";
    // The body is compared only on success; what a failed request keeps of it is left open apart
    // from its size.
    if (c.result == HttpResult::Success) {
        EXPECT_EQ(request->Body(), std::string(c.bodyBytes, 'b'));
    }
    // A request leaves the client's count when it ends, whether it succeeded or failed.
    EXPECT_EQ(client.InFlight(), 0u);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The cap is inclusive: 1048576 bytes pass and 1048577 fail. One flood announces its length and
// the other is chunked without one, so the cap cannot rest on the Content-Length header alone.
INSTANTIATE_TEST_SUITE_P(
    Http, CurlReplies,
    ::testing::Values(ReplyCase{"Ok", Behaviour::Reply, 200, 12, HttpResult::Success},
                      ReplyCase{"NoContent", Behaviour::Reply, 204, 0, HttpResult::Success},
                      ReplyCase{"BodyOfExactlyTheCap", Behaviour::Reply, 200, kMiB, HttpResult::Success},
                      ReplyCase{"BodyOneByteOverTheCap", Behaviour::Reply, 200, kMiB + 1, HttpResult::Failure},
                      ReplyCase{"RedirectIsNotFollowed", Behaviour::Reply, 302, 3, HttpResult::Failure},
                      ReplyCase{"NotFound", Behaviour::Reply, 404, 3, HttpResult::Failure},
                      ReplyCase{"ServerError", Behaviour::Reply, 500, 3, HttpResult::Failure},
                      ReplyCase{"NeverAnswers", Behaviour::NeverAnswer, 200, 0, HttpResult::Failure},
                      ReplyCase{"OneByteASecond", Behaviour::ByteASecond, 200, 0, HttpResult::Failure},
                      ReplyCase{"HundredMegabytesWithLength", Behaviour::HugeWithLength, 200, 0, HttpResult::Failure},
                      ReplyCase{"HundredMegabytesChunked", Behaviour::HugeChunked, 200, 0, HttpResult::Failure}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CurlHttpClient, ARedirectToAWorkingAddressIsNotFollowed) {
    kxnet::LocalHttpServer target;
    target.Answer(Behaviour::Reply, 200, "ann|12");
    kxnet::LocalHttpServer moved;
    // The redirect points at a server that would answer 200, so a client that followed it would
    // end in Success.
    moved.Answer(Behaviour::Reply, 301, "", target.Address() + "/lb/x/pipe");
    CurlHttpClient client(ShortLimits());
    const auto request = client.Get(moved.Address() + "/lb/x/pipe");
    PollUntilDone(client, *request);
    EXPECT_EQ(request->Result(), HttpResult::Failure);
    // The status is kept on a failed request, so a caller can still tell a redirect from a
    // connection that never worked.
    EXPECT_EQ(request->Status(), 301);
    // The target's own record shows that no request reached it, which the failure by itself would
    // not prove.
    EXPECT_TRUE(target.Targets().empty());
}

TEST(CurlHttpClient, AnHttpsServerWhoseCertificateNoAuthoritySignedFails) {
    platform::store_test::ScratchDir dir;
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    // Self-signed for the very address asked for: only the missing trust can fail it.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
        key + "' -out '" + cert + "' 2>/dev/null";
    // The test needs the openssl command and a POSIX shell; without the two files the server below
    // could not speak HTTPS, so it stops here.
    ASSERT_EQ(std::system(make.c_str()), 0);
    // Passing a certificate switches the server to HTTPS, and Address() then starts with https.
    kxnet::LocalHttpServer server(cert, key);
    server.Answer(Behaviour::Reply, 200, "ann|12");
    CurlHttpClient client(ShortLimits());
    const auto request = client.Get(server.Address() + "/lb/x/pipe");
    PollUntilDone(client, *request);
    EXPECT_EQ(request->Result(), HttpResult::Failure);
    // The server has a body ready, but none of it may be handed over when the certificate is
    // refused.
    EXPECT_TRUE(request->Body().empty());
}

TEST(CurlHttpClient, ARefusedConnectionAndANonHttpAddressFailOnALaterPoll) {
    // This object holds its port for the whole loop, so no other program can start listening there
    // in the meantime.
    kxnet::RefusingPort refusing;
    // One client serves every address in turn, so a failed request must leave it able to take the
    // next.
    CurlHttpClient client(ShortLimits());
    for (const std::string& url :
         {refusing.Address() + "/lb/x/pipe", std::string("ftp://127.0.0.1/lb"), std::string("")}) {
        const auto request = client.Get(url);
        // Even an address that can be rejected at once is reported only by a later Poll, so
        // callers handle every failure in the same way.
        EXPECT_FALSE(request->IsDone()) << url;
        PollUntilDone(client, *request);
        EXPECT_EQ(request->Result(), HttpResult::Failure) << url;
    }
}

TEST(CurlHttpClient, SeveralRequestsAreInFlightAndAStalledOneHoldsUpNoOther) {
    kxnet::LocalHttpServer stalled;
    stalled.Answer(Behaviour::NeverAnswer);
    kxnet::LocalHttpServer quick;
    quick.Answer(Behaviour::Reply, 200, "ann|12");
    CurlHttpClient::Options o = ShortLimits();
    o.timeoutSeconds = 30.0;  // the stalled request outlives the test
    // Declared after both servers, the client is destroyed before them. The grace of 0 from
    // ShortLimits lets it drop the stalled request without waiting.
    CurlHttpClient client(o);
    const auto slow = client.Get(stalled.Address() + "/a");
    const auto first = client.Get(quick.Address() + "/b");
    const auto second = client.Get(quick.Address() + "/c");
    // Requests count from the moment Get returns, before any Poll.
    EXPECT_EQ(client.InFlight(), 3u);
    // Each Poll moves all requests on, so the second may already be done when its own loop starts.
    PollUntilDone(client, *first);
    PollUntilDone(client, *second);
    EXPECT_EQ(first->Body(), "ann|12");
    EXPECT_EQ(second->Result(), HttpResult::Success);
    EXPECT_FALSE(slow->IsDone());
    EXPECT_EQ(client.InFlight(), 1u);
}

TEST(CurlHttpClient, TheFrameLoopTicksOnWhileAStalledServerHoldsTheRequest) {
    kxnet::LocalHttpServer stalled;
    stalled.Answer(Behaviour::NeverAnswer);
    platform::Engine engine;
    CurlHttpClient::Options o;  // the default 15 s limit: were a tick to wait for it, it would end the request
    o.quitGraceSeconds = 0.0;
    // The backend is installed before the first Get, so the request below goes through libcurl.
    // The engine's HttpSystem takes ownership of the client.
    platform::HttpSystem::Of(engine).InstallBackend(std::make_unique<CurlHttpClient>(o));
    const auto request = platform::HttpSystem::Of(engine).Get(stalled.Address() + "/lb/x/pipe");
    // The ticks are given their time and do not sleep, so 2 s of game time pass in far less real
    // time, well inside the request's limit.
    for (int i = 0; i < 120; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(engine.FrameCount(), 120);
    EXPECT_FALSE(request->IsDone());
}

// Whether libcurl is mapped into this process (each test runs in a process of its own).
bool CurlMapped() {
    // Linux lists the files mapped into the process here. The list is read afresh on each call, so
    // the answer follows a library loaded while the test runs.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos) return true;
    return false;
}

TEST(CurlHttpClient, LibcurlIsMappedOnlyWhenTheFirstRequestIsMade) {
    // A test binary linked directly against libcurl would have it mapped from the start and fail
    // here, so the client has to load it at run time.
    ASSERT_FALSE(CurlMapped()) << "nothing before the client may bring libcurl in";
    kxnet::LocalHttpServer server;
    server.Answer(Behaviour::Reply, 200, "ok");
    CurlHttpClient client(ShortLimits());
    client.Poll();  // a client polled by every frame but never asked: a run that stays offline
    EXPECT_FALSE(CurlMapped());
    const auto request = client.Get(server.Address() + "/lb/x/pipe");
    // The library is in place by the time Get returns, not at some later Poll.
    EXPECT_TRUE(CurlMapped());
    PollUntilDone(client, *request);
    EXPECT_EQ(request->Result(), HttpResult::Success);
}

TEST(CurlHttpClient, RequestsInFlightAtQuitGetTheGraceToFinishAndStalledOnesThenFail) {
    kxnet::LocalHttpServer quick;
    quick.Answer(Behaviour::Reply, 200, "ok");
    kxnet::LocalHttpServer stalled;
    stalled.Answer(Behaviour::NeverAnswer);
    // Both requests are held outside the block, so their results can still be read once the client
    // is gone.
    std::shared_ptr<HttpRequest> sent;
    std::shared_ptr<HttpRequest> held;
    {
        CurlHttpClient::Options o;
        // Only the grace is changed. The request limit keeps its longer default, so it is the 0.5
        // s grace that ends the stalled request.
        o.quitGraceSeconds = 0.5;
        CurlHttpClient client(o);
        sent = client.Get(quick.Address() + "/lb/p/add-pipe/ann/3");
        // The block ends without a single Poll, so the client's destructor has to carry both
        // requests to their end.
        held = client.Get(stalled.Address() + "/lb/p/add-pipe/bob/4");
    }
    EXPECT_EQ(sent->Result(), HttpResult::Success) << "sent just before quitting, never polled by a frame";
    // Exactly one target is recorded, so finishing at quit did not send the request twice.
    EXPECT_EQ(quick.Targets(), std::vector<std::string>{"/lb/p/add-pipe/ann/3"});
    // A request cut off by the end of the grace is marked as failed rather than left unfinished
    // for whoever still holds it.
    EXPECT_EQ(held->Result(), HttpResult::Failure);
}

}  // namespace
