/*
 * Declares a proxy for each hardware interface listed below and holds no logic of its own. Each
 * declaration passes an interface and the macro naming its member list to a macro that generates
 * the proxy. The lists are kept outside this header, so a new member belongs in its interface's
 * list, while a new interface needs its include and a declaration here.
 */
#pragma once
// The proxies of the hardware server's dispatch interfaces that the host
// calls (see automation/core/KqvProxy.h), and of the scan controller's
// compatibility object, which the host reaches through the data server.
#include "automation/core/KqvProxy.h"
#include "interfaces/hardware/IAOMDriver.h"
#include "interfaces/hardware/IAmplifier.h"
#include "interfaces/hardware/IFilter.h"
#include "interfaces/hardware/ICollim.h"
#include "interfaces/hardware/IFiltersets.h"
#include "interfaces/hardware/IFocus.h"
#include "interfaces/hardware/IHardware.h"
#include "interfaces/hardware/IHighResFoc.h"
#include "interfaces/hardware/IIntegrator.h"
#include "interfaces/hardware/ILamp.h"
#include "interfaces/hardware/ILaser.h"
#include "interfaces/hardware/ILaserLines.h"
#include "interfaces/hardware/IObjRev.h"
#include "interfaces/hardware/IPhotoDetector.h"
#include "interfaces/hardware/IPinhole.h"
#include "interfaces/hardware/IScanner.h"
#include "interfaces/hardware/IServo.h"
#include "interfaces/hardware/IShutter.h"
#include "interfaces/hardware/IStage.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "interfaces/hardware/IYrelDsp.h"
#include "interfaces/hardware/IYrelObject.h"
#include "interfaces/scan/OldRastrion.h"

// A member list is expanded where it is used, so an include above must have defined its macro by
// then.
KQV_DECLARE_PROXY(IKetra, IKETRA_MEMBERS);
KQV_DECLARE_PROXY(IHardware, IHARDWARE_MEMBERS);
KQV_DECLARE_PROXY(ISystemInfo, ISYSTEMINFO_MEMBERS);
KQV_DECLARE_PROXY(IFiltersets, IFILTERSETS_MEMBERS);
KQV_DECLARE_PROXY(IFilter, IFILTER_MEMBERS);
KQV_DECLARE_PROXY(IObjRev, IOBJREV_MEMBERS);
// No include bears this interface's name; its list has to arrive through one of the other headers.
KQV_DECLARE_PROXY(IObjective, IOBJECTIVE_MEMBERS);
KQV_DECLARE_PROXY(IAmplifier, IAMPLIFIER_MEMBERS);
KQV_DECLARE_PROXY(IIntegrator, IINTEGRATOR_MEMBERS);
KQV_DECLARE_PROXY(ICollim, ICOLLIM_MEMBERS);
KQV_DECLARE_PROXY(IFocus, IFOCUS_MEMBERS);
KQV_DECLARE_PROXY(ILamp, ILAMP_MEMBERS);
KQV_DECLARE_PROXY(ILaser, ILASER_MEMBERS);
KQV_DECLARE_PROXY(ILaserLines, ILASERLINES_MEMBERS);
KQV_DECLARE_PROXY(IPinhole, IPINHOLE_MEMBERS);
KQV_DECLARE_PROXY(IPhotoDetector, IPHOTODETECTOR_MEMBERS);
KQV_DECLARE_PROXY(IServo, ISERVO_MEMBERS);
KQV_DECLARE_PROXY(IShutter, ISHUTTER_MEMBERS);
KQV_DECLARE_PROXY(IStage, ISTAGE_MEMBERS);
KQV_DECLARE_PROXY(IHighResFoc, IHIGHRESFOC_MEMBERS);
KQV_DECLARE_PROXY(IAOMDriver, IAOMDRIVER_MEMBERS);
KQV_DECLARE_PROXY(IScanner, ISCANNER_MEMBERS);
KQV_DECLARE_PROXY(IYrelObject, IYRELOBJECT_MEMBERS);
// The second argument is the base, whose proxy must be declared first. Sorting these lines by name
// would put IYrelDsp before IYrelObject and break that order.
KQV_DECLARE_DERIVED_PROXY(IYrelDsp, IYrelObject, IYRELDSP_MEMBERS);
KQV_DECLARE_PROXY(IYrelObjectCollection, IYRELOBJECTCOLLECTION_MEMBERS);
// The same order holds for the collections: IYrelObjectCollection has to stand above this line.
KQV_DECLARE_DERIVED_PROXY(IYrelDsps, IYrelObjectCollection, IYRELDSPS_MEMBERS);
KQV_DECLARE_PROXY(IOldRastrion, IOLDRASTRION_MEMBERS);
