#pragma once
// The service password of the automation host: kept in the program folder's
// settings file "bin\ServicePassword" as a random salt and a salted,
// stretched SHA-256 hash of its case-folded text, never as text; without the
// file the delivered password ("Kestrel") holds. Entries are compared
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
// Whether the entry is the service password; counts a failure or clears the count.
bool CheckServicePassword(const std::string& entry);
// The milliseconds the next try must still wait (0: it may be taken now).
uint64_t ServicePasswordWaitMs();
// The number of failed entries since the last accepted one.
int ServicePasswordFailures();
// Tests: failures and waits forgotten.
void ResetServicePasswordTries();

}  // namespace kqv
