#pragma once
// The receiving side of data transfer: a wrapper over a data object that a
// drop or the clipboard hands over, asked for formats and their data.
//
// Ownership: holds one reference when attached with bAutoRelease (the
// default, and always for the clipboard) and lets it go on Release, on a new
// attachment and on destruction. Threads: the window thread.
#include "platform/com/DataObject.h"
#include "platform/win/WinUser.h"

class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() { Release(); }
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  void Attach(LPDATAOBJECT dataObject, BOOL bAutoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();
  // A data object over the clipboard's contents.
  BOOL AttachClipboard();
  LPDATAOBJECT GetIDataObject(BOOL bAddRef);

  BOOL IsDataAvailable(CLIPFORMAT cf, LPFORMATETC lpFormatEtc = nullptr);
  // The data in a medium the caller frees with ReleaseStgMedium.
  BOOL GetData(CLIPFORMAT cf, LPSTGMEDIUM lpStgMedium, LPFORMATETC lpFormatEtc = nullptr);
  // The data as a global memory block the caller frees with GlobalFree; null
  // when the format is not offered in global memory.
  HGLOBAL GetGlobalData(CLIPFORMAT cf, LPFORMATETC lpFormatEtc = nullptr);

  void BeginEnumFormats();
  BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

 private:
  LPDATAOBJECT m_lpDataObject = nullptr;
  BOOL m_bAutoRelease = FALSE;
  IEnumFORMATETC* m_lpEnumerator = nullptr;
};
