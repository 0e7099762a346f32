/*
 * Checks how options are kept in a preferences store: each option is a pair of entries, its name
 * plus "Value" and its name plus "Type", and a read is decided by the stored type. The tests write
 * through the option setters or plant entries with Raw(), then read back through the getters or
 * straight from `prefs`. Reopen() loads the file again, so what is read after it shows what
 * reached the disk. Tables of member pointers run the same checks over many options, while
 * parameterised suites cover encodings, mismatched types and date texts. Where log lines are
 * checked, the capture starts after the entries are planted, so it covers the read alone.
 */
#include "storage/options_provider.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// Opens up the typed encoding that the option properties use.
class OpenOptions : public OptionsProvider {
 public:
  using OptionsProvider::OptionsProvider;
  using OptionsProviderBase::GetValueOrDefault;
  using OptionsProviderBase::LoadDateTime;
  using OptionsProviderBase::OnPropertyChanged;
  using OptionsProviderBase::Save;
  using OptionsProviderBase::SaveDateTime;
};

// Gives each test its own store in its own temporary folder. `options` is built on `*prefs`, so it
// has to be released before `prefs`; keep that order wherever either is reset. The members are
// public because the mismatch cases plant their entries from outside the class.
struct OptionsTest : ::testing::Test {
  fs::path folder;
  std::unique_ptr<Preferences> prefs;
  std::unique_ptr<OpenOptions> options;

  // The folder name joins the process id with the suite and test names, so tests running side by
  // side in several processes do not share a store.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterised tests have slashes in their names, which the path would take as nested
    // folders: "EveryType/OptionEncoding" becomes "EveryType-OptionEncoding".
    for (char& c : name)
      if (c == '/') c = '-';
    folder = fs::temp_directory_path() / ("options-" + std::to_string(getpid()) + "-" + name);
    // A run that died before TearDown may have left a folder under the same process id, and the
    // tests on defaults need an empty start.
    fs::remove_all(folder);
    Reopen();
  }
  // The folder goes last, after both objects are gone, so nothing they do while closing can leave
  // files behind.
  void TearDown() override {
    options.reset();
    prefs.reset();
    fs::remove_all(folder);
  }
  // As a new launch would: everything read back from the file.
  void Reopen() {
    options.reset();
    // The new store is opened before the assignment destroys the old one. It therefore sees only
    // what was already written out by then; a store that saved its entries on destruction would be
    // too late and the relaunch checks would fail.
    prefs = std::make_unique<Preferences>(Preferences::Open(folder.string(), "", ""));
    options = std::make_unique<OpenOptions>(*prefs);
  }
  // Raw entries, as an older version or a damaged store might have left them.
  void Raw(const std::string& name, int value, const std::string& type) {
    // Goes past the provider's encoding, so value and type can be made to disagree. No Reopen() is
    // needed afterwards, since `options` reads from this same store.
    prefs->SetInt(name + "Value", value);
    prefs->SetString(name + "Type", type);
  }
  // A text literal picks this overload, as it converts to std::string but not to int. So
  // Raw("LaunchCount", "12", "Int") stores the text "12" under a type that says Int.
  void Raw(const std::string& name, const std::string& value, const std::string& type) {
    prefs->SetString(name + "Value", value);
    prefs->SetString(name + "Type", type);
  }
};

// One row ties a stored key to its getter, its setter and its default. The member pointers are
// called as ((*options).*o.get)(): unique_ptr has no ->* operator, and the outer parentheses are
// needed because a call binds tighter than .*.
struct BoolOption {
  const char* key;
  bool (OptionsProvider::*get)() const;
  void (OptionsProvider::*set)(bool);
  bool byDefault;
};
struct IntOption {
  const char* key;
  int (OptionsProvider::*get)() const;
  void (OptionsProvider::*set)(int);
  int byDefault;
};
// Has no default field: an option of this kind that was not stored reads as nullopt.
struct StringOption {
  const char* key;
  std::optional<std::string> (OptionsProvider::*get)() const;
  void (OptionsProvider::*set)(const std::optional<std::string>&);
};

// The stored key names are a file format: these are spelled out, not taken from the constants.
const BoolOption BoolOptions[] = {
    {"MBRateWasShowed", &OptionsProvider::MbRateWasShowed, &OptionsProvider::SetMbRateWasShowed, false},
    {"EnableBackgroundMusic", &OptionsProvider::EnableBackgroundMusic, &OptionsProvider::SetEnableBackgroundMusic, true},
    {"TutorialIsFinishedName", &OptionsProvider::TutorialIsFinished, &OptionsProvider::SetTutorialIsFinished, false},
    {"Act5_Tutorial2Finished", &OptionsProvider::MagicalForest_HintHandPotFinished,
     &OptionsProvider::SetMagicalForest_HintHandPotFinished, false},
    {"Rocket_TutorialLetterFinished", &OptionsProvider::RocketHandHintLetterShowedFirstTime,
     &OptionsProvider::SetRocketHandHintLetterShowedFirstTime, false},
    {"Rocket_TutorialAssembleFinished", &OptionsProvider::RocketHandHintAssembleShowed,
     &OptionsProvider::SetRocketHandHintAssembleShowed, false},
    {"Rocket_IntroVoicePlayed", &OptionsProvider::RocketIntroVoicePlayed, &OptionsProvider::SetRocketIntroVoicePlayed,
     false},
    {"Workshop_TutorialFinished", &OptionsProvider::WorkshopHandHintShowed, &OptionsProvider::SetWorkshopHandHintShowed,
     false},
    {"RewardsWasResetted", &OptionsProvider::RewardsWasResetted, &OptionsProvider::SetRewardsWasResetted, false},
    {"BlueprintsPlayIntro", &OptionsProvider::BlueprintsPlayIntro, &OptionsProvider::SetBlueprintsPlayIntro, true},
    {"FullScreen", &OptionsProvider::FullScreen, &OptionsProvider::SetFullScreen, false},
};
// CurrentTimeToCrumble is the one row whose default is not 0, so a fallback to the default shows
// there as 25 and cannot be mistaken for a plain zero.
const IntOption IntOptions[] = {
    {"LaunchCount", &OptionsProvider::LaunchCount, &OptionsProvider::SetLaunchCount, 0},
    {"CurrentWordIndexName", &OptionsProvider::LearnToBlend_CurrentWordIndex,
     &OptionsProvider::SetLearnToBlend_CurrentWordIndex, 0},
    {"LearnToBlend_PassedLevelsCountToReward", &OptionsProvider::LearnToBlend_PassedLevelsCountToReward,
     &OptionsProvider::SetLearnToBlend_PassedLevelsCountToReward, 0},
    {"TryReading_PassedLevelsCountToReward", &OptionsProvider::TryReading_PassedLevelsCountToReward,
     &OptionsProvider::SetTryReading_PassedLevelsCountToReward, 0},
    {"TryReading_CurrentWordIndex", &OptionsProvider::TryReading_CurrentWordIndex,
     &OptionsProvider::SetTryReading_CurrentWordIndex, 0},
    {"MakeWords_CurrentRound", &OptionsProvider::MakeWords_CurrentRound, &OptionsProvider::SetMakeWords_CurrentRound, 0},
    {"MakeWords_PassedLevelsCountToReward", &OptionsProvider::MakeWords_PassedLevelsCountToReward,
     &OptionsProvider::SetMakeWords_PassedLevelsCountToReward, 0},
    {"Baseball_PassedLevelsCountToReward", &OptionsProvider::Baseball_PassedLevelsCountToReward,
     &OptionsProvider::SetBaseball_PassedLevelsCountToReward, 0},
    {"Act5_FireworkIndex", &OptionsProvider::FireworkIndex, &OptionsProvider::SetFireworkIndex, 0},
    {"CurrentTimeToCrumble", &OptionsProvider::CurrentTimeToCrumble, &OptionsProvider::SetCurrentTimeToCrumble, 25},
    {"Rocket_PassedLevelsCountToReward", &OptionsProvider::Rocket_PassedLevelsCountToReward,
     &OptionsProvider::SetRocket_PassedLevelsCountToReward, 0},
    {"Language", &OptionsProvider::Language, &OptionsProvider::SetLanguage, 0},
};
// The setters take an optional, and passing nullopt is not a way to clear an option; see
// SettingNoStringLeavesTheStoredOneUnchanged.
const StringOption StringOptions[] = {
    {"RewardsAssembleInfo", &OptionsProvider::RewardsAssembleInfo, &OptionsProvider::SetRewardsAssembleInfo},
    {"Garage", &OptionsProvider::RewardsGarageList, &OptionsProvider::SetRewardsGarageList},
    {"RewardInWorkshopID", &OptionsProvider::RewardInWorkshopId, &OptionsProvider::SetRewardInWorkshopId},
};

// Runs every getter against an empty store, then checks that neither opening nor reading added an
// entry, created the file or logged a line. A getter that saved its default on first read would
// fail here.
TEST_F(OptionsTest, AFreshInstallReadsEveryDefaultAndReadingStoresNothing) {
  engine::LogCapture log;
  for (const auto& o : BoolOptions) EXPECT_EQ(((*options).*o.get)(), o.byDefault) << o.key;
  for (const auto& o : IntOptions) EXPECT_EQ(((*options).*o.get)(), o.byDefault) << o.key;
  for (const auto& o : StringOptions) EXPECT_FALSE(((*options).*o.get)()) << o.key;
  EXPECT_TRUE(options->IsShowNotificationLater("welcome"));
  EXPECT_FALSE(options->IsPromoShown("other-app"));
  EXPECT_EQ(prefs->Count(), 0u);
  EXPECT_FALSE(fs::exists(folder / Preferences::FileName));
  EXPECT_TRUE(log.Lines().empty());
}

// Gives each option a value that differs from its default, so a lost write cannot pass as a good
// one. The 11 boolean, 12 integer and 3 string rows must leave exactly 52 entries; a new row in a
// table moves that total by itself.
TEST_F(OptionsTest, EveryOptionIsStoredUnderItsKeyWithItsTypeAndSurvivesARelaunch) {
  for (const auto& o : BoolOptions) ((*options).*o.set)(!o.byDefault);
  int next = 100;
  // The integers get 100, 101, 102 and so on, so two options sharing one key, or a getter paired
  // with the wrong setter, would show up as a wrong number.
  for (const auto& o : IntOptions) ((*options).*o.set)(next++);
  for (const auto& o : StringOptions) ((*options).*o.set)(std::string("[\"") + o.key + "\"]");
  // Every setter flushed: a new launch sees it all.
  Reopen();
  for (const auto& o : BoolOptions) {
    EXPECT_EQ(((*options).*o.get)(), !o.byDefault) << o.key;
    // The opposite of the default was stored, so an option that defaults to true must hold 0 and
    // one that defaults to false must hold 1.
    EXPECT_EQ(prefs->TryGetInt(std::string(o.key) + "Value"), o.byDefault ? 0 : 1) << o.key;
    EXPECT_EQ(prefs->TryGetString(std::string(o.key) + "Type"), "Boolean") << o.key;
  }
  // Counting starts again from 100 and relies on the table being walked in the same order as when
  // it was written.
  next = 100;
  for (const auto& o : IntOptions) {
    const int want = next++;
    EXPECT_EQ(((*options).*o.get)(), want) << o.key;
    EXPECT_EQ(prefs->TryGetInt(std::string(o.key) + "Value"), want) << o.key;
    EXPECT_EQ(prefs->TryGetString(std::string(o.key) + "Type"), "Int") << o.key;
  }
  for (const auto& o : StringOptions) {
    const std::string want = std::string("[\"") + o.key + "\"]";
    EXPECT_EQ(((*options).*o.get)(), want) << o.key;
    EXPECT_EQ(prefs->TryGetString(std::string(o.key) + "Value"), want) << o.key;
    EXPECT_EQ(prefs->TryGetString(std::string(o.key) + "Type"), "String") << o.key;
  }
  // Two entries per option and nothing else.
  EXPECT_EQ(prefs->Count(), 2 * (std::size(BoolOptions) + std::size(IntOptions) + std::size(StringOptions)));
}

// nullopt and std::monostate both mean that there is nothing to save: the call neither erases an
// existing pair nor creates a new one.
TEST_F(OptionsTest, SettingNoStringLeavesTheStoredOneUnchanged) {
  options->SetRewardsGarageList(std::string("[1,2]"));
  options->SetRewardsGarageList(std::nullopt);
  EXPECT_EQ(options->RewardsGarageList(), "[1,2]");
  options->SetRewardInWorkshopId(std::nullopt);
  EXPECT_FALSE(prefs->HasKey("RewardInWorkshopIDValue"));
  options->Save("Anything", std::monostate{});
  // The two entries are the value and the type of Garage; the three empty saves added none.
  EXPECT_EQ(prefs->Count(), 2u);
}

// Here the identifier becomes part of the key: "NotificationLater" + "17" + "Value". Each
// identifier is independent and its case matters, so marking "Fish" leaves "fish" unmarked. An
// identifier not stored reads true for notifications and false for promotions.
TEST_F(OptionsTest, KeyedOptions) {
  options->ShowNotificationLater("17", false);
  options->MarkPromoAsShown("Fish");
  EXPECT_FALSE(options->IsShowNotificationLater("17"));
  EXPECT_TRUE(options->IsShowNotificationLater("18"));
  EXPECT_TRUE(options->IsPromoShown("Fish"));
  EXPECT_FALSE(options->IsPromoShown("fish"));
  EXPECT_EQ(prefs->TryGetInt("NotificationLater17Value"), 0);
  EXPECT_EQ(prefs->TryGetString("PromotionFishType"), "Boolean");
}

// `value` is what the caller saves and later gets back; `typeName` and `stored` are the two raw
// entries it must turn into. A boolean true, for example, is stored as the integer 1 beside the
// type name "Boolean".
struct EncodingCase {
  const char* name;
  OptionValue value;
  const char* typeName;
  Preferences::Value stored;
};

class OptionEncoding : public OptionsTest, public ::testing::WithParamInterface<EncodingCase> {};

// Saves one value, relaunches, then checks the raw pair first and the decoded value after it.
// Checking both matters: an encoder and decoder changed together would still agree with each other
// but no longer read existing stores.
TEST_P(OptionEncoding, WritesValueAndTypeAndReadsBackTheStoredTypeWhateverTheDefault) {
  const EncodingCase& c = GetParam();
  options->Save("Opt", c.value);
  Reopen();
  EXPECT_EQ(prefs->TryGetString("OptType"), c.typeName);
  // The index follows the order of alternatives in Preferences::Value: int, float, then text. If
  // that order changed, std::get would throw and fail the test instead of comparing the wrong
  // entry.
  switch (c.stored.index()) {
    case 0:
      EXPECT_EQ(prefs->TryGetInt("OptValue"), std::get<int>(c.stored));
      break;
    case 1:
      EXPECT_EQ(prefs->TryGetFloat("OptValue"), std::get<float>(c.stored));
      break;
    default:
      EXPECT_EQ(prefs->TryGetString("OptValue"), std::get<std::string>(c.stored));
  }
  // The default is a string in each case, so an integer or a date coming back shows that the
  // stored type, not that of the default, chose how to decode.
  EXPECT_EQ(options->GetValueOrDefault("Opt", std::string("a default of another type")), c.value);
}

// The text with a newline and quotes has to survive the escaping of the file. The empty string is
// a real value, not an absent one. Characters are stored as UTF-8 text, so U+00E9 becomes the two
// bytes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    EveryType, OptionEncoding,
    ::testing::Values(EncodingCase{"Int", -42, "Int", -42}, EncodingCase{"Float", 1.5f, "Float", 1.5f},
                      EncodingCase{"String", std::string("line\nwith \"quotes\""), "String",
                                   std::string("line\nwith \"quotes\"")},
                      EncodingCase{"EmptyString", std::string(), "String", std::string()},
                      EncodingCase{"True", true, "Boolean", 1}, EncodingCase{"False", false, "Boolean", 0},
                      EncodingCase{"Char", U'g', "Char", std::string("g")},
                      EncodingCase{"WideChar", U'\u00e9', "Char", std::string("\xc3\xa9")},
                      EncodingCase{"DateTime", DateTime{2024, 3, 5, 14, 7, 9, 250}, "DateTime",
                                   std::string("2024-03-05T14:07:09.250")}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Only a stored 1 means true; 2 and -1 read as false rather than as "not zero".
TEST_F(OptionsTest, BooleansReadTrueOnlyForOne) {
  Raw("EnableBackgroundMusic", 2, "Boolean");
  Raw("TutorialIsFinishedName", -1, "Boolean");
  Raw("BlueprintsPlayIntro", 1, "Boolean");
  // This option defaults to true, so false can only come from decoding the stored 2, not from a
  // fallback.
  EXPECT_FALSE(options->EnableBackgroundMusic());
  EXPECT_FALSE(options->TutorialIsFinished());
  EXPECT_TRUE(options->BlueprintsPlayIntro());
}

// The two halves are not treated alike. A value without a type is still used, read as the type the
// getter expects, so 9 launches are kept; a type without a value leaves nothing to read and gives
// the default, 25. Each case is logged.
TEST_F(OptionsTest, HalfAnOptionIsReadForWhatItHoldsWithALogLine) {
  prefs->SetInt("LaunchCountValue", 9);  // no type entry: the value is still the child's
  prefs->SetString("GarageValue", "{\"ids\":[\"3\"]}");
  prefs->SetString("CurrentTimeToCrumbleType", "Int");  // no value entry
  engine::LogCapture log;
  EXPECT_EQ(options->LaunchCount(), 9);
  EXPECT_EQ(options->RewardsGarageList(), std::optional<std::string>("{\"ids\":[\"3\"]}"));
  EXPECT_TRUE(log.Contains("the type entry of LaunchCount is missing; reading it as Int"));
  EXPECT_TRUE(log.Contains("the type entry of Garage is missing"));
  EXPECT_EQ(options->CurrentTimeToCrumble(), 25);
  EXPECT_TRUE(log.Contains("CurrentTimeToCrumble has a type but no value"));
}

// Unlike a missing type entry, one that holds empty text makes the whole option count as not
// stored: the 4 is ignored, 0 comes back, and nothing is logged.
TEST_F(OptionsTest, AnEmptyTypeNameCountsAsAbsent) {
  Raw("CurrentWordIndexName", 4, "");
  engine::LogCapture log;
  EXPECT_EQ(options->LearnToBlend_CurrentWordIndex(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

// The value 7 is readable as an integer, but an unknown type name rules it out and the default 25
// is returned. The message is matched character for character, so it has to change together with
// the provider's text.
TEST_F(OptionsTest, UnknownTypeNameLogsAndReadsTheDefault) {
  Raw("CurrentTimeToCrumble", 7, "Decimal");
  engine::LogCapture log;
  EXPECT_EQ(options->CurrentTimeToCrumble(), 25);
  EXPECT_TRUE(log.Contains("GetValueOrDefault: typeName Decimal is not suported."));
}

// `store` plants a pair that the getter cannot use; `readsDefault` makes the read and returns
// whether the default came back. It should call one getter once, because the test counts the log
// lines of that call.
struct MismatchCase {
  const char* name;
  std::function<void(OptionsTest&)> store;
  std::function<bool(const OptionsProvider&)> readsDefault;
};

class TypeMismatch : public OptionsTest, public ::testing::WithParamInterface<MismatchCase> {};

// Exactly one line is expected: a silent fallback would hide lost progress, and a second line
// would mean the same problem was reported twice.
TEST_P(TypeMismatch, ReadsTheDefaultWithALogLine) {
  GetParam().store(*this);
  engine::LogCapture log;
  EXPECT_TRUE(GetParam().readsDefault(*options));
  EXPECT_EQ(log.Lines().size(), 1u);
}

// The stored values differ from the defaults, so using one by mistake would show: Boolean 1
// against 25, Int 0 against true, the text "12" against 0. No conversion between types is
// attempted, even where it looks harmless, as with the text "7" for an integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypeMismatch,
    ::testing::Values(
        MismatchCase{"StringForInt", [](OptionsTest& test) { test.Raw("CurrentTimeToCrumble", "7", "String"); },
                     [](const OptionsProvider& o) { return o.CurrentTimeToCrumble() == 25; }},
        MismatchCase{"BooleanForInt", [](OptionsTest& test) { test.Raw("CurrentTimeToCrumble", 1, "Boolean"); },
                     [](const OptionsProvider& o) { return o.CurrentTimeToCrumble() == 25; }},
        MismatchCase{"IntForBoolean", [](OptionsTest& test) { test.Raw("BlueprintsPlayIntro", 0, "Int"); },
                     [](const OptionsProvider& o) { return o.BlueprintsPlayIntro(); }},
        MismatchCase{"IntForString", [](OptionsTest& test) { test.Raw("Garage", 3, "Int"); },
                     [](const OptionsProvider& o) { return !o.RewardsGarageList(); }},
        // The type entry says Int, the value entry holds text: it cannot be read as an Int.
        MismatchCase{"ValueOfAnotherKind", [](OptionsTest& test) { test.Raw("LaunchCount", "12", "Int"); },
                     [](const OptionsProvider& o) { return o.LaunchCount() == 0; }},
        MismatchCase{"TypeEntryNotText",
                     [](OptionsTest& test) {
                       // Written straight to the store because Raw() can only write the type entry
                       // as text, and this case needs it to be a number.
                       test.prefs->SetInt("LaunchCountValue", 3);
                       test.prefs->SetInt("LaunchCountType", 1);
                     },
                     [](const OptionsProvider& o) { return o.LaunchCount() == 0; }},
        MismatchCase{"EmptyChar", [](OptionsTest& test) { test.Raw("Garage", "", "Char"); },
                     [](const OptionsProvider& o) { return !o.RewardsGarageList(); }},
        MismatchCase{"BadDateTime", [](OptionsTest& test) { test.Raw("Garage", "yesterday", "DateTime"); },
                     [](const OptionsProvider& o) { return !o.RewardsGarageList(); }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An empty text holds no character to decode, so the caller's U'x' comes back, with a log line
// that names the option.
TEST_F(OptionsTest, EmptyCharReadsAsTheDefault) {
  Raw("Initial", "", "Char");
  engine::LogCapture log;
  EXPECT_EQ(options->GetValueOrDefault("Initial", U'x'), OptionValue(U'x'));
  EXPECT_TRUE(log.Contains("Initial"));
}

// `expected` is nullopt when the text must be refused.
struct DateCase {
  const char* text;
  std::optional<DateTime> expected;
};

class DateTimeForms : public OptionsTest, public ::testing::WithParamInterface<DateCase> {};

// Reads each text by both routes: LoadDateTime reports a refused text as nullopt, while
// GetValueOrDefault replaces it with the caller's fallback. An accepted text must leave the log
// empty, a refused one must leave at least one line.
TEST_P(DateTimeForms, StoredAndOlderGeneralFormsRead) {
  Raw("Last", GetParam().text, "DateTime");
  engine::LogCapture log;
  EXPECT_EQ(options->LoadDateTime("Last"), GetParam().expected) << GetParam().text;
  // This date equals none of the expected ones, so a fallback cannot pass for a parsed text.
  const DateTime fallback{2000, 1, 1};
  const OptionValue got = options->GetValueOrDefault("Last", fallback);
  EXPECT_EQ(got, GetParam().expected ? OptionValue(*GetParam().expected) : OptionValue(fallback));
  EXPECT_EQ(log.Lines().empty(), GetParam().expected.has_value());
}

// The fields run year, month, day, hour, minute, second, millisecond, so "2:07:09 PM" must give
// hour 14.
const DateTime March5{2024, 3, 5, 14, 7, 9, 0};

// Seven fraction digits are cut to milliseconds, .1234567 to 123. With AM or PM, 12:00 AM is hour
// 0 and 12:30 pm stays 12, while 13 is refused. February 29 passes in 2024 but not in 2023, and
// 13/13 fails because neither number can be a month. Hour 24 and trailing text are refused too, so
// a text is never accepted in part.
INSTANTIATE_TEST_SUITE_P(
    Texts, DateTimeForms,
    ::testing::Values(DateCase{"2024-03-05T14:07:09.250", DateTime{2024, 3, 5, 14, 7, 9, 250}},
                      DateCase{"2024-03-05T14:07:09", March5}, DateCase{"2024-03-05 14:07:09", March5},
                      DateCase{"2024-03-05T14:07:09.1234567", DateTime{2024, 3, 5, 14, 7, 9, 123}},
                      DateCase{"2024-03-05", DateTime{2024, 3, 5}},
                      // General forms of older versions: month first with AM/PM, the invariant
                      // 24-hour form, day-first with dots, and day first when it cannot be a month.
                      DateCase{"3/5/2024 2:07:09 PM", March5}, DateCase{"03/05/2024 14:07:09", March5},
                      DateCase{"05.03.2024 14:07:09", March5}, DateCase{"5.3.2024 14:07", DateTime{2024, 3, 5, 14, 7}},
                      DateCase{"25/12/2023 08:00:00", DateTime{2023, 12, 25, 8}},
                      DateCase{"12/31/2023 12:00:00 AM", DateTime{2023, 12, 31, 0}},
                      DateCase{"12/31/2023 12:30:00 pm", DateTime{2023, 12, 31, 12, 30}},
                      DateCase{"2024/03/05 14:07:09", March5},
                      DateCase{"2024-02-29T00:00:00", DateTime{2024, 2, 29}},
                      DateCase{"2023-02-29T00:00:00", std::nullopt}, DateCase{"13/13/2024 10:00:00", std::nullopt},
                      DateCase{"3/5/2024 13:07:09 PM", std::nullopt}, DateCase{"2024-03-05T24:00:00", std::nullopt},
                      DateCase{"2024-03-05T14:07:09 extra", std::nullopt}, DateCase{"", std::nullopt},
                      DateCase{"yesterday", std::nullopt}));

// Year and milliseconds are padded with zeros, 987 to 0987 and 7 to 007, which keeps the text at
// one width.
TEST_F(OptionsTest, DateTimesAreWrittenInTheOneFixedForm) {
  options->SaveDateTime("Last", DateTime{987, 12, 1, 0, 0, 5, 7});
  EXPECT_EQ(prefs->TryGetString("LastValue"), "0987-12-01T00:00:05.007");
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(options->LoadDateTime("Last"), (DateTime{987, 12, 1, 0, 0, 5, 7}));
  const DateTime now = DateTime::Now();
  EXPECT_TRUE(now.IsValid());
  options->Save("Now", now);
  // Full equality holds only if Now() yields nothing finer than the stored form can carry, which
  // is milliseconds.
  EXPECT_EQ(options->LoadDateTime("Now"), now);
  engine::LogCapture log;
  // February has no 30th day, so the save is refused with a log line and no entry is written,
  // rather than storing a text that could not be read back.
  options->SaveDateTime("Bad", DateTime{2024, 2, 30});
  EXPECT_FALSE(prefs->HasKey("BadValue"));
  EXPECT_TRUE(log.Contains("SaveDateTime"));
}

// Identifiers go into the keys unchanged, so this feeds in quotes, line breaks, an equals sign, a
// zero byte, bytes that are not UTF-8, a very long one, and names that end like the "Value" and
// "Type" suffixes.
TEST_F(OptionsTest, IdentifiersFromOutsideCannotBreakTheStore) {
  // The length 2 is passed for "\0z" because a string built from the bare literal would stop at
  // the zero byte and be empty.
  const std::vector<std::string> ids = {"",      "\"",          "\"}]}",         "a\nb",           "x=y",
                                        "\\u0000", std::string("\0z", 2), "\xff\xfe",  "Value", "Type",
                                        "1Value", std::string(5000, 'q')};
  // Values alternate, so keys that ran into each other would give a wrong answer. The odd ones
  // carry the proof that the entry survived: they store false, while an absent entry reads true.
  for (size_t i = 0; i < ids.size(); ++i) options->ShowNotificationLater(ids[i], i % 2 == 0);
  // An ordinary option saved after the odd keys shows that its neighbours in the file are still
  // readable.
  options->SetLaunchCount(5);
  Reopen();
  engine::LogCapture log;
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(options->IsShowNotificationLater(ids[i]), i % 2 == 0) << i;
  EXPECT_EQ(options->LaunchCount(), 5);
  EXPECT_TRUE(log.Lines().empty());
  // An empty path means the file was accepted as it stood and not moved away as damaged.
  EXPECT_TRUE(prefs->SetAsidePath().empty());
}

// Both objects are released before the file is overwritten, so nothing they write can replace the
// damaged text. The new content breaks off after a complete LaunchCount entry of 3; reading 0
// afterwards shows that entries before the break are not salvaged.
TEST_F(OptionsTest, ACorruptStoreIsSetAsideAndTheGameStartsOnDefaults) {
  options->SetLaunchCount(3);
  options.reset();
  prefs.reset();
  {
    // The inner block closes the stream, so the text is on disk before Reopen() reads it.
    std::ofstream out(folder / Preferences::FileName, std::ios::trunc);
    out << "{\"format\":\"preferences\",\"version\":1,\"entries\":[[\"LaunchCountValue\",\"int\",3],";
  }
  engine::LogCapture log;
  // The capture has to exist before this call, because the move is logged while the store is being
  // opened.
  Reopen();
  EXPECT_EQ(options->LaunchCount(), 0);
  EXPECT_EQ(log.Count("moved to"), 1u);
  EXPECT_TRUE(fs::exists(prefs->SetAsidePath()));
  // After the move, saving must work again under the normal file name, and the next launch must
  // find the new value.
  options->SetLaunchCount(1);
  Reopen();
  EXPECT_EQ(options->LaunchCount(), 1);
}

// Listeners hear of a change only when OnPropertyChanged is called directly; code that saves an
// option cannot count on the setter to notify anyone. The handler receives the provider itself as
// sender and the name exactly as it was passed.
TEST_F(OptionsTest, SettersDoNotRaisePropertyChanged) {
  int raised = 0;
  std::string last;
  options->PropertyChanged += [&](OptionsProviderBase* sender, const std::string& name) {
    EXPECT_EQ(sender, options.get());
    last = name;
    ++raised;
  };
  options->SetLaunchCount(2);
  options->SetEnableBackgroundMusic(false);
  EXPECT_EQ(raised, 0);
  options->OnPropertyChanged("LaunchCount");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(last, "LaunchCount");
}

}  // namespace

namespace {

// Compares floats with plain equality, which is sound here because 0.25 is exact in binary and the
// value is only stored and loaded, not calculated with.
TEST_F(OptionsTest, TheVolumesAreFloatsThatDefaultToFull) {
  struct FloatOption {
    const char* key;
    float (OptionsProvider::*get)() const;
    void (OptionsProvider::*set)(float);
  } floats[] = {{"MusicVolume", &OptionsProvider::MusicVolume, &OptionsProvider::SetMusicVolume},
                {"SoundsVolume", &OptionsProvider::SoundsVolume, &OptionsProvider::SetSoundsVolume}};
  for (const auto& o : floats) EXPECT_EQ(((*options).*o.get)(), 1.0f) << o.key;
  for (const auto& o : floats) ((*options).*o.set)(0.25f);
  Reopen();
  for (const auto& o : floats) {
    EXPECT_EQ(((*options).*o.get)(), 0.25f) << o.key;
    EXPECT_EQ(prefs->TryGetString(std::string(o.key) + "Type"), "Float") << o.key;
  }
}

// Moves every option in the tables off its default, resets, relaunches, and expects only those in
// `kept` to hold their value. An option added to a table counts as progress unless its key is also
// added to `kept`.
TEST_F(OptionsTest, StartingAgainForgetsTheProgressAndKeepsTheSettings) {
  for (const auto& o : BoolOptions) ((*options).*o.set)(!o.byDefault);
  // 7 is no row's default, so a reset option and a kept one cannot look the same.
  for (const auto& o : IntOptions) ((*options).*o.set)(7);
  for (const auto& o : StringOptions) ((*options).*o.set)(std::string("[1]"));
  options->SetMusicVolume(0.5f);
  // 0.4 has no exact binary form, so getting the same float back also needs a store that loses no
  // precision.
  options->SetSoundsVolume(0.4f);
  options->MarkPromoAsShown("other-app");
  options->ResetProgress();
  // Reading from the file shows that ResetProgress() wrote its changes out and did not just clear
  // them in memory.
  Reopen();
  // What a grown-up chose, and what the app counts about itself, stays.
  const std::vector<std::string> kept{"MBRateWasShowed", "EnableBackgroundMusic", "FullScreen", "Language",
                                      "LaunchCount"};
  for (const auto& o : BoolOptions) {
    const bool keep = std::find(kept.begin(), kept.end(), o.key) != kept.end();
    // For example, EnableBackgroundMusic is kept and stays false, while BlueprintsPlayIntro goes
    // back to true.
    EXPECT_EQ(((*options).*o.get)(), keep ? !o.byDefault : o.byDefault) << o.key;
  }
  for (const auto& o : IntOptions) {
    const bool keep = std::find(kept.begin(), kept.end(), o.key) != kept.end();
    // LaunchCount and Language stay at 7, CurrentTimeToCrumble returns to 25, and the other
    // integers return to 0.
    EXPECT_EQ(((*options).*o.get)(), keep ? 7 : o.byDefault) << o.key;
  }
  for (const auto& o : StringOptions) EXPECT_FALSE(((*options).*o.get)()) << o.key;
  EXPECT_EQ(options->MusicVolume(), 0.5f);
  EXPECT_EQ(options->SoundsVolume(), 0.4f);
  // Promotion marks have keys built from an identifier and appear in no table, so their survival
  // is checked separately.
  EXPECT_TRUE(options->IsPromoShown("other-app"));
}

}  // namespace
