/*
 * Keeps the service password as one line of text, salt and iterated hash, and compares entries
 * with it. A check loads the pair, hashes the entry with the same salt and counts a mismatch in
 * the shared try record, from which the waiting time follows. The check does not look at that wait
 * itself, so callers ask ServicePasswordWaitMs first. The last file error is kept beside the
 * record, to be read after a failed check.
 */
#include "automation/dialogs/ServicePassword.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/AtomicFile.h"
#include "platform/base/Clock.h"
#include "platform/base/ProgramFolder.h"
#include "platform/base/Sha256.h"
#include "platform/registry/KeyName.h"

namespace kqv {
namespace {

constexpr int kRounds = 4096;
constexpr int kFreeTries = 3;
constexpr uint64_t kLongestWaitMs = 60000;
// The delivered password's salt and hash.
constexpr const char kDefaultSalt[] = "9f2c4e61a0b7d853";

// Held in memory only, so a new process starts with no failures. A nextTryMs of 0 means that no
// wait is set.
struct Tries {
  int failures = 0;
  uint64_t nextTryMs = 0;
} tries;

std::string Hex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

// The first digest covers salt and folded text, and each of the other 4095 covers the raw 32 bytes
// followed by the salt. Changing the folding, the order or the round count makes every stored hash
// stop matching.
std::string Hash(const std::string& salt, const std::string& text) {
  const std::string folded = yrel::platform::FoldKeyName(text);
  std::array<uint8_t, 32> digest = yrel::platform::Sha256(salt + folded);
  for (int i = 1; i < kRounds; ++i)
    digest = yrel::platform::Sha256(std::string(reinterpret_cast<const char*>(digest.data()), digest.size()) + salt);
  return Hex(digest.data(), digest.size());
}

std::string SettingsFile() { return yrel::platform::ProgramFolder() + "/bin/ServicePassword"; }

constexpr size_t kSaltDigits = 32;
constexpr size_t kHashDigits = 64;
// A well-formed file has 32 + 1 + 64 = 97 characters, 99 with CR and LF, so this limit leaves
// room.
constexpr std::streamsize kLongestFile = 256;

std::string fileError;

bool IsHex(const std::string& text, size_t digits) {
  return text.size() == digits &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The stored salt and hash; the delivered password's when there is no file.
// False with fileError set when the file is there but unusable.
bool Stored(std::string* salt, std::string* hash) {
  fileError.clear();
  const std::string path = SettingsFile();
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // Tested before the error code, since a missing path may set that too. Only a missing file
  // selects the delivered pair; an unreadable or malformed one refuses every entry.
  if (status.type() == std::filesystem::file_type::not_found) {
    *salt = kDefaultSalt;
    *hash = Hash(kDefaultSalt, "Kestrel");
    return true;
  }
  std::string reason;
  if (error) {
    reason = error.message();
  } else if (status.type() != std::filesystem::file_type::regular) {
    reason = "it is not a file";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::string text(kLongestFile + 1, '\0');
    if (!in) {
      reason = "it cannot be opened";
    } else {
      // One byte beyond the limit is requested, so 256 bytes pass on to the parser while a count
      // of 257 shows the file is too long.
      in.read(text.data(), kLongestFile + 1);
      text.resize(static_cast<size_t>(in.gcount()));
      if (in.bad()) reason = "it cannot be read";
      else if (in.gcount() > kLongestFile) reason = "it is too long";
      else if (ParseServicePasswordFile(text, salt, hash, &reason)) return true;
    }
  }
  salt->clear();
  hash->clear();
  fileError = "The service password file \"" + path + "\" is unusable: " + reason + ".";
  return false;
}

}  // namespace

bool ParseServicePasswordFile(const std::string& text, std::string* salt, std::string* hash, std::string* error) {
  salt->clear();
  hash->clear();
  std::string body = text;
  // Drops one line end, LF or CR LF. Any further blank stays in the text and fails the digit
  // checks.
  if (!body.empty() && body.back() == '\n') body.pop_back();
  if (!body.empty() && body.back() == '\r') body.pop_back();
  const size_t space = body.find(' ');
  const std::string first = body.substr(0, space);
  const std::string second = space == std::string::npos ? std::string() : body.substr(space + 1);
  if (body.empty()) *error = "it is empty";
  else if (space == std::string::npos) *error = "it holds no hash after the salt";
  else if (!IsHex(first, kSaltDigits)) *error = "its salt is not 32 hexadecimal digits";
  else if (!IsHex(second, kHashDigits)) *error = "its hash is not 64 hexadecimal digits";
  else {
    *salt = first;
    *hash = second;
    error->clear();
    return true;
  }
  return false;
}

const std::string& ServicePasswordFileError() { return fileError; }

bool SetServicePassword(const std::string& text) {
  std::random_device random;
  uint8_t bytes[16];
  // 16 bytes become 32 digits, the salt length the parser demands.
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  const std::string salt = Hex(bytes, sizeof bytes);
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(SettingsFile()).parent_path(), error);
  return yrel::platform::WriteFileAtomically(SettingsFile(), salt + " " + Hash(salt, text) + "\n");
}

bool CheckServicePassword(const std::string& entry) {
  std::string salt, hash;
  // An unusable file returns before the counting, so it adds no failure and no wait.
  if (!Stored(&salt, &hash)) return false;
  const std::string given = Hash(salt, entry);
  // Every character is compared, so the time taken tells nothing of the text.
  unsigned difference = static_cast<unsigned>(given.size() ^ hash.size());
  // The loop stops at the shorter text; a difference in length is already held in the accumulated
  // bits.
  for (size_t i = 0; i < given.size() && i < hash.size(); ++i) difference |= unsigned(given[i] ^ hash[i]);
  if (difference == 0) {
    tries = Tries{};
    return true;
  }
  ++tries.failures;
  // The third failure in a row sets a wait of 1 second, the fourth 2, the eighth 32; the ninth
  // would give 64 and is cut to 60. Bounding the doublings at 16 keeps the shift in range however
  // many failures follow.
  if (tries.failures >= kFreeTries) {
    const int doublings = std::min(tries.failures - kFreeTries, 16);
    tries.nextTryMs = yrel::platform::NowMs() + std::min<uint64_t>(1000ull << doublings, kLongestWaitMs);
  }
  return false;
}

uint64_t ServicePasswordWaitMs() {
  const uint64_t now = yrel::platform::NowMs();
  // Compared before subtracting, because the unsigned difference would wrap once the time has
  // passed.
  return tries.nextTryMs > now ? tries.nextTryMs - now : 0;
}

int ServicePasswordFailures() { return tries.failures; }

void ResetServicePasswordTries() { tries = Tries{}; }

}  // namespace kqv
