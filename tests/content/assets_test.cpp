// Checks the built resources folder: every sound and picture the game can ask for exists, each
// clip has a length the game's timings can live with, and every picture loads as the game loads it;
// and the word pictures' table: every word shown has a source, every drawing of ours is used.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "activities/common/required_content.h"
#include "media/sound_name.h"
#include "resources.h"

namespace fs = std::filesystem;

namespace {
using content_test::Join;
using content_test::ResourcesDir;

// The length of an Ogg Vorbis file from its headers: the last page's granule position over the
// rate in the identification header. Empty when the file is not Ogg Vorbis.
std::optional<double> OggVorbisSeconds(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 58 || data.compare(0, 4, "OggS") != 0) return std::nullopt;
  const size_t segments = static_cast<unsigned char>(data[26]);
  const size_t packet = 27 + segments;
  if (data.size() < packet + 16 || data[packet] != 1 || data.compare(packet + 1, 6, "vorbis") != 0)
    return std::nullopt;
  auto le = [&data](size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
  };
  const uint64_t rate = le(packet + 12, 4);
  const size_t last = data.rfind("OggS");
  if (rate == 0 || last == std::string::npos || last + 14 > data.size()) return std::nullopt;
  return static_cast<double>(le(last + 6, 8)) / static_cast<double>(rate);
}

struct Range {
  double Min, Max;
};

// Lengths a child hears as natural, and that the hint and unlock timings were made for.
const std::map<VoiceKind, Range> VoiceLengths{
    {VoiceKind::Prompt, {0.3, 8.0}},      {VoiceKind::Word, {0.3, 1.5}},   {VoiceKind::LetterSound, {0.15, 1.2}},
    {VoiceKind::Rime, {0.2, 1.5}},        {VoiceKind::Blend, {0.6, 3.0}},  {VoiceKind::LetterName, {0.2, 1.5}},
    {VoiceKind::Number, {0.2, 1.5}},
};
const Range EffectLength{0.02, 12.0};
const Range MusicLength{20.0, 180.0};

class SdlLibraries : public testing::Test {
protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    IMG_Init(IMG_INIT_PNG);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
};

// The game's image loader tries these in order.
std::optional<fs::path> FindPicture(const fs::path& dir, const std::string& name) {
  for (const char* ext : {".png", ".svg"}) {
    fs::path p = dir / (name + ext);
    if (fs::exists(p)) return p;
  }
  return std::nullopt;
}

std::string LoadProblem(const fs::path& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return path.string() + ": " + IMG_GetError();
  const bool empty = s->w <= 0 || s->h <= 0;
  SDL_FreeSurface(s);
  return empty ? path.string() + ": empty image" : std::string();
}

// A word picture is one object on nothing, filling its frame as the others do: a drawing made
// for another view box comes out as a speck in a corner or as a block cropped at the edges.
std::string WordPictureProblem(const fs::path& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return path.string() + ": " + IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return path.string() + ": " + SDL_GetError();
  int left = rgba->w, top = rgba->h, right = -1, bottom = -1;
  bool anyClear = false;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] == 0) {
        anyClear = true;
        continue;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  const int size = std::max(rgba->w, rgba->h);
  SDL_FreeSurface(rgba);
  if (right < 0) return path.string() + ": nothing drawn";
  if (!anyClear) return path.string() + ": no transparent pixel: a background or a cropped drawing";
  const int span = std::max(right - left, bottom - top) + 1;
  if (span * 10 < size * 7)
    return path.string() + ": the drawing spans " + std::to_string(span) + " of " + std::to_string(size) +
           " pixels: too small beside the other pictures";
  return {};
}

std::vector<std::string> TsvColumns(const std::string& line) {
  std::vector<std::string> cols;
  std::istringstream in(line);
  for (std::string col; std::getline(in, col, '\t');) cols.push_back(col);
  return cols;
}
}  // namespace

TEST(Content, EveryVoiceExistsWithANaturalLength) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> missing, badLength;
  for (const RequiredVoice& v : RequiredContent::Voices()) {
    const fs::path file = dir / "Sounds" / (v.Name + ".ogg");
    if (!fs::exists(file)) {
      missing.push_back(file.string());
      continue;
    }
    const auto seconds = OggVorbisSeconds(file);
    const Range range = VoiceLengths.at(v.Kind);
    if (!seconds || *seconds < range.Min || *seconds > range.Max) {
      std::ostringstream line;
      line << v.Name << ": " << (seconds ? std::to_string(*seconds) + " s" : "not Ogg Vorbis") << ", expected "
           << range.Min << " to " << range.Max << " s";
      badLength.push_back(line.str());
    }
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " voices missing:" << Join(missing);
  EXPECT_TRUE(badLength.empty()) << badLength.size() << " voices of an unlikely length:" << Join(badLength);
}

TEST(Content, EveryCatalogueNameAndEffectExists) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  auto check = [&problems](const fs::path& file, Range range) {
    if (!fs::exists(file)) return problems.push_back(file.string() + ": missing");
    const auto seconds = OggVorbisSeconds(file);
    if (!seconds || *seconds < range.Min || *seconds > range.Max)
      problems.push_back(file.string() + ": " + (seconds ? std::to_string(*seconds) + " s" : "not Ogg Vorbis"));
  };
  // Straight from the catalogue, as the media player would resolve them.
  for (const std::string& name : SoundName::FixedVoiceNames())
    check(dir / "Sounds" / (name + ".ogg"), name.starts_with("SoundEffects/") ? EffectLength : Range{0.3, 8.0});
  for (const std::string& name : RequiredContent::Effects())
    check(dir / "Sounds" / "SoundEffects" / (name + ".ogg"), EffectLength);
  check(dir / (RequiredContent::MusicName() + ".ogg"), MusicLength);
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(SdlLibraries, EverySoundDecodes) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "Sounds")) {
    if (entry.path().extension() != ".ogg") continue;
    Mix_Music* music = Mix_LoadMUS(entry.path().c_str());
    if (!music) {
      problems.push_back(entry.path().string() + ": " + Mix_GetError());
      continue;
    }
    const double seconds = Mix_MusicDuration(music);
    const auto fromHeader = OggVorbisSeconds(entry.path());
    if (seconds <= 0 || !fromHeader || std::abs(seconds - *fromHeader) > 0.05)
      problems.push_back(entry.path().string() + ": the decoder and the headers disagree on its length");
    Mix_FreeMusic(music);
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(SdlLibraries, EveryPictureTheGameShowsLoads) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  std::vector<std::string> names = RequiredContent::ThingPictures();
  for (const std::string& tile : RequiredContent::LetterTiles()) names.push_back(tile);
  for (const std::string& name : names) {
    const auto file = FindPicture(dir, name);
    if (!file) {
      problems.push_back(name + ": missing (.png or .svg)");
      continue;
    }
    if (std::string problem = LoadProblem(*file); !problem.empty()) problems.push_back(problem);
  }
  EXPECT_TRUE(problems.empty()) << problems.size() << " pictures:" << Join(problems);
}

TEST_F(SdlLibraries, EveryWordPictureIsOneObjectFillingItsFrame) {
  REQUIRE_RESOURCES(dir);
  std::vector<std::string> problems;
  for (const std::string& name : RequiredContent::ThingPictures())
    if (const auto file = FindPicture(dir, name))
      if (std::string problem = WordPictureProblem(*file); !problem.empty()) problems.push_back(problem);
  EXPECT_TRUE(problems.empty()) << problems.size() << " word pictures:" << Join(problems);
}

TEST(Content, EveryWordTheListsShowHasAPictureSourceAndEveryOwnDrawingIsUsed) {
  // The table names each word's source; a drawing of our own that the table does not name is
  // never built, and the word keeps showing whatever the table says instead.
  const char* src = std::getenv("GAME_SOURCE_DIR");
  if (!src || !*src) GTEST_SKIP() << "GAME_SOURCE_DIR is not set";
  const fs::path pictures = fs::path(src) / "assets" / "pictures";
  const fs::path twemoji = fs::path(src) / "tools" / "node_modules" / "@twemoji" / "svg";
  std::ifstream in(pictures / "things.tsv");
  ASSERT_TRUE(in) << "no things.tsv";
  std::map<std::string, std::string> sources;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("#")) continue;
    const auto cols = TsvColumns(line);
    ASSERT_GE(cols.size(), 2u) << line;
    EXPECT_TRUE(sources.emplace(cols[0], cols[1]).second) << cols[0] << " is in things.tsv twice";
  }
  std::vector<std::string> problems;
  for (const std::string& path : RequiredContent::ThingPictures()) {
    const std::string word = fs::path(path).filename().string();
    const auto row = sources.find(word);
    if (row == sources.end()) {
      problems.push_back(word + ": shown by an activity, no row in things.tsv");
    } else if (row->second == "own") {
      if (!fs::exists(pictures / "things" / (word + ".svg"))) problems.push_back(word + ": no things/" + word + ".svg");
    } else if (row->second.starts_with("twemoji:")) {
      // The npm packages may not be installed where the tests run.
      const fs::path emoji = twemoji / (row->second.substr(8) + ".svg");
      if (fs::exists(twemoji) && !fs::exists(emoji)) problems.push_back(word + ": no " + emoji.filename().string());
    } else {
      problems.push_back(word + ": unknown source " + row->second);
    }
  }
  for (const auto& entry : fs::directory_iterator(pictures / "things")) {
    if (entry.path().extension() != ".svg") continue;
    const std::string word = entry.path().stem().string();
    const auto row = sources.find(word);
    if (row == sources.end() || row->second != "own")
      problems.push_back(word + ".svg: drawn, but things.tsv " +
                         (row == sources.end() ? std::string("has no row for it") : "takes " + row->second));
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(SdlLibraries, EverySvgLoadsThroughTheRunTimeLoader) {
  // The built folder and our own vector art: whatever the game may load as SVG must be drawable
  // by SDL_image's SVG support, which knows no text, filters, masks or style sheets.
  std::vector<fs::path> roots;
  if (const auto dir = ResourcesDir()) roots.push_back(*dir);
  if (const char* src = std::getenv("GAME_SOURCE_DIR")) roots.push_back(fs::path(src) / "assets");
  if (roots.empty()) GTEST_SKIP() << "neither GAME_RESOURCES_DIR nor GAME_SOURCE_DIR is set";
  std::vector<std::string> problems;
  int checked = 0;
  for (const fs::path& root : roots) {
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      // Templates under "rendered" are drawn at build time and may use text.
      if (entry.path().extension() != ".svg" || entry.path().parent_path().filename() == "rendered") continue;
      ++checked;
      if (std::string problem = LoadProblem(entry.path()); !problem.empty()) problems.push_back(problem);
    }
  }
  EXPECT_TRUE(problems.empty()) << Join(problems);
  if (checked == 0) GTEST_SKIP() << "no SVG found";
}

TEST_F(SdlLibraries, FontAndDataFilesAreThere) {
  REQUIRE_RESOURCES(dir);
  TTF_Font* font = TTF_OpenFont((dir / "Fonts" / "Andika-Regular.ttf").c_str(), 32);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  EXPECT_NE(TTF_GlyphIsProvided(font, 'a'), 0);
  TTF_CloseFont(font);

  std::ifstream in(dir / "ScalingRules.json");
  ASSERT_TRUE(in) << "ScalingRules.json missing";
  const auto rules = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(rules.is_discarded());
  EXPECT_EQ(rules.value("scaleCoeff", ""), "1,0");
}
