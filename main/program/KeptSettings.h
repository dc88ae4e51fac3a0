#pragma once
// The scan settings a user last set (frame size, zoom, detector gain and
// offset), kept over sessions in the user-interface settings store under
// "LastSettings": read through the command distributor when the program
// ends, set again once the first configuration after the log-in is loaded.
// Values are stored in thousandths, as the store holds 32-bit integers.
//
// Threads: the main thread, where the distributor is called.
#include "interfaces/uiroot/Frontis.h"

// Stores the kept commands' values that the distributor serves now.
void SaveKeptSettings(IYrelCommandDistributor* distributor);
// Sets the stored values of the served, visible and enabled kept commands;
// the number of values set.
int RestoreKeptSettings(IYrelCommandDistributor* distributor);
