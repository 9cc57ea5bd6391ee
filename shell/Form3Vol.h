#pragma once

#include <memory>
#include "CDisplayListener.h"

#include <QWidget>

#include <cstdint>

class CGlobalShortcut;
class QDoubleSpinBox;
class QSlider;
namespace Ui {
class Form3Vol;
}

// The quick volume strip: music, microphone and effect volume, each a slider
// with a dB box, the feedback suppression level, and six system-wide hot keys
// that step the volumes. Edits go to the unit on the 50 ms tick.
class Form3Vol : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit Form3Vol(QWidget *parent = nullptr);
    ~Form3Vol() override;

    void showValues();

    std::uint8_t musicVolume() const { return musicVol; }
    std::uint8_t mikeVolume() const { return mikeVol; }
    std::uint8_t effectVolume() const { return effectVol; }
    std::uint8_t feedbackLevel() const { return fbxLevel; }
    // The hot keys, in the order music down/up, microphone down/up, effect down/up.
    QList<CGlobalShortcut *> hotKeys() const { return m_hotKeys; }

public slots:
    void music_dec_slot();
    void music_add_slot();
    void mike_dec_slot();
    void mike_add_slot();
    void effect_dec_slot();
    void effect_add_slot();

    void on_sldrmusicvol_valueChanged(int value);
    void on_sldrmikevol_valueChanged(int value);
    void on_sldreffectvol_valueChanged(int value);
    void on_spinBox_musicvol_valueChanged(double value);
    void on_spinBox_mikevol_valueChanged(double value);
    void on_spinBox_effectvol_valueChanged(double value);
    void on_comboBox_FBX_currentIndexChanged(int index);

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    enum Volume { Music, Mike, Effect, VolumeCount };
    struct VolumeGroup;
    static const VolumeGroup &group(Volume v);
    QSlider *slider(Volume v) const;
    QDoubleSpinBox *spinBox(Volume v) const;
    QWidget *cover(Volume v) const;

    void sliderMoved(Volume v, int value);
    void spinBoxChanged(Volume v, double value);
    void hotKeyStep(Volume v, int direction);
    void showVolume(Volume v);
    void applyLocks();

    std::uint8_t musicVol = 21;
    std::uint8_t mikeVol = 21;
    std::uint8_t effectVol = 21;
    std::uint8_t fbxLevel = 0;
    std::uint8_t musicCount = 0;
    std::uint8_t mikeCount = 0;
    std::uint8_t effectCount = 0;
    std::uint8_t fbxCount = 0;
    std::unique_ptr<Ui::Form3Vol> m_ui;
    QList<CGlobalShortcut *> m_hotKeys;
    // Set while the strip itself puts values into its controls, so that a
    // focused control does not take them for the user's edit.
    bool m_settingControls = false;
};
