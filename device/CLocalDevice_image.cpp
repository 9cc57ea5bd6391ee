// Unpacking a program image into the outputs that keep a sing and a dance set.
#include "CLocalDevice.h"

#include "BandCountTable.h"
#include "ParameterLimits.h"
#include "ProgramImage.h"
#include "RefreshCode.h"

#include <QMutexLocker>
#include <mutex>

namespace PL = ParameterLimits;
namespace IL = ProgramImageLayout;

// Unpacks one image into both sets in a single pass, sing into m_records and dance into
// m_altRecords. The lock covers the whole pass, so no other holder of m_mutex sees one set new and
// the other old.
void CLocalDevice::applyImage(const ProgramImage &image)
{
    using Set = IL::ProgramSet;
    using SF = IL::SetField;
    // Outputs outside this list keep their bands and EQ flags.
    static constexpr int Outputs[] = {ChannelIndex::Sub, ChannelIndex::Centre, ChannelIndex::Main};
    {
        std::lock_guard lock(m_mutex);
        for (const Set set : {Set::Sing, Set::Dance}) {
            for (const int ch : Outputs) {
                OutputChannelRecord &rec = set == Set::Sing ? m_records[ch] : m_altRecords[ch];
                const int flags = image.filterFlags(ch, set);
                rec.eqBypass = (flags & IL::EqBypassBit) ? 1 : 0;
                rec.eqMode = (flags & IL::GraphicEqBit) ? 1 : 0;
                // Each set takes its own GEQ gains and bands.
                for (int b = 0; b < bandCount(ch); ++b) {
                    // Gains, frequencies and Q pass through the ParameterLimits clamps before they
                    // reach the records, so image bytes outside those ranges are not stored as
                    // they came.
                    rec.geqGain[b] = PL::clampGain(image.geqGain(ch, set, b));
                    const PeqBandBytes band = image.peqBand(ch, set, b);
                    rec.peqFreq[b] = PL::clampFrequency(band.frequency());
                    rec.peqGain[b] = PL::clampGain(band.gain());
                    rec.peqQ[b] = std::uint8_t(PL::clampQ(band.q()));
                    rec.peqType[b] = std::uint8_t(band.type());
                    rec.peqBypass[b] = band.bypass() ? 1 : 0;
                }
            }
            OutputChannelRecord &sub = set == Set::Sing ? m_records[ChannelIndex::Sub]
                                                        : m_altRecords[ChannelIndex::Sub];
            // Of the filter fields, the sub takes frequencies and slopes, while the centre below
            // takes frequencies alone and keeps the filter types it had.
            sub.highPassFreq = PL::clampFrequency(image.value(SF::SubHighPassFreq, set));
            sub.lowPassFreq = PL::clampFrequency(image.value(SF::SubLowPassFreq, set));
            sub.highPassType = image.value(SF::SubHighPassSlope, set);
            sub.lowPassType = image.value(SF::SubLowPassSlope, set);
            OutputChannelRecord &centre = set == Set::Sing ? m_records[ChannelIndex::Centre]
                                                           : m_altRecords[ChannelIndex::Centre];
            centre.highPassFreq = image.value(SF::CentreHighPass, set);
            centre.lowPassFreq = image.value(SF::CentreLowPass, set);
        }
        // Must follow the loop, because it needs the gains of both sets in place, and runs before
        // the lock is released.
        applyGainLimits();
    }
    // Raised after the inner block has released the lock, so this call does not hold m_mutex
    // during the refresh.
    refresh(RefreshCode::BandData);
}

void CLocalDevice::applyParameterImage()
{
    applyImage(m_liveImage);
}
