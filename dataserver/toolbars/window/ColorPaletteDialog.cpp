#include "dataserver/toolbars/window/ColorPaletteDialog.h"

#include <algorithm>
#include <filesystem>

#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/base/PathLayer.h"
#include "platform/win/WinUser.h"

namespace {
constexpr const char* kPaletteSection = "RecordingDocumentFlags";
constexpr const char* kPaletteKey = "RememberedPalette";
constexpr UINT kPaletteLabel = 4013;        // "Palette :"
constexpr UINT kInteractivePalette = 3855;  // "Interactive Palette"

std::string LoadedText(UINT id) {
  CSafeString s;
  return LoadModuleString(id, s) ? std::string(static_cast<const char*>(s)) : std::string();
}
}  // namespace

BOOL CColorPaletteDialog::GetCurrentPaletteName(CSafeString* name) const {
  if (!name || m_palette.empty()) return FALSE;
  return name->Assign(m_palette.c_str());
}

void CColorPaletteDialog::ScanPaletteFolder() {
  m_entries.clear();
  CSafeString pattern;
  if (!GetPaletteFilePattern(pattern)) return;
  std::string windowsFolder(static_cast<const char*>(pattern));
  windowsFolder.erase(windowsFolder.find_last_of('\\') + 1);
  std::string posix;
  if (!yrel::platform::ToPosixPath(windowsFolder.c_str(), posix)) return;
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(posix, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(error) && name.size() > 4 && name.compare(name.size() - 4, 4, ".lut") == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    CPaletteFile file;
    if (file.Open((windowsFolder + name).c_str())) m_entries.push_back(file);
  }
}

void CColorPaletteDialog::RememberPalette(const char* text) { WriteProfileStringValue(kPaletteSection, kPaletteKey, text ? text : ""); }

int CColorPaletteDialog::RestoreRememberedPalette(CChannelLookupTables* palette) {
  CSafeString remembered;
  GetProfileStringValue(remembered, kPaletteSection, kPaletteKey, "");
  const std::string text(static_cast<const char*>(remembered));
  if (!palette || LoadedText(kFromImage).empty()) return 0;
  if (text == LoadedText(kFromImage)) {
    palette->ApplyPaletteCurves();
    return 1;
  }
  if (text == LoadedText(kNoPalette)) {
    palette->SetTableMode(CChannelLookupTables::kLevels);
    return 0;
  }
  const struct {
    UINT line;
    int (*apply)(CChannelLookupTables*);
    int position;
  } presets[] = {{kRangeIndicator, SetRangeIndicatorPalette, 1},
                 {kGlowScale, SetGlowScalePalette, 2},
                 {kRainbow, SetRainbowPalette, 3}};
  for (const auto& p : presets)
    if (text == LoadedText(p.line)) {
      p.apply(palette);
      palette->SetTableMode(CChannelLookupTables::kLevels);
      m_remembered = p.position;
      return 1;
    }
  if (text.empty()) return 0;
  ScanPaletteFolder();
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (text != m_entries[i].GetName()) continue;
    if (!m_entries[i].Load(palette, false)) return 0;
    palette->SetTableMode(CChannelLookupTables::kLevels);
    m_remembered = static_cast<int>(i) + 4;
    return 1;
  }
  return 0;
}

BOOL CColorPaletteDialog::GetPaletteCaption(CSafeString& out, CChannelLookupTables* palette) {
  std::string label;
  if (m_hWnd && ::IsWindow(m_hWnd) && palette && palette->GetShapeFlag()) {
    label = LoadedText(kInteractivePalette);
  } else if (palette && palette->HasPaletteCurves()) {
    label = LoadedText(kFromImage);
  } else if (m_remembered >= 1 && m_remembered <= 3) {
    label = LoadedText(m_remembered == 1 ? kRangeIndicator : m_remembered == 2 ? kGlowScale : kRainbow);
  } else if (m_remembered >= 4 && static_cast<size_t>(m_remembered - 4) < m_entries.size()) {
    label = m_entries[static_cast<size_t>(m_remembered - 4)].GetName();
  } else {
    label = LoadedText(kNoPalette);
  }
  return out.Format(", %s %s ", LoadedText(kPaletteLabel).c_str(), label.c_str());
}
