/*
 * Gives the session's dye database and predefined channel colours to the unmixing code; the
 * database interface is fetched once and kept, while the colours are collected anew on each call.
 */
#include "dataserver/session/SessionUnmixingServices.h"

#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/PredefinedChannelColorList.h"

CSessionUnmixingServices::~CSessionUnmixingServices() {
  if (m_database) m_database->Release();
}

IUnknown* CSessionUnmixingServices::GetDyeDatabase() {
  if (!m_database) m_root.DyeDatabase().GetInterface(IID_IUnknown, reinterpret_cast<void**>(&m_database));
  return m_database;
}

std::vector<COLORREF> CSessionUnmixingServices::GetPredefinedChannelColors() {
  std::vector<COLORREF> colors;
  CPredefinedChannelColorList& list = m_root.ChannelColors();
  for (int i = 0; i < list.Count(); ++i) {
    int color = 0;
    // An entry whose colour cannot be read is skipped, so the result may be shorter than Count().
    if (list.GetColor(i, color)) colors.push_back(static_cast<COLORREF>(color));
  }
  return colors;
}
