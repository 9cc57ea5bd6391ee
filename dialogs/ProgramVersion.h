#pragma once

// The program's version and its fixed build stamp (the same in every build),
// as the About box and --version say them.
namespace ProgramVersion {
constexpr char number[] = "1.3";
constexpr char build[] = "2014-07-30";
}
