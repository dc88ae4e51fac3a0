#pragma once
// Counts the server's live objects and client locks, for DllCanUnloadNow.
// Any thread.
namespace correlix {

void ObjectCreated();
void ObjectDestroyed();
void LockServer(bool lock);
// True while an object or a lock exists.
bool ServerInUse();

}  // namespace correlix
