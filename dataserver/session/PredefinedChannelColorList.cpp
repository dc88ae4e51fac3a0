/*
 * Keeps the user's colours in a vector behind a constant table and mirrors them in the profile as
 * Color1, Color2 and so on, with a Count. Load fills the vector from the profile, AddColor and
 * RemoveColor change both, and a caller's index runs through the constant table first, then the
 * vector.
 */
#include "dataserver/session/PredefinedChannelColorList.h"

#include <string>

#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/session/ChannelColorDialog.h"
#include "dataserver/session/OlePredefinedChannelColors.h"

namespace {

// Red is the lowest byte, as in a COLORREF: 255 is red, 65280 green, 16711680 blue.
constexpr int kFixed[CPredefinedChannelColorList::kFixedColors] = {0, 255, 65280, 16711680, 16777215};
constexpr long kWhite = 16777215;

std::string ColorKey(size_t number) { return "Color" + std::to_string(number); }

void WriteColor(size_t number, int color) {
  WriteProfileLong(CPredefinedChannelColorList::kSection, ColorKey(number).c_str(), color);
}

void WriteCount(size_t count) {
  WriteProfileLong(CPredefinedChannelColorList::kSection, "Count", static_cast<long>(count));
}

}  // namespace

CPredefinedChannelColorList::~CPredefinedChannelColorList() {
  // Others may still hold the automation object, so it is detached before the list drops its own
  // reference.
  if (m_pAutomation) {
    m_pAutomation->Detach();
    m_pAutomation->InternalRelease();
  }
}

void CPredefinedChannelColorList::Load() {
  const long count = GetProfileLong(kSection, "Count", 0, 0, kMaximumUserColors);
  m_userColors.assign(static_cast<size_t>(count), 0);
  for (long i = 0; i < count; ++i)
    m_userColors[i] = static_cast<int>(GetProfileLong(kSection, ColorKey(i + 1).c_str(), 0, 0, kWhite));
}

BOOL CPredefinedChannelColorList::GetColor(int index, int& color) const {
  color = 0;
  if (index < 0 || index >= Count()) return FALSE;
  color = index < kFixedColors ? kFixed[index] : m_userColors[index - kFixedColors];
  return TRUE;
}

BOOL CPredefinedChannelColorList::SetColor(int index, int color) {
  if (!IsUserColor(index)) return FALSE;
  m_userColors[index - kFixedColors] = color;
  return TRUE;
}

BOOL CPredefinedChannelColorList::AddColor(int color) {
  m_userColors.push_back(color);
  WriteColor(m_userColors.size(), color);
  WriteCount(m_userColors.size());
  return TRUE;
}

BOOL CPredefinedChannelColorList::RemoveColor(int index) {
  if (!IsUserColor(index)) return FALSE;
  const size_t removed = static_cast<size_t>(index - kFixedColors);
  m_userColors.erase(m_userColors.begin() + static_cast<long>(removed));
  // With user colours A, B and C, index 6 gives removed = 1: C moves up and is written to Color2,
  // then Count becomes 2. Color3 stays in the profile, but Load stops at Count.
  for (size_t i = removed; i < m_userColors.size(); ++i) WriteColor(i + 1, m_userColors[i]);
  WriteCount(m_userColors.size());
  return TRUE;
}

INT_PTR CPredefinedChannelColorList::ShowDialog() {
  CChannelColorDialog dialog(*this);
  return dialog.DoModal();
}

COlePredefinedChannelColors* CPredefinedChannelColorList::GetAutomationObject() {
  if (!m_pAutomation) m_pAutomation = new COlePredefinedChannelColors(this);
  return m_pAutomation;
}
