#pragma once
// The histogram panes' bins: one count per level of a map (entry 0 the
// level 0, no height or no slope), grouped by the map's plane step (levels
// per Z plane, 16.16 fixed point; below one level taken as one). Entry 0
// stays in place; bin j >= 1 takes the next level and every following one
// below floor(L_j / 65536), L_1 = step + 65536, L_(j+1) = L_j + step.
#include <vector>

#include "platform/base/WinTypes.h"

std::vector<DWORD> RebinLevels(const DWORD* counts, int count, LONG planeStep);

class CImageDataStore;
// One count per level of channel 0 over the whole plane (at least 2
// entries, else empty).
std::vector<DWORD> CountLevels(CImageDataStore* map);
