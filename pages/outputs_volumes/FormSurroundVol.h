#pragma once

#include <memory>
#include "CGainStripPage.h"

namespace Ui {
class FormSurroundVol;
}

// The surround output gain, sent as a surround parameter.
class FormSurroundVol : public CGainStripPage
{
    Q_OBJECT
public:
    // The strips, in the order stripCount() and gain() number them.
    enum StripIndex { Surround };

    explicit FormSurroundVol(QWidget *parent = nullptr);
    ~FormSurroundVol() override;

private:
    std::unique_ptr<Ui::FormSurroundVol> m_ui;
};
