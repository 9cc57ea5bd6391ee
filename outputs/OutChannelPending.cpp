#include "OutChannelPending.h"

#include "GainSteps.h"

namespace {
constexpr int InitialHighPass = 35;
constexpr int InitialLowPass = 394;
}

OutChannelPending::OutChannelPending()
{
    for (int c = 0; c < Channels; ++c) {
        for (PendingEdit &e : geq[c])
            e.value = GainSteps::EqZero;
        highPass[c].value = InitialHighPass;
        lowPass[c].value = InitialLowPass;
    }
}
