// Per-language values: which value a localizer writes for each language setting and device, and
// that every fault leaves the field as it was (or writes the default) and says so.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/locale.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/ui_label.h"
#include "storage/options_provider.h"
#include "ui_kit/app_localizer.h"
#include "ui_kit/component_lockalizer.h"
#include "ui_kit/localization_types.h"

using namespace engine;

namespace {

// Type says which of the value fields counts, so both have to be set together.
SerializableValue Text(const std::string& s) {
  SerializableValue v;
  v.Type = SerializeType::String;
  v.StringValue = s;
  return v;
}

class Localization : public ::testing::Test {
 protected:
  Localization() {
    // The registry is shared by the whole process, so the types go in once, at the first test, and
    // not with each fixture.
    static bool registered = [] {
      RegisterLocalizationTypes(TypeRegistry::Instance());
      return true;
    }();
    (void)registered;
  }
  // The override of the device's languages outlives the fixture, so it is lifted here; otherwise
  // one test's languages would reach the next.
  ~Localization() override { SetPreferredLanguagesOverride(std::nullopt); }

  Scene scene;
  SceneObject* app = scene.CreateObject("app");
  AppLocalizer* language = app->AddComponent<AppLocalizer>();
  UiLabel* label = scene.CreateObject("label")->AddComponent<UiLabel>();

  // A disabled localizer of the label's text (enabling it writes).
  ComponentLockalizer* Localizer(std::vector<Language> languages, std::vector<std::string> values,
                                 const std::string& field = "Text") {
    SceneObject* o = scene.CreateObject("localizer");
    // Inactive before the component is added, so nothing is written until all fields are set and
    // the test activates the object.
    o->SetActive(false);
    auto* l = o->AddComponent<ComponentLockalizer>();
    l->Localizer = language;
    l->TargetComponent = label;
    l->TargetField = field;
    l->DefaultValue = Text("hello");
    // The two lists are matched by position: the value at index i belongs to the language at index
    // i.
    l->LanguageObjectPair = std::move(languages);
    for (const auto& v : values) l->LocalizationValues.push_back(Text(v));
    return l;
  }
};

// One setting of language and device with the text it should lead to. With system true the
// device's list decides, in its order; otherwise selected does. A written text of "hello" means
// that the default was used.
struct LanguageCase {
  const char* what;
  bool system;
  const char* selected;
  std::vector<std::string> device;
  std::vector<Language> languages;
  std::vector<std::string> values;
  const char* written;
  bool logged;
};

class LanguageChoice : public Localization, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, WritesTheValueOfTheCurrentLanguage) {
  const LanguageCase& c = GetParam();
  SetPreferredLanguagesOverride(c.device);
  language->SystemLanguage = c.system;
  language->SelectedLanguage = c.selected;
  LogCapture logged;
  ComponentLockalizer* l = Localizer(c.languages, c.values);
  // Differs from every expected text, so a localizer that writes nothing fails in each row.
  label->SetText("before");
  l->Owner()->SetActive(true);
  EXPECT_EQ(label->Text(), c.written) << c.what;
  EXPECT_EQ(!logged.Errors().empty(), c.logged) << c.what;
}

const std::vector<Language> It{Language::Italian};
// A plain fallback to the default is silent: no entry for the language, or Default chosen. It is
// logged as an error when the setup is at fault: nothing chosen, an unknown name, or a language
// without a value. In the last row Italian is at index 1 while the only value is at index 0.
INSTANTIATE_TEST_SUITE_P(
    , LanguageChoice,
    ::testing::Values(
        LanguageCase{"device in Italian", true, "", {"it"}, It, {"ciao"}, "ciao", false},
        LanguageCase{"the device's first known language", true, "", {"xx", "it", "en"}, It, {"ciao"}, "ciao", false},
        LanguageCase{"device in German, no entry", true, "", {"de"}, It, {"ciao"}, "hello", false},
        LanguageCase{"device says nothing", true, "", {}, It, {"ciao"}, "hello", false},
        LanguageCase{"Italian chosen on an English device", false, "Italian", {"en"}, It, {"ciao"}, "ciao", false},
        LanguageCase{"Default wins over the device", false, "Default", {"it"}, It, {"ciao"}, "hello", false},
        LanguageCase{"English chosen", false, "English", {"it"},
                     {Language::Italian, Language::English}, {"ciao", "hi"}, "hi", false},
        LanguageCase{"the first entry of a language", false, "Italian", {}, {Language::Italian, Language::Italian},
                     {"ciao", "salve"}, "ciao", false},
        LanguageCase{"nothing chosen", false, "", {"it"}, It, {"ciao"}, "hello", true},
        LanguageCase{"no such language", false, "Klingon", {"it"}, It, {"ciao"}, "hello", true},
        LanguageCase{"more languages than values", false, "Italian", {},
                     {Language::English, Language::Italian}, {"hi"}, "hello", true}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) {
      std::string name;
      // GoogleTest allows only letters, digits and underscores in a test name, so "device in
      // German, no entry" becomes device_in_German__no_entry. The cast matters because isalnum is
      // undefined for negative char values.
      for (const char* p = param.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Changing the language writes nothing by itself. Enabling the localizer or calling Init does, and
// each write reads the language afresh: English has no entry here and gives the default.
TEST_F(Localization, EnablingWritesAgainAndALanguageChangeWaitsForIt) {
  language->SystemLanguage = false;
  language->SelectedLanguage = "Italian";
  ComponentLockalizer* l = Localizer(It, {"ciao"});
  l->Owner()->SetActive(true);
  EXPECT_EQ(label->Text(), "ciao");
  language->SelectedLanguage = "English";
  label->SetText("edited");
  scene.Tick(1.0f / 60.0f);
  EXPECT_EQ(label->Text(), "edited") << "an enabled localizer writes only when asked";
  l->SetEnabled(false);
  l->SetEnabled(true);
  EXPECT_EQ(label->Text(), "hello");
  language->SelectedLanguage = "Italian";
  EXPECT_TRUE(l->Init());
  EXPECT_EQ(label->Text(), "ciao");
}

// With both lists empty no language can have an entry, so DefaultValue is what reaches the field.
// Each case names a field of another kind.
TEST_F(Localization, EveryKindOfValueReachesAFieldOfItsKind) {
  struct Case {
    const char* field;
    SerializableValue value;
  };
  SerializableValue size;
  size.Type = SerializeType::Int;
  size.IntValue = 72;
  SerializableValue colour;
  colour.Type = SerializeType::Color;
  colour.ColorValue = {1.0f, 0.5f, 0.0f, 1.0f};
  SerializableValue pivot;
  pivot.Type = SerializeType::Enum;
  // An enum value travels as the name of its member, here the one that reads back as Pivot::Left.
  pivot.EnumValue = "Left";
  SerializableValue markup;
  markup.Type = SerializeType::Boolean;
  markup.BooleanValue = false;
  SerializableValue distance;
  distance.Type = SerializeType::Vector2;
  distance.Vector2Value = {3.0f, 4.0f};
  for (const Case& c : {Case{"FontSize", size}, Case{"Color", colour}, Case{"Pivot", pivot},
                        Case{"SupportsMarkup", markup}, Case{"EffectDistance", distance}}) {
    LogCapture logged;
    ComponentLockalizer* l = Localizer({}, {}, c.field);
    l->DefaultValue = c.value;
    l->Owner()->SetActive(true);
    EXPECT_TRUE(logged.Errors().empty()) << c.field;
  }
  EXPECT_EQ(label->FontSize(), 72);
  EXPECT_EQ(label->Color(), glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(label->GetPivot(), Pivot::Left);
  EXPECT_FALSE(label->SupportsMarkup());
  EXPECT_EQ(label->EffectDistance(), glm::vec2(3.0f, 4.0f));
}

// Each fault is made after the localizer is built and before it is activated, when it would write.
// "kept" is neither the default nor the Italian value, so a write of either shows.
TEST_F(Localization, FaultsLeaveTheFieldAsItWasAndSaySo) {
  struct Case {
    const char* what;
    std::function<void(ComponentLockalizer&)> spoil;
    const char* message;
  } cases[] = {
      {"no such field", [](ComponentLockalizer& l) { l.TargetField = "Txet"; }, "has no field 'Txet'"},
      {"no field named", [](ComponentLockalizer& l) { l.TargetField.clear(); }, "must be set"},
      {"no target", [](ComponentLockalizer& l) { l.TargetComponent = Handle<Component>(); }, "must be set"},
      {"a number for a text", [](ComponentLockalizer& l) {
         l.DefaultValue.Type = SerializeType::Int;
         l.DefaultValue.IntValue = 3;
       }, "not of the field's kind"},
      {"a kind outside the list", [](ComponentLockalizer& l) { l.DefaultValue.Type = static_cast<SerializeType>(42); },
       "not of the field's kind"},
  };
  language->SystemLanguage = false;
  // Makes DefaultValue the value to write, which is the one the last two cases spoil; with Italian
  // chosen, the entry "ciao" would be used instead.
  language->SelectedLanguage = "Default";
  for (const Case& c : cases) {
    label->SetText("kept");
    LogCapture logged;
    ComponentLockalizer* l = Localizer(It, {"ciao"});
    c.spoil(*l);
    l->Owner()->SetActive(true);
    EXPECT_EQ(label->Text(), "kept") << c.what;
    EXPECT_TRUE(logged.Contains(c.message)) << c.what;
  }
}

TEST_F(Localization, WithoutALanguageSourceTheDefaultIsWritten) {
  // No localizer given and no entry point in this scene.
  SetPreferredLanguagesOverride(std::vector<std::string>{"it"});
  // The device asks for Italian and an entry exists, so "hello" shows that the device's language
  // doesn't count without an AppLocalizer.
  ComponentLockalizer* l = Localizer(It, {"ciao"});
  l->Localizer = Handle<AppLocalizer>();
  l->Owner()->SetActive(true);
  EXPECT_EQ(label->Text(), "hello");
}

// 0 follows the device, 1 and 2 pick English and Italian, and 7, which matches no choice, falls
// back to the device with an error.
TEST_F(Localization, AStoredChoicePointsTheApplicationsLanguage) {
  struct Case {
    int stored;
    bool system;
    const char* selected;
    bool logged;
  } cases[] = {{0, true, "", false}, {1, false, "English", false}, {2, false, "Italian", false}, {7, true, "", true}};
  for (const Case& c : cases) {
    LogCapture logged;
    // Both fields start at values that the case doesn't expect, so ChooseLanguage must write each
    // of them, even if only to clear the chosen name.
    language->SystemLanguage = !c.system;
    language->SelectedLanguage = "Klingon";
    ChooseLanguage(*language, c.stored);
    EXPECT_EQ(language->SystemLanguage, c.system) << c.stored;
    EXPECT_EQ(language->SelectedLanguage, c.selected) << c.stored;
    EXPECT_EQ(!logged.Errors().empty(), c.logged) << c.stored;
  }
}

}  // namespace
