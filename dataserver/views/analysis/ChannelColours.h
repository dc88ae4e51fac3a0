#pragma once
// The display colours of a recording's channels from its colour table; a
// channel whose colour is black is switched off.
#include <vector>

#include "platform/base/WinTypes.h"

class CImageDataStore;

// count colours, black for every channel when the store has no colour table.
std::vector<COLORREF> ChannelDisplayColours(CImageDataStore* store, int count);
