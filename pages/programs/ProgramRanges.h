#pragma once

#include <QString>

#include <vector>

// Program numbers as a user reads them: runs of consecutive numbers as one
// range, "3, 8, 17-20". The numbers are taken in ascending order.
QString programRanges(std::vector<int> programs);
