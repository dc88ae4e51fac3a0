#pragma once
// What an export or an import was asked for: the file, the format's display
// name and the kind of images written. Filled by the export dialog or the session operations,
// read by the formats; a plain record owned by its caller.
#include <string>
#include <vector>

#include "dataserver/formats/SharedBitmap.h"

class CImageDataStore;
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
  double m_frameRate = 8.0;      // movie frames per second, 0.001 to 100
  // The channels of ratio exports, up to 8 each: the second list holds those
  // whose name begins with "R" or has "a" as its second letter, the first the
  // others; both empty: the format takes them from the channel names.
  std::vector<int> m_firstChannels, m_secondChannels;

  // What the export dialog offers and shows, filled by SetDefaults and the
  // caller (the window's display decides the window-image kinds).
  std::vector<std::string> m_channelNames;
  int m_channelCount = 0;
  bool m_seriesAvailable = false;
  bool m_galleryAvailable = false;
  bool m_windowSingleAvailable = false, m_windowSeriesAvailable = false;
  bool m_fullSingleAvailable = false, m_fullSeriesAvailable = false;
  int m_galleryWidth = 1, m_galleryHeight = 1;          // the gallery exported
  int m_fullGalleryWidth = 1, m_fullGalleryHeight = 1;  // the view's whole gallery
  // Four ratio definitions: numerator, denominator and result channels.
  int m_numerators[4] = {-1, -1, -1, -1};
  int m_denominators[4] = {-1, -1, -1, -1};
  int m_ratioResults[4] = {-1, -1, -1, -1};
  // A picture that copies of the record share; SetDefaults lets go of it.
  CSharedBitmap m_picture;

  // The choices a recording image suggests: the "Export"/"Series" kind, what
  // can be exported as a series, the channels for red, green and blue by
  // their colours, the wavelength and ratio channels by their names and the
  // ratio definitions from consecutive wavelengths; the picture is let go.
  // False (reported) for an image without planes and for a table of region
  // means.
  bool SetDefaults(CImageDataStore* store);
  // The stored name, else "Ch" and index + 1; empty outside 0..4096.
  std::string GetChannelName(int index) const;
  bool SetChannelName(int index, const char* name);
  // A series kind the offers allow: window and gallery kinds fall back to
  // the raw ones, a series to a single image.
  int NormalSeriesKind(int kind) const;
};

// What an import was asked for.
struct CImportSettings {
  bool m_series = false;  // also read the numbered files after the chosen one
};
