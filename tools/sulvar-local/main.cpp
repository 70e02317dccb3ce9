#include <sulvar-local/Server.hpp>
#include <terminal/Streams.hpp>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>

namespace {

constexpr const char* usage = R"(Usage: sulvar-local --database FILE [--port N]

Runs a patient-database service on 127.0.0.1 until SIGTERM or SIGINT. The first line of
its output is its endpoint: give that to clients in the variable DBKRO_ENDPOINT. A request
must arrive within 10 s and hold at most 64 MiB; others are answered with a SOAP fault.

  --database FILE  the SQLite file of the records and files; created when it is missing
  --port N         the port to listen on; 0, the default, takes a free one
  --help           this text
)";

std::optional<sulvar::Server::Options> parse(const std::vector<std::string>& arguments)
{
    sulvar::Server::Options options;
    if (arguments.size() % 2 != 0)
        return std::nullopt;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& value = arguments[i + 1];
        if (arguments[i] == "--database") {
            options.databaseFile = value;
        } else if (arguments[i] == "--port") {
            std::uint16_t port = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || *end)
                return std::nullopt;
            options.port = port;
        } else {
            return std::nullopt;
        }
    }
    if (options.databaseFile.empty())
        return std::nullopt;
    return options;
}

void onStopSignals(void (*handler)(int))
{
    std::signal(SIGTERM, handler);
    std::signal(SIGINT, handler);
}

} // namespace

int main(int argc, char** argv)
{
    const terminal::Streams streams;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::count(arguments.begin(), arguments.end(), "--help")) {
        std::cout << usage;
        return 0;
    }
    const auto options = parse(arguments);
    if (!options) {
        std::cerr << usage;
        return 2;
    }

    try {
        static sulvar::Server server(*options);
        onStopSignals([](int) { server.stop(); });
        std::cout << server.endpoint() << std::endl;
        server.run();
        onStopSignals(SIG_IGN);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "sulvar-local: " << error.what() << '\n';
        return 1;
    }
}
