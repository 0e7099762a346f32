/*
 * Ties MainMenuPage and its serialized names to the type registry in one chained call.
 */
#include "menus/menu_types.h"

#include "engine/serialize/type_registry.h"
#include "menus/main_menu_page.h"

void RegisterMenuTypes(engine::TypeRegistry& r) {
  // Each string is paired with the member it fills; PageBase is given as the parent type, and only
  // the members listed here are registered.
  r.RegisterComponent<MainMenuPage, PageBase>("MainMenuPage")
      .Field("NextStepButton", &MainMenuPage::NextStepButton)
      .Field("MoreGamesButton", &MainMenuPage::MoreGamesButton)
      .Field("RateUsButton", &MainMenuPage::RateUsButton)
      .Field("MusicButton", &MainMenuPage::MusicButton)
      .Field("PlayButton", &MainMenuPage::PlayButton)
      .Field("GaragePage", &MainMenuPage::GaragePage)
      .Field("NextStepPopupTemplate", &MainMenuPage::NextStepPopupTemplate)
      .Field("NextStepAppId", &MainMenuPage::NextStepAppId)
      .Field("MouseOpensDebugMode", &MainMenuPage::MouseOpensDebugMode);
}
