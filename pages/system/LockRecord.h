#pragma once

#include "LockFlags.h"
#include "LockPassword.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One lock or unlock request as the lock pages build it: the two lock flag
// bytes, then the password blank-padded; the unit receives the first six
// bytes. The password is wiped when the record goes.
class LockRecord
{
public:
    static constexpr int Size = 30;
    static constexpr int WireSize = 6;  // flags A, flags B, four password bytes
    static constexpr int Password = 2;

    ~LockRecord();
    LockRecord(const LockRecord &) = delete;
    LockRecord &operator=(const LockRecord &) = delete;
    LockRecord(LockRecord &&other) noexcept;

    // Flags all clear: an unlock request, which takes any password the unit
    // may hold (none, or 1 to 4 printable ASCII characters). Otherwise a
    // lock request, which takes 1 to 4 ASCII letters or digits. Empty when
    // the text is no password for that request.
    static std::optional<LockRecord> fromPassword(const QString &text, LockFlags flags = {});
    static LockPassword::Purpose purposeOf(LockFlags flags);

    const std::uint8_t *data() const { return m_bytes.data(); }
    LockFlags flags() const { return LockFlags::fromRecord(m_bytes.data()); }

private:
    LockRecord();
    std::array<std::uint8_t, Size> m_bytes;
};
