#pragma once

class QString;

// The sink of link status texts; may be called from any thread.
class ICommStatus
{
public:
    virtual void showStatusText(const QString &text) = 0;
    virtual ~ICommStatus() = default;
};
