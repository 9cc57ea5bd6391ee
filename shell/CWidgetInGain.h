#pragma once

#include "CDisplayListener.h"
#include "EditedValue.h"

#include <QWidget>

#include <memory>

#include "ui_CWidgetInGain.h"

// An input gain panel: a slider and a gain box for one input channel. The
// device panel keeps two of them hidden; the device ignores what they set.
class CWidgetInGain : public QWidget, public CDisplayListener
{
    Q_OBJECT
public:
    explicit CWidgetInGain(QWidget *parent);
    ~CWidgetInGain() override;

    Ui::WidgetInGain *form() const { return m_ui.get(); }

    int gain() const { return m_gain.value(); }
    int pending() const { return m_gain.dueCount(); }

public slots:
    void onGainChanged(int value);
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    static constexpr int GainMin = 0;
    static constexpr int GainMax = 92;
    static constexpr int GainDefault = 80;

    int m_channel = 0;
    EditedValue m_gain;
    std::unique_ptr<Ui::WidgetInGain> m_ui;
};
