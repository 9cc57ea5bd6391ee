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
    // The strips, in the order stripCount() and gain() number them.
    enum StripIndex { Sub, Mike, Music };

    explicit FormSubVol(QWidget *parent = nullptr);
    ~FormSubVol() override;

private:
    std::unique_ptr<Ui::FormSubVol> m_ui;
};
