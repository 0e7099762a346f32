#pragma once
// The settings list: one template per kind of control; AddControl<T>() builds a control of kind T
// at the end of the list. The toolkit version scrolls the list in a clipped view and scales it to
// the width of its background board, laying it out again whenever its controls change size.
#include <map>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "ui_kit/object_template.h"
#include "ui_kit/scene_object_extendet_methods.h"

class SettingsHelperBase : public engine::Component {
 public:
  const char* TypeName() const override { return "SettingsHelperBase"; }

  engine::Handle<engine::SceneObject> SettingsList;

  template <class T>
  T* AddControl() {
    if (!SettingsList) {
      engine::LogError("SettingsHelper: Can`t find SettingsList.");
      return nullptr;
    }
    auto it = _templatesDictionary.find(std::type_index(typeid(T)));
    if (it == _templatesDictionary.end() || !it->second.IsSet()) {
      engine::LogError(std::string("SettingsHelper: no template is registered for ") + typeid(T).name());
      return nullptr;
    }
    engine::SceneObject* copy = SceneObjectExtendetMethods::AddChild(SettingsList.Get(), it->second);
    if (!copy) return nullptr;
    copy->SetName(std::to_string(_setttingsControls.size()) + "." + copy->Name());
    _setttingsControls.emplace_back(copy);
    T* control = copy->GetComponent<T>();
    if (!control) engine::LogError("SettingsHelper: '" + copy->Name() + "' has no control of the kind asked for");
    InitComponent(copy);
    return control;
  }

  // The created controls' objects, in order.
  std::vector<engine::SceneObject*> Controls() const;
  // Destroys every control.
  void Clear();

 protected:
  virtual void InitComponent(engine::SceneObject* control) = 0;
  template <class T>
  void RegisterTemplate(const ObjectTemplateRef& objectTemplate) {
    _templatesDictionary[std::type_index(typeid(T))] = objectTemplate;
  }

  std::vector<engine::Handle<engine::SceneObject>> _setttingsControls;
  std::map<std::type_index, ObjectTemplateRef> _templatesDictionary;
};

class SettingsHelper : public SettingsHelperBase {
 public:
  const char* TypeName() const override { return "SettingsHelper"; }

  engine::Handle<engine::UiScrollView> ScrollView;
  engine::Handle<engine::UiSprite> Background;
  ObjectTemplateRef CheckboxTemplate;
  ObjectTemplateRef SliderTemplate;
  ObjectTemplateRef TitleTemplate;
  ObjectTemplateRef RedirectTemplate;
  ObjectTemplateRef RadioButtonsGroupTemplate;
  ObjectTemplateRef ButtonSimpleTemplate;

  // Scales and places the list and stacks its controls; false (logged) when the first control
  // has no touch box width to fit by.
  bool Layout();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void InitComponent(engine::SceneObject* control) override;

 private:
  void RegisterTemplates();
  // The controls' sizes, to lay out again when they change (a radio group builds its buttons
  // on its first frame).
  std::vector<float> Heights() const;
  std::vector<float> _laidOut;
  bool _started = false;
};
