#pragma once
// The promotions offered when the child leaves from the bottom of the stack. None are offered in
// this build: the page is handed back to a plain back step, which quits.
class NavigationControl;

struct Promotions {
  static void Offer(NavigationControl* page);
};
