// Compiles nothing of its own: its target only builds the precompiled headers
// that the other targets of its kind reuse.
