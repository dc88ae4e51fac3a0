#pragma once
// The rows of the scan information: label, the user options that show the
// row on screen and in print, and the formatter of its value. The scan
// information bar and the print preview list the same rows with the same
// value texts.
//
// Formatters replace `out` with the value text and return TRUE, or FALSE
// when no text can be built; the second store may be null. Pure functions
// of the recording and its stores; the caller holds them.
#include "dataserver/foundation/SafeString.h"
#include "interfaces/dataserver/links/OptionsLink.h"

class COleRecording;
class CImageDataStore;

using ScanInformationFormatter = BOOL (*)(CSafeString& out, COleRecording* recording, CImageDataStore* store,
                                          CImageDataStore* second);

struct ScanInformationRow {
  UINT label;                          // string id of the label
  const char* screenKey;               // "RecordingDocumentFlags" key of the bar
  LinkResult (IOptionsLink::*screenFlag)();  // its options-link slot
  const char* printKey;                // the key of the printed rows
  LinkResult (IOptionsLink::*printFlag)();
  ScanInformationFormatter format;
};

inline constexpr int kScanInformationRowCount = 17;
// In display order.
extern const ScanInformationRow kScanInformationRows[kScanInformationRowCount];

BOOL FormatScanMode(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatScaling(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatStackSize(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatScanZoom(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatObjective(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatPixelTime(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatPosition(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatAverage(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatDetectorGain(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatAmplifierGain(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatAmplifierOffset(CSafeString& out, COleRecording* recording, CImageDataStore* store,
                           CImageDataStore* second);
BOOL FormatPinhole(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatFilters(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatBeamSplitters(CSafeString& out, COleRecording* recording, CImageDataStore* store,
                         CImageDataStore* second);
BOOL FormatWavelength(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatProcessing(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
BOOL FormatUser(CSafeString& out, COleRecording* recording, CImageDataStore* store, CImageDataStore* second);
