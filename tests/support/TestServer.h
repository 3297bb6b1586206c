#pragma once
// A real HTTPS server on loopback for the tests of the host's HTTP service and of the
// update check, with its own test certificate authority. Everything is made at test time
// with the openssl program in a fresh folder; nothing of it is trusted outside the tests:
//   ca.pem             the test authority, handed to the host with --ca-file
//   server.pem/.key    a certificate for the maker's domain, signed by the test authority
//   other.pem/.key     a certificate for another name, signed by the test authority
//   stranger.pem/.key  a certificate for the maker's domain from an authority nobody trusts
// The host reaches the server through connect-to: connections for the maker's domain on
// port 443 go to 127.0.0.1 and the server's port, and TLS still checks the maker's name.
#include "support/TestHost.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testhost {

inline constexpr const char* kMakerDomain = BRASMOLINDE_MAKER_DOMAIN;

// The test authority and the certificates, made once per test program.
struct TestCertificates {
    std::filesystem::path dir, caFile;

    static const TestCertificates& get() {
        static const TestCertificates made = make();
        return made;
    }

  private:
    static void run(const std::string& command) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
            throw std::runtime_error("openssl failed: " + command);
    }
    static void leaf(const std::filesystem::path& dir, const std::string& name, const std::string& host,
                     const std::string& authority) {
        std::string d = dir.string() + "/";
        std::ofstream(d + name + ".ext") << "basicConstraints=CA:FALSE\n"
                                            "keyUsage=critical,digitalSignature,keyEncipherment\n"
                                            "extendedKeyUsage=serverAuth\n"
                                            "subjectAltName=DNS:" +
                                                host + "\n";
        run("openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " + d + name +
            ".key -out " + d + name + ".csr -subj /CN=" + host);
        run("openssl x509 -req -in " + d + name + ".csr -CA " + d + authority + ".pem -CAkey " + d +
            authority + ".key -CAcreateserial -days 2 -out " + d + name + ".pem -extfile " + d + name +
            ".ext");
    }
    static void authority(const std::filesystem::path& dir, const std::string& name) {
        std::string d = dir.string() + "/";
        run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -keyout " + d +
            name + ".key -out " + d + name + ".pem -subj \"/CN=Brasmolinde test authority " + name +
            "\" -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign");
    }
    static TestCertificates make() {
        TestCertificates c;
        c.dir = freshDirectory("tls");
        authority(c.dir, "ca");
        authority(c.dir, "strangers");
        leaf(c.dir, "server", kMakerDomain, "ca");
        leaf(c.dir, "other", "other.quorbel.invalid", "ca");
        leaf(c.dir, "stranger", kMakerDomain, "strangers");
        c.caFile = c.dir / "ca.pem";
        return c;
    }
};

// What the server does with a request: fills the response (and may hang, see Server::hang).
using Route = std::function<void(const httplib::Request&, httplib::Response&)>;

class TestServer {
  public:
    // certificate: "server", "other" or "stranger".
    explicit TestServer(const std::string& certificate = "server") {
        // A client that hangs up mid-reply must not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        const auto& c = TestCertificates::get();
        server_ = std::make_unique<httplib::SSLServer>((c.dir / (certificate + ".pem")).c_str(),
                                                       (c.dir / (certificate + ".key")).c_str());
        server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Route route;
            {
                std::lock_guard guard(lock_);
                requests_.push_back(request.target);
                for (const auto& [prefix, r] : routes_)
                    if (request.target.rfind(prefix, 0) == 0)
                        route = r;
            }
            if (route)
                route(request, response);
            else
                response.status = 404;
        });
        // Bound and listening here: connections wait in the backlog until the thread accepts.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() ends only a server that runs already.
        while (!server_->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        stopping_ = true;
        server_->stop();
        thread_.join();
    }

    int port() const { return port_; }
    // The connect-to rule that brings the maker's domain here.
    std::string connectTo() const {
        return std::string(kMakerDomain) + ":443:127.0.0.1:" + std::to_string(port_);
    }

    // Routes by the start of the request's target (path and query); a later route of a
    // longer match wins when both match.
    void route(const std::string& prefix, Route r) {
        std::lock_guard guard(lock_);
        routes_[prefix] = std::move(r);
    }
    // A plain reply.
    void reply(const std::string& prefix, const std::string& body, int status = 200) {
        route(prefix, [body, status](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "text/plain");
        });
    }
    // A reply that sends its headers and then nothing until the client or the server ends.
    void hang(const std::string& prefix) {
        route(prefix, [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                while (!stopping_ && sink.is_writable())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                return false;
            });
        });
    }
    // A reply of bytes without a declared length.
    void stream(const std::string& prefix, size_t bytes) {
        route(prefix, [this, bytes](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/zip", [this, bytes](size_t offset, httplib::DataSink& sink) {
                    static const std::string block(1 << 16, 'z');
                    if (offset >= bytes || stopping_) {
                        sink.done();
                        return true;
                    }
                    return sink.write(block.data(), std::min(block.size(), bytes - offset));
                });
        });
    }

    // The targets requested so far, in order.
    std::vector<std::string> requests() {
        std::lock_guard guard(lock_);
        return requests_;
    }

  private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex lock_;
    std::map<std::string, Route> routes_;
    std::vector<std::string> requests_;
    std::atomic<bool> stopping_{false};
};

// A TLS server on loopback that is not an HTTP server: to every connection it answers the
// request, once it has read it, with the given bytes as they stand, then hangs up. It
// shows the maker's certificate, so the host reaches it as it reaches TestServer.
class RawTlsServer {
  public:
    explicit RawTlsServer(std::string answer) : answer_(std::move(answer)) {
        std::signal(SIGPIPE, SIG_IGN);
        const auto& c = TestCertificates::get();
        context_ = SSL_CTX_new(TLS_server_method());
        if (!context_ || SSL_CTX_use_certificate_chain_file(context_, (c.dir / "server.pem").c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context_, (c.dir / "server.key").c_str(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("the raw TLS server cannot load its certificate");
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            throw std::runtime_error("the raw TLS server cannot listen");
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawTlsServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(context_);
    }
    std::string connectTo() const {
        return std::string(kMakerDomain) + ":443:127.0.0.1:" + std::to_string(port_);
    }

  private:
    void serve() {
        while (!stopping_) {
            int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0)
                return;
            SSL* tls = SSL_new(context_);
            SSL_set_fd(tls, connection);
            if (SSL_accept(tls) == 1) {
                std::string request;
                char buffer[4096];
                int n = 0;
                while (request.find("\r\n\r\n") == std::string::npos &&
                       (n = SSL_read(tls, buffer, sizeof buffer)) > 0)
                    request.append(buffer, size_t(n));
                if (!answer_.empty())
                    SSL_write(tls, answer_.data(), int(answer_.size()));
                SSL_shutdown(tls);
            }
            SSL_free(tls);
            ::close(connection);
        }
    }

    std::string answer_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1, port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
};

// A loopback port with nobody listening.
inline int closedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    int port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

} // namespace testhost
