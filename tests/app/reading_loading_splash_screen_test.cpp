#include "app/reading_loading_splash_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "../resources/resources_fixture.h"
#include "engine/log.h"
#include "engine/scene_object.h"

namespace {

// The loading page of the game, its background a child of it as in the game's template.
class ReadingLoadingTest : public resources_test::ResourcesFixture {
 protected:
  ReadingLoadingTest() {
    engine::SceneObject* page = scene->CreateObject("Loading Page");
    loading = page->AddComponent<ReadingLoadingSplashScreen>();
    background = scene->CreateObject("Background", page);
    background->SetLocalScale(glm::vec3(1.0f));
    loading->ScaledBackground = background;
  }

  ReadingLoadingSplashScreen* loading = nullptr;
  engine::SceneObject* background = nullptr;
};

TEST_F(ReadingLoadingTest, TheBackgroundIsDividedByTheBuildsCoefficient) {
  struct Case {
    const char* scaleCoeff;
    float scale;
  };
  // The coefficient's text has a decimal comma; a point is a thousands mark.
  const std::vector<Case> cases = {{"1,0", 1.0f}, {"2,0", 0.5f}, {"0,5", 2.0f}, {"1,25", 0.8f}, {"2.0", 0.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scaleCoeff);
    WriteText("ScalingRules.json", std::string(R"({"scaleCoeff":")") + c.scaleCoeff + "\"}");
    background->SetLocalScale(glm::vec3(3.0f));
    loading->Init();
    EXPECT_FLOAT_EQ(background->LocalScale().x, c.scale);
    EXPECT_FLOAT_EQ(background->LocalScale().y, c.scale);
    EXPECT_FLOAT_EQ(background->LocalScale().z, c.scale);
  }
}

TEST_F(ReadingLoadingTest, WithoutAUsableCoefficientTheBackgroundIsUnscaled) {
  struct Case {
    const char* name;
    const char* fileText;  // null: no file
  };
  const std::vector<Case> cases = {
      {"no file", nullptr},
      {"unreadable number", R"({"scaleCoeff":"two"})"},
      // Dividing by zero would blow the background up to nothing on screen.
      {"zero", R"({"scaleCoeff":"0,0"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root / "ScalingRules.json");
    if (c.fileText) WriteText("ScalingRules.json", c.fileText);
    engine::LogCapture log;
    background->SetLocalScale(glm::vec3(1.0f));
    loading->Init();
    EXPECT_EQ(background->LocalScale(), glm::vec3(1.0f));
  }
}

TEST_F(ReadingLoadingTest, APageWithoutItsBackgroundStillInitialises) {
  WriteText("ScalingRules.json", R"({"scaleCoeff":"2,0"})");
  loading->ScaledBackground = nullptr;
  loading->Init();
  EXPECT_EQ(background->LocalScale(), glm::vec3(1.0f));
}

}  // namespace
