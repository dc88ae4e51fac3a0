/*
 * Manages counted text blocks through the character pointer alone, stepping back to the header in
 * front of it; sharing and releasing both skip the static empty record.
 */
#include "dataserver/foundation/TextRecord.h"

#include <atomic>
#include <cstdlib>

namespace darvo::text {
namespace {

struct EmptyRecord {
  RecordHeader header{0, 0, 0};
  char text[4] = {};
};
EmptyRecord g_empty;

std::atomic_ref<int32_t> Count(const char* text) { return std::atomic_ref<int32_t>(HeaderOf(text)->refs); }

}  // namespace

char* EmptyText() { return g_empty.text; }

char* AllocateRecord(int length, int capacity) {
  if (length <= 0 && capacity <= 0) return EmptyText();
  // Length 5 with capacity 0 is raised to capacity 5, so the terminator at text[5] stays inside
  // the block.
  if (capacity < length) capacity = length;
  void* block = std::malloc(sizeof(RecordHeader) + static_cast<size_t>(capacity) + 1);
  if (!block) return nullptr;
  auto* header = static_cast<RecordHeader*>(block);
  header->refs = 1;
  header->length = length;
  header->capacity = capacity;
  char* text = reinterpret_cast<char*>(header + 1);
  text[length] = '\0';
  return text;
}

void ShareRecord(const char* text) {
  if (text != EmptyText()) Count(text).fetch_add(1);
}

void ReleaseRecord(const char* text) {
  if (text == EmptyText()) return;
  // fetch_sub returns the count before the decrement, so 1 means the last holder left.
  if (Count(text).fetch_sub(1) - 1 <= 0) std::free(HeaderOf(text));
}

}  // namespace darvo::text
