/*
 * Checks how the toy catalogue and the stored progress are joined into one model, and how changes
 * to that model are written back. Most tests put text into the catalogue or the options, call
 * Relaunch() to load a manager from them, and compare both the toy objects and the exact stored
 * strings. Three values carry the state from one launch to the next: the installed parts, the
 * garage list and the id of the current toy. They are read on loading, so a test has to set them
 * before Relaunch(), and to open its log capture before it when the loading messages matter.
 */
#include "rewards/common/rewards_data_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "rewards/common/rewards_and_activities_relations.h"
#include "rewards_test_fixture.h"

namespace {

// Keeps the order of the list, so a comparison checks the order of the toys as well as which ones
// are there. The pointers must not be null.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<RewardModel>>& toys) {
  std::vector<std::string> out;
  for (const auto& t : toys) out.push_back(t->Id());
  return out;
}

// Lists the ids in the toy's own part order, not in the order in which they were installed.
std::vector<std::string> InstalledParts(const RewardModel& toy) {
  std::vector<std::string> out;
  for (const RewardPart& p : toy.Parts())
    if (p.IsInstalled()) out.push_back(p.Id());
  return out;
}

using Strings = std::vector<std::string>;

// With nothing stored, loading writes the initial state at once: the assembly lists both toys with
// no part installed, and the garage is an object with an empty list, not a missing value.
TEST_F(RewardsTest, FirstLaunchWritesTheInitialStateAndHasNoCurrentToy) {
  engine::LogCapture log;
  RewardsDataManager& r = Relaunch();
  EXPECT_EQ(Assembly(), TwoToysInitialAssembly);
  EXPECT_EQ(GarageText(), R"({"ids":[]})");
  EXPECT_EQ(r.CurrentReward(), nullptr);
  EXPECT_EQ(r.RewardInWorkshop(), nullptr);
  EXPECT_TRUE(r.IsGarageEmpty());
  EXPECT_FALSE(r.IsGarageFull());
  EXPECT_EQ(Ids(r.RewardsToSelect()), (Strings{"car", "train"}));
  EXPECT_TRUE(log.Contains("Assemble data loaded: 2"));
  EXPECT_TRUE(log.Contains("Loaded garage data. Toys count = 0"));
}

// The parts keep their catalogue order, so index 2 is the part with id "3". An id that the
// catalogue lacks gives the serial index -1, which a caller must check before using it as an
// index.
TEST_F(RewardsTest, CatalogueFieldsAreReadInFileOrder) {
  RewardsDataManager& r = Relaunch();
  const RewardModel& car = *r.RewardsToSelect()[0];
  EXPECT_EQ(car.Name(), "Car");
  EXPECT_EQ(car.ContourSize, glm::vec2(400, 300));
  ASSERT_EQ(car.Parts().size(), 3u);
  const RewardPart& roof = car.Parts()[2];
  EXPECT_EQ(roof.Id(), "3");
  EXPECT_EQ(roof.ImageName(), "roof");
  EXPECT_EQ(roof.Depth(), 2);
  EXPECT_EQ(roof.Position(), glm::vec2(200, 280));
  EXPECT_FALSE(roof.IsInstalled());
  EXPECT_EQ(r.SerialIndexOfReward("train"), 1);
  EXPECT_EQ(r.SerialIndexOfReward("boat"), -1);
}

// Halves go to the even neighbour: 2.5 gives 2 and -0.5 gives 0, where rounding away from zero
// would give 3 and -1. 3.5 gives 4 either way, and the last two cases show that other fractions go
// to the nearest whole number.
TEST_F(RewardsTest, DepthRoundsHalvesToEven) {
  struct Case {
    double depth;
    int expected;
  };
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-0.5, 0}, Case{1.4, 1}, Case{-2.6, -3}}) {
    // std::to_string writes six decimals, such as 2.500000, which is a valid JSON number, so the
    // half reaches the parser exactly.
    catalogue = R"([{"id":"t","name":"T","contourSize":[1,1],"pieces":[{"id":"1","image":"i","depth":)" +
                std::to_string(c.depth) + R"(,"location":[0,0]}]}])";
    RewardsDataManager& r = Relaunch();
    ASSERT_EQ(r.RewardsToSelect().size(), 1u) << c.depth;
    EXPECT_EQ(r.RewardsToSelect()[0]->Parts()[0].Depth(), c.expected) << c.depth;
  }
}

// The whole state written, read back by a new launch, and written again byte for byte: compact
// text, keys in the stored order.
TEST_F(RewardsTest, StoredStateRoundTripsExactly) {
  {
    // The train is finished and put in the garage while the car is left with one part, so the
    // stored text holds a full toy, a partly built one and a garage entry at the same time.
    RewardsDataManager& r = Relaunch();
    r.SetCurrentRewardId("train");
    r.AttachNewPart("1");
    r.AttachNewPart("2");
    r.AddCurrentToyToGarage();
    r.SetCurrentRewardId("car");
    r.AttachNewPart("2");
  }
  // The toys stand in catalogue order, though the train was built first, and parts that are not
  // installed are written out as false.
  const std::string assembly =
      R"([{"id":"car","assembleInfo":[{"id":"1","isInstalled":false},{"id":"2","isInstalled":true},)"
      R"({"id":"3","isInstalled":false}]},{"id":"train","assembleInfo":[{"id":"1","isInstalled":true},)"
      R"({"id":"2","isInstalled":true}]}])";
  EXPECT_EQ(Assembly(), assembly);
  EXPECT_EQ(GarageText(), R"({"ids":["train"]})");
  EXPECT_EQ(CurrentId(), "car");

  RewardsDataManager& again = Relaunch();
  ASSERT_NE(again.CurrentReward(), nullptr);
  EXPECT_EQ(again.CurrentReward()->Id(), "car");
  // Loading puts the stored current toy in the workshop as well, with no call to
  // SetRewardInWorkshop().
  EXPECT_EQ(again.RewardInWorkshop(), again.CurrentReward());
  // These comparisons are of pointers: the current toy, the garage and the catalogue list share
  // the same objects, so a part installed through one is seen through the others.
  EXPECT_EQ(again.CurrentReward(), again.RewardsToSelect()[0]);  // the catalogue's own object
  EXPECT_EQ(InstalledParts(*again.CurrentReward()), (Strings{"2"}));
  EXPECT_EQ(Ids(again.Garage()), (Strings{"train"}));
  EXPECT_EQ(again.Garage()[0], again.RewardsToSelect()[1]);
  EXPECT_TRUE(again.RewardsToSelect()[1]->Assembled());  // a garage toy keeps its parts
  // Loading wrote nothing new; each write gives the same text again.
  EXPECT_EQ(Assembly(), assembly);
  EXPECT_EQ(GarageText(), R"({"ids":["train"]})");
  // The part is already installed, so this changes nothing in the model and only makes it store
  // the assembly again.
  again.AttachNewPart("2");
  // The garage holds the train; the missing car is added behind it and the last entry is then
  // taken off, which leaves the train alone.
  again.MakeGarageAlmostFull();  // car and train, minus car
  EXPECT_EQ(Assembly(), assembly);
  EXPECT_EQ(GarageText(), R"({"ids":["train"]})");
}

// The stored assembly names only part "3" of the car. Parts and toys that it does not mention
// count as not installed, and the next write spells them out. The car is also accepted in the
// garage although two of its parts are missing: the stored list alone decides that.
TEST_F(RewardsTest, StoredKeysInAnotherOrderAreReadAndWrittenBackInOrder) {
  options->SetRewardsAssembleInfo(R"([ {"assembleInfo": [ {"isInstalled": true, "id": "3"} ], "id": "car"} ])");
  options->SetRewardsGarageList(R"({ "ids" : [ "car" ] })");
  RewardsDataManager& r = Relaunch();
  EXPECT_EQ(InstalledParts(*r.RewardsToSelect()[0]), (Strings{"3"}));
  EXPECT_EQ(Ids(r.Garage()), (Strings{"car"}));
  r.ClearCurrentRewardsAssemble();  // no current toy: stores the assembly as it is
  EXPECT_EQ(Assembly(),
            R"([{"id":"car","assembleInfo":[{"id":"1","isInstalled":false},{"id":"2","isInstalled":false},)"
            R"({"id":"3","isInstalled":true}]},{"id":"train","assembleInfo":[{"id":"1","isInstalled":false},)"
            R"({"id":"2","isInstalled":false}]}])");
}

// Follows one toy through the calls in the order the game needs. The current toy is chosen before
// its parts are cleared, because clearing acts on the current toy, and it goes to the garage
// before it leaves the workshop, because adding needs a current toy.
TEST_F(RewardsTest, RewardLoopFromChoiceToGarage) {
  RewardsDataManager& r = Relaunch();
  r.SetCurrentRewardId("car");
  r.ClearCurrentRewardsAssemble();
  auto car = r.CurrentReward();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(CurrentId(), "car");

  r.SetRewardInWorkshop(r.CurrentReward());
  r.AttachNewPart("1");
  const std::string afterFirst = Assembly();
  r.AttachNewPart("1");  // the same part again: unchanged, stored again
  EXPECT_EQ(Assembly(), afterFirst);
  EXPECT_EQ(car->InstalledPartsCount(), 1);
  EXPECT_FALSE(car->Assembled());
  // Parts are counted by the toy's own list, so an unknown id must neither raise the count nor
  // bring the toy nearer to being finished.
  r.AttachNewPart("9");  // a part the toy lacks changes nothing
  EXPECT_EQ(car->InstalledPartsCount(), 1);
  r.AttachNewPart("2");
  EXPECT_FALSE(car->Assembled());
  r.AttachNewPart("3");
  EXPECT_TRUE(car->Assembled());
  EXPECT_EQ(car->InstalledPartsCount(), 3);

  r.AddCurrentToyToGarage();
  r.RemoveRewardFromWorkshop();
  EXPECT_EQ(r.CurrentReward(), nullptr);
  EXPECT_EQ(r.RewardInWorkshop(), car);  // the workshop still shows the finished toy
  EXPECT_EQ(CurrentId(), "");
  EXPECT_EQ(GarageText(), R"({"ids":["car"]})");
  EXPECT_FALSE(r.IsGarageEmpty());

  // Choosing a finished toy again starts it with no parts; the garage keeps it.
  r.SetCurrentRewardId("car");
  // The pointer taken at the start still sees the change, since choosing the toy again uses the
  // same object and makes no copy.
  r.ClearCurrentRewardsAssemble();
  EXPECT_EQ(car->InstalledPartsCount(), 0);
  EXPECT_EQ(Ids(r.Garage()), (Strings{"car"}));
}

// The train has no parts installed when it is added: the manager does not ask whether a toy is
// finished, so that check belongs to the caller. A second add of the same toy must not repeat its
// id, neither in the list nor in the stored text.
TEST_F(RewardsTest, AddingToTheGarageTwiceOrWithoutACurrentToyChangesNothing) {
  RewardsDataManager& r = Relaunch();
  {
    engine::LogCapture log;
    r.AddCurrentToyToGarage();
    EXPECT_TRUE(log.Contains("AddCurrentToyToGarage: Current reward is null"));
  }
  EXPECT_TRUE(r.IsGarageEmpty());
  r.SetCurrentRewardId("train");
  r.AddCurrentToyToGarage();
  r.AddCurrentToyToGarage();
  EXPECT_EQ(Ids(r.Garage()), (Strings{"train"}));
  EXPECT_EQ(GarageText(), R"({"ids":["train"]})");
}

// A failed choice leaves the toy in memory and the stored id both at "car". If only one of them
// changed, the next launch would show a different toy.
TEST_F(RewardsTest, AnUnknownToyIdIsLoggedAndKeepsTheCurrentToy) {
  RewardsDataManager& r = Relaunch();
  r.SetCurrentRewardId("car");
  engine::LogCapture log;
  r.SetCurrentRewardId("boat");
  EXPECT_TRUE(log.Contains("boat"));
  EXPECT_EQ(r.CurrentReward()->Id(), "car");
  EXPECT_EQ(CurrentId(), "car");
}

// The stored id is set before the launch, as a smaller catalogue would leave it. Loading must go
// on with no current toy.
TEST_F(RewardsTest, AStoredToyBeingBuiltThatTheCatalogueLacksIsLoggedAndNoneIsBuilt) {
  options->SetRewardInWorkshopId("boat");
  engine::LogCapture log;
  RewardsDataManager& r = Relaunch();
  EXPECT_EQ(r.CurrentReward(), nullptr);
  EXPECT_TRUE(log.Contains("\"boat\", is not in the catalogue"));
}

// All three stored values and the workshop toy are filled first, so a reset that forgot one of
// them would show.
TEST_F(RewardsTest, ResetGivesTheFirstLaunchStateWithNewToyObjects) {
  RewardsDataManager& r = Relaunch();
  r.SetCurrentRewardId("train");
  r.AttachNewPart("1");
  r.AttachNewPart("2");
  r.AddCurrentToyToGarage();
  r.SetCurrentRewardId("car");
  r.AttachNewPart("3");
  r.SetRewardInWorkshop(r.CurrentReward());
  // This shared pointer keeps the old car alive through the reset, so the checks below can compare
  // the two objects.
  auto oldCar = r.CurrentReward();

  r.ResetAllRewards();
  EXPECT_EQ(Assembly(), TwoToysInitialAssembly);
  EXPECT_EQ(GarageText(), R"({"ids":[]})");
  EXPECT_EQ(CurrentId(), "");
  EXPECT_EQ(r.CurrentReward(), nullptr);
  EXPECT_EQ(r.RewardInWorkshop(), nullptr);
  EXPECT_TRUE(r.IsGarageEmpty());
  // The catalogue is built anew, so code that keeps a toy pointer across a reset holds an object
  // the manager no longer changes. It has to ask the manager for the toy again.
  EXPECT_NE(r.RewardsToSelect()[0], oldCar);
  EXPECT_EQ(r.RewardsToSelect()[0]->InstalledPartsCount(), 0);
  // An old object kept elsewhere stays valid but takes no part any more.
  EXPECT_EQ(oldCar->InstalledPartsCount(), 1);
  r.SetCurrentRewardId("car");
  r.AttachNewPart("1");
  // The old car still has just the part "3" it got before the reset; part "1" went to the new
  // object with the same id.
  EXPECT_EQ(oldCar->InstalledPartsCount(), 1);
  EXPECT_FALSE(oldCar->PartAlreadyInstalled("1"));
}

// From an empty garage, filling gives car and train, and dropping the last entry leaves the car.
// One more toy then makes it full, which the test does through the normal calls.
TEST_F(RewardsTest, GarageIsFullExactlyWhenItHoldsEveryToy) {
  RewardsDataManager& r = Relaunch();
  EXPECT_FALSE(r.IsGarageFull());
  r.MakeGarageAlmostFull();
  EXPECT_EQ(Ids(r.Garage()), (Strings{"car"}));
  EXPECT_EQ(GarageText(), R"({"ids":["car"]})");
  EXPECT_FALSE(r.IsGarageFull());
  r.SetCurrentRewardId("train");
  r.AddCurrentToyToGarage();
  EXPECT_TRUE(r.IsGarageFull());
  // Almost full again: all toys, minus the last one in garage order.
  r.MakeGarageAlmostFull();
  EXPECT_EQ(Ids(r.Garage()), (Strings{"car"}));
}

// The game was ended after the last part was stored but before the toy left the workshop.
TEST_F(RewardsTest, AnAssembledToyStillStoredAsCurrentGoesToTheGarageOnLoad) {
  struct Case {
    const char* name;
    const char* garage;
  };
  for (const Case& c : {Case{"not yet in the garage", R"({"ids":[]})"},
                        Case{"already in the garage", R"({"ids":["train"]})"}}) {
    SCOPED_TRACE(c.name);
    // The store is opened anew for a case, and the folder is removed at its end, so the second
    // case does not start from the state the first one left.
    OpenStore();
    options->SetRewardsAssembleInfo(
        R"([{"id":"train","assembleInfo":[{"id":"1","isInstalled":true},{"id":"2","isInstalled":true}]}])");
    options->SetRewardsGarageList(c.garage);
    options->SetRewardInWorkshopId("train");
    engine::LogCapture log;
    RewardsDataManager& r = Relaunch();
    EXPECT_TRUE(log.Contains("moved to the garage"));
    // The toy is finished, so leaving it current would give a toy with no part left to add.
    // Loading therefore moves it and clears both the current toy and the stored id.
    EXPECT_EQ(r.CurrentReward(), nullptr);
    EXPECT_EQ(r.RewardInWorkshop(), nullptr);
    // In the second case the train is in the garage already and must still appear once.
    EXPECT_EQ(Ids(r.Garage()), (Strings{"train"}));
    EXPECT_EQ(GarageText(), R"({"ids":["train"]})");
    EXPECT_EQ(CurrentId(), "");
    // The move keeps the parts, so the toy is still complete in the garage.
    EXPECT_TRUE(r.RewardsToSelect()[1]->Assembled());
    std::filesystem::remove_all(folder);
  }
}

// One of the train's two parts is installed. This is the other side of the rule above: only a toy
// with all its parts is moved to the garage on load.
TEST_F(RewardsTest, APartlyBuiltCurrentToyStaysCurrent) {
  options->SetRewardsAssembleInfo(R"([{"id":"train","assembleInfo":[{"id":"1","isInstalled":true}]}])");
  options->SetRewardInWorkshopId("train");
  RewardsDataManager& r = Relaunch();
  ASSERT_NE(r.CurrentReward(), nullptr);
  EXPECT_EQ(r.CurrentReward()->Id(), "train");
  EXPECT_TRUE(r.IsGarageEmpty());
}

// Damaged stored values: what is valid is kept, the rest takes its initial form, and the value is
// written again so that the next launch reads it clean.
TEST_F(RewardsTest, DamagedStoredStateKeepsWhatIsValid) {
  // A case that leaves a value at nullopt does not store it, so the damage in the other value is
  // seen alone. The assembly is compared only where assemblyRewritten is set.
  struct Case {
    const char* name;
    std::optional<std::string> assembly;
    std::optional<std::string> garage;
    Strings carInstalled;
    Strings garageIds;
    std::string storedGarage;
    bool assemblyRewritten;  // to the model's state
    const char* logged;      // fragment, or null for no error
  };
  // The seven bad elements are the number 5, the toy with a numeric id, the toy without
  // assembleInfo and four parts of the last car: "yes" for a flag, a bare string, a part without
  // an id, and 1 for a flag. Part "1" beside them is kept. In the garage list 3, null and the
  // second "car" make three. "ghost" is not counted there, but it goes when the damaged list is
  // rewritten, whereas the last case, with unknown ids alone, leaves the list as stored.
  const Case cases[] = {
      {"assembly is not JSON", "[{\"id\":\"car\",", std::nullopt, {}, {}, R"({"ids":[]})", true,
       "RewardsAssembleInfo is not a JSON array"},
      {"assembly is an object", R"({"id":"car","assembleInfo":[]})", std::nullopt, {}, {}, R"({"ids":[]})", true,
       "RewardsAssembleInfo is not a JSON array"},
      {"assembly elements of the wrong shape",
       R"([5,{"id":7,"assembleInfo":[]},{"id":"car"},{"id":"car","assembleInfo":)"
       R"([{"id":"1","isInstalled":true},{"id":"2","isInstalled":"yes"},"3",{"isInstalled":true},)"
       R"({"id":"3","isInstalled":1}]}])",
       std::nullopt, {"1"}, {}, R"({"ids":[]})", true, "7 elements of the wrong shape"},
      {"garage is not JSON", std::nullopt, "{\"ids\":[", {}, {}, R"({"ids":[]})", false,
       "Garage is not an object"},
      {"garage is an array", std::nullopt, R"(["car"])", {}, {}, R"({"ids":[]})", false, "Garage is not an object"},
      {"garage ids is not an array", std::nullopt, R"({"ids":"car"})", {}, {}, R"({"ids":[]})", false,
       "Garage is not an object"},
      {"garage ids of the wrong shape", std::nullopt, R"({"ids":["car",3,"car",null,"ghost","train"]})", {},
       {"car", "train"}, R"({"ids":["car","train"]})", false, "3 ids that are not strings or repeat"},
      // Ids that are not in the catalogue (an older catalogue) are left out with a log line, and
      // left as stored.
      {"unknown ids only", R"([{"id":"boat","assembleInfo":[{"id":"1","isInstalled":true}]}])",
       R"({"ids":["boat"]})", {}, {}, R"({"ids":["boat"]})", false, "the toy \"boat\", which the catalogue has not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder goes first, so that the store opened next is empty and holds only this case's
    // values.
    std::filesystem::remove_all(folder);
    OpenStore();
    if (c.assembly) options->SetRewardsAssembleInfo(*c.assembly);
    if (c.garage) options->SetRewardsGarageList(*c.garage);
    // Taken before the launch, because loading itself rewrites a damaged value.
    const std::string assemblyBefore = Assembly();
    engine::LogCapture log;
    RewardsDataManager& r = Relaunch();
    EXPECT_EQ(InstalledParts(*r.RewardsToSelect()[0]), c.carInstalled);
    EXPECT_EQ(Ids(r.Garage()), c.garageIds);
    EXPECT_EQ(GarageText(), c.storedGarage);
    if (c.assemblyRewritten) {
      EXPECT_NE(Assembly(), assemblyBefore);
      // Exactly what the model holds: writing it again changes nothing.
      const std::string written = Assembly();
      // No toy is current here, so this call clears nothing and only stores the model again. Equal
      // text shows that the repair wrote the model's real state.
      r.ClearCurrentRewardsAssemble();
      EXPECT_EQ(Assembly(), written);
    }
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().back());
    } else {
      EXPECT_FALSE(log.Contains("RewardsDataManager"));
    }
    // The next launch reads it clean.
    log.Clear();
    Relaunch();
    EXPECT_FALSE(log.Contains("wrong shape") || log.Contains("not a JSON") || log.Contains("not an object") ||
                 log.Contains("repeat"));
  }
}

// An option is stored as a pair, the value under one key and its type name under another. Here
// both are consistent but say Int where text is expected, so the values are ignored and the launch
// writes the initial state.
TEST_F(RewardsTest, StoredValuesOfAnotherTypeCountAsMissing) {
  prefs->SetInt("RewardsAssembleInfoValue", 3);
  prefs->SetString("RewardsAssembleInfoType", "Int");
  prefs->SetInt("GarageValue", 1);
  prefs->SetString("GarageType", "Int");
  // Written out before the launch, so that the launch finds these values and not the earlier ones.
  prefs->Flush();
  RewardsDataManager& r = Relaunch();
  EXPECT_EQ(Assembly(), TwoToysInitialAssembly);
  EXPECT_EQ(GarageText(), R"({"ids":[]})");
  EXPECT_TRUE(r.IsGarageEmpty());
}

// A catalogue toy that cannot be used is left out with a log line; the others load.
TEST_F(RewardsTest, UnusableCatalogueToysAreLeftOut) {
  // The one toy that must survive in all the cases. It also serves as the second toy of the last
  // case, where the id "ok" comes twice and the first one wins.
  const std::string good = R"({"id":"ok","name":"Ok","contourSize":[10,10],"pieces":[)"
                           R"({"id":"1","image":"a","depth":0,"location":[1,1]}]})";
  struct Case {
    const char* name;
    std::string toy;
    const char* logged;
  };
  // The bad toys differ from a usable one in a single field where possible, so the logged reason
  // can be pinned down. Two cases are valid JSON numbers that do not fit their type: 1e300 is
  // beyond float, and 3e9 is beyond the largest int, 2147483647.
  const Case cases[] = {
      {"not an object", R"("car")", "not an object"},
      {"no id", R"({"name":"B","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "missing \"id\""},
      {"id not a string",
       R"({"id":4,"name":"B","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "\"id\" is not a string"},
      {"empty id",
       R"({"id":"","name":"B","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "\"id\" is empty"},
      {"no name", R"({"id":"b","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "missing \"name\""},
      {"no contour size", R"({"id":"b","name":"B","pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "missing \"contourSize\""},
      {"contour size of one number",
       R"({"id":"b","name":"B","contourSize":[1],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "\"contourSize\" is not an array of two numbers"},
      {"zero contour width",
       R"({"id":"b","name":"B","contourSize":[0,5],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "\"contourSize\" is not positive"},
      {"zero contour height",
       R"({"id":"b","name":"B","contourSize":[5,0],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "\"contourSize\" is not positive"},
      {"contour beyond float",
       R"({"id":"b","name":"B","contourSize":[1e300,5],"pieces":[{"id":"1","image":"a","depth":0,"location":[0,0]}]})",
       "\"contourSize\" is out of range"},
      {"no pieces", R"({"id":"b","name":"B","contourSize":[1,1]})", "\"pieces\" is missing"},
      {"empty pieces", R"({"id":"b","name":"B","contourSize":[1,1],"pieces":[]})", "no pieces"},
      {"piece without image",
       R"({"id":"b","name":"B","contourSize":[1,1],"pieces":[{"id":"1","depth":0,"location":[0,0]}]})",
       "piece 0: missing \"image\""},
      {"piece without location",
       R"({"id":"b","name":"B","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":0}]})",
       "piece 0: missing \"location\""},
      {"piece depth a string",
       R"({"id":"b","name":"B","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":"0","location":[0,0]}]})",
       "piece 0: \"depth\" is not a number"},
      {"piece depth beyond int",
       R"({"id":"b","name":"B","contourSize":[1,1],"pieces":[{"id":"1","image":"a","depth":3e9,"location":[0,0]}]})",
       "piece 0: \"depth\" is out of range"},
      {"duplicate toy id", good, "it repeats the toy id \"ok\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bad toy comes second, so the log must name index 1, counted from zero in the file.
    catalogue = "[" + good + "," + c.toy + "]";
    std::filesystem::remove_all(folder);
    engine::LogCapture log;
    RewardsDataManager& r = Relaunch();
    EXPECT_EQ(Ids(r.RewardsToSelect()), (Strings{"ok"}));
    EXPECT_TRUE(log.Contains(std::string("catalogue toy 1 left out: ") + c.logged))
        << (log.Lines().empty() ? "" : log.Lines().front());
    // A toy that is left out gets no entry in the stored assembly either.
    EXPECT_EQ(Assembly(), R"([{"id":"ok","assembleInfo":[{"id":"1","isInstalled":false}]}])");
  }
}

// A repeated part id could never be installed, so the toy could never be finished: it is dropped.
TEST_F(RewardsTest, ARepeatedPartIdIsLeftOutAndTheToyCanBeFinished) {
  // The repeated part has another image and depth, so the checks can tell which of the two was
  // kept: the first, with image "a". Part "2" then moves up to index 1.
  catalogue = R"([{"id":"b","name":"B","contourSize":[1,1],"pieces":[
      {"id":"1","image":"a","depth":0,"location":[0,0]},
      {"id":"1","image":"again","depth":1,"location":[5,5]},
      {"id":"2","image":"c","depth":2,"location":[0,0]}]}])";
  engine::LogCapture log;
  RewardsDataManager& r = Relaunch();
  EXPECT_TRUE(log.Contains("repeats the part id \"1\""));
  const RewardModel& toy = *r.RewardsToSelect()[0];
  ASSERT_EQ(toy.Parts().size(), 2u);
  EXPECT_EQ(toy.Parts()[0].ImageName(), "a");
  EXPECT_EQ(toy.Parts()[1].Id(), "2");
  r.SetCurrentRewardId("b");
  r.AttachNewPart("1");
  // Two installs are enough, since the dropped repeat no longer counts as a part to be installed.
  r.AttachNewPart("2");
  EXPECT_TRUE(r.CurrentReward()->Assembled());
}

TEST_F(RewardsTest, AnEmptyOrUnreadableCatalogueGivesNoToysAndNoDeadEnd) {
  struct Case {
    const char* name;
    // An empty optional stands for a catalogue that cannot be read at all, as opposed to text that
    // is read but holds no toys.
    std::optional<std::string> text;
    const char* logged;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "could not be read"},
      {"not JSON", "[{", "is not a JSON array"},
      {"an object", R"({"id":"car"})", "is not a JSON array"},
      {"empty", "[]", "has no usable toys"},
      {"nothing usable", R"([{"id":"car"}])", "has no usable toys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder);
    catalogue = c.text;
    engine::LogCapture log;
    RewardsDataManager& r = Relaunch();
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(r.RewardsToSelect().empty());
    EXPECT_EQ(Assembly(), "[]");
    EXPECT_TRUE(r.IsGarageEmpty());
    EXPECT_FALSE(r.IsGarageFull());  // nothing to choose would otherwise read as "all done"
    // These calls run with no toys and no current toy. Almost filling must not take the last entry
    // off an empty list, and attaching has no toy to act on; the state has to stay empty after
    // them.
    r.MakeGarageAlmostFull();
    r.AttachNewPart("1");
    r.ResetAllRewards();
    EXPECT_TRUE(r.IsGarageEmpty());
    EXPECT_EQ(r.CurrentReward(), nullptr);
  }
}

// The manager is built directly with a null store, so choosing and attaching work on the model
// alone.
TEST_F(RewardsTest, WithoutAStoreTheStateLivesInMemory) {
  engine::LogCapture log;
  RewardsDataManager r(nullptr, Loader());
  EXPECT_TRUE(log.Contains("no options store"));
  r.SetCurrentRewardId("car");
  r.AttachNewPart("1");
  EXPECT_EQ(r.CurrentReward()->InstalledPartsCount(), 1);
  // The fixture's own options stay empty, which shows that the manager wrote to no other store
  // behind the test's back.
  EXPECT_FALSE(options->RewardsAssembleInfo().has_value());
}

// The model is shared by the whole process: repeated calls of Instance() give the same object
// until Bind() is called again. The reference taken before the second Bind() is not used after it.
TEST_F(RewardsTest, InstanceIsLoadedOnceFromTheBoundStore) {
  RewardsDataManager::Bind(options.get(), Loader());
  RewardsDataManager& first = RewardsDataManager::Instance();
  EXPECT_EQ(&first, &RewardsDataManager::Instance());
  EXPECT_EQ(Assembly(), TwoToysInitialAssembly);
  first.SetCurrentRewardId("train");
  // Binding again gives a model loaded anew from that store.
  RewardsDataManager::Bind(options.get(), Loader());
  // The new model knows the train only through the stored id, so this also shows that the first
  // one had saved its choice.
  EXPECT_EQ(RewardsDataManager::Instance().CurrentReward()->Id(), "train");
  // The shared model would outlive the fixture's options, so the binding is cleared before they
  // go.
  RewardsDataManager::Bind(nullptr, nullptr);
}

TEST(RewardsTextLoader, ReadsJsonFilesOfTheResourcesFolder) {
  // The process id in the name keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("rewards-loader-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader reads it.
    std::ofstream(dir / "RewardsData.json") << "[1, 2]";
  }
  auto loader = RewardsDataManager::ResourcesTextLoader(dir.string());
  // The loader takes the name without its extension and returns the text as it stands, space
  // included; parsing is left to the manager.
  EXPECT_EQ(loader("RewardsData"), std::optional<std::string>("[1, 2]"));
  engine::LogCapture log;
  // A missing file gives an empty optional and a log line, and no exception.
  EXPECT_EQ(loader("Missing"), std::nullopt);
  EXPECT_TRUE(log.Contains("Missing.json"));
  std::filesystem::remove_all(dir);
}

TEST(RewardModelTest, PartQueriesAndAssembly) {
  RewardModel toy("kite", "Kite", {2, 2});
  // With no parts there is none left to install, so the toy counts as finished. That is why the
  // catalogue refuses a toy with an empty list of pieces.
  EXPECT_TRUE(toy.Assembled());  // no parts
  toy.AddPartInfo("1", "a", 0, {0, 0});
  toy.AddPartInfo("2", "b", 1, {1, 1});
  EXPECT_FALSE(toy.Assembled());
  // The parts may be installed in any order; here the second comes before the first.
  toy.InstallPartWithId("2");
  EXPECT_TRUE(toy.PartAlreadyInstalled("2"));
  EXPECT_FALSE(toy.PartAlreadyInstalled("1"));
  EXPECT_EQ(toy.InstalledPartsCount(), 1);
  {
    engine::LogCapture log;
    // True here does not prove that the toy has the part. A caller that looks for a part to give
    // can skip the id on this answer, but must not read it as an installed part.
    EXPECT_TRUE(toy.PartAlreadyInstalled("6"));  // nothing to give for a part the toy lacks
    EXPECT_TRUE(log.Contains("IsInstalledPartWithId : I can not find the part with Id 6 in rewardModel with id=kite"));
  }
  toy.InstallPartWithId("1");
  EXPECT_TRUE(toy.Assembled());
  toy.RemoveAllInstalledParts();
  EXPECT_EQ(toy.InstalledPartsCount(), 0);
}

// The answer is a list, though these activities give one part each. An unknown page gives no list
// at all, which a caller can tell apart from an empty one.
TEST(RewardsAndActivitiesRelationsTest, EachActivityGivesItsPart) {
  const std::pair<const char*, const char*> table[] = {
      {"LearnToBlendPage", "1"}, {"TryReadingPage", "2"},  {"MakeWordsPage", "3"},
      {"BaseballPage", "4"},     {"MagicForestPage", "5"}, {"RocketPage", "6"},
  };
  for (const auto& [page, part] : table)
    EXPECT_EQ(RewardsAndActivitiesRelations::GetPieceIdByActivity(page), std::optional<Strings>(Strings{part}))
        << page;
  engine::LogCapture log;
  EXPECT_EQ(RewardsAndActivitiesRelations::GetPieceIdByActivity("GameMenuPage"), std::nullopt);
  EXPECT_TRUE(log.Contains("RewardsWorkshopPage - GetPieceIdByActivity: Unknown type GameMenuPage"));
}

}  // namespace
