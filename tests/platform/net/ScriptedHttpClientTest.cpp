// The HTTP client's scripted twin: answers on the next poll (never inside Get), holds while asked,
// fails with no responder or a status outside 2xx, and records every address.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/ScriptedHttpClient.h"

namespace {

using platform::HttpResult;
using platform::ScriptedHttpClient;

// One client is taken through three stages: no responder, held, then released. The first request
// must be polled before the responder is set, since its failure has to come from having none. The
// last check relies on all the earlier stages, because addresses pile up across them.
TEST(ScriptedHttpClient, AnswersOnTheNextPollFromTheResponderAndHoldsWhileAsked) {
    ScriptedHttpClient net;
    const auto offline = net.Get("http://a/offline");
    net.Poll();
    EXPECT_EQ(offline->Result(), HttpResult::Failure) << "no responder: as with no network";

    // Both other endings fail, but only the 500 leaves a status to read; nullopt stands for no
    // reply at all.
    net.SetResponder([](const std::string& url) -> std::optional<ScriptedHttpClient::Reply> {
        if (url.ends_with("/ok")) return ScriptedHttpClient::Reply{200, "ann|12"};
        if (url.ends_with("/gone")) return std::nullopt;
        return ScriptedHttpClient::Reply{500, "oops"};
    });
    net.SetHolding(true);
    const auto ok = net.Get("http://a/ok");
    const auto gone = net.Get("http://a/gone");
    const auto broken = net.Get("http://a/broken");
    net.Poll();
    EXPECT_FALSE(ok->IsDone());
    // Three, not four: the offline request was already finished by the first poll.
    EXPECT_EQ(net.InFlight(), 3u);
    net.SetHolding(false);
    net.Poll();
    EXPECT_EQ(ok->Result(), HttpResult::Success);
    EXPECT_EQ(ok->Body(), "ann|12");
    EXPECT_EQ(gone->Result(), HttpResult::Failure);
    EXPECT_EQ(broken->Result(), HttpResult::Failure);
    EXPECT_EQ(broken->Status(), 500);
    EXPECT_TRUE(broken->Body().empty()) << "a failed request keeps no body";
    EXPECT_EQ(net.InFlight(), 0u);
    EXPECT_EQ(net.Requests(), (std::vector<std::string>{"http://a/offline", "http://a/ok", "http://a/gone", "http://a/broken"}));
}

}  // namespace
