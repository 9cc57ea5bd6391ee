#pragma once

// The long flow of one session with the unit (connecting, reading program
// entries, the theatre switch): whether one runs, and whether the closing
// window asked it to stop. Long flows run on the GUI thread only, so plain
// flags are enough.
struct LongFlowState {
    bool running = false;
    bool stopAsked = false;
};
