/*
 * Keeps two atomic counters, one for objects and one for locks; either being non-zero means in
 * use.
 */
#include "fcs/correlator/core/ServerLock.h"

#include <atomic>

namespace correlix {
namespace {
std::atomic<long> objects{0};
std::atomic<long> locks{0};
}  // namespace

void ObjectCreated() { ++objects; }
void ObjectDestroyed() { --objects; }
void LockServer(bool lock) { lock ? ++locks : --locks; }
bool ServerInUse() { return objects.load() != 0 || locks.load() != 0; }

}  // namespace correlix
