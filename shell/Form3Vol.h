#pragma once

#include <memory>
#include "CDisplayListener.h"
#include "EditedValue.h"

#include <QWidget>

#include <array>
#include <cstdint>

class CGlobalShortcut;
class EditedControls;
class PageRow;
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
    explicit Form3Vol(QWidget *parent);
    ~Form3Vol() override;

    void showValues();

    std::uint8_t musicVolume() const { return std::uint8_t(m_values[Music].value()); }
    std::uint8_t mikeVolume() const { return std::uint8_t(m_values[Mike].value()); }
    std::uint8_t effectVolume() const { return std::uint8_t(m_values[Effect].value()); }
    std::uint8_t feedbackLevel() const { return std::uint8_t(m_values[Feedback].value()); }
    // The hot keys, in the order music down/up, microphone down/up, effect down/up.
    QList<CGlobalShortcut *> hotKeys() const { return m_hotKeys; }

public slots:
    void music_dec_slot();
    void music_add_slot();
    void mike_dec_slot();
    void mike_add_slot();
    void effect_dec_slot();
    void effect_add_slot();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    // The strip's values; the three volumes come first.
    enum Value { Music, Mike, Effect, Feedback, ValueCount };
    static constexpr int VolumeCount = Feedback;
    static const PageRow &row(int v);
    QWidget *cover(int v) const;

    void hotKeyStep(int v, int direction);
    void applyLocks();

    std::unique_ptr<Ui::Form3Vol> m_ui;
    std::array<EditedValue, ValueCount> m_values{};
    std::array<EditedControls *, ValueCount> m_controls{};
    QList<CGlobalShortcut *> m_hotKeys;
};
