/*
 * Describes a set of sample types to the type registry by name, and records what a component sees
 * when it is created. Registration ties each string name to a member, an accessor pair or an enum
 * value. A test that points the static log at its own vector gets one line per created gadget,
 * with its count and handles as they stood at that moment.
 */
#include "serialize_test_types.h"

#include "engine/serialize/type_registry.h"

namespace serialize_test {

void Gadget::OnCreate() {
  Component::OnCreate();
  if (!createLog) return;
  // Handles are tested before use, so a gadget on object "a" with count 3 and neither handle set
  // logs "a: count=3 peer=none target=none".
  createLog->push_back(Owner()->Name() + ": count=" + std::to_string(count) +
                       " peer=" + (peer ? peer->Owner()->Name() : std::string("none")) +
                       " target=" + (target ? target->Name() : std::string("none")));
}

void RegisterTestTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = engine::TypeRegistry::Instance();
  r.RegisterEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Cross", Mood::Cross}});
  r.RegisterStruct<Slot>("Slot")
      .Field("Image", &Slot::image)
      .Field("Count", &Slot::count)
      .Field("Positions", &Slot::positions)
      .Field("Target", &Slot::target);
  r.RegisterStruct<TaggedSlot, Slot>("TaggedSlot").Field("Tag", &TaggedSlot::tag);
  // AsColor and AsAsset qualify the field just before them, so Tint stays a plain vector while
  // Colour does not. Level goes through SetLevel, which stores 12 as 10.
  r.RegisterComponent<Gadget>("Gadget")
      .Field("Flag", &Gadget::flag)
      .Field("Count", &Gadget::count)
      .Field("Small", &Gadget::small)
      .Field("Ratio", &Gadget::ratio)
      .Field("Precise", &Gadget::precise)
      .Field("Title", &Gadget::title)
      .Field("Mood", &Gadget::mood)
      .Field("Size", &Gadget::size)
      .Field("Offset", &Gadget::offset)
      .Field("Tint", &Gadget::tint)
      .Field("Colour", &Gadget::colour)
      .AsColor()
      .Field("Numbers", &Gadget::numbers)
      .Field("Words", &Gadget::words)
      .Field("Moods", &Gadget::moods)
      .Field("Palette", &Gadget::palette)
      .AsColor()
      .Field("Slots", &Gadget::slots)
      .Field("Grid", &Gadget::grid)
      .Field("Slot", &Gadget::slot)
      .Field("Tagged", &Gadget::tagged)
      .Field("Target", &Gadget::target)
      .Field("Peer", &Gadget::peer)
      .Field("AnyComponent", &Gadget::anyComponent)
      .Field("Targets", &Gadget::targets)
      .Field("Template", &Gadget::templateRef)
      .Field("Icon", &Gadget::icon)
      .Field("Sound", &Gadget::sound)
      .AsAsset()
      .Field("Level", &Gadget::Level, &Gadget::SetLevel)
      .ReadOnly("Doubled", &Gadget::Doubled);
  r.RegisterComponent<SubGadget, Gadget>("SubGadget").Field("Extra", &SubGadget::extra);
}

}  // namespace serialize_test
