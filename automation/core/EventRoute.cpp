/*
 * Keeps the two listener lists and calls the listeners synchronously, on the thread that delivers.
 * Both delivery functions wrap the matching CEventHandler method in a lambda and hand it to Walk,
 * for handlers_ and then clients_. The lists hold bare pointers, so a listener must be removed
 * before it is destroyed.
 */
#include "automation/core/EventRoute.h"

#include <algorithm>

BOOL CEventRoute::Add(std::vector<CEventHandler*>& list, CEventHandler* handler) {
  if (!handler) return FALSE;
  if (list.size() == list.capacity()) list.reserve(list.size() + 2);  // grows by two entries
  list.push_back(handler);
  return TRUE;
}

BOOL CEventRoute::Remove(std::vector<CEventHandler*>& list, CEventHandler* handler) {
  if (!handler) return FALSE;
  auto found = std::find(list.rbegin(), list.rend(), handler);
  if (found == list.rend()) return FALSE;
  // base() lies one element after its reverse iterator, so the extra step makes erase hit the
  // found entry: in A, B, A the last A goes.
  list.erase(std::next(found).base());
  return TRUE;
}

BOOL CEventRoute::AddEventHandler(CEventHandler* handler) { return Add(handlers_, handler); }
BOOL CEventRoute::RemoveEventHandler(CEventHandler* handler) { return Remove(handlers_, handler); }
BOOL CEventRoute::AddClient(CEventHandler* client) { return Add(clients_, client); }
BOOL CEventRoute::RemoveClient(CEventHandler* client) { return Remove(clients_, client); }
size_t CEventRoute::HandlerCount() const { return handlers_.size(); }
size_t CEventRoute::ClientCount() const { return clients_.size(); }

template <class Call>
void CEventRoute::Walk(std::vector<CEventHandler*>& list, Call call) {
  // The length is taken once; each index is read as the list stands then, so
  // listeners that leave during their call neither skip nor repeat others.
  const size_t length = list.size();
  for (size_t i = length; i-- > 0;) {
    // A call may remove several entries: if the last of three removes itself and another, index 1
    // is past the end and index 0 comes next.
    if (i >= list.size()) continue;
    if (CEventHandler* handler = list[i]) call(handler);
  }
}

BOOL CEventRoute::DeliverEvent(LONG eventNumber, const VARIANT& parameter) {
  try {
    // Listeners get the address of this call's own copy of the number, valid only until the
    // delivery returns.
    auto call = [&](CEventHandler* h) { h->OnEvent(&eventNumber, &parameter); };
    Walk(handlers_, call);
    Walk(clients_, call);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL CEventRoute::DeliverPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber,
                                       const VARIANT& parameter) {
  try {
    auto call = [&](CEventHandler* h) { h->OnPropertyEvent(&eventNumber, objectName, &propertyNumber, &parameter); };
    Walk(handlers_, call);
    Walk(clients_, call);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}
