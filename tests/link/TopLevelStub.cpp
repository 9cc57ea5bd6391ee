// The application builds the real top-level object with the whole link; the
// link's tests need only its marks, so its constructor stands empty here.
#include "device/CHALDENQ.h"

CHALDENQ::CHALDENQ() = default;
CHALDENQ::~CHALDENQ() = default;
