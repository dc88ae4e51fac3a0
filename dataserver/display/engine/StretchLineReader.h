#pragma once
// Reads lines of one channel along an axis of the section for the stretch
// renderers: `count` samples from `first` along the line's axis, at one
// index of the crossing axis, the two other axes at the section position.
// Pairs may be averaged along the line (samples 2k, 2k + 1 from 2 first) or
// across it (crossing indices 2i and 2i + 1). Each slot keeps the last two
// lines it read, so a run of output rows fetches every source line once.
// Lines across the samples of data in memory are read a tile of columns at
// a time (one pass over each source line for kTileColumns columns) rather
// than one scattered sample a line.
// Owns its scratch rows; used under the store's lock by one renderer call.
#include <vector>

#include "dataserver/image/ImageMemoryManager.h"

class CStretchLineReader {
 public:
  enum Pairing { kNoPairs, kPairsAlong, kPairsAcross };
  // Axes 0 X, 1 Y, 2 Z, 3 T; position x, y, z, t.
  CStretchLineReader(ImageWord* root, int lineAxis, int crossAxis, const int position[4], int first, int count,
                     Pairing pairing, int slots);
  ~CStretchLineReader();
  CStretchLineReader(const CStretchLineReader&) = delete;
  CStretchLineReader& operator=(const CStretchLineReader&) = delete;

  bool Ready() const { return m_ready; }
  // The line at crossing index `index` of the slot's channel; null when a
  // swapped line cannot be mapped. The line at `keep` stays in the slot.
  const void* Line(int slot, int channel, int type, int index, int keep = -1);
  // The store's own samples of the line at `index` where they lie in memory
  // along X unpaired (no copy; valid under the store's lock), else null.
  const void* InPlace(int channel, int type, int index) const;

 private:
  static constexpr int kTileColumns = 64;
  bool Read(void* out, int channel, int type, int cross, int first, int count, bool pairsAlong);

  ImageWord* m_root;
  int m_lineAxis, m_crossAxis;
  int m_position[4];
  int m_first, m_count;
  Pairing m_pairing;
  bool m_ready = true;
  struct Slot {
    void* buffer[2] = {};
    int index[2] = {-1, -1};
    void* tile = nullptr;  // kTileColumns lines of m_count samples
    int tileStart = 0, tileEnd = 0;
    const BYTE** sources = nullptr;  // the m_count source lines, found at the first fill
    int samples = 0;                 // the shortest source line's samples
    bool tileless = false;  // the channel's data is swapped
  };
  // Fills the slot's tile with the columns from `start`; false when a line is swapped.
  bool FillTile(Slot& s, int channel, int type, int start);
  std::vector<Slot> m_slots;
  void* m_spare = nullptr;
  bool m_tiles = false;
};
