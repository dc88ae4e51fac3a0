#pragma once
// The text record behind the byte strings (CSafeString, CSmallString): one
// block from the C heap holding a reference count, a length and a capacity
// (signed 32-bit each) directly in front of capacity + 1 characters. A string
// points at the characters. One static empty record is shared by every empty
// string; it is never counted, written or freed.
//
// Threads: only the count changes atomically, so strings that share a record
// may live on different threads.
#include <cstdint>

namespace darvo::text {

struct RecordHeader {
  int32_t refs;
  int32_t length;
  int32_t capacity;
};

char* EmptyText();
inline RecordHeader* HeaderOf(const char* text) {
  return reinterpret_cast<RecordHeader*>(const_cast<char*>(text)) - 1;
}

// A new record with count 1, the given length and capacity and a NUL at the
// length; the characters are the caller's to fill. Length and capacity 0 give
// the empty record. Null when the heap is exhausted.
char* AllocateRecord(int length, int capacity);
// One more holder of the record (nothing for the empty record).
void ShareRecord(const char* text);
// One holder fewer; the block is freed when none is left.
void ReleaseRecord(const char* text);

}  // namespace darvo::text
