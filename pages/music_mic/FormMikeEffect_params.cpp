// The values of the microphone effect page: what follows an edit, and how
// they show.
#include "FormMikeEffect.h"
#include "FormMikeEffect_p.h"

#include "ui_FormMikeEffect.h"

#include <algorithm>

namespace {
constexpr int SecondTapDelayOffset = 3;
constexpr int SecondTapDepthOffset = 5;
constexpr int DepthTop = 100;
constexpr int ReverbTimeAfterTypeChange = 32;
} // namespace

void FormMikeEffect::followEdit(Param p, int value)
{
    switch (p) {
    case EchoType:
        deriveSecondTap(value);
        break;
    case ReverbType:
        resetReverbTimes(value);
        break;
    default:
        break;
    }
}

void FormMikeEffect::deriveSecondTap(int echoType)
{
    if (echoType != EchoTypeDouble)
        return;
    // The second tap starts just before the first; only the type is sent, the
    // tap goes out when the user next edits it.
    const int delay = m_values[EchoDelay].value();
    m_values[Echo2Delay].load(delay < SecondTapDelayOffset ? 0 : delay - SecondTapDelayOffset);
    m_values[Echo2Depth].load(std::min(m_values[EchoDepth].value() + SecondTapDepthOffset, DepthTop));
    showParam(Echo2Delay);
    showParam(Echo2Depth);
}

void FormMikeEffect::resetReverbTimes(int)
{
    // A new type starts from its own pre-delay and time; only the type is sent.
    m_values[ReverbPreDelay].load(0);
    m_values[ReverbTime].load(ReverbTimeAfterTypeChange);
    showParam(ReverbPreDelay);
    showParam(ReverbTime);
}

void FormMikeEffect::showParam(Param p)
{
    m_controls[p]->show();
}
