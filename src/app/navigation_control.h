#pragma once
// The base of every page: the four navigation events, the page-loaded wait, the page's popups and
// its resources at fixed points of a transition.
//
// Arrival: OnNavigatedTo loads the page's resources, then waits WaitTimeLoadScreen seconds of game
// time minus what the load took (wall clock), then to the end of that frame, and raises
// OnPageLoaded once.
#include <any>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/render/atlas.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "ui_kit/object_template.h"
#include "ui_kit/pop_up_base.h"
#include "ui_kit/scene_object_extendet_methods.h"

#include "resources/resources_loader_settings_base.h"

// A page argument: any plain value handed to the arriving page; empty for none.
using PageArgs = std::any;

class TextPopUpBase;
class ImagePopUpBase;
class InputPopUpBase;
class SimpleImagePopUpBase;

class NavigationControl : public engine::Component {
 public:
  const char* TypeName() const override { return "NavigationControl"; }

  // The popups opened on this page, the last one topmost.
  std::vector<engine::Handle<PopUpBase>> PopUps;
  // True from the page-loaded moment until the page is navigated from.
  bool IsActiv = false;
  // The least seconds between arrival and the page-loaded event; a negative value counts as 1.
  float WaitTimeLoadScreen = 1.0f;
  // Sender: the page.
  engine::Event<engine::Component*> OnPageLoaded;

  // Subclasses override these four and call the base first.
  virtual void OnNavigatedTo(const PageArgs& arg);
  virtual void OnNavigatedToCompleted() { TraceEvent("OnNavigatedToCompleted"); }
  virtual void OnNavigatedFrom();
  virtual void OnNavigatedFromCompleted();

  // Instantiates a popup template under this page at its origin, keeps the popup in PopUps and
  // returns its component T; null (logged) when there is no template or no such component.
  template <class T>
  T* InstantiatePopUp(const ObjectTemplateRef& popUpTemplate) {
    engine::SceneObject* copy = SceneObjectExtendetMethods::AddChild(Owner(), popUpTemplate, false);
    if (!copy) return nullptr;
    copy->SetLocalScale(glm::vec3(1.0f));
    copy->SetLocalPosition(glm::vec3(0.0f));
    T* popUp = copy->GetComponent<T>();
    if (!popUp) {
      LogNoPopUpComponent(copy);
      return nullptr;
    }
    PopUps.emplace_back(popUp);
    return popUp;
  }
  // The popups of the entry point's templates (PopUpTemplate, ImagePopUpTemplate,
  // InputPopUpTemplate) or of the given one, opened on this page for the caller to fill in; null
  // (logged) without an entry point, a template or the popup component.
  virtual TextPopUpBase* CreatePopUp();
  // A grown-up's Yes/No question on this page: "Yes" needs the hold, "No" and the cross go back.
  // The caller connects what "Yes" does to the returned popup's OkButton; null as CreatePopUp.
  TextPopUpBase* AskYesNo(int depth, const std::string& message, const std::string& yes, const std::string& no);
  virtual ImagePopUpBase* CreateImagePopUp();
  virtual InputPopUpBase* CreateInputPopUp();
  virtual SimpleImagePopUpBase* CreateSimpleImagePopUp(const ObjectTemplateRef& popUpTemplate);

  // Forgets popups destroyed by others; returns how many are left.
  size_t PrunePopUps();

  ResourcesLoaderSettingsBase* ResourcesLoaderSettings() const { return _resourcesLoaderSettings.Get(); }
  // Decodes the pictures this page loads when it is navigated to, ahead, on workers: it is likely
  // to come next, and its arrival then only uploads them.
  void PrefetchPictures() const;

 protected:
  // One line of the run trace (--trace) per navigation event of this page.
  void TraceEvent(const char* event) const;

  // Sets IsActiv and raises OnPageLoaded.
  virtual void OnOnPageLoaded();
  virtual void LoadTexturesAndMaterials();
  virtual void UnLoadTextures();
  void OnStart() override {}
  void OnCreate() override;
  // Escape: a back step (or the promotions at the bottom of the stack).
  void OnUpdate() override;
  void OnDestroy() override {}

  // The back step of the Escape key once it is allowed; this base always goes back by default.
  virtual void GoBackByEscape();
  // Wall-clock seconds, to measure how long the page's resources took to load.
  virtual double RealtimeSeconds() const;

 private:
  engine::Routine WaitForPageLoaded(double seconds);
  void LogNoPopUpComponent(engine::SceneObject* copy) const;

  engine::Handle<ResourcesLoaderSettingsBase> _resourcesLoaderSettings;
  // The sheets of the page's sprites (shown or not yet), held from its arrival until it has been
  // left: loaded with its pictures rather than on the frame a sprite first shows.
  std::vector<std::shared_ptr<engine::Atlas>> _sheets;
  engine::RoutineId _pageLoadedWait = 0;
};
