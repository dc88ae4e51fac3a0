#include "dataserver/session/ExportImportDialog.h"

#include <algorithm>
#include <cstdio>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ImageFileDialog.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"

namespace {

constexpr DWORD kMsgNoSessionRoot = kCategoryInternal | 5207;
constexpr DWORD kAskOverwrite = 0x60000000u | 5211;  // "%s already exists\nDo you want to overwrite it?", yes/no
constexpr UINT kStrExportCaption = 5209, kStrImportCaption = 5210;
constexpr double kFrameRates[] = {1, 2, 3, 5, 8, 10, 12, 16, 20, 25, 30};
constexpr int64_t kGalleryLimit = 67108864, kGallerySmallest = 262144;
constexpr const char* kTypeTexts[] = {"Raw data single", "Raw data series", "Gallery",
                                      "Contents of image window single", "Contents of image window series",
                                      "Full resolution image window single", "Full resolution image window series"};

std::string ModuleText(UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) ? std::string(static_cast<const char*>(text)) : std::string();
}

struct FilterEntry {
  std::string name, pattern;
};

std::vector<FilterEntry> Entries(const char* filter) {
  std::vector<FilterEntry> entries;
  std::string text = filter ? filter : "";
  size_t at = 0;
  while (at < text.size()) {
    const size_t bar = text.find('|', at);
    if (bar == std::string::npos || bar == at) break;
    const size_t end = text.find('|', bar + 1);
    if (end == std::string::npos) break;
    entries.push_back({text.substr(at, bar - at), text.substr(bar + 1, end - bar - 1)});
    at = end + 1;
  }
  return entries;
}

// "*.tif" gives ".tif"; "*.*" and patterns with wildcards give nothing.
std::string PatternExtension(const std::string& pattern) {
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return std::string();
  const std::string extension = pattern.substr(1, 4);
  return extension.find_first_of("*?;") == std::string::npos ? extension : std::string();
}

bool FileThere(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && file != nullptr) {
    CloseHandle(file);
    return true;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

std::vector<CExportImportDialog::ImageType> CExportImportDialog::ImageTypes(const CExportSettings& s) {
  std::vector<ImageType> types{{CExportSettings::eRawDataSingle, 0, 0, kTypeTexts[0]}};
  if (s.m_seriesAvailable) types.push_back({CExportSettings::eRawDataSeries, 0, 0, kTypeTexts[1]});
  const struct {
    bool available;
    int kind;
  } windows[] = {{s.m_windowSingleAvailable, CExportSettings::eWindowSingle},
                 {s.m_windowSeriesAvailable, CExportSettings::eWindowSeries},
                 {s.m_fullSingleAvailable, CExportSettings::eFullResolutionSingle},
                 {s.m_fullSeriesAvailable, CExportSettings::eFullResolutionSeries}};
  for (const auto& w : windows)
    if (w.available) types.push_back({w.kind, 0, 0, kTypeTexts[w.kind]});
  if (s.m_galleryAvailable) {
    int64_t w = std::max(1, s.m_fullGalleryWidth), h = std::max(1, s.m_fullGalleryHeight);
    while (w * h > kGalleryLimit) w /= 2, h /= 2;
    if (w * h < kGallerySmallest) {
      types.push_back({CExportSettings::eGallery, 0, 0, kTypeTexts[CExportSettings::eGallery]});
    } else {
      char text[64];
      for (; w * h >= kGallerySmallest; w /= 2, h /= 2) {
        std::snprintf(text, sizeof text, "Gallery %ld x %ld", static_cast<long>(w), static_cast<long>(h));
        types.push_back({CExportSettings::eGallery, static_cast<int>(w), static_cast<int>(h), text});
      }
    }
  }
  return types;
}

double CExportImportDialog::ListedFrameRate(double stored, bool* listed) {
  double chosen = stored;
  bool found = false;
  for (double rate : kFrameRates)
    if (rate <= stored) chosen = rate, found = true;
  if (listed) *listed = found;
  return chosen;
}

std::string CExportImportDialog::ExportFileName(const std::string& typed, const std::string& patternExtension,
                                                bool numberedSeries) {
  const size_t slash = typed.find_last_of("/\\");
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = typed.rfind('.');
  std::string path = typed;
  if (dot == std::string::npos || dot < name) {
    path += patternExtension;
    dot = patternExtension.empty() ? std::string::npos : typed.size();
  }
  if (numberedSeries) path.insert(dot == std::string::npos || dot < name ? path.size() : dot, "000");
  return path;
}

bool CExportImportDialog::MayOverwrite(const std::string& path) {
  return !FileThere(path) || ReportMessage(kAskOverwrite, path.c_str()) == IDYES;
}

int CExportImportDialog::RunExport(CDarvoSessionRoot* root) {
  if (!root) {
    ReportMessage(kMsgNoSessionRoot);
    return 0;
  }
  CSafeString filter;
  if (!m_registry.BuildFilter(filter, true)) return ReportOutOfMemory();
  const std::vector<FilterEntry> entries = Entries(filter);
  m_settings.m_mono = GetProfileLong("Export", "Mono", 0, 0, 1) != 0;
  m_settings.m_series = m_settings.NormalSeriesKind(
      static_cast<int>(GetProfileLong("Export", "Series", 1, 0, 6)));
  const long stored = GetProfileLong("Export", "FilterIndex", 0, 0, static_cast<long>(entries.size()));
  m_settings.m_frameRate = ListedFrameRate(GetProfileDouble("Export", "FrameRate", 8.0, 0.001, 100.0), nullptr);
  CImageFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, filter);
  dialog.SetTitle(ModuleText(kStrExportCaption).c_str());
  dialog.SetFilterIndex(static_cast<DWORD>(stored) + 1);
  std::string folder;
  if (root->Options().EnterDirectory(CUserOptions::kExportPath, folder)) dialog.SetInitialFolder(folder);
  int result = 0;
  while (dialog.DoModal() == IDOK) {
    const size_t index = std::min<size_t>(dialog.GetFilterIndex() ? dialog.GetFilterIndex() - 1 : 0,
                                          entries.empty() ? 0 : entries.size() - 1);
    if (entries.empty()) break;
    const FilterEntry& entry = entries[index];
    m_registry.Build();
    std::string path = dialog.GetPathName();
    int channels = 0, ratios = 0;
    const bool ratio = m_registry.GetRatioChannels(&channels, &ratios, entry.name.c_str());
    if (m_registry.IsFolderFormat(entry.name.c_str())) {
      // The folder the user ended in: the writer places its files there.
      path = dialog.GetFolder();
    } else {
      const bool numbered = m_settings.m_series == CExportSettings::eRawDataSeries && !ratio &&
                            m_registry.WritesNumberedFiles(entry.name.c_str());
      const std::string extension = entry.pattern == "*.*" ? std::string() : PatternExtension(entry.pattern);
      const std::string first = ExportFileName(path, extension, numbered);
      if (!MayOverwrite(first)) continue;
      path = ExportFileName(path, extension, false);
    }
    m_settings.m_fileName = path;
    m_settings.m_formatName = entry.name;
    if (ratio && channels >= 8) {
      // The writer takes four numerators, then four denominators, and the results.
      m_settings.m_firstChannels.assign(m_settings.m_numerators, m_settings.m_numerators + 4);
      m_settings.m_firstChannels.insert(m_settings.m_firstChannels.end(), m_settings.m_denominators,
                                        m_settings.m_denominators + 4);
      m_settings.m_secondChannels.assign(m_settings.m_ratioResults, m_settings.m_ratioResults + 4);
    }
    WriteProfileLong("Export", "FilterIndex", static_cast<long>(index));
    root->Options().LeaveDirectory(CUserOptions::kExportPath, dialog.GetFolder());
    result = 1;
    break;
  }
  if (!result) m_settings.m_fileName.clear(), m_settings.m_formatName.clear();
  WriteProfileLong("Export", "Series", m_settings.m_series);
  WriteProfileLong("Export", "Mono", m_settings.m_mono ? 1 : 0);
  return result;
}

int CExportImportDialog::RunImport(CDarvoSessionRoot* root) {
  if (!root) {
    ReportMessage(kMsgNoSessionRoot);
    return 0;
  }
  CSafeString importFilter;
  if (!m_registry.BuildFilter(importFilter, false)) return ReportOutOfMemory();
  std::string filter;
  const std::vector<FilterEntry> entries = Entries(importFilter);
  if (!entries.empty()) {
    filter = "All Supported Files|";
    for (const FilterEntry& e : entries) filter += e.pattern + ";";
    std::string own = static_cast<const char*>(importFilter);
    if (own.size() >= 2 && own.compare(own.size() - 2, 2, "||") == 0) own.pop_back();
    filter += "|" + own;
  }
  filter += "All Files|*.*||";
  m_settings.m_importSeries = GetProfileLong("Import", "Series", 1, 0, 1) != 0;
  m_settings.m_fileName.clear();
  const long index = GetProfileLong("Import", "FilterIndex", 0, 0, 100);
  CImageFileDialog dialog(TRUE, nullptr, nullptr, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, filter.c_str());
  dialog.SetTitle(ModuleText(kStrImportCaption).c_str());
  dialog.SetFilterIndex(static_cast<DWORD>(index) + 1);
  std::string folder;
  if (root->Options().EnterDirectory(CUserOptions::kImportPath, folder)) dialog.SetInitialFolder(folder);
  int result = 0;
  if (dialog.DoModal() == IDOK) {
    m_settings.m_fileName = dialog.GetPathName();
    root->Options().LeaveDirectory(CUserOptions::kImportPath, dialog.GetFolder());
    result = 1;
  }
  WriteProfileLong("Import", "FilterIndex", dialog.GetFilterIndex() ? static_cast<long>(dialog.GetFilterIndex()) - 1 : 0);
  WriteProfileLong("Import", "Series", m_settings.m_importSeries ? 1 : 0);
  return result;
}
