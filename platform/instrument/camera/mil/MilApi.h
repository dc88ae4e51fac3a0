#pragma once
// The entry points of the frame grabber's imaging library ("MIL.DLL") and
// of its board system library ("MILMET2.DLL", which exports the system
// descriptor "MDMeteorIICommandDecoder"), as the Meteor-II driver calls
// them. Identifiers are MilId values, 0 for none; the control, inquire and
// reference types and the flags are the numbers the driver passes.
#include <cstdint>

extern "C" {
typedef long MilId;

typedef MilId (*MilAppAlloc)(long initFlag, MilId* application);
typedef void (*MilAppFree)(MilId application);
typedef void (*MilAppControl)(long type, long value);
// descriptor: the address of the system library's descriptor export.
typedef MilId (*MilSysAlloc)(const void* descriptor, long number, long flag, MilId* system);
typedef void (*MilSysFree)(MilId system);
typedef MilId (*MilBufAllocColor)(MilId system, long bands, long width, long height, long type, long attribute,
                                  MilId* buffer);
// band 0x1000 red, 0x2000 green, 0x4000 blue; 0 the only band of grey.
typedef MilId (*MilBufChildColor)(MilId parent, long band, MilId* child);
typedef MilId (*MilBufChildColor2d)(MilId parent, long band, long x, long y, long width, long height, MilId* child);
typedef void (*MilBufGetColor)(MilId buffer, long format, long band, void* target);
// 1002 width, 1003 height (long); 0x80000000 host address (void*);
// 0x08000000 line pitch in bytes (long).
typedef long (*MilBufInquire)(MilId buffer, long type, void* value);
typedef void (*MilBufFree)(MilId buffer);
typedef MilId (*MilDigAlloc)(MilId system, long device, const char* format, long flag, MilId* digitizer);
typedef void (*MilDigFree)(MilId digitizer);
typedef void (*MilDigGrab)(MilId digitizer, MilId buffer);
// 1002 width, 1003 height, 1018 colour (1) or grey (0), 4001 channel count.
typedef long (*MilDigInquire)(MilId digitizer, long type, void* value);
// 1 << (29 + index): input `index` (0..2); the fourth input is 0x01000000.
typedef void (*MilDigChannel)(MilId digitizer, long channel);
// 4006 hue, 4007 saturation, 4008 brightness, 4009 contrast: 1..254.
typedef void (*MilDigReference)(MilId digitizer, long type, double value);
// 4011 / 4012 1 / binning, 4016 grab mode, 4019 gain, 4022 / 4023 window
// size, 4024 / 4025 window start, 4075, 4242 automatic gain.
typedef void (*MilDigControl)(MilId digitizer, long type, double value);
}
