#include "configtool/dialogs/AccessCode.h"

#include <random>

#include "platform/base/Sha256.h"
#include "configtool/tools/Tools.h"

namespace yrel::setarn {
namespace {

constexpr int kRounds = 20000;

std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::string Hash(const std::string& salt, const std::string& code) {
  std::array<uint8_t, 32> digest = yrel::platform::Sha256(salt + code);
  for (int i = 1; i < kRounds; ++i)
    digest = yrel::platform::Sha256(std::string(reinterpret_cast<const char*>(digest.data()), digest.size()) + salt);
  return Hex(digest.data(), digest.size());
}

}  // namespace

bool SetAccessCode(const std::string& code) {
  std::random_device random;
  uint8_t bytes[16];
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  const std::string salt = Hex(bytes, sizeof(bytes));
  return Tools::CreateMachineRegistryKey("\\Setarn") &&
         Tools::SetMachineRegistryString("\\Setarn", "Access Salt", salt) &&
         Tools::SetMachineRegistryString("\\Setarn", "Access Hash", Hash(salt, code));
}

bool HasAccessCode() {
  return !Tools::GetMachineRegistryString(kSettingsKey, "Access Salt").empty() &&
         !Tools::GetMachineRegistryString(kSettingsKey, "Access Hash").empty();
}

bool CheckAccessCode(const std::string& code) {
  const std::string salt = Tools::GetMachineRegistryString(kSettingsKey, "Access Salt");
  const std::string hash = Tools::GetMachineRegistryString(kSettingsKey, "Access Hash");
  if (salt.empty() || hash.empty()) return false;
  const std::string given = Hash(salt, code);
  // The whole text is compared, so the time taken tells nothing of it.
  unsigned difference = given.size() ^ hash.size();
  for (size_t i = 0; i < given.size() && i < hash.size(); ++i) difference |= unsigned(given[i] ^ hash[i]);
  return difference == 0;
}

}  // namespace yrel::setarn
