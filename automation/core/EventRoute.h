#pragma once
// CEventRoute: the application object's two ordered lists of listeners: the
// handlers (tool dialogs while they are open, the tool functions while they
// are bound) and the clients (one per live external entry object). Every
// delivered event walks the handlers from the last to the first, then the
// clients the same way. A listener that removes itself during its call
// disturbs no other; one added during a walk gets the next event, not this.
//
// Owner: the application object; the listeners are not owned. Threads: the
// host's main thread.
#include <vector>

#include "automation/core/EventHandler.h"

class CEventRoute {
 public:
  // Appends; FALSE for a null handler.
  BOOL AddEventHandler(CEventHandler* handler);
  // Removes the last entry that is the handler; FALSE for null or absent.
  BOOL RemoveEventHandler(CEventHandler* handler);
  BOOL AddClient(CEventHandler* client);
  BOOL RemoveClient(CEventHandler* client);

  // TRUE when every listener took the event; a listener that raises ends the
  // walk at once (the rest get nothing) and the answer is FALSE.
  BOOL DeliverEvent(LONG eventNumber, const VARIANT& parameter);
  BOOL DeliverPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& parameter);

  size_t HandlerCount() const;
  size_t ClientCount() const;

 private:
  static BOOL Add(std::vector<CEventHandler*>& list, CEventHandler* handler);
  static BOOL Remove(std::vector<CEventHandler*>& list, CEventHandler* handler);
  template <class Call>
  static void Walk(std::vector<CEventHandler*>& list, Call call);

  std::vector<CEventHandler*> handlers_;
  std::vector<CEventHandler*> clients_;
};
