#pragma once

#include <memory>
#include "CGainStripPage.h"

namespace Ui {
class FormMikeVol;
}

// The microphone input and effect volumes, sent as effect parameters.
class FormMikeVol : public CGainStripPage
{
    Q_OBJECT
public:
    // The strips, in the order stripCount() and gain() number them.
    enum StripIndex { Input, Effect };

    explicit FormMikeVol(QWidget *parent = nullptr);
    ~FormMikeVol() override;

private:
    std::unique_ptr<Ui::FormMikeVol> m_ui;
};
