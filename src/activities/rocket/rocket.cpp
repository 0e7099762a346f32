/*
 * Runs one rocket through a round: letters on, parts assembled, then launch or crash.
 * TuneRocketWithModel loads the pictures and places, and PrepareToNewRound resets the counters,
 * parts and physics. QuestionSolved counts letters; the first starts the engine and the time bar
 * after a delay, the last stops the clock and frees the parts for dragging. AttachBuildPartIfNeed
 * then snaps them on in stage order. If the time bar runs out first, StartCrumble begins the crash
 * and CrumblesHasAppeared lets the pieces fall.
 */
#include "activities/rocket/rocket.h"

#include <cmath>
#include <memory>

#include "activities/common/scene_object_extended_method.h"
#include "activities/rocket/draggable_letter.h"
#include "activities/rocket/rocket_services.h"
#include "engine/log.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/anchor.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"

namespace {

// The name is copied first, because after ClearTexture the widget no longer leads to the texture
// whose cache entry is to be unloaded.
void UnloadTexture(engine::UiTexture* widget) {
  if (!widget || !widget->GetTexture()) return;
  const std::string name = widget->GetTexture()->Name();
  widget->ClearTexture();
  if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->Textures().Unload(name);
}

// A missing widget gives false silently, since scenes may leave pictures out; a failed load is
// logged as well.
bool LoadInto(engine::UiTexture* widget, const std::string& path) {
  if (!widget) return false;
  if (widget->LoadTexture(path)) return true;
  engine::LogError("Rocket: cannot load the picture '" + path + "'");
  return false;
}

}  // namespace

Rocket::Rocket() {
  // Entries go by the index of the crumble piece: the first two are pushed left, the third just
  // falls, and the fourth is pushed right with the opposite spin to the first.
  _crumblePars = {CrumbleParameters{{-8.0f, 0.0f}, 1.0f}, CrumbleParameters{{-2.0f, 0.0f}, 0.1f},
                  CrumbleParameters{{0.0f, 0.0f}, 0.0f}, CrumbleParameters{{8.0f, 0.0f}, -1.0f}};
}

void Rocket::OnCreate() {
  Component::OnCreate();
  _animator = Owner()->GetComponent<engine::Animator>();
  _body = Owner()->GetComponent<engine::Rigidbody2D>();
  if (engine::ParticleSystem* smoke = SmokeParticle.Get()) smoke->Stop();
  if (::Ignition* flame = Ignition.Get()) flame->SwitchOff();
  Subscribe();
}

void Rocket::OnStart() {
  Component::OnStart();
  // Built in code, the references arrive after creation.
  Subscribe();
}

void Rocket::Subscribe() {
  // Called from both OnCreate and OnStart. The flag stays false until the time bar and the parts
  // are there, so the later call can still connect; once set, it prevents double handlers.
  if (_subscribed || !TimeBar || Parts.empty()) return;
  _subscribed = true;
  Connect(TimeBar->TimeIsOutEvent, [this] { StartCrumble(); });
  Connect(TimeBar->NormalizedTimeChangedEvent, [this](float remaining) {
    // The flame grows as time runs out: with a quarter of the time left, the size is 0.75 *
    // FlameGrowth.
    if (Ignition) Ignition->SetSize((1.0f - remaining) * FlameGrowth);
  });
  for (const auto& part : Parts) {
    if (!part) continue;
    Connect(part->TouchEnded, [this](engine::Component*) { AttachBuildPartIfNeed(); });
  }
}

void Rocket::OnUpdate() {
  Component::OnUpdate();
  // Checked on each update as well as on release, so a part snaps on as soon as it comes near
  // enough, with the finger still down.
  AttachBuildPartIfNeed();
}

void Rocket::OnDisable() {
  Component::OnDisable();
  UnloadResources();
  if (::Ignition* flame = Ignition.Get()) flame->SwitchOff();
  if (engine::ParticleSystem* smoke = SmokeParticle.Get()) smoke->Stop();
  if (::TimeBar* bar = TimeBar.Get()) bar->StopTrackTime();
  if (MediaPlayer* media = RocketServices::Media) media->StopAllSoundEffects();
}

void Rocket::OnAnimationEvent(const std::string& name, int) {
  if (name == "CrumblesHasAppeared") CrumblesHasAppeared();
}

// The stage is looked up by SequenceId because a part's index in Parts follows the pieces' height
// order, not the build order.
RocketPart* Rocket::PartOfStage(int stage) const {
  for (const auto& part : Parts)
    if (part && part->SequenceId() == stage) return part.Get();
  return nullptr;
}

void Rocket::AttachBuildPartIfNeed() {
  const int stage = _rocketPartWaitsBuildIndex;
  // After the last part the index equals PartsInRocketCount, so later calls stop here until
  // PrepareToNewRound sets it back to 0.
  if (stage >= PartsInRocketCount || stage >= static_cast<int>(PlacesParts.size())) return;
  engine::Widget* placeWidget = PlacesParts[stage].Get();
  RocketPart* part = PartOfStage(stage);
  if (!placeWidget || !part) return;
  const glm::vec3 place = placeWidget->Owner()->LocalPosition();
  // Local positions are compared, so the parts and their places need parents with the same
  // coordinate space. Depth is ignored.
  if (glm::distance(glm::vec2(part->Owner()->LocalPosition()), glm::vec2(place)) > SnapDistance) return;
  // Parts get this status once the last letter is on, so one that lies close to its place earlier
  // is not attached.
  if (part->Status != RocketPartStatus::ReadyToDrag) return;

  part->AttachToPlace(place);
  if (HasAssembledPictures(_currentModel) && Assembled) {
    engine::UiTexture* assembled = Assembled.Get();
    const std::string previous = assembled->GetTexture() ? assembled->GetTexture()->Name() : std::string();
    // Pictures are numbered from 1: attaching stage 0 shows "assembled/1".
    if (LoadInto(assembled, ModelFolder(_currentModel) + "/assembled/" + std::to_string(stage + 1))) {
      assembled->MarkAsChanged();
      const int width = Base ? Base->Width() : assembled->Width();
      assembled->SetSize(width, static_cast<int>(static_cast<float>(width) * AssembledAspect));
      // The old picture is unloaded after the new one is on the widget. The name comparison keeps
      // a picture that was loaded again under the same name from being thrown out while shown.
      if (!previous.empty() && previous != assembled->GetTexture()->Name()) {
        if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->Textures().Unload(previous);
      }
    }
  }
  // Models without assembled pictures skip this, and the base and separate parts stay visible as
  // the rocket.
  if (Assembled && Assembled->GetTexture()) {
    // The picture replaces the base and every part on so far.
    if (Base) Base->SetEnabled(false);
    if (part->Texture()) part->Texture()->SetEnabled(false);
  }
  part->Release();
  PlayEffect(AssemblePartSound);
  if (stage == PartsInRocketCount - 1) OnRocketIsBuiltEvent();
  ++_rocketPartWaitsBuildIndex;
  PrefetchAssembled();
}

// Asks for the next stage's picture ahead of need. The index has already moved on when this
// follows an attachment: once stage 0 is on, it requests "assembled/2".
void Rocket::PrefetchAssembled() const {
  const int stage = _rocketPartWaitsBuildIndex;
  if (stage >= PartsInRocketCount || !HasAssembledPictures(_currentModel)) return;
  if (engine::RenderDevice* device = engine::RenderDevice::Main())
    device->Textures().Prefetch(ModelFolder(_currentModel) + "/assembled/" + std::to_string(stage + 1));
}

void Rocket::TuneRocketWithModel(const RocketModel& model) {
  _currentModel = model;
  // The previous model's pictures go before the new ones are loaded, so the two sets need not be
  // in memory together.
  UnloadResources();
  const std::string folder = ModelFolder(model);
  if (engine::UiTexture* base = Base.Get()) {
    LoadInto(base, folder + "/base");
    base->SetSize(static_cast<int>(model.Base().Size().x), static_cast<int>(model.Base().Size().y));
  }
  const std::vector<RocketPartModel>& pieces = model.PiecesWithoutBase();
  const std::vector<RocketPartModel> sorted = model.GetSortedByHeightPieces();
  // A mismatch is logged but not fatal; the loop below stops at the shorter of the two lists.
  if (pieces.size() != PartsInRocketCount || Parts.size() < sorted.size())
    engine::LogError("Rocket: model '" + model.Id() + "' has " + std::to_string(pieces.size()) +
                     " stages for " + std::to_string(Parts.size()) + " parts");
  for (size_t i = 0; i < sorted.size() && i < Parts.size(); ++i) {
    RocketPart* part = Parts[i].Get();
    if (!part) continue;
    // The part takes its build stage from the piece it now shows, so AttachBuildPartIfNeed finds
    // it wherever the height order put it.
    part->SetSequenceId(static_cast<int8_t>(sorted[i].SequenceId()));
    if (engine::UiTexture* texture = part->Texture()) {
      LoadInto(texture, folder + "/" + sorted[i].ImageName());
      texture->SetSize(static_cast<int>(sorted[i].Size().x), static_cast<int>(sorted[i].Size().y));
      // The label offset is a fraction of the picture's height, so it is computed after SetSize:
      // 0.25 of a height of 200 puts it 50 units above the centre.
      if (part->WordLabel)
        part->WordLabel->Owner()->SetLocalPosition(
            glm::vec3(0.0f, sorted[i].LabelRelativePosition() * static_cast<float>(texture->Height()), 0.0f));
    }
    part->UpdateBorderRectangle();
  }
  for (size_t j = 0; j < CrumbleParts.size(); ++j)
    LoadInto(CrumbleParts[j].Get(), folder + "/crumble" + std::to_string(j + 1));
  const glm::vec3 basePosition = Base ? Base->Owner()->LocalPosition() : glm::vec3(0.0f);
  // Here the index is the build stage, unlike in Parts. Each piece's offset is measured upwards
  // from the base, so the base must already stand where it belongs.
  for (size_t p = 0; p < PlacesParts.size(); ++p) {
    if (!PlacesParts[p]) continue;
    for (const RocketPartModel& piece : pieces) {
      if (piece.SequenceId() != static_cast<int>(p)) continue;
      PlacesParts[p]->Owner()->SetLocalPosition(glm::vec3(0.0f, piece.PositionInRocket(), 0.0f) + basePosition);
    }
  }
  if (::Ignition* flame = Ignition.Get()) {
    const float baseHeight = Base ? static_cast<float>(Base->Height()) : model.Base().Size().y;
    // The ignition position is a fraction of the base height: -0.5 on a base 300 high gives -150.
    flame->SetPosition(static_cast<int>(model.IgnitionPositionY() * baseHeight));
  }
  PrefetchAssembled();
}

// Clears the widgets first, so the final UnloadUnused can also drop textures these widgets were
// holding.
void Rocket::UnloadResources() {
  for (const auto& part : Parts)
    if (part) UnloadTexture(part->Texture());
  for (const auto& piece : CrumbleParts) UnloadTexture(piece.Get());
  UnloadTexture(Base.Get());
  UnloadTexture(Assembled.Get());
  if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->Textures().UnloadUnused();
}

void Rocket::ClearAssembled() { UnloadTexture(Assembled.Get()); }

void Rocket::PrepareToNewRound() {
  // A launch leaves the body dynamic; it is made static before the parts are put back, so physics
  // does not keep moving the rocket.
  if (_body) _body->SetBodyType(engine::BodyType2D::Static);
  DestroyStoryboard(_smokeStoryboard);
  if (engine::ParticleSystem* smoke = SmokeParticle.Get()) smoke->Stop();
  if (::Ignition* flame = Ignition.Get()) flame->SwitchOff();
  _solvedQuestions = 0;
  _rocketPartWaitsBuildIndex = 0;
  _crashing = false;
  ClearAssembled();
  for (const auto& part : Parts) {
    if (!part) continue;
    // Moves the part home without animation, then makes it ready for a letter again. Its picture
    // is switched back on because assembling may have hidden it.
    part->ReturnToInitialPosition(false);
    part->MakeReadyForAttachPrefix();
    if (part->Texture()) part->Texture()->SetEnabled(true);
  }
  if (Base) {
    Base->Owner()->SetActive(true);
    Base->SetEnabled(true);
  }
  CrumbleAnimationPlay(false);
  for (const auto& piece : CrumbleParts) {
    if (!piece) continue;
    // The pieces stay transparent until a crash. The lines below undo the spin, stop the physics
    // and give the position back to the anchor.
    piece->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    piece->Owner()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* body = piece->Owner()->GetComponent<engine::Rigidbody2D>()) body->SetBodyType(engine::BodyType2D::Static);
    if (auto* anchor = piece->Owner()->GetComponent<engine::Anchor>()) anchor->SetEnabled(true);
  }
}

// The two animator flags are opposites: a crash sets StartCrumble true and NoCrumbleParts false, a
// new round the reverse. Controllers without these parameters are left alone.
void Rocket::CrumbleAnimationPlay(bool value) {
  if (engine::Animator* animator = _animator.Get()) {
    if (animator->HasParameter("NoCrumbleParts")) animator->SetBool("NoCrumbleParts", !value);
    if (animator->HasParameter("StartCrumble")) animator->SetBool("StartCrumble", value);
  }
  // The crumbled base belongs to the crash alone: a new round hides it.
  if (CrumbleBase) CrumbleBase->SetActive(value);
}

// With three parts, the first letter queues the intro line and the delayed engine start, the
// second the reminder, and the third stops the clock and opens the assembly stage. The count is
// raised before the last test, so the third call sees 3.
void Rocket::QuestionSolved() {
  const int before = _solvedQuestions;
  ++_solvedQuestions;
  MediaPlayer* media = RocketServices::Media;
  if (before == 0) {
    if (media) media->DeferredSoundPlay(SoundName::RocketIntro3, VoiceDelayMs, false);
    // The delayed action holds a handle, not a bare pointer, because the rocket may be destroyed
    // before the delay ends.
    engine::Handle<Rocket> self(this);
    SceneObjectExtendedMethod::PerformAfterDelay(
        Owner(),
        [self] {
          // All three letters may be on before the engine starts: then there is nothing to time.
          if (!self || !self->AcceptsLetters()) return;
          self->PlayEffect(self->EngineStartSound);
          self->PlayEffect(self->EngineWorkingSound, true);
          if (self->Ignition) {
            self->Ignition->SwitchOn();
            self->Ignition->SetSize(0.0f);
          }
          if (self->TimeBar) self->TimeBar->StartTrackTime();
        },
        TimeSpan::FromMilliseconds(EngineStartDelayMs));
    return;
  }
  if (before == 1 && media) media->DeferredSoundPlay(SoundName::RocketReminder2, VoiceDelayMs, false);
  if (_solvedQuestions == PartsInRocketCount) {
    if (media) media->DeferredSoundPlay(SoundName::RocketCanAssemble, VoiceDelayMs, false);
    if (::TimeBar* bar = TimeBar.Get()) {
      bar->SetSuccessAttempts(bar->SuccessAttempts() + 1);
      bar->StopTrackTime();
    }
    // Without this change of status, AttachBuildPartIfNeed would refuse the parts even at their
    // places.
    for (const auto& part : Parts)
      if (part) part->MakeReadyForDragToPlace();
    OnLettersOnPlacesEvent();
  }
}

// Tests the letter's world position against the parts in list order; where parts overlap, the
// first one wins. Null means the letter was dropped beside the rocket.
RocketPart* Rocket::GetRocketPartNearLetterDrop(const engine::SceneObject* letter) const {
  if (!letter) return nullptr;
  const glm::vec3 point = letter->Position();
  for (const auto& part : Parts)
    if (part && part->ContainsPoint(point)) return part.Get();
  return nullptr;
}

void Rocket::ReturnLetterToPanel(DraggableLetter& letter) {
  // Tiles stay untouchable during the slide. They are enabled again at its end if the round still
  // takes letters, so a slide that finishes after a crash has begun leaves them off.
  DraggableLetter::SetEnableTouches(false);
  engine::Handle<Rocket> self(this);
  letter.ReturnToInitialPosition(true, [self] {
    if (self && self->AcceptsLetters()) DraggableLetter::SetEnableTouches(true);
  });
}

void Rocket::BlastOff() {
  // StartCrumble enables the animator again, since the crash clip needs it.
  if (_animator) _animator->SetEnabled(false);
  StopEffect(EngineWorkingSound);
  // The last argument asks the player to stop voices, so the launch is not talked over.
  PlayEffect(LaunchSound, false, true);
  if (_body) _body->SetBodyType(engine::BodyType2D::Dynamic);
  if (::Ignition* flame = Ignition.Get()) flame->AnimateSize(0.75f, flame->SizeCoefficient(), 2.5f);
}

void Rocket::StopCrashTiming() {
  if (TimeBar) TimeBar->StopTrackTime();
}

void Rocket::StopAssembleVoiceInstruction() {
  if (MediaPlayer* media = RocketServices::Media) media->StopSound(SoundName::RocketCanAssemble);
}

void Rocket::StopPraise() {
  MediaPlayer* media = RocketServices::Media;
  if (!media) return;
  // These are the lines QuestionSolved queues.
  for (const char* line : {SoundName::RocketIntro3, SoundName::RocketReminder2, SoundName::RocketCanAssemble})
    media->StopSound(line);
}

void Rocket::StartCrumble() {
  // A late timeout after the third letter (or a second one) must not break a finished round.
  if (!AcceptsLetters()) return;
  // Set before the event and the effects, so a second timeout is turned away by the check above.
  _crashing = true;
  OnStartCrumbleEvent();
  if (::TimeBar* bar = TimeBar.Get()) bar->SetUnsuccessAttempts(bar->UnsuccessAttempts() + 1);
  PlayEffect(CrashSound);
  for (const auto& piece : CrumbleParts)
    if (piece) piece->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  // Decides who triggers the fall. With a crash clip, its CrumblesHasAppeared animation event
  // does; without one, that event would not come, so the method is called directly at the end.
  const bool hasCrashClip = _animator && _animator->Controller() && _animator->HasParameter("StartCrumble");
  if (_animator) _animator->SetEnabled(true);
  CrumbleAnimationPlay(true);
  StartSmoke();
  if (::Ignition* flame = Ignition.Get()) flame->AnimateSize(5.0f, flame->SizeCoefficient(), 0.0f);
  if (!hasCrashClip) CrumblesHasAppeared();
}

// Fades the smoke in and back out by driving its start colour, then stops the particles. Halfway
// up, at v = 0.5, the colour is a grey of 0.3 with an alpha of 0.5.
void Rocket::StartSmoke() {
  engine::ParticleSystem* smoke = SmokeParticle.Get();
  if (!smoke) return;
  smoke->Play();
  // A fade left from an earlier crash is destroyed, so two animations do not write the colour by
  // turns.
  DestroyStoryboard(_smokeStoryboard);
  auto animation = std::make_shared<DoubleAnimation>();
  animation->From = 0.0f;
  animation->To = 1.0f;
  animation->Duration = TimeSpan::FromMilliseconds(SmokeMs);
  animation->AutoReverse = true;
  auto ease = std::make_shared<QuadraticEase>();
  ease->SetEasingMode(EasingMode::EaseOut);
  animation->SetEasingFunction(ease);
  engine::Handle<engine::ParticleSystem> smokeHandle(smoke);
  animation->Tick += [smokeHandle](float v) {
    if (smokeHandle) smokeHandle->SetStartColor(glm::vec4(0.6f * v, 0.6f * v, 0.6f * v, v));
  };
  auto* storyboard = Owner()->AddComponent<Storyboard>();
  storyboard->Children.push_back(animation);
  Connect(storyboard->Completed, [this, smokeHandle](engine::Component* sender) {
    // Ignores a replaced fade, which would otherwise stop the smoke of the newer one.
    if (_smokeStoryboard.Get() != sender) return;
    _smokeStoryboard.Reset();
    if (smokeHandle) smokeHandle->Stop();
  });
  _smokeStoryboard = storyboard;
  storyboard->Begin();
}

void Rocket::CrumblesHasAppeared() {
  StopEffect(EngineWorkingSound);
  for (size_t i = 0; i < CrumbleParts.size(); ++i) {
    engine::UiTexture* piece = CrumbleParts[i].Get();
    if (!piece) continue;
    piece->SetColor(glm::vec4(1.0f));
    engine::SceneObject* object = piece->Owner();
    // The anchor is switched off before the body becomes dynamic, so it does not hold the piece in
    // place against physics.
    if (auto* anchor = object->GetComponent<engine::Anchor>()) anchor->SetEnabled(false);
    if (auto* body = object->GetComponent<engine::Rigidbody2D>()) {
      body->SetBodyType(engine::BodyType2D::Dynamic);
      // Pieces beyond the prepared parameters still fall, but without a push or spin.
      if (i < _crumblePars.size()) {
        body->AddForce(_crumblePars[i].Force);
        body->AddTorque(_crumblePars[i].Torque);
      }
    }
  }
  // The whole base object goes, leaving the crumbled base in view; PrepareToNewRound activates it
  // again.
  if (Base) Base->Owner()->SetActive(false);
  OnRocketCrumbledEvent();
}

void Rocket::PlayEffect(const std::string& name, bool looped, bool stopVoices) const {
  if (MediaPlayer* media = RocketServices::Media; media && !name.empty())
    media->PlaySoundEffect(name, stopVoices, looped);
}

void Rocket::StopEffect(const std::string& name) const {
  if (MediaPlayer* media = RocketServices::Media; media && !name.empty()) media->StopSoundEffect(name);
}

// Takes the handle by reference and empties it, so a completion that still arrives from the old
// storyboard fails its sender check.
void Rocket::DestroyStoryboard(engine::Handle<Storyboard>& storyboard) {
  if (Storyboard* live = storyboard.Get()) {
    if (engine::Scene* scene = live->GetScene()) scene->Destroy(live);
  }
  storyboard.Reset();
}

void Rocket::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<Rocket>("Rocket")
      .Field("Parts", &Rocket::Parts)
      .Field("PlacesParts", &Rocket::PlacesParts)
      .Field("Base", &Rocket::Base)
      .Field("Assembled", &Rocket::Assembled)
      .Field("CrumbleBase", &Rocket::CrumbleBase)
      .Field("CrumbleParts", &Rocket::CrumbleParts)
      .Field("Ignition", &Rocket::Ignition)
      .Field("SmokeParticle", &Rocket::SmokeParticle)
      .Field("CrashSound", &Rocket::CrashSound)
      .Field("EngineStartSound", &Rocket::EngineStartSound)
      .Field("LaunchSound", &Rocket::LaunchSound)
      .Field("AssemblePartSound", &Rocket::AssemblePartSound)
      .Field("EngineWorkingSound", &Rocket::EngineWorkingSound)
      .Field("TimeBar", &Rocket::TimeBar);
}
