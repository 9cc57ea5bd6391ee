#pragma once

// Whether anything waits for the tick, kept as a number that grows with
// every raise. What can give a listener work on the tick raises it: an edit
// or a refused send, a refresh, the line going on or off, a status byte, the
// user's input. A listener that has seen the number as it is has nothing
// waiting and is not called; one with work left after its tick raises again.
// Safe from any thread. The user's input is raised by the window layer's
// watch (TickInputWatch).
namespace TickDemand {

void raise();
unsigned serial();

} // namespace TickDemand
