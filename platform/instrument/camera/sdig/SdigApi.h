#pragma once
// The digital frame grabber's library "mvsdig32.DLL" as the PCISDIG driver
// calls it: mvOpenDevice runs a start-up script and answers the device
// record, whose functions the driver calls by their place in the record
// (the byte offsets of the vendor's record are given with each field).
#include <cstdint>

extern "C" {

struct SdigDevice;

// The acquisition parameter block, 96 bytes.
struct SdigParameters {
  uint8_t flags;           // byte 0: bits 0 and 1 set by the camera set-up
  uint8_t reserved1[5];
  uint16_t linesPerPixel;  // byte 6: 1024 / line length + 2
  uint16_t verticalBin;    // byte 8: the residual vertical factor
  uint16_t reserved10[2];
  uint16_t mode14;         // byte 14: 1
  uint32_t windowOffset;   // byte 16: the window's offset from the frame memory's start, bytes
  uint8_t reserved20[12];
  uint32_t value32;        // byte 32: 0
  uint8_t reserved36[20];
  uint16_t lineLength;     // byte 56: samples per camera line
  uint8_t reserved58[14];
  uint16_t lines;          // byte 72: camera lines
  uint8_t reserved74[14];
  uint16_t value88;        // byte 88: 0
  uint8_t reserved90[6];
};

typedef int32_t (*SdigCall1)(SdigDevice* device, int32_t a);
typedef int32_t (*SdigCall0)(SdigDevice* device);
typedef int32_t (*SdigCall2)(SdigDevice* device, int32_t a, int32_t b);
typedef int32_t (*SdigCall3)(SdigDevice* device, int32_t a, int32_t b, int32_t c);
typedef int32_t (*SdigCall6)(SdigDevice* device, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
typedef int32_t (*SdigLookupTable)(SdigDevice* device, int32_t table, int32_t first, int32_t count,
                                   const uint16_t* entries);
typedef int32_t (*SdigParameterCall)(SdigDevice* device, SdigParameters* block);
typedef int32_t (*SdigReserve)(SdigDevice* device, uint32_t bytes);

struct SdigDevice {
  const char* message;        // byte 128: the device's message text
  uint16_t error;             // byte 144: low 12 bits the error number; bit 14 no warning, bit 15 no error
  uint8_t* frameMemory;       // byte 58: the reserved frame memory, after reserve
  SdigCall1 setup162;         // byte 162: camera set-up (273)
  SdigCall1 setup170;         // byte 170: camera set-up (18)
  SdigCall1 setup182;         // byte 182: camera set-up, last step (1)
  SdigCall1 startAcquisition; // byte 214: into the window of the parameter block (1000 single, else 0)
  SdigLookupTable loadTable;  // byte 258
  SdigCall3 isBusy;           // byte 434: (11, 0, 0), nonzero while acquiring
  SdigCall0 setup466;         // byte 466
  SdigCall6 setup470;         // byte 470
  SdigParameterCall writeParameters;  // byte 478
  SdigParameterCall readParameters;   // byte 482
  SdigCall2 stopAcquisition;  // byte 582: (0, 0)
  SdigReserve reserveMemory;  // byte 650: nonzero on success
};

typedef void (*SdigUserFunction)();
// script: texts ended by a null entry; the last argument is the library's ordinal-4 export.
typedef SdigDevice* (*SdigOpenDevice)(const char* name, const char* const* script, void* scratch,
                                      SdigUserFunction ordinal4);
typedef void (*SdigCloseDevice)(SdigDevice* device);
typedef int32_t (*SdigAddUserFunction)(SdigDevice* device, const char* name, SdigUserFunction function);
typedef const char* (*SdigGetIniFilename)(SdigDevice* device);
typedef int32_t (*SdigInterpretString)(SdigDevice* device, const char* text);
}
