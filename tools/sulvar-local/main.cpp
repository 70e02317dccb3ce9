#include <sulvar-local/Server.hpp>
#include <terminal/Streams.hpp>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <iostream>
#include <stdexcept>

namespace {

constexpr const char* usage = R"(Usage: sulvar-local --database FILE [--port N]

Runs a patient-database service on 127.0.0.1 until SIGTERM or SIGINT. The first line of
its output is its endpoint: give that to clients in the variable DBKRO_ENDPOINT. A request
for another path is answered with HTTP 404. A request must arrive within 10 s and hold at
most 64 MiB; others are answered with a SOAP fault.

  --database FILE  the SQLite file of the records and files; created when it is missing
  --port N         the port to listen on; 0, the default, takes a free one
  --help           this text
)";

/// What was wrong with the arguments.
struct BadArguments : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

int portOf(const std::string& value)
{
    int port = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
    if (value.empty() || error != std::errc() || *end || port < 0 || port > 65535)
        throw BadArguments("--port takes a port from 1 to 65535, or 0 for a free one, not \"" + value + '"');
    return port;
}

sulvar::Server::Options parse(const std::vector<std::string>& arguments)
{
    sulvar::Server::Options options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (option != "--database" && option != "--port")
            throw BadArguments("unknown option \"" + option + '"');
        if (i + 1 == arguments.size())
            throw BadArguments(option + " needs a value");
        const std::string& value = arguments[i + 1];
        if (option == "--database")
            options.databaseFile = value;
        else
            options.port = portOf(value);
    }
    if (options.databaseFile.empty())
        throw BadArguments("--database FILE is missing");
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
    sulvar::Server::Options options;
    try {
        options = parse(arguments);
    } catch (const BadArguments& error) {
        std::cerr << "sulvar-local: " << error.what() << "\n\n" << usage;
        return 2;
    }

    try {
        static sulvar::Server server(options);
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
