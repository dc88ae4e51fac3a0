#pragma once
// Typed drivers of the FCS display server's dispatch interfaces, one per
// interface, made from the interfaces' one declaration: every call is one
// Invoke by DISPID. Nothing of the server is linked.
#include "automation/core/DarvoProxies.h"
#include "interfaces/dataserver/IEventInterface.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "interfaces/fcsdisplay/IFcsBeamPath.h"
#include "interfaces/fcsdisplay/IFcsDevice.h"
#include "interfaces/fcsdisplay/IFcsMeasureParameters.h"
#include "interfaces/fcsdisplay/IFcsMethodDatabase.h"
#include "interfaces/fcsdisplay/IFcsSampleCarrier.h"

KQV_DECLARE_PROXY(ICorvisto, ICORVISTO_MEMBERS);
KQV_DECLARE_PROXY(IFcsMethodDatabase, IFCSMETHODDATABASE_MEMBERS);
KQV_DECLARE_PROXY(IFcsSampleCarrier, IFCSSAMPLECARRIER_MEMBERS);
KQV_DECLARE_PROXY(IFcsBeamPath, IFCSBEAMPATH_MEMBERS);
KQV_DECLARE_PROXY(IFcsMeasureParameters, IFCSMEASUREPARAMETERS_MEMBERS);
KQV_DECLARE_PROXY(IFcsDevice, IFCSDEVICE_MEMBERS);
KQV_DECLARE_PROXY(IEventInterface, IEVENTINTERFACE_MEMBERS);
