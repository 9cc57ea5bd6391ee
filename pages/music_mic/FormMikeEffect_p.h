// What the files of the microphone effect page share: its table of rows.
#pragma once

#include "FormMikeEffect.h"

#include "PageRow.h"

namespace {
constexpr int EchoTypeDouble = 2;
} // namespace
