#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// A fresh folder per test, removed afterwards.
struct PreferencesTest : ::testing::Test {
  fs::path folder;
  fs::path file;
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '-';
    folder = fs::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    file = folder / Preferences::FileName;
  }
  void TearDown() override { fs::remove_all(folder); }
  Preferences Open() { return Preferences::Open(folder.string(), "", ""); }
};

// Texts a store must keep exactly: the file format's own characters, control bytes, a NUL,
// bytes that are not UTF-8, and text that looks like the hex escape.
std::vector<std::string> HostileTexts() {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  return {
      "",
      "plain",
      "quote\"inside",
      "back\\slash",
      "new\nline\r\n",
      "a=b;c",
      "{\"hex\":\"00\"}",
      std::string("nul\0byte", 8),
      "\xff\xfe not utf-8 \xc3",
      "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x90\xa2",
      "\xed\xa0\x80",  // an encoded surrogate: not valid UTF-8
      allBytes,
  };
}

TEST_F(PreferencesTest, EveryKindAndAnyTextRoundTripsThroughTheFile) {
  const auto texts = HostileTexts();
  const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  const std::vector<float> floats = {0.0f, -0.0f, 0.1f, -3.25e-39f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  {
    Preferences p = Open();
    for (size_t i = 0; i < texts.size(); ++i) {
      p.SetString("s" + texts[i], texts[i]);
      p.SetInt("i" + texts[i], ints[i % ints.size()]);
      p.SetFloat("f" + texts[i], floats[i % floats.size()]);
    }
    p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(p.Flush());
  }
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(p.Count(), texts.size() * 3 + 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(p.TryGetString("s" + texts[i]), texts[i]) << i;
    EXPECT_EQ(p.TryGetInt("i" + texts[i]), ints[i % ints.size()]) << i;
    auto f = p.TryGetFloat("f" + texts[i]);
    ASSERT_TRUE(f) << i;
    const float want = floats[i % floats.size()];
    EXPECT_EQ(std::memcmp(&*f, &want, sizeof want), 0) << i << ": " << *f << " vs " << want;  // bit for bit
  }
  EXPECT_TRUE(std::isnan(p.GetFloat("nan")));
}

TEST_F(PreferencesTest, KindsAreKeptApartAndASetReplacesTheKind) {
  Preferences p = Open();
  p.SetString("k", "7");
  EXPECT_EQ(p.KindOf("k"), Preferences::Kind::String);
  EXPECT_EQ(p.GetInt("k", -1), -1);
  EXPECT_EQ(p.GetFloat("k", 2.5f), 2.5f);
  EXPECT_FALSE(p.TryGetInt("k"));
  p.SetInt("k", 7);
  EXPECT_EQ(p.KindOf("k"), Preferences::Kind::Int);
  EXPECT_EQ(p.GetString("k", "none"), "none");
  EXPECT_EQ(p.GetInt("k"), 7);
  EXPECT_EQ(p.KindOf("missing"), Preferences::Kind::None);
  EXPECT_EQ(p.GetInt("missing", 3), 3);
}

TEST_F(PreferencesTest, DeleteAndHasKey) {
  Preferences p = Open();
  p.SetInt("a", 1);
  p.SetInt("b", 2);
  EXPECT_TRUE(p.HasKey("a"));
  p.DeleteKey("a");
  EXPECT_FALSE(p.HasKey("a"));
  ASSERT_TRUE(p.Flush());
  EXPECT_FALSE(Open().HasKey("a"));
  EXPECT_TRUE(Open().HasKey("b"));
  p.DeleteAll();
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().Count(), 0u);
}

TEST_F(PreferencesTest, AFreshInstallIsEmptySilentAndWritesNothingUntilFlushed) {
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_EQ(p.Count(), 0u);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(file));
  p.SetInt("a", 1);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_TRUE(p.Flush());
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(PreferencesTest, AStaleTemporaryFileFromACrashIsIgnored) {
  {
    Preferences p = Open();
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Flush());
  }
  WriteFile(file.string() + ".tmp", "{\"format\":\"prefe");  // cut off mid-write
  Preferences p = Open();
  EXPECT_EQ(p.GetInt("a"), 1);
  p.SetInt("a", 2);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().GetInt("a"), 2);
}

std::string ValidFileText() {
  Preferences p((fs::temp_directory_path() / "prefs-never-written.json").string());
  p.SetInt("level", 3);
  p.SetString("name", "Gusto");
  return p.Serialize();
}

struct CorruptCase {
  const char* name;
  std::string text;
};

class CorruptFiles : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFiles, AreSetAsideWithALogLineAndTheStoreStartsEmpty) {
  fs::create_directories(folder);
  WriteFile(file, GetParam().text);
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_EQ(p.Count(), 0u);
  EXPECT_TRUE(log.Contains("Preferences")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  const fs::path aside = file.string() + ".corrupt-1";
  EXPECT_EQ(p.SetAsidePath(), aside.string());
  EXPECT_EQ(ReadFile(aside), GetParam().text);  // kept for inspection, byte for byte
  EXPECT_FALSE(fs::exists(file));
  // The next flush writes a good file; a second bad one goes next to the first.
  p.SetInt("a", 1);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().GetInt("a"), 1);
  WriteFile(file, GetParam().text);
  EXPECT_EQ(Open().SetAsidePath(), file.string() + ".corrupt-2");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CorruptFiles,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Garbage", "\x01\x02 not json"},
                      CorruptCase{"CutOff", ValidFileText().substr(0, ValidFileText().size() / 2)},
                      CorruptCase{"OtherJson", "{\"level\": 3}"}, CorruptCase{"JsonArray", "[1, 2, 3]"},
                      CorruptCase{"NewerVersion", "{\"format\":\"preferences\",\"version\":99,\"entries\":[]}"},
                      CorruptCase{"BadEntry", "{\"format\":\"preferences\",\"version\":1,\"entries\":[[\"a\",\"int\"]]}"},
                      CorruptCase{"UnknownKind",
                                  "{\"format\":\"preferences\",\"version\":1,\"entries\":[[\"a\",\"bool\",true]]}"},
                      CorruptCase{"IntOutOfRange",
                                  "{\"format\":\"preferences\",\"version\":1,\"entries\":[[\"a\",\"int\",4294967296]]}"},
                      CorruptCase{"FloatAsText",
                                  "{\"format\":\"preferences\",\"version\":1,\"entries\":[[\"a\",\"float\",\"1.5\"]]}"},
                      CorruptCase{"BadHex",
                                  "{\"format\":\"preferences\",\"version\":1,\"entries\":[[{\"hex\":\"zz\"},\"int\",1]]}"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileIsSetAside) {
  fs::create_directories(file);
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_EQ(p.Count(), 0u);
  EXPECT_TRUE(log.Contains("cannot be read"));
  EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt-1"));
  p.SetInt("a", 1);
  EXPECT_TRUE(p.Flush());
}

TEST_F(PreferencesTest, AFailedFlushLogsAndLeavesTheOldFile) {
  {
    Preferences p = Open();
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Flush());
  }
  Preferences p = Open();
  p.SetInt("a", 2);
  // The temporary file's name taken by a folder: the write cannot start.
  fs::create_directories(file.string() + ".tmp");
  engine::LogCapture log;
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(log.Contains("Preferences::Flush"));
  EXPECT_EQ(Open().GetInt("a"), 1);
  EXPECT_EQ(p.GetInt("a"), 2);  // memory keeps the new value for a later flush
}

}  // namespace
