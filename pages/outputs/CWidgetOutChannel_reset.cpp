// The reset of all EQ bands of the current output.
#include "CWidgetOutChannel.h"

#include "BandCountTable.h"
#include "BandFreqDefaults.h"
#include "CLongFlowGuard.h"
#include "GainSteps.h"
#include "IDEVICE.h"
#include "PeqBandBytes.h"
#include "QuietControls.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include "ui_CWidgetOutChannel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>

namespace {
constexpr int BusyLevel = 100;
// Five waits of 200 ms hold the flow for one second before the first band is written, in slices so
// that the panel's survival is checked after each.
constexpr int SettleWaits = 5;
constexpr int SettleMs = 200;
constexpr int BandMs = 50;
constexpr int ProgressSteps = 100;
constexpr int ProgressMs = 30;

// Puts the mouse cursor back however the flow ends.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// About three seconds while the unit takes the reset bands.
void showResetProgress(bool chinese, const FlowPace::Waits &pace)
{
    QProgressDialog progress(chinese ? CWidgetOutChannel::tr("复位滤波器，请稍等...") : QStringLiteral("Read filters,Please wait..."),
                             QString(), 0, ProgressSteps, nullptr,
                             Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    progress.setWindowTitle(chinese ? CWidgetOutChannel::tr("复位操作") : QStringLiteral("Reset"));
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Without this the dialog would hide itself on reaching 100, before the last pause. The loop's
    // 100 pauses and that last one make 101 × 30 ms, or 3.03 s.
    progress.setAutoClose(false);
    progress.show();
    for (int i = 0; i < ProgressSteps; ++i) {
        progress.setValue(i);
        pace.pause(ProgressMs);
    }
    progress.setValue(ProgressSteps);
    pace.pause(ProgressMs);
}
}

void CWidgetOutChannel::on_btnOutEQReset_clicked()
{
    IDEVICE *dev = device();
    // One long flow at a time; the guard puts the busy level back at the end.
    CLongFlowGuard guard(dev);
    // The question is asked only once the guard is held, and a "No" leaves before the busy level
    // or the cursor is touched.
    if (!guard.acquired() || !confirmReset())
        return;
    dev->setBusyLevel(BusyLevel);
    const BusyCursor cursor;
    // The panel can be destroyed during a pause; the pointer then turns null and no member may be
    // used any more.
    const QPointer<CWidgetOutChannel> self(this);
    for (int i = 0; i < SettleWaits; ++i) {
        WindowContext::of(this).pace().pause(SettleMs);
        if (!self)
            return;
    }
    // Read after the waits and handed down, so the whole reset stays on one output even if the
    // current one changes between bands.
    const int ch = dev->currentChannel();
    // False means the panel is gone, so the progress step below, which uses this, must not run. An
    // invalid output counts as done.
    if (dev->eqMode(ch) != 0)
        resetGraphic(ch);
    else if (!resetParametric(ch))
        return;
    if (dev->isOnline() > 0)
        showResetProgress(dev->language() != 0, WindowContext::of(this).pace());
}

bool CWidgetOutChannel::confirmReset()
{
    const bool chinese = device()->language() != 0;
    QMessageBox box(QMessageBox::Warning, chinese ? tr("复位") : QStringLiteral("Reset"),
                    chinese ? tr("需要复位所有的滤波器吗?") : QStringLiteral("Do you Reset all filter?"),
                    QMessageBox::NoButton, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPushButton *yes = box.addButton(chinese ? tr("是") : QStringLiteral("Yes"), QMessageBox::AcceptRole);
    box.addButton(chinese ? tr("否") : QStringLiteral("No"), QMessageBox::RejectRole);
    box.exec();
    // Closing the box without pressing "Yes" counts as a refusal.
    return box.clickedButton() == yes;
}

// Every band back to its default frequency, 0 dB, the output's default Q and
// the peaking type, sent band by band.
bool CWidgetOutChannel::resetParametric(int ch)
{
    if (!ChannelIndex::isValid(ch))
        return true;
    IDEVICE *dev = device();
    const QPointer<CWidgetOutChannel> self(this);
    for (int b = 0; b < bandCount(ch); ++b) {
        const int step = BandFreqDefaults::Steps[ch][b];
        // Set before the pause: a tick that finds this frequency edit due meanwhile stores the
        // default, not the older typed or dragged value.
        m_pending.at(Tick::Frequency, ch, b).value = step;
        // Each band's write is on the link meanwhile.
        WindowContext::of(this).pace().stepPause(BandMs);
        if (!self)
            return false;
        const PeqBandBytes band = PeqBandBytes::make(step, GainSteps::EqZero, BandFreqDefaults::QSteps[ch], 0, false);
        dev->setPeqBandPacked(ch, b, band.freqGain(), band.qType());
        dev->broadcastRefresh(RefreshCode::CurveData, b, 0);
    }
    return true;
}

void CWidgetOutChannel::resetGraphic(int ch)
{
    // The parametric reset does nothing for an invalid output; this one falls back to the main
    // output.
    if (!ChannelIndex::isValid(ch))
        ch = ChannelIndex::Main;
    const int n = bandCount(ch);
    for (int b = 0; b < n; ++b) {
        device()->setGeqGainNotify(ch, b, GainSteps::EqZero);
        // The same call applyGeq sends a gain with.
        device()->setGeqGain(ch, b, GainSteps::EqZero);
    }
    {
        const QuietControls quiet(m_editing);
        // Zeroes the columns past the output's band count too: showChannelView sets only the first
        // n sliders but takes every column's text from its slider.
        for (const GeqBandControls &band : m_geq) {
            band.slider->setValue(GainSteps::EqZero);
            band.gainText->setText(QStringLiteral("0.0"));
        }
    }
    device()->broadcastRefresh(RefreshCode::CurveData, n, 0);
}
