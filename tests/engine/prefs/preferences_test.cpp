/*
 * Drives the preferences store through its real file: a test opens a store on a private folder,
 * changes it, flushes it, then opens another store on the same folder to see what reached the
 * disk. Setting a value touches memory alone, so the reopened store is the evidence of a save. The
 * parameterised fixtures share that folder handling but plant a damaged file before opening. Where
 * messages matter, the log capture starts just before the step that should, or should not, produce
 * them.
 */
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

#include <sys/stat.h>
#include <unistd.h>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// A file that cannot be opened reads as an empty string. Binary mode matters because the results
// are compared byte for byte.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// Replaces any earlier content. The parent folder must already exist, which is why tests that
// plant a file before the first Open create the folder themselves.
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
    // The suite and test name together with the process id keep tests and parallel runs out of
    // each other's folders.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Names of parameterised tests contain slashes, as in "Texts/CorruptFiles", which would
    // otherwise turn into nested folders.
    for (char& c : name)
      if (c == '/') c = '-';
    folder = fs::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an interrupted run may have left. The folder is not created again here, so a
    // test can see Open create it.
    fs::remove_all(folder);
    file = folder / Preferences::FileName;
  }
  void TearDown() override { fs::remove_all(folder); }
  // Each call builds a new store from what is on disk, so Open().GetInt("a") checks the file and
  // not an earlier store's memory.
  Preferences Open() { return Preferences::Open(folder.string(), "", ""); }
};

// Texts a store must keep exactly: the file format's own characters, control bytes, a NUL,
// bytes that are not UTF-8, and text that looks like the hex escape.
std::vector<std::string> HostileTexts() {
  // Holds each byte value once, from 0 to 255. The counter is an int because an unsigned char
  // would wrap to 0 before reaching 256.
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes.push_back(static_cast<char>(b));
  // The NUL text passes its length of 8; built from the literal alone it would end after "nul".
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

// Each text serves both as a value and, behind a one-letter prefix, as part of three keys, so keys
// have to survive the same characters as values.
TEST_F(PreferencesTest, EveryKindAndAnyTextRoundTripsThroughTheFile) {
  const auto texts = HostileTexts();
  const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // -0.0f equals 0.0f under ==, and -3.25e-39f lies below the smallest normal float, so a sloppy
  // conversion to text would lose either one.
  const std::vector<float> floats = {0.0f, -0.0f, 0.1f, -3.25e-39f, std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  {
    Preferences p = Open();
    for (size_t i = 0; i < texts.size(); ++i) {
      p.SetString("s" + texts[i], texts[i]);
      // The twelve texts cycle through four ints and seven floats, so every number is used. Text
      // 9, for example, takes ints[1] = -1 and floats[2] = 0.1.
      p.SetInt("i" + texts[i], ints[i % ints.size()]);
      p.SetFloat("f" + texts[i], floats[i % floats.size()]);
    }
    // NaN is unequal even to itself, so it gets its own key and an isnan check instead of joining
    // the compared values.
    p.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(p.Flush());
  }
  engine::LogCapture log;
  Preferences p = Open();
  // Escaped keys and values are normal content, so loading them must not log anything.
  EXPECT_TRUE(log.Lines().empty());
  // Twelve texts with three keys each, plus "nan", make 37. A smaller count would mean that two
  // keys had merged.
  EXPECT_EQ(p.Count(), texts.size() * 3 + 1);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(p.TryGetString("s" + texts[i]), texts[i]) << i;
    EXPECT_EQ(p.TryGetInt("i" + texts[i]), ints[i % ints.size()]) << i;
    auto f = p.TryGetFloat("f" + texts[i]);
    // Stops the test here on a missing value, because the next check dereferences f.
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
  // The text "7" looks like a number but is not converted: asking for another kind gives the
  // caller's default, just as a missing key does.
  EXPECT_EQ(p.GetInt("k", -1), -1);
  EXPECT_EQ(p.GetFloat("k", 2.5f), 2.5f);
  EXPECT_FALSE(p.TryGetInt("k"));
  // One key holds one value of one kind, so setting the int drops the string instead of keeping
  // both side by side.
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
  // Looks at the file through a new store; the check above saw only p's memory.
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
  // Opening creates the folder but not the file, and setting a value does not create it either.
  // Only Flush does.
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
  // The good file beside the half-written one still decides what is loaded, and the later flush
  // must succeed despite the leftover.
  EXPECT_EQ(p.GetInt("a"), 1);
  p.SetInt("a", 2);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().GetInt("a"), 2);
}

// Takes its text from Serialize without a flush, so the path is only a placeholder. The list of
// corrupt cases needs this text outside any test, where no fixture folder exists.
std::string ValidFileText() {
  Preferences p((fs::temp_directory_path() / "prefs-never-written.json").string());
  p.SetInt("level", 3);
  p.SetString("name", "Gusto");
  return p.Serialize();
}

struct CorruptCase {
  // Becomes part of the test's name, so it must be unique in its list and use only letters, digits
  // and underscores.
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
  // The store reports where it put the bad file, and the original name is free afterwards: the
  // file is moved, not copied.
  EXPECT_EQ(p.SetAsidePath(), aside.string());
  EXPECT_EQ(ReadFile(aside), GetParam().text);  // kept for inspection, byte for byte
  EXPECT_FALSE(fs::exists(file));
  // The next flush writes a good file; a second bad one goes next to the first.
  p.SetInt("a", 1);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().GetInt("a"), 1);
  WriteFile(file, GetParam().text);
  // The first copy is still there, so the number goes up to 2 and the earlier evidence is not
  // overwritten.
  EXPECT_EQ(Open().SetAsidePath(), file.string() + ".corrupt-2");
}

// The cases fail at different depths: text that is not complete JSON, JSON of the wrong shape, and
// a proper header with no entries or with a version below 1. CutOff keeps the first half of a
// valid file.
INSTANTIATE_TEST_SUITE_P(
    Texts, CorruptFiles,
    ::testing::Values(CorruptCase{"Empty", ""}, CorruptCase{"Garbage", "\x01\x02 not json"},
                      CorruptCase{"CutOff", ValidFileText().substr(0, ValidFileText().size() / 2)},
                      CorruptCase{"OtherJson", "{\"level\": 3}"}, CorruptCase{"JsonArray", "[1, 2, 3]"},
                      CorruptCase{"NoEntries", "{\"format\":\"preferences\",\"version\":1}"},
                      CorruptCase{"VersionZero", "{\"format\":\"preferences\",\"version\":0,\"entries\":[]}"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A file of this version with one bad entry among good ones: the bad entry goes, with a log line
// naming it, and everything else stays.
struct DamagedEntryCase {
  const char* name;
  std::string entry;  // the JSON of the bad entry, between two good ones
};

class DamagedEntries : public PreferencesTest, public ::testing::WithParamInterface<DamagedEntryCase> {};

TEST_P(DamagedEntries, CostOnlyThemselves) {
  fs::create_directories(folder);
  // The bad entry sits in the middle, so a reader that stopped at it would lose LaunchCount.
  // Entries count from zero, which is why the log must say "entry 1". The value of GarageValue is
  // itself JSON, hence the doubled escaping.
  WriteFile(file, "{\"format\":\"preferences\",\"version\":1,\"entries\":[[\"GarageValue\",\"string\",\"{\\\"ids\\\":[\\\"3\\\"]}\"]," +
                      GetParam().entry + ",[\"LaunchCount\",\"int\",7]]}");
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_EQ(p.GetString("GarageValue"), "{\"ids\":[\"3\"]}");
  EXPECT_EQ(p.GetInt("LaunchCount"), 7);
  EXPECT_EQ(p.Count(), 2u);
  // Unlike a corrupt file, one with a readable frame stays in place.
  EXPECT_TRUE(p.SetAsidePath().empty());
  EXPECT_TRUE(log.Contains("entry 1")) << (log.Lines().empty() ? "" : log.Lines()[0]);
  // The next save writes what was kept, and nothing of the bad entry.
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().Count(), 2u);
}

// 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, so it has to be refused,
// not narrowed. The hex cases cover digits that are not hex ("zz") and half a byte ("0").
INSTANTIATE_TEST_SUITE_P(
    Entries, DamagedEntries,
    ::testing::Values(DamagedEntryCase{"MissingValue", "[\"a\",\"int\"]"}, DamagedEntryCase{"NotATriple", "42"},
                      DamagedEntryCase{"UnknownKind", "[\"a\",\"bool\",true]"},
                      DamagedEntryCase{"NumberAsText", "[\"a\",\"int\",\"3\"]"},
                      DamagedEntryCase{"NumericKey", "[5,\"int\",1]"},
                      DamagedEntryCase{"IntOutOfRange", "[\"a\",\"int\",4294967296]"},
                      DamagedEntryCase{"FloatAsText", "[\"a\",\"float\",\"1.5\"]"},
                      DamagedEntryCase{"BadHexKey", "[{\"hex\":\"zz\"},\"int\",1]"},
                      DamagedEntryCase{"BadHexValue", "[\"a\",\"string\",{\"hex\":\"0\"}]"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PreferencesTest, ANewerVersionsFileIsReadForWhatItUnderstandsAndWrittenBackWhole) {
  fs::create_directories(folder);
  const std::string newer =
      "{\"format\":\"preferences\",\"version\":7,\"entries\":[[\"LaunchCount\",\"int\",4],"
      "[\"Theme\",\"colour\",\"#00ff00\"],[\"Music\",\"bool\",true],[\"Name\",\"string\",\"Mia\"]]}";
  WriteFile(file, newer);
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_TRUE(p.SetAsidePath().empty());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(p.GetInt("LaunchCount"), 4);
  EXPECT_EQ(p.GetString("Name"), "Mia");
  // Only the two entries of known kinds count; "Theme" and "Music" are carried along without being
  // visible as values.
  EXPECT_EQ(p.Count(), 2u);
  // This version sets one of the keys it does not understand: its own value wins, the other
  // unknown entry goes back as it came, and the file keeps the newer version number.
  p.SetInt("LaunchCount", 5);
  p.SetString("Music", "on");
  ASSERT_TRUE(p.Flush());
  const std::string written = ReadFile(file);
  // The store writes a space after the colon, unlike the planted text, so this also shows that the
  // file was really rewritten.
  EXPECT_NE(written.find("\"version\": 7"), std::string::npos) << written;
  EXPECT_NE(written.find("\"colour\""), std::string::npos) << written;
  // The old bool entry for Music must go. Left beside the new string, it would give the file two
  // entries for one key.
  EXPECT_EQ(written.find("\"bool\""), std::string::npos) << written;
  Preferences again = Open();
  EXPECT_EQ(again.GetInt("LaunchCount"), 5);
  EXPECT_EQ(again.GetString("Music"), "on");
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  fs::create_directories(folder);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // not a regular file: opening it would wait forever
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_TRUE(log.Contains("without saving"));
  EXPECT_FALSE(p.CanSave());
  p.SetInt("a", 1);
  EXPECT_FALSE(p.Flush());
  // A store that cannot save still accepts and returns values.
  EXPECT_EQ(p.GetInt("a"), 1);  // the game plays on from memory
  // The content could not be examined, so the store neither moves the file aside as corrupt nor
  // replaces it.
  EXPECT_TRUE(fs::is_fifo(file));
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
}

TEST_F(PreferencesTest, LeftoverTemporariesNeverBlockASave) {
  {
    Preferences p = Open();
    p.SetInt("a", 1);
    ASSERT_TRUE(p.Flush());
  }
  // A folder and a file where a crashed flush or anything else left them.
  fs::create_directories(file.string() + ".tmp");
  WriteFile(file.string() + ".tmpAbC123", "cut off");
  Preferences p = Open();
  // Opening already clears the leftovers, including a folder under the temporary name, before any
  // flush needs it.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  EXPECT_FALSE(fs::exists(file.string() + ".tmpAbC123"));
  p.SetInt("a", 2);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(Open().GetInt("a"), 2);
  // The flush in turn leaves nothing but the store's own file.
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), Preferences::FileName);
}

TEST_F(PreferencesTest, FlushesWaitForTheLastHoldToEnd) {
  Preferences p = Open();
  {
    Preferences::FlushHold outer(p);
    p.SetInt("level", 3);
    {
      Preferences::FlushHold inner(p);
      // Under a hold Flush returns true without writing; it only records that a write is due.
      EXPECT_TRUE(p.Flush());
      p.SetString("part", "6");
      EXPECT_TRUE(p.Flush());
    }
    EXPECT_FALSE(fs::exists(file));  // an inner hold's end writes nothing
    EXPECT_TRUE(p.FlushPending());
  }
  // The end of the outer hold did the one write, which carries both values set under the holds.
  EXPECT_FALSE(p.FlushPending());
  Preferences again = Open();
  EXPECT_EQ(again.GetInt("level"), 3);
  EXPECT_EQ(again.GetString("part"), "6");
  // A hold with nothing flushed under it writes nothing when it ends.
  fs::remove(file);
  { Preferences::FlushHold idle(p); }
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PreferencesTest, AFolderInPlaceOfTheFileIsSetAside) {
  fs::create_directories(file);
  engine::LogCapture log;
  Preferences p = Open();
  EXPECT_EQ(p.Count(), 0u);
  EXPECT_TRUE(log.Contains("is a folder"));
  // The folder is renamed like a corrupt file, which frees the name so that the flush below can
  // write.
  EXPECT_TRUE(fs::is_directory(file.string() + ".corrupt-1"));
  p.SetInt("a", 1);
  EXPECT_TRUE(p.Flush());
}

TEST_F(PreferencesTest, AFailedFlushLogsAndLeavesNoTemporaryBehind) {
  // Opened before the folder is planted: a later Open would set the folder aside, as in the test
  // above, and the flush would then succeed.
  Preferences p = Open();
  p.SetInt("a", 2);
  // Something that is not the store stands in its place when the write commits.
  fs::create_directories(file / "child");
  engine::LogCapture log;
  EXPECT_FALSE(p.Flush());
  EXPECT_TRUE(log.Contains("Preferences::Flush"));
  // The iterator does not descend, so it sees the planted folder itself and not its child.
  for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().filename(), Preferences::FileName);
  EXPECT_EQ(p.GetInt("a"), 2);  // memory keeps the new value for a later flush
}

}  // namespace
