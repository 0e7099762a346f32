#pragma once
// A settings control holds one typed value and shows it with toolkit parts found in its template.
// The owner seeds it with InitValue (no callback; shown at once, also after the control's first
// frame, so a page can show the stored value on every arrival) and listens to OnChange, which only
// a change through Value's setter raises: the user's.
#include <functional>

#include "engine/component.h"

template <class T>
class SettingsControlBase : public engine::Component {
 public:
  using SettingsDelegate = std::function<void(const T&)>;

  SettingsDelegate OnChange;

  const T& Value() const { return _value; }
  void SetValue(const T& value) {
    _value = value;
    if (OnChange) OnChange(_value);
  }
  void InitValue(const T& value) {
    _value = value;
    if (IsStarted()) ShowValue();
  }

 protected:
  // Puts _value into the toolkit parts (after the control's first frame).
  virtual void ShowValue() {}

  T _value{};
};

// Controls with no value of their own (titles, redirects, buttons).
struct SettingsNoValue {};
