#pragma once

#include <vector>

class FormProg;

// The user program files (one program ".sgd", programs 1 to 30 ".agd") and
// the effect preset files (one preset ".sed", presets 31 to 45 ".aed"):
// saving reads the programs from the unit first, loading writes them into
// the unit. Runs on the program page's GUI thread, blocking with events.
class CProgramFiles
{
public:
    enum class Kind { UserPrograms, Presets };

    explicit CProgramFiles(FormProg &page) : m_page(page) {}

    // True when the file was written, or loaded into the unit, completely.
    bool save(Kind kind);
    bool load(Kind kind);

    // Reads a program, trying again up to the unit's patience.
    bool readWithRetries(int prog);
    // Those of `programs` that a write cut short left half-written.
    std::vector<int> halfWrittenOf(const std::vector<int> &programs) const;

private:
    struct KindInfo;
    static const KindInfo &info(Kind kind);
    bool writeOne(int prog);

    FormProg &m_page;
};
