#pragma once
// An options store in a fresh folder, handed to the rocket's components through RocketServices
// for the life of the fixture.
#include "../stored_options.h"
#include "activities/rocket/rocket_services.h"

namespace rocket_test {

using StoredOptions = activity_test::StoredOptions<RocketServices>;

}  // namespace rocket_test
