/*
 * Checks decoding, validation and encoding of UTF-8 against fixed byte strings and against each
 * other. A table of named cases drives one parameterized test that decodes the first code point
 * and validates the whole string; the plain tests cover offsets, round trips and longer text.
 */
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct DecodeCase {
  // Becomes the suffix of the test's name, so gtest needs it unique and free of punctuation.
  const char* name;
  std::string bytes;
  char32_t value;  // when valid
  size_t length;   // 0: not UTF-8
};

class DecodeUtf8Cases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Cases, DecodesTheFirstCodePoint) {
  const DecodeCase& c = GetParam();
  const Utf8Char d = DecodeUtf8(c.bytes);
  EXPECT_EQ(d.length, c.length);
  if (c.length > 0) {
    EXPECT_EQ(d.value, c.value);
  }
  // Holds only because an entry is one code point or malformed: "ab" would be valid with length 1
  // but size 2.
  EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size());
}

// Nul gives its size because a bare literal would end at the zero byte. LastCodePoint and
// PastUnicode straddle the limit: f4 90 80 80 would be 0x110000.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeUtf8Cases,
    ::testing::Values(DecodeCase{"Ascii", "a", U'a', 1}, DecodeCase{"Nul", std::string(1, '\0'), 0, 1},
                      DecodeCase{"TwoBytes", "\xc3\xa9", U'\u00e9', 2},
                      DecodeCase{"ThreeBytes", "\xe2\x82\xac", U'\u20ac', 3},
                      DecodeCase{"FourBytes", "\xf0\x9f\x90\xa2", U'\U0001F422', 4},
                      DecodeCase{"LastCodePoint", "\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4},
                      DecodeCase{"StrayContinuation", "\x80", 0, 0}, DecodeCase{"BadLead", "\xff", 0, 0},
                      DecodeCase{"CutShort", "\xe2\x82", 0, 0},
                      DecodeCase{"ContinuationMissing", "\xc3(", 0, 0},
                      DecodeCase{"OverlongSlash", "\xc0\xaf", 0, 0},
                      DecodeCase{"OverlongThree", "\xe0\x80\xaf", 0, 0},
                      DecodeCase{"OverlongFour", "\xf0\x82\x82\xac", 0, 0},
                      DecodeCase{"Surrogate", "\xed\xa0\x80", 0, 0},
                      DecodeCase{"PastUnicode", "\xf4\x90\x80\x80", 0, 0},
                      DecodeCase{"FiveByteLead", "\xf8\x88\x80\x80\x80", 0, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DecodeUtf8, ReadsAtAnOffsetAndNothingPastTheEnd) {
  // Offsets: a is 0, the two-byte sequence 1 and 2, z 3; so 4 is the end and 9 lies beyond it.
  const std::string s = "a\xc3\xa9z";
  EXPECT_EQ(DecodeUtf8(s, 1).value, U'\u00e9');
  EXPECT_EQ(DecodeUtf8(s, 1).length, 2u);
  EXPECT_EQ(DecodeUtf8(s, 2).length, 0u) << "the middle of a sequence";
  EXPECT_EQ(DecodeUtf8(s, 4).length, 0u);
  EXPECT_EQ(DecodeUtf8(s, 9).length, 0u);
}

TEST(DecodeUtf8, ReadsBackWhatAppendWrites) {
  // Both sides of each change in encoded length, and the neighbours of the surrogate range, which
  // has no valid encoding.
  for (char32_t c : {U'\0', U'\x7f', U'\x80', U'\u07ff', U'\u0800', U'\ud7ff', U'\ue000', U'\uffff',
                     U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(c, bytes);
    const Utf8Char d = DecodeUtf8(bytes);
    EXPECT_EQ(d.value, c);
    EXPECT_EQ(d.length, bytes.size());
  }
}

TEST(IsValidUtf8, ChecksEveryCodePoint) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("h\xc3\xa9llo \xf0\x9f\x90\xa2"));
  EXPECT_FALSE(IsValidUtf8("h\xc3\xa9llo \xf0\x9f\x90"));  // cut short at the end
  EXPECT_FALSE(IsValidUtf8("ok\xed\xbf\xbfok"));
}

}  // namespace
