// The host's HTTP service against a real HTTPS server on loopback: a probe plug-in,
// linked in process, makes requests through the suite and records what the completion
// message tells it; it disposes of each request from inside that message, as plug-ins do.
#include "support/TestServer.h"

#include "host/modules/Module.h"
#include "platform/sdk/OSInternet.h"

#include <cstring>

namespace {

// One completion as the probe saw it. All four fields are read inside the done message, before the
// probe may dispose of the request, so nothing reads the request after it is gone.
struct Answer {
    int32_t state, status; // status: HTTP
    std::string body, error;
};

// probeMain receives no context argument, so everything it learns lives in this one global. Both
// the host's calls into the plug-in and the fixture's direct suite calls use it.
struct Probe {
    const OSInternetSuite* suite = nullptr;
    SPPluginRef self = nullptr;
    std::vector<Answer> answers;
    // When true, each request is disposed of inside its own done message. The host must therefore
    // cope with disposal from within the call it is making.
    bool disposeInMessage = true;
};
// startHost resets this global for every new host. Answers and the suite pointer from an earlier
// host never carry over.
Probe probe;

// Reads in two calls: a null buffer of size 0 to learn the length, then a buffer of that size. nul
// adds one byte for a terminator, so error text fits while the body keeps exactly its own bytes (a
// three-byte "a\0b" body gets a three-byte buffer). A failing call gives "?", which matches no
// expected text, so the test fails visibly.
std::string read(SPErr (*get)(OSInternetRequestRef, char*, size_t, size_t*), OSInternetRequestRef r,
                 bool nul) {
    size_t length = 0;
    if (get(r, nullptr, 0, &length) != kSPNoError)
        return "?";
    std::string text(length + (nul ? 1 : 0), '\0');
    if (get(r, text.data(), text.size(), &length) != kSPNoError)
        return "?";
    // Trims to the length the second call reported, dropping the terminator byte that was added
    // for the error text.
    text.resize(length);
    return text;
}

SPErr probeMain(const char* caller, const char* selector, void* message) {
    auto* header = static_cast<SPMessageData*>(message);
    // Startup records the plug-in's own ref and acquires the suite. The fixture calls probe.suite
    // directly, so h->start() must have delivered this message first.
    if (std::strcmp(caller, kSPInterfaceCaller) == 0 && std::strcmp(selector, kSPStartupSelector) == 0) {
        probe.self = header->self;
        const void* table = nullptr;
        header->basic->AcquireSuite(kOSInternetSuite, kOSInternetSuiteVersion, &table);
        probe.suite = static_cast<const OSInternetSuite*>(table);
    } else if (std::strcmp(caller, kSPInterfaceCaller) == 0 &&
               std::strcmp(selector, kSPShutdownSelector) == 0) {
        // Releases the suite acquired at startup, keeping acquire and release balanced for the
        // host.
        header->basic->ReleaseSuite(kOSInternetSuite, kOSInternetSuiteVersion);
    } else if (std::strcmp(caller, kOSInternetCaller) == 0 &&
               std::strcmp(selector, kOSInternetDoneSelector) == 0) {
        // The done message carries the request. Its state, status, body and error are copied out
        // before the optional disposal below.
        OSInternetRequestRef r = static_cast<OSInternetMessage*>(message)->request;
        Answer a{};
        probe.suite->GetRequestState(r, &a.state);
        probe.suite->GetResponseStatus(r, &a.status);
        a.body = read(probe.suite->GetResponseBody, r, false);
        a.error = read(probe.suite->GetErrorText, r, true);
        probe.answers.push_back(a);
        if (probe.disposeInMessage)
            probe.suite->DisposeRequest(r);
    }
    // Every caller and selector gets no error, including ones the probe ignores.
    return kSPNoError;
}

class Internet : public ::testing::Test {
  protected:
    testhost::TestServer server;
    std::unique_ptr<host::Host> h;

    // Destroys any earlier host before clearing probe, so the new host's startup message fills a
    // fresh probe. Network options are given at construction, so a different setup needs a new
    // host.
    void startHost(host::NetworkOptions network) {
        h.reset();
        probe = {};
        testhost::Options o;
        o.inProcessEntry = probeMain;
        o.network = network;
        h = testhost::makeHost(o);
        h->start();
    }
    // Trusts the test authority and routes the site's name to the loopback server, so https
    // addresses built by site() reach this fixture's server.
    host::NetworkOptions viaLoopback() {
        host::NetworkOptions n;
        n.caFile = testhost::TestCertificates::get().caFile;
        n.connectTo = {server.connectTo()};
        return n;
    }
    // Starts a GET and pumps until it is answered; the one answer.
    Answer get(const std::string& address) {
        OSInternetRequestRef r = nullptr;
        EXPECT_EQ(probe.suite->CreateRequest(probe.self, address.c_str(), &r), kSPNoError);
        EXPECT_EQ(probe.suite->StartRequest(r), kSPNoError);
        // pumpEvents gives true here once the request is answered. The hanging-request test sees
        // false while a request is still pending.
        EXPECT_TRUE(h->pumpEvents(std::chrono::seconds(30)));
        // Exactly one answer is expected per call, which is why tests that call get() more than
        // once on one host clear probe.answers first.
        EXPECT_EQ(probe.answers.size(), 1u);
        // With no answer, a default Answer is returned, so the expectations that follow fail
        // instead of reading past an empty vector.
        return probe.answers.empty() ? Answer{} : probe.answers.back();
    }
    std::string site() { return std::string("https://") + testhost::kMakerDomain; }
};

TEST_F(Internet, AnswersWithTheBodyAsReceivedAndItsStatus) {
    struct Case {
        std::string body;
        int status;
        const char* why;
    } cases[] = {
        {"16.24", 200, "a plain reply"},
        {"16.24\n", 200, "a trailing line feed stays"},
        {std::string("a\0b", 3), 200, "bytes as received, a NUL too"},
        {"", 200, "an empty body"},
        {"<html>missing</html>", 404, "an error page is a response too"},
        {"503 Service Temporarily Unavailable", 503, "whatever its text"},
    };
    // One host serves all cases. Only the server's reply for "/check" changes between them.
    startHost(viaLoopback());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared so that get() sees exactly this case's answer.
        probe.answers.clear();
        server.reply("/check", c.body, c.status);
        Answer a = get(site() + "/check/currentversion.php?p=BRSM");
        EXPECT_EQ(a.state, kOSInternetResponse);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.error, "");
    }
    // The whole path and query string reach the server unchanged.
    EXPECT_EQ(server.requests().back(), "/check/currentversion.php?p=BRSM");
    // Each request was disposed of in its done message, so none is left pending.
    EXPECT_EQ(h->internet().pending(), 0u);
}

TEST_F(Internet, FailuresEndWithTheHostsTexts) {
    server.hang("/hang");
    // One byte over 64 MiB, the limit the "/huge" case expects without setting maxBodyBytes.
    server.stream("/huge", (size_t(64) << 20) + 1);
    server.route("/declared", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(100, 'x'), "text/plain");
    });
    server.route("/to-http", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("http://" + std::string(testhost::kMakerDomain) + "/check");
    });
    server.reply("/check", "16.24");
    // Builds a chain: /hop0 redirects to /check and /hopN to /hop(N-1). /hop4 thus takes five
    // redirects (hop4, hop3, hop2, hop1, hop0, then /check) and /hop5 takes six.
    for (int i = 0; i < 6; ++i)
        server.route("/hop" + std::to_string(i), [i](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(i == 0 ? "/check" : "/hop" + std::to_string(i - 1));
        });
    testhost::TestServer other("other"), stranger("stranger");
    // These TLS servers answer with the given raw text instead of HTTP; silent's answer is empty.
    testhost::RawTlsServer notHttp("SSH-2.0-OpenSSH_9.2\r\n"), badStatus("HTTP/1.1 abc\r\n\r\n16.24"),
        silent("");
    std::string domain = testhost::kMakerDomain;

    struct Case {
        std::function<void(host::NetworkOptions&)> setUp;
        std::string path;
        std::string error; // empty: answered with "16.24"
        const char* why;
    } cases[] = {
        {[&](auto& n) {
             // Maps the site's name to a loopback port where nothing listens.
             n.connectTo = {domain + ":443:127.0.0.1:" + std::to_string(testhost::closedPort())};
         },
         "/check", "Could not connect to the server.", "nobody listens"},
        {[&](auto& n) { n.connectTo = {domain + ":443:nowhere.invalid:443"}; }, "/check",
         "The Internet appears to be offline.", "a name that cannot be resolved"},
        {[&](auto& n) { n.connectTo = {other.connectTo()}; }, "/check",
         "A secure connection to the server could not be made.", "a certificate for another name"},
        {[&](auto& n) { n.connectTo = {stranger.connectTo()}; }, "/check",
         "A secure connection to the server could not be made.", "an authority nobody trusts"},
        {[&](auto& n) { n.caFile.clear(); }, "/check", "A secure connection to the server could not be made.",
         "the test authority is trusted only through --ca-file"},
        {[&](auto& n) { n.requestTimeout = std::chrono::milliseconds(500); }, "/hang",
         "The request timed out.", "a reply that never ends"},
        {[&](auto&) {}, "/huge", "The server's reply is too large.", "one byte over 64 MiB"},
        {[&](auto& n) { n.maxBodyBytes = 99; }, "/declared", "The server's reply is too large.",
         "a declared length over the cap ends it before the body"},
        {[&](auto& n) { n.maxBodyBytes = 100; }, "/declared", "", "a body of exactly the cap is kept"},
        {[&](auto&) {}, "/to-http", "The server redirected to an address that is not secure.",
         "redirects go to https only"},
        {[&](auto&) {}, "/hop4", "", "five redirects are followed"},
        {[&](auto&) {}, "/hop5", "The server redirected too many times.", "the sixth is not"},
        {[&](auto& n) { n.connectTo = {notHttp.connectTo()}; }, "/check",
         "The server's answer is not an HTTP response.", "an answer without a status line"},
        {[&](auto& n) { n.connectTo = {badStatus.connectTo()}; }, "/check",
         "The server's answer is not an HTTP response.", "a status line without a status"},
        {[&](auto& n) { n.connectTo = {silent.connectTo()}; }, "/check", "The network connection was lost.",
         "a server that hangs up without an answer"},
    };
    // Each case gets its own host, since its network options differ. quit() at the end stops that
    // host before the next startHost replaces it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        host::NetworkOptions n = viaLoopback();
        c.setUp(n);
        startHost(n);
        Answer a = get(site() + c.path);
        if (c.error.empty()) {
            EXPECT_EQ(a.state, kOSInternetResponse);
            EXPECT_EQ(a.status, 200) << "the last answer's, after redirects too";
            EXPECT_EQ(a.error, "");
            // Successful paths either end at /check or serve the 100-byte /declared body.
            EXPECT_TRUE(a.body == "16.24" || a.body == std::string(100, 'x')) << a.body;
        } else {
            EXPECT_EQ(a.state, kOSInternetError);
            EXPECT_EQ(a.status, 0);
            EXPECT_EQ(a.error, c.error);
            EXPECT_EQ(a.body, "") << "a failed request has no body";
        }
        h->quit();
    }
}

TEST_F(Internet, OnlyHttpsAddressesAreFetched) {
    // None of these addresses is https, the empty string included, so each is refused before any
    // connection.
    startHost(viaLoopback());
    for (const char* address :
         {"http://www.quorbel.example/check", "ftp://host/file", "file:///etc/passwd", ""}) {
        SCOPED_TRACE(address);
        probe.answers.clear();
        Answer a = get(address);
        EXPECT_EQ(a.state, kOSInternetError);
        EXPECT_EQ(a.error, "Only secure (https) addresses can be opened.");
    }
    // A refusal never reaches the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Internet, CompletionsArriveOnlyWhenTheHostPumps) {
    server.reply("/check", "16.24");
    startHost(viaLoopback());
    OSInternetRequestRef r = nullptr;
    // A created but unstarted request is in the created state and is not counted as pending.
    ASSERT_EQ(probe.suite->CreateRequest(probe.self, (site() + "/check").c_str(), &r), kSPNoError);
    int32_t state = 0;
    probe.suite->GetRequestState(r, &state);
    EXPECT_EQ(state, kOSInternetCreated);
    EXPECT_EQ(h->internet().pending(), 0u) << "not started: nothing pending";
    ASSERT_EQ(probe.suite->StartRequest(r), kSPNoError);
    // Gives the worker time to act. The answer still must not arrive, because completions are only
    // delivered while the host pumps.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(probe.answers.empty()) << "the worker never calls the plug-in";
    probe.suite->GetRequestState(r, &state);
    EXPECT_EQ(state, kOSInternetRunning);
    EXPECT_EQ(h->internet().pending(), 1u);
    // Only pumping delivers the done message and clears the pending count.
    EXPECT_TRUE(h->pumpEvents(std::chrono::seconds(30)));
    ASSERT_EQ(probe.answers.size(), 1u);
    EXPECT_EQ(probe.answers[0].body, "16.24");
    EXPECT_EQ(h->internet().pending(), 0u);
}

TEST_F(Internet, ARequestDisposedOfOrRunningAtQuitIsNeverAnswered) {
    server.hang("/hang");
    server.reply("/check", "16.24");
    startHost(viaLoopback());
    // dropped is disposed of right after starting, so its answer must never be delivered. hanging
    // stays in flight until quit.
    OSInternetRequestRef hanging = nullptr, dropped = nullptr;
    probe.suite->CreateRequest(probe.self, (site() + "/hang").c_str(), &hanging);
    probe.suite->CreateRequest(probe.self, (site() + "/check").c_str(), &dropped);
    probe.suite->StartRequest(hanging);
    probe.suite->StartRequest(dropped);
    probe.suite->DisposeRequest(dropped);
    // Within 300 ms the hanging request is still pending, so pumpEvents gives false and delivers
    // nothing.
    EXPECT_FALSE(h->pumpEvents(std::chrono::milliseconds(300))) << "the hanging one is still pending";
    EXPECT_TRUE(probe.answers.empty());

    auto before = std::chrono::steady_clock::now();
    // quit must abort the in-flight request rather than wait for it, and must not answer it.
    h->quit();
    h.reset();
    // Not a speed target: without the abort the host would wait for the server's 120 s.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
    EXPECT_TRUE(probe.answers.empty());
}

TEST_F(Internet, ABatchHostOffersNoNetwork) {
    startHost(testhost::Options::offline());
    // Preset to a non-null value, so the check below shows that a refusal clears the out
    // parameter.
    OSInternetRequestRef r = reinterpret_cast<OSInternetRequestRef>(1);
    EXPECT_EQ(probe.suite->CreateRequest(probe.self, (site() + "/check").c_str(), &r), kSPRefusedError);
    EXPECT_EQ(r, nullptr);
    // A refused network request on an offline host is not counted as misbehaviour.
    EXPECT_TRUE(h->misbehaviours().empty()) << "refusing is no complaint";
}

} // namespace
