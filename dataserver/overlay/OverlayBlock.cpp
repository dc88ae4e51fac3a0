// The overlay's stored block and the defaults it carries.
#include <cstdlib>
#include <cstring>
#include <new>

#include "dataserver/overlay/OverlayBytes.h"
#include "dataserver/overlay/OverlayRecord.h"
#include "dataserver/overlay/VectorOverlay.h"

using namespace overlay_bytes;
using Hold = std::lock_guard<std::recursive_mutex>;

namespace {
constexpr size_t kBlockHeader = 196;  // records start here
constexpr size_t kBlockOverhead = 200;  // the header and the closing 0
constexpr size_t kOptionsOffset = 156;
constexpr size_t kFontOffset = 40;
static_assert(kFontOffset + overlay_record::kFontSize == kOptionsOffset, "the option bytes follow the font");
}  // namespace

int CVectorOverlay::AddText(const OverlayPoint* point, int fontHeight, const char* text) {
  if (!point) return -1;
  Hold hold(m_lock);
  const int index = AddElement(kOverlayText, point, 1);
  if (index < 0) return -1;
  COverlayElement& e = m_elements[static_cast<size_t>(index)];
  e.font = m_font;
  if (fontHeight > 0) e.font.height = fontHeight;
  e.text = text ? text : "";
  return index;
}

void CVectorOverlay::SetTextFont(const OverlayFont& font) {
  Hold hold(m_lock);
  m_font = font;
  const int current = m_edit.selected;
  if (m_mode == kOverlaySelect && current >= 0 && static_cast<size_t>(current) < m_elements.size() &&
      m_elements[static_cast<size_t>(current)].type == kOverlayText) {
    COverlayElement& e = m_elements[static_cast<size_t>(current)];
    MarkChanged(e);
    e.font = font;
    MarkChanged(e);
    m_edit.modified = true;
  }
}
OverlayFont CVectorOverlay::GetTextFont() const {
  Hold hold(m_lock);
  return m_font;
}
void CVectorOverlay::SetOverlayEnabled(BOOL on) {
  Hold hold(m_lock);
  m_enabled = on != FALSE;
}
BOOL CVectorOverlay::IsOverlayEnabled() const {
  Hold hold(m_lock);
  return m_enabled;
}
void CVectorOverlay::SetMeasureMode(BOOL on) {
  Hold hold(m_lock);
  m_measureMode = on != FALSE;
}
BOOL CVectorOverlay::GetMeasureMode() const {
  Hold hold(m_lock);
  return m_measureMode;
}
void CVectorOverlay::SetSelectionTolerance(int pixels) {
  Hold hold(m_lock);
  m_tolerance = pixels;
}
int CVectorOverlay::GetSelectionTolerance() const {
  Hold hold(m_lock);
  return m_tolerance;
}
void CVectorOverlay::SetKnotHandleSize(int halfSize) {
  Hold hold(m_lock);
  m_handleHalfSize = halfSize;
}
int CVectorOverlay::GetKnotHandleSize() const {
  Hold hold(m_lock);
  return m_handleHalfSize;
}
void CVectorOverlay::SetGroupMeasureOptions(int group, int bits) {
  if (group < 0 || group >= kMeasureGroups) return;
  Hold hold(m_lock);
  m_groupOptions[group] = bits;
}
int CVectorOverlay::GetGroupMeasureOptions(int group) const {
  if (group < 0 || group >= kMeasureGroups) return 0;
  Hold hold(m_lock);
  return m_groupOptions[group];
}

int CVectorOverlay::GetSaveSize() const {
  Hold hold(m_lock);
  if (m_elements.empty()) return 0;
  size_t total = kBlockOverhead;
  for (const COverlayElement& e : m_elements) total += overlay_record::RecordSize(e);
  return total > static_cast<size_t>(INT_MAX) ? 0 : static_cast<int>(total);
}

BOOL CVectorOverlay::SaveToMemory(BYTE* buffer, size_t size) const {
  Hold hold(m_lock);
  const int need = GetSaveSize();
  if (need == 0 || !buffer || size < 12 || size < static_cast<size_t>(need)) return FALSE;
  for (const COverlayElement& e : m_elements)
    if (overlay_record::RecordSize(e) == 0) return FALSE;  // a kind without stored form
  std::memset(buffer, 0, kBlockHeader);
  PutInt(buffer + 0, static_cast<int>(m_elements.size()));
  PutInt(buffer + 4, need);
  PutInt(buffer + 8, m_lineWidth);
  PutInt(buffer + 12, m_measureMode ? 1 : 0);
  PutInt(buffer + 24, m_colour);
  PutInt(buffer + 28, m_enabled ? 1 : 0);
  PutInt(buffer + 32, m_handleHalfSize);
  PutInt(buffer + 36, m_tolerance);
  if (!overlay_record::WriteFont(m_font, buffer + kFontOffset)) return FALSE;
  for (int g = 0; g < kMeasureGroups; ++g) buffer[kOptionsOffset + g] = static_cast<BYTE>(m_groupOptions[g] & 0xFF);
  size_t at = kBlockHeader;
  for (const COverlayElement& e : m_elements) {
    const size_t bytes = overlay_record::RecordSize(e);
    if (!overlay_record::Write(e, buffer + at, static_cast<size_t>(need) - 4 - at)) return FALSE;
    at += bytes;
  }
  PutInt(buffer + at, 0);
  return TRUE;
}

BYTE* CVectorOverlay::SaveToBuffer(int& size) const {
  Hold hold(m_lock);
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
  std::string why;
  auto fail = [&](std::string text) {
    if (error) *error = "The overlay block is refused: " + text + ".";
    return FALSE;
  };
  Hold hold(m_lock);
  if (!block || size < kBlockOverhead)
    return fail("it holds " + std::to_string(block ? size : 0) + " bytes, fewer than its 200-byte frame");
  const int count = GetInt(block + 0);
  const int total = GetInt(block + 4);
  if (count < 0) return fail("its element count is negative");
  if (total < static_cast<int>(kBlockOverhead)) return fail("its stated size is below 200 bytes");
  if (static_cast<size_t>(total) > size)
    return fail("it is truncated: " + std::to_string(total) + " bytes stated, " + std::to_string(size) + " present");
  OverlayFont font;
  if (!overlay_record::ReadFont(block + kFontOffset, font)) return fail("its text font has no face name");
  m_measureMode = GetInt(block + 12) != 0;
  m_colour = GetInt(block + 24);
  m_enabled = GetInt(block + 28) != 0;
  m_handleHalfSize = GetInt(block + 32);
  m_tolerance = GetInt(block + 36);
  m_font = font;
  for (int g = 0; g < kMeasureGroups; ++g) m_groupOptions[g] = block[kOptionsOffset + g];
  RemoveAllElements();
  const BYTE* record = block + kBlockHeader;
  size_t remaining = static_cast<size_t>(total) - kBlockHeader;
  for (int i = 0; i < count; ++i) {
    const std::string which = "record " + std::to_string(i + 1) + " of " + std::to_string(count);
    if (remaining < 8) return fail(which + " lies past the block's end");
    const int stored = GetInt(record + 4);
    if (stored < 8 || static_cast<size_t>(stored) > remaining)
      return fail(which + " states " + std::to_string(stored) + " bytes where " + std::to_string(remaining) +
                  " remain");
    const int tag = GetInt(record);
    if (tag < overlay_record::kFirstTag || tag > overlay_record::kLastTag)
      return fail(which + " has the unknown tag " + std::to_string(tag));
    COverlayElement e;
    if (!overlay_record::Read(record, static_cast<size_t>(stored), sx, sy, e, why)) return fail(which + ": " + why);
    try {
      m_elements.push_back(std::move(e));
    } catch (const std::bad_alloc&) {
      return fail("memory ran out");
    }
    if (m_numbers) Renumber();
    record += stored;
    remaining -= static_cast<size_t>(stored);
  }
  return TRUE;
}
