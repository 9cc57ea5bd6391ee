#pragma once

#include <cstdint>
#include <optional>

// The language code a widget's texts were last set in. Before they are
// first set none is shown, so the first look always asks for the texts.
class ShownLanguage
{
public:
    // True the first time and whenever `language` is not the one shown; it
    // is then taken as shown, so the caller sets its texts on a true.
    bool changed(std::uint8_t language)
    {
        if (m_shown == language)
            return false;
        m_shown = language;
        return true;
    }

private:
    std::optional<std::uint8_t> m_shown;
};
