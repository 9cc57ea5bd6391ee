#pragma once

// Plot geometry shared by every response calculator: where a frequency or a
// level lies on the graph, and the step/frequency lookups of the curve maths.
class CCoordinateCalculator
{
public:
    CCoordinateCalculator() = default;
    virtual ~CCoordinateCalculator() = default;

    virtual int freqToX(double hz) const;
    virtual int dbToY(double db) const;
    virtual int indexToX(int step) const;
    // A step above the last reads as the last, below 0 as 0.
    virtual double frequencyAt(int step) const;
    virtual double gainIndexToDb(int gainStep) const;
    // First step whose frequency is at least hz; the last step when none is.
    virtual int frequencyToIndex(double hz) const;
    virtual double responseAt(double hz) const;
    // Each range is taken only when min < max.
    virtual void setFreqRange(double min, double max);
    virtual void setDbRange(double min, double max);
    virtual void setSize(int width, int height);
    virtual void setOffset(int x, int y);

    double minFrequency() const { return m_minFrequency; }
    double maxFrequency() const { return m_maxFrequency; }
    double minDb() const { return m_minDb; }
    double maxDb() const { return m_maxDb; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int xOffset() const { return m_xOffset; }
    int yOffset() const { return m_yOffset; }

    CCoordinateCalculator(const CCoordinateCalculator&) = delete;
    CCoordinateCalculator& operator=(const CCoordinateCalculator&) = delete;

private:
    double m_minFrequency = 10.0;
    double m_maxFrequency = 20200.0;
    double m_minDb = -18.0;
    double m_maxDb = 18.0;
    int m_width = 394;
    int m_height = 160;
    int m_xOffset = 0;
    int m_yOffset = 0;
};
