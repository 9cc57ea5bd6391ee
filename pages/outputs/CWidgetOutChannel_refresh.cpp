// The output channel panel's answer to refresh broadcasts: which controls the
// current output shows, with which lists, and their values from the model.
#include "CWidgetOutChannel.h"

#include "BandCountTable.h"
#include "CEQQSpinBox.h"
#include "CFreqSpinBox.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "LabelTables.h"
#include "ParameterLimits.h"
#include "ProgramImage.h"
#include "QuietControls.h"
#include "RefreshCode.h"
#include "TypedEntry.h"

#include "ui_CWidgetOutChannel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <optional>
#include <utility>

namespace {
using OutChannelTables::FilterKind;
using Field = ProgramImageLayout::Field;

using ParameterLimits::BandFreqMax;
using ParameterLimits::BandFreqMin;
using ParameterLimits::HighPassMax;
using ParameterLimits::HighPassMin;
using ParameterLimits::LowPassMax;
using ParameterLimits::LowPassMin;
using OutChannelTables::SubHighPassMax;
using OutChannelTables::SubLowPassMax;
using ParameterLimits::MaxQ;
using OutChannelTables::RangedBands;
constexpr int AlwaysShownBands = 3;
constexpr int HighCutBand = 6;  // band 7: the music output's high cut
constexpr int HighCutType = 3;
constexpr int ListHighPassSlope = 1; // the types the model reports for the
constexpr int ListLowPassSlope = 0;  // outputs without slope choices

const QString SelectedHandle = QStringLiteral("::handle:vertical{background-image:url(:/vexa/VEXA/gain_handle03.png);}");
const QString PlainHandle = QStringLiteral("::handle:vertical{background-image:url(:/vexa/VEXA/gain_handle.png);}");

// The outputs whose EQ data the panel itself takes from a loaded program.
struct ImageChannel {
    int ch;
    Field highPass;
    Field lowPass;
};
constexpr ImageChannel ImageChannels[] = {
    {ChannelIndex::Microphone, Field::MicHighPass, Field::MicLowPass},
    {ChannelIndex::Music, Field::MusicHighPass, Field::MusicLowPass},
    {ChannelIndex::Surround, Field::SurroundHighPass, Field::SurroundLowPass},
};
}

void CWidgetOutChannel::onRefresh(int cmd, int arg1, int arg2)
{
    // The edits the goodbye let go of never reached the unit.
    if (cmd == RefreshCode::QueueLetGo) {
        if (m_pending.backToWhatTheUnitTook(*device()))
            device()->broadcastRefresh(RefreshCode::CurveData, 0, 0);
        return;
    }
    // A number typed for one output never lands on the next one shown.
    if (cmd == RefreshCode::CurrentChannel && ChannelIndex::isValid(channel) && channel != device()->currentChannel())
        commitTyped(channel);
    highlightSelection();
    // A panel out of sight keeps what it has to show for when it comes into
    // view: three of the four panels never do, and every drag step reaches them.
    const bool seen = canBeSeen();
    const bool outputChanged = cmd == RefreshCode::CurrentChannel;
    const bool valuesChanged = outputChanged || cmd == RefreshCode::CurveData || cmd == RefreshCode::BandReload;
    if (!seen) {
        m_setUpStale = m_setUpStale || outputChanged;
        m_viewStale = m_viewStale || valuesChanged;
    } else if (m_setUpStale || m_viewStale) {
        // It came into view without being shown, moved or resized.
        catchUp();
    }
    if (seen && outputChanged)
        setUpChannel(channel);
    matchFilterCaptions();
    if (seen && outputChanged)
        showBandColumns(channel);
    if (seen && (outputChanged || cmd == RefreshCode::CurveData)) {
        const std::optional<DraggedValues> dragged =
            outputChanged ? std::nullopt : DraggedValues::fromArgument(arg2);
        if (dragged)
            reloadDragged(arg1, *dragged);
        else
            showChannelView(channel);
    }
    if (cmd == RefreshCode::ProgramImageLoaded)
        loadProgramImage();
    setEnabled(!(device()->systemFlag12() > 0 && device()->systemFlag13() == 0));
    if (seen && cmd == RefreshCode::BandReload)
        reloadBands();
}

bool CWidgetOutChannel::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        catchUp();
        break;
    default:
        break;
    }
    return handled;
}

// Shown, and not wholly outside the widgets that hold it. Pages and panels
// lying over it do not count: they come and go without telling it.
bool CWidgetOutChannel::canBeSeen() const
{
    if (!isVisible())
        return false;
    QRect area = rect();
    for (const QWidget *w = this; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        area = area.translated(w->pos()) & w->parentWidget()->rect();
        if (area.isEmpty())
            return false;
    }
    return true;
}

// Shows at once what the refreshes left while out of sight, before the
// panel paints.
void CWidgetOutChannel::catchUp()
{
    if (!(m_setUpStale || m_viewStale) || !canBeSeen())
        return;
    channel = device()->currentChannel();
    if (std::exchange(m_setUpStale, false)) {
        setUpChannel(channel);
        showBandColumns(channel);
    }
    m_viewStale = false;
    matchFilterCaptions();
    showChannelView(channel);
}

// The filters' captions show with their sliders.
void CWidgetOutChannel::matchFilterCaptions()
{
    m_ui->label_5->setHidden(m_ui->sldrOutHPFFreq->isHidden());
    m_ui->label_6->setHidden(m_ui->sldrOutLPFFreq->isHidden());
}

// Marks the selected band's gain slider; redrawn only when the output, the
// band, the GEQ band or the EQ kind changed.
void CWidgetOutChannel::highlightSelection()
{
    channel = device()->currentChannel();
    const std::uint8_t c = device()->currentChannel();
    const std::uint8_t mode = device()->eqMode(c);
    const std::uint8_t band = device()->selectedBand();
    const std::uint8_t geqBand = device()->selectedGeqBand();
    if (c == shownChannel && band == shownBand && geqBand == shownGeqBand && mode == shownEqMode)
        return;
    shownChannel = c;
    shownBand = band;
    shownGeqBand = geqBand;
    shownEqMode = mode;
    const int marked = mode == 0 ? band : geqBand;
    for (int j = 0; j < OutChannelTables::Columns; ++j) {
        QSlider *slider = mode == 0 ? m_peq[j].gainSlider : m_geq[j].slider;
        // Restyling repolishes the slider: only when its handle changes.
        const QString &sheet = j == marked ? SelectedHandle : PlainHandle;
        if (slider->styleSheet() != sheet)
            slider->setStyleSheet(sheet);
    }
}

void CWidgetOutChannel::setUpChannel(int ch)
{
    if (!ChannelIndex::isValid(ch))
        return;
    const QuietControls quiet(m_editing);
    QComboBox *typeBox = m_peq[HighCutBand].typeBox;
    typeBox->clear();
    typeBox->addItems({tr("参量"), tr("低音"), tr("高音")});
    if (ch == ChannelIndex::Music)
        typeBox->addItem(tr("高切"));

    m_ui->spbxOutHPFFreq->setRange(HighPassMin, HighPassMax);
    m_ui->sldrOutHPFFreq->setRange(HighPassMin, HighPassMax);
    m_ui->spbxOutLPFFreq->setRange(LowPassMin, LowPassMax);
    m_ui->sldrOutLPFFreq->setRange(LowPassMin, LowPassMax);
    const bool sub = ch == ChannelIndex::Sub;
    const int bandFreqMax = sub ? SubLowPassMax : BandFreqMax;
    for (int b = 0; b < RangedBands; ++b)
        m_peq[b].freqBox->setRange(BandFreqMin, bandFreqMax);
    m_ui->sldrOutEQFreq->setRange(BandFreqMin, bandFreqMax);
    m_ui->spbxOutEQGain->setRange(GainSteps::eqDb(GainSteps::EqMin), GainSteps::eqDb(GainSteps::EqMax));
    m_ui->sldrOutEQGain->setRange(GainSteps::EqMin, GainSteps::EqMax);
    m_ui->spbxOutEQQ->setRange(0, MaxQ);
    m_ui->sldrOutEQQ->setRange(0, MaxQ);

    const OutChannelTables::FilterView &view = OutChannelTables::filterView(ch);
    const bool frequency = view.kind == FilterKind::Frequency;
    m_ui->sldrOutHPFFreq->setVisible(view.highPassSlider);
    m_ui->spbxOutHPFFreq_mike->setVisible(view.highPassList);
    m_ui->spbxOutHPFFreq->setVisible(frequency);
    m_ui->cbxHPFSlope->setVisible(frequency);
    m_ui->sldrOutLPFFreq->setVisible(view.lowPassSlider);
    m_ui->spbxOutLPFFreq_mike->setVisible(view.lowPassList);
    m_ui->spbxOutLPFFreq->setVisible(frequency);
    m_ui->cbxLPFSlope->setVisible(frequency);

    if (view.kind == FilterKind::List) {
        const int language = device()->language();
        const QStringList highPass = OutChannelTables::highPassChoices(ch, language);
        const QStringList lowPass = OutChannelTables::lowPassChoices(ch, language);
        m_ui->spbxOutHPFFreq_mike->clear();
        m_ui->spbxOutHPFFreq_mike->addItems(highPass);
        m_ui->spbxOutLPFFreq_mike->clear();
        m_ui->spbxOutLPFFreq_mike->addItems(lowPass);
        m_ui->sldrOutHPFFreq->setRange(0, int(highPass.size()) - 1);
        m_ui->sldrOutLPFFreq->setRange(0, int(lowPass.size()) - 1);
        m_ui->cbxHPFSlope->setCurrentIndex(ListHighPassSlope);
        m_ui->cbxLPFSlope->setCurrentIndex(ListLowPassSlope);
    } else if (frequency) {
        m_ui->spbxOutHPFFreq->setRange(HighPassMin, SubHighPassMax);
        m_ui->sldrOutHPFFreq->setRange(HighPassMin, SubHighPassMax);
        m_ui->spbxOutLPFFreq->setRange(LowPassMin, SubLowPassMax);
        m_ui->sldrOutLPFFreq->setRange(LowPassMin, SubLowPassMax);
    }
}

void CWidgetOutChannel::showBandColumns(int ch)
{
    const int n = bandCount(ch);
    for (int b = AlwaysShownBands; b < OutChannelTables::Columns; ++b)
        m_peq[b].column->setVisible(n > b);
}

void CWidgetOutChannel::showChannelView(int ch)
{
    if (!ChannelIndex::isValid(ch))
        return;
    const QuietControls quiet(m_editing);
    const bool graphic = device()->eqMode(ch) != 0;
    m_ui->peqwidget->setHidden(graphic);
    m_ui->geqwidget->setVisible(graphic);

    const int n = bandCount(ch);
    const LabelTable &captions = LabelTables::BandLabels(ch);
    for (int b = 0; b < OutChannelTables::Columns; ++b) {
        const GeqBandControls &band = m_geq[b];
        band.column->setVisible(n > b);
        if (n > b)
            band.slider->setValue(device()->geqGain(ch, b));
        band.gainText->setText(GainSteps::eqText(band.slider->value()) + QStringLiteral("dB"));
        band.caption->setText(captions.at(b) + QStringLiteral("Hz"));
    }
    showFilters(ch);
    m_ui->label_7->setHidden(m_ui->cbxHPFSlope->isHidden());
    m_ui->label_8->setHidden(m_ui->cbxLPFSlope->isHidden());
    reloadBands();
}

namespace {
// A value past the list's end (the model's default low-pass, 394, before
// the unit has told its own) shows the last entry, as the slider beside
// the list does, rather than an empty box.
void showChoice(QComboBox *list, int index)
{
    list->setCurrentIndex(std::min(index, list->count() - 1));
}

// A value loaded beyond the editing range (a program's byte) is shown as it
// is, as the graph and the model hold it: the range takes it in until an
// edit moves it back within.
void showAsLoaded(QSpinBox *box, QSlider *slider, int value, int bottom, int top)
{
    bottom = std::min(bottom, value);
    top = std::max(top, value);
    box->setRange(bottom, top);
    slider->setRange(bottom, top);
    slider->setValue(value);
    TypedEntry::show(box, value);
}
}

void CWidgetOutChannel::showFilters(int ch)
{
    int hp = device()->highPassFreq(ch);
    int lp = device()->lowPassFreq(ch);
    const OutChannelTables::FilterView &view = OutChannelTables::filterView(ch);
    switch (view.kind) {
    case FilterKind::List:
        if (view.raiseNegative) {
            hp = std::max(hp, 0);
            lp = std::max(lp, 0);
        }
        m_ui->sldrOutHPFFreq->setValue(hp);
        showChoice(m_ui->spbxOutHPFFreq_mike, hp);
        m_ui->sldrOutLPFFreq->setValue(lp);
        showChoice(m_ui->spbxOutLPFFreq_mike, lp);
        break;
    case FilterKind::Frequency:
        showAsLoaded(m_ui->spbxOutHPFFreq, m_ui->sldrOutHPFFreq, hp, OutChannelTables::SubHighPassMin,
                     SubHighPassMax);
        m_ui->cbxHPFSlope->setCurrentIndex(device()->highPassType(ch));
        showAsLoaded(m_ui->spbxOutLPFFreq, m_ui->sldrOutLPFFreq, lp, OutChannelTables::SubLowPassMin, SubLowPassMax);
        m_ui->cbxLPFSlope->setCurrentIndex(device()->lowPassType(ch));
        break;
    case FilterKind::None:
        m_ui->sldrOutLPFFreq->setValue(lp);
        break;
    }
}

void CWidgetOutChannel::reloadBands()
{
    const int ch = device()->currentChannel();
    if (!ChannelIndex::isValid(ch))
        return;
    const QuietControls quiet(m_editing);
    m_ui->btnBypass->setChecked(device()->eqBypass(ch) != 0);
    const bool graphic = device()->eqMode(ch) != 0;
    m_ui->radioButton_peq->setChecked(!graphic);
    m_ui->radioButton_geq->setChecked(graphic);
    for (int b = 0; b < OutChannelTables::Columns; ++b)
        reloadBand(ch, b);
}

void CWidgetOutChannel::reloadBand(int ch, int b)
{
    if (b >= AlwaysShownBands && b >= bandCount(ch))
        return;
    const PeqBandControls &band = m_peq[b];
    const int type = device()->peqType(ch, b);
    const int gain = device()->peqGain(ch, b);
    // A box the user is typing in keeps the typed text.
    TypedEntry::show(band.freqBox, device()->peqFreq(ch, b));
    TypedEntry::show(band.gainBox, GainSteps::eqDb(gain));
    band.gainSlider->setValue(gain);
    TypedEntry::show(band.qBox, int(device()->peqQ(ch, b)));
    // The bandwidth applies to the peaking type alone.
    band.qBox->setVisible(type == 0);
    band.typeBox->setCurrentIndex(type);
    band.bypass->setChecked(device()->peqBypass(ch, b) > 0);
    if (b == HighCutBand) {
        const bool highCut = type == HighCutType;
        band.gainBox->setHidden(highCut);
        band.gainSlider->setHidden(highCut);
        band.zeroDb->setHidden(highCut);
    }
}

// A drag on the graph changed only the bands or the filter it names; the
// controls show them only while they show the output it was made on.
void CWidgetOutChannel::reloadDragged(int ch, const DraggedValues &dragged)
{
    if (ch != channel || !ChannelIndex::isValid(ch))
        return;
    const QuietControls quiet(m_editing);
    for (int b = 0; b < OutChannelTables::Columns; ++b) {
        if (dragged.hasBand(b))
            reloadBand(ch, b);
    }
    if (dragged.hasFilter())
        showFilters(ch);
}

// A loaded program: the model unpacks the sub, centre and main outputs; the
// panel the microphone, music and surround outputs. Nothing is sent.
void CWidgetOutChannel::loadProgramImage()
{
    const ProgramImage image = device()->liveImage();
    IDEVICE *dev = device();
    dev->applyParameterImage();
    const auto set = ProgramImage::ProgramSet::Sing;
    for (const ImageChannel &c : ImageChannels)
        dev->setEqBypass(c.ch, (image.filterFlags(c.ch, set) & ProgramImageLayout::EqBypassBit) ? 1 : 0);
    for (const ImageChannel &c : ImageChannels)
        dev->setEqMode(c.ch, (image.filterFlags(c.ch, set) & ProgramImageLayout::GraphicEqBit) ? 1 : 0);
    for (const ImageChannel &c : ImageChannels) {
        dev->setHighPassFreqQuiet(c.ch, image.value(c.highPass));
        dev->setLowPassFreqLocal(c.ch, image.value(c.lowPass));
    }
    for (const ImageChannel &c : ImageChannels) {
        for (int b = 0; b < bandCount(c.ch); ++b) {
            dev->setGeqGainNotify(c.ch, b, image.geqGain(c.ch, set, b));
            const PeqBandBytes band = image.peqBand(c.ch, set, b);
            dev->setPeqBandPackedBypass(c.ch, b, band.freqGain(), band.qType());
        }
    }
    dev->broadcastRefresh(RefreshCode::CurveData, 0, 0);
}
