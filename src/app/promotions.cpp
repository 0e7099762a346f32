#include "app/promotions.h"

#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"

void Promotions::Offer(NavigationControl* page) {
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}
