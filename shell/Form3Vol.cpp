#include "Form3Vol.h"

#include "CGlobalShortcut.h"
#include "DueEdit.h"
#include "IDEVICE.h"
#include "LockFlags.h"
#include "ParameterImage.h"
#include "ProgramImageLayout.h"
#include "RefreshCode.h"
#include "TypedEntry.h"

#include "ui_Form3Vol.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

namespace {
using ProgramImageLayout::Field;

constexpr int FeedbackTopLevel = 5;
constexpr int FeedbackParamId = 5;
}

// One volume: its members, controls, lock, wire address and dB mapping.
struct Form3Vol::VolumeGroup {
    std::uint8_t Form3Vol::*value;
    std::uint8_t Form3Vol::*count;
    QSlider *Ui::Form3Vol::*slider;
    QDoubleSpinBox *Ui::Form3Vol::*spinBox;
    QWidget *Ui::Form3Vol::*cover;
    LockGroup lock;
    float offset;  // dB = step * 0.5 - offset
    int topStep;   // the highest step any maximum allows
    bool mainParam; // 0x70 rather than 0x40
    int paramId;
    int setupWhich; // arg2 of a setup maximum change
    const char *downKey;
    const char *upKey;
    void (Form3Vol::*downSlot)();
    void (Form3Vol::*upSlot)();
};

const Form3Vol::VolumeGroup &Form3Vol::group(Volume v)
{
    // In the order the tick sends them is music, effect, microphone; see onTimeOut.
    static const VolumeGroup groups[VolumeCount] = {
        {&Form3Vol::musicVol, &Form3Vol::musicCount, &Ui::Form3Vol::sldrmusicvol, &Ui::Form3Vol::spinBox_musicvol,
         &Ui::Form3Vol::THR_music, LockGroup::MusicVolume, 30.5f, 61, true, 0, 1, "Ctrl+Q", "Ctrl+A",
         &Form3Vol::music_dec_slot, &Form3Vol::music_add_slot},
        {&Form3Vol::mikeVol, &Form3Vol::mikeCount, &Ui::Form3Vol::sldrmikevol, &Ui::Form3Vol::spinBox_mikevol,
         &Ui::Form3Vol::THR_mike, LockGroup::MicVolume, 25.5f, 63, false, 1, 0, "Ctrl+W", "Ctrl+S",
         &Form3Vol::mike_dec_slot, &Form3Vol::mike_add_slot},
        {&Form3Vol::effectVol, &Form3Vol::effectCount, &Ui::Form3Vol::sldreffectvol,
         &Ui::Form3Vol::spinBox_effectvol, &Ui::Form3Vol::THR_effect, LockGroup::EffectVolume, 30.5f, 61, false, 16,
         4, "Ctrl+E", "Ctrl+D", &Form3Vol::effect_dec_slot, &Form3Vol::effect_add_slot},
    };
    return groups[v];
}

Form3Vol::Form3Vol(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::Form3Vol>())
{
    m_ui->setupUi(this);
    musicVol = 21;
    mikeVol = 21;
    effectVol = 21;
    fbxLevel = 0;
    musicCount = mikeCount = effectCount = fbxCount = 0;
    for (int v = 0; v < VolumeCount; ++v) {
        // "." and no grouping, whatever the user's locale.
        spinBox(Volume(v))->setLocale(QLocale::c());
        TypedEntry::attach(spinBox(Volume(v)));
        const VolumeGroup &g = group(Volume(v));
        for (auto [key, slot] : {std::pair{g.downKey, g.downSlot}, std::pair{g.upKey, g.upSlot}}) {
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

QSlider *Form3Vol::slider(Volume v) const
{
    return (*m_ui).*group(v).slider;
}

QDoubleSpinBox *Form3Vol::spinBox(Volume v) const
{
    return (*m_ui).*group(v).spinBox;
}

QWidget *Form3Vol::cover(Volume v) const
{
    return (*m_ui).*group(v).cover;
}

void Form3Vol::showVolume(Volume v)
{
    // A step above the current maximum is kept at the maximum, so that what
    // is stored is what the strip shows.
    std::uint8_t &value = this->*group(v).value;
    value = std::uint8_t(std::min<int>(value, slider(v)->maximum()));
    const QScopedValueRollback<bool> guard(m_settingControls, true);
    slider(v)->setValue(value);
    TypedEntry::show(spinBox(v), slider(v)->value() * 0.5 - group(v).offset);
}

void Form3Vol::showValues()
{
    if (fbxLevel > FeedbackTopLevel)
        fbxLevel = 0;
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        m_ui->comboBox_FBX->setCurrentIndex(fbxLevel);
    }
    showVolume(Effect);
    showVolume(Mike);
    showVolume(Music);
}

void Form3Vol::sliderMoved(Volume v, int value)
{
    if (m_settingControls || !slider(v)->hasFocus())
        return; // the program's own setValue, not the user's
    const VolumeGroup &g = group(v);
    this->*g.value = std::uint8_t(value);
    ++(this->*g.count);
    spinBox(v)->setValue(value * 0.5 - g.offset);
}

void Form3Vol::spinBoxChanged(Volume v, double value)
{
    if (m_settingControls || !TypedEntry::isUserEdit(spinBox(v)))
        return;
    const VolumeGroup &g = group(v);
    ++(this->*g.count);
    const int step = std::max(0, int((float(value) + g.offset) * 2.0f));
    this->*g.value = std::uint8_t(step);
    slider(v)->setValue(step);
    // Show what the slider can hold, so box and slider agree; only when it
    // differs, so that the box keeps the text as typed.
    const double shown = slider(v)->value() * 0.5 - g.offset;
    if (spinBox(v)->value() != shown)
        spinBox(v)->setValue(shown);
}

void Form3Vol::hotKeyStep(Volume v, int direction)
{
    const VolumeGroup &g = group(v);
    if (!cover(v)->isHidden())
        return; // locked on the unit
    // The slider holds the current maximum: a key never steps past it, and
    // steps from what is shown.
    std::uint8_t &value = this->*g.value;
    const int top = slider(v)->maximum();
    value = std::uint8_t(std::min<int>(value, top));
    if (direction < 0 && value >= 1)
        --value;
    else if (direction > 0 && value < top)
        ++value;
    {
        const QScopedValueRollback<bool> guard(m_settingControls, true);
        slider(v)->setValue(value);
        spinBox(v)->setValue(slider(v)->value() * 0.5 - g.offset);
    }
    ++(this->*g.count);
}

void Form3Vol::music_dec_slot() { hotKeyStep(Music, -1); }
void Form3Vol::music_add_slot() { hotKeyStep(Music, +1); }
void Form3Vol::mike_dec_slot() { hotKeyStep(Mike, -1); }
void Form3Vol::mike_add_slot() { hotKeyStep(Mike, +1); }
void Form3Vol::effect_dec_slot() { hotKeyStep(Effect, -1); }
void Form3Vol::effect_add_slot() { hotKeyStep(Effect, +1); }

void Form3Vol::on_sldrmusicvol_valueChanged(int value) { sliderMoved(Music, value); }
void Form3Vol::on_sldrmikevol_valueChanged(int value) { sliderMoved(Mike, value); }
void Form3Vol::on_sldreffectvol_valueChanged(int value) { sliderMoved(Effect, value); }
void Form3Vol::on_spinBox_musicvol_valueChanged(double value) { spinBoxChanged(Music, value); }
void Form3Vol::on_spinBox_mikevol_valueChanged(double value) { spinBoxChanged(Mike, value); }
void Form3Vol::on_spinBox_effectvol_valueChanged(double value) { spinBoxChanged(Effect, value); }

void Form3Vol::on_comboBox_FBX_currentIndexChanged(int index)
{
    if (m_settingControls || !m_ui->comboBox_FBX->hasFocus())
        return;
    fbxLevel = std::uint8_t(std::clamp(index, 0, FeedbackTopLevel));
    ++fbxCount;
}

void Form3Vol::applyLocks()
{
    const LockFlags flags = LockFlags::current(*device());
    for (int v = 0; v < VolumeCount; ++v) {
        const bool locked = flags.isLocked(group(Volume(v)).lock);
        cover(Volume(v))->setVisible(locked);
        // The cover only hides the controls; disabling them also stops keys and wheel.
        slider(Volume(v))->setEnabled(!locked);
        spinBox(Volume(v))->setEnabled(!locked);
        m_hotKeys[2 * v]->setEnabled(!locked);
        m_hotKeys[2 * v + 1]->setEnabled(!locked);
    }
    const bool fbxLocked = flags.isLocked(LockGroup::FeedbackSuppression);
    m_ui->THR_FBX->setVisible(fbxLocked);
    m_ui->comboBox_FBX->setEnabled(!fbxLocked);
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
        mikeVol = image.value(Field::MicVolume);
        musicVol = image.value(Field::MusicVolume);
        fbxLevel = image.value(Field::MicFeedbackSuppression);
        effectVol = image.value(Field::EffectVolume);
        showValues();
        break;
    }
    case RefreshCode::SetupValueChanged:
        for (int v = 0; v < VolumeCount; ++v) {
            const VolumeGroup &g = group(Volume(v));
            if (g.setupWhich != arg2)
                continue;
            const int maximum = std::clamp(arg1, 0, g.topStep);
            {
                const QScopedValueRollback<bool> guard(m_settingControls, true);
                spinBox(Volume(v))->setMaximum(maximum * 0.5 - g.offset);
                slider(Volume(v))->setMaximum(maximum);
            }
            // Nothing is sent from here: the strip's steps may predate the
            // unit's (the setup is read before the program); the next edit
            // goes out from the maximum.
            showVolume(Volume(v));
        }
        break;
    default:
        break;
    }
}

void Form3Vol::onTimeOut()
{
    IDEVICE &d = *device();
    DueEdit::send(musicCount, d, [&] { return d.sendMainParam(group(Music).paramId, musicVol); });
    DueEdit::send(effectCount, d, [&] { return d.sendEffectParam(group(Effect).paramId, effectVol); });
    DueEdit::send(mikeCount, d, [&] { return d.sendEffectParam(group(Mike).paramId, mikeVol); });
    DueEdit::send(fbxCount, d, [&] { return d.sendEffectParam(FeedbackParamId, fbxLevel); });
}
