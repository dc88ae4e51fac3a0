#pragma once
// Gather and scatter of one line of samples along the Y, Z or T axis of one
// channel's data (the store's time table -> plane tables -> line tables),
// in memory or in the swap file. Kind is the channel's data-type code: 1 one
// byte per sample, 2 and 3 one 16-bit word; other kinds do nothing. The
// caller keeps every index inside the image and holds the store's lock.
// A swapped sample that cannot be mapped reads as 0 and is not written.
#include "dataserver/image/ImageMemoryManager.h"

struct AxisLineArgs {
  ImageWord* table;  // line table (Lines), plane table (Planes) or time table (Times)
  void* buffer;      // count samples of the kind's width
  int kind;
  int x, y, z;       // fixed sample, line, plane (as the kernel uses them)
  int start, count;  // along the gathered axis
};

void GatherAlongLines(const AxisLineArgs& a);
void GatherAlongPlanes(const AxisLineArgs& a);
void GatherAlongTimes(const AxisLineArgs& a);
void ScatterAlongLines(const AxisLineArgs& a);
void ScatterAlongPlanes(const AxisLineArgs& a);
void ScatterAlongTimes(const AxisLineArgs& a);

// Bytes per sample of a kind the kernels handle; 0 for the others.
inline int KernelSampleBytes(int kind) { return kind == 1 ? 1 : (kind == 2 || kind == 3) ? 2 : 0; }
