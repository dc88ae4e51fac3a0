// The program that carries the test programs' precompiled headers (they are
// position-independent executables, so their headers are built as one).
int main() { return 0; }
