// Any bytes read as a version block: every query ends with a value inside the block or none.
#include <cstddef>
#include <cstdint>

#include "platform/win/VersionResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* path : {"\\VarFileInfo\\Translation", "\\StringFileInfo\\040403B6\\FileVersion", ""}) {
        const auto value = qm764::win::queryVersionValue(block, path);
        if (value && value->size() > block.size()) __builtin_trap();
    }
    return 0;
}
