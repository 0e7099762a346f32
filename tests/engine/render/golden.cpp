/*
 * Compares a rendered frame with a stored PNG, or writes that PNG when UPDATE_GOLDENS is 1. Both
 * pictures are brought to one pixel format, their sizes are compared, and then the pixels that
 * differ noticeably are counted against an allowed share. A mismatch saves the frame for viewing.
 */
#include "golden.h"

#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

#include "engine/render/render_device.h"

namespace engine::test {

::testing::AssertionResult MatchesGolden(SDL_Surface* frame, const std::string& name, GoldenTolerance tolerance) {
  if (!frame) return ::testing::AssertionFailure() << "no frame";
  const std::string path = std::string(TEST_SOURCE_DIR) + "/engine/golden/" + name + ".png";
  SurfacePtr actual(SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGBA32, 0));
  const char* update = std::getenv("UPDATE_GOLDENS");
  // In this mode nothing is compared: the frame becomes the new golden.
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (IMG_SavePNG(actual.get(), path.c_str()) != 0) return ::testing::AssertionFailure() << IMG_GetError();
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) {
    return ::testing::AssertionFailure() << "no golden " << path << "; run with UPDATE_GOLDENS=1 to create it";
  }
  SurfacePtr golden(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  const std::string actualPath = name + ".actual.png";
  // Must come before the pixel loop, which uses the frame's width and height to index both
  // pictures.
  if (golden->w != actual->w || golden->h != actual->h) {
    IMG_SavePNG(actual.get(), actualPath.c_str());
    return ::testing::AssertionFailure() << "size " << actual->w << "x" << actual->h << " but golden is " << golden->w
                                         << "x" << golden->h;
  }
  long differing = 0;
  int worst = 0;
  for (int y = 0; y < actual->h; ++y) {
    // Rows are stepped by each surface's own pitch, since a row may be padded.
    const auto* a = static_cast<const Uint8*>(actual->pixels) + y * actual->pitch;
    const auto* g = static_cast<const Uint8*>(golden->pixels) + y * golden->pitch;
    for (int x = 0; x < actual->w * 4; x += 4) {
      int d = 0;
      // Compares red, green and blue and leaves alpha out; the largest of the three differences
      // stands for the pixel.
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(a[x + c]) - int(g[x + c])));
      worst = std::max(worst, d);
      differing += d > tolerance.channel;
    }
  }
  const double fraction = double(differing) / (double(actual->w) * actual->h);
  // With the default share of 0.002, a 320x240 frame has 76800 pixels and allows 153.6, so 153
  // differing pixels pass and 154 fail.
  if (fraction > tolerance.differingFraction) {
    IMG_SavePNG(actual.get(), actualPath.c_str());
    return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ (worst channel difference "
                                         << worst << "); frame written to " << actualPath;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
