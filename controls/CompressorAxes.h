#pragma once

class QWidget;

// The one labelling of a compressor curve's axes, input across and output
// up, both -40 to +20 dBu: labels set in the plot's parent, beside the
// plot's left edge and under its foot, at the levels' places on the plot.
class CompressorAxes
{
public:
    static void label(QWidget& plot);
};
