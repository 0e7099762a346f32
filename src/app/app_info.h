#pragma once
namespace app {
inline constexpr const char* GameTitle = "Read with Gusto";
// The desktop's name for the game: its menu entry, metainfo and icons carry it.
inline constexpr const char* AppId = "org.readwithgusto.ReadWithGusto";
}
