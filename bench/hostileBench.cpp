// What the crafted responses of a misbehaving service cost per byte received, in memory and in time, next to
// an honest list of 10,000 patients, and the costly shapes next to an honest list of their size. Each reading
// runs in a process of its own.
#include "Measure.hpp"
#include "Responder.hpp"

#include <dbkro/dbkro.hpp>
#include <support/CraftedResponses.hpp>
#include <support/TempFolder.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::Responder;

/// Of DBKRO_MAX_RESPONSE and DBKRO_MAX_CHUNK: the responses that never end are read this far.
constexpr std::size_t responseLimit = 48 << 20;
constexpr int rounds = 7;

void require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

/// A field of /proc/self/status, in bytes.
long long statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, field.size() + 1, field + ':') == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

struct Cost {
    double bytes = 0;   ///< Of peak memory above what the process held before.
    double seconds = 0; ///< Of the call.
};

/// In a new process, which reads `response` once.
Cost measure(const Responder& responder, const crafted::Response& response, const std::string& root)
{
    int results[2];
    require(pipe(results) == 0, "no pipe");
    const pid_t child = fork();
    if (child == 0) {
        setenv("DBKRO_ENDPOINT", responder.endpoint().c_str(), 1);
        setenv("DBKRO_MAX_RESPONSE", std::to_string(responseLimit).c_str(), 1);
        setenv("DBKRO_MAX_CHUNK", std::to_string(responseLimit).c_str(), 1);
        Cost cost;
        {
            const bench::DiscardedTraces quiet;
            dbkro::dbkro client;
            std::ofstream("/proc/self/clear_refs") << "5";
            const long long before = statusBytes("VmRSS");
            cost.seconds = bench::seconds([&] {
                try {
                    crafted::ask(client, response.operation, root);
                } catch (const dbkro::dbkroException&) {
                    // The crafted responses are meant to fail.
                }
            });
            cost.bytes = static_cast<double>(statusBytes("VmHWM") - before);
        }
        std::_Exit(write(results[1], &cost, sizeof cost) == sizeof cost ? 0 : 1);
    }
    close(results[1]);
    Cost cost;
    const bool received = read(results[0], &cost, sizeof cost) == sizeof cost;
    close(results[0]);
    int status = -1;
    require(waitpid(child, &status, 0) == child && status == 0 && received, "a measured reading failed");
    return cost;
}

/// One response, answered by a service of its own.
class Reading {
public:
    explicit Reading(const crafted::Response& response)
        : m_response(response), m_responder([&] {
              const std::string session =
                  bench::soapResponse("<GetSessionResponse><GetSessionResult>session-7f3a</"
                                      "GetSessionResult><iTransfertSize>1000</iTransfertSize>"
                                      "</GetSessionResponse>");
              const std::string closed = bench::soapResponse("<CloseSessionResponse/>");
              const auto framed = [&](const std::string& body) {
                  // soapResponse gives its own envelope; the crafted bodies need the prefixes of theirs.
                  return crafted::http(crafted::envelope(DBKRO_SERVICE_NAMESPACE, body),
                                       response.unannounced);
              };
              return [session, closed, chunk = framed(response.chunk), body = framed(response.body),
                      operation = ':' + std::string(response.operation)](
                         std::string_view request) -> std::string_view {
                  if (request.find(":GetSession>") != std::string_view::npos)
                      return session;
                  if (request.find(":DownloadFile") != std::string_view::npos)
                      return chunk;
                  return request.find(operation) != std::string_view::npos ? body : closed;
              };
          }),
          m_received(static_cast<double>(std::min(response.body.size(), responseLimit) +
                                         std::min(response.chunk.size(), responseLimit)))
    {
    }

    /// Of one reading in a new process, per byte received.
    Cost perByte() const
    {
        const Cost cost = measure(m_responder, m_response, m_root / "");
        return {cost.bytes / m_received, cost.seconds / m_received};
    }

private:
    const crafted::Response& m_response;
    const Responder m_responder;
    const support::TempFolder m_root;
    const double m_received;
};

/// Of `crafted` over `honest`: the median over `rounds` of the peak memory per byte, over `honestMemory`, and
/// the median over `rounds` of the time per byte over that of `honest`. For the time each round reads both,
/// back to back and in turns first, so that the machine's load weighs on both alike.
Cost ratio(const Reading& crafted, const Reading& honest, double honestMemory)
{
    std::vector<double> memory;
    std::vector<double> time;
    for (int round = 0; round < rounds; ++round) {
        const bool honestFirst = round % 2 == 0;
        const double before = honestFirst ? honest.perByte().seconds : 0;
        const Cost cost = crafted.perByte();
        memory.push_back(cost.bytes);
        time.push_back(cost.seconds / (honestFirst ? before : honest.perByte().seconds));
    }
    return {bench::median(memory) / honestMemory, bench::median(time)};
}

} // namespace

int main(int argc, char** argv)
{
    // With an argument, the figures of each response go to standard error.
    const bool detailed = argc > 1;
    const crafted::Response list{"honest", "GetAllPatients",
                                 crafted::result("GetAllPatients", crafted::honestPatients(10'000))};
    const Reading honest(list);
    // Before the crafted responses are made, as the memory that a reading's process inherits weighs on it.
    std::vector<double> honestMemory;
    for (int round = 0; round < rounds; ++round)
        honestMemory.push_back(honest.perByte().bytes);
    double memory = 0;
    double time = 0;
    for (const crafted::Response& response : crafted::responses()) {
        const Cost cost = ratio(Reading(response), honest, bench::median(honestMemory));
        if (detailed)
            std::fprintf(stderr, "%-55s memory %6.2f time %6.2f\n", response.name, cost.bytes, cost.seconds);
        memory = std::max(memory, cost.bytes);
        time = std::max(time, cost.seconds);
    }
    // The costly shapes, next to an honest list of about their size.
    const crafted::Response smallList{"honest", "GetAllPatients",
                                      crafted::result("GetAllPatients", crafted::honestPatients(250))};
    const Reading smallHonest(smallList);
    double costly = 0;
    for (const crafted::Response& response : crafted::costly()) {
        const Cost cost = ratio(Reading(response), smallHonest, 1);
        if (detailed)
            std::fprintf(stderr, "%-55s time %6.2f\n", response.name, cost.seconds);
        costly = std::max(costly, cost.seconds);
    }
    // A list of about 4 MB in which everything travels by reference, over its plain spelling.
    const std::string plainList = crafted::result("GetAllPatients", crafted::honestPatients(300));
    const crafted::Response plain{"plain", "GetAllPatients", plainList};
    const crafted::Response referring{"by reference", "GetAllPatients",
                                      crafted::byReference(plainList, false)};
    const Cost multiref = ratio(Reading(referring), Reading(plain), 1);
    if (detailed)
        std::fprintf(stderr, "%-55s %zu bytes, time %6.2f\n", referring.name, referring.body.size(),
                     multiref.seconds);
    (void)argv;
    bench::report("multiref_vs_plain", multiref.seconds);
    bench::report("hostile_memory_vs_honest", memory);
    bench::report("hostile_time_vs_honest", time);
    bench::report("costly_time_vs_honest", costly);
}
