/*
 * Turns a program image into a readable Chinese text report. The table reportLines fixes the order
 * and the form of the rows; lines() walks it and sends each row to valueText(), bandLine() or
 * slopeLine(), which read the image and build the text. fileBytes() encodes those lines and save()
 * hands the bytes to the file writer. Nothing is kept between calls, so a changed report mostly
 * means a changed table row, and a new way of showing a byte means a new Kind with its case in
 * valueText().
 */
#include "ParameterReport.h"

#include "ChannelIndex.h"
#include "ProgramImage.h"
#include "TextCodec.h"
#include "BandwidthTable.h"
#include "FrequencyTable.h"
#include "LabelTables.h"
#include "NumberText.h"
#include "WholeFileWriter.h"

#include <algorithm>

namespace {

using Field = ProgramImageLayout::Field;
using Set = ProgramImageLayout::ProgramSet;

// These strings are built during static initialisation. lines() uses them, so it must not be
// called from the constructor of a static object in another source file, where the order is not
// fixed.
const QString Tab = QStringLiteral("\t");
const QString Off = QStringLiteral("关");
const QString On = QStringLiteral("开");

// How a byte becomes its value text.
enum class Kind {
    MicVolume,       // mute, or v (at most 60) * 0.5 - 25.5 dB
    Volume,          // mute, or v * 0.5 - 30.5 dB
    SubVolume,       // mute, or v * 0.5 - 20.5 dB
    MicHighPass,     // 20 + 5v Hz
    MicLowPass,      // kHz list
    Switch,          // 0 off, else on
    Feedback,        // 0 off, else a level
    MicOptimisation, // off, popular, professional
    Exciter,         // percent list, 0 marked off
    FilterType,      // graphic or parametric EQ from bit 7
    FilterBypass,    // all bands through from bit 0
    Percent,
    // 0 gives 0 degrees, any other value 180.
    Phase,
    SubPhase,        // as Phase, but "180" without the degree word
    SurroundLowCut,
    SurroundHighCut,
    EchoMode,
    EchoTime,        // (v + 20) * 5 ms
    ReverbType,
    ReverbPreDelay,  // 10v ms
    ReverbTime,      // (v + 5) / 10 s
    // 0 and MusicLowCutOff both read as off.
    MusicLowCut,
    Pitch,
    Balance,
    Delay,           // v / 10 ms
    Threshold,       // v * 0.5 - 20 dBu
    Ratio,
    CentreLowCut,
    // Off is CentreHighCutOff here, while 0 is an ordinary list entry, unlike the low cuts.
    CentreHighCut,
};

// How a row is written.
enum class Row {
    WithTrailingTab, // label TAB value TAB
    Plain,           // label TAB value
    Blank,           // an empty line between sections
    Bands,           // one line per EQ band of `channel`
    SubLowCutSlope,  // label slope TAB "频率:" frequency "Hz"
    SubHighCutSlope,
};

// Which echo modes a row belongs to.
enum class Echo { Any, Double };

// One row of the report as data. The table fills it by position, so the order of the members
// matters: a row that needs a later member must spell out the ones before it. That is why Bands
// rows name Kind::Switch, which no code reads for them, just to reach the channel.
struct Line
{
    Row row;
    const char *label;
    Field field;
    Kind kind = Kind::Switch;
    // Read only for Bands rows, which must set it; the others keep -1.
    int channel = -1;
    const char *doubleEchoLabel = nullptr; // the label while the echo is double
    Echo echo = Echo::Any;
};

// The field is there only because the initialiser needs one before the defaults start. lines()
// writes an empty string for a Blank row and reads neither its field nor its label.
constexpr Line blank{Row::Blank, nullptr, Field::UsedFlag};

// The report's lines, in order.
const Line reportLines[] = {
    {Row::WithTrailingTab, "话筒音量：", Field::MicVolume, Kind::MicVolume},
    {Row::WithTrailingTab, "话筒低切：", Field::MicHighPass, Kind::MicHighPass},
    {Row::WithTrailingTab, "话筒高切：", Field::MicLowPass, Kind::MicLowPass},
    {Row::Plain, "话筒噪声门：", Field::MicNoiseGate, Kind::Switch},
    {Row::Plain, "话筒反馈抑制：", Field::MicFeedbackSuppression, Kind::Feedback},
    {Row::Plain, "话筒优化：", Field::MicOptimisation, Kind::MicOptimisation},
    {Row::Plain, "话筒激励：", Field::MicExciter, Kind::Exciter},
    {Row::Plain, "话筒滤波器类型：", Field::MicFilterFlags, Kind::FilterType},
    {Row::Plain, "话筒滤波器：", Field::MicFilterFlags, Kind::FilterBypass},
    {Row::Bands, "话筒滤波器", Field::MicFilterFlags, Kind::Switch, ChannelIndex::Microphone},
    {Row::WithTrailingTab, "话筒效果音量：", Field::EffectVolume, Kind::Volume},
    {Row::WithTrailingTab, "话筒直达声音量：", Field::DirectVolume, Kind::Percent},
    {Row::WithTrailingTab, "话筒直达声相位：", Field::DirectPhase, Kind::Phase},
    blank,
    {Row::WithTrailingTab, "效果低切：", Field::SurroundHighPass, Kind::SurroundLowCut},
    {Row::WithTrailingTab, "效果高切：", Field::SurroundLowPass, Kind::SurroundHighCut},
    {Row::Plain, "效果滤波器类型：", Field::SurroundFilterFlags, Kind::FilterType},
    {Row::Plain, "效果滤波器：", Field::SurroundFilterFlags, Kind::FilterBypass},
    {Row::Bands, "效果滤波器", Field::SurroundFilterFlags, Kind::Switch, ChannelIndex::Surround},
    {Row::WithTrailingTab, "回声模式：", Field::EchoMode, Kind::EchoMode},
    {Row::WithTrailingTab, "回声音量：", Field::EchoVolume, Kind::Volume},
    {Row::WithTrailingTab, "回声相位：", Field::EchoPhase, Kind::Phase},
    {Row::WithTrailingTab, "回声时间：", Field::EchoTime, Kind::EchoTime, -1, "回声1时间："},
    {Row::WithTrailingTab, "回声深度：", Field::EchoDepth, Kind::Percent, -1, "回声1深度："},
    {Row::WithTrailingTab, "回声2时间：", Field::Echo2Time, Kind::EchoTime, -1, nullptr, Echo::Double},
    {Row::WithTrailingTab, "回声2深度：", Field::Echo2Depth, Kind::Percent, -1, nullptr, Echo::Double},
    {Row::WithTrailingTab, "回声混响厚度：", Field::EchoToReverb, Kind::Switch},
    blank,
    {Row::WithTrailingTab, "混响类型：", Field::ReverbType, Kind::ReverbType},
    {Row::WithTrailingTab, "混响音量：", Field::ReverbVolume, Kind::Volume},
    {Row::WithTrailingTab, "混响相位：", Field::ReverbPhase, Kind::Phase},
    {Row::WithTrailingTab, "混响预延时：", Field::ReverbPreDelay, Kind::ReverbPreDelay},
    {Row::WithTrailingTab, "混响时间：", Field::ReverbTime, Kind::ReverbTime},
    blank,
    {Row::WithTrailingTab, "音乐输入音量：", Field::MusicVolume, Kind::Volume},
    {Row::WithTrailingTab, "音乐低切：", Field::MusicHighPass, Kind::MusicLowCut},
    {Row::WithTrailingTab, "音乐噪声门：", Field::MusicNoiseGate, Kind::Switch},
    {Row::Plain, "音乐变调：", Field::MusicPitch, Kind::Pitch},
    {Row::Plain, "音乐滤波器类型：", Field::MusicFilterFlags, Kind::FilterType},
    {Row::Plain, "音乐滤波器：", Field::MusicFilterFlags, Kind::FilterBypass},
    {Row::Bands, "音乐滤波器", Field::MusicFilterFlags, Kind::Switch, ChannelIndex::Music},
    blank,
    {Row::Plain, "主输出音乐平衡：", Field::MainBalanceSing, Kind::Balance},
    {Row::WithTrailingTab, "主输出音量：", Field::MainVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "主输出音乐音量：", Field::MainMusicVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "主输出直达声音量：", Field::MainDirectVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "主输出效果音量：", Field::MainEffectVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "主左输出延时：", Field::MainLeftDelay, Kind::Delay},
    {Row::WithTrailingTab, "主右输出延时：", Field::MainRightDelay, Kind::Delay},
    {Row::Plain, "主输出音乐压缩：", Field::MainCompressor, Kind::Switch},
    {Row::Plain, "主输出音乐压缩阀值：", Field::MainCompressorThreshold, Kind::Threshold},
    {Row::Plain, "主输出音乐压缩比例：", Field::MainCompressorRatio, Kind::Ratio},
    {Row::Plain, "主输出滤波器：", Field::MainFilterFlagsSing, Kind::FilterBypass},
    {Row::Bands, "主输出滤波器", Field::MainFilterFlagsSing, Kind::Switch, ChannelIndex::Main},
    blank,
    {Row::WithTrailingTab, "超低音音量：", Field::SubVolumeSing, Kind::SubVolume},
    {Row::WithTrailingTab, "超低音相位：", Field::SubPhaseSing, Kind::SubPhase},
    {Row::WithTrailingTab, "超低音 话筒直达声音量：", Field::SubDirectVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "超低音 音乐音量：", Field::SubMusicVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "超低音 音乐延时：", Field::SubMusicDelay, Kind::Delay},
    {Row::SubLowCutSlope, "超低音低切 斜率：", Field::SubHighPassSlopeSing},
    {Row::SubHighCutSlope, "超低音高切 斜率：", Field::SubLowPassSlopeSing},
    {Row::Plain, "超低音压缩：", Field::SubCompressor, Kind::Switch},
    {Row::Plain, "超低音压缩阀值：", Field::SubCompressorThreshold, Kind::Threshold},
    {Row::Plain, "超低音压缩比例：", Field::SubCompressorRatio, Kind::Ratio},
    {Row::Plain, "超低音滤波器类型：", Field::SubFilterFlagsSing, Kind::FilterType},
    {Row::Plain, "超低音滤波器：", Field::SubFilterFlagsSing, Kind::FilterBypass},
    {Row::Bands, "超低音滤波器", Field::SubFilterFlagsSing, Kind::Switch, ChannelIndex::Sub},
    blank,
    {Row::WithTrailingTab, "中置音量：", Field::CentreVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "中置话筒直达声音量：", Field::CentreDirectVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "中置效果音量：", Field::CentreEffectVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "中置音乐音量：", Field::CentreMusicVolumeSing, Kind::Volume},
    {Row::WithTrailingTab, "中置延时：", Field::CentreDelay, Kind::Delay},
    {Row::WithTrailingTab, "中置低切：", Field::CentreHighPassSing, Kind::CentreLowCut},
    {Row::WithTrailingTab, "中置高切：", Field::CentreLowPassSing, Kind::CentreHighCut},
    {Row::Plain, "中置滤波器类型：", Field::CentreFilterFlagsSing, Kind::FilterType},
    {Row::Plain, "中置滤波器：", Field::CentreFilterFlagsSing, Kind::FilterBypass},
    {Row::Bands, "中置滤波器", Field::CentreFilterFlagsSing, Kind::Switch, ChannelIndex::Centre},
    blank,
};

// Fixed lists of the report, indexed by the byte.
const char *const micOptimisationTexts[] = {"关", "通俗", "专业"};
const char *const echoModeTexts[] = {"单声道", "立体声", "双回声"};
const char *const reverbTypeTexts[] = {"关", "房间", "小厅", "大厅", "教堂", "大教堂", "人声"};
// Index 7 is the middle entry "#": byte 4 gives "b3" and byte 10 gives "#3".
const char *const pitchTexts[] = {"b7", "b6", "b5", "b4", "b3", "b2", "b1", "#",
                                  "#1", "#2", "#3", "#4", "#5", "#6", "#7"};
const char *const ratioTexts[] = {"2:1", "4:1", "8:1", "16:1", "32:1", "64:1", "128:1"};
// The low-cut list starts with a flat entry that the high-cut list lacks, so the two must not be
// swapped: byte 1 is -6dB Butterworth here but -12dB Bessel in subHighCutSlopes.
const char *const subLowCutSlopes[] = {"平直", "-6dB巴特沃斯", "-12dB贝塞尔", "-12dB巴特沃斯",
                                       "-18dB贝塞尔", "-18dB巴特沃斯", "-24dB贝塞尔", "-24dB巴特沃斯",
                                       "-24dB林奎瑞利"};
const char *const subHighCutSlopes[] = {"-6dB巴特沃斯", "-12dB贝塞尔", "-12dB巴特沃斯", "-18dB贝塞尔",
                                        "-18dB巴特沃斯", "-24dB贝塞尔", "-24dB巴特沃斯", "-24dB林奎瑞利",
                                        "-48dB贝塞尔", "-48dB巴特沃斯", "-48dB林奎瑞利"};

constexpr int BalanceCentre = 20;
constexpr int BalanceLast = 40;
// Twenty steps on either side of the centre share 100%, which makes 5% a step.
constexpr int BalanceStepPercent = 5;
constexpr int MusicLowCutOff = 38;  // the last entry of the music low-cut list
constexpr int CentreHighCutOff = 36;
constexpr int GainZero = 150;
// Only the music channel gives this type a meaning of its own. bandLine() leaves the gain blank
// from this type upwards.
constexpr int MusicHighCutType = 3;
constexpr int MusicChannel = ChannelIndex::Music;

// N comes from the array itself, so the range check follows the list when an entry is added. The
// fallback is used as an index without a check and must lie inside the list. With reverbTypeTexts,
// which has seven entries, byte 9 and fallback 0 give the first text.
template <std::size_t N>
QString pick(const char *const (&texts)[N], int v, int fallback)
{
    const int i = v >= 0 && v < int(N) ? v : fallback;
    return QString::fromUtf8(texts[i]);
}

// A value that the lists do not name: its raw byte, marked as such.
QString unnamed(int v)
{
    return QStringLiteral("[%1]").arg(v);
}

// contains() is asked before at(), so a byte the table has no label for shows as its number in
// brackets, such as [200], and stays visible to the reader.
QString listed(const LabelTable &table, int v)
{
    return table.contains(v) ? table.at(v) : unnamed(v);
}

QString oneDecimal(double v)
{
    return NumberText::fixed(v, 1);
}

// At most six significant digits and nothing needless after them.
QString shortNumber(double v)
{
    return QString::number(v, 'g', 6);
}

QString frequencyText(int step)
{
    // A step past the table's end is held at the last step, so the lookup stays within the upper
    // bound and such a byte shows the highest step's frequency.
    return shortNumber(FrequencyTable::hertz(std::min(step, FrequencyTable::LastStep)));
}

// `floor` is the amount taken off, not the lowest level shown: 0 is mute, so the lowest level
// comes from 1. With 30.5, byte 1 gives -30.0dB and byte 61 gives 0.0dB.
QString volumeText(int v, double floor)
{
    return v == 0 ? QStringLiteral("静音") : oneDecimal(v * 0.5 - floor) + QStringLiteral("dB");
}

// Each Kind returns from its own case. There is no default label, so a compiler that checks enum
// switches can point out a Kind added without a case; the return after the switch serves a value
// outside the enum.
QString valueText(Kind kind, int v)
{
    switch (kind) {
    case Kind::MicVolume:
        // The cap comes before the conversion, so 60 and everything above it read 4.5dB.
        return volumeText(std::min(v, 60), 25.5);
    case Kind::Volume:
        return volumeText(v, 30.5);
    case Kind::SubVolume:
        return volumeText(v, 20.5);
    case Kind::MicHighPass:
        // Byte 0 gives 20Hz and byte 56 gives 300Hz.
        return QString::number(20 + 5 * v) + QStringLiteral("Hz");
    case Kind::MicLowPass: {
        const LabelTable &t = LabelTables::MicLowPassLabels();
        return t.contains(v) ? t.at(v) + QStringLiteral("KHz") : unnamed(v);
    }
    case Kind::Switch:
        return v == 0 ? Off : On;
    case Kind::Feedback:
        return v == 0 ? Off : QString::number(v) + QStringLiteral("级");
    case Kind::MicOptimisation:
        // The length is checked here because an unknown byte should show as its number; pick()
        // alone would show it as the first entry, off.
        return v < int(std::size(micOptimisationTexts)) ? pick(micOptimisationTexts, v, 0) : unnamed(v);
    case Kind::Exciter: {
        // Bytes above 100 take the label of 100, which keeps the lookup inside the percent list.
        // Byte 0 keeps its percent label and gets the word for off in brackets after it.
        const QString percent = LabelTables::PercentStepLabels().at(std::min(v, 100));
        return v == 0 ? percent + QStringLiteral("(") + Off + QStringLiteral(")") : percent;
    }
    case Kind::FilterType:
        return v & ProgramImageLayout::GraphicEqBit ? QStringLiteral("图示均衡") : QStringLiteral("参量均衡");
    case Kind::FilterBypass:
        return v & ProgramImageLayout::EqBypassBit ? QStringLiteral("全直通") : QStringLiteral("有效");
    case Kind::Percent:
        return QString::number(v) + QStringLiteral("%");
    case Kind::Phase:
        return v == 0 ? QStringLiteral("0度") : QStringLiteral("180度");
    case Kind::SubPhase:
        return v == 0 ? QStringLiteral("0度") : QStringLiteral("180");
    case Kind::SurroundLowCut:
        return v == 0 ? Off : listed(LabelTables::SurroundLowCutLabels(), v);
    case Kind::SurroundHighCut:
        return listed(LabelTables::SurroundHighCutLabels(), v);
    case Kind::EchoMode:
        // Any byte from 2 up reads as double echo. lines() uses the same limit for the second
        // echo's rows, so the mode shown and the rows printed agree; change both together.
        return pick(echoModeTexts, std::min(v, 2), 0);
    case Kind::EchoTime:
        // The 20 is added before scaling, so byte 0 is already 100ms and byte 30 is 250ms.
        return QString::number((v + 20) * 5) + QStringLiteral("ms");
    case Kind::ReverbType:
        return pick(reverbTypeTexts, v, 0);
    case Kind::ReverbPreDelay:
        return QString::number(10 * v) + QStringLiteral("ms");
    case Kind::ReverbTime:
        // Dividing by 10.0 keeps the tenths: byte 0 gives 0.5s and byte 12 gives 1.7s.
        return oneDecimal((v + 5) / 10.0) + QStringLiteral("s");
    case Kind::MusicLowCut:
        return v == 0 || v == MusicLowCutOff ? Off : listed(LabelTables::MusicLowCutLabels(), v);
    case Kind::Pitch:
        return pick(pitchTexts, v, 0);
    case Kind::Balance:
        return ParameterReport::balanceText(v);
    case Kind::Delay:
        return oneDecimal(v / 10.0) + QStringLiteral("毫秒");
    case Kind::Threshold:
        // Byte 0 gives -20.0dBu, byte 25 gives -7.5dBu and byte 40 gives 0.0dBu.
        return oneDecimal(v * 0.5 - 20) + QStringLiteral("dBu");
    case Kind::Ratio:
        return pick(ratioTexts, v, 0);
    case Kind::CentreLowCut:
        return v == 0 ? Off : listed(LabelTables::CentreLowCutLabels(), v);
    case Kind::CentreHighCut:
        return v == CentreHighCutOff ? Off : listed(LabelTables::CentreHighCutLabels(), v);
    }
    return unnamed(v);
}

// One EQ band: frequency, gain, bandwidth, type and bypass, TAB-separated.
QString bandLine(const ProgramImage &image, const Line &line, int band)
{
    const int ch = line.channel;
    // The channel's own flag decides for all of its bands whether frequency and gain come from the
    // graphic or the parametric equaliser. Type and bypass are taken from the parametric band
    // bytes.
    const bool graphic = image.filterFlags(ch, Set::Sing) & ProgramImageLayout::GraphicEqBit;
    const PeqBandBytes peq = image.peqBand(ch, Set::Sing, band);
    const int type = peq.type();

    const QString frequency = QStringLiteral("频率=")
        + (graphic ? LabelTables::GeqBandLabels(ch).at(band) : frequencyText(peq.frequency()) + QStringLiteral("Hz"));
    const int gainWord = graphic ? image.geqGain(ch, Set::Sing, band) : peq.gain();
    // A music band of the high-cut type or above gets six spaces instead of a gain, so the columns
    // after it keep their places.
    const QString gain = ch == MusicChannel && type >= MusicHighCutType
        ? QString(6, QLatin1Char(' '))
        : QStringLiteral("增益=") + oneDecimal((gainWord - GainZero) / 10.0) + QStringLiteral("dB");

    QString bandwidth = QStringLiteral("--");
    // Only a parametric band of type 0 shows a bandwidth; the others print two dashes. A Q byte
    // beyond the table shows as its number, such as Q=[200].
    if (!graphic && type == 0) {
        bandwidth = QStringLiteral("Q=")
            + (peq.q() < BandwidthTable::Count ? BandwidthTable::text(peq.q()) : unnamed(peq.q()));
    }

    // Types 1 and 2 are the low and high tone controls on every channel, while the high cut is
    // tested together with the music channel; on another channel the same number falls through to
    // the parametric name. The four spaces after the high-cut name bring it to the eight bytes
    // that the four-character names take in GB18030.
    QString typeText;
    if (graphic)
        typeText = QString(2, QLatin1Char(' '));
    else if (type == 1)
        typeText = QStringLiteral("低音音调");
    else if (type == 2)
        typeText = QStringLiteral("高音音调");
    else if (ch == MusicChannel && type == MusicHighCutType)
        typeText = QStringLiteral("高切    ");
    else
        typeText = QStringLiteral("参量均衡");

    const QString bypass = peq.bypass() ? QStringLiteral("直通") : QString(5, QLatin1Char(' '));
    // Bands count from 0 in the image and from 1 in the report: band 0 of the microphone is
    // printed as 话筒滤波器1.
    return QString::fromUtf8(line.label) + QString::number(band + 1) + QStringLiteral(":") + Tab + frequency + Tab
        + gain + Tab + bandwidth + Tab + typeText + Tab + bypass + Tab;
}

QString slopeLine(const ProgramImage &image, const Line &line)
{
    const bool lowCut = line.row == Row::SubLowCutSlope;
    // The row's field holds the slope only; the frequency lives in a second field, chosen by the
    // row's form. A low cut is a high-pass filter, hence the HighPass field for it. A slope byte
    // outside its list shows the list's first entry.
    const int slope = image.value(line.field);
    const int step = image.value(lowCut ? Field::SubHighPassFreqSing : Field::SubLowPassFreqSing);
    const QString slopeText = lowCut ? pick(subLowCutSlopes, slope, 0) : pick(subHighCutSlopes, slope, 0);
    return QString::fromUtf8(line.label) + slopeText + Tab + QStringLiteral("频率:") + frequencyText(step)
        + QStringLiteral("Hz");
}

} // namespace

// Below the centre the text names the right side, above it the left, and the percentage falls
// towards both ends: 10 gives right 50%, 30 gives left 50%, and 0 and 40 give 0%. Any other
// number, such as 41 or -1, comes back in brackets, so callers need no range check.
QString ParameterReport::balanceText(int v)
{
    if (v == BalanceCentre)
        return QStringLiteral("左右100%");
    if (v >= 0 && v < BalanceCentre)
        return QStringLiteral("右 %1%").arg(v * BalanceStepPercent);
    if (v > BalanceCentre && v <= BalanceLast)
        return QStringLiteral("左 %1%").arg((BalanceLast - v) * BalanceStepPercent);
    return unnamed(v);
}

QStringList ParameterReport::lines(const ProgramImage &image)
{
    QStringList out;
    out << QStringLiteral("参数项") + Tab + QStringLiteral("参数值") + Tab;
    // Decided once for the whole report: it lets in the rows marked Echo::Double and switches the
    // first echo's rows to their numbered labels, so that the two echoes can be told apart.
    const bool doubleEcho = image.value(Field::EchoMode) >= 2;
    for (const Line &line : reportLines) {
        if (line.echo == Echo::Double && !doubleEcho)
            continue;
        switch (line.row) {
        case Row::Blank:
            out << QString();
            break;
        case Row::Bands:
            // The channel sets how many lines one Bands row becomes, so the report's length is not
            // the table's length.
            for (int band = 0; band < ProgramImage::bandCount(line.channel); ++band)
                out << bandLine(image, line, band);
            break;
        case Row::SubLowCutSlope:
        case Row::SubHighCutSlope:
            out << slopeLine(image, line);
            break;
        case Row::WithTrailingTab:
        case Row::Plain: {
            // Rows without a second label keep their usual one in double echo too.
            const char *label = doubleEcho && line.doubleEchoLabel ? line.doubleEchoLabel : line.label;
            QString text = QString::fromUtf8(label) + Tab + valueText(line.kind, image.value(line.field));
            if (line.row == Row::WithTrailingTab)
                text += Tab;
            out << text;
            break;
        }
        }
    }
    return out;
}

// Line ends are added after encoding, one for each line including the last. A Blank row becomes a
// bare CR LF, and since the table ends with one, so does the file.
QByteArray ParameterReport::fileBytes(const ProgramImage &image)
{
    QByteArray bytes;
    for (const QString &line : lines(image)) {
        bytes += TextCodec::encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool ParameterReport::save(const QString &path, const ProgramImage &image, QString *error)
{
    // The report is complete in memory before the writer is called, so the image is not read while
    // the file is being written.
    return WholeFileWriter::save(path, fileBytes(image), error);
}
