#pragma once
// The page-stack steps the reward pages take around their forward navigations. A page reshapes
// the stack only after its own request was accepted: a request made while a transition runs, or
// by a page that is no longer the one on screen, is dropped by the controller, and trimming the
// stack after it would remove pages that were never left (the main menu among them).
#include "app/navigation_control.h"

class PageBase;

struct RewardPagesNavigation {
  // page is the entry on screen, on top of the stack, and no transition runs.
  static bool IsSettledOn(const PageBase* page);
  // Forward from `from` to `to`; true when the controller accepted it (to is now the page
  // arrived at). Refused without asking the controller unless `from` is settled on screen.
  static bool NavigateForward(PageBase* from, PageBase* to, const PageArgs& args = PageArgs());
  // Back from page when it is settled on screen and not alone at the bottom of the stack (a page
  // leaving by itself must not quit the game); false (nothing done) otherwise.
  static bool GoBackFrom(PageBase* page);
  // Drops every entry of page below the top but the start page's; the current index becomes the
  // top.
  static void RemoveBelowTop(const PageBase* page);
  // The page on top met again lower in the stack closes a loop: everything above that lower entry
  // goes, so that the page is never twice in the stack.
  static void CollapseTopOntoEarlierEntry();
};
