#pragma once

// The long flow of one session with the unit (connecting, reading program
// entries, the theatre switch): whether one runs, and whether the closing
// window asked it to stop. Long flows run on the GUI thread only, so plain
// flags are enough.
struct LongFlowState {
    bool running = false;
    bool stopAsked = false;
    // A connect is under way and has not yet brought the unit's values: what
    // the model holds are the editor's own, and no edit may start from them.
    bool readingUnit = false;
};
