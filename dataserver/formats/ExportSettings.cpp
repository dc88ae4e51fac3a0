/*
 * Fills an export's choices from a recording and settles which series kind or channel name
 * applies. SetDefaults takes the saved series kind and the geometry, then picks red, green and
 * blue by channel colour, then sorts the channels by name into two lists, from which the ratio
 * definitions are paired. NormalSeriesKind depends on the availability flags, so these must be set
 * before it is asked.
 */
#include "dataserver/formats/ExportSettings.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

namespace {
constexpr DWORD kMsgNoImageData = kCategoryUserInput | 3396;
constexpr DWORD kMsgMeanOfRois = kCategoryUserInput | 5208;  // "Can not export data from "Scan Mean of ROIs". ..."
constexpr int kMeanOfRoisKind = 7;
constexpr int kLastChannel = 4096;
constexpr size_t kListed = 8;  // wavelength and ratio channels kept

// A ratio channel's name begins with "R" or has "a" second (as "Ca").
bool IsRatioName(const std::string& name) { return !name.empty() && (name[0] == 'R' || (name.size() > 1 && name[1] == 'a')); }
}  // namespace

std::string CExportSettings::GetChannelName(int index) const {
  if (index < 0 || index > kLastChannel) return std::string();
  if (static_cast<size_t>(index) < m_channelNames.size() && !m_channelNames[index].empty()) return m_channelNames[index];
  return "Ch" + std::to_string(index + 1);
}

// The list grows up to the index and leaves gaps empty; GetChannelName turns an empty or null name
// at index 0 into "Ch1".
bool CExportSettings::SetChannelName(int index, const char* name) {
  if (index < 0 || index > kLastChannel) return false;
  if (m_channelNames.size() <= static_cast<size_t>(index)) m_channelNames.resize(static_cast<size_t>(index) + 1);
  m_channelNames[index] = name ? name : "";
  return true;
}

// Order matters: the window and full-resolution series first become the raw series, which is then
// tested itself. With neither the window series nor a series available, kind 4 goes to 1 and then
// to 0.
int CExportSettings::NormalSeriesKind(int kind) const {
  if (kind == eGallery && !m_galleryAvailable) kind = eRawDataSingle;
  if (kind == eWindowSingle && !m_windowSingleAvailable) kind = eRawDataSingle;
  if (kind == eWindowSeries && !m_windowSeriesAvailable) kind = eRawDataSeries;
  if (kind == eFullResolutionSingle && !m_fullSingleAvailable) kind = eRawDataSingle;
  if (kind == eFullResolutionSeries && !m_fullSeriesAvailable) kind = eRawDataSeries;
  if (kind == eRawDataSeries && !m_seriesAvailable) kind = eRawDataSingle;
  return kind < eRawDataSingle || kind > eFullResolutionSeries ? eRawDataSingle : kind;
}

// Both refusals come before any member is written, so a failed call leaves the record as it was.
bool CExportSettings::SetDefaults(CImageDataStore* store) {
  const CImageGeometry g = store ? store->GetGeometry() : CImageGeometry();
  if (!store || g.m_nPlanes == 0) {
    ReportMessage(kMsgNoImageData);
    return false;
  }
  if (store->GetImageKind() == kMeanOfRoisKind) {
    ReportMessage(kMsgMeanOfRois);
    return false;
  }
  m_series = static_cast<int>(GetProfileLong("Export", "Series", eRawDataSeries, eRawDataSingle, eFullResolutionSeries));
  const int channels = static_cast<int>(g.m_nChannels);
  m_spectral = store->IsSpectral() != FALSE;
  m_channelCount = channels;
  m_seriesAvailable = g.m_nPlanes > 1 || g.m_nTimePoints > 1 || (channels > 1 && m_spectral);
  m_picture.Release();
  // The choice by position, which stands for a single channel or when the store gives no colour
  // table.
  m_channelForRed = channels >= 1 ? 0 : -1;
  m_channelForGreen = channels >= 2 ? 1 : -1;
  m_channelForBlue = channels >= 3 ? 2 : -1;
  CChannelColorTable* colours = nullptr;
  if (!store->GetChannelColorTable(&colours) || !colours) return true;
  if (channels > 1) {
    // The channel most of each colour, by how much it exceeds the other two.
    int* choice[3] = {&m_channelForRed, &m_channelForGreen, &m_channelForBlue};
    for (int k = 0; k < 3; ++k) {
      int best = -1, bestScore = 0;
      for (int c = 0; c < channels; ++c) {
        // Red is the low byte. Only a score above 0 counts: 255, 128, 0 scores 127 for red and
        // below 0 for the others, while white scores -255 for all three. No channel can outweigh
        // the rest for two colours at once, so the choices differ.
        const int colour = colours->GetChannelColor(c);
        const int r = colour & 0xFF, gr = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
        const int score = k == 0 ? r - gr - b : k == 1 ? gr - b - r : b - gr - r;
        if (score > bestScore) best = c, bestScore = score;
      }
      *choice[k] = best;
    }
    const int set = (m_channelForRed >= 0) + (m_channelForGreen >= 0) + (m_channelForBlue >= 0);
    // Colours still without a channel take the lowest unused one: two white channels give red 0,
    // green 1 and blue -1.
    if (set < 3 && set < channels)
      for (int k = 0; k < 3; ++k) {
        if (*choice[k] >= 0) continue;
        for (int c = 0; c < channels; ++c)
          if (c != m_channelForRed && c != m_channelForGreen && c != m_channelForBlue) {
            *choice[k] = c;
            break;
          }
      }
  }
  m_firstChannels.clear();
  m_secondChannels.clear();
  for (int c = 0; c < channels; ++c) {
    CSafeString name;
    colours->GetChannelName(name, c);
    const std::string text = name.IsEmpty() ? std::string() : static_cast<const char*>(name);
    SetChannelName(c, text.c_str());
    std::vector<int>& list = IsRatioName(text) ? m_secondChannels : m_firstChannels;
    if (list.size() < kListed) list.push_back(c);
  }
  colours->DropUse();
  for (int i = 0; i < 4; ++i) {
    auto at = [](const std::vector<int>& list, size_t k) { return k < list.size() ? list[k] : -1; };
    // First-list channels 0, 1, 3 with second-list channel 2 give 0 over 1 into 2, then 3 over
    // none; -1 marks what is missing.
    m_numerators[i] = at(m_firstChannels, 2 * static_cast<size_t>(i));
    m_denominators[i] = at(m_firstChannels, 2 * static_cast<size_t>(i) + 1);
    m_ratioResults[i] = at(m_secondChannels, static_cast<size_t>(i));
  }
  return true;
}
