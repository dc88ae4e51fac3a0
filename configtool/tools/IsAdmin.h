#pragma once
// mIsAdmin: whether the user belongs to the built-in Administrators group,
// which the tool requires. Keeps nothing; any thread.
namespace yrel::setarn::mIsAdmin {

// True when an enabled group of the thread's token (or, without one, the
// process's) is S-1-5-32-544; false on every failure of the token calls.
bool IsAdministrator();

}  // namespace yrel::setarn::mIsAdmin
