#pragma once
// What a test makes in the test home, removed when the test ends so that
// the tests after it in the same process (a shuffled or repeated run) start
// without it: files and folders by Windows-style path, registry keys by
// root and path. Declare it before what it guards; it removes also when a
// failed assertion ends the test early. Header-only.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/PathLayer.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHome.h"

namespace yrel::testing {

class RemovedAtEnd {
 public:
  RemovedAtEnd() = default;
  RemovedAtEnd(std::initializer_list<const char*> paths) {
    for (const char* path : paths) Path(path);
  }
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
  ~RemovedAtEnd() {
    for (const std::string& path : paths_) {
      std::string posix;
      // Only inside this process's home: a path that leads elsewhere stays.
      if (!yrel::platform::TranslatePath(path.c_str(), posix) || posix.rfind(TestHome() + "/", 0) != 0) continue;
      std::error_code ignored;
      std::filesystem::remove_all(posix, ignored);
    }
    for (const auto& [root, key] : keys_) RegDeleteTreeA(root, key.c_str());
  }

  // A file, or a folder with everything in it.
  RemovedAtEnd& Path(const char* path) {
    paths_.emplace_back(path);
    return *this;
  }
  // A key with everything below it.
  RemovedAtEnd& Key(HKEY root, const char* key) {
    keys_.emplace_back(root, key);
    return *this;
  }

 private:
  std::vector<std::string> paths_;
  std::vector<std::pair<HKEY, std::string>> keys_;
};

}  // namespace yrel::testing
