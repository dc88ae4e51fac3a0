/*
 * Fetches the lookup, palette and color tables of the document's main image store for the display
 * tools. Each query looks the store up anew, so nothing is held between calls, and a missing
 * document, store or table gives null. Lookup and palette tables are brought to the expected
 * channel count before they are handed out.
 */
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
  if (!store || !store->GetLookupTables(&tables) || !tables) return nullptr;
  // The image's tables have one channel per image channel.
  const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
  // A store without channels leaves the tables at the size they have.
  if (channels > 0 && tables->GetChannelCount() != channels) tables->SetChannelCount(channels);
  return tables;
}

CChannelLookupTables* CRecordingViewToolOwner::GetPaletteTables() {
  CChannelLookupTables* tables = nullptr;
  CImageDataStore* store = Store();
  if (!store || !store->GetPaletteTables(&tables) || !tables) return nullptr;
  if (tables->GetChannelCount() != 3) tables->SetChannelCount(3);  // red, green, blue
  return tables;
}

CChannelColorTable* CRecordingViewToolOwner::GetColorTable() {
  CChannelColorTable* table = nullptr;
  CImageDataStore* store = Store();
  return store && store->GetChannelColorTable(&table) ? table : nullptr;
}

// Without a store the answer is false, not single-channel.
bool CRecordingViewToolOwner::IsSingleChannelDisplay() {
  CImageDataStore* store = Store();
  return store && store->GetGeometry().m_nChannels < 2;
}
