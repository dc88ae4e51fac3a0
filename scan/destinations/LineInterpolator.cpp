/*
 * Turns sparse scanned lines into full image lines. BuildTables fixes two source lines and two
 * weights for each output line, and the other methods depend on those tables, so it must succeed
 * first. PushSourceLine or SkipSourceLine then moves m_current on, CountReadyLines tells how many
 * output lines the buffered pair can serve, and InterpolateLine blends them before a later push
 * overwrites the older line. MapOutputRange and MapMaskToSourceLines use the same tables to find
 * which source lines an image area needs.
 */
#include "scan/destinations/LineInterpolator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "interfaces/dataserver/RegionMask.h"
#include "scan/parameters/RegionMask.h"

BOOL CLineInterpolator::BuildTables(int n, int z) {
  if (n < 1 || z < 1) return FALSE;
  const int m = std::max(1, n / z);
  if (!m_lower.Create(n) || !m_upper.Create(n) || !m_lowerWeight.Create(n) || !m_upperWeight.Create(n)) return FALSE;
  for (int i = 0; i < n; ++i) {
    const double pos = (i - (n - 1) * 0.5) / z + (m - 1) * 0.5;
    const double whole = std::floor(pos);
    const int j = static_cast<int>(whole);
    m_lower.GetData()[i] = std::clamp(j, 0, m - 1);
    m_upper.GetData()[i] = std::clamp(j + 1, 0, m - 1);
    m_upperWeight.GetData()[i] = pos - whole;
    m_lowerWeight.GetData()[i] = whole + 1 - pos;
  }
  m_current = -1;
  m_sourceFirst = 0;
  m_sourceCount = n;
  m_outputFirst = 0;
  m_outputCount = n;
  return TRUE;
}

BOOL CLineInterpolator::SetSourceRange(int first, int count) {
  const int n = m_upper.GetSize();
  if (first < 0 || n == 0 || first + count > m_upper.GetAt(n - 1) + 1) return FALSE;
  m_sourceFirst = first;
  m_sourceCount = count;
  // One before the range, because Advance increments before the line is stored; the first push
  // then lands on `first`.
  m_current = first - 1;
  return TRUE;
}

BOOL CLineInterpolator::SetOutputRange(int first, int count) {
  if (first < 0 || first + count > m_lower.GetSize()) return FALSE;
  m_outputFirst = first;
  m_outputCount = count;
  return TRUE;
}

BOOL CLineInterpolator::MapOutputRange(int& first, int& count) const {
  const int last = first + count - 1;
  const int size = m_lower.GetSize();
  if (first < 0 || last < 0 || first >= size || last >= size) return FALSE;
  const int lower = m_lower.GetAt(first);
  count = m_upper.GetAt(last) - lower + 1;
  first = lower;
  return TRUE;
}

void CLineInterpolator::Advance() {
  ++m_current;
  if (m_current >= m_sourceFirst + m_sourceCount) m_current = m_sourceFirst;
}

BOOL CLineInterpolator::PushSourceLine(const BYTE* line, int bytes) {
  if (!line || bytes <= 0) return FALSE;
  // Advancing first makes m_current the number of the line being stored. A null or empty line is
  // refused above without using up a number; a line that was not recorded is counted with
  // SkipSourceLine.
  Advance();
  // Neighbouring source lines differ in parity, so the new line replaces the one two back and
  // keeps its predecessor.
  CDynArray<BYTE>& buffer = (m_current & 1) ? m_oddLine : m_evenLine;
  if (buffer.GetSize() != bytes && !buffer.Create(bytes)) return FALSE;
  std::memcpy(buffer.GetData(), line, static_cast<size_t>(bytes));
  return TRUE;
}

int CLineInterpolator::CountReadyLines(int a) const {
  int ready = 0;
  for (int i = a; i >= 0 && i < m_outputFirst + m_outputCount && i < m_lower.GetSize(); ++i, ++ready) {
    if (!Buffered(m_lower.GetAt(i)) || !Buffered(m_upper.GetAt(i))) break;
  }
  return ready;
}

BOOL CLineInterpolator::InterpolateLine(BYTE* destination, int a, int maxBytes, int bits) const {
  if (!destination || a < 0 || a >= m_lower.GetSize()) return FALSE;
  const int c = m_lower.GetAt(a), d = m_upper.GetAt(a);
  if (!Buffered(c) || !Buffered(d)) return FALSE;
  const CDynArray<BYTE>& lower = BufferOf(c);
  const CDynArray<BYTE>& upper = BufferOf(d);
  const int bytes = std::min({maxBytes, lower.GetSize(), upper.GetSize()});
  // Rounding only one weight and subtracting it keeps the sum fixed. Weights 0.625 and 0.375
  // become 40960 and 24576, so samples 100 and 200 give 9011200 >> 16 = 137, the fraction being
  // dropped. Even a full 16-bit sample times 65536 still fits into 32 bits.
  if (bytes <= 0) return FALSE;
  // Weights sum to exactly 65536, so equal samples blend to themselves.
  const uint32_t wUpper = static_cast<uint32_t>(std::lround(m_upperWeight.GetAt(a) * 65536.0));
  const uint32_t wLower = 65536u - wUpper;
  const BYTE* lo = lower.GetData();
  const BYTE* up = upper.GetData();
  if (bits == 8) {
    for (int k = 0; k < bytes; ++k) destination[k] = static_cast<BYTE>((wLower * lo[k] + wUpper * up[k]) >> 16);
    return TRUE;
  }
  if (bits == 12) {
    const int words = bytes / 2;
    for (int k = 0; k < words; ++k) {
      WORD x, y;
      std::memcpy(&x, lo + 2 * k, 2);
      std::memcpy(&y, up + 2 * k, 2);
      const WORD v = static_cast<WORD>((wLower * x + wUpper * y) >> 16);
      std::memcpy(destination + 2 * k, &v, 2);
    }
    return TRUE;
  }
  return FALSE;
}

BOOL CLineInterpolator::MapMaskToSourceLines(CRegionMask& destination, const CRegionMask& source) const {
  if (source.Width() <= 0 || source.Height() <= 0 || source.IsEmpty()) {
    destination.Empty();
    return TRUE;
  }
  // The mask's own rows are image lines; the mapped range sets the height of the new mask, while
  // columns and planes stay as they are.
  int first = source.Top(), count = source.Height();
  if (!MapOutputRange(first, count)) return FALSE;
  const size_t rowWords = RegionMaskRowWords(source.Width());
  std::vector<uint32_t> words;
  try {
    words.assign(rowWords * static_cast<size_t>(count), 0u);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  const uint32_t* bits = source.Bits();
  for (int i = 0; i < source.Height(); ++i) {
    const int rows[2] = {m_lower.GetAt(source.Top() + i) - first, m_upper.GetAt(source.Top() + i) - first};
    for (int row : rows)
      for (size_t w = 0; w < rowWords; ++w) words[static_cast<size_t>(row) * rowWords + w] |= bits[i * rowWords + w];
  }
  return destination.Set(words.data(), words.size() * sizeof(uint32_t), source.Left(), first, source.Width(), count,
                         source.FirstPlane(), source.LastPlane());
}
