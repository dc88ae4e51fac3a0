#pragma once
// The raw photon data file of an FCS measurement, written by the hardware
// server's FCS controller and read again by the FCS display server: the
// 30-byte identification below (no terminating zero, no line end), then the
// photon words of one measurement phase of one repeat, 16 bits each,
// little-endian, in the order the electronics unit delivered them. No
// trailer, no parameters: a reader takes the 20 MHz oscillator and the word
// format (low byte T: ticks from the previous word's last slot to this word's
// first; high byte: four slots one tick apart, channel 1 on bits 8, 10, 12,
// 14, channel 2 on bits 9, 11, 13, 15; a word covers T + 3 ticks).
#include <cstddef>

inline constexpr char kFcsRawDataIdentification[] = "Cirvexon 2 - Raw data file 1.0";
inline constexpr size_t kFcsRawDataIdentificationBytes = sizeof(kFcsRawDataIdentification) - 1;
static_assert(kFcsRawDataIdentificationBytes == 30);
// Ticks per second of the photon words.
inline constexpr double kFcsOscillatorFrequency = 2e7;
