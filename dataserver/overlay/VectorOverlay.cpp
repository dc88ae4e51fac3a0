#include "dataserver/overlay/VectorOverlay.h"

#include <algorithm>
#include <cstdlib>

#include "interfaces/dataserver/RegionMask.h"
#include <new>

using Hold = std::lock_guard<std::recursive_mutex>;

CVectorOverlay::CVectorOverlay() = default;

void CVectorOverlay::SetColor(int colour, BOOL bAll) {
  Hold hold(m_lock);
  m_colour = colour;
  // The selected element takes the colour too.
  for (size_t i = 0; i < m_elements.size(); ++i)
    if (bAll || static_cast<int>(i) == m_edit.selected) {
      m_elements[i].colour = colour;
      MarkChanged(m_elements[i]);
      m_edit.modified = true;
    }
}

void CVectorOverlay::SetLineWidth(int width, BOOL bAll) {
  Hold hold(m_lock);
  m_lineWidth = width;
  // The selected element takes the width too (grown area before and after).
  for (size_t i = 0; i < m_elements.size(); ++i)
    if (bAll || static_cast<int>(i) == m_edit.selected) {
      MarkChanged(m_elements[i]);
      m_elements[i].lineWidth = width;
      MarkChanged(m_elements[i]);
      m_edit.modified = true;
    }
}

void CVectorOverlay::SetLabelFontSize(int size, BOOL bAll) {
  Hold hold(m_lock);
  m_labelFontSize = size;
  if (bAll)
    for (COverlayElement& e : m_elements) e.labelFontSize = size;
}

void CVectorOverlay::SetElementValue(double value) {
  Hold hold(m_lock);
  m_value = value;
  if (COverlayElement* current = m_mode == kOverlaySelect ? ElementAt(GetCurrentElementIndex()) : nullptr)
    current->value = value;
}

void CVectorOverlay::SetTypeValue(int type, double value, BOOL bAll) {
  if (type < 0 || type >= kOverlayTypeCount) return;
  Hold hold(m_lock);
  m_typeValues[type] = value;
  if (bAll)
    for (COverlayElement& e : m_elements)
      if (e.type == type) e.value = value;
}

void CVectorOverlay::ShowElementNumbers(BOOL bShow) {
  Hold hold(m_lock);
  m_numbers = bShow != FALSE;
  Renumber();
}

void CVectorOverlay::Renumber() {
  for (size_t i = 0; i < m_elements.size(); ++i) m_elements[i].number = m_numbers ? static_cast<int>(i + 1) : 0;
}

int CVectorOverlay::GetColor() const {
  Hold hold(m_lock);
  return m_colour;
}
int CVectorOverlay::GetLineWidth() const {
  Hold hold(m_lock);
  return m_lineWidth;
}
int CVectorOverlay::GetLabelFontSize() const {
  Hold hold(m_lock);
  return m_labelFontSize;
}
double CVectorOverlay::GetElementValue() const {
  Hold hold(m_lock);
  return m_value;
}
double CVectorOverlay::GetTypeValue(int type) const {
  Hold hold(m_lock);
  return type >= 0 && type < kOverlayTypeCount ? m_typeValues[type] : 0.0;
}
BOOL CVectorOverlay::AreElementNumbersShown() const {
  Hold hold(m_lock);
  return m_numbers;
}

int CVectorOverlay::AddElement(int type, const OverlayPoint* knots, int count) {
  // The flood fill is a mode of the ink mask; it makes no element.
  if (type < kOverlayClosedPolyLine || type >= kOverlayTypeCount || type == kOverlayFloodFill || count <= 0 || !knots)
    return -1;
  Hold hold(m_lock);
  COverlayElement e;
  e.type = type;
  e.colour = m_colour;
  e.lineWidth = m_lineWidth;
  e.labelFontSize = m_labelFontSize;
  e.value = m_typeValues[type] != 0.0 ? m_typeValues[type] : m_value;
  e.parameters = m_parameters;
  try {
    e.knots.assign(knots, knots + count);
    m_elements.push_back(std::move(e));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  Renumber();
  m_elementCompleted = true;
  m_edit.selected = -1;  // the new, last element is current
  return static_cast<int>(m_elements.size() - 1);
}

BOOL CVectorOverlay::RemoveElement(int index) {
  Hold hold(m_lock);
  if (index == -1) index = GetCurrentElementIndex();
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return FALSE;
  MarkChanged(m_elements[static_cast<size_t>(index)]);
  m_elements.erase(m_elements.begin() + index);
  if (m_edit.selected == index) m_edit.selected = -1;
  else if (m_edit.selected > index) --m_edit.selected;
  Renumber();
  return TRUE;
}

void CVectorOverlay::RemoveAllElements() {
  Hold hold(m_lock);
  for (const COverlayElement& e : m_elements) MarkChanged(e);
  m_elements.clear();
  m_edit.selected = -1;
}

int CVectorOverlay::GetElementCount() const {
  Hold hold(m_lock);
  return static_cast<int>(m_elements.size());
}

int CVectorOverlay::GetEnabledElementCount() const {
  Hold hold(m_lock);
  return static_cast<int>(std::count_if(m_elements.begin(), m_elements.end(), [](const auto& e) { return e.enabled; }));
}

BOOL CVectorOverlay::IsElementEnabled(int index) const {
  Hold hold(m_lock);
  if (index < 0) return GetEnabledElementCount() > 0;
  if (static_cast<size_t>(index) >= m_elements.size()) return FALSE;
  return m_elements[static_cast<size_t>(index)].enabled;
}

BOOL CVectorOverlay::EnableElement(int index, BOOL enable) {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return FALSE;
  m_elements[static_cast<size_t>(index)].enabled = enable != FALSE;
  return TRUE;
}

BOOL CVectorOverlay::GetElement(int index, COverlayElement& out) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return FALSE;
  out = m_elements[static_cast<size_t>(index)];
  return TRUE;
}

int CVectorOverlay::GetElementRangeFirst(int index) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return 0;
  return m_elements[static_cast<size_t>(index)].rangeFirst;
}

int CVectorOverlay::GetElementRangeLast(int index) const {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size()) return 0;
  return m_elements[static_cast<size_t>(index)].rangeLast;
}

BOOL CVectorOverlay::SetElementRange(int index, int first, int last) {
  Hold hold(m_lock);
  if (index < 0 || static_cast<size_t>(index) >= m_elements.size() || first > last) return FALSE;
  m_elements[static_cast<size_t>(index)].rangeFirst = first;
  m_elements[static_cast<size_t>(index)].rangeLast = last;
  return TRUE;
}

BOOL CVectorOverlay::MakeRoiMask(DWORD** mask, RECT* bounds, const RECT& boundary, int index, double rowScale,
                                 BOOL outline) const {
  if (mask) *mask = nullptr;
  Hold hold(m_lock);
  if (m_elements.empty()) return FALSE;
  if (index >= 0) {
    if (static_cast<size_t>(index) >= m_elements.size()) return FALSE;
    return m_elements[static_cast<size_t>(index)].MakeMask(mask, bounds, boundary, rowScale, outline);
  }
  std::vector<const COverlayElement*> enabled;
  for (const COverlayElement& e : m_elements)
    if (e.enabled) enabled.push_back(&e);
  if (enabled.empty()) return FALSE;
  if (enabled.size() == 1) return enabled[0]->MakeMask(mask, bounds, boundary, rowScale, outline);

  struct Part {
    DWORD* bits = nullptr;
    RECT rect{0, 0, 0, 0};
  };
  std::vector<Part> parts(enabled.size());
  auto freeParts = [&] {
    for (Part& p : parts) std::free(p.bits);
  };
  RECT u{0, 0, 0, 0};
  bool any = false;
  for (size_t i = 0; i < enabled.size(); ++i) {
    if (!enabled[i]->MakeMask(&parts[i].bits, &parts[i].rect, boundary, rowScale, outline)) parts[i] = Part{};
    const RECT& r = parts[i].rect;
    if (r.left >= r.right || r.top >= r.bottom) continue;
    u = any ? RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                   std::max(u.bottom, r.bottom)}
            : r;
    any = true;
  }
  if (!any) {
    freeParts();
    if (bounds) *bounds = RECT{0, 0, 0, 0};
    return TRUE;
  }
  if (bounds) *bounds = u;
  if (!mask) {
    freeParts();
    return TRUE;
  }
  const size_t words = RegionMaskRowWords(u.right - u.left);
  auto* bits = static_cast<DWORD*>(std::calloc(words * static_cast<size_t>(u.bottom - u.top), sizeof(DWORD)));
  if (!bits) {
    freeParts();
    return FALSE;
  }
  for (const Part& p : parts) {
    if (!p.bits) continue;
    const long width = p.rect.right - p.rect.left;
    const size_t partWords = RegionMaskRowWords(width);
    for (long y = p.rect.top; y < p.rect.bottom; ++y) {
      const DWORD* src = p.bits + static_cast<size_t>(y - p.rect.top) * partWords;
      DWORD* dst = bits + static_cast<size_t>(y - u.top) * words;
      for (long k = 0; k < width; ++k)
        if (src[k / 32] & (1u << (k % 32))) {
          const long x = p.rect.left - u.left + k;
          dst[x / 32] |= 1u << (x % 32);
        }
    }
  }
  freeParts();
  *mask = bits;
  return TRUE;
}

BOOL CVectorOverlay::CopyFrom(const CVectorOverlay* other) {
  if (other == this) return TRUE;
  if (!other) {
    RemoveAllElements();
    return TRUE;
  }
  std::vector<COverlayElement> copy;
  {
    Hold theirs(other->m_lock);
    try {
      copy = other->m_elements;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  Hold hold(m_lock);
  m_elements = std::move(copy);
  m_edit.selected = -1;
  Renumber();
  return TRUE;
}
