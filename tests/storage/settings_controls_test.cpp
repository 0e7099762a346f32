// The settings controls and their list, through the real input path: seeded values raise nothing,
// the user's changes raise once, sliders map values to positions, radio groups build one button
// per member and keep to their own group, and the list fits its board.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../app/button_fixture.h"
#include "engine/log.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "storage/settings_controls.h"
#include "storage/settings_helper.h"
#include "ui_kit/object_template.h"
#include "ui_kit/ui_list.h"

using namespace engine;

namespace {

// The three enumerations give groups of one, two and three members: a lone button is first and
// last at once, two buttons have no middle, and three have exactly one.
enum class OneValue { Only };
enum class TwoValues { Left, Right };
enum class ThreeValues { Low, Middle, High };

void RegisterTestEnums() {
  // The fixture's constructor calls this for every test, while the registry is one shared
  // instance. The static local runs the registration once per process, so no name is registered
  // twice.
  static bool done = [] {
    auto& r = TypeRegistry::Instance();
    r.RegisterEnum<OneValue>("SettingsTestOne", {{"Only", OneValue::Only}});
    r.RegisterEnum<TwoValues>("SettingsTestTwo", {{"Left", TwoValues::Left}, {"Right", TwoValues::Right}});
    r.RegisterEnum<ThreeValues>("SettingsTestThree",
                                {{"Low", ThreeValues::Low}, {"Middle", ThreeValues::Middle}, {"High", ThreeValues::High}});
    return true;
  }();
  (void)done;
}

// Creates the object in its parent's scene, so the parent must already belong to one. The position
// is local to the parent, with z at 0.
SceneObject* Child(SceneObject* parent, const std::string& name, glm::vec2 pos = {}) {
  SceneObject* o = parent->GetScene()->CreateObject(name, parent);
  o->SetLocalPosition({pos, 0.0f});
  return o;
}
UiLabel* Label(SceneObject* parent) { return Child(parent, "Label")->AddComponent<UiLabel>(); }

// A radio button: a 400 x 100 box with a toggle, its dot, a background and a label.
ObjectTemplateRef RadioButtonTemplate() {
  // The function runs anew for each instance made from the template, so every button gets its own
  // toggle, dot and label.
  return FunctionTemplate::Make([](SceneObject* parent) {
    SceneObject* o = Child(parent, "Radio Button");
    o->AddComponent<TouchBox>()->SetSize(glm::vec2(400, 100));
    auto* toggle = o->AddComponent<UiToggle>();
    toggle->Checkmark = Child(o, "Dot");
    // The three-member cases expect this same sprite name on the button that is at neither end,
    // and other names on the end buttons.
    Child(o, "Background")->AddComponent<UiSprite>()->SetSpriteName("radio_middle");
    Label(o);
    return o;
  });
}

class SettingsControls : public gametest::GameTouchFixture {
 protected:
  // A group finds its enumeration by name, so the test enumerations are registered before any test
  // body can build one.
  SettingsControls() { RegisterTestEnums(); }

  // Aims at where the object is on screen when the script is built, not when it plays. Layout must
  // have settled by then, which is why the tests run frames before they tap.
  void Tap(SceneObject* o) {
    InputScript s;
    s.Tap(ScriptTime::Frame(NextFrame()), At(ScreenOf(o)));
    Play(s);
  }

  // The label and the toggle are placed first and the control is added last, so its parts already
  // exist beneath it. The touch box takes its size from the 120 x 120 widget.
  SettingsCheckbox* Checkbox(glm::vec2 pos = {}) {
    SceneObject* o = Child(ui, "Checkbox", pos);
    Label(o);
    SceneObject* box = Child(o, "Box");
    box->AddComponent<Widget>()->SetSize(120, 120);
    box->AddComponent<TouchBox>()->SetFitWidget(true);
    box->AddComponent<UiToggle>()->Checkmark = Child(box, "Mark");
    auto* c = o->AddComponent<SettingsCheckbox>();
    c->Label = "Music";
    return c;
  }

  // Track 400 wide at the origin.
  SettingsSlider* Slider(float min, float max) {
    // The range is written to the control after it is added but before any frame runs. Callers set
    // handlers and the initial value in that same gap.
    SceneObject* o = Child(ui, "Slider");
    Label(o);
    SceneObject* track = Child(o, "Track");
    track->AddComponent<Widget>()->SetSize(400, 40);
    track->AddComponent<TouchBox>()->SetFitWidget(true);
    track->AddComponent<UiSlider>();
    auto* s = o->AddComponent<SettingsSlider>();
    s->Min = min;
    s->Max = max;
    return s;
  }

  // Builds a group that has no buttons yet: the list holds just its title, and the buttons come
  // from the template once frames run. The sprite and touch box are left without a size, because
  // the group is expected to size itself to its content.
  SettingsRadioButtonGroup* Group(const std::string& enumName, glm::vec2 pos = {}) {
    SceneObject* o = Child(ui, "Group " + enumName, pos);
    o->AddComponent<UiSprite>();
    o->AddComponent<TouchBox>();
    SceneObject* list = Child(o, "List");
    // The title must be the list's first child: Buttons() skips index 0, and the size and title
    // checks count on it too.
    SceneObject* title = Child(list, "Title");
    title->AddComponent<TouchBox>()->SetSize(glm::vec2(400, 60));
    Label(title);
    auto* g = o->AddComponent<SettingsRadioButtonGroup>();
    g->ContentList = list->AddComponent<UIList>();
    g->RadioButtonTemplate = RadioButtonTemplate();
    g->EnumName = enumName;
    g->Title = "Pick";
    return g;
  }
  // Starts at 1 to leave out the title. Call it after the frames in which the group builds its
  // buttons; before that, or for an unknown enumeration, the result is empty.
  static std::vector<SceneObject*> Buttons(SettingsRadioButtonGroup* g) {
    std::vector<SceneObject*> out;
    SceneObject* list = g->ContentList->Owner();
    for (size_t i = 1; i < list->ChildCount(); ++i) out.push_back(list->Child(i));
    return out;
  }
};

TEST_F(SettingsControls, ASeededCheckboxShowsItsValueSilentlyAndTheUsersChangeRaisesOnce) {
  SettingsCheckbox* c = Checkbox();
  std::vector<bool> changes;
  // The handler is attached before the value is seeded, so a raise caused by seeding would be
  // recorded and fail the test.
  c->OnChange = [&](const bool& on) { changes.push_back(on); };
  c->InitValue(true);
  Frames(2);
  UiToggle* toggle = c->Owner()->GetComponentInChildren<UiToggle>();
  EXPECT_TRUE(toggle->Value());
  EXPECT_EQ(c->Owner()->GetComponentInChildren<UiLabel>()->Text(), "Music");
  EXPECT_TRUE(changes.empty());
  Tap(toggle->Owner());
  // The seeded value was true, so a single tap must report false, and report it once.
  EXPECT_EQ(changes, std::vector<bool>{false});
  // A new arrival shows the stored value again, silently.
  c->InitValue(true);
  EXPECT_TRUE(toggle->Value());
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SettingsControls, ASliderValueMapsToAPositionBetweenMinAndMax) {
  struct Case {
    float min, max, value;
    // An empty position means the range is too narrow to map a value at all.
    std::optional<float> position;
  } cases[] = {
      {0, 10, 15, 1.0f}, {0, 10, -5, 0.0f}, {0, 10, 2.5f, 0.25f}, {10, 0, 2.5f, 0.75f},
      {0, 1, 0.6f, 0.6f}, {3, 3.005f, 3, std::nullopt},  // too narrow: inert
  };
  // The position is (value - min) / (max - min), held to 0..1. For 0..10, 15 gives 1.5 and is cut
  // to 1, and -5 is raised to 0. A reversed range works as well: 2.5 in 10..0 is -7.5 / -10 =
  // 0.75.
  for (const Case& c : cases) {
    auto p = SettingsSlider::PositionOf(c.value, c.min, c.max);
    // Stops here on a mismatch, so the comparison below never reads an expected position that is
    // empty.
    ASSERT_EQ(p.has_value(), c.position.has_value()) << c.min << ".." << c.max;
    if (p) {
      EXPECT_NEAR(*p, *c.position, 1e-5f) << c.min << ".." << c.max << " " << c.value;
    }
  }
}

TEST_F(SettingsControls, ASliderFollowsTheFingerLiveAndReportsTheEndOnRelease) {
  SettingsSlider* s = Slider(0, 10);
  std::vector<float> live, released;
  s->OnChange = [&](const float& v) { live.push_back(v); };
  s->OnRelease = [&](const float& v) { released.push_back(v); };
  // Seeded outside the range on purpose: the slider has to start at its end without reporting a
  // change.
  s->InitValue(15);
  Frames(2);
  UiSlider* slider = s->Owner()->GetComponentInChildren<UiSlider>();
  EXPECT_EQ(slider->Value(), 1.0f) << "15 of 0..10 starts at the right end";
  EXPECT_TRUE(live.empty());
  SceneObject* track = slider->Owner();
  InputScript script;
  // The frame number is read once, so that press, moves and release fall on four consecutive
  // frames and each step is handled separately.
  const uint64_t f = NextFrame();
  // The track spans -200..200 around its centre, so x = -100 is a quarter of the way and gives
  // 2.5, 0 gives 5, and 100 gives 7.5.
  script.Press(ScriptTime::Frame(f), At(ScreenOf(track, {-100, 0})))
      .Move(ScriptTime::Frame(f + 1), At(ScreenOf(track, {0, 0})))
      .Move(ScriptTime::Frame(f + 2), At(ScreenOf(track, {100, 0})))
      .Release(ScriptTime::Frame(f + 3));
  Play(script);
  // The press and the two moves report one value each; the release adds none to the live values.
  // The count is asserted because the next lines index into the list.
  ASSERT_EQ(live.size(), 3u);
  EXPECT_NEAR(live[0], 2.5f, 0.05f);
  EXPECT_NEAR(live[2], 7.5f, 0.05f);
  ASSERT_EQ(released.size(), 1u) << "stored once, at the end";
  EXPECT_NEAR(released[0], 7.5f, 0.05f);
  // A tap puts the value where it lands, and stores it.
  Tap(track);
  // The tap lands on the track's centre, so it gives 5. It adds one live value, the fourth, and
  // one released value, the second.
  ASSERT_EQ(released.size(), 2u);
  EXPECT_NEAR(released[1], 5.0f, 0.05f);
  EXPECT_EQ(live.size(), 4u);
}

TEST_F(SettingsControls, ASliderWithoutARangeIsInertAndSaysSo) {
  // Capturing starts before the slider exists, so the message is caught whichever step logs it.
  LogCapture logged;
  SettingsSlider* s = Slider(2, 2);
  int changes = 0;
  s->OnChange = [&](const float&) { ++changes; };
  Frames(2);
  EXPECT_TRUE(s->IsInert());
  EXPECT_TRUE(logged.Contains("Insert correct Max and Min."));
  // The tap shows that the slider ignores input as well, and not just that it logs the bad range.
  Tap(s->Owner()->Find("Track"));
  EXPECT_EQ(changes, 0);
}

struct GroupCase {
  const char* enumName;
  // Passed to InitValue as it is; it may lie outside the enumeration, as 9 does for three members.
  int64_t stored;
  std::vector<std::string> names;        // the buttons, in order
  std::vector<std::string> backgrounds;  // their background sprites
  int64_t shown;                         // the member shown selected
  bool logged;                           // the stored value was no member
};

// Joins the control builders with a parameter, so each case runs as a test of its own with a fresh
// fixture.
class RadioGroups : public SettingsControls, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(RadioGroups, OneButtonPerMemberWithTheEndsBackgroundsAndTheStoredValueChosen) {
  const GroupCase& c = GetParam();
  LogCapture logged;
  SettingsRadioButtonGroup* g = Group(c.enumName);
  int changes = 0;
  g->OnChange = [&](const int64_t&) { ++changes; };
  g->InitValue(c.stored);
  Frames(2);
  const std::vector<SceneObject*> buttons = Buttons(g);
  // Must hold before the loop, which uses the button's index to read the expected names and
  // backgrounds.
  ASSERT_EQ(buttons.size(), c.names.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->Name(), c.names[i]);
    EXPECT_EQ(buttons[i]->Find("Background")->GetComponent<UiSprite>()->SpriteName(), c.backgrounds[i]) << c.names[i];
    // The test enumerations number their members from 0 without gaps, so a button's index equals
    // its member's value. Exactly one toggle may be on.
    EXPECT_EQ(buttons[i]->GetComponent<UiToggle>()->Value(), static_cast<int64_t>(i) == c.shown) << c.names[i];
    // All buttons of a group carry its index, which is what tells them apart from another group's
    // buttons.
    EXPECT_EQ(buttons[i]->GetComponent<UiToggle>()->Group(), g->GroupIndex());
  }
  EXPECT_EQ(g->Value(), c.shown);
  EXPECT_EQ(changes, 0) << "building the group is no change";
  EXPECT_EQ(logged.Contains("is no member of"), c.logged);
  EXPECT_EQ(g->ContentList->Owner()->Child(0)->GetComponentInChildren<UiLabel>()->Text(), "Pick");
  // Its size: 20 + the title's 60 + 100 a button; as wide as the widest child.
  EXPECT_EQ(g->Owner()->GetComponent<UiSprite>()->Height(), static_cast<int>(80 + 100 * buttons.size()));
  EXPECT_EQ(g->Owner()->GetComponent<UiSprite>()->Width(), 400);
}

// The cases cover each group size with its last member stored, plus one stored value that is no
// member. A lone button takes the bottom background, not the top one.
INSTANTIATE_TEST_SUITE_P(
    , RadioGroups,
    ::testing::Values(
        GroupCase{"SettingsTestOne", 0, {"1. 1. Only"}, {"RadiobuttonBotomBackground"}, 0, false},
        GroupCase{"SettingsTestTwo", 1, {"1. 1. Left", "2. 2. Right"},
                  {"RadiobuttonTopBackground", "RadiobuttonBotomBackground"}, 1, false},
        GroupCase{"SettingsTestThree", 2, {"1. 1. Low", "2. 2. Middle", "3. 3. High"},
                  {"RadiobuttonTopBackground", "radio_middle", "RadiobuttonBotomBackground"}, 2, false},
        // An older or edited store: the default member is shown, and can be changed.
        GroupCase{"SettingsTestThree", 9, {"1. 1. Low", "2. 2. Middle", "3. 3. High"},
                  {"RadiobuttonTopBackground", "radio_middle", "RadiobuttonBotomBackground"}, 0, true}));

TEST_F(SettingsControls, TwoGroupsKeepApartAndAUserChoiceRaisesOnce) {
  SettingsRadioButtonGroup* a = Group("SettingsTestThree", {0, 300});
  SettingsRadioButtonGroup* b = Group("SettingsTestTwo", {0, -250});
  std::vector<int64_t> fromA, fromB;
  a->OnChange = [&](const int64_t& v) { fromA.push_back(v); };
  b->OnChange = [&](const int64_t& v) { fromB.push_back(v); };
  a->InitValue(0);
  b->InitValue(0);
  Frames(2);
  EXPECT_NE(a->GroupIndex(), b->GroupIndex());
  // Index 2 is High, whose value is also 2, so that is the number the handler must receive.
  Tap(Buttons(a)[2]);
  EXPECT_EQ(fromA, std::vector<int64_t>{2});
  EXPECT_TRUE(fromB.empty());
  EXPECT_TRUE(b->ToggleOf(0)->Value()) << "the other group's choice stays";
  EXPECT_FALSE(a->ToggleOf(0)->Value());
  Tap(Buttons(a)[2]);
  EXPECT_EQ(fromA.size(), 1u) << "choosing the chosen one is no change";
  // The second group is changed last, to show that the separation holds in both directions.
  Tap(Buttons(b)[1]);
  EXPECT_EQ(fromB, std::vector<int64_t>{1});
  EXPECT_TRUE(a->ToggleOf(2)->Value());
}

TEST_F(SettingsControls, AGroupOverNoEnumerationShowsNothingAndSaysSo) {
  LogCapture logged;
  // This name is never registered, so the group has no members to build buttons from.
  SettingsRadioButtonGroup* g = Group("NoSuchEnumeration");
  Frames(2);
  EXPECT_TRUE(Buttons(g).empty());
  EXPECT_TRUE(logged.Contains("must be Enum"));
}

class SettingsList : public SettingsControls {
 protected:
  // A helper on a scrolling panel, its list (stacked) and a board 900 wide; controls from a
  // template of the given box width (none: no touch box).
  SettingsHelper* Helper(std::optional<float> boxWidth) {
    SceneObject* view = Child(ui, "View");
    view->AddComponent<WidgetPanel>();
    auto* scroll = view->AddComponent<UiScrollView>();
    SceneObject* list = Child(view, "List");
    list->AddComponent<UIList>();
    scroll->Content = list;
    auto* board = Child(view, "Board")->AddComponent<UiSprite>();
    board->SetSize(900, 900);
    auto* helper = view->AddComponent<SettingsHelper>();
    // The width is captured by value because the template runs later, when a control is added and
    // this method has already returned.
    helper->TitleTemplate = FunctionTemplate::Make([boxWidth](SceneObject* parent) {
      SceneObject* o = Child(parent, "Title");
      // No value and zero are different cases: the first leaves the touch box out, the second adds
      // one that is 0 wide.
      if (boxWidth) o->AddComponent<TouchBox>()->SetSize(glm::vec2(*boxWidth, 150));
      // The widget's width differs from the box's so the test can tell which is used: 900 / 300
      // would scale the list by 3, while the 450 wide box gives 2.
      o->AddComponent<Widget>()->SetSize(300, 150);
      Label(o);
      o->AddComponent<UiDragScrollView>();
      o->AddComponent<SettingsTitle>();
      return o;
    });
    helper->SettingsList = list;
    helper->ScrollView = scroll;
    helper->Background = board;
    return helper;
  }
};

TEST_F(SettingsList, ControlsAddedAfterTheFirstFrameAreFittedToTheBoard) {
  SettingsHelper* helper = Helper(450.0f);
  // Frames run while the list is still empty, so the fitting has to happen when controls arrive
  // later.
  Frames(2);
  SettingsTitle* first = helper->AddControl<SettingsTitle>();
  SettingsTitle* second = helper->AddControl<SettingsTitle>();
  ASSERT_TRUE(first && second);
  Frames(2);
  SceneObject* list = helper->SettingsList.Get();
  EXPECT_FLOAT_EQ(list->LocalScale().x, 2.0f) << "900 board / 450 box";
  EXPECT_EQ(first->Owner()->Name(), "0.Title");
  EXPECT_EQ(second->Owner()->Name(), "1.Title");
  EXPECT_EQ(first->Owner()->GetComponent<UiDragScrollView>()->ScrollView.Get(), helper->ScrollView.Get());
  // The first control's top meets the top of the clip (5 % below the screen's top).
  const float top = list->LocalPosition().y + 2.0f * 75.0f;
  // Heights count from the screen's centre, so the top edge is at 0.5 of the height and 5 % below
  // it is 0.45. In the sum above, 75 is half the 150 high box and 2 is the list's scale.
  EXPECT_NEAR(top, Screen::UiVirtualHeight * 0.45f, 0.5f);
  EXPECT_LT(second->Owner()->Position().y, first->Owner()->Position().y) << "stacked downwards";
}

TEST_F(SettingsList, AFirstControlWithNoWidthToFitByIsLoggedNotDividedBy) {
  for (std::optional<float> width : {std::optional<float>(), std::optional<float>(0.0f)}) {
    // A new capture for each width keeps the first round's message from satisfying the second.
    LogCapture logged;
    SettingsHelper* helper = Helper(width);
    Frames(1);
    helper->AddControl<SettingsTitle>();
    Frames(2);
    EXPECT_TRUE(logged.Contains("the list is not fitted")) << (width ? "0 wide" : "no box");
    // With nothing to divide by, the list has to keep its scale of 1.
    EXPECT_FLOAT_EQ(helper->SettingsList->LocalScale().x, 1.0f);
    helper->Owner()->GetScene()->Destroy(helper->Owner());
    Frames(1);
  }
}

TEST_F(SettingsList, AKindWithoutATemplateIsLoggedAndGivesNone) {
  LogCapture logged;
  SettingsHelper* helper = Helper(450.0f);
  Frames(1);
  // The helper is given a template for titles alone, so asking for a slider yields null instead of
  // a control.
  EXPECT_EQ(helper->AddControl<SettingsSlider>(), nullptr);
  EXPECT_TRUE(logged.Contains("no template is registered"));
  // Now the title template is there but the list is gone, which must also give null, with a
  // different message.
  helper->SettingsList = Handle<SceneObject>();
  EXPECT_EQ(helper->AddControl<SettingsTitle>(), nullptr);
  EXPECT_TRUE(logged.Contains("Can`t find SettingsList."));
}

}  // namespace
