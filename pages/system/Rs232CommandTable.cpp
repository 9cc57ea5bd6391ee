/*
 * Describes the RS-232 command table and gives a new table its starting bytes. The rows tie bytes
 * 0 to 52 to spin boxes by object name, and a separate list orders the command names for the
 * duplicate-code message. The first seven bytes frame the traffic and are not commands, so they
 * have controls but no names. The layout is constant and shared, while the constructor writes the
 * framing bytes and codes into each object.
 */
#include "Rs232CommandTable.h"

namespace {
// Byte, control, names for the duplicate-code message (Chinese, English).
constexpr CodeKey Keys[Rs232CommandTable::ShownBytes] = {
    {0, "spinbox_st1", nullptr, nullptr},
    {1, "spinbox_st2", nullptr, nullptr},
    {2, "spinbox_st3", nullptr, nullptr},
    {3, "spinbox_en1", nullptr, nullptr},
    {4, "spinbox_en2", nullptr, nullptr},
    {5, "spinbox_en3", nullptr, nullptr},
    {6, "spinbox_return", nullptr, nullptr},
    {7, "spinbox_music_a_2", " 音乐音量加", " Music Vol Inc"},
    {8, "spinbox_music_d_2", " 音乐音量减", " Music Vol Dec"},
    {9, "spinbox_mic_a_2", " 麦克风音量加", " Mic Vol Inc"},
    {10, "spinbox_mic_d_2", " 麦克风音量减", " Mic Vol Dec"},
    {11, "spinbox_effect_a_2", " 效果音量加", " Effect Vol Inc"},
    {12, "spinbox_effect_d_2", " 效果音量减", " Effect Vol Dec"},
    {13, "spinbox_sub_a_2", " 超低音音量加", " Sub Vol Inc"},
    {14, "spinbox_sub_d_2", " 超低音音量减", " Sub Vol Dec"},
    {15, "spinbox_cent_a_2", " 中置音量加", " Cent Vol Inc"},
    {16, "spinbox_cent_d_2", " 中置音量减", " Cent Vol Dec"},
    {17, "spinbox_fbe_2", " FBC", " FBC"},
    {18, "spinbox_pitch_a_2", " 升调", " Rising tone"},
    {19, "spinbox_pitch_d_2", " 降调", " falling tone"},
    {20, "spinbox_bgm_2", " BGM", " BGM"},
    {21, "spinbox_dvd_2", " DVD", " DVD"},
    {22, "spinbox_aux_2", " AUX", " AUX"},
    {23, "spinbox_pitch_b7_2", " b7", " b7"},
    {24, "spinbox_pitch_b6_2", " b6", " b6"},
    {25, "spinbox_pitch_b5_2", " b5", " b5"},
    {26, "spinbox_pitch_b4_2", " b4", " b4"},
    {27, "spinbox_pitch_b3_2", " b3", " b3"},
    {28, "spinbox_pitch_b2_2", " b2", " b2"},
    {29, "spinbox_pitch_b1_2", " b1", " b1"},
    {30, "spinbox_pitch_p_2", " 变调复位", " Pitch Reset"},
    {31, "spinbox_pitch_p1_2", " #1", " #1"},
    {32, "spinbox_pitch_p2_2", " #2", " #2"},
    {33, "spinbox_pitch_p3_2", " #3", " #3"},
    {34, "spinbox_pitch_p4_2", " #4", " #4"},
    {35, "spinbox_pitch_p5_2", " #5", " #5"},
    {36, "spinbox_pitch_p6_2", " #6", " #6"},
    {37, "spinbox_pitch_p7_2", " #7", " #7"},
    {38, "spinbox_u1_2", " 用户程式1", " user 1"},
    {39, "spinbox_u2_2", " 用户程式2", " user 2"},
    {40, "spinbox_u3_2", " 用户程式3", " user 3"},
    {41, "spinbox_u4_2", " 用户程式4", " user 4"},
    {42, "spinbox_u5_2", " 用户程式5", " user 5"},
    {43, "spinbox_u6_2", " 用户程式6", " user 6"},
    {44, "spinbox_u7_2", " 用户程式7", " user 7"},
    {45, "spinbox_u8_2", " 用户程式8", " user 8"},
    {46, "spinbox_u9_2", " 用户程式9", " user 9"},
    {47, "spinbox_u10_2", " 用户程式10", " user10"},
    {48, "spinbox_p1_2", " 预置程式1", " Preset 1"},
    {49, "spinbox_p2_2", " 预置程式2", " Preset 2"},
    {50, "spinbox_p3_2", " 预置程式3", " Preset 3"},
    {51, "spinbox_p4_2", " 预置程式4", " Preset 4"},
    {52, "spinbox_p5_2", " 预置程式5", " Preset 5"},
};
static_assert(sizeof Keys / sizeof Keys[0] == Rs232CommandTable::ShownBytes);

// The order in which clashing commands are named.
constexpr int NameOrder[] = {
    7, 8, 9, 10, 13, 14, 15, 16, 11, 12, 21, 20, 22, 17, 18, 19,
    23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52,
};

// Commands run from byte 7 to byte 52, which makes 46, and NameOrder lists each of them once. The
// last bound is a byte index, not a count. The framing bytes 0 to 6 lie outside the range, in
// keeping with their null names.
constexpr CodeTableLayout Layout = {
    Keys, Rs232CommandTable::ShownBytes, Rs232CommandTable::FirstCommand, 52, NameOrder,
    int(sizeof NameOrder / sizeof NameOrder[0]), "扩展RS232控制", "Remote Control", "rs232 Files (*.ys2)",
};

// Start bytes in 0 to 2, end bytes in 3 to 5, the reply byte in 6. The array is sized by
// FirstCommand, so moving the first command also changes how many framing bytes there are.
constexpr std::uint8_t Framing[Rs232CommandTable::FirstCommand] = {0x99, 0xAA, 0xBB, 0x55, 0x66, 0x77, 0xFA};
}

Rs232CommandTable::Rs232CommandTable()
{
    // The test keeps the index inside Framing, which ends where the commands begin. From there the
    // codes count up from 1: byte 7 gets 1, byte 52 gets 46, and the unshown byte 63 gets 57. The
    // commands therefore start without duplicates.
    for (int i = 0; i < Size; ++i)
        bytes[std::size_t(i)] = i < FirstCommand ? Framing[i] : std::uint8_t(i - 6);
}

const CodeTableLayout &Rs232CommandTable::layout()
{
    return Layout;
}
