/*
 * Runs rocket rounds as a loop of events. OnStart loads the data, connects the handlers and starts
 * the first round; StartRound deals prefixes to the letter tiles and suffixes to the rocket parts;
 * LetterReleased then judges each dropped tile against the pair list. The static touch switches on
 * tiles and parts are turned off when a rocket is finished or crumbles, and StartRound turns them
 * on again.
 */
#include "demo/rocket_demo.h"

#include <algorithm>

#include "activities/common/scene_object_extended_method.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

void RocketDemo::OnStart() {
  Component::OnStart();
  ::Rocket* rocket = Rocket.Get();
  if (!rocket) {
    engine::LogError("RocketDemo: no Rocket");
    return;
  }
  _data = std::make_unique<RocketDataManager>(std::nullopt,
                                              [](const std::string& name) { return engine::Resources::ReadText(name); });
  // Leaving here keeps every handler unconnected, so none of them can run without usable data.
  if (!_data->IsValid()) {
    engine::LogError("RocketDemo: the rocket data is not usable");
    return;
  }
  // StartRound(true) advances once more, so FirstModel = 2 means three NextRocket calls before the
  // first rocket is drawn.
  for (int i = 0; i < FirstModel; ++i) _data->NextRocket();
  for (const auto& letter : Letters) {
    if (!letter) continue;
    Connect(letter->TouchEnded,
            [this](engine::Component* sender) { LetterReleased(*static_cast<DraggableLetter*>(sender)); });
  }
  Connect(rocket->CompleteBuiltEvent, [this] {
    RocketPart::SetEnableTouches(false);
    Rocket->BlastOff();
  });
  // This handler captures nothing and touches only static switches, so it does not depend on this
  // component being alive.
  rocket->StartCrumbleEvent += [] {
    DraggableLetter::SetEnableTouches(false);
    RocketPart::SetEnableTouches(false);
  };
  Connect(rocket->RocketCrumbledEvent, [this] {
    // The delayed call is no subscription: it keeps its own guard.
    engine::Handle<RocketDemo> self(this);
    SceneObjectExtendedMethod::PerformAfterDelay(
        Owner(),
        [self] {
          if (self) self->StartRound(false);
        },
        TimeSpan::FromMilliseconds(3500));
  });
  StartRound(true);
}

void RocketDemo::StartRound(bool newRound) {
  ::Rocket* rocket = Rocket.Get();
  // A rebuild after a crumble passes false: the data is not advanced, but the word halves are
  // fetched shuffled again.
  if (newRound) {
    _data->NewRoundTask();
    _data->NextRocket();
  }
  const std::vector<std::string> prefixes = _data->GetShuffledPrefixes();
  const std::vector<std::string> suffixes = _data->GetShuffledSuffixes();
  for (size_t i = 0; i < Letters.size() && i < prefixes.size(); ++i) {
    if (!Letters[i]) continue;
    Letters[i]->SetText(prefixes[i]);
    // A matched tile was deactivated in the previous round, so it has to be shown again.
    Letters[i]->Owner()->SetActive(true);
    Letters[i]->ReturnToInitialPosition(false);
  }
  rocket->PrepareToNewRound();
  for (size_t i = 0; i < rocket->Parts.size() && i < suffixes.size(); ++i) {
    RocketPart* part = rocket->Parts[i].Get();
    if (!part) continue;
    // Word holds the bare suffix for matching, and only the label gets the underscore: "at" is
    // shown as "_at".
    part->Word = suffixes[i];
    if (part->WordLabel) part->WordLabel->SetText("_" + suffixes[i]);
  }
  rocket->TuneRocketWithModel(_data->CurrentModel());
  rocket->Owner()->SetLocalPosition(glm::vec3(0.0f));
  if (rocket->TimeBar) rocket->TimeBar->InitTimer();
  DraggableLetter::SetEnableTouches(true);
  RocketPart::SetEnableTouches(true);
}

void RocketDemo::LetterReleased(DraggableLetter& letter) {
  ::Rocket* rocket = Rocket.Get();
  RocketPart* part = rocket->GetRocketPartNearLetterDrop(letter.Owner());
  if (part && part->Status == RocketPartStatus::ReadyToAttachPrefix) {
    const auto& pairs = _data->SuffixPrefixPairs();
    // Any listed pair counts, so one prefix may fit several parts. The test needs Word to be still
    // the bare suffix, which the status check above ensures.
    const bool match = std::any_of(pairs.begin(), pairs.end(), [&](const SuffixPrefixPair& pair) {
      return pair.Prefix() == letter.Text() && pair.Suffix() == part->Word;
    });
    if (match) {
      letter.Owner()->SetActive(false);
      // From here Word is the whole word, for example "c" + "at" = "cat".
      part->Word = letter.Text() + part->Word;
      if (part->WordLabel) part->WordLabel->SetText(part->Word);
      part->Status = RocketPartStatus::HasCorrectLetter;
      rocket->QuestionSolved();
      return;
    }
  }
  rocket->ReturnLetterToPanel(letter);
}

void RocketDemo::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RocketDemo>("RocketDemo")
      .Field("Rocket", &RocketDemo::Rocket)
      .Field("Letters", &RocketDemo::Letters)
      .Field("FirstModel", &RocketDemo::FirstModel);
}
