#pragma once
// The entry points of the monochrome frame grabber's two libraries,
// "OLIMG32.DLL" (devices) and "OLFG32.DLL" (frames and acquisition), as the
// DT3152 driver calls them. Every call answers 0 for success.
#include <cstdint>

extern "C" {
typedef uint32_t DtDevice;  // 0: none
typedef uint32_t DtFrame;
typedef uint32_t DtJob;

// The device information record, 52 bytes.
struct DtDeviceInfo {
  uint32_t size;       // byte 0: 52, set by the caller
  uint32_t reserved1;  // byte 4
  uint32_t reserved2;  // byte 8
  char alias[40];      // byte 12: the name OlImgOpenDevice takes
};

// A mapped built-in frame as OlFgMapFrame describes it.
struct DtMappedFrame {
  uint32_t reserved0;     // byte 0
  uint32_t address;       // byte 4: the frame's memory, a memory grant id (MemoryGrant.h)
  uint32_t reserved8;     // byte 8
  uint32_t reserved12;    // byte 12
  uint16_t width;         // byte 16
  uint16_t height;        // byte 18
  uint16_t reserved20[3]; // byte 20
  uint16_t bytesPerLine;  // byte 26
  uint32_t reserved28;    // byte 28
};

typedef uint32_t (*DtImgGetDeviceInfo)(DtDeviceInfo* record, uint32_t size);
typedef uint32_t (*DtImgOpenDevice)(const char* alias, DtDevice* device);
typedef uint32_t (*DtImgCloseDevice)(DtDevice device);
typedef uint32_t (*DtFgAcquireFrameToDevice)(DtDevice device, DtFrame frame);
typedef uint32_t (*DtFgAsyncAcquireFrameToDevice)(DtDevice device, DtFrame frame, DtJob* job);
typedef uint32_t (*DtFgIsAsyncAcquireJobDone)(DtDevice device, DtJob job, int32_t* done, uint32_t* status,
                                              uint32_t* count);
typedef uint32_t (*DtFgCancelAsyncAcquireJob)(DtDevice device, DtJob job, uint32_t* status);
// kind 1 with 0xFFFF: any built-in frame.
typedef uint32_t (*DtFgAllocateBuiltInFrame)(DtDevice device, uint32_t kind, uint32_t which, DtFrame* frame);
typedef uint32_t (*DtFgDestroyFrame)(DtDevice device, DtFrame frame);
typedef uint32_t (*DtFgMapFrame)(DtDevice device, DtFrame frame, DtMappedFrame* description);
typedef uint32_t (*DtFgUnmapFrame)(DtDevice device, DtFrame frame);
typedef uint32_t (*DtFgSetInputControlValue)(DtDevice device, uint32_t control, uint32_t value);
typedef uint32_t (*DtFgSetInputVideoSource)(DtDevice device, uint32_t source);
}
