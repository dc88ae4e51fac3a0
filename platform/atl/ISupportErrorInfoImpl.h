/*
 * Reports S_OK for the interface named by piid and S_FALSE for others.
 */
#pragma once
// ISupportErrorInfo for one interface.
#include "platform/com/ErrorInfo.h"

template <const IID* piid>
class ISupportErrorInfoImpl : public ISupportErrorInfo {
 public:
  STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) override { return riid == *piid ? S_OK : S_FALSE; }
};
