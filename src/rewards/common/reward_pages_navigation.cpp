/*
 * Guards and trims the shared page stack around the reward pages' navigation. Both forward and
 * back steps first require IsSettledOn and only then call the controller. The two trimming
 * functions edit the static Pages list directly and set CurrentPageIndex to the top again, so they
 * belong after an accepted request.
 */
#include "rewards/common/reward_pages_navigation.h"

#include "app/entry_point_base.h"
#include "app/navigation_controller.h"
#include "app/page_base.h"
#include "engine/log.h"

namespace {

bool TransitionRunning() {
  // Only a NavigationController can report a running transition; with another controller type, or
  // none, the answer is false.
  auto* nav = dynamic_cast<NavigationController*>(EntryPointBase::NavigationController.get());
  return nav && nav->IsNavigationRunning();
}

PageBase* Entry(size_t i) { return NavigationControllerBase::AsPage(NavigationControllerBase::Pages[i].Get()); }

}  // namespace

bool RewardPagesNavigation::IsSettledOn(const PageBase* page) {
  if (!page || !EntryPointBase::NavigationController || TransitionRunning()) return false;
  const auto& pages = NavigationControllerBase::Pages;
  const int current = NavigationControllerBase::CurrentPageIndex;
  // The current page must be the last entry: with three pages the index has to be 2.
  if (pages.empty() || current != static_cast<int>(pages.size()) - 1) return false;
  return Entry(static_cast<size_t>(current)) == page;
}

bool RewardPagesNavigation::NavigateForward(PageBase* from, PageBase* to, const PageArgs& args) {
  if (!to) {
    engine::LogError("RewardPagesNavigation: no page to go to");
    return false;
  }
  if (!IsSettledOn(from)) {
    engine::Log("RewardPagesNavigation: " + std::string(from ? from->Owner()->Name() : "<none>") +
                " is not settled on screen; the navigation is dropped");
    return false;
  }
  EntryPointBase::NavigationController->NavitageTo(to, args);
  const auto& pages = NavigationControllerBase::Pages;
  const int current = NavigationControllerBase::CurrentPageIndex;
  // Acceptance is read back from the stack: if the controller dropped the request, the current
  // entry is not the target and the result is false.
  return current >= 0 && current < static_cast<int>(pages.size()) && Entry(static_cast<size_t>(current)) == to;
}

bool RewardPagesNavigation::GoBackFrom(PageBase* page) {
  if (!IsSettledOn(page)) return false;
  // A page leaving by itself never quits the game from the bottom of the stack.
  if (!EntryPointBase::NavigationController->CanGoBack()) {
    engine::Log("RewardPagesNavigation: " + page->Owner()->Name() + " is the start page; it stays");
    return false;
  }
  EntryPointBase::NavigationController->GoBack();
  return true;
}

// The loop compares before it decrements, so with four entries it visits 2 and then 1, leaving out
// the top (3) and the start page (0). Going downwards, an erase shifts only entries already
// visited.
void RewardPagesNavigation::RemoveBelowTop(const PageBase* page) {
  auto& pages = NavigationControllerBase::Pages;
  if (pages.empty()) return;
  // The bottom entry is the start page, kept whatever it is.
  for (size_t i = pages.size() - 1; i-- > 1;)
    if (Entry(i) == page) pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(i));
  NavigationControllerBase::CurrentPageIndex = static_cast<int>(pages.size()) - 1;
}

void RewardPagesNavigation::CollapseTopOntoEarlierEntry() {
  auto& pages = NavigationControllerBase::Pages;
  if (pages.size() < 2) return;
  PageBase* top = Entry(pages.size() - 1);
  // The search starts at the bottom, so the lowest match is kept: A, B, C, B becomes A, B. The top
  // itself is outside the range and cannot match itself.
  for (size_t i = 0; i + 1 < pages.size(); ++i) {
    if (Entry(i) != top) continue;
    pages.resize(i + 1);
    break;
  }
  NavigationControllerBase::CurrentPageIndex = static_cast<int>(pages.size()) - 1;
}
