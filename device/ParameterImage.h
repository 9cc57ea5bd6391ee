#pragma once

#include "ProgramImage.h"

// The live image of the program the unit is playing. The program page
// replaces it whole after a complete, valid read of the current program; the
// pages mirror single sent values into it; the pages, the report and the
// model's applyParameterImage read it. GUI thread only, so it has no lock.
extern ProgramImage parameterImage;
