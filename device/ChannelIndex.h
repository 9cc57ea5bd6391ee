#pragma once

// The unit's six outputs, by the number the protocol and the model use.
namespace ChannelIndex {
enum : int {
    Microphone = 0,
    Music = 1,
    Sub = 2,
    Centre = 3,
    Surround = 4,
    Main = 5,
};
constexpr int Count = 6;

constexpr bool isValid(int ch)
{
    return ch >= 0 && ch < Count;
}

// The outputs that keep a second (dance) record.
constexpr bool hasDanceRecord(int ch)
{
    return ch == Sub || ch == Centre || ch == Main;
}
}
