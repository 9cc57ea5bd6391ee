#include "Form3Vol.h"

#include "CGlobalShortcut.h"
#include "DeviceSetupBlock.h"
#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "LongFlowState.h"
#include "PageRow.h"
#include "ProgramImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "WindowContext.h"

#include "ui_Form3Vol.h"

#include <QAbstractSpinBox>
#include <QLocale>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {
using Field = PageRow::Field;

// dB = step * 0.5 - offset.
constexpr EditScale kMinus30{0.5, 30.5};
constexpr EditScale kMinus25{0.5, 25.5};
constexpr int VolumeStart = 21; // -20 dB, -15 dB for the microphone
} // namespace

// The strip's values, in the order of Value; each volume's top is the
// highest step any maximum allows.
const PageRow &Form3Vol::row(int v)
{
    using U = Ui::Form3Vol;
    static constexpr PageRow rows[] = {
        PageRow(Music)
            .sends(&IDEVICE::sendMainParam, 0)
            .range(61)
            .startsAt(VolumeStart)
            .scaled(kMinus30)
            .kept(Field::MusicVolume)
            .limitedBy(SetupLimit::MusicMax)
            .slider(formPart<&U::sldrmusicvol>)
            .box(formPart<&U::spinBox_musicvol>)
            .coveredBy(formPart<&U::THR_music>, LockGroup::MusicVolume)
            .hotKeys("Ctrl+Q", "Ctrl+A"),
        PageRow(Mike)
            .sends(&IDEVICE::sendEffectParam, 1)
            .range(63)
            .startsAt(VolumeStart)
            .scaled(kMinus25)
            .kept(Field::MicVolume)
            .limitedBy(SetupLimit::MicMax)
            .slider(formPart<&U::sldrmikevol>)
            .box(formPart<&U::spinBox_mikevol>)
            .coveredBy(formPart<&U::THR_mike>, LockGroup::MicVolume)
            .hotKeys("Ctrl+W", "Ctrl+S"),
        PageRow(Effect)
            .sends(&IDEVICE::sendEffectParam, 16)
            .range(61)
            .startsAt(VolumeStart)
            .scaled(kMinus30)
            .kept(Field::EffectVolume)
            .limitedBy(SetupLimit::EffectMax)
            .slider(formPart<&U::sldreffectvol>)
            .box(formPart<&U::spinBox_effectvol>)
            .coveredBy(formPart<&U::THR_effect>, LockGroup::EffectVolume)
            .hotKeys("Ctrl+E", "Ctrl+D"),
        PageRow(Feedback)
            .sends(&IDEVICE::sendEffectParam, 5)
            .range(5)
            .kept(Field::MicFeedbackSuppression)
            .list(formPart<&U::comboBox_FBX>)
            .coveredBy(formPart<&U::THR_FBX>, LockGroup::FeedbackSuppression),
    };
    static_assert(std::size(rows) == ValueCount && PageRow::inIndexOrder(rows), "a row for every value, in order");
    return rows[v];
}

Form3Vol::Form3Vol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::Form3Vol>())
{
    m_ui->setupUi(this);
    // The hot keys' slots, down and up, by volume.
    using Slot = void (Form3Vol::*)();
    const std::pair<Slot, Slot> keySlots[VolumeCount] = {
        {&Form3Vol::music_dec_slot, &Form3Vol::music_add_slot},
        {&Form3Vol::mike_dec_slot, &Form3Vol::mike_add_slot},
        {&Form3Vol::effect_dec_slot, &Form3Vol::effect_add_slot},
    };
    for (int v = 0; v < ValueCount; ++v) {
        const PageRow &r = row(v);
        // "." and no grouping, whatever the user's locale.
        if (QAbstractSpinBox *box = r.boxIn(m_ui.get()))
            box->setLocale(QLocale::c());
        m_values[std::size_t(v)] = r.editedValue(device());
        m_controls[std::size_t(v)] = r.bind(m_values[std::size_t(v)], m_ui.get(), *device(), this);
        if (!r.downKey())
            continue;
        const auto [downSlot, upSlot] = keySlots[v];
        for (auto [key, slot] : {std::pair{r.downKey(), downSlot}, std::pair{r.upKey(), upSlot}}) {
            auto *shortcut = new CGlobalShortcut(QKeySequence(QString::fromLatin1(key)), this);
            connect(shortcut, &CGlobalShortcut::activated, this, slot);
            m_hotKeys.append(shortcut);
        }
    }
    showValues();
    for (int v = 0; v < ValueCount; ++v)
        cover(v)->hide();
}

Form3Vol::~Form3Vol()
{
}

QWidget *Form3Vol::cover(int v) const
{
    return row(v).coverIn(m_ui.get());
}

void Form3Vol::showValues()
{
    for (EditedControls *controls : m_controls)
        controls->show();
}

void Form3Vol::hotKeyStep(int v, int direction)
{
    if (!cover(v)->isHidden())
        return; // locked on the unit
    // While a connect reads the unit the strip holds the editor's own
    // values: a step from them would send a volume the user never had.
    if (device()->longFlow().readingUnit)
        return;
    // A step never passes the current maximum or silence; a key pressed
    // there still sends the value once.
    EditedValue &value = m_values[std::size_t(v)];
    value.editAgain(value.value() + direction, *device());
    m_controls[std::size_t(v)]->show();
}

void Form3Vol::music_dec_slot() { hotKeyStep(Music, -1); }
void Form3Vol::music_add_slot() { hotKeyStep(Music, +1); }
void Form3Vol::mike_dec_slot() { hotKeyStep(Mike, -1); }
void Form3Vol::mike_add_slot() { hotKeyStep(Mike, +1); }
void Form3Vol::effect_dec_slot() { hotKeyStep(Effect, -1); }
void Form3Vol::effect_add_slot() { hotKeyStep(Effect, +1); }

void Form3Vol::applyLocks()
{
    const LockFlags flags = LockFlags::current(*device());
    for (int v = 0; v < ValueCount; ++v) {
        const bool locked = flags.isLocked(*row(v).lock());
        cover(v)->setVisible(locked);
        // The cover only hides the controls; disabling them also stops keys and wheel.
        m_controls[std::size_t(v)]->setEnabled(!locked);
        if (v < VolumeCount) {
            m_hotKeys[2 * v]->setEnabled(!locked);
            m_hotKeys[2 * v + 1]->setEnabled(!locked);
        }
    }
}

void Form3Vol::onRefresh(int cmd, int arg1, int arg2)
{
    switch (cmd) {
    case RefreshCode::Connected:
        applyLocks();
        break;
    case RefreshCode::ProgramImageLoaded: {
        // The program page raises this only after copying a valid image.
        const ProgramImage image = device()->liveImage();
        for (int v = 0; v < ValueCount; ++v) {
            int value = image.value(*row(v).field());
            // A level the strip does not know is shown and kept as off;
            // a volume above its maximum is kept at it.
            if (v == Feedback && value > row(v).top())
                value = 0;
            m_controls[std::size_t(v)]->load(value);
        }
        break;
    }
    case RefreshCode::SetupValueChanged:
        for (int v = 0; v < VolumeCount; ++v) {
            const PageRow &r = row(v);
            if (r.limit() != arg2)
                continue;
            // Nothing is sent from here: the strip's steps may predate the
            // unit's (the setup is read before the program); the next edit
            // goes out from the maximum.
            m_controls[std::size_t(v)]->setMaximum(std::clamp(arg1, 0, r.top()));
            m_controls[std::size_t(v)]->load(m_values[std::size_t(v)].value());
        }
        break;
    default:
        break;
    }
}

void Form3Vol::onTimeOut()
{
    // Music first, then effect, microphone and feedback.
    for (int v : {Music, Effect, Mike, Feedback})
        m_values[std::size_t(v)].tick(*device());
}
