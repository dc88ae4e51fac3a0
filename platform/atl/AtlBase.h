#pragma once
// The object templates over the COM layer: include this one header.
#include "platform/atl/CComBSTR.h"
#include "platform/atl/CComCoClass.h"
#include "platform/atl/CComDispatchDriver.h"
#include "platform/atl/CComModule.h"
#include "platform/atl/CComObject.h"
#include "platform/atl/CComPtr.h"
#include "platform/atl/CComVariant.h"
#include "platform/atl/IConnectionPointImpl.h"
#include "platform/atl/IDispatchImpl.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"
#include "platform/com/Com.h"
