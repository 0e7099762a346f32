/*
 * Checks word wrapping to a width in characters, and the search for where a single line ends,
 * against literal inputs and results. The wrapping cases are a table run through one parameterised
 * test, while the line-end cases are direct calls.
 */
#include "ui_kit/string_extendet_methods.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  std::string expected;
};

class WordWrap : public ::testing::TestWithParam<WrapCase> {};

// Whole strings are compared, so trimming, line breaks and malformed bytes must all match exactly.
TEST_P(WordWrap, Wraps) {
  EXPECT_EQ(StringExtendetMethods::WordWrap(GetParam().text, GetParam().width), GetParam().expected);
}

// At width 8, the space after "the cat" is the eighth character, so the line may end there. At
// width 7 that space no longer fits and the break falls after "the"; the remaining "cat sat" is
// exactly 7 long and stays whole. When adding cases, note that a hex escape swallows any hex
// digits that follow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordWrap,
    ::testing::Values(WrapCase{"TwoWordsAtTheirLength", "abc def", 3, "abc\ndef"},
                      WrapCase{"ZeroWidthUnchanged", "  abc def  ", 0, "  abc def  "},
                      WrapCase{"NegativeWidthUnchanged", "abc def", -4, "abc def"},
                      WrapCase{"FitsWhole", "one two", 20, "one two"},
                      WrapCase{"BreaksBeforeTheLastFittingSpace", "the cat sat on it", 8, "the cat\nsat on\nit"},
                      // The whitespace must fit too: a word ending exactly at the width moves down.
                      WrapCase{"WordEndingAtTheWidthMovesDown", "the cat sat", 7, "the\ncat sat"},
                      WrapCase{"LongWordCutHard", "abcdefgh", 3, "abc\ndef\ngh"},
                      WrapCase{"RunsOfSpacesSkippedAfterABreak", "ab    cd", 3, "ab\ncd"},
                      WrapCase{"SpacesBeforeTheBreakDropped", "ab   cdef", 4, "ab\ncdef"},
                      WrapCase{"EmptyLinesKept", "a\n\nb", 5, "a\n\nb"},
                      WrapCase{"EachLineWrappedAlone", "aa bb\ncc dd", 2, "aa\nbb\ncc\ndd"},
                      WrapCase{"ResultTrimmed", "  lead and trail  \n", 40, "lead and trail"},
                      WrapCase{"CountsCharactersNotBytes", "h\xc3\xa9llo w\xc3\xb6rld", 5, "h\xc3\xa9llo\nw\xc3\xb6rld"},
                      // Bytes that are not UTF-8 count one character each and come back as they were.
                      WrapCase{"BadBytesKept", "\xff\xfe a\xc3", 2, "\xff\xfe\na\xc3"},
                      WrapCase{"OverlongFormKept", "a\xc0\xaf", 5, "a\xc0\xaf"},
                      WrapCase{"PastUnicodeKept", "\xf4\x90\x80\x80", 8, "\xf4\x90\x80\x80"},
                      WrapCase{"Empty", "", 5, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The result is a length counted from the start argument, not an index into the text: starting at
// 3 in "xx ab cd", the answer is 2, not 5. With two spaces, the last one that fits is at 4, and
// stepping back over both gives 3.
TEST(BreakLine, EndsAfterTheLastWordBeforeTheLastWhitespaceThatFits) {
  EXPECT_EQ(StringExtendetMethods::BreakLine(std::string("abc def"), 0, 5), 3);
  EXPECT_EQ(StringExtendetMethods::BreakLine(std::string("abc  def"), 0, 5), 3);
  EXPECT_EQ(StringExtendetMethods::BreakLine(std::string("abcdef"), 0, 4), 4);  // no whitespace: cut at max
  EXPECT_EQ(StringExtendetMethods::BreakLine(std::string("xx ab cd"), 3, 4), 2);
}

}  // namespace
