#pragma once
// An options store in a fresh folder, handed to one activity's components through its services
// (a struct with a static `Options` pointer) for the life of the object. Reopen() reads it back as
// the next launch of the game would.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/preferences.h"
#include "storage/options_provider.h"

namespace activity_test {

template <class Services>
class StoredOptions {
 public:
  StoredOptions() : _folder(NewFolder()) { Reopen(); }
  ~StoredOptions() {
    Services::Options = nullptr;
    options.reset();
    prefs.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }
  StoredOptions(const StoredOptions&) = delete;
  StoredOptions& operator=(const StoredOptions&) = delete;

  void Reopen() {
    Services::Options = nullptr;
    options.reset();
    prefs = std::make_unique<engine::Preferences>((_folder / engine::Preferences::FileName).string());
    options = std::make_unique<OptionsProvider>(*prefs);
    Services::Options = options.get();
  }
  const std::filesystem::path& Folder() const { return _folder; }

  std::unique_ptr<engine::Preferences> prefs;
  std::unique_ptr<OptionsProvider> options;

 private:
  static std::filesystem::path NewFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("activity_options_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::filesystem::path _folder;
};

}  // namespace activity_test
