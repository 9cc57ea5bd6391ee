/*
 * Defines the one shared program image, all zero until first written.
 */
#include "ParameterImage.h"

ProgramImage parameterImage;
