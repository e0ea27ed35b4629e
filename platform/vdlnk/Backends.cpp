// Placeholder until the backends land: every connection string is refused.
#include "Vdlnk.h"

namespace qm764::vdlnk {

std::unique_ptr<Link> createLink(std::string_view connection, std::string* error) {
    if (error) *error = "no link backend for \"" + std::string(connection) + "\"";
    return nullptr;
}

std::string chooseConnection(int, const char* const*) { return "hid"; }

}  // namespace qm764::vdlnk
