/*
 * Keeps a table of armed places under one lock; FailAllocations writes or erases an entry, and
 * each check of that place uses it up.
 */
#include "platform/base/AllocationFaults.h"

#include <map>
#include <mutex>
#include <string>

namespace yrel::platform {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}
struct Armed {
  int skip;
  int count;
};
std::map<std::string, Armed>& Places() {
  static std::map<std::string, Armed> places;
  return places;
}

}  // namespace

void FailAllocations(const char* site, int count, int skip) {
  std::lock_guard<std::mutex> guard(Lock());
  if (count > 0) Places()[site] = {skip > 0 ? skip : 0, count};
  else Places().erase(site);
}

void CheckAllocation(const char* site) {
  {
    std::lock_guard<std::mutex> guard(Lock());
    auto place = Places().find(site);
    if (place == Places().end()) return;
    if (place->second.skip > 0) {
      --place->second.skip;
      return;
    }
    // With skip 1 and count 2, the first check passes, the next two throw, and the second of those
    // erases the entry.
    if (--place->second.count == 0) Places().erase(place);
  }
  throw std::bad_alloc();
}

}  // namespace yrel::platform
