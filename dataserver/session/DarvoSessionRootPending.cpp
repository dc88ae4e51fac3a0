// The IDarvo member whose work another part of the data server does and
// which is not part of the session yet: the region list's automation object
// (the vector overlay's automation face). It answers null without an
// automation exception.
#include "dataserver/session/DarvoSessionRoot.h"

STDMETHODIMP CDarvoSessionRoot::RoiList(IDispatch** result) { return NotAvailable(result); }
