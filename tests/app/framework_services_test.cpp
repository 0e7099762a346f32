// The framework's shared state lives in one object: a started application fills it through the
// classes' own names, and one Reset() returns every piece to a fresh process's state, so that the
// next start (or test) inherits nothing from the last.
#include <gtest/gtest.h>

#include "app/framework_services.h"
#include "app_fixture.h"
#include "platform/native_plugin.h"
#include "resources/resources_loader_base.h"
#include "rewards/common/rewards_data_manager.h"

namespace apptest {
namespace {

using ServicesTest = AppTest;

TEST_F(ServicesTest, ResetLeavesNothingOfAStartedApplication) {
  StartOnStartPage();
  Nav().NavitageTo(Page("A"));
  Run(1.0);
  Application::IsDebugMode = true;
  Application::IsDebugModeAllowed = true;
  Application::IsKioskMode = true;
  NativePluginFactory::SetNativePlugin(std::make_unique<DefaultNativePlugin>([](const std::string&) { return true; }));
  RewardsDataManager::Instance();
  FrameworkServices& services = FrameworkServices::Instance();
  // What the start filled is seen through the names the classes give it.
  ASSERT_EQ(EntryPointBase::Current.Get(), app);
  ASSERT_EQ(services.Options, EntryPointBase::Options);
  ASSERT_EQ(services.AppOptions, Application::AppOptions);
  ASSERT_EQ(services.CurrentPageIndex, 1);
  ASSERT_EQ(services.Pages.size(), 2u);
  ASSERT_TRUE(services.NavigationController);
  ASSERT_TRUE(services.Rewards);

  services.Reset();

  EXPECT_FALSE(EntryPointBase::Current);
  EXPECT_FALSE(EntryPointBase::Options);
  EXPECT_FALSE(EntryPointBase::NavigationController);
  EXPECT_FALSE(Application::AppOptions);
  EXPECT_FALSE(Application::MediaPlayer);
  EXPECT_FALSE(Application::PreferencesStore);
  EXPECT_FALSE(Application::IsDebugMode);
  EXPECT_FALSE(Application::IsDebugModeAllowed);
  EXPECT_FALSE(Application::IsKioskMode);
  EXPECT_TRUE(NavigationControllerBase::Pages.empty());
  EXPECT_EQ(NavigationControllerBase::CurrentPageIndex, 0);
  EXPECT_FALSE(NavigationController::_currentPage);
  EXPECT_FALSE(NavigationController::_nextPage);
  EXPECT_FALSE(services.NativePlugin);
  EXPECT_FALSE(services.CurrentResourcesLoader);
  // The rewards model is made anew, on nothing bound, when asked for next.
  EXPECT_FALSE(services.Rewards);
  EXPECT_EQ(services.RewardsOptions, nullptr);
}

}  // namespace
}  // namespace apptest
