// The line printed for each commit of the progress file, which the crash soak reads back.
#include "app/FlushReport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <variant>

#include "platform/store/MemoryProgressStore.h"

namespace {

using platform::SqliteProgressStore;

TEST(FlushReport, ACommitIsOneCompactJsonObjectThatReadsTheSameAsTheStoreHoldingIt) {
    const SqliteProgressStore::Committed committed = {
        {"KOMBRIX_SAVED_LEVEL", 3},
        {"KOMBRIX_SAVED_USERNAME", "Pia \"P\"\n"},
        {"KOMBRIX_TOTAL_COINS", INT_MIN},
        {"not-utf8", std::string("a\xff")},
    };
    const std::string expected =
        "{\"KOMBRIX_SAVED_LEVEL\":3,\"KOMBRIX_SAVED_USERNAME\":\"Pia \\\"P\\\"\\n\","
        "\"KOMBRIX_TOTAL_COINS\":-2147483648,\"not-utf8\":\"a\xEF\xBF\xBD\"}";
    EXPECT_EQ(kombrix::ProgressJson(committed), expected);

    // The same keys and values held by a store dump to the same text, so the two compare as text.
    platform::MemoryProgressStore held;
    for (const auto& [key, value] : committed) {
        if (const int* number = std::get_if<int>(&value)) {
            held.SetInt(key, *number);
        } else {
            held.SetString(key, std::get<std::string>(value));
        }
    }
    EXPECT_EQ(kombrix::ProgressJson(held), expected);

    testing::internal::CaptureStdout();
    kombrix::PrintFlushed(committed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "flushed " + expected + "\n");
}

}  // namespace
