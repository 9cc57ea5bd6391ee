#pragma once

// The unit's status as the model copies it out: 60 status bytes followed by a
// 16-bit word made of status bytes 60 and 61.
namespace StatusRecord {
constexpr int Size = 62;
constexpr int LockFlagsA = 0;
constexpr int LockFlagsB = 1;
constexpr int SoftwareVersion = 6;
constexpr int ConnectExtra = 60;
constexpr int ExpectedSoftwareVersion = 10;
}
