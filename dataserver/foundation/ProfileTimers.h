#pragma once
// Processor-cycle timers for single-threaded measurements: 50 slots, each a
// start value and an accumulated total in time-stamp ticks. Unsynchronised;
// callers use the indexes 0 to 49.
#include <cstdint>

constexpr int kProfileTimerCount = 50;

void ProfileTimerStart(int index);
void ProfileTimerStop(int index);
void ProfileTimersReset();
uint64_t ProfileTimerTotal(int index);
