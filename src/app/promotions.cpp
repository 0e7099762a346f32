#include "app/promotions.h"

#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"

void Promotions::Offer(NavigationControl* page) {
  // Nothing to promote: the offer is over at once, so the back key is handed back before the
  // plain back step (which quits at the bottom of the stack).
  if (EntryPointBase* entry = EntryPointBase::Current.Get()) entry->BackNavigationByEscape = true;
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}
