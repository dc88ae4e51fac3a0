#pragma once
// 8-bit maps of a channel's section through a byte table (the pseudo-3D
// views' height maps): the row kernels and the worker. The worker runs
// under the store's lock and reports nothing.
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

// dst[i] = table[src[i]], or table[src[n - 1 - i]] mirrored; the 16-bit
// forms index the table by the word's low 12 bits.
void LutLine8ToBytes(BYTE* dst, const BYTE* src, const BYTE* table, int n);
void LutLine8ToBytesMirrored(BYTE* dst, const BYTE* src, const BYTE* table, int n);
void LutLine16ToBytes(BYTE* dst, const WORD* src, const BYTE* table, int n);
void LutLine16ToBytesMirrored(BYTE* dst, const WORD* src, const BYTE* table, int n);

// The section of the axis pair at the position, mirrored by the horizontal
// axis' reverse flag and placed bottom-up (first row last) by the vertical
// axis' flag, as a heap block of width x height bytes the caller frees;
// each out pointer may be null. The table holds 256 entries for 8-bit
// channels, 4096 for 12-bit ones. 0 for an invalid pair, no memory, a
// gathered section (pairs 3..11) of a swapped image or a line that cannot be mapped.
int ExtractLutBytemap(BYTE** out, int* width, int* height, int axisPair, const CImageGeometry& geometry,
                      ImageWord* root, int channel, int sample, int line, int plane, int time, int reverseT,
                      int reverseZ, int reverseY, int reverseX, const BYTE* table);
