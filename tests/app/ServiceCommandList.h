// The service window's six commands by name, for the tests that find each one refused while
// something else holds the meter.
#pragma once

#include <functional>
#include <vector>

#include "meter/ui/USetup.h"

namespace qm764::app::testing {

struct NamedCommand {
    const char* name;
    std::function<void()> command;
};

inline std::vector<NamedCommand> serviceCommands(TfrmSetup& setup) {
    return {
        {"set the meter's clock", [&] { setup.Button1Click(); }},
        {"recording interval", [&] { setup.Button2Click(); }},
        {"erase from the service window", [&] { setup.Button3Click(); }},
        {"read information", [&] { setup.Button4Click(); }},
        {"write a configuration byte", [&] { setup.Button6Click(); }},
        {"read a configuration byte", [&] { setup.Button7Click(); }},
    };
}

}  // namespace qm764::app::testing
