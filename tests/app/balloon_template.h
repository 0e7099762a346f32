#pragma once
// The smallest child-lock balloon a scene can have: its background, the seconds and the suffix,
// for tests that hold a lockable button.
namespace apptest {

inline constexpr const char* BalloonJson = R"({"objects": [{
  "name": "Balloon",
  "components": [
    {"type": "WidgetPanel"},
    {"type": "UIChildLockBannerBalloon", "fields": {
      "Background": {"$ref": "bg"}, "Text": {"$ref": "text"},
      "Seconds": {"$ref": "sec"}, "Suffix": {"$ref": "suf"}}}],
  "children": [
    {"name": "Background", "id": "bg", "components": [{"type": "Widget", "fields": {"Width": 200, "Height": 120}}]},
    {"name": "Text", "id": "text", "children": [
      {"name": "Seconds", "components": [{"type": "UiSprite", "id": "sec"}]},
      {"name": "Suffix", "components": [{"type": "UiSprite", "id": "suf"}]}]}]}]})";

}  // namespace apptest
