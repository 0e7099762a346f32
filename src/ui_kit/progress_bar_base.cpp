/*
 * Builds a row of stars and bars from templates and lights it as progress comes in.
 * DrawProgressItems has to succeed first, since FillProgress does nothing while the star list is
 * empty. A fill settles the stars reached earlier at once, starts the bars, and leaves the newly
 * reached stars to a callback that a bar runs when its width has changed, so a star lights after
 * the bars have grown.
 */
#include "ui_kit/progress_bar_base.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"
#include "ui_kit/scene_object_extendet_methods.h"

namespace {
// Absorbs float error in N x (k / N), which may land just below k.
constexpr float MarkEpsilon = 1e-4f;
}  // namespace

void ProgressBarBase::DrawProgressItems() {
  DestroyProgress();
  if (ItemsCount <= 0) {
    engine::LogError("ProgressBar: incorrect ItemsCount");
    return;
  }
  InitItems();
  LayoutItems();
  LayoutProgressBar();
  // An index, not a count: star 0 is taken as lit, so new stars start at 1 in the next fill.
  ItemsAlreadyMarked = 0;
}

void ProgressBarBase::DestroyProgress() {
  SceneObjectExtendetMethods::RemoveAllChild(Root.Get());
  ProgressItems.clear();
  ProgressSegments.clear();
}

// Makes one instance under Root and returns its component, or null on failure. An instance that
// lacks the component is destroyed, so no stray object stays in the row.
template <class T>
T* ProgressBarBase::Build(const engine::TemplateRef& ref, const char* what) {
  if (!ref.IsSet()) {
    engine::LogError(std::string("ProgressBar: no ") + what + " template");
    return nullptr;
  }
  engine::SceneObject* obj = ref.Instantiate(Root.Get());
  if (!obj) return nullptr;
  obj->SetLocalScale(glm::vec3(1.0f));
  T* component = obj->GetComponent<T>();
  if (!component) {
    engine::LogError(std::string("ProgressBar: the ") + what + " template '" + ref.ToString() + "' lacks its component");
    GetScene()->Destroy(obj);
  }
  return component;
}

void ProgressBarBase::InitItems() {
  ProgressItems.clear();
  ProgressSegments.clear();
  if (!Root) return;
  for (int i = 0; i < ItemsCount; ++i) {
    auto* segment = Build<ProgressSegmentBase>(ProgressSegmentTemplate, "bar");
    // A partly built row is not kept: one failure drops everything built so far and leaves both
    // lists empty.
    if (!segment) return DestroyProgress();
    InitProgressSegment(segment);
    segment->CountMarketStarsBefore = static_cast<float>(i);
    segment->SetEmpty();
    ProgressSegments.emplace_back(segment);
  }
  for (int j = 0; j <= ItemsCount; ++j) {
    auto* item = Build<ProgressItemBase>(ProgressItemTemplate, "star");
    if (!item) return DestroyProgress();
    // The end flags go in before SetEmpty, because a star may choose its empty look by them.
    item->IsFirst(j == 0);
    item->IsLast(j == ItemsCount);
    InitProgressItem(item);
    item->SetEmpty();
    ProgressItems.emplace_back(item);
  }
}

void ProgressBarBase::FillProgress(float progress, bool animateNewItems) {
  if (ProgressItems.empty() || !Owner()->ActiveInHierarchy() || !Root || !Root->ActiveInHierarchy()) return;
  // clamp would let NaN through, and converting NaN to an int is undefined. Infinities count as 0
  // too.
  if (!std::isfinite(progress)) progress = 0.0f;
  progress = std::clamp(progress, 0.0f, 1.0f);
  const int last = static_cast<int>(ProgressItems.size()) - 1;
  // With 4 bars and progress 0.6, floor(2.4) is 2, so stars 0 to 2 end up lit.
  const int toMark = std::clamp(static_cast<int>(std::floor(static_cast<float>(last) * progress + MarkEpsilon)), 0, last);
  const auto itemsToMark = static_cast<uint16_t>(toMark);
  const int alreadyMarked = std::min<int>(ItemsAlreadyMarked, last);

  // The next loop corrects this one when progress falls: going from 3 to 1, stars 0 to 3 are
  // filled here, then 2 and up are emptied.
  for (int k = 0; k <= alreadyMarked; ++k)
    if (ProgressItems[k]) ProgressItems[k]->SetFill();
  for (int k = toMark + 1; k <= last; ++k)
    if (ProgressItems[k]) ProgressItems[k]->SetEmpty();

  engine::Handle<ProgressBarBase> self(this);
  // Runs after this call has returned if the bars animate, so it holds a handle and plain values,
  // and checks the list size again in case the row was rebuilt meanwhile.
  auto onBarDone = [self, alreadyMarked, toMark, animateNewItems] {
    if (!self) return;
    const auto& items = self->ProgressItems;
    for (int k = alreadyMarked + 1; k <= toMark && k < static_cast<int>(items.size()); ++k) {
      ProgressItemBase* item = items[k].Get();
      if (!item) continue;
      if (animateNewItems) {
        item->AnimateFill();
      } else {
        item->SetFill();
      }
    }
  };
  const float inStars = static_cast<float>(ItemsCount) * progress;
  for (auto& segment : ProgressSegments)
    if (segment) segment->FillProgress(inStars, onBarDone, animateNewItems);
  // Stored before the bars have finished, so a fill that arrives meanwhile lights these stars at
  // once.
  ItemsAlreadyMarked = itemsToMark;
}

// Turns a star index into the fraction the other overload takes: 3 with 4 bars gives 0.75. Numbers
// outside the row are clamped to its ends.
void ProgressBarBase::FillProgress(int markedItems, bool animateNewItems) {
  if (ItemsCount <= 0) return;
  markedItems = std::clamp(markedItems, 0, ItemsCount);
  FillProgress(static_cast<float>(markedItems) / static_cast<float>(ItemsCount), animateNewItems);
}
