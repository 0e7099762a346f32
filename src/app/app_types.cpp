// The entry point, the pages and the splash and loading screens in the field registry, so the
// game scene file can set them up.
#include "app/app_types.h"

#include "app/application.h"
#include "app/loading_page_splash_screen.h"
#include "app/page_base.h"
#include "app/reading_loading_splash_screen.h"
#include "app/splash_screen_page.h"
#include "engine/serialize/type_registry.h"

// Each quoted string is the name a scene file uses, and the member pointer beside it says where
// the value goes. Renaming a member needs a change of the pointer alone; changing a string breaks
// the scenes that use it. Base types are registered ahead of the types that name them as their
// second template argument, and new entries should keep that order.
void RegisterAppTypes(engine::TypeRegistry& r) {
  using E = EntryPointBase;
  // LoadPage comes with the button types, registered before these.
  r.RegisterEnum<E::GoBackType>("GoBackType", {{"DefaultType", E::GoBackType::DefaultType},
                                                {"ChildrenButtonBackType", E::GoBackType::ChildrenButtonBackType},
                                                {"NavigateToType", E::GoBackType::NavigateToType}});
  // A new enumerator needs its own pair here before a scene can name it.
  r.RegisterEnum<E::ResourcesLoadType>("ResourcesLoadType", {{"Default", E::ResourcesLoadType::Default},
                                                              {"Bytes", E::ResourcesLoadType::Bytes},
                                                              {"StreamingAssets", E::ResourcesLoadType::StreamingAssets}});
  r.RegisterComponent<EntryPointBase>("EntryPointBase")
      .Field("NewsUrl", &E::NewsUrl)
      .Field("NewsJsonFile", &E::NewsJsonFile)
      .Field("LoadTypeBase", &E::LoadTypeBase)
      .Field("GoBackLoadType", &E::GoBackLoadType)
      .Field("ShortName", &E::ShortName)
      .Field("BuildName", &E::BuildName)
      .Field("NewsNotify", &E::NewsNotify)
      .Field("RateUsTemplate", &E::RateUsTemplate)
      .Field("ShowPromotion", &E::ShowPromotion)
      .Field("ShowExternalLinks", &E::ShowExternalLinks)
      .Field("BackNavigationByEscape", &E::BackNavigationByEscape)
      .Field("LoadingSplashScreenTemplate", &E::LoadingSplashScreenTemplate)
      .Field("ChildLockTemplate", &E::ChildLockTemplate)
      .Field("MoreGamesTemplate", &E::MoreGamesTemplate)
      .Field("ImagePopUpTemplate", &E::ImagePopUpTemplate)
      .Field("InputPopUpTemplate", &E::InputPopUpTemplate)
      .Field("PopUpTemplate", &E::PopUpTemplate)
      .Field("ShowSplashScreen", &E::ShowSplashScreen)
      .Field("SplashScreenTemplate", &E::SplashScreenTemplate)
      .Field("LoadType", &E::LoadType)
      .Field("Promos", &E::Promos);
  // Each step of the chain from EntryPointBase to Application lists just the fields it adds, so a
  // setting belongs with the class that declares it.
  r.RegisterComponent<ApplicationBase, EntryPointBase>("ApplicationBase").Field("StartPage", &ApplicationBase::StartPage);
  // RewardsWorkshopPage has to be set for ShowWorkshopPage to work: without it that call logs an
  // error and returns false. ShowFrameRate can be switched while running, since OnUpdate reads it
  // whenever an averaging interval ends.
  r.RegisterComponent<Application, ApplicationBase>("Application")
      .Field("RealFireworks", &Application::RealFireworks)
      .Field("RewardsWorkshopPage", &Application::RewardsWorkshopPage)
      .Field("ShowFrameRate", &Application::ShowFrameRate);

  r.RegisterComponent<NavigationControl>("NavigationControl").Field("WaitTimeLoadScreen", &NavigationControl::WaitTimeLoadScreen);
  // A page with no behaviour of its own: the base every game page builds on, usable as is.
  r.RegisterComponent<PageBase, NavigationControl>("PageBase")
      .Field("LetterboxColor", &PageBase::LetterboxColor)
      .AsColor();

  // The two timings belong to the base, so another splash page built on it can take them over and
  // add its own pictures, as SplashScreenPage does.
  r.RegisterComponent<SplashScreenPageBase>("SplashScreenPageBase")
      .Field("TimeToShowSeconds", &SplashScreenPageBase::TimeToShowSeconds)
      .Field("TimeToDissolutionSeconds", &SplashScreenPageBase::TimeToDissolutionSeconds);
  r.RegisterComponent<SplashScreenPage, SplashScreenPageBase>("SplashScreenPage")
      .Field("Background", &SplashScreenPage::Background)
      .Field("LoadingTexture", &SplashScreenPage::LoadingTexture);
  // Has no fields to set, but is registered so that LoadingPageSplashScreen can name it as its
  // base.
  r.RegisterComponent<LoadingPageSplashScreenBase>("LoadingPageSplashScreenBase");
  r.RegisterComponent<LoadingPageSplashScreen, LoadingPageSplashScreenBase>("LoadingPageSplashScreen");
  // Third step of the loading screen chain; ScaledBackground is the one field that the chain
  // offers to a scene.
  r.RegisterComponent<ReadingLoadingSplashScreen, LoadingPageSplashScreen>("ReadingLoadingSplashScreen")
      .Field("ScaledBackground", &ReadingLoadingSplashScreen::ScaledBackground);
}
