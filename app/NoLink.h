// Stands in for the meter link when the one asked for cannot be made: every operation fails, so
// the program runs and simply never finds a meter. Made with the reason, it tells the window why.
#pragma once

#include <string>
#include <utility>

#include "platform/vdlnk/Vdlnk.h"

namespace qm764::app {

class UnavailableLink : public vdlnk::Link {
public:
    UnavailableLink() = default;
    explicit UnavailableLink(std::string trouble) : trouble_(std::move(trouble)) {}

    int VdlnkClose() override { return 0; }
    int VdlnkFlush() override { return 1; }
    int VdlnkGetSerial(int, char* buffer, int size) override {
        if (buffer && size > 0) buffer[0] = '\0';
        return 1;
    }
    int VdlnkOpen(std::uint16_t, std::uint16_t) override { return 1; }
    int VdlnkRead(int, std::uint8_t*) override { return 1; }
    int VdlnkSetTimeouts(int, int) override { return 1; }
    int VdlnkWrite(int, const std::uint8_t*) override { return 1; }
    int VdlnkWriteBlock(int, const std::uint8_t*) override { return 1; }
    std::string takeTrouble() override { return std::exchange(trouble_, {}); }

private:
    std::string trouble_;
};

}  // namespace qm764::app
