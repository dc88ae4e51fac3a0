#pragma once
// The engine's start and end for a module. The engine needs no start; ending
// it closes the calling thread's default workspace, which rolls back what its
// transactions left open. Databases still open stay usable.
void AfxDaoInit();
void AfxDaoTerm();
