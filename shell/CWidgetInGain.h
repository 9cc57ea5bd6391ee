#pragma once

#include "IDISPWIDGET.h"

#include <QWidget>

#include "ui_CWidgetInGain.h"

// An input gain panel: a slider and a gain box for one input channel. The
// device panel keeps two of them hidden; the device ignores what they set.
class CWidgetInGain : public QWidget, public Ui::WidgetInGain, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit CWidgetInGain(QWidget *parent = nullptr);
    ~CWidgetInGain() override;

    void dispRefresh(int cmd, int arg1, int arg2) override;
    void dispTimeOut() override;

    int gain() const { return m_gain; }
    int pending() const { return m_pending; }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onGainChanged(int value);
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();

private:
    static constexpr int GainMin = 0;
    static constexpr int GainMax = 92;
    static constexpr int GainDefault = 80;

    int m_channel = 0;
    int m_gain = GainDefault;
    int m_pending = 0;
};
