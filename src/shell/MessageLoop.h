#pragma once

// The program's message loop: while a window with a view is active it takes messages without
// waiting and lets the active views render whenever none is waiting; otherwise it waits for the
// next message, using no processor time. Returns at WM_QUIT.
void runMessageLoop();
