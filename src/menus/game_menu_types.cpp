/*
 * Describes the menu's components to the type registry, pairing each field's name with the member
 * it fills. Members left out, such as the button's stored sprite name or the page's hint routine
 * id, are run-time state that the code sets itself.
 */
#include "menus/game_menu_types.h"

#include "app/colorable_home_button.h"
#include "app/page_base.h"
#include "engine/serialize/type_registry.h"
#include "menus/coming_soon_page.h"
#include "menus/game_button.h"
#include "menus/game_menu_page.h"
#include "menus/page_templates.h"
#include "ui_kit/tap_hand_hint.h"

void RegisterGameMenuTypes(engine::TypeRegistry& r) {
  r.RegisterComponent<GameButton>("GameButton")
      .Field("Checkmark", &GameButton::Checkmark)
      .Field("TargetPage", &GameButton::TargetPage)
      .Field("Activity", &GameButton::Activity)
      .Field("TargetPageName", &GameButton::TargetPageName);
  r.RegisterComponent<PageTemplates>("PageTemplates")
      .Field("Target", &PageTemplates::Target)
      .Field("Pages", &PageTemplates::Pages)
      .Field("FirstIsStartPage", &PageTemplates::FirstIsStartPage);
  // PageBase is passed as the base type here, while the two registrations above name only their
  // own class.
  r.RegisterComponent<GameMenuPage, PageBase>("GameMenuPage")
      .Field("HomeButton", &GameMenuPage::HomeButton)
      .Field("GameButtonsBlock", &GameMenuPage::GameButtonsBlock)
      .Field("GameButtons", &GameMenuPage::GameButtons)
      .Field("GarageButton", &GameMenuPage::GarageButton)
      .Field("TapHandHint", &GameMenuPage::TapHandHint);
  // This page registers itself through its own static function, so its field list is kept with its
  // class.
  ComingSoonPage::RegisterType(r);
}
