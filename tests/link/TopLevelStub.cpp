// The application builds the real top-level object with the whole link; the
// link's tests need only its marks, so its constructor stands empty here.
#include "CHALDENQ.h"

CHALDENQ::CHALDENQ() = default;
