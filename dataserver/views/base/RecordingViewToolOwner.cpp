#include "dataserver/views/base/RecordingViewToolOwner.h"

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"

CImageDataStore* CRecordingViewToolOwner::Store() const {
  return m_document ? m_document->PeekMainStore() : nullptr;
}

CChannelLookupTables* CRecordingViewToolOwner::GetLookupTables() {
  CChannelLookupTables* tables = nullptr;
  CImageDataStore* store = Store();
  return store && store->GetLookupTables(&tables) ? tables : nullptr;
}

CChannelLookupTables* CRecordingViewToolOwner::GetPaletteTables() {
  CChannelLookupTables* tables = nullptr;
  CImageDataStore* store = Store();
  return store && store->GetPaletteTables(&tables) ? tables : nullptr;
}

CChannelColorTable* CRecordingViewToolOwner::GetColorTable() {
  CChannelColorTable* table = nullptr;
  CImageDataStore* store = Store();
  return store && store->GetChannelColorTable(&table) ? table : nullptr;
}

bool CRecordingViewToolOwner::IsSingleChannelDisplay() {
  CImageDataStore* store = Store();
  return store && store->GetGeometry().m_nChannels < 2;
}
