/*
 * Checks that option changes made during one scene frame reach storage in a single save at the
 * frame's end. Each test has its own folder, a store in it, options over that store and a scene
 * with a batch attached; a component in the scene sets options from a chosen phase of the frame. A
 * save hook counts the saves, and Frame() returns how many one tick made. Stored values are
 * checked by opening a second store on the same folder, so a value that is only in memory doesn't
 * count.
 */
#include "storage/store_frame_batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "storage/options_provider.h"

namespace fs = std::filesystem;
using engine::Preferences;

namespace {

// Sets options from whichever phase of the frame the test asks for.
class Writer : public engine::Component {
 public:
  // Either may be left empty, in which case that phase does nothing.
  std::function<void()> onUpdate, onLateUpdate;

 protected:
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
  void OnLateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

struct StoreFrameBatchTest : ::testing::Test {
  fs::path folder;
  std::shared_ptr<Preferences> store;
  std::unique_ptr<OptionsProvider> options;
  // Declared after the store and the options, so it is destroyed before them and a batch that goes
  // with the scene still finds its store.
  engine::Scene scene;
  Writer* writer = nullptr;
  int saves = 0;

  void SetUp() override {
    // The process id and the test's name keep parallel runs and other tests out of this folder.
    folder = fs::temp_directory_path() /
             ("store-batch-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    store = std::make_shared<Preferences>(Preferences::Open(folder.string(), "", ""));
    options = std::make_unique<OptionsProvider>(*store);
    StoreFrameBatch::Of(scene, store);
    writer = scene.CreateObject("Writer")->AddComponent<Writer>();
    // The hook belongs to the class, not to one store, so saves of every store are counted. It
    // captures this fixture, so TearDown has to remove it.
    Preferences::SetSaveHook([this](int, bool made) {
      if (made) ++saves;
      return true;
    });
  }
  void TearDown() override {
    Preferences::SetSaveHook(nullptr);
    fs::remove_all(folder);
  }
  // What a new launch would read.
  Preferences OnDisk() const { return Preferences::Open(folder.string(), "", ""); }
  // Saves made by one frame.
  int Frame() {
    const int before = saves;
    scene.Tick(0.02f);
    return saves - before;
  }
};

TEST_F(StoreFrameBatchTest, EverySetOfAFrameReachesStorageInOneWriteAtItsEnd) {
  // Starts as true so that the test fails if the update never runs.
  bool storedDuringTheFrame = true;
  writer->onUpdate = [&] {
    options->SetTryReading_PassedLevelsCountToReward(2);
    options->SetTryReading_CurrentWordIndex(5);
    options->SetRewardInWorkshopId(std::string("6"));
    storedDuringTheFrame = OnDisk().HasKey(OptionsProvider::PropKey(OptionsProvider::RewardInWorkshopIdKey));
  };
  writer->onLateUpdate = [&] { options->SetTutorialIsFinished(true); };
  // The options are passed as an argument, not captured: the argument is copied into the
  // coroutine, while captures would die with the temporary lambda before the routine resumes.
  writer->StartRoutine([](OptionsProvider* o) -> engine::Routine {
    co_await engine::EndOfFrame();
    o->SetFireworkIndex(3);
  }(options.get()));

  // Five sets from three phases of the frame, yet one save.
  EXPECT_EQ(Frame(), 1);
  EXPECT_FALSE(storedDuringTheFrame) << "written before the frame's end";
  const Preferences disk = OnDisk();
  EXPECT_EQ(disk.TryGetInt(OptionsProvider::PropKey(OptionsProvider::TryReadingPassedLevelsCountToRewardKey)), 2);
  EXPECT_EQ(disk.TryGetInt(OptionsProvider::PropKey(OptionsProvider::TryReadingCurrentWordIndexKey)), 5);
  EXPECT_EQ(disk.TryGetString(OptionsProvider::PropKey(OptionsProvider::RewardInWorkshopIdKey)), "6");
  EXPECT_EQ(disk.TryGetInt(OptionsProvider::PropKey(OptionsProvider::TutorialIsFinishedKey)), 1);
  EXPECT_EQ(disk.TryGetInt(OptionsProvider::PropKey(OptionsProvider::FireworkIndexKey)), 3)
      << "an end-of-frame routine's set belongs to the frame";
  // Nothing may be left waiting once the frame's save is made.
  EXPECT_FALSE(store->FlushPending());
}

TEST_F(StoreFrameBatchTest, AFrameThatSetsNothingWritesNothing) {
  EXPECT_EQ(Frame(), 0);
  writer->onUpdate = [&] { options->SetFireworkIndex(1); };
  EXPECT_EQ(Frame(), 1);
  writer->onUpdate = nullptr;
  EXPECT_EQ(Frame(), 0);
}

TEST_F(StoreFrameBatchTest, ASetBetweenFramesIsWrittenAtOnce) {
  // A complete frame runs first, so the sets below happen after a batch has opened and closed, not
  // merely before the first one.
  Frame();
  options->SetMusicVolume(0.5f);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(OnDisk().TryGetFloat(OptionsProvider::PropKey(OptionsProvider::MusicVolumeKey)), 0.5f);
  options->SetSoundsVolume(0.25f);
  EXPECT_EQ(saves, 2);
}

// Values held together across frames (a cycle's last level and the part it earns) still wait for
// their hold; the frame it ends in writes them with its own.
TEST_F(StoreFrameBatchTest, AHoldThatOutlivesAFrameKeepsItsValuesBackUntilItEnds) {
  // This hold is taken outside the frame and overlaps the frame's own, so the end of the first
  // frame doesn't release the values.
  auto cycle = std::make_unique<Preferences::FlushHold>(*store);
  writer->onUpdate = [&] { options->SetRocket_PassedLevelsCountToReward(3); };
  EXPECT_EQ(Frame(), 0);
  EXPECT_FALSE(OnDisk().HasKey(OptionsProvider::PropKey(OptionsProvider::RocketPassedLevelsCountToRewardKey)));
  writer->onUpdate = [&] {
    options->SetRewardsAssembleInfo(std::string("[]"));
    // Ending the hold in mid-update must not save at once: both values go out together in the one
    // save expected below.
    cycle.reset();
  };
  EXPECT_EQ(Frame(), 1);
  const Preferences disk = OnDisk();
  EXPECT_EQ(disk.TryGetInt(OptionsProvider::PropKey(OptionsProvider::RocketPassedLevelsCountToRewardKey)), 3);
  EXPECT_EQ(disk.TryGetString(OptionsProvider::PropKey(OptionsProvider::RewardsAssembleInfoKey)), "[]");
}

TEST_F(StoreFrameBatchTest, TheSceneHasOneBatchPerStoreAndAnOpenOneWritesWhenTheSceneGoes) {
  EXPECT_EQ(&StoreFrameBatch::Of(scene, store), scene.GetSystem<StoreFrameBatch>());
  // A second call for the same store adds nothing: a frame still writes once.
  StoreFrameBatch::Of(scene, store);
  writer->onUpdate = [&] {
    options->SetFireworkIndex(1);
    options->SetFireworkIndex(2);
  };
  EXPECT_EQ(Frame(), 1);
  {
    engine::Scene other;
    StoreFrameBatch& batch = StoreFrameBatch::Of(other, store);
    // Called by hand to open a frame without ticking the scene.
    batch.OnInput();  // a frame that never ends: the scene is torn down inside it
    options->SetFireworkIndex(7);
    // Still the one save from the earlier frame, so the new value is being held back.
    EXPECT_EQ(saves, 1);
  }
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(OnDisk().TryGetInt(OptionsProvider::PropKey(OptionsProvider::FireworkIndexKey)), 7);
}

}  // namespace
