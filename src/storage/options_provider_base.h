#pragma once
// Typed options over the preferences store. An option named N is two entries: N + "Value" holds
// the value in the preference kind of its type, N + "Type" the type's name, so a value reads back
// as the type it was written with. Nothing is cached: every getter reads the store, every setter
// writes and flushes it, so a value set is on storage when the setter returns (inside a frame that
// batches the store's writes, StoreFrameBatch, at the end of that frame).
//
// A getter meeting a value of another type than its own (or one that cannot be decoded) logs and
// reads as its default, never throws.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "engine/event.h"
#include "engine/prefs/preferences.h"
#include "storage/date_time.h"

// A type-erased option value; monostate stands for "no value" (a string option never written).
using OptionValue = std::variant<std::monostate, int, float, std::string, bool, char32_t, DateTime>;

class OptionsProviderBase {
 public:
  static constexpr const char* ValueSuffix = "Value";
  static constexpr const char* TypeSuffix = "Type";

  static constexpr const char* IntTypeName = "Int";
  static constexpr const char* FloatTypeName = "Float";
  static constexpr const char* StringTypeName = "String";
  static constexpr const char* BooleanTypeName = "Boolean";
  static constexpr const char* CharTypeName = "Char";
  static constexpr const char* DateTimeTypeName = "DateTime";

  static constexpr const char* LaunchCountKey = "LaunchCount";
  static constexpr const char* MbRateWasShowedKey = "MBRateWasShowed";
  static constexpr const char* NotificationLaterKey = "NotificationLater";
  static constexpr const char* PromotionKey = "Promotion";

  virtual ~OptionsProviderBase() = default;
  OptionsProviderBase(const OptionsProviderBase&) = delete;
  OptionsProviderBase& operator=(const OptionsProviderBase&) = delete;

  // Sender: this store; argument: the property's name. No option setter raises it.
  engine::Event<OptionsProviderBase*, const std::string&> PropertyChanged;

  int LaunchCount() const { return GetValueAs<int>(LaunchCountKey, 0); }
  void SetLaunchCount(int value) { Save(LaunchCountKey, value); }
  bool MbRateWasShowed() const { return GetValueAs<bool>(MbRateWasShowedKey, false); }
  void SetMbRateWasShowed(bool value) { Save(MbRateWasShowedKey, value); }

  // Keyed options: the identifier is appended to the key as it is (any text is safe in the store).
  bool IsShowNotificationLater(const std::string& notificationId) const;
  void ShowNotificationLater(const std::string& notificationId, bool show);
  bool IsPromoShown(const std::string& name) const;
  void MarkPromoAsShown(const std::string& name);

  engine::Preferences& Preferences() const { return *_preferences; }

  static std::string PropKey(const std::string& propertyName) { return propertyName + ValueSuffix; }
  static std::string TypeKey(const std::string& propertyName) { return propertyName + TypeSuffix; }
  // The stored type name of a value ("Int", ...); empty for monostate.
  static const char* TypeNameOf(const OptionValue& value);

 protected:
  // The store must outlive the options.
  explicit OptionsProviderBase(engine::Preferences& preferences) : _preferences(&preferences) {}

  // The stored value, of the type it was stored with (whatever the default's type), or the
  // default when it is absent, of an unknown type, or cannot be decoded.
  OptionValue GetValueOrDefault(const std::string& propertyName, const OptionValue& defaultValue) const;
  // Writes the value with its type name and flushes; monostate writes nothing.
  void Save(const std::string& propertyName, const OptionValue& value);
  void SaveDateTime(const std::string& propertyName, const DateTime& value);
  std::optional<DateTime> LoadDateTime(const std::string& propertyName) const;

  // GetValueOrDefault as T: a stored value of another type logs and gives the default.
  template <class T>
  T GetValueAs(const std::string& propertyName, const T& defaultValue) const {
    OptionValue value = GetValueOrDefault(propertyName, OptionValue(std::in_place_type<T>, defaultValue));
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    LogTypeMismatch(propertyName, value, OptionValue(std::in_place_type<T>, defaultValue));
    return defaultValue;
  }
  // A string option without a default: nothing until written.
  std::optional<std::string> GetOptionalString(const std::string& propertyName) const;
  void SaveOptionalString(const std::string& propertyName, const std::optional<std::string>& value) {
    if (value) Save(propertyName, *value);
  }

  void OnPropertyChanged(const std::string& propertyName) { PropertyChanged.Raise(this, propertyName); }

 private:
  bool ContainsPref(const std::string& propertyName) const;
  static void LogTypeMismatch(const std::string& propertyName, const OptionValue& stored, const OptionValue& wanted);

  void SaveInt(const std::string& propertyName, int value);
  std::optional<int> LoadInt(const std::string& propertyName) const;
  void SaveFloat(const std::string& propertyName, float value);
  std::optional<float> LoadFloat(const std::string& propertyName) const;
  void SaveString(const std::string& propertyName, const std::string& value);
  std::optional<std::string> LoadString(const std::string& propertyName) const;
  void SaveBoolean(const std::string& propertyName, bool value);
  std::optional<bool> LoadBoolean(const std::string& propertyName) const;
  void SaveChar(const std::string& propertyName, char32_t value);
  std::optional<char32_t> LoadChar(const std::string& propertyName) const;
  void WriteTypeAndFlush(const std::string& propertyName, const char* typeName);

  engine::Preferences* _preferences;
};
