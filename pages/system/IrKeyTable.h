#pragma once

#include "CodeTable.h"

// The infrared remote's key table: byte 0 the remote's user code, bytes 1
// to 52 the codes of the keys the unit obeys, 53 to 63 kept but not shown.
class IrKeyTable : public CodeTable
{
public:
    static constexpr int UserCode = 0;
    static constexpr int ShownBytes = 53;  // bytes 0..52 have controls
    static constexpr int SentBytes = 58;   // what the unit receives and answers

    IrKeyTable();  // byte i = i

    static const CodeTableLayout &layout();
};
