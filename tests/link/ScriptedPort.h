#pragma once

#include "ISerialPort.h"

#include <cstdint>
#include <deque>
#include <vector>

// An in-memory port: bytes to read are queued by the test, written bytes are
// logged, and single writes can be made to fail.
class ScriptedPort : public ISerialPort
{
public:
    std::deque<std::uint8_t> input;
    std::vector<std::uint8_t> written;
    // Indexes (counted over every write call) of writes that fail.
    std::vector<int> failingWrites;
    bool opens = true;
    bool open = true;
    // The device went away: reads and writes fail, the port stays closed.
    bool lost = false;
    int openCalls = 0;
    int closeCalls = 0;
    int writeCalls = 0;
    int number = 0;

    void setPortNumber(int n) override { number = n; }
    int portNumber() const override { return number; }
    bool openPort() override
    {
        ++openCalls;
        if (lost)
            return false;
        if (!open)
            open = opens;
        return open;
    }
    void closePort() override
    {
        ++closeCalls;
        open = false;
        lost = false;
    }
    bool writeByte(std::uint8_t b) override
    {
        const int index = writeCalls++;
        for (int f : failingWrites)
            if (f == index)
                return false;
        if (!open)
            return false;
        written.push_back(b);
        return true;
    }
    bool readByte(std::uint8_t *b) override
    {
        if (!open || input.empty())
            return false;
        *b = input.front();
        input.pop_front();
        return true;
    }
    bool reserved6(int) override { return false; }
    bool isOpen() const override { return open; }
    void drainInput() override
    {
        std::uint8_t b;
        while (readByte(&b)) {
        }
    }
    bool isLost() const override { return lost; }
    bool checkLine() override { return !lost; }
    PortOpenFailure lastOpenFailure() const override { return open ? PortOpenFailure::None : PortOpenFailure::Other; }
    // Unplugs the device: from now on the port is closed and lost.
    void unplug()
    {
        lost = true;
        open = false;
    }
};
