#pragma once
// The scan settings a user last set, kept over sessions in the user-interface
// settings store under "LastSettings": what a stored recording configuration
// keeps of the recording and its track (frame size, zoom, speed, averaging,
// line step, data depth, scan direction, detector gain, amplifier gain and
// offset, pinhole, the laser lines switched on and their power, each line by
// its wavelength: set again on the line of that wavelength, or dropped with
// a word when no such line is installed any more). Read through the command
// distributor when the program ends, set again once the first configuration
// after the log-in is loaded. Numbers are stored in thousandths
// (the store holds 32-bit integers), a list's choice by its entry's text, an
// option or check box by its state.
//
// Threads: the main thread, where the distributor is called.
#include "interfaces/uiroot/Frontis.h"

// Stores the kept commands' values that the distributor serves now.
void SaveKeptSettings(IYrelCommandDistributor* distributor);
// Sets the stored values of the served, visible and enabled kept commands;
// the number of values set.
int RestoreKeptSettings(IYrelCommandDistributor* distributor);
