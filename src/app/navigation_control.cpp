/*
 * Carries a page through arrival and departure. OnNavigatedTo loads the pictures and sprite
 * sheets, then leaves a routine running that raises OnPageLoaded once the minimum wait is over.
 * OnNavigatedFrom and OnNavigatedFromCompleted release what was loaded, the settings component
 * choosing at which of the two its assets go. The popup creators open a template on this page, and
 * OnUpdate turns the back key into a back step or the promotions offer.
 */
#include "app/navigation_control.h"

#include <algorithm>
#include <chrono>

#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/promotions.h"
#include "app/ui_button_simple_base.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/ui_sprite.h"
#include "engine/scene.h"
#include "engine/trace.h"
#include "resources/resources_loader_base.h"
#include "resources/resources_loader_settings_base.h"
#include "ui_kit/image_pop_up_base.h"
#include "ui_kit/input_pop_up_base.h"
#include "ui_kit/simple_image_pop_up_base.h"
#include "ui_kit/text_pop_up_base.h"

namespace {
// The member pointer picks which template to take, so the creators share one check for a missing
// entry point. The result points into the entry point and is meant for immediate use.
const ObjectTemplateRef* EntryTemplate(ObjectTemplateRef EntryPointBase::*field, const char* creator) {
  EntryPointBase* entry = EntryPointBase::Current.Get();
  if (!entry) {
    engine::LogError(std::string("NavigationControl::") + creator + ": no entry point");
    return nullptr;
  }
  return &(entry->*field);
}
}  // namespace

void NavigationControl::OnCreate() {
  Component::OnCreate();
  _resourcesLoaderSettings = Owner()->GetComponent<ResourcesLoaderSettingsBase>();
}

void NavigationControl::TraceEvent(const char* event) const {
  if (engine::Trace::Enabled()) engine::Trace::Line("page " + (Owner() ? Owner()->Name() : std::string("?")) + " " + event);
}

void NavigationControl::OnNavigatedTo(const PageArgs& arg) {
  TraceEvent("OnNavigatedTo");
  if (WaitTimeLoadScreen < 0.0f) WaitTimeLoadScreen = 1.0f;
  const double started = RealtimeSeconds();
  LoadTexturesAndMaterials();
  const double loadSeconds = RealtimeSeconds() - started;
  // One page-loaded event per arrival: an arrival before the last one's wait ended replaces it.
  if (_pageLoadedWait != 0) StopRoutine(_pageLoadedWait);
  // A page that asks for 1 second and loads in 0.3 waits 0.7 more; one that takes 1.4 gets 0
  // rather than a negative wait.
  _pageLoadedWait = StartRoutine(WaitForPageLoaded(std::max(static_cast<double>(WaitTimeLoadScreen) - loadSeconds, 0.0)));
}

engine::Routine NavigationControl::WaitForPageLoaded(double seconds) {
  co_await engine::WaitSeconds(seconds);
  // Waiting for the end of the frame also keeps the event from coming inside OnNavigatedTo, even
  // for a wait of 0. The controller's loading-page switch adds its handler only after that call
  // returns and would miss an earlier event.
  co_await engine::EndOfFrame();
  // Cleared before the event, so a handler that navigates here again does not stop the routine
  // that is still running it.
  _pageLoadedWait = 0;
  OnOnPageLoaded();
}

void NavigationControl::OnOnPageLoaded() {
  TraceEvent("OnPageLoaded");
  IsActiv = true;
  OnPageLoaded.Raise(this);
}

void NavigationControl::OnNavigatedFrom() {
  TraceEvent("OnNavigatedFrom");
  IsActiv = false;
  auto* settings = _resourcesLoaderSettings.Get();
  // The same flag is tested the other way round in OnNavigatedFromCompleted, so a departure
  // unloads at one of the two points, not both.
  if (settings && !settings->UnloadOnNavigateFromCompleted) UnLoadTextures();
}

void NavigationControl::OnNavigatedFromCompleted() {
  TraceEvent("OnNavigatedFromCompleted");
  auto* settings = _resourcesLoaderSettings.Get();
  if (settings && settings->UnloadOnNavigateFromCompleted) UnLoadTextures();
  // Only this page's hold on the sheets ends here; one that another page lists too stays alive
  // through that page's pointer.
  _sheets.clear();
  // Whatever the page held and nothing else does goes now.
  if (auto& loader = EntryPointBase::ResourcesLoader) loader->UnloadUnusedAssets();
  if (engine::Scene* scene = GetScene()) {
    if (auto* audio = scene->GetSystem<engine::AudioSystem>()) audio->UnloadUnused();
  }
}

void NavigationControl::LoadTexturesAndMaterials() {
  auto* settings = _resourcesLoaderSettings.Get();
  // What was not decoded ahead is decoded side by side: the page waits for its largest picture,
  // not for all of them in turn.
  if (settings && !settings->LoadOnEnable) {
    settings->PrefetchAssets();
    settings->LoadAssets();
  }
  engine::RenderDevice* device = engine::RenderDevice::Main();
  if (!device || !Owner()) return;
  _sheets.clear();
  for (engine::UiSprite* sprite : Owner()->GetComponentsInChildren<engine::UiSprite>(true)) {
    if (sprite->AtlasPath().empty()) continue;
    auto sheet = device->Textures().LoadAtlas(sprite->AtlasPath());
    // Several sprites can share a sheet; holding it once is enough to keep it loaded.
    if (sheet && std::find(_sheets.begin(), _sheets.end(), sheet) == _sheets.end()) _sheets.push_back(std::move(sheet));
  }
}

void NavigationControl::PrefetchPictures() const {
  // A page never shown yet has not been created: its settings are found on its object.
  ResourcesLoaderSettingsBase* settings = _resourcesLoaderSettings.Get();
  if (!settings && Owner()) settings = Owner()->GetComponent<ResourcesLoaderSettingsBase>();
  if (settings) settings->PrefetchAssets();
  engine::RenderDevice* device = engine::RenderDevice::Main();
  if (!device || !Owner()) return;
  for (engine::UiSprite* sprite : Owner()->GetComponentsInChildren<engine::UiSprite>(true))
    device->Textures().PrefetchAtlas(sprite->AtlasPath());
}

void NavigationControl::UnLoadTextures() {
  auto* settings = _resourcesLoaderSettings.Get();
  if (settings && !settings->UnloadOnDisable) settings->UnloadAssets();
}

void NavigationControl::OnUpdate() {
  Component::OnUpdate();
  engine::Input* input = engine::Input::Current();
  if (!input || !input->BackWentDown()) return;
  EntryPointBase* entry = EntryPointBase::Current.Get();
  auto& controller = EntryPointBase::NavigationController;
  if (!entry || !controller) return;
  // At the bottom of the stack a back step would quit the application, so the promotions take its
  // place. Switching BackNavigationByEscape off blocks the back step for later presses until
  // something sets it again.
  if (!controller->CanGoBack() && entry->ShowPromotion) {
    entry->BackNavigationByEscape = false;
    Promotions::Offer(this);
    return;
  }
  if (entry->BackNavigationByEscape) GoBackByEscape();
}

void NavigationControl::GoBackByEscape() {
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

double NavigationControl::RealtimeSeconds() const {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

size_t NavigationControl::PrunePopUps() {
  // A handle turns false once its popup is destroyed. The others keep their order, so the last one
  // left is still the topmost.
  std::erase_if(PopUps, [](const engine::Handle<PopUpBase>& p) { return !p; });
  return PopUps.size();
}

void NavigationControl::LogNoPopUpComponent(engine::SceneObject* copy) const {
  engine::LogError(std::string(TypeName()) + ": popup '" + copy->Name() + "' has no popup component of the asked type");
}

TextPopUpBase* NavigationControl::CreatePopUp() {
  const ObjectTemplateRef* t = EntryTemplate(&EntryPointBase::PopUpTemplate, "CreatePopUp");
  return t ? InstantiatePopUp<TextPopUpBase>(*t) : nullptr;
}

TextPopUpBase* NavigationControl::AskYesNo(int depth, const std::string& message, const std::string& yes,
                                           const std::string& no) {
  TextPopUpBase* popUp = CreatePopUp();
  if (!popUp) return nullptr;
  popUp->SetButtonsCount(2, false);
  popUp->SetDepth(depth);
  popUp->SetTitle("");
  popUp->SetMessage(message);
  popUp->SetOkButtonLable(yes);
  popUp->SetCancelButtonLable(no);
  popUp->SetOkNeedsHold();
  // A popup may lack either object, or the button component on it, and that one is skipped. The
  // handler captures nothing and finds the controller at click time, so it does not depend on this
  // page or popup; GoBack then closes the topmost popup of the page shown.
  for (engine::SceneObject* cancel : {popUp->CancelButton.Get(), popUp->CrossCancel.Get()}) {
    auto* simple = cancel ? cancel->GetComponent<UIButtonSimpleBase>() : nullptr;
    if (simple)
      simple->Click += [](engine::Component*) {
        if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
      };
  }
  return popUp;
}

ImagePopUpBase* NavigationControl::CreateImagePopUp() {
  const ObjectTemplateRef* t = EntryTemplate(&EntryPointBase::ImagePopUpTemplate, "CreateImagePopUp");
  return t ? InstantiatePopUp<ImagePopUpBase>(*t) : nullptr;
}

InputPopUpBase* NavigationControl::CreateInputPopUp() {
  const ObjectTemplateRef* t = EntryTemplate(&EntryPointBase::InputPopUpTemplate, "CreateInputPopUp");
  return t ? InstantiatePopUp<InputPopUpBase>(*t) : nullptr;
}

SimpleImagePopUpBase* NavigationControl::CreateSimpleImagePopUp(const ObjectTemplateRef& popUpTemplate) {
  return InstantiatePopUp<SimpleImagePopUpBase>(popUpTemplate);
}
