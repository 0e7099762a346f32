/*
 * Gives a test its own temp folder and points the global resource root, the render device and the
 * audio system at it, so one relative path means the same file to each of them. Setup runs in the
 * constructor, so a derived fixture's constructor can already write files and create objects. The
 * write helpers create missing parent folders. Teardown must clear the process-wide loader, byte
 * cache and root, because they outlive the fixture.
 */
#pragma once
// A resources folder of its own (removed afterwards), a headless render device and a scene with
// an audio system that records instead of playing. Tests write their small fixtures into it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/recording_backend.h"
#include "engine/render/render_device.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "resources/alternative/resources_loader_bytes.h"
#include "resources/resources_loader_base.h"

namespace resources_test {

class ResourcesFixture : public ::testing::Test {
 protected:
  ResourcesFixture() : root(NewFolder()) {
    engine::Resources::SetRoot(root.string());
    device = engine::RenderDevice::CreateHeadless(32, 32);
    device->SetResourcesRoot(root.string());
    scene = std::make_unique<engine::Scene>();
    audio = scene->AddSystem<engine::AudioSystem>(*scene, std::make_shared<engine::RecordingBackend>());
    audio->SetRootDirectory(root.string());
  }
  // The shared loader and its cache are emptied while the device still exists. The scene goes
  // next, since its objects can hold textures made through the device, and the device after it.
  // audio points into the scene and dangles once scene is reset.
  ~ResourcesFixture() override {
    ResourcesLoaderBase::SetCurrent(nullptr);
    ResourcesLoaderBytes::ClearCache();
    scene.reset();
    device.reset();
    engine::Resources::SetRoot("");
    // The error_code overload does not throw on failure, which matters inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string File(const std::string& relative) const { return (root / relative).string(); }
  void WriteText(const std::string& relative, const std::string& text) const {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A w x h picture, one colour; the format follows the extension (.png, .jpg, .bmp).
  void WritePicture(const std::string& relative, int w, int h, SDL_Color color = {200, 40, 40, 255}) const {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
    const std::string ext = path.extension().string();
    if (ext == ".jpg") {
      IMG_SaveJPG(s, path.string().c_str(), 90);
    } else if (ext == ".bmp") {
      SDL_SaveBMP(s, path.string().c_str());
    } else {
      IMG_SavePNG(s, path.string().c_str());
    }
    SDL_FreeSurface(s);
  }
  // A silent 16-bit mono WAV of the given length.
  void WriteWav(const std::string& relative, double seconds) const {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    // Half a second gives 4000 samples and 8000 bytes; a fraction of a sample is cut off.
    const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 36 bytes of headers and the samples, so 8036
    // for half a second.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out << std::string(bytes, '\0');
  }

  std::filesystem::path root;
  std::unique_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::AudioSystem* audio = nullptr;

 private:
  static std::filesystem::path NewFolder() {
    // The process id separates test programs running side by side, the counter separates tests
    // within one process.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("resources_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
  }
};

}  // namespace resources_test
