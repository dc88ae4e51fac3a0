#pragma once
// IDarvoRecordingDoc: the automation host's recording document as the
// vector mathematics server uses it: the recording's dimensions and one
// line of one channel read or written as an array.
//
// ScanLine get: BytesPerPixel passed in as 1 or 2 asks for bytes or 16-bit
// words; any other value is replaced by the channel's data-type code (1
// 8-bit, 2 12-bit in words, 3 16-bit, 4 32-bit integer and float types) and
// the line comes in that format (bytes for 1, 4-byte elements for 4, words
// otherwise). ScanLine put stores *SamplesPerLine samples of the array in
// the VARIANT (directly or by reference), whose elements are *BytesPerPixel
// bytes wide.
#include "platform/com/DispatchInterface.h"

#define IDARVORECORDINGDOC_MEMBERS(M)                                                                            \
  M(METHOD, 23, GetDimensionX, (RETVAL LONG * Size))                                                           \
  M(METHOD, 24, GetDimensionY, (RETVAL LONG * Size))                                                           \
  M(METHOD, 25, GetDimensionZ, (RETVAL LONG * Size))                                                           \
  M(METHOD, 26, GetDimensionTime, (RETVAL LONG * Size))                                                        \
  M(METHOD, 27, GetDimensionChannels, (RETVAL LONG * Size))                                                    \
  M(PROPGET, 56, ScanLine,                                                                                     \
    (LONG ChannelNumber, LONG StackNumber, LONG FrameNumber, LONG LineNumber, LONG * SamplesPerLine,           \
     LONG * BytesPerPixel, RETVAL VARIANT * Line))                                                             \
  M(PROPPUT, 56, ScanLine,                                                                                     \
    (LONG ChannelNumber, LONG StackNumber, LONG FrameNumber, LONG LineNumber, LONG * SamplesPerLine,           \
     LONG * BytesPerPixel, VARIANT Line))

YREL_DUAL_INTERFACE(IDarvoRecordingDoc, IDispatch, IDARVORECORDINGDOC_MEMBERS, 0x03D080C0, 0x9DC4, 0x11D3, 0xA6,
                    0x4A, 0x00, 0x10, 0x4B, 0x4C, 0x7E, 0xAF);
