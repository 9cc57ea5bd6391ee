#pragma once

#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <initializer_list>

namespace pacetest {

// Whether the test function running now is one of `tests`: those whose
// subject is the program's own waits keep them, the others run their flows
// at a test's short pace.
inline bool runsAtRealPace(std::initializer_list<const char *> tests)
{
    const char *running = QTest::currentTestFunction();
    return std::any_of(tests.begin(), tests.end(), [running](const char *name) { return qstrcmp(name, running) == 0; });
}

} // namespace pacetest
