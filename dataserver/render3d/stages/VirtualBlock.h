#pragma once
// CVirtualBlock: the holder of one render object's copy of a code template,
// in memory committed for it. The kernels here are ordinary functions: their
// "template" is the record of operands the kernel reads (strides, table
// addresses, constants), and the copy is a committed read-write block that
// the routine patches before every call. No memory is both writable and
// executable.
//
// Owner: one render object, one routine; one thread at a time. The block is
// released with the holder; moving a holder hands its block on.
#include <cstddef>

class CVirtualBlock {
 public:
  CVirtualBlock() = default;  // empty
  ~CVirtualBlock();
  CVirtualBlock(const CVirtualBlock&) = delete;
  CVirtualBlock& operator=(const CVirtualBlock&) = delete;
  CVirtualBlock(CVirtualBlock&& other) noexcept : m_block(other.m_block) { other.m_block = nullptr; }
  CVirtualBlock& operator=(CVirtualBlock&& other) noexcept;

  // The holder's copy of [start, end): made on the first call (commits
  // end - start bytes and copies the template into them), returned unchanged
  // by later calls. Null when the memory cannot be committed; the holder
  // then stays empty and a later call tries again.
  void* GetExecutableCopy(const void* start, const void* end);
  void* GetBlock() const { return m_block; }

  // Test seam: the next `count` commits fail.
  static void RefuseNextCopies(int count);

 private:
  void* m_block = nullptr;
};

// Writes a 32- or 64-bit operand into a copy at the field's offset in the
// template record.
template <class Record, class Field, class Value>
inline void PatchOperand(void* copy, Field Record::*field, Value value) {
  static_cast<Record*>(copy)->*field = static_cast<Field>(value);
}
