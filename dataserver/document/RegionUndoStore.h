#pragma once
// CRegionUndoStore: what lay under the last paste of an image window: the
// pixels under the pasted mask, the rectangle they were taken from and the
// display positions (sample, line, plane, time) of the section they belong
// to. A paste lives here until it is undone or the store is cleared.
//
// Ownership: one per view manager. Threads: the user-interface thread.
#include "dataserver/document/RegionPixelBlock.h"

class CRegionUndoStore {
 public:
  enum Position { kX, kY, kPlane, kTime, kPositionCount };

  void Hold(RECT rect, RegionPixelBlock saved, const int positions[kPositionCount]) {
    m_rect = rect;
    m_saved = std::move(saved);
    for (int i = 0; i < kPositionCount; ++i) m_positions[i] = positions[i];
  }
  BOOL HasPaste() const { return !m_saved.Empty(); }
  const RECT& GetRect() const { return m_rect; }
  const RegionPixelBlock& GetSaved() const { return m_saved; }
  int GetPosition(int which) const { return m_positions[which]; }
  void Clear() {
    m_saved.Free();
    m_rect = RECT{};
  }

 private:
  RECT m_rect{};
  RegionPixelBlock m_saved;
  int m_positions[kPositionCount] = {};
};
