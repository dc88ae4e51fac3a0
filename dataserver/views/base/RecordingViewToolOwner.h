#pragma once
// CRecordingViewToolOwner: the owner side of an image window's display tool
// windows, answered from the window's recording document: the tables of its
// main image data store and the permissions of its views (shape editing and
// palette editing are always allowed). Kept by the window's bar set, which
// the document outlives; UI thread.
#include "dataserver/toolbars/window/DisplaySettingsOwner.h"

class CRecordingDocument;
class CImageDataStore;

class CRecordingViewToolOwner : public IDisplayToolOwner {
 public:
  explicit CRecordingViewToolOwner(CRecordingDocument* document) : m_document(document) {}

  CChannelLookupTables* GetLookupTables() override;
  CChannelLookupTables* GetPaletteTables() override;
  CChannelColorTable* GetColorTable() override;
  bool IsSingleChannelDisplay() override;
  bool IsShapeEditingAllowed() override { return true; }
  bool IsPaletteEditingAllowed() override { return true; }

 private:
  CImageDataStore* Store() const;
  CRecordingDocument* m_document;
};
