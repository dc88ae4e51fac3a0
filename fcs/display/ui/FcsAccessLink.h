#pragma once
// CFcsAccessLink: a link of an FCS document's access chain, through which
// the parts of a document window (dialog bars, the result table, dialogs)
// reach the document. Every request goes on to the next link; the document
// answers at the end of the chain. Without a next link the answers are 0
// or null.
#include "fcs/display/data/FcsChain.h"
#include "platform/base/WinTypes.h"

class IFcsRunParameters;

class CFcsAccessLink : public CFcsChainHead<CFcsAccessLink> {
 public:
  // The document's current data set index and its second current index.
  virtual BOOL GetCurrentDataSet(int& current, int& second)
      FCS_CHAIN_FORWARD(GetCurrentDataSet, (current, second), FALSE)
  // The measure parameters of a data set, null when the index names none.
  virtual IFcsRunParameters* GetDataSetMeasureParameters(int dataSet)
      FCS_CHAIN_FORWARD(GetDataSetMeasureParameters, (dataSet), nullptr)
};
