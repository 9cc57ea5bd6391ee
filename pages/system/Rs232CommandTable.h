#pragma once

#include "CodeTable.h"

// The command table of the unit's extended RS-232 control: three start
// bytes, three end bytes, the reply byte and the codes of 46 commands; bytes
// 53 to 63 are kept but not shown.
class Rs232CommandTable : public CodeTable
{
public:
    static constexpr int StartBytes = 0;  // 0..2
    static constexpr int EndBytes = 3;    // 3..5
    static constexpr int ReplyByte = 6;
    static constexpr int FirstCommand = 7;
    static constexpr int ShownBytes = 53; // bytes 0..52 have controls

    Rs232CommandTable();  // 99 AA BB, 55 66 77, FA, then byte i = i - 6

    static const CodeTableLayout &layout();
};
