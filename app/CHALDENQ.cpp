#include "CHALDENQ.h"

// The link objects are created here once they exist; until then the members
// stay null.
CHALDENQ::CHALDENQ() = default;

CHALDENQ::~CHALDENQ() = default;
