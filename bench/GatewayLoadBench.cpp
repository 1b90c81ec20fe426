// The development gateway under load: 1, 8 and 64 clients, each on its own kept-alive
// connection, calling "Mirabind.fetchSeries" or "Mirabind.fetchSets" one after another.
// Reports requests per second and the p50/p99 latency of one call. The gateway runs on its own
// thread with its own event loop, as it does in its executable; the clients are plain blocking
// sockets so that nothing of Qt's client side is measured.
#include "support/ThreadedGateway.h"

#include "network/amf/AmfWriter.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The ordinary demo catalogue (small answers, where a stalled write shows most) and 300 sets of
// 200 cards (large answers, where the database work shows), generated afresh for each run.
const char *const scales[] = {"", "300x200"};

ThreadedGateway &gateway(int scale)
{
    static ThreadedGateway demo{QLatin1String(scales[0])};
    static ThreadedGateway large{QLatin1String(scales[1])};
    return scale == 0 ? demo : large;
}

std::string httpRequest(const char *method, const AmfValue::List &arguments)
{
    const QByteArray body = AmfWriter::requestPacket(
        {{QStringLiteral("app"), false,
          AmfValue::map({{"id", "0"}, {"version", "3.1.0"}, {"sessionid", ""}})}},
        QString::fromLatin1(method), QStringLiteral("/1"), arguments);
    std::string request = "POST /index.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n"
                          "Content-Type: application/x-amf\r\nContent-Length: "
        + std::to_string(body.size()) + "\r\n\r\n";
    request.append(body.constData(), size_t(body.size()));
    return request;
}

// One client's kept-alive connection, as an HTTP client library keeps it: small writes go out
// at once (no Nagle on the client side), so any wait is the server's.
class Client
{
public:
    explicit Client(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            qFatal("cannot connect to the gateway");
    }
    ~Client() { ::close(m_fd); }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Sends one call and reads its whole answer; false when the answer is not a 200.
    bool call(const std::string &request)
    {
        if (::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
            return false;
        m_buffer.clear();
        size_t headEnd = std::string::npos;
        while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!receive())
                return false;
        }
        const bool ok = m_buffer.compare(0, 12, "HTTP/1.1 200") == 0;
        const size_t at = m_buffer.find("Content-Length: ");
        if (at == std::string::npos || at > headEnd)
            return false;
        const size_t length = std::stoul(m_buffer.substr(at + 16));
        while (m_buffer.size() < headEnd + 4 + length) {
            if (!receive())
                return false;
        }
        return ok;
    }

private:
    bool receive()
    {
        char chunk[65536];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, size_t(n));
        return true;
    }

    int m_fd = -1;
    std::string m_buffer;
};

double percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty())
        return 0;
    const size_t index = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted[index];
}

void runLoad(benchmark::State &state, const std::string &request)
{
    const int clients = int(state.range(0));
    state.SetLabel(state.range(1) == 0 ? "demo catalogue" : "300x200");
    // Each client makes this many calls per iteration; 32 calls at least in all.
    const int perClient = std::max(1, 32 / clients);
    std::vector<std::unique_ptr<Client>> connections;
    for (int i = 0; i < clients; ++i)
        connections.push_back(std::make_unique<Client>(gateway(int(state.range(1))).port));
    // The first call on each connection opens it; the ones measured come after.
    for (auto &c : connections) {
        if (!c->call(request))
            state.SkipWithError("the warm-up call failed");
    }

    std::vector<double> latencies;
    double wall = 0;
    qint64 requests = 0;
    for (auto _ : state) {
        auto perThread = std::vector<std::vector<double>>(size_t(clients));
        std::vector<std::thread> threads;
        std::atomic<bool> failed = false;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                for (int k = 0; k < perClient; ++k) {
                    const auto t0 = std::chrono::steady_clock::now();
                    if (!connections[size_t(i)]->call(request))
                        failed = true;
                    perThread[size_t(i)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                }
            });
        }
        for (auto &t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (failed)
            state.SkipWithError("a call failed");
        wall += seconds;
        requests += qint64(clients) * perClient;
        for (const auto &v : perThread)
            latencies.insert(latencies.end(), v.begin(), v.end());
    }
    state.counters["req_per_s"] = wall > 0 ? double(requests) / wall : 0;
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
}

void BM_GatewayFetchSeries(benchmark::State &state)
{
    static const std::string request = httpRequest("Mirabind.fetchSeries", {});
    runLoad(state, request);
}
BENCHMARK(BM_GatewayFetchSeries)->ArgsProduct({{1, 8, 64}, {0, 1}})->ArgNames({"clients", "scale"})->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The app asks for the sets of a series ten at a time.
void BM_GatewayFetchSets(benchmark::State &state)
{
    AmfValue::List ids;
    for (int id = 1001; id <= 1010; ++id)
        ids.push_back(id);
    static const std::string request = httpRequest("Mirabind.fetchSets", {AmfValue(ids)});
    runLoad(state, request);
}
BENCHMARK(BM_GatewayFetchSets)->ArgsProduct({{1, 8, 64}, {0, 1}})->ArgNames({"clients", "scale"})->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
