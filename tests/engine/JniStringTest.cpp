#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Jni.h"

using engine::JniHelper;

// The bridges' conversions are the codec's (Utf8Test has its cases): a
// character beyond U+FFFF crosses as one pair, a malformed byte as U+FFFD.
TEST(JniStringTest, ConversionsPairHighCodePointsAndReplaceMalformedInput) {
    EXPECT_EQ(JniHelper::utf8ToUtf16("x\xF0\x9F\x98\x80y\xFFz"), u"x\U0001F600y\uFFFDz");
    const std::u16string units = std::u16string(u"\U0001F600") + char16_t(0xDE00);
    EXPECT_EQ(JniHelper::utf16ToUtf8(units.data(), units.size()), "\xF0\x9F\x98\x80\xEF\xBF\xBD");
}
