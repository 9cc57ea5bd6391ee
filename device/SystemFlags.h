/*
 * Holds one byte per flag, each with a starting value: deviceId and flag3 start at 1, the others
 * at 0.
 */
#pragma once

#include <cstdint>

// The program's own flags kept in the model.
struct SystemFlags
{
    std::uint8_t online = 0;
    std::uint8_t lockState = 0;
    std::uint8_t deviceId = 1;
    std::uint8_t flag3 = 1;
    std::uint8_t currentChannel = 0;
    std::uint8_t selectedBand = 0;
    std::uint8_t selectedGeqBand = 0;
    std::uint8_t linkMode = 0;
    std::uint8_t partnerMap = 0;
    std::uint8_t inputLink = 0;
    std::uint8_t flag12 = 0;
    std::uint8_t flag13 = 0;
};
