#pragma once

#include "UnitTook.h"

#include <cstdint>
#include <functional>

class IDEVICE;

// One value a page edits, as the step the unit stores, with the one rule of
// how an edit reaches the unit.
//
// A continuous edit (slider, knob, typed box) raises the change counter and
// goes out on the tick: a single change once, a burst twice, each time with
// the latest value. A one-shot edit (button, list, radio) goes out at once.
// Either way a send that the protocol's full queue refused leaves the edit
// due, so that what the screen shows still reaches the unit on a later tick.
// Offline nothing can be sent and the edit is let go; the next connect reads
// the unit anyway.
class EditedValue
{
public:
    // Sends a value; true when its message was queued.
    using Sender = std::function<bool(int value)>;

    EditedValue() = default;
    EditedValue(int bottom, int top, Sender send);

    int value() const { return m_value; }
    int bottom() const { return m_bottom; }
    int top() const { return m_top; }
    bool isDue() const { return m_count > 0; }
    // The sends still due: 2 after a burst, 1 after a single edit.
    int dueCount() const { return m_count; }

    // The largest step an edit may take now (a setup maximum). What is
    // stored stays until the next edit: a new maximum sends nothing.
    void setTop(int top);

    // The user's continuous edit, clamped; false when it changes nothing.
    bool edit(int value, IDEVICE &device);
    // The same, counted even when the value stays: a button clicked again
    // sends its value again.
    void editAgain(int value, IDEVICE &device);
    // The user's one-shot edit: stored and sent at once.
    void editNow(int value, IDEVICE &device);
    // The program's own value (a reload): stored, not sent. An edit still
    // due keeps its turn and goes out with the value the screen shows.
    void load(int value);

    // On the tick: sends when due. True when a send was taken.
    bool tick(IDEVICE &device);
    // Sends at once whatever is due (before the value changes meaning).
    void flush(IDEVICE &device);

    // Once a session ended and its queue was dropped: the value becomes the
    // last the unit took (loaded from it, or sent and through the line),
    // and nothing is due any more. True when that changed the value.
    bool backToWhatTheUnitTook();

private:
    int clamped(int value) const;
    void raiseCount(IDEVICE &device);
    bool sendNow(IDEVICE &device);
    bool sendValue(IDEVICE &device);

    Sender m_send;
    int m_value = 0;
    int m_bottom = 0;
    int m_top = 0;
    std::uint8_t m_count = 0;
    UnitTook m_took;
};
