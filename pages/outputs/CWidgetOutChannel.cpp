// Construction, the edit slots and the EQ switches of the output channel panel.
#include "CWidgetOutChannel.h"

#include "BandCountTable.h"
#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "NumberText.h"
#include "OpaquePanel.h"
#include "ParameterLimits.h"
#include "PeqBandBytes.h"
#include "QuietControls.h"
#include "RefreshCode.h"
#include "SetSwitch.h"
#include "WindowContext.h"
#include "TypedEntry.h"
#include "UserEdit.h"

#include "ui_CWidgetOutChannel.h"

#include <QComboBox>
#include <algorithm>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>

namespace {
using ParameterLimits::BandFreqMax;
using ParameterLimits::BandFreqMin;
using ParameterLimits::HighPassMax;
using ParameterLimits::HighPassMin;
using ParameterLimits::LowPassMax;
using ParameterLimits::LowPassMin;
constexpr int InitialBandFreq = 238;
constexpr int InitialQ = 10;
using ParameterLimits::MaxQ;
// Both slope defaults are positions in the slope lists, handed to setCurrentIndex, not slopes in
// dB.
constexpr int HighPassSlopeDefault = 8;
constexpr int LowPassSlopeDefault = 7;
using OutChannelTables::RangedBands;
constexpr int StackX = 190, StackY = 2, StackW = 610, StackH = 368;
// A burst of edits is sent twice: once at once, once with the latest value.
constexpr int EditLimit = 2;
// GEQ bands 4 and 10 count without that limit; the tick lowers them to 3.
constexpr bool geqUnlimited(int band) { return band == 3 || band == 9; }
}

// The order here matters: the control tables are found first because m_editing is built from them,
// m_editing must be complete before QuietControls takes it, and ranges go in before values. The
// switch callback is registered last, when the panel it works on is fully set up.
CWidgetOutChannel::CWidgetOutChannel(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::WidgetOutChannel>())
    , m_setSwitch(WindowContext::of(parent).setSwitch())
    , m_retried(WindowContext::of(parent).sendLine())
{
    // Besides building the form, setupUi connects the on_<control>_clicked slots by name. That is
    // why connectControls makes no connection for the two EQ radio buttons and the bypass button,
    // and why renaming those slots would silently disconnect them.
    m_ui->setupUi(this);
    m_peq = findPeqBands(this);
    m_geq = findGeqBands(this);
    m_editing = {m_ui->spbxOutHPFFreq, m_ui->sldrOutHPFFreq, m_ui->spbxOutLPFFreq, m_ui->sldrOutLPFFreq,
                 m_ui->spbxOutHPFFreq_mike, m_ui->spbxOutLPFFreq_mike, m_ui->cbxHPFSlope, m_ui->cbxLPFSlope,
                 m_ui->radioButton_peq, m_ui->radioButton_geq, m_ui->btnBypass};
    for (const PeqBandControls &band : m_peq)
        m_editing.insert(m_editing.end(), {band.freqBox, band.gainSlider, band.gainBox, band.zeroDb, band.qBox,
                                           band.typeBox, band.bypass});
    for (const GeqBandControls &band : m_geq)
        m_editing.insert(m_editing.end(), {band.slider, band.zeroDb});

    // This guard lives to the end of the constructor, so the list filling, the ranges and the
    // starting values below all happen while the editing controls are quiet.
    const QuietControls quiet(m_editing);
    m_ui->spbxOutHPFFreq_mike->clear();
    m_ui->spbxOutHPFFreq_mike->addItems(OutChannelTables::highPassChoices(ChannelIndex::Microphone, 1));
    m_ui->spbxOutLPFFreq_mike->clear();
    m_ui->spbxOutLPFFreq_mike->addItems(OutChannelTables::lowPassChoices(ChannelIndex::Microphone, 1));

    // Qt clips setValue to the range in force, and sliders and spin boxes start out at 0 to 99. If
    // the starting values were set before these ranges, anything above 99 would be cut down.
    m_ui->spbxOutHPFFreq->setRange(HighPassMin, HighPassMax);
    m_ui->sldrOutHPFFreq->setRange(HighPassMin, HighPassMax);
    m_ui->spbxOutLPFFreq->setRange(LowPassMin, LowPassMax);
    m_ui->sldrOutLPFFreq->setRange(LowPassMin, LowPassMax);
    m_ui->sldrOutEQFreq->setRange(BandFreqMin, BandFreqMax);
    m_ui->sldrOutEQQ->setRange(0, MaxQ);
    for (int b = 0; b < int(m_peq.size()); ++b) {
        const PeqBandControls &band = m_peq[b];
        band.freqBox->setRange(BandFreqMin, BandFreqMax);
        // Only the first RangedBands columns get their gain and Q ranges here; later columns keep
        // the ones from the form. The frequency range and the typed-entry handling apply to every
        // column.
        if (b < RangedBands) {
            band.gainSlider->setRange(GainSteps::EqMin, GainSteps::EqMax);
            band.qBox->setRange(0, MaxQ);
        }
        // Gains are shown with "." whatever the user's locale.
        band.gainBox->setLocale(QLocale::c());
        for (QAbstractSpinBox *box : {static_cast<QAbstractSpinBox *>(band.freqBox),
                                      static_cast<QAbstractSpinBox *>(band.gainBox),
                                      static_cast<QAbstractSpinBox *>(band.qBox)})
            TypedEntry::attach(box);
    }
    // The gain boxes work in dB while the gain sliders work in whole steps, so the step limits are
    // converted for the box. The slider's zero position is EqZero, not 0.
    m_ui->spbxOutEQGain->setRange(GainSteps::eqDb(GainSteps::EqMin), GainSteps::eqDb(GainSteps::EqMax));

    m_ui->spbxOutHPFFreq->setValue(HighPassMin);
    m_ui->sldrOutHPFFreq->setValue(HighPassMin);
    m_ui->spbxOutHPFFreq_mike->setCurrentIndex(0);
    m_ui->cbxHPFSlope->setCurrentIndex(HighPassSlopeDefault);
    m_ui->spbxOutLPFFreq->setValue(LowPassMax);
    m_ui->sldrOutLPFFreq->setValue(LowPassMax);
    m_ui->cbxLPFSlope->setCurrentIndex(LowPassSlopeDefault);
    for (const PeqBandControls &band : m_peq)
        band.freqBox->setValue(InitialBandFreq);
    m_ui->sldrOutEQFreq->setValue(InitialBandFreq);
    m_ui->spbxOutEQGain->setValue(0.0);
    m_ui->sldrOutEQGain->setValue(GainSteps::EqZero);
    m_ui->spbxOutEQQ->setValue(InitialQ);
    m_ui->sldrOutEQQ->setValue(InitialQ);
    connectControls();

    // The parametric and graphic panels share one rectangle, so just one of them may be visible at
    // a time. The graphic one starts in front.
    m_ui->peqwidget->setGeometry(StackX, StackY, StackW, StackH);
    m_ui->geqwidget->setGeometry(StackX, StackY, StackW, StackH);
    m_ui->peqwidget->hide();
    m_ui->geqwidget->show();
    for (const GeqBandControls &band : m_geq)
        band.slider->setRange(GainSteps::EqMin, GainSteps::EqMax);
    m_ui->THR_param->hide();
    // The band columns wear a picture that covers them whole: a control that
    // repaints within one repaints that column, not the window beneath it.
    for (const PeqBandControls &band : m_peq)
        OpaquePanel::attach(band.column);
    for (const GeqBandControls &band : m_geq)
        OpaquePanel::attach(band.column);
    // One index runs through both band arrays, so RangedBands must not exceed their size of ten.
    for (int b = 0; b < RangedBands; ++b) {
        m_peq[b].gainSlider->setStyleSheet(QStringLiteral("image: none;"));
        m_geq[b].slider->setStyleSheet(QStringLiteral("image: none;"));
    }
    // The callback holds a bare pointer to this panel, which ties it to the forget call in the
    // destructor.
    m_setSwitch->watch(this, [this] { sendEditsOfThisSet(); });
}

CWidgetOutChannel::~CWidgetOutChannel()
{
    // SetSwitch is shared and can outlive the panel. Without this call its next set change could
    // run the callback on a destroyed object.
    m_setSwitch->forget(this);
}

// Each handler captures its band number by value, so the number is the index into m_peq or m_geq
// and stays right after the loop ends.
void CWidgetOutChannel::connectControls()
{
    // Every control edits only on the user's own actions: the panel's
    // reloads are not sent back, and a typed number counts once complete.
    UserEdit::onBox(m_ui->spbxOutHPFFreq, this, [this](int v) { onOutHPFFreq_changed(v); });
    // The filter sliders go through filterStepped, unlike the boxes, because a slider whose range
    // was stretched to a loaded value needs its step corrected before it becomes an edit.
    UserEdit::onSlider(m_ui->sldrOutHPFFreq, this, [this](int v) { filterStepped(true, v); });
    UserEdit::onBox(m_ui->spbxOutLPFFreq, this, [this](int v) { onOutLPFFreq_changed(v); });
    UserEdit::onSlider(m_ui->sldrOutLPFFreq, this, [this](int v) { filterStepped(false, v); });
    UserEdit::onList(m_ui->cbxHPFSlope, this, [this](int index) { onOutHPFSlope_changed(index); });
    UserEdit::onList(m_ui->cbxLPFSlope, this, [this](int index) { onOutLPFSlope_changed(index); });
    for (int b = 0; b < int(m_peq.size()); ++b) {
        const PeqBandControls &band = m_peq[b];
        UserEdit::onBox(band.freqBox, this, [this, b](int v) { peqEdited(BandEdit::Frequency, b, v); });
        UserEdit::onSlider(band.gainSlider, this, [this, b](int v) { peqEdited(BandEdit::GainSlider, b, v); });
        UserEdit::onBox(band.gainBox, this, [this, b](double v) { peqEdited(BandEdit::GainBox, b, v); });
        // The zero button sends the slider position for 0 dB, so it follows the same path as
        // dragging the gain slider there.
        UserEdit::onClick(band.zeroDb, this, [this, b](bool) { peqEdited(BandEdit::ZeroDb, b, GainSteps::EqZero); });
        UserEdit::onBox(band.qBox, this, [this, b](int v) { peqEdited(BandEdit::Q, b, v); });
        UserEdit::onList(band.typeBox, this, [this, b](int v) { peqEdited(BandEdit::Type, b, v); });
        UserEdit::onClick(band.bypass, this, [this, b](bool on) { peqEdited(BandEdit::Bypass, b, on ? 1 : 0); });
    }
    for (int b = 0; b < int(m_geq.size()); ++b) {
        const GeqBandControls &band = m_geq[b];
        UserEdit::onSlider(band.slider, this, [this, b](int v) { geqEdited(GeqEdit::Slider, b, v); });
        UserEdit::onClick(band.zeroDb, this, [this, b](bool) { geqEdited(GeqEdit::ZeroDb, b, GainSteps::EqZero); });
    }
    // The microphone lists pass a list position, not a frequency, so a waiting filter edit for
    // that output holds an index.
    UserEdit::onList(m_ui->spbxOutHPFFreq_mike, this, [this](int index) { filterEdited(true, index); });
    UserEdit::onList(m_ui->spbxOutLPFFreq_mike, this, [this](int index) { filterEdited(false, index); });
}

// Called for every band edit, including each slider notch, so the model is written only when the
// selection really changes.
void CWidgetOutChannel::selectBand(int band)
{
    if (device()->selectedBand() != band)
        device()->setSelectedBand(band);
}

void CWidgetOutChannel::commitTyped(int ch)
{
    // While this is set, peqEdited and filterEdited file their edits under ch instead of the
    // model's current channel. The rollback restores the previous value on every way out, so later
    // edits follow the current channel again.
    const QScopedValueRollback<int> typedFor(m_typedChannel, ch);
    for (const PeqBandControls &band : m_peq)
        for (QAbstractSpinBox *box : {static_cast<QAbstractSpinBox *>(band.freqBox),
                                      static_cast<QAbstractSpinBox *>(band.gainBox),
                                      static_cast<QAbstractSpinBox *>(band.qBox)})
            TypedEntry::commit(box);
    TypedEntry::commit(m_ui->spbxOutHPFFreq);
    TypedEntry::commit(m_ui->spbxOutLPFFreq);
}

// The unit of value depends on kind: dB for the gain box, slider steps for the gain slider and
// zero button, a list position for the type, 0 or 1 for bypass. Frequency, gain and Q wait in
// m_pending for the tick; type and bypass are put in the model and sent at once.
void CWidgetOutChannel::peqEdited(BandEdit kind, int band, double value)
{
    const int ch = m_typedChannel >= 0 ? m_typedChannel : device()->currentChannel();
    if (!ChannelIndex::isValid(ch))
        return;
    selectBand(band);
    const int v = int(value);
    switch (kind) {
    case BandEdit::Frequency:
        m_pending.raise(Tick::Frequency, ch, band, v, *device(), EditLimit);
        break;
    case BandEdit::GainSlider:
    case BandEdit::ZeroDb:
        m_pending.raise(Tick::Gain, ch, band, v, *device(), EditLimit);
        break;
    case BandEdit::GainBox:
        // Turns dB into slider steps of a tenth of a dB, so that box, slider and zero button can
        // share Tick::Gain. For example, 1.5 dB becomes EqZero + 15 and -2.5 dB becomes EqZero -
        // 25. It uses value, since v has already lost the decimals.
        m_pending.raise(Tick::Gain, ch, band, NumberText::trunc(value * 10) + GainSteps::EqZero, *device(), EditLimit);
        break;
    case BandEdit::Q:
        m_pending.raise(Tick::Q, ch, band, v, *device(), EditLimit);
        break;
    case BandEdit::Type:
        // A list with nothing chosen gives -1, and choosing the present type again needs no send.
        // The comparison has to come before holdBand, which makes the model equal to v.
        if (v < 0 || device()->peqType(ch, band) == v)
            return;
        holdBand(ch, band, v, device()->peqBypass(ch, band) > 0);
        sendOnce(OneShot::BandType, ch, band, [=] { return device()->setPeqType(ch, band, std::uint8_t(v)); });
        device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
        break;
    case BandEdit::Bypass:
        // The band is held as a whole, so its present type is passed along unchanged; in the type
        // case above it is the bypass state that is carried over.
        holdBand(ch, band, device()->peqType(ch, band), v != 0);
        sendOnce(OneShot::BandBypass, ch, band, [=] { return device()->setPeqBypass(ch, band, std::uint8_t(v)); });
        device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
        break;
    }
}

void CWidgetOutChannel::geqEdited(GeqEdit kind, int band, int value)
{
    // No m_typedChannel here, unlike peqEdited: the graphic bands have only sliders and zero
    // buttons, so commitTyped never produces an edit for them.
    const int ch = device()->currentChannel();
    if (!ChannelIndex::isValid(ch))
        return;
    device()->setSelectedGeqBand(band);
    // A limit of 0 means no limit. Dragging band index 3 gives 0, while its zero button, or a drag
    // of index 4, gives EditLimit. The test is on the zero-based index.
    const int limit = kind == GeqEdit::Slider && geqUnlimited(band) ? 0 : EditLimit;
    m_pending.raise(Tick::Geq, ch, band, value, *device(), limit);
}

void CWidgetOutChannel::filterEdited(bool highPass, int value)
{
    const int ch = m_typedChannel >= 0 ? m_typedChannel : device()->currentChannel();
    if (!ChannelIndex::isValid(ch))
        return;
    // A box or slider showing a value loaded beyond the range edits within it.
    if (ch == ChannelIndex::Sub)
        value = highPass ? std::clamp(value, OutChannelTables::SubHighPassMin, OutChannelTables::SubHighPassMax)
                         : std::clamp(value, OutChannelTables::SubLowPassMin, OutChannelTables::SubLowPassMax);
    // An output has one filter of each kind, so the band is always 0.
    m_pending.raise(highPass ? Tick::HighPass : Tick::LowPass, ch, 0, value, *device(), 0);
}

void CWidgetOutChannel::filterStepped(bool highPass, int value)
{
    QSlider *slider = highPass ? m_ui->sldrOutHPFFreq : m_ui->sldrOutLPFFreq;
    if (device()->currentChannel() != ChannelIndex::Sub) {
        filterEdited(highPass, value);
        return;
    }
    const int bottom = highPass ? OutChannelTables::SubHighPassMin : OutChannelTables::SubLowPassMin;
    const int top = highPass ? OutChannelTables::SubHighPassMax : OutChannelTables::SubLowPassMax;
    // The slider's range reaches out to the loaded value: a step from there
    // would land beyond the range again, and every notch would send its end.
    if (value < bottom && slider->minimum() < bottom)
        value = bottom + (value - slider->minimum());
    else if (value > top && slider->maximum() > top)
        value = top - (slider->maximum() - value);
    // A long drag can carry the shifted value past the opposite end, so it is clamped after the
    // shift.
    value = std::clamp(value, bottom, top);
    {
        // Puts the slider back on its normal range, so the next step needs no shift. The controls
        // are quiet because these two calls change the slider and must not come back as another
        // edit; the guard ends before the real edit is filed.
        const QuietControls quiet(m_editing);
        slider->setRange(bottom, top);
        slider->setValue(value);
    }
    filterEdited(highPass, value);
}

void CWidgetOutChannel::onOutHPFFreq_changed(int value)
{
    filterEdited(true, value);
}

void CWidgetOutChannel::onOutLPFFreq_changed(int value)
{
    filterEdited(false, value);
}

// The slopes go out at once; the model reports fixed types for every output
// but the sub, and the panel shows exactly those, so only the sub sends.
void CWidgetOutChannel::onOutHPFSlope_changed(int index)
{
    const int ch = device()->currentChannel();
    if (index < 0 || !ChannelIndex::isValid(ch))
        return;
    // Compared with the model rather than the list's earlier choice, so picking the slope the
    // model already reports sends nothing.
    if (device()->highPassType(ch) != index)
        sendOnce(OneShot::HighPassSlope, ch, 0, [=] { return device()->setHighPassType(ch, index); });
}

void CWidgetOutChannel::onOutLPFSlope_changed(int index)
{
    const int ch = device()->currentChannel();
    if (index < 0 || !ChannelIndex::isValid(ch))
        return;
    if (device()->lowPassType(ch) != index)
        sendOnce(OneShot::LowPassSlope, ch, 0, [=] { return device()->setLowPassType(ch, index); });
}

void CWidgetOutChannel::onSetPEQReset()
{
    const int ch = device()->currentChannel();
    const int band = device()->selectedBand();
    // A selection at or beyond BandSlots has no band slot to reset, so it is ignored.
    if (!ChannelIndex::isValid(ch) || band >= OutChannelTables::BandSlots)
        return;
    m_pending.raise(Tick::BandReset, ch, band, 0, *device(), 0);
}

void CWidgetOutChannel::onOutEQIndex_changed(int row, int)
{
    if (row >= 0 && row < OutChannelTables::BandSlots)
        selectBand(row);
}

// The model holds a one-shot edit at once, whenever its send gets through:
// the screen shows what the user made, and the unit follows in order.
void CWidgetOutChannel::holdBand(int ch, int band, int type, bool bypass)
{
    IDEVICE *dev = device();
    // The band is written back as one packed value, so frequency, gain and Q are read from the
    // model and repeated, leaving only type and bypass changed. Edits of those three still waiting
    // in m_pending are not included; the tick stores them later.
    const PeqBandBytes bytes =
        PeqBandBytes::make(dev->peqFreq(ch, band), dev->peqGain(ch, band), dev->peqQ(ch, band), type, bypass);
    dev->setPeqBandPackedBypass(ch, band, bytes.freqGain(), bytes.qType());
}

void CWidgetOutChannel::sendOnce(OneShot kind, int ch, int band, RetriedSends::Send send)
{
    // Packs kind, output and band into one number that is unique as long as ch is below Count and
    // band below BandSlots. If those were 6 and 10, BandBypass (1) on output 2, band 3 would give
    // (1 * 6 + 2) * 10 + 3 = 83. Edits without a band use 0.
    m_retried.send((long(kind) * ChannelIndex::Count + ch) * OutChannelTables::BandSlots + band, std::move(send),
                   *device());
}

void CWidgetOutChannel::sendEqSwitch(int kind, int ch, int on)
{
    // Kind 0 is the bypass and kind 1 the EQ mode. Each has its own key, so a refused mode switch
    // and a refused bypass on one output do not displace each other. A nonzero result from
    // setEqSwitch counts as sent.
    sendOnce(kind == 0 ? OneShot::EqBypass : OneShot::EqMode, ch, 0,
             [=] { return device()->setEqSwitch(kind, ch, std::uint8_t(on)) != 0; });
}

void CWidgetOutChannel::on_radioButton_peq_clicked()
{
    const int ch = device()->currentChannel();
    sendEqSwitch(1, ch, 0);
    // The model takes the mode (0 parametric, 1 graphic) whether or not the send got through, and
    // before the broadcast, so a listener that reads it in response finds the new mode.
    device()->setEqMode(ch, 0);
    device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
}

void CWidgetOutChannel::on_radioButton_geq_clicked()
{
    const int ch = device()->currentChannel();
    sendEqSwitch(1, ch, 1);
    device()->setEqMode(ch, 1);
    device()->broadcastRefresh(RefreshCode::CurveData, ch, 0);
}

void CWidgetOutChannel::on_btnBypass_clicked(bool checked)
{
    device()->setEqBypass(device()->currentChannel(), checked ? 1 : 0);
    sendEqSwitch(0, device()->currentChannel(), checked ? 1 : 0);
    device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
}
