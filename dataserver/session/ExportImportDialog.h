#pragma once
// CExportImportDialog: "Export Images and Data" and "Import Images" on the
// data server's file dialog. Export chooses the target and the format among
// the registry's export filter entries and, in its child template, the kind
// of images, monochrome, the channels for red, green and blue, the
// wavelength and ratio channels of ratio formats and the frame rate of
// movies; it stores the format's name and the file (the first file's "000"
// name for numbered series, the folder for folder formats). Import chooses
// a file of any importable format, single image or series, and previews the
// selected file with its description on a worker. The choices persist in
// the "Export" and "Import" sections. The export names the image it writes.
//
// Owner: the caller, for one run. Threads: the main thread; the preview
// worker beside it while an import runs.
#include <string>
#include <vector>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"
#include "dataserver/session/DatabaseFileDialogs.h"

class CDarvoSessionRoot;
class CImportPreviewWorker;

class CExportImportDialog : public CImageFileDialog {
 public:
  static constexpr UINT kExportTemplate = 3055, kImportTemplate = 3057;
  // Controls of the child templates.
  static constexpr int kImageTypeCombo = 1829, kImageTypeLabel = 1830, kChannelsLabel = 1804;
  static constexpr int kRedCombo = 1827, kGreenCombo = 1812, kBlueCombo = 1802;
  static constexpr int kRedLabel = 1828, kGreenLabel = 1813, kBlueLabel = 1803;
  static constexpr int kWavelengthCombos[3] = {1831, 1832, 1833}, kWavelengthLabels[3] = {1834, 1835, 1836};
  static constexpr int kRatioCombo = 1825, kRatioLabel = 1826;
  static constexpr int kNumeratorCombos[4] = {1816, 1817, 1818, 1819};
  static constexpr int kDenominatorCombos[4] = {1806, 1807, 1808, 1809};
  static constexpr int kResultCombos[4] = {1821, 1822, 1823, 1824};
  static constexpr int kNumeratorLabel = 1815, kDenominatorLabel = 1805, kResultLabel = 1820;
  static constexpr int kMonochromeCheck = 1779, kFrameRateCombo = 1810, kFrameRateLabel = 1811;
  static constexpr int kFileNameCaption = 2999, kPreviewFrame = 3000, kDescriptionFrame = 3001;
  static constexpr int kDescriptionText = 3002;
  // The export's line naming the image it writes.
  static constexpr int kImageNameLabel = 1837, kImageNameText = 1838;
  // Posted by the preview worker to the child window.
  static constexpr UINT kPreviewReady = WM_APP + 0x124;

  // One entry of the image-type list.
  struct ImageType {
    int kind;
    int width, height;  // of a gallery entry, else 0
    std::string text;
  };

  CExportImportDialog();
  ~CExportImportDialog() override;

  // 1 on OK (file and format name filled), 0 on Cancel or failure.
  int RunExport(CDarvoSessionRoot* root);
  // 1 on OK with the file name and import series filled.
  int RunImport(CDarvoSessionRoot* root);

  CExportSettings& Settings() { return m_settings; }
  // The name of the image an export writes, shown above its choices.
  void SetImageName(const std::string& name) { m_imageName = name; }
  // While an import runs: waits until the selected file's preview is made,
  // then shows it (for responders and tests); false after the time-out.
  bool AwaitPreview(DWORD timeoutMs);
  // The size of the preview picture shown; {0, 0} without one.
  SIZE PreviewSize();

  // The list the export offers for the settings' availability, in order.
  static std::vector<ImageType> ImageTypes(const CExportSettings& settings);
  // The listed frame rate for a stored one (the largest not above it); the
  // stored rate itself, unlisted, below 1.
  static double ListedFrameRate(double stored, bool* listed);
  // The export's file: the typed extension or the pattern's, and "000"
  // before it for a numbered raw series.
  static std::string ExportFileName(const std::string& typed, const std::string& patternExtension,
                                    bool numberedSeries);

 protected:
  BOOL OnInitDialog() override;
  void OnTypeChange() override;
  void OnFileNameChange() override;
  BOOL OnFileNameOK() override;
  BOOL OnCommand(int id, int code) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct FilterEntry {
    std::string name, pattern;
  };
  static bool EnsureTemplates();
  static std::vector<FilterEntry> Entries(const char* filter);
  // Whether the export may write `path`: asks when a file is there.
  bool MayOverwrite(const std::string& path);

  const FilterEntry* SelectedEntry() const;
  int* ChannelField(int comboId);
  void UpdateImageTypes();
  void OnImageTypeChange();
  void FillChannelCombo(int id, int channel);
  void FillFrameRates();
  void UpdateControls();
  void Show(int id, bool shown);
  void DrawPreview(bool fromWorker);
  void StopPreview();

  CExportSettings m_settings;
  CImageFormatRegistry m_registry;
  std::vector<FilterEntry> m_entries;
  bool m_export = false;
  std::string m_imageName;
  int m_wavelengths[3] = {-1, -1, -1};
  int m_ratio = -1;
  CImportPreviewWorker* m_worker = nullptr;
};
