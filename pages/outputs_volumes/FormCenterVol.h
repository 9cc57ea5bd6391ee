#pragma once

#include <memory>
#include "CGainStripPage.h"

namespace Ui {
class FormCenterVol;
}

// The centre output gain, sent as a centre parameter. Built hidden.
class FormCenterVol : public CGainStripPage
{
    Q_OBJECT
public:
    // The strips, in the order stripCount() and gain() number them.
    enum StripIndex { Centre };

    explicit FormCenterVol(QWidget *parent = nullptr);
    ~FormCenterVol() override;

private:
    std::unique_ptr<Ui::FormCenterVol> m_ui;
};
