#pragma once

// Has the benchmark run on an X server of its own: unless it already does,
// starts itself again under `xvfb-run -a` (a free display, 1280x1024x24)
// with the xcb platform, and does not return. Returns (to report the error)
// only when that cannot be done. Call first thing in main.
void runOnOwnDisplay(char **argv);
