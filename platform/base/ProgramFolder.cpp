/*
 * Picks the folder from the environment, makes it absolute, creates it and resolves its links. The
 * function-local static runs this once, even with several threads, so later changes to the
 * environment have no effect.
 */
#include "platform/base/ProgramFolder.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

namespace yrel::platform {
namespace {

std::string ChooseProgramFolder() {
  const char* home = getenv("YREL_HOME");
  if (home && *home) return home;
  const char* data = getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over, whereas a relative YREL_HOME is accepted and made
  // absolute by MakeProgramFolder.
  if (data && *data == '/') return std::string(data) + "/yrel";
  const char* user = getenv("HOME");
  return std::string(user && *user ? user : "/tmp") + "/.local/share/yrel";
}

std::string MakeProgramFolder() {
  std::filesystem::path folder = std::filesystem::absolute(ChooseProgramFolder());
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  char real[PATH_MAX];
  std::string result = realpath(folder.c_str(), real) ? real : folder.lexically_normal().string();
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

}  // namespace

const std::string& ProgramFolder() {
  static const std::string folder = MakeProgramFolder();
  return folder;
}

}  // namespace yrel::platform
