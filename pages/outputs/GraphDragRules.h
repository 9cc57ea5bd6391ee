#pragma once

// What a drag on the response graph sets, as pure functions of the marker's
// position on the plot (width x height pixels) and the channel's state.
namespace GraphDragRules {

// The frequency step under x: x * 394 / (width - 1), truncated, held to 0..394.
int stepAt(int x, int width);

// The step a band of this type may take on this output.
int limitBandStep(int ch, int type, int step);

// The band gain under y in dB, held to -15..+12.
double gainDbAt(int y, int height);
// The gain step of that level; a low-pass band (type 3) always sits at 0 dB.
int gainStepFor(double db, int type);

// The filter positions a dragged H or L marker picks. highPassNow and
// lowPassNow are the channel's other filter (for the sub output's limits).
int highPassPosition(int ch, int x, int width, int lowPassNow);
int lowPassPosition(int ch, int x, int width, int highPassNow);
}
