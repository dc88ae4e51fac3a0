#pragma once
// Whole-file replacement: the bytes go to a file beside the target, which is
// renamed over the target only when every byte was written, so a failure
// leaves the previous file as it was and nothing behind. The new file keeps
// the old one's permission bits (a new target gets those the umask leaves),
// whatever mode its writer made the temporary with.
#include <cstddef>
#include <string>

namespace yrel::platform {

// posixPath is a file-system path (already through the path layer).
bool WriteFileAtomically(const std::string& posixPath, const void* data, size_t size);
inline bool WriteFileAtomically(const std::string& posixPath, const std::string& bytes) {
  return WriteFileAtomically(posixPath, bytes.data(), bytes.size());
}

// Whether the target can be opened for reading and writing, made when it
// does not exist (and removed again, so that nothing is left behind); false
// with errno set when it cannot. Tells a target that cannot be opened from
// one whose bytes cannot be written.
bool CanOpenForReplacement(const std::string& posixPath);

// Renames a fully written temporary (beside the target) over the target,
// giving it the target's permission bits first; false (errno set) when the
// rename fails, the temporary then left to the caller.
bool CommitReplacement(const std::string& temporary, const std::string& posixPath);

}  // namespace yrel::platform
