#pragma once

#include <QSignalBlocker>

#include <vector>

class QObject;

// While it lives, the controls given keep their signals to themselves: what
// a panel puts into its own controls is never taken for the user's edit.
class QuietControls
{
public:
    explicit QuietControls(const std::vector<QObject *> &controls);
    QuietControls(const QuietControls &) = delete;
    QuietControls &operator=(const QuietControls &) = delete;

private:
    std::vector<QSignalBlocker> m_blockers;
};
