/*
 * Builds a channel table in which one extra channel reads an 8-bit plane, while the existing
 * channels keep pointing at their original subtrees. Build sizes one block for all pointer arrays,
 * carves them out with NewArray and links them from the channel level down to the lines. Identical
 * subtrees are shared between positions instead of being repeated. The table holds raw pointers
 * into the plane and into this object, so both must outlive its use.
 */
#include "dataserver/display/engine/AppendedPlaneChannel.h"

#include <algorithm>
#include <new>

#include "dataserver/display/RowBuffer.h"

using M = CImageMemoryManager;

// Takes the next piece of m_words and returns the address just past its header, which is what
// parent entries store. There is no bounds check: Build must have reserved enough, and m_words
// must not grow afterwards, since that would invalidate the pointers handed out.
ImageWord* CAppendedPlaneChannel::NewArray(ImageWord first, ImageWord count, ImageWord next) {
  ImageWord* header = m_words.data() + m_used;
  header[0] = first, header[1] = count, header[2] = next, header[3] = 0, header[4] = 0;
  m_used += M::kHeaderWords + count;
  return header + M::kHeaderWords;
}

CAppendedPlaneChannel::Result CAppendedPlaneChannel::Build(ImageWord* root, const CRowBuffer& plane,
                                                           const CImageGeometry& g, int pair, int line) {
  // Axis varying with the section's rows (or columns for the transposed pairs): 1 Y, 2 Z, 3 T.
  int axis = 0;
  bool transposed = false;
  switch (pair) {
    case 0: axis = 1; break;
    case 1: axis = 2; break;
    case 2: axis = 3; break;
    case 3: axis = 1, transposed = true; break;
    case 6: axis = 2, transposed = true; break;
    case 9: axis = 3, transposed = true; break;
    default: return kUnsupportedPair;
  }
  const size_t C = g.m_nChannels, T = g.m_nTimePoints, Z = g.m_nPlanes, L = g.m_nLines, X = g.m_nSamples;
  const size_t K = axis == 1 ? L : axis == 2 ? Z : T;  // lines taken from the plane
  // A transposed plane holds X along its rows, so the two size requirements change places.
  if (static_cast<size_t>(plane.GetColumns()) < (transposed ? K : X) ||
      static_cast<size_t>(plane.GetRows()) < (transposed ? X : K))
    return kUnsupportedPair;
  const size_t H = M::kHeaderWords;
  // Upper bound over the three axes: the root, the time table, up to T plane tables and up to
  // max(T, Z) line tables. The T axis needs T of both; the Z axis needs one plane table and Z line
  // tables.
  const size_t words = (H + C + 1) + (H + T) + T * (H + Z) + std::max(T, Z) * (H + L);
  try {
    m_words.assign(words, 0);
    m_lines.assign(transposed ? K * X + X : X, 0);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  m_used = 0;
  // With K = 3 and X = 4 the transposed lines take bytes 0 to 11 and the zero line starts at 12;
  // untransposed, the zero line is the whole buffer.
  BYTE* zeros = m_lines.data() + (transposed ? K * X : 0);
  // Line k of the plane as the new channel sees it.
  auto lineOf = [&](size_t k) -> ImageWord {
    if (!transposed) return reinterpret_cast<ImageWord>(plane.GetRow(static_cast<int>(k)));
    BYTE* out = m_lines.data() + k * X;
    return reinterpret_cast<ImageWord>(out);
  };
  if (transposed)
    for (size_t x = 0; x < X; ++x) {
      const BYTE* row = plane.GetRow(static_cast<int>(x));
      for (size_t k = 0; k < K; ++k) m_lines[k * X + x] = row[k];
    }
  // A line array whose entry `at` is `entry` and every other line reads zeros.
  auto lineArray = [&](size_t at, ImageWord entry) {
    ImageWord* lines = NewArray(M::kLeafFlag, L, X);
    for (size_t y = 0; y < L; ++y) lines[y] = y == at ? entry : reinterpret_cast<ImageWord>(zeros);
    return lines;
  };
  m_root = NewArray(0, C + 1, T);
  for (size_t c = 0; c < C; ++c) m_root[c] = root[c];
  ImageWord* times = NewArray(0, T, Z);
  m_root[C] = reinterpret_cast<ImageWord>(times);
  // Along Y the section covers every line, so all planes and times share one line table and the
  // hot-spot line is not used.
  if (axis == 1) {
    ImageWord* lines = NewArray(M::kLeafFlag, L, X);
    for (size_t y = 0; y < L; ++y) lines[y] = lineOf(y);
    ImageWord* planes = NewArray(0, Z, L);
    for (size_t z = 0; z < Z; ++z) planes[z] = reinterpret_cast<ImageWord>(lines);
    for (size_t t = 0; t < T; ++t) times[t] = reinterpret_cast<ImageWord>(planes);
  } else if (axis == 2) {
    ImageWord* planes = NewArray(0, Z, L);
    for (size_t z = 0; z < Z; ++z) planes[z] = reinterpret_cast<ImageWord>(lineArray(line, lineOf(z)));
    for (size_t t = 0; t < T; ++t) times[t] = reinterpret_cast<ImageWord>(planes);
  } else {
    // Here the plane's line depends on the time point, so each time needs its own line table,
    // shared by all its Z planes.
    for (size_t t = 0; t < T; ++t) {
      ImageWord* lines = lineArray(line, lineOf(t));
      ImageWord* planes = NewArray(0, Z, L);
      for (size_t z = 0; z < Z; ++z) planes[z] = reinterpret_cast<ImageWord>(lines);
      times[t] = reinterpret_cast<ImageWord>(planes);
    }
  }
  return kBuilt;
}
