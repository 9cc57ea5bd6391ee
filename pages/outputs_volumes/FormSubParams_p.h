// What the files of the sub parameter page share: its form and the device.
#pragma once

#include "FormSubParams.h"

#include "EditedControls.h"
#include "IDEVICE.h"
#include "PageValueSteps.h"

#include "ui_FormSubParams.h"
