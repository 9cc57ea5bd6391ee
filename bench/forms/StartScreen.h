#pragma once

#include "AnchorPlot.h"

#include <optional>

class StartWindow;

// What the editor draws into its forms before its first paint, offline with
// the microphone's page shown, done the plain way on the anchor's window:
// the response plot with the microphone's start values, the status panel's
// offline pictures, the connect button's face, the picture buttons without
// their designer captions, the microphone's channel button checked, the
// sliders at their start positions, the selected band's handle marked.
class StartScreen
{
public:
    explicit StartScreen(StartWindow &window);

private:
    std::optional<AnchorPlot> m_plot;
};
