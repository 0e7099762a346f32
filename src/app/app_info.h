#pragma once
namespace app {
inline constexpr const char* GameTitle = "Read with Gusto";
}
