#include "CWidgetInGain.h"

#include "IDEVICE.h"
#include "WindowContext.h"

CWidgetInGain::CWidgetInGain(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this, WindowContext::of(parent).device())
    , m_ui(std::make_unique<Ui::WidgetInGain>())
{
    m_ui->setupUi(this);
    // The model is told only what differs from what it holds.
    m_gain = EditedValue(GainMin, GainMax, [this](int v) {
        if (v != device()->inputGain(m_channel))
            device()->setInputGain(m_channel, v);
        return true;
    });
    m_gain.load(GainDefault);
    m_ui->spbxInGain->setRange(GainMin, GainMax);
    m_ui->sldrInGain->setRange(GainMin, GainMax);
    m_ui->spbxInGain->setValue(GainDefault);
    m_ui->sldrInGain->setValue(GainDefault);
    // Both controls feed the same pending value; they do not follow each other.
    connect(m_ui->spbxInGain, qOverload<int>(&QSpinBox::valueChanged), this, &CWidgetInGain::onGainChanged);
    connect(m_ui->sldrInGain, &QSlider::valueChanged, this, &CWidgetInGain::onGainChanged);
    setVisible(false);
}

CWidgetInGain::~CWidgetInGain()
{
}

void CWidgetInGain::onGainChanged(int value)
{
    m_gain.editAgain(value, *device());
}

void CWidgetInGain::onTimeOut()
{
    // What the model keeps of it (nothing: it has no input gain) is held.
    if (m_gain.tick(*device()))
        m_gain.load(device()->inputGain(m_channel));
}

void CWidgetInGain::onRefresh(int, int, int)
{
    setEnabled(!(device()->systemFlag12() > 0 && device()->systemFlag13() == 0));
}
