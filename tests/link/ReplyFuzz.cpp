// Fuzzes the reply receiver and both reply waits with arbitrary line input.
// Input: byte 0 the expected reply length, byte 1 picks the wait path,
// the rest arrives on the line.
#include "ScriptedPort.h"
#include "CExchange.h"
#include "ReplyParser.h"
#include "DeviceMessage.h"

#include <QMutex>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

bool knownState(std::int32_t s)
{
    return s == 0 || (s >= 3 && s <= 14);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t replyLength = data[0];
    const std::uint8_t command = (data[1] & 1) ? 0x01 : 0xF1;

    DeviceMessage parsed;
    parsed.command = command;
    parsed.replyLength = replyLength;
    for (std::size_t i = 2; i < size; ++i) {
        ReplyParser::feed(parsed, data[i]);
        check(knownState(parsed.rxState));
        check(parsed.rxCount <= parsed.rxBuffer.size());
        // Only a whole frame of the request's command and length is taken.
        if (parsed.rxState == ReplyParser::Complete)
            check(parsed.replyCommand == command
                  && (parsed.byteIndex == replyLength || (replyLength == 0 && parsed.byteIndex == 1)));
    }

    ScriptedPort port;
    port.input.assign(data + 2, data + size);
    QMutex lock;
    unsigned paused = 0;
    CExchange exchange([&paused](unsigned ms) {
        paused += ms;
        return true;
    });
    auto m = DeviceMessage::create(command, 1, nullptr, 0, replyLength, 100, 2);
    exchange.exchange(*m, &port, lock);
    check(m->error == 0 ? m->rxState == ReplyParser::Complete : m->rxState == ReplyParser::Hunt);
    check(paused <= 40 + 4 * 100 / 3 + 3 + 120);
    return 0;
}
