// Linked into every program of the sanitized build only.
//
// Libraries loaded at run time (the GL driver above all) are unloaded again when the display
// closes, before the leak check runs at exit. Blocks the driver still holds in its own static
// storage then look leaked, and their allocation stacks point into memory that is no longer
// mapped, so no one can tell whose they are. Unloading nothing keeps both readable; the process
// ends right after anyway.

extern "C" int dlclose(void*) { return 0; }
