// The program's version block. The version text is filed under language 0404 with code page 950,
// and the About box reads FileVersion from that string table.
#include "platform/win/VersionBlock.h"

namespace {

using qm764::win::VersionEntry;

constexpr std::array Entries{
    VersionEntry{"\\VarFileInfo\\Translation", std::string_view("\x04\x04\xB6\x03", 4)},
    VersionEntry{"\\StringFileInfo\\040403B6\\CompanyName", "QM764"},
    VersionEntry{"\\StringFileInfo\\040403B6\\FileDescription", "Sound Level Meter Software"},
    VersionEntry{"\\StringFileInfo\\040403B6\\FileVersion", QM764_FILE_VERSION},
    VersionEntry{"\\StringFileInfo\\040403B6\\ProductName", "QM764"},
};

[[gnu::used, gnu::section(".qm764.version")]] const auto VersionBlock =
    qm764::win::buildVersionBlock<qm764::win::versionBlockSize(Entries)>(Entries);

}  // namespace
