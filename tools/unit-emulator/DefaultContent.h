#pragma once
// What a unit holds when it leaves the factory.
#include "FrameCodec.h"

#include <string>

namespace unitemu {

constexpr int kProgramCount = 45;      // 1..30 user programs, 31..45 effect presets
constexpr std::size_t kImageSize = 512;
constexpr std::size_t kChunkSize = 64;
constexpr std::size_t kChunkCount = 8;
constexpr std::size_t kNameSize = 15;
constexpr std::size_t kStatusSize = 64;
constexpr std::size_t kSetupSize = 33;  // what the unit keeps of the setup block
constexpr std::size_t kIrSize = 58;     // what the unit keeps of the infrared table
constexpr std::size_t kRs232Size = 64;
constexpr std::size_t kAuxSize = 64;
constexpr std::size_t kLogoSize = 576;  // nine blocks of 64
constexpr std::size_t kLogoBlocks = 9;
constexpr std::uint8_t kSoftwareVersion = 10;

// A valid image (ends 0xA5 0x5A, used flag 1) with plausible values; images of
// different numbers differ (byte 1 carries the number, and several levels).
Bytes defaultProgramImage(int number);
// "User 01".."User 30", "Effect 01".."Effect 15"; 15 bytes, blank-padded.
Bytes defaultProgramName(int number);
Bytes defaultStatus();
Bytes defaultSetupBlock();
Bytes defaultIrTable();
Bytes defaultRs232Table();
Bytes defaultAuxBlock();

} // namespace unitemu
