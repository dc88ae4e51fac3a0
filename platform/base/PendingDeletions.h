#pragma once
// Files to delete the next time the system starts (MoveFileEx with
// MOVEFILE_DELAY_UNTIL_REBOOT). There is no hook into the start of the system
// here, so the list ("pending-deletions" in the shared-object folder of
// NamedObjects.h) records the boot each file was listed in; the first
// temporary-file call of a later process deletes the files listed in an
// earlier boot that no handle holds open.
#include <string>

namespace yrel::platform {

// Lists a file (POSIX path) for deletion after the next restart; false with
// the last error set when it cannot be recorded.
bool AddPendingDeletion(const std::string& posix);

// Deletes what was listed in a boot other than currentBoot and keeps the
// rest, dropping the entries of files that are already gone.
void RunPendingDeletions(const std::string& currentBoot);

// The identity of the running boot.
std::string CurrentBootId();

// RunPendingDeletions(CurrentBootId()) once per process.
void RunPendingDeletionsOnce();

}  // namespace yrel::platform
