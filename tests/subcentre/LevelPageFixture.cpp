/*
 * Puts one level page at a time on an emulated unit and gives the tests a single way to drive and
 * read either kind. A LevelPage carries function pointers stamped out of templates, so a test
 * switches sets or reads a pending value without knowing the page class; m_kind picks the entry
 * and has to match the widget in m_page. The order is start once, then open and close around a
 * case, then stop. open brings locks, setup bytes and the live image to a known state before it
 * builds the page, and states and maxima read the page back as text.
 */
#include "LevelPageFixture.h"

#include "CompressorCur.h"
#include "FormCenterParams.h"
#include "FormSubParams.h"
#include "IDEVICE.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>

using ProgramImageLayout::Field;

namespace {
template <class Page>
std::unique_ptr<QWidget> makePage(const ListenerHost &host)
{
    return host.make<Page>();
}

// The cast is unchecked: page has to be the widget that the same LevelPage entry made.
template <class Page>
void switchSet(QWidget *page)
{
    static_cast<Page *>(page)->changedance();
}

// v has to come from the Value enum of the same page class, as the pokes and the output field do.
template <class Page>
int valueOf(const QWidget *page, int v)
{
    return static_cast<const Page *>(page)->value(typename Page::Value(v));
}

// The sing and dance buttons take clicks in manual mode only. Set unfocused,
// the combo shows it without an edit, and the next tick enables the buttons.
void subReadyForEdits(QWidget *page)
{
    pagetest::child<QComboBox>(page, QStringLiteral("comboBox_sub_mode"))->setCurrentIndex(1);
}

void centreReadyForEdits(QWidget *) {}

// The first class that fits decides. A box's text includes its suffix, or its special text, so a
// box at -3.5 reads "-3.5dB" here.
QString state(const QWidget *w)
{
    if (auto *curve = dynamic_cast<const CompressorCur *>(w))
        return QStringLiteral("%1dB %2").arg(curve->threshold).arg(int(curve->ratioIndex));
    if (auto *box = qobject_cast<const QAbstractSpinBox *>(w))
        return box->text();
    if (auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentText();
    if (auto *slider = qobject_cast<const QAbstractSlider *>(w))
        return QString::number(slider->value());
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return QLatin1String(button->isChecked() ? "checked" : "unchecked");
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    // isHidden tells whether the widget itself was hidden, whatever its parent does, so a cover
    // can be read even while its page is out of sight.
    return QLatin1String(w->isHidden() ? "hidden" : "shown");
}

// QString::number ignores the default locale, so a limit reads "-0.5" under the German one too.
QString maximum(const QWidget *w)
{
    if (auto *box = qobject_cast<const QDoubleSpinBox *>(w))
        return QString::number(box->maximum());
    if (auto *slider = qobject_cast<const QAbstractSlider *>(w))
        return QString::number(slider->maximum());
    return QStringLiteral("no maximum");
}

// The part before the first = names the control and the order of entries is kept, so the result
// compares directly with expected.
QStringList describe(const QWidget *page, const QStringList &expected, QString (*how)(const QWidget *))
{
    QStringList out;
    for (const QString &entry : expected) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        out << name + QLatin1Char('=') + how(pagetest::child<QWidget>(page, name));
    }
    return out;
}
} // namespace

// Both entries are built at the first call and live until the program ends, so the reference may
// be kept. Their initialisers are positional and have to follow the order of the fields in
// LevelPage.
const LevelPage &LevelPage::of(LevelPageKind kind)
{
    using S = FormSubParams;
    using C = FormCenterParams;
    static const LevelPage sub{
        "sub", LevelCommand::SubParam, "sldr_outputgain", S::Output, makePage<S>, switchSet<S>, valueOf<S>, subReadyForEdits,
        {{"sldr_outputgain", S::Output, "THR_vol"},
         {"spinBox_outputgain", S::Output, "THR_vol"},
         {"sldr_musicgain", S::Music, "THR_param"},
         {"btn_phase_180", S::Phase, "THR_param"},
         {"sldr_delay", S::Delay, "THR_param_2"},
         {"slider_comp_threshold", S::CompressorThreshold, "THR_param_2"},
         {"btn_comp_on", S::CompressorOn, "THR_param_2"},
         {"Compwidget", -1, "THR_param_2"}}};
    static const LevelPage centre{
        "centre", LevelCommand::CenterParam, "sldr_output", C::Output, makePage<C>, switchSet<C>, valueOf<C>, centreReadyForEdits,
        {{"sldr_output", C::Output, "THR_vol"},
         {"spinBox_output", C::Output, "THR_vol"},
         {"sldr_direct", C::Direct, "THR_param"},
         {"spinBox_effect", C::Effect, "THR_param"},
         {"sldr_music", C::Music, "THR_param"},
         {"sldr_music_delay", C::Delay, "THR_param_2"},
         {"spinBox_music_delay", C::Delay, "THR_param_2"}}};
    return kind == LevelPageKind::Sub ? sub : centre;
}

void addPageColumn()
{
    QTest::addColumn<LevelPageKind>("kind");
}

// Needs addPageColumn first. It streams the kind only; the caller streams the rest in the order
// its columns were added.
QTestData &pageRow(LevelPageKind kind, const char *what)
{
    return QTest::addRow("%s: %s", LevelPage::of(kind).name, what) << kind;
}

ProgramImage loadedLevelImage()
{
    ProgramImage image;
    const std::pair<Field, int> bytes[] = {
        {Field::SubVolumeSing, 50},           {Field::SubPhaseSing, 0},
        {Field::SubDirectVolumeSing, 30},     {Field::SubMusicVolumeSing, 20},
        {Field::SubVolumeDance, 10},          {Field::SubPhaseDance, 1},
        {Field::SubDirectVolumeDance, 11},    {Field::SubMusicVolumeDance, 12},
        {Field::SubMusicDelay, 7},            {Field::SubCompressor, 1},
        {Field::SubCompressorThreshold, 25},  {Field::SubCompressorRatio, 3},
        {Field::CentreVolumeSing, 50},        {Field::CentreDirectVolumeSing, 40},
        {Field::CentreEffectVolumeSing, 30},  {Field::CentreMusicVolumeSing, 20},
        {Field::CentreVolumeDance, 10},       {Field::CentreDirectVolumeDance, 11},
        {Field::CentreEffectVolumeDance, 12}, {Field::CentreMusicVolumeDance, 13},
        {Field::CentreDelay, 77},
    };
    for (auto [field, v] : bytes)
        image.setValue(field, v);
    image.markValid();
    return image;
}

// Each new value differs from the loaded one (the sub delay goes from 7 to 40, the threshold from
// 25 to 60), so a page that reads these bytes again gives itself away.
void changeSetFreeBytes(ProgramImage &image)
{
    const std::pair<Field, int> bytes[] = {
        {Field::SubMusicDelay, 40},      {Field::SubCompressor, 0}, {Field::SubCompressorThreshold, 60},
        {Field::SubCompressorRatio, 5}, {Field::CentreDelay, 3},
    };
    for (auto [field, v] : bytes)
        image.setValue(field, v);
}

bool LevelPageFixture::start()
{
    Q_INIT_RESOURCE(voxdesk);
    // Set before a page is built, because a top-level widget takes the default locale when it is
    // created.
    QLocale::setDefault(QLocale(QLocale::German));
    return m_online.start();
}

void LevelPageFixture::stop()
{
    m_online.stop();
}

bool LevelPageFixture::open(LevelPageKind kind)
{
    m_online.setLocks(0, 0);
    setSetup(15, 1); // manual: the level covers stay away
    setSetup(14, 0);
    device()->liveImage() = ProgramImage();
    // Drained before the page exists, so that sentOnOpen does not pick up earlier traffic.
    m_online.drain();
    // info() looks the entry up by m_kind, so this comes before the page is made.
    m_kind = kind;
    m_page = info().make(m_online.host());
    if (!pagetest::showAndActivate(m_page.get()))
        return false;
    m_sentOnOpen = m_online.tickUntilQuiet(1);
    return true;
}

void LevelPageFixture::close()
{
    // The device was given a bare pointer, so the recorder leaves the list before it is destroyed.
    // Without a call to record there is none to remove.
    if (m_recorder) {
        device()->removeDispWidget(m_recorder.get());
        m_recorder.reset();
    }
    m_page.reset();
}

void LevelPageFixture::setSetup(int index, int value)
{
    device()->setSetupByteChecked(index, value);
}

void LevelPageFixture::broadcast(int cmd, int arg1, int arg2)
{
    device()->broadcastRefresh(cmd, arg1, arg2);
}

int LevelPageFixture::unitHolds(int command, int id)
{
    if (command != LevelCommand::SetupByte)
        return m_online.unit().parameter(std::uint8_t(command), std::uint8_t(id));
    const std::vector<std::uint8_t> block = m_online.unit().setupBlock();
    // A byte past the end of the block reads as -1, which no stored byte can equal.
    return id < int(block.size()) ? block[id] : -1;
}

void LevelPageFixture::record()
{
    m_recorder = std::make_unique<pagetest::RefreshRecorder>();
    device()->addDispWidget(m_recorder.get());
}

QStringList LevelPageFixture::states(const QStringList &expected) const
{
    return describe(page(), expected, state);
}

QStringList LevelPageFixture::maxima(const QStringList &expected) const
{
    return describe(page(), expected, maximum);
}
