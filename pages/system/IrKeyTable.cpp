/*
 * Describes the remote's key table and gives a new table its starting codes. One row per shown
 * byte ties that byte to a spin box by object name and holds the names used when two keys share a
 * code; a second list sets the order of those names. Both are reached through one constant layout
 * shared by all tables of this kind, while the codes themselves live in each object. The
 * constructor does not use the layout, so the two can change separately.
 */
#include "IrKeyTable.h"

namespace {
// Byte, control, names for the duplicate-code message (Chinese, English).
constexpr CodeKey Keys[IrKeyTable::ShownBytes] = {
    {0, "spinbox_IR1", nullptr, nullptr},
    {1, "spinbox_IR2", " 音乐音量加", " Music Vol Inc"},
    {2, "spinbox_IR3", " 音乐音量减", " Music Vol Dec"},
    {3, "spinbox_IR4", " 麦克风音量加", " Mic Vol Inc"},
    {4, "spinbox_IR5", " 麦克风音量减", " Mic Vol Dec"},
    {5, "spinbox_IR6", " 效果音量加", " Effect Vol Inc"},
    {6, "spinbox_IR7", " 效果音量减", " Effect Vol Dec"},
    {7, "spinbox_IR8", " 超低音音量加", " Sub Vol Inc"},
    {8, "spinbox_IR9", " 超低音音量减", " Sub Vol Dec"},
    {9, "spinbox_IR10", " 中置音量加", " Cent Vol Inc"},
    {10, "spinbox_IR11", " 中置音量减", " Cent Vol Dec"},
    {11, "spinbox_IR12", "平衡加", "Balance Inc"},
    {12, "spinbox_IR13", "平衡减", "Balance Dec"},
    {13, "spinbox_IR14", " FBC", " FBC"},
    {14, "spinbox_IR15", "预置/用户", "Preset/User"},
    {15, "spinbox_IR16", " 升调", " Rising tone"},
    {16, "spinbox_IR17", " 降调", " falling tone"},
    {17, "spinbox_IR18", " BGM", " BGM"},
    {18, "spinbox_IR19", " DVD", " DVD"},
    {19, "spinbox_IR20", " AUX", " AUX"},
    {20, "spinbox_IR21", "0/30", "0/30"},
    {21, "spinbox_IR22", "10+", "10+"},
    {22, "spinbox_IR23", "20+", "20+"},
    {23, "spinbox_IR24", " b7", " b7"},
    {24, "spinbox_IR25", " b6", " b6"},
    {25, "spinbox_IR26", " b5", " b5"},
    {26, "spinbox_IR27", " b4", " b4"},
    {27, "spinbox_IR28", " b3", " b3"},
    {28, "spinbox_IR29", " b2", " b2"},
    {29, "spinbox_IR30", " b1", " b1"},
    {30, "spinbox_IR31", " 变调复位", " Pitch Reset"},
    {31, "spinbox_IR32", " #1", " #1"},
    {32, "spinbox_IR33", " #2", " #2"},
    {33, "spinbox_IR34", " #3", " #3"},
    {34, "spinbox_IR35", " #4", " #4"},
    {35, "spinbox_IR36", " #5", " #5"},
    {36, "spinbox_IR37", " #6", " #6"},
    {37, "spinbox_IR38", " #7", " #7"},
    {38, "spinbox_IR39", " 用户程式1", " user 1"},
    {39, "spinbox_IR40", " 用户程式2", " user 2"},
    {40, "spinbox_IR41", " 用户程式3", " user 3"},
    {41, "spinbox_IR42", " 用户程式4", " user 4"},
    {42, "spinbox_IR43", " 用户程式5", " user 5"},
    {43, "spinbox_IR44", " 用户程式6", " user 6"},
    {44, "spinbox_IR45", " 用户程式7", " user 7"},
    {45, "spinbox_IR46", " 用户程式8", " user 8"},
    {46, "spinbox_IR47", " 用户程式9", " user 9"},
    {47, "spinbox_IR48", " 用户程式10", " user10"},
    {48, "spinbox_IR49", " 预置程式1", " Preset 1"},
    {49, "spinbox_IR50", " 预置程式2", " Preset 2"},
    {50, "spinbox_IR51", " 预置程式3", " Preset 3"},
    {51, "spinbox_IR52", " 预置程式4", " Preset 4"},
    {52, "spinbox_IR53", " 预置程式5", " Preset 5"},
};
static_assert(sizeof Keys / sizeof Keys[0] == IrKeyTable::ShownBytes);

// The order in which clashing keys are named.
constexpr int NameOrder[] = {
    1, 11, 12, 14, 20, 21, 22, 2, 3, 4, 7, 8, 9, 10, 5, 6, 18, 17, 19, 13, 15, 16,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
};

// The numbers 1 and 52 bound the bytes that are named keys. Byte 0 stays outside: its names are
// null and NameOrder leaves it out, while each of 1 to 52 stands there once. The count is worked
// out from the array, so it follows a change to the list.
constexpr CodeTableLayout Layout = {
    Keys, IrKeyTable::ShownBytes, 1, 52, NameOrder, int(sizeof NameOrder / sizeof NameOrder[0]),
    "红外控制", "Remote Control", "REMOTE CONTROL Files (*.ycf)",
};
}

IrKeyTable::IrKeyTable()
{
    // Runs over the unshown bytes too: byte 1 gets 1, byte 52 gets 52 and byte 63 gets 63, so no
    // two keys start with the same code.
    for (int i = 0; i < Size; ++i)
        bytes[std::size_t(i)] = std::uint8_t(i);
}

const CodeTableLayout &IrKeyTable::layout()
{
    // Static storage, so the reference stays valid for the whole run.
    return Layout;
}
