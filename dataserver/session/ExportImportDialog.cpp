/*
 * Runs one file dialog in two roles, export and import, and leaves the user's choices in the
 * settings object. RunExport and RunImport build the filter, set m_export, load the remembered
 * choices and start the dialog; its callbacks then keep the controls and the settings in step. The
 * selected filter entry decides through the format registry which controls are shown. In import
 * mode a worker prepares a picture and a description of the selected file and reports back by a
 * window message. After the dialog closes, the run methods complete the settings and store the
 * choices in the profile.
 */
#include "dataserver/session/ExportImportDialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <strings.h>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ImportPreviewWorker.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/base/FileApi.h"
#include "platform/base/KernelObject.h"
#include "platform/base/LastError.h"
#include "platform/base/ThreadObject.h"

namespace {

constexpr DWORD kMsgNoSessionRoot = kCategoryInternal | 5207;
constexpr UINT kStrAskOverwrite = 5211;  // "%s already exists\nDo you want to overwrite it?"
constexpr UINT kStrExportCaption = 5209, kStrImportCaption = 5210;
constexpr DWORD kFrameRateWait = 5000;
// Must stay in ascending order, because ListedFrameRate keeps the last rate that fits. The rates
// are whole numbers, as the combo prints them without decimals.
constexpr double kFrameRates[] = {1, 2, 3, 5, 8, 10, 12, 16, 20, 25, 30};
// Areas in pixels: 67108864 is 8192 x 8192 and 262144 is 512 x 512. They are 64-bit so that
// products of two gallery sides are computed without overflow.
constexpr int64_t kGalleryLimit = 67108864, kGallerySmallest = 262144;
// Indexed by the image kind, so the order must follow the kind values in CExportSettings.
constexpr const char* kTypeTexts[] = {"Raw data single", "Raw data series", "Gallery",
                                      "Contents of image window single", "Contents of image window series",
                                      "Full resolution image window single", "Full resolution image window series"};

std::string ModuleText(UINT id) {
  CSafeString text;
  return LoadModuleString(id, text) ? std::string(static_cast<const char*>(text)) : std::string();
}

}  // namespace

// Splits a filter string into pairs of name and pattern. "TIFF|*.tif|All|*.*||" gives two entries;
// the empty name before the last bar ends the loop. An incomplete pair at the end is dropped. The
// order matters, as the dialog's filter index is looked up in this list.
std::vector<CExportImportDialog::FilterEntry> CExportImportDialog::Entries(const char* filter) {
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

namespace {

// "*.tif" gives ".tif"; "*.*" and patterns with wildcards give nothing.
std::string PatternExtension(const std::string& pattern) {
  if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0) return std::string();
  // Takes the dot and at most three letters, so "*.tiff" gives ".tif", and so does "*.tif;*.tiff".
  // A shorter extension in a list, as in "*.c;*.h", yields ".c;*" and is refused by the test
  // below.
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
  // A file that another program holds open cannot be opened here, yet it exists and must count as
  // such.
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

// Lists the image kinds the settings allow, in the order of the combo's lines. UpdateImageTypes
// fills the combo from it and OnImageTypeChange looks positions up in it, so both must see the
// same order. The single raw image comes first in every case, which makes position 0 valid.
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
    // Sides below 1 are raised to 1. A gallery over the limit is halved until it fits: 16384 x
    // 8192 becomes 8192 x 4096.
    int64_t w = std::max(1, s.m_fullGalleryWidth), h = std::max(1, s.m_fullGalleryHeight);
    while (w * h > kGalleryLimit) w /= 2, h /= 2;
    // A gallery that is small from the start, such as 300 x 200, still gets one line, without a
    // size in its text.
    if (w * h < kGallerySmallest) {
      types.push_back({CExportSettings::eGallery, static_cast<int>(w), static_cast<int>(h),
                       kTypeTexts[CExportSettings::eGallery]});
    } else {
      char text[64];
      // Offers the full size and each halving down to the smallest area. 5000 x 4000 gives also
      // 2500 x 2000, 1250 x 1000 and 625 x 500; 312 x 250 has only 78000 pixels and ends the loop.
      for (; w * h >= kGallerySmallest; w /= 2, h /= 2) {
        std::snprintf(text, sizeof text, "Gallery %ld x %ld", static_cast<long>(w), static_cast<long>(h));
        types.push_back({CExportSettings::eGallery, static_cast<int>(w), static_cast<int>(h), text});
      }
    }
  }
  return types;
}

// Rounds down to a listed rate: 9.5 becomes 8 and 100 becomes 30. A rate below the first one, such
// as 0.5, is returned unchanged with listed set to false.
double CExportImportDialog::ListedFrameRate(double stored, bool* listed) {
  double chosen = stored;
  bool found = false;
  for (double rate : kFrameRates)
    if (rate <= stored) chosen = rate, found = true;
  if (listed) *listed = found;
  return chosen;
}

// Completes a typed name. With ".tif", "D:\out\scan" becomes "D:\out\scan.tif", and
// "D:\out\scan000.tif" for a numbered series. An extension the user typed is kept, even if it
// differs from the pattern's.
std::string CExportImportDialog::ExportFileName(const std::string& typed, const std::string& patternExtension,
                                                bool numberedSeries) {
  const size_t slash = typed.find_last_of("/\\");
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = typed.rfind('.');
  std::string path = typed;
  // A dot before the file name belongs to a folder, as in "D:\run.1\scan", and does not count as
  // an extension.
  if (dot == std::string::npos || dot < name) {
    path += patternExtension;
    // The added extension begins where the typed text ended, and that is where the number goes.
    dot = patternExtension.empty() ? std::string::npos : typed.size();
  }
  if (numberedSeries) path.insert(dot == std::string::npos || dot < name ? path.size() : dot, "000");
  return path;
}

bool CExportImportDialog::MayOverwrite(const std::string& path) {
  if (!FileThere(path)) return true;
  CSafeString format, question;
  // Without the question there is no consent, so a failure here counts as a refusal and the file
  // is left alone.
  if (!LoadModuleString(kStrAskOverwrite, format) || !question.Format(format, path.c_str())) {
    ReportOutOfMemory();
    return false;
  }
  return MessageBoxA(GetDialogWindow(), question, "Export", MB_YESNO | MB_ICONWARNING) == IDYES;
}


// Starts as a save dialog; RunImport switches it to open mode.
CExportImportDialog::CExportImportDialog() : CImageFileDialog(FALSE, nullptr, nullptr, 0, nullptr) {
  EnsureTemplates();
}

CExportImportDialog::~CExportImportDialog() { StopPreview(); }

// Stops the thread before giving up the reference. The cleared pointer makes a second call do
// nothing, which is needed because both RunImport and the destructor call this.
void CExportImportDialog::StopPreview() {
  if (!m_worker) return;
  m_worker->Stop(kDefaultStopTimeoutMs);
  m_worker->Release();
  m_worker = nullptr;
}

// The dialog counts filters from 1, so index 1 is m_entries[0]; 0 or an index past the end gives
// null. The pointer is valid only until m_entries is filled again.
const CExportImportDialog::FilterEntry* CExportImportDialog::SelectedEntry() const {
  const DWORD index = m_ofn.nFilterIndex;
  return index >= 1 && index <= m_entries.size() ? &m_entries[index - 1] : nullptr;
}

// Maps a channel combo to the variable that holds its choice, so that filling the combos and
// storing a selection share one table. Null means that the id is not a channel combo.
int* CExportImportDialog::ChannelField(int id) {
  CExportSettings& s = m_settings;
  if (id == kRedCombo) return &s.m_channelForRed;
  if (id == kGreenCombo) return &s.m_channelForGreen;
  if (id == kBlueCombo) return &s.m_channelForBlue;
  if (id == kRatioCombo) return &m_ratio;
  for (int i = 0; i < 3; ++i)
    if (id == kWavelengthCombos[i]) return &m_wavelengths[i];
  for (int i = 0; i < 4; ++i) {
    if (id == kNumeratorCombos[i]) return &s.m_numerators[i];
    if (id == kDenominatorCombos[i]) return &s.m_denominators[i];
    if (id == kResultCombos[i]) return &s.m_ratioResults[i];
  }
  return nullptr;
}

void CExportImportDialog::Show(int id, bool shown) {
  if (HWND control = GetDlgItem(GetChildWindow(), id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

BOOL CExportImportDialog::OnInitDialog() {
  // Goes first, since in export mode OnImageTypeChange below reads the selection that is made
  // here.
  UpdateImageTypes();
  if (!m_export) {
    m_worker = new CImportPreviewWorker(GetChildWindow(), kPreviewReady);
    if (m_worker->Create()) {
      // The priority is lowered before the thread is resumed, so that loading previews gives way
      // to the dialog.
      m_worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
      m_worker->Resume();
    }
    return TRUE;
  }
  SetDlgItemTextA(GetChildWindow(), kImageNameText, m_imageName.c_str());
  CheckDlgButton(GetChildWindow(), kMonochromeCheck, m_settings.m_mono ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < 3; ++i)
    m_wavelengths[i] = static_cast<size_t>(i) < m_settings.m_firstChannels.size() ? m_settings.m_firstChannels[i] : -1;
  // A missing channel is -1, which the combo shows as " -- ".
  m_ratio = m_settings.m_secondChannels.empty() ? -1 : m_settings.m_secondChannels[0];
  std::vector<int> combos{kRedCombo, kGreenCombo, kBlueCombo, kRatioCombo};
  combos.insert(combos.end(), std::begin(kWavelengthCombos), std::end(kWavelengthCombos));
  for (int group : {0, 1, 2})
    for (int i = 0; i < 4; ++i)
      combos.push_back(group == 0 ? kNumeratorCombos[i] : group == 1 ? kDenominatorCombos[i] : kResultCombos[i]);
  // The result is used without a null test, so each id in this list must be known to ChannelField.
  for (int id : combos) FillChannelCombo(id, *ChannelField(id));
  FillFrameRates();
  UpdateControls();
  OnImageTypeChange();
  return TRUE;
}

// Refills the type combo and selects the line that matches the settings. If no line has the stored
// kind, position 0 is selected, and OnImageTypeChange then takes that kind into the settings.
void CExportImportDialog::UpdateImageTypes() {
  HWND combo = GetDlgItem(GetChildWindow(), kImageTypeCombo);
  if (!combo) return;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  if (!m_export) {
    for (const char* text : {"Single Image", "Image Series"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETCURSEL, m_settings.m_importSeries ? 1 : 0, 0);
    return;
  }
  // Normalised before the comparison below, which looks for an equal kind.
  m_settings.m_series = m_settings.NormalSeriesKind(m_settings.m_series);
  int selected = 0, position = 0;
  for (const ImageType& type : ImageTypes(m_settings)) {
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.text.c_str()));
    if (type.kind == m_settings.m_series) {
      selected = position;  // the gallery's last, smallest size, which is what it exports
      if (type.kind == CExportSettings::eGallery)
        m_settings.m_galleryWidth = type.width, m_settings.m_galleryHeight = type.height;
    }
    ++position;
  }
  SendMessageA(combo, CB_SETCURSEL, selected, 0);
}

void CExportImportDialog::OnImageTypeChange() {
  const LRESULT position = SendDlgItemMessageA(GetChildWindow(), kImageTypeCombo, CB_GETCURSEL, 0, 0);
  if (!m_export) {
    m_settings.m_importSeries = position == 1;
    return;
  }
  // The list is rebuilt rather than stored; it comes from the same settings as the combo's lines,
  // so positions agree.
  const std::vector<ImageType> types = ImageTypes(m_settings);
  if (position >= 0 && static_cast<size_t>(position) < types.size()) {
    const ImageType& type = types[static_cast<size_t>(position)];
    m_settings.m_series = type.kind;
    if (type.kind == CExportSettings::eGallery)
      m_settings.m_galleryWidth = type.width, m_settings.m_galleryHeight = type.height;
  }
  UpdateControls();
}

void CExportImportDialog::FillChannelCombo(int id, int channel) {
  HWND combo = GetDlgItem(GetChildWindow(), id);
  if (!combo) return;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(" -- "));
  char number[32];
  for (int c = 0; c < m_settings.m_channelCount; ++c) {
    std::string name = m_settings.GetChannelName(c);
    if (name.empty()) {
      // Beyond the names the settings can hold.
      std::snprintf(number, sizeof number, "Ch %ld", static_cast<long>(c) + 1);
      name = number;
    }
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageA(combo, CB_SETCURSEL, channel >= -1 && channel < m_settings.m_channelCount ? channel + 1 : 0, 0);
}

void CExportImportDialog::FillFrameRates() {
  HWND combo = GetDlgItem(GetChildWindow(), kFrameRateCombo);
  if (!combo) return;
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  char text[16];
  for (double rate : kFrameRates) {
    std::snprintf(text, sizeof text, "%.0lf", rate);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  bool listed = false;
  m_settings.m_frameRate = ListedFrameRate(GetProfileDouble("Export", "FrameRate", 8.0, 0.001, 100.0), &listed);
  // A rate below the listed ones leaves this at -1, which clears the combo's selection while
  // m_frameRate keeps the stored value. Comparing doubles with == is sound here because a listed
  // rate was copied from the same table.
  int position = -1;
  for (size_t i = 0; i < std::size(kFrameRates); ++i)
    if (listed && kFrameRates[i] == m_settings.m_frameRate) position = static_cast<int>(i);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

// Shows and hides the export controls to suit the selected format, image kind and colour mode. It
// runs again after each change of one of these, so it must derive everything from the present
// state and not from what was shown before.
void CExportImportDialog::UpdateControls() {
  if (!m_export) return;
  CExportSettings& s = m_settings;
  s.m_series = s.NormalSeriesKind(s.m_series);
  const FilterEntry* entry = SelectedEntry();
  const char* name = entry ? entry->name.c_str() : "";
  int wavelengths = 0, ratios = 0;
  const bool ratio = entry && m_registry.GetRatioChannels(&wavelengths, &ratios, name);
  const bool folder = entry && m_registry.IsFolderFormat(name);
  const bool seriesKind = s.m_series == CExportSettings::eRawDataSeries || s.m_series == CExportSettings::eWindowSeries ||
                          s.m_series == CExportSettings::eFullResolutionSeries;
  const bool movie = entry && seriesKind && m_registry.IsMovieFormat(name);
  if (entry) {
    const std::string extension = PatternExtension(entry->pattern);
    // Keeps the extension the dialog adds in step with the chosen filter; a pattern without a
    // plain extension leaves the previous one.
    if (!extension.empty()) SetDefaultExtension(extension.c_str());
  }
  const bool otherKinds = s.m_seriesAvailable || s.m_galleryAvailable || s.m_windowSingleAvailable ||
                          s.m_windowSeriesAvailable || s.m_fullSingleAvailable || s.m_fullSeriesAvailable;
  // With raw single images alone there is nothing to choose, so the type combo is hidden. Ratio
  // formats hide it too.
  const bool showType = !ratio && otherKinds;
  const bool rawKind = s.m_series == CExportSettings::eRawDataSingle || s.m_series == CExportSettings::eRawDataSeries;
  const bool channelSeries = s.m_spectral;
  // Colour choices need more than one channel and a raw image kind. Spectral data offers them for
  // the single image only.
  const bool showColours = !ratio && s.m_channelCount > 1 &&
                           ((!channelSeries && rawKind) || (channelSeries && s.m_series == CExportSettings::eRawDataSingle));
  Show(kImageTypeCombo, showType);
  Show(kImageTypeLabel, showType);
  Show(kChannelsLabel, showColours);
  // A folder format names no file: the field reads "DirectoryOnly", hidden.
  HWND fileName = GetDlgItem(GetDialogWindow(), edt1), caption = GetDlgItem(GetDialogWindow(), stc3);
  char typed[MAX_PATH] = {};
  if (fileName) GetWindowTextA(fileName, typed, sizeof typed);
  if (folder) {
    if (!*typed && fileName) SetWindowTextA(fileName, "DirectoryOnly");
    if (!*m_ofn.lpstrFile) std::snprintf(m_ofn.lpstrFile, m_ofn.nMaxFile, "%s", "DirectoryOnly");
  } else if (fileName && strcasecmp(typed, "DirectoryOnly") == 0) {
    // Only the placeholder is removed when the user leaves a folder format; a name typed by hand
    // survives the change of filter.
    SetWindowTextA(fileName, "");
  }
  if (fileName) ShowWindow(fileName, folder ? SW_HIDE : SW_SHOW);
  if (caption) ShowWindow(caption, folder ? SW_HIDE : SW_SHOW);
  // Without full colours the red combo stays visible on its own and serves as the one channel
  // choice, which is why it is shown under a wider condition than green and blue.
  const bool fullColours = showColours && !s.m_mono && !channelSeries;
  Show(kMonochromeCheck, showColours && !channelSeries);
  Show(kRedCombo, showColours);
  for (int id : {kGreenCombo, kBlueCombo, kRedLabel, kGreenLabel, kBlueLabel}) Show(id, fullColours);
  // A ratio format with fewer than 8 wavelengths uses three wavelength combos and one ratio combo;
  // from 8 on it uses four rows of numerator, denominator and result.
  const bool fewWavelengths = ratio && wavelengths < 8, manyWavelengths = ratio && wavelengths >= 8;
  for (int i = 0; i < 3; ++i) Show(kWavelengthCombos[i], fewWavelengths), Show(kWavelengthLabels[i], fewWavelengths);
  Show(kRatioCombo, fewWavelengths);
  Show(kRatioLabel, fewWavelengths);
  for (int id : {kNumeratorLabel, kDenominatorLabel, kResultLabel}) Show(id, manyWavelengths);
  for (int i = 0; i < 4; ++i)
    Show(kNumeratorCombos[i], manyWavelengths), Show(kDenominatorCombos[i], manyWavelengths),
        Show(kResultCombos[i], manyWavelengths);
  Show(kFrameRateCombo, movie);
  Show(kFrameRateLabel, movie);
}

void CExportImportDialog::OnTypeChange() {
  if (m_export) UpdateControls();
}

// Copies a control's new state into the settings at once, so nothing has to be read back when the
// dialog closes. TRUE means the notification was handled here.
BOOL CExportImportDialog::OnCommand(int id, int code) {
  HWND child = GetChildWindow();
  if (id == kMonochromeCheck && code == BN_CLICKED) {
    m_settings.m_mono = IsDlgButtonChecked(child, kMonochromeCheck) == BST_CHECKED;
    UpdateControls();
    return TRUE;
  }
  if (code != CBN_SELCHANGE) return FALSE;
  if (id == kImageTypeCombo) {
    OnImageTypeChange();
    return TRUE;
  }
  if (id == kFrameRateCombo) {
    const LRESULT position = SendDlgItemMessageA(child, kFrameRateCombo, CB_GETCURSEL, 0, 0);
    // No selection or an unknown line leaves the rate and the profile as they were.
    if (position < 0 || static_cast<size_t>(position) >= std::size(kFrameRates)) return TRUE;
    m_settings.m_frameRate = kFrameRates[position];
    WriteProfileDouble("Export", "FrameRate", m_settings.m_frameRate, 1);
    return TRUE;
  }
  int* field = ChannelField(id);
  if (!field) return FALSE;
  *field = static_cast<int>(SendDlgItemMessageA(child, id, CB_GETCURSEL, 0, 0)) - 1;
  // The wavelength and ratio choices are the ratio formats' channel lists.
  for (int i = 0; i < 3; ++i)
    if (field == &m_wavelengths[i]) {
      // Choices may come in any order. Picking the third wavelength with an empty list first makes
      // it {-1, -1, -1}, and then sets the last element.
      if (m_settings.m_firstChannels.size() <= static_cast<size_t>(i)) m_settings.m_firstChannels.resize(i + 1, -1);
      m_settings.m_firstChannels[i] = *field;
    }
  if (field == &m_ratio) {
    if (m_settings.m_secondChannels.empty()) m_settings.m_secondChannels.resize(1, -1);
    m_settings.m_secondChannels[0] = *field;
  }
  return TRUE;
}

// FALSE lets the dialog close and TRUE keeps it open, so the answer of MayOverwrite is turned
// round. Folder formats have no file name to ask about.
BOOL CExportImportDialog::OnFileNameOK() {
  if (!m_export) return FALSE;
  const FilterEntry* entry = SelectedEntry();
  if (!entry || m_registry.IsFolderFormat(entry->name.c_str())) return FALSE;
  int wavelengths = 0, ratios = 0;
  const bool ratio = m_registry.GetRatioChannels(&wavelengths, &ratios, entry->name.c_str());
  // A numbered series does not write the typed name itself. The question is therefore asked for
  // the name with "000", for example "scan000.tif".
  const bool numbered = m_settings.m_series == CExportSettings::eRawDataSeries && !ratio &&
                        m_registry.WritesNumberedFiles(entry->name.c_str());
  const std::string extension = entry->pattern == "*.*" ? std::string() : PatternExtension(entry->pattern);
  return MayOverwrite(ExportFileName(GetPathName(), extension, numbered)) ? FALSE : TRUE;
}

void CExportImportDialog::OnFileNameChange() {
  // Previews exist only for import, and only while the worker does.
  if (m_export || !m_worker) return;
  // The worker opens the file by its whole path, not relative to the current directory.
  m_worker->SetFile(GetFilePath());
  DrawPreview(false);
  HWND child = GetChildWindow();
  SetDlgItemTextA(child, kFileNameCaption, GetFileSpec().c_str());
  // The old description is cleared now; the new one arrives later with kPreviewReady.
  SetDlgItemTextA(child, kDescriptionText, "");
}

BOOL CExportImportDialog::OnMessage(UINT message, WPARAM, LPARAM) {
  // The message may still be handled after StopPreview has cleared the pointer, hence the test.
  if (message == kPreviewReady && m_worker) {
    SetDlgItemTextA(GetChildWindow(), kDescriptionText, m_worker->Description().c_str());
    DrawPreview(true);
    return TRUE;
  }
  if (message == WM_PAINT && !m_export) {
    PAINTSTRUCT paint;
    // The pair draws nothing but marks the window as painted; without it WM_PAINT would keep
    // coming. The drawing below uses the frames' own device contexts.
    BeginPaint(GetChildWindow(), &paint);
    EndPaint(GetChildWindow(), &paint);
    DrawPreview(false);
    // A sunken edge around the description.
    HWND frame = GetDlgItem(GetChildWindow(), kDescriptionFrame);
    if (HDC dc = frame ? GetDC(frame) : nullptr) {
      RECT r;
      GetClientRect(frame, &r);
      DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
      ReleaseDC(frame, dc);
    }
    return TRUE;
  }
  return FALSE;
}

// Draws the preview frame with the worker's present picture, centred. fromWorker tells whether the
// worker has just answered: only then does a missing picture mean that the file has none, and the
// cross is drawn.
void CExportImportDialog::DrawPreview(bool fromWorker) {
  HWND frame = GetDlgItem(GetChildWindow(), kPreviewFrame);
  if (!frame || !m_worker) return;
  m_worker->WithPreview([&](HBITMAP picture) {
    RECT r;
    GetClientRect(frame, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC dc = GetDC(frame);
    if (!dc) return;
    // Composed off screen and copied at once.
    HDC canvas = CreateCompatibleDC(dc);
    HBITMAP surface = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ oldSurface = SelectObject(canvas, surface);
    DrawEdge(canvas, &r, BDR_SUNKENOUTER, BF_RECT);
    // Leaves the outer pixel on each side to the edge drawn before.
    RECT inside{1, 1, width - 1, height - 1};
    FillRect(canvas, &inside, GetSysColorBrush(COLOR_BTNFACE));
    if (picture) {
      BITMAP info{};
      GetObjectA(picture, sizeof info, &info);
      HDC source = CreateCompatibleDC(dc);
      HGDIOBJ oldPicture = SelectObject(source, picture);
      // A 120 x 80 picture in a 200 x 100 frame starts at 40, 10. For a larger picture the offset
      // is negative and the frame crops it evenly on both sides.
      BitBlt(canvas, (width - info.bmWidth) / 2, (height - info.bmHeight) / 2, info.bmWidth, info.bmHeight, source, 0,
             0, SRCCOPY);
      // A bitmap can be selected into only one device context at a time, so the picture is
      // released for the next drawing.
      SelectObject(source, oldPicture);
      DeleteDC(source);
    } else if (fromWorker) {
      // Nothing to show for the file: a cross.
      MoveToEx(canvas, 1, 1, nullptr);
      LineTo(canvas, width - 1, height - 1);
      MoveToEx(canvas, width - 2, 1, nullptr);
      LineTo(canvas, 0, height - 1);
    }
    BitBlt(dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
    // The surface must be out of the canvas before it is deleted, as GDI does not delete a
    // selected bitmap.
    SelectObject(canvas, oldSurface);
    DeleteObject(surface);
    DeleteDC(canvas);
    ReleaseDC(frame, dc);
  });
}

// Waits for the worker and then dispatches the waiting messages, so a kPreviewReady already in the
// queue is handled before the return. False means no worker or a timeout. Call it on the dialog's
// thread, since the queue read is the calling thread's.
bool CExportImportDialog::AwaitPreview(DWORD timeoutMs) {
  if (!m_worker || !m_worker->WaitUntilIdle(timeoutMs)) return false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  return true;
}

// Gives 0 x 0 when there is no worker or no picture.
SIZE CExportImportDialog::PreviewSize() {
  SIZE size{0, 0};
  if (m_worker)
    m_worker->WithPreview([&](HBITMAP picture) {
      BITMAP info{};
      if (picture && GetObjectA(picture, sizeof info, &info)) size = SIZE{info.bmWidth, info.bmHeight};
    });
  return size;
}

// Returns 1 when the user confirmed with a valid filter entry; the file name, format and channels
// are then in the settings.
int CExportImportDialog::RunExport(CDarvoSessionRoot* root) {
  if (!root) {
    ReportMessage(kMsgNoSessionRoot);
    return 0;
  }
  CSafeString filter;
  if (!m_registry.BuildFilter(filter, true)) return ReportOutOfMemory();
  m_entries = Entries(filter);
  // Set before DoModal, because the callbacks choose between export and import by it.
  m_export = true;
  m_settings.m_mono = GetProfileLong("Export", "Mono", 0, 0, 1) != 0;
  m_settings.m_series = m_settings.NormalSeriesKind(static_cast<int>(GetProfileLong("Export", "Series", 1, 0, 6)));
  const long stored = GetProfileLong("Export", "FilterIndex", 0, 0, static_cast<long>(m_entries.size()));
  m_settings.m_frameRate = ListedFrameRate(GetProfileDouble("Export", "FrameRate", 8.0, 0.001, 100.0), nullptr);
  SetFilter(filter);
  SetTitle(ModuleText(kStrExportCaption).c_str());
  // The profile counts filters from 0 and the dialog from 1; the value is reduced by 1 again when
  // it is stored.
  SetFilterIndex(static_cast<DWORD>(stored) + 1);
  // Keeps just the three flags that carry the custom template and drops the rest.
  // OFN_OVERWRITEPROMPT is not set, as OnFileNameOK asks with the name that is really written.
  Flags() = (Flags() & (OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING)) | OFN_HIDEREADONLY;
  SetTemplate(kExportTemplate);
  std::string folder;
  if (root->Options().EnterDirectory(CUserOptions::kExportPath, folder)) SetInitialFolder(folder);
  int result = 0;
  const INT_PTR ended = DoModal();
  // Where the user went counts also after Cancel: the next dialog opens there.
  root->Options().LeaveDirectory(CUserOptions::kExportPath, GetEndFolder());
  if (ended == IDOK && SelectedEntry()) {
    const FilterEntry entry = *SelectedEntry();
    std::string path = GetPathName();
    int channels = 0, ratios = 0;
    const bool ratio = m_registry.GetRatioChannels(&channels, &ratios, entry.name.c_str());
    if (m_registry.IsFolderFormat(entry.name.c_str())) {
      // The folder the user ended in: the writer places its files there.
      path = GetFolder();
    } else {
      const std::string extension = entry.pattern == "*.*" ? std::string() : PatternExtension(entry.pattern);
      // No "000" here: the settings get the plain name, and the number served only for the
      // overwrite question.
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
    WriteProfileLong("Export", "FilterIndex", static_cast<long>(GetFilterIndex()) - 1);
    result = 1;
  }
  // After Cancel no name from an earlier run may remain in the settings.
  if (!result) m_settings.m_fileName.clear(), m_settings.m_formatName.clear();
  if (m_settings.m_series < 1 || m_settings.m_series > 6) m_settings.m_series = 0;
  // Image kind and colour mode are remembered after Cancel too, the filter only after OK.
  WriteProfileLong("Export", "Series", m_settings.m_series);
  WriteProfileLong("Export", "Mono", m_settings.m_mono ? 1 : 0);
  return result;
}

// Returns 1 when the user confirmed a file, whose path is then in the settings. The import filter
// is widened by an entry for all supported files in front and one for all files at the end.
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
    // Joins the patterns into one entry. Formats "A|*.a|B|*.b||" give "All Supported
    // Files|*.a;*.b;|A|*.a|B|*.b|All Files|*.*||".
    for (const FilterEntry& e : entries) filter += e.pattern + ";";
    std::string own = static_cast<const char*>(importFilter);
    // One of the two closing bars has to go, or the empty name between them would end the list
    // before "All Files".
    if (own.size() >= 2 && own.compare(own.size() - 2, 2, "||") == 0) own.pop_back();
    filter += "|" + own;
  }
  filter += "All Files|*.*||";
  // Parsed from the widened string, not from the registry's, so that positions match the filter
  // the dialog shows.
  m_entries = Entries(filter.c_str());
  m_export = false;
  m_settings.m_importSeries = GetProfileLong("Import", "Series", 1, 0, 1) != 0;
  m_settings.m_fileName.clear();
  const long index = GetProfileLong("Import", "FilterIndex", 0, 0, 100);
  // Needed because the constructor sets up a save dialog.
  SetOpenMode(TRUE);
  SetFilter(filter.c_str());
  SetTitle(ModuleText(kStrImportCaption).c_str());
  SetFilterIndex(static_cast<DWORD>(index) + 1);
  Flags() = (Flags() & (OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING)) | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  SetTemplate(kImportTemplate);
  std::string folder;
  if (root->Options().EnterDirectory(CUserOptions::kImportPath, folder)) SetInitialFolder(folder);
  int result = 0;
  const INT_PTR ended = DoModal();
  root->Options().LeaveDirectory(CUserOptions::kImportPath, GetEndFolder());
  if (ended == IDOK) {
    m_settings.m_fileName = GetPathName();
    result = 1;
  }
  // The dialog has closed, so the worker has no window left to report to.
  StopPreview();
  // Index 0 has no entry in the list; it is stored as 0, the first entry, instead of -1.
  WriteProfileLong("Import", "FilterIndex", GetFilterIndex() ? static_cast<long>(GetFilterIndex()) - 1 : 0);
  WriteProfileLong("Import", "Series", m_settings.m_importSeries ? 1 : 0);
  return result;
}
