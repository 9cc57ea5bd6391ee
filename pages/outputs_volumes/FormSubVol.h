#pragma once

#include <memory>
#include "CGainStripPage.h"

namespace Ui {
class FormSubVol;
}

// The sub output gain and the microphone and music feeds into the sub,
// sent as sub parameters.
class FormSubVol : public CGainStripPage
{
    Q_OBJECT
public:
    // The strips, in the order stripCount(), gain() and muted() number them.
    enum StripIndex { Sub, Mike, Music };

    explicit FormSubVol(QWidget *parent = nullptr);
    ~FormSubVol() override;

private slots:
    void on_slider_gain_valueChanged(int value);
    void on_spinbox_gain_valueChanged(int value);
    void on_slider_mike_gain_valueChanged(int value);
    void on_spinbox_mike_gain_valueChanged(int value);
    void on_slider_music_gain_valueChanged(int value);
    void on_spinbox_music_gain_valueChanged(int value);
    void on_btn_mute_clicked(bool);
    void on_btn_mike_mute_clicked();
    void on_btn_music_mute_clicked();

private:
    std::unique_ptr<Ui::FormSubVol> m_ui;
};
