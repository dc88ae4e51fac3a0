#pragma once
// IRecordingSession: what a recording document asks of the data server's
// session root. The session root implements it, creates each document
// through its recording-document template and then hands itself to the
// document (CRecordingDocument::SetSession); the document does not count it.
//
// Threads: the main thread.
#include <memory>

#include "platform/base/WinTypes.h"

class COleRecording;
class CDocTemplate;
class CGalleryExtractParameters;
class CRecordingDocument;
class CSpectralDcvParameters;
class CSpectralRoiParameters;
class CTopographySeries;
struct IUnknown;
struct CByteListRecord;
struct CExtractChannelsRecord;
class CJobList;
class IScanFieldAccess;
struct IRenderSeries;
struct RenderSeriesSettings;
struct RegionMask;

// The features of a recording whose scan parameters are reused, each
// accepted or refused by the session, asked in this order.
enum class ReusedFeature {
  kMeanOfRoiMode,          // scan mode "MeanOfRoi" or "StackMeanOfRoi"
  kTimeSeries,
  kBleachTrackWithRegions,  // of a time series
  kStackTimeSeries,         // a time series of scan mode "Stack"
  kZScanOnTheFly,
  kSeveralImagingTracks,
  kScanDirection,
  kRegionsOfInterest,
  kMode2Method2Sampling,  // a sampling number other than 1
  kMode2Sampling,
  kRatioChannels,
};

class IRecordingSession {
 public:
  // 0: modified documents close without the save question.
  virtual int GetSavePrompt() = 0;
  // The display option word passed into every display-mode switch.
  virtual DWORD GetDisplayOption() = 0;
  // The template that makes and lists the recording documents (null when none).
  virtual CDocTemplate* GetRecordingTemplate() = 0;

  // The document's image and scan parameters into the current database, or
  // into a new record set of it; TRUE on success.
  virtual BOOL SaveDocumentToDatabase(CRecordingDocument* document) = 0;
  virtual BOOL SaveDocumentToNewRecord(CRecordingDocument* document) = 0;
  // Into the named database under the record name; the result is handed on.
  virtual LONG SaveDocumentToNamedDatabase(CRecordingDocument* document, const char* database,
                                           const char* record) = 0;
  // A strided region of the source document's main image into this one's.
  virtual BOOL CopyDocumentRegion(CRecordingDocument* document, const LONG destination[9],
                                  CRecordingDocument* source, const LONG sourceRegion[9], const LONG sizes[4]) = 0;
  // The document in an export format (format, file, series, window image,
  // plane, time point, mono, channels for red, green and blue).
  virtual BOOL ExportDocument(CRecordingDocument* document, LONG format, const char* file, BOOL series,
                              BOOL windowImage, LONG plane, LONG time, BOOL mono, LONG red, LONG green,
                              LONG blue) = 0;

  // The session's own job list, which takes over a closing document's jobs.
  virtual CJobList* GetJobList() = 0;

  // Reusing a recording's scan parameters: whether the session takes the
  // request at all, each feature used, and finally the parameters themselves.
  virtual BOOL AcceptsReuseRequest() = 0;
  virtual BOOL AcceptsReusedFeature(ReusedFeature feature) = 0;
  virtual void ApplyScanParameters(COleRecording* recording) = 0;

  // The requests views make through their document (numbers 0 to
  // kViewRequestCount - 1); the answer goes back to the view unchanged.
  static constexpr int kViewRequestCount = 8;
  virtual void* OnViewRequest(CRecordingDocument* document, int request, void* argument) = 0;
  // Records the document; the result goes back unchanged.
  virtual LONG RecordDocument(CRecordingDocument* document, void* argument) = 0;
  // Takes a copy of a view's bitmap the document hands over (the caller
  // keeps and deletes it); FALSE when the session takes none.
  virtual BOOL TakeBitmap(CRecordingDocument*, HBITMAP) { return FALSE; }

  // Image windows are top-level frames (the data server hosted by another
  // program), else children of the program's own frame.
  virtual BOOL UseTopLevelImageWindows() { return TRUE; }

  // Told after every display-mode switch of a document.
  virtual void OnDisplayChanged() = 0;
  virtual void OnDocumentChanged(CRecordingDocument* document) = 0;

  // A new recording of the part of the document's recording the subset
  // names (the gallery's size reduction); TRUE when it was made.
  virtual BOOL CreateSubsetRecording(CRecordingDocument*, const CGalleryExtractParameters&) { return FALSE; }
  // Renders the series' items from the document's recording into a new
  // recording, as a job of the new window; that window, or null when the
  // session renders no series or the run could not start (reported).
  virtual CRecordingDocument* RunRenderSeries(CRecordingDocument*, IRenderSeries*, const RenderSeriesSettings&) {
    return nullptr;
  }
  // Renders a topography series (the surface views of a height map) into a
  // new recording, as a job of the new window; that window, or null when the
  // session renders no series or the run could not start (reported).
  virtual CRecordingDocument* RunTopographySeries(CRecordingDocument*, std::shared_ptr<CTopographySeries>) {
    return nullptr;
  }
  // A new recording of the region's sub-stack of the document's recording
  // (CopyRegionSubStack); TRUE when it was made.
  virtual BOOL CreateRegionSubStack(CRecordingDocument*, const RegionMask&) { return FALSE; }
  // One channel per spectral region of the document's recording in a new
  // recording (image operation 16); null when the session extracts none or
  // the run could not start (reported).
  virtual CRecordingDocument* ExtractDocumentChannels(CRecordingDocument*, const CSpectralRoiParameters&) {
    return nullptr;
  }
  // The document's lambda stack unmixed with the set's dye spectra in a new
  // recording (image operation 22); null when the session unmixes nothing
  // or the run could not start (reported).
  virtual CRecordingDocument* UnmixDocumentChannels(CRecordingDocument*, const CSpectralDcvParameters&) {
    return nullptr;
  }
  // The spectra database with a reference for the caller; null without one.
  virtual IUnknown* GetSpectraDatabase() { return nullptr; }
  // The pixels of the document's recording that a histogram mask keeps
  // (image operation 24), and those whose pair of two channels the scatter
  // mask keeps (image operation 23), each in a new recording; null when the
  // session extracts none or the run could not start (reported).
  virtual CRecordingDocument* ExtractUnmaskedDocumentPixels(CRecordingDocument*, const CByteListRecord&) {
    return nullptr;
  }
  virtual CRecordingDocument* ExtractUnmaskedScatterDocumentPixels(CRecordingDocument*, const CExtractChannelsRecord&) {
    return nullptr;
  }

  // The user options' permission to show an automation display mode
  // (enumDisplayMode); with report the options say why they refuse.
  virtual BOOL IsDisplayModeAllowed(LONG, BOOL) { return TRUE; }

  // Where the crop frames of the documents set the next scan (null: nowhere).
  virtual IScanFieldAccess* GetScanFieldAccess() { return nullptr; }

 protected:
  ~IRecordingSession() = default;
};
