/*
 * Runs the plug-ins' HTTPS GET requests: the main thread keeps one Entry per request id, and a
 * single worker thread, started at the first request that needs it, drives a libcurl multi handle.
 * The two sides meet only through the toStart_, toCancel_ and done_ queues and stop_, all under
 * lock_. start queues a Transfer, the worker configures and runs it, then pushes it onto done_ and
 * signals completed_. deliverReady, on the main thread, copies each finished Transfer's results
 * into its Entry and messages the owning plug-in; dispose, abortAll and removeAllOf hand transfers
 * to the worker to be let go.
 */
#include "host/os/Internet.h"

#include "host/modules/Module.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/OSInternet.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace host {

// Held through shared_ptr by the Entry and by the worker's queues, so it lives until the last
// holder lets it go, even after its Entry is erased.
struct Internet::Transfer {
    uint64_t id = 0;
    std::string address;
    // Copied from the options at create; keepBody keeps body.size() at or below it.
    size_t maxBody = 0;
    // The worker's until it queues the transfer as done; the main thread's afterwards.
    int32_t state = kOSInternetRunning;
    int32_t status = 0; // HTTP
    std::string body, errorText;
    // Set by keepBody when a chunk would pass maxBody, so the write error that follows is reported
    // as too large.
    bool tooLarge = false;
    // Owned from the worker's setup until release; null before and after.
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_slist* connectTo = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

bool isHttps(const std::string& address) {
    static constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    return true;
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty.
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t keepBody(char* data, size_t size, size_t count, void* context) {
    auto* t = static_cast<Internet::Transfer*>(context);
    size_t bytes = size * count;
    // body never exceeds maxBody, so the subtraction cannot wrap; e.g. with maxBody 100, 90 bytes
    // held and a 20-byte chunk, 20 > 10, so the transfer stops and nothing of the chunk is kept.
    if (bytes > t->maxBody - t->body.size()) {
        t->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    // A declared length is taken at once: grown by doubling, a long body would be held
    // twice while it moves.
    if (t->body.empty()) {
        // Only a positive declared length is used, and the reservation is capped at maxBody; an
        // unknown length (-1) reserves nothing.
        curl_off_t declared = -1;
        if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK &&
            declared > 0)
            t->body.reserve(std::min(size_t(declared), t->maxBody));
    }
    t->body.append(data, bytes);
    return bytes;
}

// What the user reads about a failure. redirectedAway: the transfer ended at an address
// that is not https.
const char* errorTextOf(CURLcode code, long osError, bool tooLarge, bool redirectedAway) {
    // Checked before the code, because keepBody's refusal surfaces as a write error, which would
    // otherwise get the generic text.
    if (tooLarge)
        return internetErrors::tooLarge;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return internetErrors::offline;
    case CURLE_COULDNT_CONNECT:
        // No route at all is no network, not a server that refused.
        if (osError == ENETUNREACH || osError == ENETDOWN)
            return internetErrors::offline;
        return internetErrors::refused;
    case CURLE_OPERATION_TIMEDOUT:
        return internetErrors::timedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return internetErrors::insecure;
    case CURLE_FILESIZE_EXCEEDED:
        return internetErrors::tooLarge;
    case CURLE_TOO_MANY_REDIRECTS:
        return internetErrors::tooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // Both a redirect to another scheme and an answer that is no HTTP (no status
        // line: taken for HTTP/0.9, which is refused) end so.
        return redirectedAway ? internetErrors::insecureRedirect : internetErrors::notHttp;
    case CURLE_WEIRD_SERVER_REPLY:
        return internetErrors::notHttp;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return internetErrors::connectionLost;
    default:
        // Every other code, a write error without tooLarge among them, gets the generic text.
        return internetErrors::failed;
    }
}

void release(Internet::Transfer& t, CURLM* multi) {
    if (!t.easy)
        return;
    // The handle leaves the multi handle before it is freed, and the header lists are freed only
    // after the easy handle that uses them. Clearing easy turns a second release into a no-op, as
    // for a transfer that finished and is then cancelled.
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_cleanup(t.easy);
    curl_slist_free_all(t.headers);
    curl_slist_free_all(t.connectTo);
    t.easy = nullptr;
    t.headers = t.connectTo = nullptr;
}

Internet& internet() {
    return Host::current().internet();
}

SPErr createRequest(SPPluginRef plugin, const char* address, OSInternetRequestRef* request) {
    return guarded("CreateRequest", mainThread, plugin, [&] {
        require(address && request, kSPBadParameterError, "null argument");
        *request = nullptr;
        // *request was nulled just above, so a refusal from here on leaves the caller's handle
        // null.
        Module* owner = Host::current().moduleOf(plugin);
        require(owner, kSPStaleHandleError, "unknown plug-in reference");
        *request = toHandle<OSInternetRequestRef>(internet().create(owner, address));
    });
}
SPErr startRequest(OSInternetRequestRef request) {
    return guarded("StartRequest", mainThread, [&] { internet().start(fromHandle(request)); });
}
SPErr getState(OSInternetRequestRef request, int32_t* state) {
    return guarded("GetRequestState", mainThread, [&] {
        require(state, kSPBadParameterError, "null result pointer");
        *state = internet().state(fromHandle(request));
    });
}
void copyOut(const std::string& text, char* buffer, size_t capacity, size_t* length, bool terminate) {
    *length = text.size();
    // A null buffer with zero capacity is a size query; a null buffer with a capacity, or too
    // small a one, is refused after length is set. Bodies are copied as bytes without a NUL, error
    // texts with one: a 5-byte body needs capacity 5, a 5-byte text 6.
    if (!buffer && capacity == 0)
        return;
    if (!buffer || capacity < text.size() + (terminate ? 1 : 0))
        throw Refusal(kSPBufferTooSmallError, "buffer too small", false);
    std::memcpy(buffer, text.data(), text.size());
    if (terminate)
        buffer[text.size()] = '\0';
}
SPErr getBody(OSInternetRequestRef request, char* buffer, size_t capacity, size_t* length) {
    return guarded("GetResponseBody", mainThread, [&] {
        require(length, kSPBadParameterError, "null length pointer");
        copyOut(internet().body(fromHandle(request)), buffer, capacity, length, false);
    });
}
SPErr getErrorText(OSInternetRequestRef request, char* buffer, size_t capacity, size_t* length) {
    return guarded("GetErrorText", mainThread, [&] {
        require(length, kSPBadParameterError, "null length pointer");
        copyOut(internet().errorText(fromHandle(request)), buffer, capacity, length, true);
    });
}
SPErr disposeRequest(OSInternetRequestRef request) {
    return guarded("DisposeRequest", mainThread, [&] { internet().dispose(fromHandle(request)); });
}
SPErr getStatus(OSInternetRequestRef request, int32_t* status) {
    return guarded("GetResponseStatus", mainThread, [&] {
        require(status, kSPBadParameterError, "null result pointer");
        *status = internet().status(fromHandle(request));
    });
}
const OSInternetSuite internetSuite{createRequest, startRequest,   getState, getBody,
                                    getErrorText,  disposeRequest, getStatus};

} // namespace

Internet::Internet(NetworkOptions options) : options_(std::move(options)) {
    // Being static, libcurl is set up once per process, at the first Internet, and every later
    // instance checks the same stored result.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        throw std::runtime_error("the HTTP library cannot start");
    if (!options_.caFile.empty()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(options_.caFile, error))
            throw std::runtime_error("cannot read the certificates file " + options_.caFile.string());
        std::string extra = readWhole(options_.caFile);
        // The system's bundle as libcurl would use it, then the extra certificates.
        std::string system;
        // A throwaway handle, made only to ask libcurl where its default bundle lies; when it
        // knows none, the bundle is a newline and the extra certificates alone.
        if (CURL* probe = curl_easy_init()) {
            char* path = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path)
                system = readWhole(path);
            curl_easy_cleanup(probe);
        }
        // The newline keeps the last certificate of one file from running into the first of the
        // other.
        trustedBundle_ = system + "\n" + extra;
    }
}

Internet::~Internet() {
    {
        std::lock_guard guard(lock_);
        // stop_ is set under the lock the worker reads it by, and the wakeup breaks its poll so it
        // sees the flag at once rather than after up to a second.
        stop_ = true;
    }
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable())
        worker_.join();
    // The multi handle is freed only after the worker has left, since the worker uses it up to its
    // last release.
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void Internet::registerSuites(SuiteRegistry& registry) {
    registry.add(kOSInternetSuite, kOSInternetSuiteVersion, &internetSuite);
}

Internet::Entry& Internet::entry(uint64_t id) {
    auto it = entries_.find(id);
    require(it != entries_.end(), kSPStaleHandleError, "unknown or disposed request");
    return it->second;
}

const Internet::Entry& Internet::entry(uint64_t id) const {
    // Shares the lookup and its stale-handle refusal with the non-const form.
    return const_cast<Internet*>(this)->entry(id);
}

uint64_t Internet::create(Module* owner, std::string address) {
    if (!options_.offered)
        throw Refusal(kSPRefusedError, "this host offers no network", false);
    auto t = std::make_shared<Transfer>();
    // Ids start at 1 and only grow, so a disposed id is never handed out again and stays stale.
    t->id = next_++;
    t->address = std::move(address);
    t->maxBody = options_.maxBodyBytes;
    // The Entry starts as Created; the Transfer keeps its Running default until start or the
    // worker writes the outcome.
    entries_[t->id] = {owner, t, kOSInternetCreated, 0, {}, {}};
    return t->id;
}

void Internet::start(uint64_t id) {
    Entry& e = entry(id);
    // Only Created passes, so a second start is refused whatever state the request is in.
    require(e.state == kOSInternetCreated, kSPOutOfOrderError, "the request was started before");
    e.state = kOSInternetRunning;
    Transfer& t = *e.transfer;
    // The address is noted before the scheme check, so refused addresses appear in requested()
    // too.
    requested_.push_back(t.address);
    Host::current().record("request " + t.address);
    // A non-https address fails without the worker: its Transfer goes straight onto done_ and is
    // answered at the next deliverReady, like any other completion.
    if (!isHttps(t.address)) {
        t.state = kOSInternetError;
        t.errorText = internetErrors::notSecureAddress;
        std::lock_guard guard(lock_);
        done_.push_back(e.transfer);
        return;
    }
    // The worker and multi_ must exist before the wakeup below.
    ensureWorker();
    {
        std::lock_guard guard(lock_);
        toStart_.push_back(e.transfer);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

int32_t Internet::state(uint64_t id) const {
    return entry(id).state;
}

int32_t Internet::status(uint64_t id) const {
    return entry(id).status;
}

const std::string& Internet::body(uint64_t id) const {
    return entry(id).body;
}

const std::string& Internet::errorText(uint64_t id) const {
    return entry(id).errorText;
}

void Internet::dispose(uint64_t id) {
    Entry& e = entry(id);
    Host::current().record("dispose request " + e.transfer->address);
    std::shared_ptr<Transfer> t = e.transfer;
    // Only a running request has anything to stop; a Created one was never queued, and an answered
    // one is already released.
    bool running = e.state == kOSInternetRunning;
    entries_.erase(id);
    if (!running)
        return;
    {
        std::lock_guard guard(lock_);
        // If the worker has already taken it from toStart_, the cancel reaches it on the worker's
        // next round; a completion that slips through is skipped by deliverReady because the Entry
        // is gone.
        std::erase(toStart_, t);
        std::erase(done_, t);
        toCancel_.push_back(t);
    }
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void Internet::deliverReady() {
    std::deque<std::shared_ptr<Transfer>> ready;
    {
        std::lock_guard guard(lock_);
        // The queue is swapped out under the lock and handled without it, since the plug-in's
        // message handler may call back into methods that take the lock.
        ready.swap(done_);
    }
    for (const auto& t : ready) {
        auto it = entries_.find(t->id);
        if (it == entries_.end() || it->second.state != kOSInternetRunning)
            continue; // disposed of or aborted meanwhile
        Entry& e = it->second;
        e.state = t->state;
        e.status = t->status;
        // Results move out of the Transfer into the Entry, where the suite's getters read them.
        e.body = std::move(t->body);
        e.errorText = std::move(t->errorText);
        Module* owner = e.owner;
        // A module that is not started gets its results stored but no message.
        if (owner->phase != Module::Phase::started)
            continue;
        OSInternetMessage message{};
        message.request = toHandle<OSInternetRequestRef>(t->id);
        // The plug-in may dispose of the request, start others or pump again in there.
        Host::current().send(*owner, kOSInternetCaller, kOSInternetDoneSelector, &message);
    }
}

bool Internet::pump(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Each round delivers first, so completions already queued, such as a refused non-https
        // address, are answered without waiting.
        deliverReady();
        if (pending() == 0)
            return true;
        std::unique_lock guard(lock_);
        // Wakes at each completion the worker signals; returns false once the deadline passes with
        // done_ still empty, even while requests remain pending.
        if (!completed_.wait_until(guard, deadline, [&] { return !done_.empty(); }))
            return false;
    }
}

size_t Internet::pending() const {
    size_t n = 0;
    for (const auto& [id, e] : entries_)
        n += e.state == kOSInternetRunning;
    return n;
}

void Internet::abortAll() {
    // The lock is held over the whole scan; aborted entries stay but are marked Error, so
    // deliverReady skips their later completions.
    std::lock_guard guard(lock_);
    for (auto& [id, e] : entries_) {
        if (e.state != kOSInternetRunning)
            continue;
        // Never answered: the request stays as it was until its plug-in disposes of it.
        e.state = kOSInternetError;
        e.errorText = internetErrors::failed;
        std::erase(toStart_, e.transfer);
        std::erase(done_, e.transfer);
        toCancel_.push_back(e.transfer);
    }
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void Internet::removeAllOf(const Module* owner) {
    // Ids are gathered first, since erasing from entries_ while iterating it would break the loop.
    std::vector<uint64_t> ids;
    for (const auto& [id, e] : entries_)
        if (e.owner == owner)
            ids.push_back(id);
    std::lock_guard guard(lock_);
    for (uint64_t id : ids) {
        // Every entry of the module goes, whatever its state; a transfer already released is
        // handed to the worker again, where release does nothing.
        auto t = entries_.at(id).transfer;
        std::erase(toStart_, t);
        std::erase(done_, t);
        toCancel_.push_back(t);
        entries_.erase(id);
    }
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void Internet::ensureWorker() {
    // The worker is made once, at the first https start; multi_ is made before the thread starts,
    // so work can read it without the lock.
    if (worker_.joinable())
        return;
    multi_ = curl_multi_init();
    if (!multi_)
        throw std::runtime_error("the HTTP library cannot make a transfer");
    worker_ = std::thread([this] { work(); });
}

void Internet::work() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::vector<std::shared_ptr<Transfer>> running;
    auto finish = [&](const std::shared_ptr<Transfer>& t) {
        // Releases the handle and drops the worker's reference; the Transfer itself lives on while
        // a queue or an Entry holds it.
        release(*t, multi);
        std::erase(running, t);
    };
    for (;;) {
        std::deque<std::shared_ptr<Transfer>> starting, cancelling;
        {
            std::lock_guard guard(lock_);
            // Checked at the start of each round, so once stopped, queued starts are never begun.
            if (stop_)
                break;
            starting.swap(toStart_);
            cancelling.swap(toCancel_);
        }
        for (const auto& t : cancelling)
            finish(t);
        for (const auto& t : starting) {
            CURL* easy = curl_easy_init();
            // Without an easy handle the request fails at once with the generic text, and the main
            // thread is told as for any completion.
            if (!easy) {
                t->state = kOSInternetError;
                t->errorText = internetErrors::failed;
                std::lock_guard guard(lock_);
                done_.push_back(t);
                completed_.notify_all();
                continue;
            }
            t->easy = easy;
            // Lets a finished easy handle be traced back to its Transfer below.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
            curl_easy_setopt(easy, CURLOPT_URL, t->address.c_str());
            // Only https is allowed, for the first address and for every redirect; a redirect
            // elsewhere ends as CURLE_UNSUPPORTED_PROTOCOL, which errorTextOf tells apart by the
            // effective address.
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            // Up to five redirects are followed; one more ends as CURLE_TOO_MANY_REDIRECTS.
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(options_.connectTimeout.count()));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options_.requestTimeout.count()));
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            // 2 is the value that makes libcurl match the certificate against the host name,
            // besides checking the peer above.
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!trustedBundle_.empty()) {
                // With NOCOPY libcurl reads trustedBundle_ in place; the string belongs to this
                // Internet and so outlives the worker.
                curl_blob blob{trustedBundle_.data(), trustedBundle_.size(), CURL_BLOB_NOCOPY};
                curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
            }
            for (const auto& rule : options_.connectTo)
                t->connectTo = curl_slist_append(t->connectTo, rule.c_str());
            if (t->connectTo)
                curl_easy_setopt(easy, CURLOPT_CONNECT_TO, t->connectTo);
            // Fetched afresh every time, past any cache on the way too.
            t->headers = curl_slist_append(t->headers, "Cache-Control: no-cache");
            t->headers = curl_slist_append(t->headers, "Pragma: no-cache");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
            // A declared length beyond maxBody fails the transfer before any body arrives;
            // keepBody catches bodies that declare none.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->maxBody));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
            // libcurl runs here on a worker thread, so it must not use signals.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // Letting a transfer go never waits for a name lookup still running.
            curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "brasmolinde-host");
            curl_multi_add_handle(multi, easy);
            running.push_back(t);
        }
        int active = 0;
        // Moves every transfer as far as it can go without blocking.
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            Transfer* raw = nullptr;
            // CURLINFO_PRIVATE gives back the Transfer set above; a handle not found in running is
            // passed over.
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &raw);
            auto found =
                std::find_if(running.begin(), running.end(), [&](const auto& t) { return t.get() == raw; });
            if (found == running.end())
                continue;
            std::shared_ptr<Transfer> t = *found;
            CURLcode code = m->data.result;
            if (code == CURLE_OK) {
                t->state = kOSInternetResponse;
                long status = 0;
                // The status of the last answer, after any redirects.
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                t->status = int32_t(status);
            } else {
                long osError = 0;
                curl_easy_getinfo(t->easy, CURLINFO_OS_ERRNO, &osError);
                char* at = nullptr;
                curl_easy_getinfo(t->easy, CURLINFO_EFFECTIVE_URL, &at);
                t->state = kOSInternetError;
                // The effective address tells a redirect to another scheme apart from a first
                // answer that is not HTTP; a failed transfer keeps no partial body.
                t->errorText = errorTextOf(code, osError, t->tooLarge, at && !isHttps(at));
                t->body = {};
            }
            // The handle is let go before the main thread can see the result, so a Transfer on
            // done_ holds no libcurl state.
            finish(t);
            std::lock_guard guard(lock_);
            done_.push_back(t);
            completed_.notify_all();
        }
        // Waits up to a second for network activity or for a wakeup from start, dispose, abortAll,
        // removeAllOf or the destructor.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // At stop, transfers still running are let go without an answer.
    for (const auto& t : running)
        release(*t, multi);
}

} // namespace host
