// Events: subscription order, re-entrancy and removal during a raise.
#include <gtest/gtest.h>

#include "platform/scene/Event.h"

using namespace platform;

namespace {

TEST(Events, HandlersRunInSubscriptionOrderAndSurviveChangesDuringARaise) {
    Event<int> e;
    std::vector<std::string> log;
    EventToken second;
    EventToken first = e.Subscribe([&](int v) {
        log.push_back("first " + std::to_string(v));
        e.Unsubscribe(second);                             // removed before its turn: not called
        e.Subscribe([&](int) { log.push_back("late"); });  // added during the raise: next raise only
        if (v == 1) e.Raise(2);                            // re-entrant
    });
    second = e.Subscribe([&](int v) { log.push_back("second " + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "first 2", "late"}))
        << "the nested raise sees the handler added before it";
    log.clear();
    e.Unsubscribe(first);
    e.Raise(3);
    EXPECT_EQ(log, (std::vector<std::string>{"late", "late"}));
    EXPECT_EQ(e.Count(), 2u);
}

}  // namespace
