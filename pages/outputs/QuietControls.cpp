/*
 * Takes one QSignalBlocker per control, released when the object is destroyed.
 */
#include "QuietControls.h"

QuietControls::QuietControls(const std::vector<QObject *> &controls)
{
    m_blockers.reserve(controls.size());
    for (QObject *control : controls)
        m_blockers.emplace_back(control);
}
