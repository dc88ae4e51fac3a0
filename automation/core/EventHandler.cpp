/*
 * Empty defaults let a listener override just the event kind it needs.
 */
#include "automation/core/EventHandler.h"

void CEventHandler::OnEvent(const LONG*, const VARIANT*) {}

void CEventHandler::OnPropertyEvent(const LONG*, const char*, const LONG*, const VARIANT*) {}
