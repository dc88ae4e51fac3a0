#pragma once
// CCalculationSourceList: the recordings an image calculation dialog offers,
// in the order of the session's documents, followed by the "New Image 8-bit"
// and "New Image 12-bit" entries; a recording entry's index is its item
// index in every recording combo box. Each recording entry keeps the frame
// windows of the recording's views, so a click into one finds the entry.
//
// Owned by its dialog; the main thread. Rebuilt whenever the recordings change.
#include <vector>

#include "platform/base/WinTypes.h"

class CDocument;
class CRecordingDocument;

class CCalculationSourceList {
 public:
  enum Kind { kRecording = 0, kNew8Bit = 1, kNew12Bit = 2 };
  struct Entry {
    int kind = kRecording;
    CRecordingDocument* recording = nullptr;  // kRecording only
    std::vector<HWND> frames;                 // frame windows of its views
  };

  virtual ~CCalculationSourceList() = default;

  // Whether the dialog offers the recording: by default every recording
  // whose data are not spectral data.
  virtual BOOL AcceptRecording(CRecordingDocument* recording);

  // FALSE when memory runs out (the list is then empty).
  BOOL Rebuild(const std::vector<CDocument*>& documents);
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  // Null for an index outside the list.
  const Entry* GetEntry(int index) const;
  CRecordingDocument* GetRecording(int index) const;
  // The entry whose frame windows hold the window or one of its parents; -1.
  int FindEntryByWindow(HWND window) const;

 private:
  std::vector<Entry> m_entries;
};

// The list of the ratio and arithmetic dialogs: every recording, spectral
// data too (their channels combine as any other).
class CEveryRecordingSourceList : public CCalculationSourceList {
 public:
  BOOL AcceptRecording(CRecordingDocument* recording) override { return recording != nullptr; }
};
