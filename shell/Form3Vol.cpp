#include "Form3Vol.h"

#include "CGlobalShortcut.h"
#include "EditedControls.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "ShownDevice.h"

#include "ui_Form3Vol.h"

#include <QLocale>
#include <QComboBox>

#include <algorithm>

namespace {
using ProgramImageLayout::Field;

constexpr int FeedbackTopLevel = 5;
}

// One value of the strip: its controls, lock, wire address, image byte and
// hot keys (none for the feedback level).
struct Form3Vol::Row {
    QSlider *Ui::Form3Vol::*slider;
    QDoubleSpinBox *Ui::Form3Vol::*spinBox;
    QComboBox *Ui::Form3Vol::*list;
    QWidget *Ui::Form3Vol::*cover;
    LockGroup lock;
    EditScale scale; // dB = step * 0.5 - offset
    int topStep;     // the highest step any maximum allows
    bool mainParam;  // 0x70 rather than 0x40
    int paramId;
    int setupWhich;  // arg2 of a setup maximum change; -1: none
    Field field;
    const char *downKey;
    const char *upKey;
    void (Form3Vol::*downSlot)();
    void (Form3Vol::*upSlot)();
};

const Form3Vol::Row &Form3Vol::row(int v)
{
    using U = Ui::Form3Vol;
    static const Row rows[ValueCount] = {
        {&U::sldrmusicvol, &U::spinBox_musicvol, nullptr, &U::THR_music, LockGroup::MusicVolume, {0.5, 30.5}, 61,
         true, 0, 1, Field::MusicVolume, "Ctrl+Q", "Ctrl+A", &Form3Vol::music_dec_slot, &Form3Vol::music_add_slot},
        {&U::sldrmikevol, &U::spinBox_mikevol, nullptr, &U::THR_mike, LockGroup::MicVolume, {0.5, 25.5}, 63, false,
         1, 0, Field::MicVolume, "Ctrl+W", "Ctrl+S", &Form3Vol::mike_dec_slot, &Form3Vol::mike_add_slot},
        {&U::sldreffectvol, &U::spinBox_effectvol, nullptr, &U::THR_effect, LockGroup::EffectVolume, {0.5, 30.5},
         61, false, 16, 4, Field::EffectVolume, "Ctrl+E", "Ctrl+D", &Form3Vol::effect_dec_slot,
         &Form3Vol::effect_add_slot},
        {nullptr, nullptr, &U::comboBox_FBX, &U::THR_FBX, LockGroup::FeedbackSuppression, {}, FeedbackTopLevel,
         false, 5, -1, Field::MicFeedbackSuppression, nullptr, nullptr, nullptr, nullptr},
    };
    return rows[v];
}

Form3Vol::Form3Vol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, ShownDevice::of(parent))
    , m_ui(std::make_unique<Ui::Form3Vol>())
{
    m_ui->setupUi(this);
    for (int v = 0; v < ValueCount; ++v) {
        const Row &r = row(v);
        m_values[std::size_t(v)] = EditedValue(0, r.topStep, [this, &r](int value) {
            IDEVICE &d = *device();
            return (r.mainParam ? d.sendMainParam(r.paramId, value) : d.sendEffectParam(r.paramId, value)) != 0;
        });
        m_values[std::size_t(v)].load(v == Feedback ? 0 : 21); // -20 dB, -15 dB for the microphone
        auto *controls = new EditedControls(m_values[std::size_t(v)], *device(), this, r.scale);
        if (r.list)
            controls->list((*m_ui).*r.list);
        if (r.slider) {
            // "." and no grouping, whatever the user's locale.
            spinBox(v)->setLocale(QLocale::c());
            controls->slider(slider(v)).spinBox(spinBox(v));
        }
        m_controls[std::size_t(v)] = controls;
        if (!r.downKey)
            continue;
        for (auto [key, slot] : {std::pair{r.downKey, r.downSlot}, std::pair{r.upKey, r.upSlot}}) {
            auto *shortcut = new CGlobalShortcut(QKeySequence(QString::fromLatin1(key)), this);
            connect(shortcut, &CGlobalShortcut::activated, this, slot);
            m_hotKeys.append(shortcut);
        }
    }
    showValues();
    m_ui->THR_mike->hide();
    m_ui->THR_effect->hide();
    m_ui->THR_FBX->hide();
    m_ui->THR_music->hide();
}

Form3Vol::~Form3Vol()
{
}

QSlider *Form3Vol::slider(int v) const
{
    return (*m_ui).*row(v).slider;
}

QDoubleSpinBox *Form3Vol::spinBox(int v) const
{
    return (*m_ui).*row(v).spinBox;
}

QWidget *Form3Vol::cover(int v) const
{
    return (*m_ui).*row(v).cover;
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
    // A step never passes the current maximum or silence; a key pressed
    // there still sends the value once.
    EditedValue &value = m_values[std::size_t(v)];
    value.editAgain(value.value() + direction);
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
        const bool locked = flags.isLocked(row(v).lock);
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
        const ProgramImage image = parameterImage;
        for (int v = 0; v < ValueCount; ++v) {
            int value = image.value(row(v).field);
            // A level the strip does not know is shown and kept as off;
            // a volume above its maximum is kept at it.
            if (v == Feedback && value > FeedbackTopLevel)
                value = 0;
            m_controls[std::size_t(v)]->load(value);
        }
        break;
    }
    case RefreshCode::SetupValueChanged:
        for (int v = 0; v < VolumeCount; ++v) {
            const Row &r = row(v);
            if (r.setupWhich != arg2)
                continue;
            // Nothing is sent from here: the strip's steps may predate the
            // unit's (the setup is read before the program); the next edit
            // goes out from the maximum.
            m_controls[std::size_t(v)]->setMaximum(std::clamp(arg1, 0, r.topStep));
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
