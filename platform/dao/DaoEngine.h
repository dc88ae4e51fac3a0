#pragma once
// The engine's start and end for a module. The engine needs no start; ending
// it closes the calling thread's default workspace, which rolls back what its
// transactions left open. Databases still open stay usable.
#include <atomic>

void AfxDaoInit();
void AfxDaoTerm();

// The engine's end as the framework keeps it: set to AfxDaoTerm once the
// engine is used (a database object is made); an application that ends the
// engine takes it (exchanging it for null) and calls it once.
using AfxDaoTermFunction = void (*)();
std::atomic<AfxDaoTermFunction>& AfxDaoTermHook();
