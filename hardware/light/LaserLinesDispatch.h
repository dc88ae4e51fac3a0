/*
 * Binds the ILaserLines interface to one CLaserLines; the member list declares the overrides, and
 * index calls are converted by a private helper.
 */
#pragma once
// The ILaserLines automation object of the laser lines.
#include "hardware/interfaces/BoundDispatch.h"
#include "hardware/light/LaserLines.h"
#include "interfaces/hardware/ILaserLines.h"

namespace yrel::hardware {

class CLaserLines;

class LaserLinesDispatch : public BoundDispatch<ILaserLines, CLaserLines> {
 public:
  BEGIN_COM_MAP(LaserLinesDispatch)
  COM_INTERFACE_ENTRY(ILaserLines)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  YREL_DISP_OVERRIDES(ILASERLINES_MEMBERS)

 private:
  // The result code of Answer is dropped; if nothing is written, the 0 set first goes on as the
  // channel number.
  LONG ChannelOfIndex(LONG index) {
    LONG channel = 0;
    Answer(&channel, [index](CLaserLines& o) { return LONG(o.GetChannelFromIndex(index)); });
    return channel;
  }
};

}  // namespace yrel::hardware
