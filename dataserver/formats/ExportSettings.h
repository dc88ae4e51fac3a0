#pragma once
// What an export or an import was asked for: the file, the format's display
// name and the kind of images written. Filled by the export dialog or the session operations,
// read by the formats; a plain record owned by its caller.
#include <string>
#include <vector>

class CRecordingViewManager;

struct CExportSettings {
  // The Series choice.
  enum ImageKind {
    eRawDataSingle = 0,
    eRawDataSeries = 1,
    eGallery = 2,
    eWindowSingle = 3,
    eWindowSeries = 4,
    eFullResolutionSingle = 5,
    eFullResolutionSeries = 6,
  };
  std::string m_fileName;  // the file exported to or imported from
  std::string m_formatName;
  bool m_importSeries = false;  // an import also reads the numbered files after the chosen one
  int m_series = eRawDataSingle;
  bool m_mono = false;
  bool m_singleChannel = false;  // a single picture is the red channel alone, as grey
  int m_channelForRed = 0;  // channel indexes, -1 for none
  int m_channelForGreen = 1;
  int m_channelForBlue = 2;
  int m_indexZ = 0;  // the picture of a single export
  int m_indexT = 0;
  bool m_spectral = false;  // copied from the store: one monochrome picture per channel
  // The image window whose renderings window-image exports write (not owned).
  CRecordingViewManager* m_window = nullptr;
  double m_values[2] = {0, 0};  // the two values of the rendering with values
  double m_frameRate = 8.0;      // movie frames per second, 0.001 to 100
  // The channels of ratio exports, up to 8 each: the second list holds those
  // whose name begins with "R" or has "a" as its second letter, the first the
  // others; both empty: the format takes them from the channel names.
  std::vector<int> m_firstChannels, m_secondChannels;
};

// What an import was asked for.
struct CImportSettings {
  bool m_series = false;  // also read the numbered files after the chosen one
};
