#pragma once
// CRecordingFileOptions: the choices of one save into or one load from an
// image database, filled by the save and load-reduction dialogs or by the
// session operations and copied into the recording file job. A plain record
// owned by its caller.
#include "dataserver/foundation/SafeString.h"

struct CRecordingFileOptions {
  static constexpr int kMinFactor = 1;
  static constexpr int kMaxFactor = 16;

  CSafeString m_fileName;      // the image file written or read
  CSafeString m_databasePath;  // the image database, or an export's format name
  int m_compress = 0;
  int m_saveSelectionImage = 0;
  int m_topographyOnly = 0;
  int m_recordId = 0;
  int m_everyNthPixel = 1;  // 1..16, in x and y
  int m_everyNthPlane = 1;
  int m_everyNthStack = 1;
  int m_force8Bit = 0;  // 12-bit data are read as 8-bit data
};

// The "LoadReduction" settings; a never written factor reads as 2.
void ReadLoadReductionSettings(CRecordingFileOptions& options);
BOOL WriteLoadReductionSettings(const CRecordingFileOptions& options);
