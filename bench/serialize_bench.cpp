// Cost of building scenes from JSON and of setting fields by name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene.h"
#include "engine/serialize/json_text.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"

using namespace engine;

namespace {

// A page of `rows` rows, each a panel with two widgets and a reference between them.
std::string PageText(int rows) {
  std::string text = R"({"objects": [{"name": "Page", "components": [{"type": "WidgetPanel"}], "children": [)";
  for (int i = 0; i < rows; ++i) {
    const std::string id = "w" + std::to_string(i);
    // JSON allows no trailing comma, so the comma goes before each row but the first.
    if (i) text += ",";
    // The row number sets both place and depth: row 3 gets position [0, 30] and Depth 3.
    text += R"({"name": "Row", "position": [0, )" + std::to_string(i * 10) + R"(], "components": [
      {"type": "WidgetPanel", "fields": {"Depth": )" + std::to_string(i) + R"(, "Clipping": "Rect", "ClipSize": [100, 40]}}],
      "children": [
        {"name": "Icon", "id": ")" + id + R"(", "components": [{"type": "Widget", "fields": {"Width": 64, "Height": 64, "Pivot": "Left", "Color": "#ff8000"}}]},
        {"name": "Label", "components": [{"type": "Widget", "fields": {"Width": 300, "MinWidth": 10, "Depth": 1, "Alpha": 0.5}}]}]})";
  }
  // Closes, in order, the page's children, the page, the objects list and the document. With no
  // rows the children list is empty and the text is still valid.
  return text + "]}]}";
}

// The text is built once, outside the loop. Each iteration times the parsing and loading together
// with making and destroying the scene.
void BM_LoadPageFromText(benchmark::State& state) {
  const std::string text = PageText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Scene scene;
    auto result = SceneLoader::LoadFromString(scene, text, "page.json");
    benchmark::DoNotOptimize(result.objects.data());
    if (!result.Ok()) state.SkipWithError("load failed");
  }
  // The page object itself is left out: 10 rows count as 30 objects, though 31 are built.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 3);  // objects per row
}
BENCHMARK(BM_LoadPageFromText)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
  // Fills the document by hand from a string and passes it to the TemplateRef, so the loop
  // measures instantiating and not parsing.
  auto doc = std::make_shared<SceneDocument>();
  doc->file = "rows.json";
  ParseJson(R"({"templates": {"row": {"name": "Row", "components": [{"type": "WidgetPanel"}], "children": [
      {"name": "Icon", "id": "icon", "components": [{"type": "Widget", "fields": {"Width": 64, "Color": "#ff8000"}}]},
      {"name": "Label", "components": [{"type": "Widget", "fields": {"Width": 300}}]}]}}})",
            doc->json, nullptr);
  const TemplateRef row("rows.json", "row", doc);
  Scene scene;
  SceneObject* holder = scene.CreateObject("Holder");
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(row.Instantiate(holder));
    // Clears the holder after every 256 copies, with the clock stopped, so its child list stays
    // bounded and the clean-up is not charged to Instantiate.
    if (++n % 256 == 0) {
      state.PauseTiming();
      // Counts down from the last child, so removing one cannot shift those still to be visited.
      // Testing before the decrement ends the loop at 0 without the unsigned index wrapping inside
      // it.
      for (size_t i = holder->ChildCount(); i-- > 0;) scene.Destroy(holder->Child(i));
      // Gives the scene a frame to finish the destroys before timing resumes.
      scene.Tick(0.016f);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_SetFieldByName(benchmark::State& state) {
  Scene scene;
  auto* w = scene.CreateObject("W")->AddComponent<Widget>();
  // Looked up once before the loop, so only the set is timed; BM_FindField measures the lookup.
  const FieldInfo* alpha = TypeRegistry::Instance().Of(*w)->FindField("Alpha");
  const nlohmann::json value = 0.5;
  for (auto _ : state) benchmark::DoNotOptimize(alpha->Set(*w, value));
}
BENCHMARK(BM_SetFieldByName);

// The counterpart of BM_SetFieldByName: the same field, but given a float instead of a JSON value.
void BM_SetFieldTyped(benchmark::State& state) {
  Scene scene;
  auto* w = scene.CreateObject("W")->AddComponent<Widget>();
  const FieldInfo* alpha = TypeRegistry::Instance().Of(*w)->FindField("Alpha");
  float a = 0.0f;
  for (auto _ : state) {
    // Steps by 0.01 and returns to 0 once past 0.9, so every call sets a value different from the
    // one before.
    a = a > 0.9f ? 0.0f : a + 0.01f;
    benchmark::DoNotOptimize(alpha->SetValue(*w, a));
  }
}
BENCHMARK(BM_SetFieldTyped);

// The type is found before the loop, so this is the cost of the field lookup alone.
void BM_FindField(benchmark::State& state) {
  const TypeInfo* type = TypeRegistry::Instance().Find("Widget");
  for (auto _ : state) benchmark::DoNotOptimize(type->FindField("Alpha"));
}
BENCHMARK(BM_FindField);

}  // namespace

BENCHMARK_MAIN();
