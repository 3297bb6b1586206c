#pragma once
// The system's HTTP service: GET requests of the plug-ins run on one worker thread that
// drives a libcurl multi handle; their completions wait in a queue until the host pumps
// its events, and reach the owning plug-in as a message on the main thread.
//
// The host's event record gets "request ADDRESS" when a request starts and "dispose
// request ADDRESS" when its plug-in lets it go.
#include "host/suites/SuiteRegistry.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace host {

class Module;

struct NetworkOptions {
    // False for a batch job: no request can be created.
    bool offered = true;
    // Certificates trusted besides the system's (PEM); empty for none.
    std::filesystem::path caFile;
    // "HOST:PORT:ADDRESS:PORT2": connections for HOST:PORT go to ADDRESS:PORT2, while TLS
    // still checks the certificate against HOST.
    std::vector<std::string> connectTo;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds requestTimeout{120'000};
    // A body beyond this ends the request as an error.
    size_t maxBodyBytes = size_t(64) << 20;
};

// The texts of the host's errors, as the plug-ins show them.
namespace internetErrors {
inline constexpr const char* offline = "The Internet appears to be offline.";
inline constexpr const char* refused = "Could not connect to the server.";
inline constexpr const char* timedOut = "The request timed out.";
inline constexpr const char* insecure = "A secure connection to the server could not be made.";
inline constexpr const char* tooLarge = "The server's reply is too large.";
inline constexpr const char* notSecureAddress = "Only secure (https) addresses can be opened.";
inline constexpr const char* insecureRedirect = "The server redirected to an address that is not secure.";
inline constexpr const char* notHttp = "The server's answer is not an HTTP response.";
inline constexpr const char* tooManyRedirects = "The server redirected too many times.";
inline constexpr const char* connectionLost = "The network connection was lost.";
inline constexpr const char* failed = "The request could not be completed.";
} // namespace internetErrors

class Internet {
  public:
    // Throws std::runtime_error when the extra certificates cannot be read.
    explicit Internet(NetworkOptions options);
    // Aborts every transfer and ends the worker; waits for no server.
    ~Internet();
    Internet(const Internet&) = delete;
    Internet& operator=(const Internet&) = delete;

    void registerSuites(SuiteRegistry& registry);
    const NetworkOptions& options() const { return options_; }

    // The suite's operations; each throws Refusal when it refuses.
    uint64_t create(Module* owner, std::string address);
    void start(uint64_t id);
    int32_t state(uint64_t id) const;
    // The HTTP status of the answer; 0 unless answered.
    int32_t status(uint64_t id) const;
    const std::string& body(uint64_t id) const;
    const std::string& errorText(uint64_t id) const;
    void dispose(uint64_t id);

    // Delivers every completion that is queued, one message each, to the owning plug-in.
    void deliverReady();
    // Delivers completions as they come until no request is pending or the deadline
    // passes; true when none is pending.
    bool pump(std::chrono::steady_clock::time_point deadline);
    // Requests started and not yet answered (nor disposed of).
    size_t pending() const;
    // Quitting: every running request is aborted, and nothing is answered any more until
    // a request is started again.
    void abortAll();
    // Forgets the requests of a module that is gone.
    void removeAllOf(const Module* owner);

    // Every address a plug-in started a request for, in order.
    const std::vector<std::string>& requested() const { return requested_; }

    struct Transfer;

  private:
    struct Entry {
        Module* owner;
        std::shared_ptr<Transfer> transfer;
        int32_t state;
        int32_t status; // HTTP
        std::string body, errorText;
    };
    Entry& entry(uint64_t id);
    const Entry& entry(uint64_t id) const;
    void ensureWorker();
    void work();

    NetworkOptions options_;
    std::string trustedBundle_; // the system's certificates and the extra ones; empty: the system's only
    uint64_t next_ = 1;
    std::map<uint64_t, Entry> entries_;
    std::vector<std::string> requested_;

    // Shared with the worker.
    mutable std::mutex lock_;
    std::condition_variable completed_;
    std::deque<std::shared_ptr<Transfer>> toStart_, toCancel_, done_;
    bool stop_ = false;
    void* multi_ = nullptr; // CURLM*, made before the worker starts
    std::thread worker_;
};

} // namespace host
