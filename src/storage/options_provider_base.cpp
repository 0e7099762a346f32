/*
 * Reads and writes typed options as pairs of entries in the preferences store. Writing goes
 * through Save, which picks the writer for the type held in the variant; that writer stores the
 * value entry, then WriteTypeAndFlush adds the type name and flushes. Reading goes through
 * GetValueOrDefault, which lets the stored type name choose the loader and falls back to the
 * caller's default when nothing can be read. The typed getters then check that the result has the
 * type they want. The type name strings tie both paths together: after a rename, entries written
 * under the old name read as the default.
 */
#include "storage/options_provider_base.h"

#include "engine/log.h"
#include "engine/utf8.h"

namespace {

std::string EncodeUtf8(char32_t c) {
  std::string out;
  engine::AppendUtf8(c, out);
  return out;
}

// The first code point of UTF-8 text; nothing for empty or malformed text.
std::optional<char32_t> FirstCodePoint(const std::string& s) {
  if (s.empty()) return std::nullopt;
  const auto c = static_cast<unsigned char>(s[0]);
  size_t len;
  char32_t cp;
  if (c < 0x80) return c;
  // The lead byte gives the length and the top bits, and each following byte adds six more. For
  // the bytes C3 A9, C3 leaves 3 and A9 leaves 0x29, so the result is (3 << 6) | 0x29 = 0xE9.
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    // A continuation byte (10xxxxxx) or a byte from F8 up cannot start a character.
    return std::nullopt;
  }
  // Must come before the loop, which indexes up to len - 1.
  if (s.size() < len) return std::nullopt;
  for (size_t i = 1; i < len; ++i) {
    const auto cc = static_cast<unsigned char>(s[i]);
    if ((cc & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (cc & 0x3F);
  }
  return cp;
}

}  // namespace

const char* OptionsProviderBase::TypeNameOf(const OptionValue& value) {
  // The case numbers are the positions of the alternatives in OptionValue, so a change of order
  // there must be repeated here. Position 0, monostate, falls to the default.
  switch (value.index()) {
    case 1:
      return IntTypeName;
    case 2:
      return FloatTypeName;
    case 3:
      return StringTypeName;
    case 4:
      return BooleanTypeName;
    case 5:
      return CharTypeName;
    case 6:
      return DateTimeTypeName;
    default:
      return "";
  }
}

bool OptionsProviderBase::IsShowNotificationLater(const std::string& notificationId) const {
  // For the id "x" the entries are "NotificationLaterxValue" and "NotificationLaterxType". An id
  // that was never saved reads as true, whereas an unsaved promo reads as false.
  return GetValueAs<bool>(NotificationLaterKey + notificationId, true);
}
void OptionsProviderBase::ShowNotificationLater(const std::string& notificationId, bool show) {
  Save(NotificationLaterKey + notificationId, show);
}
bool OptionsProviderBase::IsPromoShown(const std::string& name) const {
  return GetValueAs<bool>(PromotionKey + name, false);
}
void OptionsProviderBase::MarkPromoAsShown(const std::string& name) { Save(PromotionKey + name, true); }

// Stricter than GetValueOrDefault, which still reads a value whose type entry is gone.
bool OptionsProviderBase::ContainsPref(const std::string& propertyName) const {
  return _preferences->HasKey(PropKey(propertyName)) && _preferences->HasKey(TypeKey(propertyName));
}

OptionValue OptionsProviderBase::GetValueOrDefault(const std::string& propertyName,
                                                   const OptionValue& defaultValue) const {
  const bool hasValue = _preferences->HasKey(PropKey(propertyName));
  const bool hasType = _preferences->HasKey(TypeKey(propertyName));
  // Neither entry is the normal state of an option not yet written, so it is not logged; half a
  // pair is.
  if (!hasValue && !hasType) return defaultValue;
  if (!hasValue) {
    engine::LogError("OptionsProviderBase::GetValueOrDefault: " + propertyName + " has a type but no value; using the default");
    return defaultValue;
  }
  std::optional<std::string> typeName;
  if (hasType) {
    typeName = _preferences->TryGetString(TypeKey(propertyName));
  } else {
    // A value whose type entry was lost is still the child's: read it as the type asked for.
    if (std::holds_alternative<std::monostate>(defaultValue)) typeName = StringTypeName;
    else typeName = TypeNameOf(defaultValue);
    engine::LogError("OptionsProviderBase::GetValueOrDefault: the type entry of " + propertyName +
                     " is missing; reading it as " + *typeName);
  }
  // Only a type entry that exists but gives no string gets here, since the branch for a missing
  // entry sets a name.
  if (!typeName) {
    engine::LogError("OptionsProviderBase::GetValueOrDefault: the type entry of " + propertyName +
                     " is not a string; using the default");
    return defaultValue;
  }
  // An empty name matches no loader; it gives the default without a log, unlike an unknown name
  // below.
  if (typeName->empty()) return defaultValue;
  // Stays empty when the loader fails, which keeps a failed read apart from a stored 0, false or
  // empty string.
  std::optional<OptionValue> value;
  if (*typeName == IntTypeName) {
    if (auto v = LoadInt(propertyName)) value = *v;
  } else if (*typeName == FloatTypeName) {
    if (auto v = LoadFloat(propertyName)) value = *v;
  } else if (*typeName == StringTypeName) {
    if (auto v = LoadString(propertyName)) value = *v;
  } else if (*typeName == BooleanTypeName) {
    if (auto v = LoadBoolean(propertyName)) value = *v;
  } else if (*typeName == CharTypeName) {
    if (auto v = LoadChar(propertyName)) value = *v;
  } else if (*typeName == DateTimeTypeName) {
    if (auto v = LoadDateTime(propertyName)) value = *v;
  } else {
    engine::LogError("OptionsProviderBase::GetValueOrDefault: typeName " + *typeName + " is not suported.");
    return defaultValue;
  }
  if (!value) {
    engine::LogError("OptionsProviderBase::GetValueOrDefault: the stored " + *typeName + " of " + propertyName +
                     " cannot be read; using the default");
    return defaultValue;
  }
  return *value;
}

// Only the type of wanted matters; its content is not logged, so callers may pass any value of the
// right type.
void OptionsProviderBase::LogTypeMismatch(const std::string& propertyName, const OptionValue& stored,
                                          const OptionValue& wanted) {
  engine::LogError("OptionsProviderBase: option " + propertyName + " holds a " + TypeNameOf(stored) + ", not a " +
                   TypeNameOf(wanted) + "; using the default");
}

std::optional<std::string> OptionsProviderBase::GetOptionalString(const std::string& propertyName) const {
  // The monostate default marks absence, so a stored empty string still comes back as a string. It
  // also makes a value without a type entry read as a String.
  OptionValue value = GetValueOrDefault(propertyName, std::monostate{});
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  LogTypeMismatch(propertyName, value, std::string());
  return std::nullopt;
}

void OptionsProviderBase::Save(const std::string& propertyName, const OptionValue& value) {
  // The type held in the variant decides what is stored, not the type of an earlier value: saving
  // an int over a string option turns it into an Int option.
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          SaveInt(propertyName, v);
        } else if constexpr (std::is_same_v<T, float>) {
          SaveFloat(propertyName, v);
        } else if constexpr (std::is_same_v<T, std::string>) {
          SaveString(propertyName, v);
        } else if constexpr (std::is_same_v<T, bool>) {
          SaveBoolean(propertyName, v);
        } else if constexpr (std::is_same_v<T, char32_t>) {
          SaveChar(propertyName, v);
        } else if constexpr (std::is_same_v<T, DateTime>) {
          SaveDateTime(propertyName, v);
        }
        // monostate: nothing to write (a string option cannot be removed through its setter).
      },
      value);
}

// Each writer calls this last, after its value entry, so that one flush covers both halves of the
// pair.
void OptionsProviderBase::WriteTypeAndFlush(const std::string& propertyName, const char* typeName) {
  _preferences->SetString(TypeKey(propertyName), typeName);
  _preferences->Flush();
}

void OptionsProviderBase::SaveInt(const std::string& propertyName, int value) {
  _preferences->SetInt(PropKey(propertyName), value);
  WriteTypeAndFlush(propertyName, IntTypeName);
}
std::optional<int> OptionsProviderBase::LoadInt(const std::string& propertyName) const {
  return _preferences->TryGetInt(PropKey(propertyName));
}

void OptionsProviderBase::SaveFloat(const std::string& propertyName, float value) {
  _preferences->SetFloat(PropKey(propertyName), value);
  WriteTypeAndFlush(propertyName, FloatTypeName);
}
std::optional<float> OptionsProviderBase::LoadFloat(const std::string& propertyName) const {
  return _preferences->TryGetFloat(PropKey(propertyName));
}

void OptionsProviderBase::SaveString(const std::string& propertyName, const std::string& value) {
  _preferences->SetString(PropKey(propertyName), value);
  WriteTypeAndFlush(propertyName, StringTypeName);
}
std::optional<std::string> OptionsProviderBase::LoadString(const std::string& propertyName) const {
  return _preferences->TryGetString(PropKey(propertyName));
}

void OptionsProviderBase::SaveBoolean(const std::string& propertyName, bool value) {
  // Stored as an integer; only the type name tells it from an Int option.
  _preferences->SetInt(PropKey(propertyName), value ? 1 : 0);
  WriteTypeAndFlush(propertyName, BooleanTypeName);
}
std::optional<bool> OptionsProviderBase::LoadBoolean(const std::string& propertyName) const {
  auto v = _preferences->TryGetInt(PropKey(propertyName));
  if (!v) return std::nullopt;
  return *v == 1;  // any other integer reads as false
}

void OptionsProviderBase::SaveChar(const std::string& propertyName, char32_t value) {
  // Stored as UTF-8 text, one to four bytes for a valid code point, which LoadChar decodes again
  // with FirstCodePoint.
  _preferences->SetString(PropKey(propertyName), EncodeUtf8(value));
  WriteTypeAndFlush(propertyName, CharTypeName);
}
std::optional<char32_t> OptionsProviderBase::LoadChar(const std::string& propertyName) const {
  auto s = _preferences->TryGetString(PropKey(propertyName));
  if (!s) return std::nullopt;
  // An empty or malformed string gives nothing here, which GetValueOrDefault logs and turns into
  // the default.
  return FirstCodePoint(*s);
}

void OptionsProviderBase::SaveDateTime(const std::string& propertyName, const DateTime& value) {
  // Returning before either entry is touched keeps the previously stored date and its type.
  if (!value.IsValid()) {
    engine::LogError("OptionsProviderBase::SaveDateTime: " + propertyName + " is not a valid date; not written");
    return;
  }
  _preferences->SetString(PropKey(propertyName), value.ToStoredString());
  WriteTypeAndFlush(propertyName, DateTimeTypeName);
}
std::optional<DateTime> OptionsProviderBase::LoadDateTime(const std::string& propertyName) const {
  auto s = _preferences->TryGetString(PropKey(propertyName));
  if (!s) return std::nullopt;
  return DateTime::Parse(*s);
}
