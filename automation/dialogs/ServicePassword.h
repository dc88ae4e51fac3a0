#pragma once
// The service password of the automation host: kept in the program folder's
// settings file "bin\ServicePassword" as a random salt and a salted,
// stretched SHA-256 hash of its case-folded text, never as text; without the
// file the delivered password ("Kestrel") holds; a file that cannot be read
// or is not one the writer wrote accepts no entry and names its fault. Entries are compared
// without regard to letter case (multi-byte characters too), whole, in time
// that does not depend on the text. After three failed entries each further
// try waits longer, on the platform clock: 1 s, 2 s, 4 s, ... at most 60 s;
// an accepted entry clears the count.
//
// Free functions over process-wide state; the host's main thread.
#include <cstdint>
#include <string>

namespace kqv {

// Stores a new service password (a new salt); false when the file cannot be written.
bool SetServicePassword(const std::string& text);
// Whether the entry is the service password; counts a failure or clears the
// count. A bad settings file accepts nothing and counts nothing.
bool CheckServicePassword(const std::string& entry);
// Why the last check could not read the settings file (empty: it could).
const std::string& ServicePasswordFileError();
// The salt and hash of a settings file's text: 32 and 64 lower-case hex
// digits, one space apart, and an optional line end. False with the reason,
// salt and hash emptied, for anything else.
bool ParseServicePasswordFile(const std::string& text, std::string* salt, std::string* hash, std::string* error);
// The milliseconds the next try must still wait (0: it may be taken now).
uint64_t ServicePasswordWaitMs();
// The number of failed entries since the last accepted one.
int ServicePasswordFailures();
// Tests: failures and waits forgotten.
void ResetServicePasswordTries();

}  // namespace kqv
