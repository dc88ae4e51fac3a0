#include "uiroot/framework/ContainerMemory.h"

#include <cstdlib>

namespace frontis {

namespace {

// Main-thread state, as the containers' owners are.
int g_skip = 0;
int g_failures = 0;

bool FailThisOne() {
  if (g_failures <= 0) return false;
  if (g_skip > 0) {
    --g_skip;
    return false;
  }
  --g_failures;
  return true;
}

}  // namespace

void* CContainerMemory::Allocate(size_t bytes) { return FailThisOne() ? nullptr : std::malloc(bytes ? bytes : 1); }

void* CContainerMemory::Reallocate(void* block, size_t bytes) {
  return FailThisOne() ? nullptr : std::realloc(block, bytes ? bytes : 1);
}

void CContainerMemory::Free(void* block) { std::free(block); }

void CContainerMemory::FailNextAllocations(int count, int skip) {
  g_failures = count;
  g_skip = skip;
}

}  // namespace frontis
