// The overlay's stored block: a 196-byte header with the defaults, one
// record per element in list order and a closing 4-byte 0.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "dataserver/overlay/OverlayBytes.h"
#include "dataserver/overlay/OverlayElementFactory.h"
#include "dataserver/overlay/OverlayRecord.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"

using namespace overlay_bytes;

namespace {
constexpr size_t kBlockHeader = 196;    // records start here
constexpr size_t kBlockOverhead = 200;  // the header and the closing 0
constexpr size_t kFontOffset = 40;
constexpr size_t kOptionsOffset = 156;
constexpr size_t kParametersOffset = 168;  // the elements' parameters: a double and two integers
static_assert(kFontOffset + overlay_record::kFontSize == kOptionsOffset, "the option bytes follow the font");
}  // namespace

int CVectorOverlay::GetSaveSize() const {
  Hold hold(*this);
  if (m_elements.empty()) return 0;
  long long total = kBlockOverhead;
  for (const COverlayElement* e : m_elements) total += e->GetRecordSize();
  return total > 0x7FFFFFFF ? 0 : static_cast<int>(total);
}

BOOL CVectorOverlay::SaveToMemory(BYTE* buffer, size_t size) const {
  Hold hold(*this);
  const int need = GetSaveSize();
  if (need == 0 || size < 12 || !buffer || size < static_cast<size_t>(need)) return FALSE;
  std::memset(buffer, 0, kBlockHeader);
  PutInt(buffer + 0, static_cast<int>(m_elements.size()));
  PutInt(buffer + 4, need);
  PutInt(buffer + 8, m_defaultLineWidth);
  PutInt(buffer + 12, m_defaultMeasureMode ? 1 : 0);
  PutInt(buffer + 24, static_cast<int32_t>(m_defaultColour));
  PutInt(buffer + 28, m_enabled ? 1 : 0);
  PutInt(buffer + 32, m_knotHandleHalfSize);
  PutInt(buffer + 36, m_selectionTolerance);
  overlay_record::WriteFont(m_defaultTextFont, buffer + kFontOffset);
  for (int g = 0; g < kMeasureGroups; ++g) buffer[kOptionsOffset + g] = static_cast<BYTE>(m_measureOptions[g] & 0xFF);
  PutDouble(buffer + kParametersOffset, m_parameters.value);
  PutInt(buffer + kParametersOffset + 8, m_parameters.first);
  PutInt(buffer + kParametersOffset + 12, m_parameters.second);
  size_t at = kBlockHeader;
  for (const COverlayElement* e : m_elements) {
    const int room = need - static_cast<int>(kBlockOverhead) - static_cast<int>(at - kBlockHeader);
    if (!e->Serialize(buffer + at, room)) return FALSE;
    at += static_cast<size_t>(e->GetRecordSize());
  }
  PutInt(buffer + at, 0);
  return TRUE;
}

BYTE* CVectorOverlay::SaveToBuffer(int& size) const {
  Hold hold(*this);
  const int need = GetSaveSize();
  if (need == 0) {
    size = m_elements.empty() ? -1 : 0;
    return nullptr;
  }
  auto* block = static_cast<BYTE*>(std::malloc(static_cast<size_t>(need)));
  if (!block || !SaveToMemory(block, static_cast<size_t>(need))) {
    std::free(block);
    size = 0;
    return nullptr;
  }
  size = need;
  return block;
}

BOOL CVectorOverlay::LoadFromBuffer(const BYTE* block, size_t size, double sx, double sy, std::string* error) {
  Hold hold(*this);
  return LoadFromMemory(block, size, sx, sy, error);
}

BOOL CVectorOverlay::LoadFromMemory(const BYTE* block, size_t size, double sx, double sy, std::string* error) {
  auto fail = [&](const std::string& text) {
    if (error) *error = "The overlay block is refused: " + text + ".";
    return FALSE;
  };
  Hold hold(*this);
  if (!block || size < kBlockOverhead)
    return fail("it holds " + std::to_string(block ? size : 0) + " bytes, fewer than its 200-byte frame");
  const int count = GetInt(block + 0);
  const int total = GetInt(block + 4);
  if (count < 0) return fail("its element count is negative");
  if (total < static_cast<int>(kBlockOverhead)) return fail("its stated size is below 200 bytes");
  LOGFONTA font = m_defaultTextFont;
  if (!overlay_record::ReadFont(block + kFontOffset, &font)) return fail("its text font has no face name");
  m_defaultMeasureMode = GetInt(block + 12) != 0;
  m_defaultColour = static_cast<COLORREF>(GetInt(block + 24));
  m_enabled = GetInt(block + 28) != 0 ? 1 : 0;
  m_knotHandleHalfSize = GetInt(block + 32);
  m_selectionTolerance = GetInt(block + 36);
  m_defaultTextFont = font;
  for (int g = 0; g < kMeasureGroups; ++g) m_measureOptions[g] = block[kOptionsOffset + g];
  const int stored = GetInt(block + 8);
  m_redrawMargin = std::max(std::max(m_defaultLineWidth, stored), 1);
  m_parameters = OverlayElementParameters{GetDouble(block + kParametersOffset), GetInt(block + kParametersOffset + 8),
                                          GetInt(block + kParametersOffset + 12)};
  if (m_parameters.value != m_parameters.value) m_parameters.value = 0;
  if (static_cast<size_t>(total) > size)
    return fail("it is truncated: " + std::to_string(total) + " bytes stated, " + std::to_string(size) + " present");
  RemoveAllElements();
  const BYTE* record = block + kBlockHeader;
  size_t remaining = static_cast<size_t>(total) - kBlockHeader;
  OverlayPoint scale{1, 1};
  if (m_mapping) {
    const OverlayPoint a = MapToImage(m_mapping.get(), {0, 0}), b = MapToImage(m_mapping.get(), {1, 1});
    scale = OverlayPoint{std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
  for (int i = 0; i < count; ++i) {
    const std::string which = "record " + std::to_string(i + 1) + " of " + std::to_string(count);
    if (remaining < 8) return fail(which + " lies past the block's end");
    const int bytes = GetInt(record + 4);
    if (bytes < 8 || static_cast<size_t>(bytes) > remaining)
      return fail(which + " states " + std::to_string(bytes) + " bytes where " + std::to_string(remaining) + " remain");
    const int tag = GetInt(record);
    const int type = tag >= overlay_record::kFirstTag && tag <= overlay_record::kLastTag ? OverlayTypeOfRecordTag(tag) : 0;
    if (type == 0) return fail(which + " has the unknown tag " + std::to_string(tag));
    COverlayElement* e = CreateOverlayElement(type);
    if (!e) return fail("memory ran out");
    // Old records (tags 1 to 12) are shorter than the current form of their kind.
    if (tag >= 13 && e->GetRecordSize() > bytes) {
      delete e;
      return fail(which + ": the record is shorter than its kind's record");
    }
    if (!e->Deserialize(record, bytes, sx, sy)) {
      const std::string why = e->GetReadFault() ? e->GetReadFault() : "its kind refuses it";
      delete e;
      return fail(which + ": " + why);
    }
    e->SetMeasureFlags(e->GetMeasureFlags());
    // A palette keeps the table of its record unless the overlay has one of its own.
    if (m_palette) HandPalette(e);
    e->SetParameters(m_parameters);
    e->SetScreenScale(scale.x, scale.y);
    UniteUpdateRect(e, FALSE);
    try {
      m_elements.push_back(e);
    } catch (const std::bad_alloc&) {
      delete e;
      return fail("memory ran out");
    }
    Invalidate();
    if (m_showNumbers) Renumber();
    record += bytes;
    remaining -= static_cast<size_t>(bytes);
  }
  return TRUE;
}

BOOL CVectorOverlay::CopyFrom(const CVectorOverlay* other) {
  int size = -1;
  BYTE* block = other ? other->SaveToBuffer(size) : nullptr;
  if (!block) {
    RemoveAllElements();
    return TRUE;
  }
  const BOOL loaded = LoadFromBuffer(block, static_cast<size_t>(size), 1.0, 1.0);
  std::free(block);
  return loaded;
}
