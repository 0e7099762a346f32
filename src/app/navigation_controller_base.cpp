/*
 * Keeps the page stack and the parts of navigation that need no transition: arrival at the start
 * page, decoding pictures ahead, looking up pages and quitting. The short forward and back calls
 * are filled in here and passed to the overloads a derived controller implements. The stack and
 * its index live in FrameworkServices and the statics only refer to them, so every controller
 * works on one history. Entries are handles to links, so each read can give null.
 */
#include "app/navigation_controller_base.h"

#include "app/page_base.h"
#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"

std::vector<engine::Handle<IPageBaseLink>>& NavigationControllerBase::Pages = FrameworkServices::Instance().Pages;
int& NavigationControllerBase::CurrentPageIndex = FrameworkServices::Instance().CurrentPageIndex;

void NavigationControllerBase::NavitageTo(IPageBaseLink* nextPage) { NavitageTo(nextPage, PageArgs(), DefaultLoadType()); }

void NavigationControllerBase::GoBack() { GoBack(PageArgs()); }

void NavigationControllerBase::RunStartPage() {
  if (NavigationControl* page = ActivPage()) page->OnNavigatedToCompleted();
  // The active page is asked for again, because the arrival handler just run may have changed the
  // stack.
  PrefetchAround(dynamic_cast<PageBase*>(ActivPage()));
}

void NavigationControllerBase::PrefetchAround(PageBase* shown) {
  engine::RenderDevice* device = engine::RenderDevice::Main();
  if (!device || !shown) return;
  // What was decoded for the page before and not taken is given up: only one page's ways on are
  // held at a time.
  device->Textures().DropPrefetched();
  std::vector<PageBase*> ahead = shown->PagesAhead();
  // With CurrentPageIndex 2 the page below is entry 1; on the start page this is -1 and no page is
  // added.
  const int below = CurrentPageIndex - 1;
  if (below >= 0 && below < static_cast<int>(Pages.size()))
    if (IPageBaseLink* link = Pages[static_cast<size_t>(below)].Get()) ahead.push_back(AsPage(link));
  // The list may hold null, from a link that is no PageBase, or the shown page itself; both are
  // passed over.
  for (PageBase* page : ahead)
    if (page && page != shown) page->PrefetchPictures();
}

void NavigationControllerBase::InitStartPage(PageBase* startPage) {
  if (startPage) startPage->OnNavigatedTo(PageArgs());
}

void NavigationControllerBase::QuitApplication() {
  engine::Log("quit");
  engine::Scene* scene = nullptr;
  // The start page's own scene comes first; the current scene serves when that page is gone or has
  // none.
  if (PageBase* start = AsPage(_startPageLink.Get())) scene = start->GetScene();
  if (!scene) scene = engine::Scene::Current();
  if (scene) scene->RequestQuit();
}

PageBase* NavigationControllerBase::PageAt(int index, const char* operation) {
  if (index < 0 || index >= static_cast<int>(Pages.size())) {
    engine::LogError(std::string("NavigationController::") + operation + ": page index " + std::to_string(index) +
                     " is outside the " + std::to_string(Pages.size()) + " pages");
    return nullptr;
  }
  PageBase* page = AsPage(Pages[static_cast<size_t>(index)].Get());
  if (!page) {
    engine::LogError(std::string("NavigationController::") + operation + ": page " + std::to_string(index) +
                     " no longer exists");
  }
  return page;
}

// A cast of null gives null, so callers can pass what an empty handle returns without a check.
PageBase* NavigationControllerBase::AsPage(IPageBaseLink* link) { return dynamic_cast<PageBase*>(link); }

EntryPointBase::LoadPage NavigationControllerBase::DefaultLoadType() {
  EntryPointBase* entry = EntryPointBase::Current.Get();
  return entry ? entry->LoadTypeBase : LoadPage::Scrolling;
}
