#pragma once

// The cinema, surround and volume page tests: one emulated unit for the
// executable and the shared page kit.
#include "OnlineUnit.h"
#include "PageTestKit.h"
