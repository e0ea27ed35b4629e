// Turns the connection string into a backend, and finds the string on the command line or in
// the environment.
#include <charconv>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/vdlnk/HidLink.h"
#include "platform/vdlnk/SimLink.h"
#include "platform/vdlnk/TcpLink.h"
#include "platform/vdlnk/Vdlnk.h"

namespace qm764::vdlnk {

namespace {

// The text must be all digits of the base and at most 5 characters, and the value at most max:
// "1a2b" in base 16 gives 6699, while "70000" in base 10 exceeds 65535 and is refused.
std::optional<unsigned> parseNumber(std::string_view text, int base, unsigned max) {
    if (text.empty() || text.size() > 5 || text.front() == '+' || text.front() == '-') return std::nullopt;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A parse that stops before the end, such as "12g" in base 16, is refused rather than read as
    // 0x12.
    if (ec != std::errc{} || end != text.data() + text.size() || value > max) return std::nullopt;
    return value;
}

// What a connection string names, read but not yet built, so that a command line can be checked
// before anything is made.
struct Connection {
    enum class Kind { Hid, Sim, Tcp } kind;
    // Empty for plain "hid", so the link keeps the ids it is opened with.
    std::optional<std::pair<std::uint16_t, std::uint16_t>> ids{};  // hid: other identifiers
    std::string host{};                                            // tcp
    std::uint16_t port = 0;                                        // tcp
};

// Always returns nullopt, so each caller can return its result directly.
std::optional<Connection> refuse(std::string_view connection, std::string* error, std::string_view why) {
    if (error) {
        *error = "no link backend for \"" + std::string(connection) + '"' +
                 (why.empty() ? std::string() : ": " + std::string(why)) + "; the link is " +
                 std::string(kConnectionForms);
    }
    return std::nullopt;
}

std::optional<Connection> parseConnection(std::string_view connection, std::string* error) {
    // Exact words are tried first; "hidx" falls through to the final refusal.
    if (connection == "sim") return Connection{Connection::Kind::Sim};
    if (connection == "hid") return Connection{Connection::Kind::Hid};

    if (connection.starts_with("hid:")) {
        const std::string_view ids = connection.substr(4);
        // The first colon splits the ids, so "hid:04d8:1:2" leaves "1:2" as the product id, which
        // is refused.
        const auto colon = ids.find(':');
        if (colon == std::string_view::npos) return refuse(connection, error, "expected hid:VVVV:PPPP");
        const auto vid = parseNumber(ids.substr(0, colon), 16, 0xFFFF);
        const auto pid = parseNumber(ids.substr(colon + 1), 16, 0xFFFF);
        // The separate 4-digit check is needed because parseNumber takes 5 characters: "00001"
        // parses to 1 but is refused here.
        if (!vid || !pid || ids.substr(0, colon).size() > 4 || ids.substr(colon + 1).size() > 4) {
            return refuse(connection, error, "vendor and product ids are 1 to 4 hexadecimal digits");
        }
        // hidapi lists every device for an id of 0: the link would open whatever it found first.
        if (*vid == 0 || *pid == 0) return refuse(connection, error, "0 is no vendor or product id");
        return Connection{Connection::Kind::Hid,
                          std::pair{static_cast<std::uint16_t>(*vid), static_cast<std::uint16_t>(*pid)}};
    }

    if (connection.starts_with("tcp:")) {
        const std::string_view rest = connection.substr(4);
        // Splitting at the last colon keeps an IPv6 host whole: "tcp:[::1]:5000" gives host "::1"
        // once the brackets are stripped, and port 5000.
        const auto colon = rest.rfind(':');
        if (colon == std::string_view::npos) return refuse(connection, error, "expected tcp:HOST:PORT");
        std::string_view host = rest.substr(0, colon);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
            host = host.substr(1, host.size() - 2);
        const auto port = parseNumber(rest.substr(colon + 1), 10, 65535);
        // The host is checked before the port, so "tcp::0" is reported as a missing host.
        if (host.empty()) return refuse(connection, error, "the host is missing");
        if (!port || *port == 0) return refuse(connection, error, "the port is 1 to 65535");
        return Connection{Connection::Kind::Tcp, std::nullopt, std::string(host),
                          static_cast<std::uint16_t>(*port)};
    }

    // Anything else, the empty string included, is refused with no reason given.
    return refuse(connection, error, {});
}

}  // namespace

bool checkConnection(std::string_view connection, std::string* error) {
    // Only parses, so a command line can be checked without opening anything.
    return parseConnection(connection, error).has_value();
}

std::unique_ptr<Link> createLink(std::string_view connection, std::string* error) {
    const auto parsed = parseConnection(connection, error);
    if (!parsed) return nullptr;
    // The kinds are created only after the whole string has parsed, so a bad string builds no
    // link.
    switch (parsed->kind) {
        case Connection::Kind::Sim:
            return std::make_unique<SimLink>();
        case Connection::Kind::Hid:
            return std::make_unique<HidLink>(parsed->ids);
        case Connection::Kind::Tcp:
            return std::make_unique<TcpLink>(parsed->host, parsed->port);
    }
    return nullptr;
}

std::string chooseConnection(int argc, const char* const* argv) {
    std::optional<std::string> chosen;
    // Later arguments win: "--simulate --link tcp:h:1" chooses "tcp:h:1". A null entry ends the
    // scan early.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--simulate") {
            chosen = "sim";
        } else if (arg == "--link") {
            // A trailing --link names nothing; the empty string is then refused by createLink.
            chosen = i + 1 < argc && argv[i + 1] ? std::string(argv[++i]) : std::string();
        } else if (arg.starts_with("--link=")) {
            // "--link=" with nothing after it gives the empty string, which createLink refuses.
            chosen = std::string(arg.substr(7));
        }
    }
    if (chosen) return *chosen;
    // Any choice on the command line, even an empty one, beats QM764_LINK; an empty variable
    // counts as unset.
    if (const char* env = std::getenv("QM764_LINK"); env && *env) return env;
    return "hid";
}

}  // namespace qm764::vdlnk
