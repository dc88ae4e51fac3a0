#pragma once
// CFcsApplyToAllFitJob: fits every measured correlation of the document
// whose name equals the template element's with the template's design
// settings, into both records. Owner and threads as CFcsFitJob.
#include "fcs/display/evaluation/FcsFitJob.h"

class CFcsApplyToAllFitJob : public CFcsFitJob {
 public:
  // FALSE when a fit met on the walk failed (the walk ends there).
  BOOL AllFitted() const { return m_allFitted; }

 protected:
  BOOL RunSingle(int templateG, int templateRepeat) override;

 private:
  BOOL m_allFitted = TRUE;
};
