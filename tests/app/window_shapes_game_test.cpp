// Every page of the real game at every window shape, the window changing while the page is on
// screen (the window's own size events): the buttons anchored to the screen's sides and corners
// and the page's play area (its middle 4:3, 1440 x 1080 units) stay on screen and inside the
// page's clip. From 4:3 to 19.5:9 the picture fills the window; beyond, it keeps the nearest of
// those shapes, centred, and the rest of the window is the page's own colour.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../app/real_game_fixture.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller.h"
#include "app/page_base.h"
#include "engine/input/input.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/ui/anchor.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "storage/options_provider.h"
#include "ui_kit/ui_corner_layout.h"

namespace {

struct Window {
  int width, height;
};

// The game starts at 19.5:9, so that a layout kept from the widest shape is cut at the narrower
// ones: 4:3, 16:10, the 1152 x 600 window where the home button was lost, 19.5:9; then a square,
// a portrait and a 3:1 window, which are letterboxed.
const std::vector<Window> Windows = {{1024, 768}, {1280, 800}, {1152, 600}, {1560, 720},
                                     {900, 900},  {600, 1000}, {1500, 500}, {1024, 768}};

const std::vector<std::string> Pages = {"Main Menu Page",      "Garage Page",      "Select Toy Page", "Game Menu Page",
                                        "Learn To Blend Page", "Try Reading Page", "Make Words Page", "Baseball Page",
                                        "Magic Forest Page",   "Rocket Page",      "Workshop Page"};

// A world-space rectangle.
struct Rect {
  glm::vec2 lo{1e30f}, hi{-1e30f};
  void Add(glm::vec3 p) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  bool Inside(const Rect& o, float slack) const {
    return lo.x >= o.lo.x - slack && lo.y >= o.lo.y - slack && hi.x <= o.hi.x + slack && hi.y <= o.hi.y + slack;
  }
};

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.lo.x) + ", " + std::to_string(r.lo.y) + ")..(" + std::to_string(r.hi.x) + ", " +
         std::to_string(r.hi.y) + ")";
}

Rect LocalRect(const engine::SceneObject* o, glm::vec2 center, glm::vec2 size) {
  Rect r;
  for (glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(-0.5f, 0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(0.5f, -0.5f)})
    r.Add(o->TransformPoint(glm::vec3(center + c * size, 0.0f)));
  return r;
}

bool AtASide(engine::AnchorSide side) { return side != engine::AnchorSide::Center; }

class WindowShapesGameTest : public realgame::RealGameTest {};

TEST_F(WindowShapesGameTest, EveryPageKeepsItsButtonsAndPlayAreaOnScreenAtEveryShape) {
  // A toy being built, so that every activity and the workshop play as on the road.
  Store(OptionsProvider::RewardInWorkshopIdKey, "6");
  constexpr double Start = 5.0, Settle = 2.0;
  constexpr int FramesPerShape = 3;
  size_t page = 0, shape = 0;
  int framesInShape = 0;
  double arrivedAt = -1.0;
  std::vector<std::string> checked;
  std::map<std::string, int> buttonsSeen;
  std::string fault;
  int faults = 0;
  auto report = [&](const std::string& what) {
    if (++faults <= 30) fault += what + "\n";
  };
  ASSERT_EQ(
      Play(
          "468x216", "0 wait @Main_Menu_Page/Play_Button\n+1 wait @Main_Menu_Page/Play_Button\n",
          [&](engine::Scene& scene) {
            const double now = scene.Time().time;
            if (page >= Pages.size()) scene.RequestQuit();
            if (now < Start || page >= Pages.size()) return;
            auto* controller = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
            if (!controller) return;
            PageBase* target = nullptr;
            for (PageBase* p : scene.Root()->GetComponentsInChildren<PageBase>(true))
              if (p->Owner()->Name() == Pages[page]) target = p;
            if (!target) {
              report("no page " + Pages[page]);
              ++page;
              return;
            }
            if (arrivedAt < 0.0) {
              if (controller->ActivPage() != target) controller->NavitageTo(target);
              arrivedAt = now;
              return;
            }
            if (now < arrivedAt + Settle || controller->IsNavigationRunning()) return;
            if (controller->ActivPage() != target) {
              report(Pages[page] + " is not on screen");
              ++page, shape = 0, arrivedAt = -1.0;
              return;
            }
            if (framesInShape == 0) {
              // The window's size event, as the window system sends it.
              SDL_Event e{};
              e.type = SDL_WINDOWEVENT;
              e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
              e.window.data1 = Windows[shape].width;
              e.window.data2 = Windows[shape].height;
              scene.GetSystem<engine::Input>()->HandleEvent(e);
            }
            if (++framesInShape < FramesPerShape) return;
            framesInShape = 0;
            const Window w = Windows[shape];
            const std::string where =
                Pages[page] + " at " + std::to_string(w.width) + "x" + std::to_string(w.height) + ": ";
            checked.push_back(where);
            const float windowAspect = static_cast<float>(w.width) / static_cast<float>(w.height);
            const float aspect = engine::Screen::Aspect();
            const float onePixel = 1.0f / static_cast<float>(engine::Screen::Height());
            if (aspect < engine::Screen::MinAspect - 2 * onePixel || aspect > engine::Screen::MaxAspect + 2 * onePixel)
              report(where + "the picture's aspect is " + std::to_string(aspect));
            const bool inRange = windowAspect >= engine::Screen::MinAspect && windowAspect <= engine::Screen::MaxAspect;
            if (inRange && engine::Screen::IsLetterboxed()) report(where + "letterboxed although the shape fits");
            if (!inRange && engine::Screen::IsLetterboxed() &&
                engine::Screen::LetterboxColor() != target->LetterboxColor)
              report(where + "the letterbox is not the page's colour");
            const Rect screen{{-aspect, -1.0f}, {aspect, 1.0f}};
            Rect clip = screen;
            if (const auto* panel = target->Owner()->GetComponent<engine::WidgetPanel>())
              clip = LocalRect(target->Owner(), panel->ClipCenter(), panel->ClipSize());
            const float slack = 2.0f * onePixel;
            const Rect play = LocalRect(target->Owner(), glm::vec2(0.0f), glm::vec2(1440.0f, 1080.0f));
            if (!play.Inside(screen, slack) || !play.Inside(clip, slack))
              report(where + "the play area " + Describe(play) + " is cut (screen " + Describe(screen) + ", clip " +
                     Describe(clip) + ")");
            // Buttons held at the screen's sides, by an anchor or by a corner layout.
            std::vector<const engine::SceneObject*> atSides;
            for (const engine::Anchor* anchor : target->Owner()->GetComponentsInChildren<engine::Anchor>(false))
              if (!anchor->Target() && anchor->GetMode() == engine::Anchor::Mode::Side && AtASide(anchor->Side()))
                atSides.push_back(anchor->Owner());
            for (const UICornerLayout* layout : target->Owner()->GetComponentsInChildren<UICornerLayout>(false))
              if (!layout->ParentWidget && !layout->ParentPanel) atSides.push_back(layout->Owner());
            for (const engine::SceneObject* o : atSides) {
              const auto* box = o->GetComponent<engine::TouchBox>();
              const auto* widget = o->GetComponent<engine::Widget>();
              if (!box || !box->IsActiveAndEnabled() || !widget) continue;
              ++buttonsSeen[Pages[page]];
              Rect button;
              for (const glm::vec3& c : widget->WorldCorners()) button.Add(c);
              if (!button.Inside(screen, slack) || !button.Inside(clip, slack))
                report(where + o->Name() + " " + Describe(button) + " is off screen (screen " + Describe(screen) +
                       ", clip " + Describe(clip) + ")");
            }
            if (++shape == Windows.size()) ++page, shape = 0, arrivedAt = -1.0;
          },
          200.0, 200.0),
      0);
  EXPECT_EQ(checked.size(), Pages.size() * Windows.size()) << "every page at every shape";
  EXPECT_EQ(faults, 0) << fault;
  // The select-toy page and the workshop show no side button to a child building a toy.
  for (const std::string& name : Pages) {
    if (name == "Select Toy Page" || name == "Workshop Page") continue;
    EXPECT_GT(buttonsSeen[name], 0) << name << " shows no button at a side";
  }
}

}  // namespace
