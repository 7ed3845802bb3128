// The font lookup finds a scalable font file that exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/FontLocator.h"

TEST(FontLocator, FindsAnExistingFontFile) {
    const std::string path = platform::FontLocator::FindBoldSans();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}
