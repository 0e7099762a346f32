/*
 * Checks how a scale coefficient is read: the part of the path after Resources/ names a text
 * asset, its scaleCoeff string is parsed with fixed number marks, and a failure at any of these
 * steps gives 1 and a log line. Each test writes the JSON below the fixture's root folder first
 * and then calls GetCoefficient, either with a path or with the default one, which leads to
 * ScalingRules.json.
 */
#include <clocale>
#include <string>
#include <vector>

#include "engine/log.h"
#include "resources/graphic_coefficient.h"
#include "resources_fixture.h"

namespace resources_test {
namespace {

using GraphicCoefficientTest = ResourcesFixture;

TEST_F(GraphicCoefficientTest, ScaleCoefficientTexts) {
  struct Case {
    const char* text;
    float expected;
  };
  // A comma is the decimal mark and a point a thousands mark, whatever the machine.
  const std::vector<Case> cases = {
      {"1,0", 1.0f}, {"2,0", 2.0f}, {"2.0", 20.0f}, {"1,5", 1.5f}, {"1.5", 15.0f}, {"1.000,25", 1000.25f}, {"0,75", 0.75f},
  };
  // Saved as a string because the next setlocale call may overwrite the returned text. If the
  // German locale is not installed, the cases run under the current one.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // For "1.000,25" the point is dropped and the comma becomes the decimal mark, giving 1000.25;
    // by the same rule "2.0" reads as 20.
    WriteText("ScalingRules.json", std::string(R"({"scaleCoeff":")") + c.text + "\"}");
    EXPECT_FLOAT_EQ(GraphicCoefficient::GetCoefficient(), c.expected);
  }
  std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(GraphicCoefficientTest, EveryFaultGivesOneWithALogLine) {
  struct Case {
    const char* name;
    const char* fileText;  // null: no file
    const char* jsonPath;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"path without Resources/", R"({"scaleCoeff":"2,0"})", "./Assets/ScalingRules.json",
       "GraphicCoefficient.GetCoefficient:Insert correct path for jsonPath."},
      {"missing file", nullptr, "./Assets/Resources/ScalingRules.json", "no text asset 'ScalingRules'"},
      {"missing key", R"({"scale":"2,0"})", "./Assets/Resources/ScalingRules.json", "no string \"scaleCoeff\""},
      {"key not a string", R"({"scaleCoeff":2})", "./Assets/Resources/ScalingRules.json", "no string \"scaleCoeff\""},
      {"malformed JSON", R"({"scaleCoeff":"2,0")", "./Assets/Resources/ScalingRules.json", "is not a JSON object"},
      {"unreadable number", R"({"scaleCoeff":"two"})", "./Assets/Resources/ScalingRules.json", "cannot read"},
      {"path leaving the folder", R"({"scaleCoeff":"2,0"})", "Assets/Resources/../ScalingRules.json",
       "leaves the resources folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed first, so that the case without a file does not find the one written by the case
    // before it.
    std::filesystem::remove(root / "ScalingRules.json");
    if (c.fileText) WriteText("ScalingRules.json", c.fileText);
    engine::LogCapture log;
    // Several of these files hold a valid "2,0", so a result of 1 there can only be the fallback
    // and not a successful read.
    EXPECT_EQ(GraphicCoefficient::GetCoefficient(c.jsonPath), 1.0f);
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "no log line" : log.Lines().back());
  }
}

TEST_F(GraphicCoefficientTest, ReadsAFileBelowAFolderAndAgainOnEveryCall) {
  WriteText("Data/Rules.json", R"({"scaleCoeff":"1,25"})");
  EXPECT_FLOAT_EQ(GraphicCoefficient::GetCoefficient("Assets/Resources/Data/Rules.json"), 1.25f);
  // The same file is overwritten between the calls; a cached coefficient would still give 1.25
  // here.
  WriteText("Data/Rules.json", R"({"scaleCoeff":"3,0"})");
  EXPECT_FLOAT_EQ(GraphicCoefficient::GetCoefficient("Assets/Resources/Data/Rules.json"), 3.0f);
}

}  // namespace
}  // namespace resources_test
