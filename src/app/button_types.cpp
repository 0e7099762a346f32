/*
 * Describes the button and child-lock banner classes to the type registry: a name for each, the
 * class it extends and the fields that can be set on it. Within a chain a base is registered ahead
 * of the classes that name it, and its fields are listed once, on the class that introduces them.
 * Each field pairs a text key with a pointer to member, so those members must stay accessible to
 * this free function.
 */
#include "app/button_types.h"

#include "app/colorable_home_button.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_navigation_base.h"
#include "app/ui_child_lock_banner_balloon.h"
#include "app/ui_image_button_simple.h"
#include "engine/serialize/type_registry.h"

void RegisterButtonTypes(engine::TypeRegistry& r) {
  // The texts are separate from the enumerators: renaming an enumerator in code does not rename
  // its text.
  r.RegisterEnum<LoadPage>("LoadPage", {{"Scrolling", LoadPage::Scrolling}, {"LoadingPage", LoadPage::LoadingPage}});

  r.RegisterComponent<UIButtonSimpleBase>("UIButtonSimpleBase");
  r.RegisterComponent<UIButtonSimple, UIButtonSimpleBase>("UIButtonSimple");
  r.RegisterComponent<ColorableHomeButton, UIButtonSimple>("ColorableHomeButton");

  // The child-lock settings sit on this base. UIButtonGoBack, for example, leads back to them
  // through UIButtonNavigationBase and UIButtonLockable, so none of those three lists them again.
  r.RegisterComponent<UIButtonLockableBase, UIButtonSimpleBase>("UIButtonLockableBase")
      .Field("UseChildLock", &UIButtonLockableBase::UseChildLock)
      .Field("ShowBanner", &UIButtonLockableBase::ShowBanner)
      .Field("ChildLockTemplate", &UIButtonLockableBase::ChildLockTemplate)
      .Field("ChildLockBannerShift", &UIButtonLockableBase::ChildLockBannerShift)
      .Field("ChildLockBannerBelow", &UIButtonLockableBase::ChildLockBannerBelow)
      .Field("ChildLockBannerHeight", &UIButtonLockableBase::ChildLockBannerHeight)
      .Field("UnlockHoldMilliseconds", &UIButtonLockableBase::UnlockHoldMilliseconds);
  r.RegisterComponent<UIButtonLockable, UIButtonLockableBase>("UIButtonLockable");
  // The key is spelled LoadTypy, like the member. Correcting the spelling of the text alone would
  // part it from data stored under the present key.
  r.RegisterComponent<UIButtonNavigationBase, UIButtonLockable>("UIButtonNavigationBase")
      .Field("LoadTypy", &UIButtonNavigationBase::LoadTypy)
      .Field("LoadTypyDefault", &UIButtonNavigationBase::LoadTypyDefault);
  r.RegisterComponent<UIButtonGoBack, UIButtonNavigationBase>("UIButtonGoBack");
  r.RegisterComponent<UIButtonGoHome, UIButtonNavigationBase>("UIButtonGoHome");
  // Among the navigation buttons registered here, this one alone adds a field, since its
  // destination has to be chosen per button.
  r.RegisterComponent<UIButtonNavigateTo, UIButtonNavigationBase>("UIButtonNavigateTo")
      .Field("TargetPanel", &UIButtonNavigateTo::TargetPanel);
  r.RegisterComponent<UIButtonGoBackCanvas, UIButtonNavigationBase>("UIButtonGoBackCanvas");

  // Image buttons start a chain of their own here; they are not registered as extending
  // UIButtonSimpleBase, so they share none of the lockable settings.
  r.RegisterComponent<UIImageButtonSimpleBase>("UIImageButtonSimpleBase")
      .Field("SetSourceSize", &UIImageButtonSimpleBase::SetSourceSize)
      .Field("PressedSpriteName", &UIImageButtonSimpleBase::PressedSpriteName)
      .Field("NormalSpriteName", &UIImageButtonSimpleBase::NormalSpriteName);
  r.RegisterComponent<UIImageButtonSimple, UIImageButtonSimpleBase>("UIImageButtonSimple")
      .Field("TargetUiSprite", &UIImageButtonSimple::TargetUiSprite);

  r.RegisterComponent<UIChildLockBannerBase>("UIChildLockBannerBase");
  r.RegisterComponent<UIChildLockBannerBalloonBase, UIChildLockBannerBase>("UIChildLockBannerBalloonBase")
      .Field("Background", &UIChildLockBannerBalloonBase::Background)
      .Field("DefaultLocalScale", &UIChildLockBannerBalloonBase::DefaultLocalScale)
      .Field("DefaultScreenSize", &UIChildLockBannerBalloonBase::DefaultScreenSize)
      .Field("MillisecondsBeforeHide", &UIChildLockBannerBalloonBase::MillisecondsBeforeHide)
      .Field("Text", &UIChildLockBannerBalloonBase::Text);
  // Marked as an asset, as ChildLockWords is below; the other registrations here are not.
  r.RegisterComponent<UIChildLockBannerBalloon, UIChildLockBannerBalloonBase>("UIChildLockBannerBalloon")
      .Field("Seconds", &UIChildLockBannerBalloon::Seconds)
      .Field("Suffix", &UIChildLockBannerBalloon::Suffix)
      .Field("SingularSuffixSprite", &UIChildLockBannerBalloon::SingularSuffixSprite)
      .Field("PluralSuffixSprite", &UIChildLockBannerBalloon::PluralSuffixSprite)
      .Field("SuffixAtlas", &UIChildLockBannerBalloon::SuffixAtlas)
      .AsAsset();
  // Repeats the three suffix keys of UIChildLockBannerBalloon but names no base, so a key renamed
  // in one must be renamed in the other by hand to keep them alike.
  r.RegisterComponent<ChildLockWords>("ChildLockWords")
      .Field("SingularSuffixSprite", &ChildLockWords::SingularSuffixSprite)
      .Field("PluralSuffixSprite", &ChildLockWords::PluralSuffixSprite)
      .Field("SuffixAtlas", &ChildLockWords::SuffixAtlas)
      .AsAsset();
}
