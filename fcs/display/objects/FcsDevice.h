#pragma once
// CFcsDevice: the FCS hardware of the instrument as the hardware server
// configures it: one or two detection channels with their emission filter
// sets ("FCS_EF1", "FCS_EF2"), the filters of the main and the dichroic beam
// splitter ("FCS_MBS", "FCS_DBS", which only a two-channel system has) and
// the visible and UV collimators ("FCS_COLL_VIS", "FCS_COLL_UV") with their
// position ranges. The description is read from "Ketra.Document" on the
// first request (one fresh connection) and kept until Reset.
//
// Owner: the controller session. Threads: the main thread.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/LabelGrid.h"

class CFcsDevice {
 public:
  // Reads the description when it is not loaded yet; FALSE (reported)
  // when the hardware server cannot be reached or lacks an FCS object.
  BOOL EnsureLoaded();
  // Drops the cached description; the next request reads it again.
  void Reset();
  BOOL IsLoaded() const { return m_loaded; }

  LONG GetNumberChannels();
  // "FCS_EF1" for channel 0, "FCS_EF2" for channel 1; FALSE for an absent channel.
  BOOL GetEmissionFilterSetName(LONG channel, CSafeString& name);
  LONG GetNumberEmissionFilters(LONG channel);
  BOOL GetEmissionFilterName(LONG channel, LONG position, CSafeString& name);
  // Beam splitter 0 the main one, 1 the dichroic one.
  LONG GetNumberBeamSplitters(LONG beamSplitter);
  BOOL GetBeamSplitterFilterName(LONG beamSplitter, LONG position, CSafeString& name);

  // A collimator: 0 visible, 1 UV. The controller name is empty and the
  // caption empty when the collimator is absent.
  struct Collimator {
    BOOL present = FALSE;
    LONG minimum = 0, maximum = 0;  // positions
  };
  BOOL GetCollimatorNames(int which, CSafeString& caption, CSafeString& controllerName);
  Collimator GetCollimator(int which);

 private:
  BOOL Load();

  CLabelGrid m_emissionFilters;     // row per channel, column per filter position
  CLabelGrid m_beamSplitterFilters;  // row 0 main, row 1 dichroic
  Collimator m_collimators[2];
  LONG m_channels = 0;
  BOOL m_loaded = FALSE;
};
