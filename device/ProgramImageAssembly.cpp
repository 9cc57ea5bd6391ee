/*
 * Puts chunks into one image, marking each once accepted; validImage releases a copy only when all
 * are marked and valid.
 */
#include "ProgramImageAssembly.h"

void ProgramImageAssembly::reset()
{
    m_image = ProgramImage();
    m_received.reset();
}

bool ProgramImageAssembly::addChunk(int index, const std::uint8_t *src)
{
    if (!m_image.setChunk(index, src))
        return false;
    m_received.set(std::size_t(index));
    return true;
}

bool ProgramImageAssembly::hasChunk(int index) const
{
    // The range check comes first because bitset::test throws std::out_of_range on a bad index.
    return ProgramImage::isValidChunk(index) && m_received.test(std::size_t(index));
}

std::optional<ProgramImage> ProgramImageAssembly::validImage() const
{
    if (!isComplete() || !m_image.isValid())
        return std::nullopt;
    return m_image;
}
