/*
 * Keeps the stack of pages with the index of the one shown, and moves between pages by sliding or
 * behind the loading page. MakeNavigation packs both pages, the direction and the arguments into a
 * Transition, which is copied into the callbacks that finish the job later. IsNavigationRan is set
 * while a transition runs, and navigation calls made meanwhile are dropped, not queued. On a step
 * back the page left stays in the stack until RemovePageLeft drops it.
 */
#include "app/navigation_controller.h"

#include "app/loading_page_splash_screen.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/ui/widget_panel.h"
#include "timing/double_animation.h"
#include "timing/storyboard.h"

TimeSpan NavigationController::NavigationAnimationDuration = TimeSpan::FromMilliseconds(300);
engine::Handle<PageBase>& NavigationController::_nextPage = FrameworkServices::Instance().NextPage;
engine::Handle<PageBase>& NavigationController::_currentPage = FrameworkServices::Instance().CurrentPage;

namespace {
void DestroyObject(engine::SceneObject* object) {
  if (!object) return;
  object->SetActive(false);
  if (engine::Scene* scene = object->GetScene()) scene->Destroy(object);
}
}  // namespace

NavigationController::NavigationController(PageBase* startPageLink)
    : NavigationControllerBase(startPageLink), _startPage(startPageLink) {
  Pages.clear();
  // A controller made after another (a new scene) starts on its own start page.
  CurrentPageIndex = 0;
  if (!startPageLink) {
    engine::LogError("NavigationController: no start page");
    return;
  }
  Pages.emplace_back(static_cast<IPageBaseLink*>(startPageLink));
  startPageLink->Owner()->SetActive(true);
  InitStartPage(startPageLink);
}

// Slides and the loading screen may outlive the controller. Their callbacks hold a weak pointer to
// _alive, which expires with the controller, and then return without touching it. The page-loaded
// handler is removed outright.
NavigationController::~NavigationController() {
  *_alive = false;
  if (PageBase* source = _pageLoadedSource.Get()) source->OnPageLoaded.Remove(_pageLoadedToken);
}

NavigationControl* NavigationController::ActivPage() { return PageAt(CurrentPageIndex, "ActivPage"); }

bool NavigationController::CanGoBack() {
  if (CurrentPageIndex > 0) return true;
  PageBase* page = PageAt(CurrentPageIndex, "CanGoBack");
  // On the first page an open popup is still a step back. Popups destroyed elsewhere are pruned
  // first so that they do not count.
  return page && page->PrunePopUps() > 0;
}

void NavigationController::NavitageTo(IPageBaseLink* nextPage, LoadPage loadType) {
  NavitageTo(nextPage, PageArgs(), loadType);
}

void NavigationController::NavitageTo(IPageBaseLink* nextPage, const PageArgs& newPageArgs) {
  NavitageTo(nextPage, newPageArgs, DefaultLoadType());
}

void NavigationController::NavitageTo(IPageBaseLink* nextPage, const PageArgs& newPageArgs, LoadPage loadType) {
  if (IsNavigationRan) return;
  PageBase* next = AsPage(nextPage);
  if (!next) {
    engine::LogError("NavigationController::NavitageTo: no page to go to");
    return;
  }
  PageBase* current = PageAt(CurrentPageIndex, "NavitageTo");
  if (!current) return;
  if (current == next) {
    engine::LogError("NavigationController::NavitageTo: already on that page");
    return;
  }
  CurrentPageIndex += 1;
  if (CurrentPageIndex < static_cast<int>(Pages.size())) {
    Pages[static_cast<size_t>(CurrentPageIndex)] = engine::Handle<IPageBaseLink>(nextPage);
  } else {
    Pages.emplace_back(nextPage);
  }
  EntryPointBase::NavigateToLoadingType = loadType;
  MakeNavigation(current->Owner(), next->Owner(), NaivgationDirection::Present, newPageArgs, loadType);
}

void NavigationController::GoBack(const PageArgs& prevPageArgs) { GoBack(prevPageArgs, DefaultLoadType()); }

void NavigationController::GoBack(const PageArgs& prevPageArgs, LoadPage loadType) {
  if (IsNavigationRan) return;
  PageBase* current = PageAt(CurrentPageIndex, "GoBack");
  if (!current) return;
  if (!CanGoBack()) {
    QuitApplication();
    return;
  }
  // Popups close before the page does: on a page above the first with two open, two back steps
  // take one each and the third leaves the page.
  if (current->PrunePopUps() > 0) {
    engine::Handle<PopUpBase> top = current->PopUps.back();
    // Taken off the list before it has closed, so the next back step reaches the popup below. The
    // handle in the callback comes up null if the object is destroyed before the closing ends.
    current->PopUps.pop_back();
    engine::Handle<engine::SceneObject> popUpObject(top->Owner());
    top->Close([popUpObject] { DestroyObject(popUpObject.Get()); });
    return;
  }
  PageBase* previous = PageAt(CurrentPageIndex - 1, "GoBack");
  if (!previous) return;
  // Lowered before MakeNavigation, which reckons the slot of the page left as one above the index:
  // leaving slot 2 sets the index to 1 and leftIndex to 2.
  CurrentPageIndex -= 1;
  MakeNavigation(current->Owner(), previous->Owner(), NaivgationDirection::Dismiss, prevPageArgs, loadType);
}

void NavigationController::GoToStartPage() { GoToStartPage(DefaultLoadType()); }

void NavigationController::GoToStartPage(LoadPage loadTypy) {
  if (IsNavigationRan) return;
  if (Pages.empty()) {
    engine::LogError("NavigationController::GoToStartPage: the page stack is empty");
    return;
  }
  PageBase* top = PageAt(static_cast<int>(Pages.size()) - 1, "GoToStartPage");
  PageBase* start = PageAt(0, "GoToStartPage");
  if (!top || !start) return;
  CloseAllPopUpsAtOnce(top);
  // Already there: nothing to slide, the stack just loses what is above.
  if (top != start) MakeNavigation(top->Owner(), start->Owner(), NaivgationDirection::Dismiss, PageArgs(), loadTypy);
  // The transition may still be running, but it works on its own copy of the two pages. Its
  // leftIndex no longer matches: from slot 2 of three pages it was noted as 3, past the end of a
  // stack of one, so RemovePageLeft drops nothing.
  Pages.clear();
  Pages.emplace_back(static_cast<IPageBaseLink*>(start));
  CurrentPageIndex = 0;
}

void NavigationController::CloseAllPopUpsAtOnce(NavigationControl* page) {
  std::vector<engine::Handle<PopUpBase>> popUps = std::move(page->PopUps);
  page->PopUps.clear();
  for (auto& popUp : popUps) {
    if (popUp) DestroyObject(popUp->Owner());
  }
}

void NavigationController::MakeNavigation(engine::SceneObject* currentPage, engine::SceneObject* nextPage,
                                          NaivgationDirection direction, const PageArgs& newPageArgs,
                                          LoadPage loadType) {
  Transition t;
  t.currentObject = currentPage;
  t.nextObject = nextPage;
  t.current = currentPage ? currentPage->GetComponent<PageBase>() : nullptr;
  t.next = nextPage ? nextPage->GetComponent<PageBase>() : nullptr;
  t.direction = direction;
  t.args = newPageArgs;
  t.leftIndex = direction == NaivgationDirection::Dismiss ? CurrentPageIndex + 1 : -1;
  if (!t.current || !t.next) {
    engine::LogError("NavigationController::MakeNavigation: both objects must carry a page");
    return;
  }
  switch (loadType) {
    case LoadPage::LoadingPage:
      LoadingPageTransition(t);
      break;
    case LoadPage::Scrolling:
      SlideTransition(t);
      break;
    default:
      break;
  }
}

float NavigationController::SlideWidth() const { return engine::Screen::UiWidth(); }

void NavigationController::SlideTransition(const Transition& t) {
  IsNavigationRan = true;
  _running = t;
  _nextPage = t.next;
  _currentPage = t.current;
  const float d = static_cast<float>(t.direction);
  const float width = SlideWidth();
  t.nextObject->SetLocalPosition(glm::vec3(width * d, 0.0f, 0.0f));
  t.nextObject->SetActive(true);
  if (PageBase* current = t.current.Get()) current->OnNavigatedFrom();
  if (PageBase* next = t.next.Get()) next->OnNavigatedTo(t.args);

  engine::SceneObject* boardOwner = t.currentObject.Get();
  // The storyboard is a component of the page left, so without that page FinishSlide would not be
  // called. Clearing the flag keeps later navigation possible.
  if (!boardOwner || boardOwner->IsDestroyed()) {
    engine::LogError("NavigationController: the page left is gone, the slide cannot run");
    IsNavigationRan = false;
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  auto slide = std::make_shared<DoubleAnimation>();
  slide->From = 0.0f;
  slide->To = width;
  slide->Duration = NavigationAnimationDuration;
  // Both pages move together, one width apart. With a width of 1000, d of 1 and v at 250, the page
  // left is at -250 and the arriving one at 750; at v = 1000 the latter reaches 0. A d of -1
  // mirrors this.
  slide->Tick += [this, alive, t, d](float v) {
    if (alive.expired()) return;
    if (engine::SceneObject* current = t.currentObject.Get()) {
      glm::vec3 p = current->LocalPosition();
      p.x = -(v * d);
      current->SetLocalPosition(p);
    }
    if (engine::SceneObject* next = t.nextObject.Get()) next->SetLocalPosition(glm::vec3((SlideWidth() - v) * d, 0.0f, 0.0f));
  };
  auto* board = boardOwner->AddComponent<Storyboard>();
  board->Children.push_back(slide);
  board->Completed += [this, alive, t](engine::Component*) {
    if (!alive.expired()) FinishSlide(t);
  };
  board->Begin();
}

void NavigationController::FinishSlide(const Transition& t) {
  // Cleared before the events, so a page may start another navigation from them. From here on, a
  // true flag means that one has.
  IsNavigationRan = false;
  if (PageBase* current = t.current.Get()) current->OnNavigatedFromCompleted();
  if (engine::SceneObject* next = t.nextObject.Get()) next->SetLocalPosition(glm::vec3(0.0f));
  if (PageBase* next = t.next.Get()) next->OnNavigatedToCompleted();
  if (engine::SceneObject* next = t.nextObject.Get()) {
    if (auto* panel = next->GetComponent<engine::WidgetPanel>()) panel->SetDirty();
  }
  // A transition started from one of the events above may already be showing the page left.
  const bool takenOver = IsNavigationRan && (_running.currentObject == t.currentObject.Get() ||
                                             _running.nextObject == t.currentObject.Get());
  // Example: page B, just reached from A, goes back in OnNavigatedToCompleted. A is then the next
  // page of the running transition, and hiding or moving it here would spoil that slide.
  if (engine::SceneObject* current = t.currentObject.Get(); current && !takenOver) {
    current->SetActive(false);
    current->SetLocalPosition(glm::vec3(0.0f));
  }
  if (t.direction == NaivgationDirection::Dismiss) RemovePageLeft(t);
  if (!IsNavigationRan) PrefetchAround(t.next.Get());
}

void NavigationController::LoadingPageTransition(const Transition& t) {
  engine::SceneObject* loading = EntryPointBase::Loading.Get();
  auto* screen = loading ? loading->GetComponent<LoadingPageSplashScreen>() : nullptr;
  if (!screen) {
    engine::LogError("NavigationController: a loading-page navigation without a loading page, sliding instead");
    SlideTransition(t);
    return;
  }
  IsNavigationRan = true;
  _running = t;
  loading->SetActive(true);
  std::weak_ptr<bool> alive = _alive;
  // The switch waits until the loading page has been drawn, so the time spent loading the next
  // page passes behind it. The assignment also replaces the callback of the previous navigation,
  // which the screen keeps after running it.
  screen->SetOnRenderFirstly([this, alive, t] {
    if (!alive.expired()) SwitchBehindLoadingPage(t);
  });
}

void NavigationController::SwitchBehindLoadingPage(const Transition& t) {
  _nextPage = t.next;
  _currentPage = t.current;
  if (PageBase* current = t.current.Get()) current->OnNavigatedFrom();
  if (engine::SceneObject* current = t.currentObject.Get()) current->SetActive(false);
  if (engine::SceneObject* next = t.nextObject.Get()) {
    next->SetLocalPosition(glm::vec3(0.0f));
    next->SetActive(true);
  }
  PageBase* next = t.next.Get();
  if (!next) {
    engine::LogError("NavigationController: the page to show is gone");
    // Without this the loading page would stay over the scene, and the flag would refuse later
    // navigation.
    if (engine::SceneObject* loading = EntryPointBase::Loading.Get()) loading->SetActive(false);
    IsNavigationRan = false;
    return;
  }
  next->OnNavigatedTo(t.args);
  if (PageBase* source = _pageLoadedSource.Get()) source->OnPageLoaded.Remove(_pageLoadedToken);
  std::weak_ptr<bool> alive = _alive;
  _pageLoadedToken = next->OnPageLoaded.Add([this, alive](engine::Component* sender) {
    if (!alive.expired()) OnNextPageLoaded(sender);
  });
  _pageLoadedSource = next;
  // The next page has taken its sheets by now, so one that both pages use keeps a holder when the
  // page left lets go of it.
  if (PageBase* current = t.current.Get()) current->OnNavigatedFromCompleted();
  if (t.direction == NaivgationDirection::Dismiss) RemovePageLeft(t);
}

void NavigationController::OnNextPageLoaded(engine::Component* sender) {
  if (PageBase* source = _pageLoadedSource.Get()) source->OnPageLoaded.Remove(_pageLoadedToken);
  _pageLoadedSource.Reset();
  _pageLoadedToken = 0;
  // Only the arrival this transition waits for ends it.
  if (!IsNavigationRan || _running.next.Get() != sender) return;
  // Unlike in FinishSlide, the flag is still set during this event, so a navigation the page
  // starts from it is dropped.
  if (auto* page = dynamic_cast<NavigationControl*>(sender)) page->OnNavigatedToCompleted();
  if (engine::SceneObject* loading = EntryPointBase::Loading.Get()) loading->SetActive(false);
  IsNavigationRan = false;
  PrefetchAround(dynamic_cast<PageBase*>(sender));
}

void NavigationController::RemovePageLeft(const Transition& t) {
  // The entry is dropped only while it still holds the page left and sits above the page shown:
  // a navigation started meanwhile may have reused that slot.
  const int index = t.leftIndex;
  // Example: going back from B to A leaves the stack as A, B with the index at 0 and leftIndex 1.
  // If A starts a navigation to C at the end of the slide, C takes slot 1 and the index becomes 1,
  // so nothing is erased.
  if (index <= CurrentPageIndex || index >= static_cast<int>(Pages.size())) return;
  if (Pages[static_cast<size_t>(index)].Get() != static_cast<IPageBaseLink*>(t.current.Get())) return;
  Pages.erase(Pages.begin() + index);
}
