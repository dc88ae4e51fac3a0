#pragma once
// CFcsDiagramFlag: one 0/1 flag of the diagram panes' profile section as a
// pane reads it at each rebuild. The pane keeps the value it read and reads
// the profile again only after a flag of the section was written through
// Write, by this pane or any other: each such write counts up one number
// that all panes share. A rebuild of a running measurement comes many times
// a second and the profile read is a registry query.
//
// A flag written by other means (another program, a direct profile write)
// is seen by panes made after it and by all panes after the next Write.
//
// Threads: the main thread.
#include "platform/base/WinTypes.h"

class CFcsDiagramFlag {
 public:
  static constexpr const char* kSection = "FcsDiagramFlags";

  CFcsDiagramFlag(const char* key, long defaultValue) : m_key(key), m_default(defaultValue) {}

  // The stored flag clamped to 0 or 1 (missing or not a number: the
  // default), read again when a flag was written since the last read.
  long Get();
  const char* GetKey() const { return m_key; }

  // Stores the flag under the key of the section; later reads of every
  // pane's flags go to the profile again.
  static BOOL Write(const char* key, long value);

 private:
  const char* m_key;
  long m_default;
  long m_value = 0;
  bool m_read = false;
  unsigned m_writesSeen = 0;
};
