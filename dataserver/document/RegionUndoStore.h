#pragma once
// CRegionUndoStore: what lay under the last paste of an image window: the
// pixels under the pasted mask, the rectangle they were taken from and the
// display positions (sample, line, plane, time) of the section they belong
// to. A paste lives here until it is undone or the store is cleared.
// A cut leaves what it cleared here with its own mask, so that the undo
// puts the pixels back (a paste's undo uses the clipboard's mask).
//
// Ownership: one per view manager. Threads: the user-interface thread.
#include "dataserver/document/RegionPixelBlock.h"

class CRegionUndoStore {
 public:
  enum Position { kX, kY, kPlane, kTime, kPositionCount };

  void Hold(RECT rect, RegionPixelBlock saved, const int positions[kPositionCount], RegionMask mask = {}) {
    m_rect = rect;
    m_saved = std::move(saved);
    m_mask = std::move(mask);
    for (int i = 0; i < kPositionCount; ++i) m_positions[i] = positions[i];
  }
  // The cut's mask; empty for a paste.
  const RegionMask& GetMask() const { return m_mask; }
  BOOL HasPaste() const { return !m_saved.Empty(); }
  const RECT& GetRect() const { return m_rect; }
  const RegionPixelBlock& GetSaved() const { return m_saved; }
  int GetPosition(int which) const { return m_positions[which]; }
  void Clear() {
    m_saved.Free();
    m_mask.Free();
    m_rect = RECT{};
  }

 private:
  RECT m_rect{};
  RegionPixelBlock m_saved;
  RegionMask m_mask;
  int m_positions[kPositionCount] = {};
};
