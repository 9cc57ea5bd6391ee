/*
 * Maps frequencies and levels to pixels. Horizontal places go through the table's steps, so equal
 * steps, not equal hertz, get equal widths. The setters supply the ranges, size and offsets that
 * freqToX and dbToY read at each call.
 */
#include "CCoordinateCalculator.h"

#include "FrequencyTable.h"

int CCoordinateCalculator::freqToX(double hz) const
{
    const int first = frequencyToIndex(m_minFrequency);
    const int span = frequencyToIndex(m_maxFrequency) - first;
    // A range inside one step has no width to spread over.
    if (span == 0)
        return m_xOffset;
    const double perStep = double(m_width) / span;
    return int((frequencyToIndex(hz) - first) * perStep + m_xOffset);
}

int CCoordinateCalculator::dbToY(double db) const
{
    // With the default range and size, 0 dB gives 160 - 18 * 160 / 36 = 80 and 18 dB gives 0; a
    // positive offset moves the point up.
    return int(m_height - ((db - m_minDb) * m_height / (m_maxDb - m_minDb) + m_yOffset));
}

int CCoordinateCalculator::indexToX(int step) const
{
    return freqToX(frequencyAt(step));
}

double CCoordinateCalculator::frequencyAt(int step) const
{
    return FrequencyTable::hertz(step);
}

double CCoordinateCalculator::gainIndexToDb(int gainStep) const
{
    // Step 150 is 0 dB: step 0 gives -15.0 and step 300 gives 15.0.
    return (gainStep - 150) / 10.0;
}

int CCoordinateCalculator::frequencyToIndex(double hz) const
{
    return FrequencyTable::stepFor(hz);
}

double CCoordinateCalculator::responseAt(double) const
{
    return 0.0;
}

void CCoordinateCalculator::setFreqRange(double min, double max)
{
    if (min < max) {
        m_minFrequency = min;
        m_maxFrequency = max;
    }
}

void CCoordinateCalculator::setDbRange(double min, double max)
{
    // Equal bounds would make dbToY divide by zero.
    if (min < max) {
        m_minDb = min;
        m_maxDb = max;
    }
}

void CCoordinateCalculator::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CCoordinateCalculator::setOffset(int x, int y)
{
    m_xOffset = x;
    m_yOffset = y;
}
