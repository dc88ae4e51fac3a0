#pragma once
// CExportImportDialog: "Export Images and Data" and "Import Images" on the
// data server's file dialog. Export chooses the target and the format among
// the registry's export filter entries and stores the format's name, the
// file (the first file's "000" name for numbered series, the folder for
// folder formats) and the export's kind, monochrome flag and frame rate;
// import chooses a file of any importable format. The choices persist in
// the "Export" and "Import" sections.
//
// Owner: the caller, for one run. Threads: the main thread.
#include <string>
#include <vector>

#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ImageFormatRegistry.h"

class CDarvoSessionRoot;

class CExportImportDialog {
 public:
  // One entry of the image-type list.
  struct ImageType {
    int kind;
    int width, height;  // of a gallery entry, else 0
    std::string text;
  };

  CExportImportDialog() = default;

  // 1 on OK (file and format name filled), 0 on Cancel or failure.
  int RunExport(CDarvoSessionRoot* root);
  // 1 on OK with the file name and import series filled.
  int RunImport(CDarvoSessionRoot* root);

  CExportSettings& Settings() { return m_settings; }

  // The list the export offers for the settings' availability, in order.
  static std::vector<ImageType> ImageTypes(const CExportSettings& settings);
  // The listed frame rate for a stored one (the largest not above it); the
  // stored rate itself, unlisted, below 1.
  static double ListedFrameRate(double stored, bool* listed);
  // The export's file: the typed extension or the pattern's, and "000"
  // before it for a numbered raw series.
  static std::string ExportFileName(const std::string& typed, const std::string& patternExtension,
                                    bool numberedSeries);

 private:
  // Whether the export may write `path`: asks when a file is there.
  static bool MayOverwrite(const std::string& path);

  CExportSettings m_settings;
  CImageFormatRegistry m_registry;
};
