// The service password's settings file ("bin\ServicePassword"): its text
// parsed, then checked from the program folder. A text the parser refuses
// gives a reason and no salt or hash, and then no entry is accepted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/dialogs/ServicePassword.h"
#include "fuzz/FuzzInput.h"
#include "platform/base/ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string salt = "x", hash = "x", error;
  const bool parsed = kqv::ParseServicePasswordFile(text, &salt, &hash, &error);
  if (parsed ? (salt.size() != 32 || hash.size() != 64 || !error.empty()) : (!salt.empty() || !hash.empty() || error.empty()))
    std::abort();
  static const std::string path = [] {
    std::error_code ignored;
    std::filesystem::create_directories(yrel::platform::ProgramFolder() + "/bin", ignored);
    return yrel::platform::ProgramFolder() + "/bin/ServicePassword";
  }();
  if (!fuzz::WriteInput(path, data, size)) return 0;
  kqv::ResetServicePasswordTries();
  const bool accepted = kqv::CheckServicePassword("Kestrel");
  if (accepted && !parsed) std::abort();
  if (!parsed && (kqv::ServicePasswordFileError().empty() || kqv::ServicePasswordFailures() != 0)) std::abort();
  return 0;
}
