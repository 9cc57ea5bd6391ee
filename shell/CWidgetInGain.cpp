#include "CWidgetInGain.h"

#include "IDEVICE.h"
#include "TickDemand.h"

namespace {
}

CWidgetInGain::CWidgetInGain(QWidget *parent)
    : QWidget(parent)
    , CDisplayListener(this)
    , m_ui(std::make_unique<Ui::WidgetInGain>())
{
    m_ui->setupUi(this);
    m_channel = 0;
    m_pending = 0;
    m_gain = GainDefault;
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
    m_gain = value;
    ++m_pending;
    TickDemand::raise();
}

void CWidgetInGain::onTimeOut()
{
    if (m_pending <= 0)
        return;
    if (m_gain != device()->inputGain(m_channel)) {
        device()->setInputGain(m_channel, m_gain);
        m_gain = device()->inputGain(m_channel);
    }
    if (--m_pending > 0)
        TickDemand::raise();
}

void CWidgetInGain::onRefresh(int, int, int)
{
    setEnabled(!(device()->systemFlag12() > 0 && device()->systemFlag13() == 0));
}
