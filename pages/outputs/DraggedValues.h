#pragma once

#include <optional>

// What drags on the graph changed of one output: some bands, or a filter.
// The curve refresh the graph raises after them carries this as its second
// argument, so that the panels showing values reload only these; every other
// curve refresh carries 0, and then anything may have changed.
class DraggedValues
{
public:
    void addBand(int band);
    void addFilter() { m_filter = true; }
    bool isEmpty() const { return m_bands == 0 && !m_filter; }
    bool hasBand(int band) const;
    bool hasFilter() const { return m_filter; }

    int toArgument() const;
    // The values a refresh argument names; none for one made elsewhere.
    static std::optional<DraggedValues> fromArgument(int argument);

private:
    unsigned m_bands = 0; // a bit per band
    bool m_filter = false;
};
