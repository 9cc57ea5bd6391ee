#pragma once

#include "PortOpenFailure.h"

#include <QString>

class ICommStatus;

// The search for the unit's port, as the flows above the line drive it:
// start a walk over the ports that open, see which port answered, and why
// a port did not open. The line's searcher implements it.
class IPortSearch
{
public:
    // A port that did not open at the last enumeration, the one whose
    // reason tells the user most; port 0 when every port opened.
    struct PortProblem
    {
        int port = 0;
        QString path;
        PortOpenFailure failure = PortOpenFailure::None;
    };

    // Receives the search texts; null for none.
    virtual void setStatusSink(ICommStatus *sink) = 0;
    // Enumerates the ports, then probes the first listed one (the walk goes
    // on by itself). False when no port is listed.
    virtual bool startSearch() = 0;
    // The port being probed, or after success the port that answered.
    virtual int currentPortNumber() const = 0;
    virtual PortProblem openProblem() const = 0;
    virtual ~IPortSearch() = default;
};
