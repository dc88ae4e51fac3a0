#pragma once
// The display colours of a recording's channels from its colour table; a
// channel whose colour is black is switched off.
#include <vector>

#include "platform/base/WinTypes.h"

class CImageDataStore;
class CSafeString;

// count colours, black for every channel when the store has no colour table.
std::vector<COLORREF> ChannelDisplayColours(CImageDataStore* store, int count);
// One channel's colour, black without a store or a colour table.
COLORREF ChannelDisplayColour(CImageDataStore* store, int channel);
// The name the colour table gives a channel; FALSE without a store, a table
// or a name.
BOOL ChannelTableName(CImageDataStore* store, int channel, CSafeString* name);
