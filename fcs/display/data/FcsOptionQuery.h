#pragma once
// IFcsOptionQuery: the chained interface through which the display
// server's objects ask for the FCS options. Every object answers what it
// can and passes the rest up its chain; the chain ends at the automation
// root's options, which answer every query from their values.
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsChain.h"

class IFcsOptionQuery : public CFcsChainHead<IFcsOptionQuery> {
 public:
  // Slot 3 on.
  virtual BOOL IsMoveDuringMeasure() FCS_CHAIN_FORWARD(IsMoveDuringMeasure, (), FALSE)
  // Metres.
  virtual double GetMoveDistance() FCS_CHAIN_FORWARD(GetMoveDistance, (), 0.0)
  virtual LONG GetMoveVelocityIndex() FCS_CHAIN_FORWARD(GetMoveVelocityIndex, (), 0)
  // 0 the X axis, 1 the Y axis.
  virtual LONG GetMoveAxis() FCS_CHAIN_FORWARD(GetMoveAxis, (), 0)
  virtual BOOL IsSaveRawData() FCS_CHAIN_FORWARD(IsSaveRawData, (), FALSE)
  virtual LONG GetRawFileCount() FCS_CHAIN_FORWARD(GetRawFileCount, (), 0)
  virtual BOOL GetRawFileBaseName(CSafeString& text) FCS_CHAIN_FORWARD(GetRawFileBaseName, (text), FALSE)
  virtual BOOL GetRawFileDirectory(CSafeString& text) FCS_CHAIN_FORWARD(GetRawFileDirectory, (text), FALSE)
  virtual BOOL IsMarkerCircle() FCS_CHAIN_FORWARD(IsMarkerCircle, (), FALSE)
  virtual BOOL IsMarkerCross() FCS_CHAIN_FORWARD(IsMarkerCross, (), FALSE)
  virtual BOOL IsMarkerCircleAndCross() FCS_CHAIN_FORWARD(IsMarkerCircleAndCross, (), FALSE)
  // Metres.
  virtual double GetMarkerSize() FCS_CHAIN_FORWARD(GetMarkerSize, (), 0.0)
  virtual LONG GetFitAverageType() FCS_CHAIN_FORWARD(GetFitAverageType, (), 0)
  virtual BOOL IsUsePiezo() FCS_CHAIN_FORWARD(IsUsePiezo, (), FALSE)
};
