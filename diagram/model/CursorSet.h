#pragma once
// CCursorSet: the process's cursors of the diagram and table windows, one
// per type (0..13; -1 is no cursor), shared by every window that shows one
// and counted per type. A type's cursor is made at its first GetCursor and
// destroyed by the ReleaseCursor that brings its count to 0; when no type
// is held any more the pictures go too.
//
// The process-wide set (ProcessCursorSet) lives as long as the library and
// is guarded by its own lock, since windows of several threads share it.
#include <memory>
#include <mutex>
#include <vector>

#include "diagram/model/CursorImage.h"
#include "diagram/model/CursorPictures.h"

class CCursorSet {
 public:
  CCursorSet() = default;
  ~CCursorSet();
  CCursorSet(const CCursorSet&) = delete;
  CCursorSet& operator=(const CCursorSet&) = delete;

  // Type -1: no cursor and S_OK; outside 0..13 E_INVALIDARG.
  HRESULT GetCursor(int type, HCURSOR* cursor);
  // Nothing for a type not held.
  void ReleaseCursor(int type);
  // For checks: how many users hold the type, and the pictures alive.
  int UseCount(int type) const;
  int ImageCount() const;

 private:
  mutable std::mutex m_lock;
  std::vector<std::unique_ptr<CCursorImage>> m_images;
  std::vector<int> m_counts;
};

CCursorSet& ProcessCursorSet();
