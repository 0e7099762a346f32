// The font library is started by the host and by each cache; one cache going must not close it
// under the others.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/render/font_cache.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {

TEST(FontCache, ACacheGoneLeavesTheFontLibraryToTheOtherUsers) {
  ASSERT_EQ(TTF_Init(), 0);  // as the host does before any cache
  auto device = RenderDevice::CreateHeadless(32, 32);
  ASSERT_TRUE(device);
  {
    FontCache first(*device);
    { FontCache second(*device); }
    EXPECT_GT(TTF_WasInit(), 0) << "the second cache closed the library under the first";
  }
  EXPECT_GT(TTF_WasInit(), 0) << "the caches closed the library under the host";
  device.reset();
  TTF_Quit();
  EXPECT_EQ(TTF_WasInit(), 0) << "a cache kept a reference it took";
}

}  // namespace
}  // namespace engine
