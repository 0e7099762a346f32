/*
 * Checks HexByte, which reads two digits at an offset or gives -1, and ParseHexColor, which turns
 * six or eight digits into a colour of floats.
 */
#include "engine/hex.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(HexByte, ReadsTwoDigitsOfEitherCase) {
  EXPECT_EQ(HexByte("00", 0), 0);
  EXPECT_EQ(HexByte("fF", 0), 255);
  EXPECT_EQ(HexByte("x7a", 1), 0x7a);
  EXPECT_EQ(HexByte("7g", 0), -1);
  EXPECT_EQ(HexByte("g7", 0), -1);
  EXPECT_EQ(HexByte("abc", 2), -1) << "one digit left";
  EXPECT_EQ(HexByte("", 0), -1);
}

TEST(ParseHexColor, TakesSixOrEightDigits) {
  EXPECT_EQ(ParseHexColor("ff0000"), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  // Each pair is divided by 255, so 80 becomes 128 / 255.
  EXPECT_EQ(ParseHexColor("00FF0080"), glm::vec4(0.0f, 1.0f, 0.0f, 128 / 255.0f));
  for (const char* bad : {"", "fff", "ff000", "ff00000", "ff0000800", "gg0000", "#ff0000", "ff 000"})
    EXPECT_FALSE(ParseHexColor(bad)) << bad;
}

}  // namespace
