/*
 * Answers colour and name queries from the colour table a store hands out. Each query fetches the
 * table, reads it and drops its use again, so no table is held between calls.
 */
#include "dataserver/views/analysis/ChannelColours.h"

#include <algorithm>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"

std::vector<COLORREF> ChannelDisplayColours(CImageDataStore* store, int count) {
  // Filled with black first, so an early return still has the full length; a negative count gives
  // an empty list.
  std::vector<COLORREF> colours(static_cast<size_t>(std::max(0, count)), 0);
  CChannelColorTable* table = nullptr;
  if (!store || !store->GetChannelColorTable(&table) || !table) return colours;
  for (size_t c = 0; c < colours.size(); ++c) colours[c] = static_cast<COLORREF>(table->GetChannelColor(static_cast<int>(c)));
  table->DropUse();
  return colours;
}

COLORREF ChannelDisplayColour(CImageDataStore* store, int channel) {
  CChannelColorTable* table = nullptr;
  if (!store || !store->GetChannelColorTable(&table) || !table) return 0;
  const auto colour = static_cast<COLORREF>(table->GetChannelColor(channel));
  table->DropUse();
  return colour;
}

BOOL ChannelTableName(CImageDataStore* store, int channel, CSafeString* name) {
  CChannelColorTable* table = nullptr;
  // The name pointer is tested before the table is fetched, so a refused call leaves no use to
  // drop.
  if (!name || !store || !store->GetChannelColorTable(&table) || !table) return FALSE;
  const BOOL named = table->GetChannelName(*name, channel);
  table->DropUse();
  return named;
}
