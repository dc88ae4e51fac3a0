/*
 * Casts an owner to its site; a failed cast gives null.
 */
#include "automation/data/DarvoSite.h"

#include "automation/core/KqvInterface.h"

CDarvoSite* CDarvoSite::Of(CKqvInterface* owner) { return dynamic_cast<CDarvoSite*>(owner); }
