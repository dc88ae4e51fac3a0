#pragma once
// The access code that guards the save of the delivery state: kept in the
// tool's machine settings as a random salt and a salted, stretched SHA-256
// hash, never as text. Without a stored code every code is refused.
#include <string>

namespace yrel::setarn {

constexpr const char* kSettingsKey = "SOFTWARE\\Gorm Kvist Pelm GmbH\\Setarn";

// Stores a new salt and the hash of code; false when the settings cannot be written.
bool SetAccessCode(const std::string& code);
// True when code is the stored access code, compared exactly.
bool CheckAccessCode(const std::string& code);
// True when an access code is stored.
bool HasAccessCode();

}  // namespace yrel::setarn
