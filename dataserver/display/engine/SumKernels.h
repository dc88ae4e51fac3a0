#pragma once
// Row kernels of the channel-sum renderer: lookup values added into 32-bit
// sums, sums turned into grey or palette pixels, and grey pixels written
// straight from samples. Half forms average 2 x 2 samples of two rows.
#include "platform/base/WinTypes.h"

// acc[i] += value; the table forms add nothing without a table.
void AddLut16Line(DWORD* acc, const WORD* s, const BYTE* table, int n);
void AddLut16HalfLine(DWORD* acc, const WORD* a, const WORD* b, const BYTE* table, int n);
void AddLut8Line(DWORD* acc, const BYTE* s, const BYTE* table, int n);
void AddLut8HalfLine(DWORD* acc, const BYTE* a, const BYTE* b, const BYTE* table, int n);
void AddRaw8Line(DWORD* acc, const BYTE* s, int n);
void AddRaw8HalfLine(DWORD* acc, const BYTE* a, const BYTE* b, int n);

// Sums to pixels, in place from the block's start; the 32-bit forms write 0
// into the fourth byte. Sums above 255 count as 255.
void SumToGrey24(BYTE* pixels, const DWORD* acc, int n);
void SumToGrey32(BYTE* pixels, const DWORD* acc, int n);
void SumToPalette24(BYTE* pixels, const DWORD* acc, const BYTE* palette, int n);
void SumToPalette32(BYTE* pixels, const DWORD* acc, const BYTE* palette, int n);

// Grey pixels into the target; the fourth byte of 4-byte pixels stays.
void GreyCopy8Line24(BYTE* t, const BYTE* s, int n);
void GreyCopy8Line32(BYTE* t, const BYTE* s, int n);
void GreyLut8Line24(BYTE* t, const BYTE* s, const BYTE* table, int n);
void GreyLut8Line32(BYTE* t, const BYTE* s, const BYTE* table, int n);
void GreyLut16Line24(BYTE* t, const WORD* s, const BYTE* table, int n);
void GreyLut16Line32(BYTE* t, const WORD* s, const BYTE* table, int n);
void GreyCopy8HalfLine24(BYTE* t, const BYTE* a, const BYTE* b, int n);
void GreyCopy8HalfLine32(BYTE* t, const BYTE* a, const BYTE* b, int n);
void GreyLut8HalfLine24(BYTE* t, const BYTE* a, const BYTE* b, const BYTE* table, int n);
void GreyLut8HalfLine32(BYTE* t, const BYTE* a, const BYTE* b, const BYTE* table, int n);
void GreyLut16HalfLine24(BYTE* t, const WORD* a, const WORD* b, const BYTE* table, int n);
void GreyLut16HalfLine32(BYTE* t, const WORD* a, const WORD* b, const BYTE* table, int n);
