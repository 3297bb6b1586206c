#pragma once
// An HTTP GET that runs in the background. The host runs the request and reports its
// end on the main thread; the framework then runs exactly one of the two callbacks: the
// response callback when the server answered (whatever the HTTP status), the error
// callback when no answer came. Neither runs once the plug-in's pre-shutdown has begun.
//
// The caller owns the object and may delete it from inside its own callback: the host's
// background work lives on until it has ended.
#include "platform/core/Callback.h"
#include "platform/sdk/OSInternet.h"

#include <memory>
#include <string>

namespace hdi::core {

class InternetGET {
  public:
    // A request for a GET of the UTF-8 address, not yet started, with copies of the two
    // callbacks. Null when the host offers no network or refuses; no request exists then.
    static InternetGET* create(const std::string& address, const Callback& response, const Callback& error);
    // Lets the host's request go; a running one is aborted and never answered.
    ~InternetGET();
    InternetGET(const InternetGET&) = delete;
    InternetGET& operator=(const InternetGET&) = delete;

    // Starts the GET and returns at once; false when it was started before or the host
    // refuses.
    bool start();
    const std::string& address() const { return address_; }
    // The reply's body, its bytes as received; empty before a response or when the
    // server sent none.
    std::string responseBody() const;
    // The reply's HTTP status (200, 404, ...); 0 before a response or when the host
    // cannot tell.
    int32_t status() const;
    // A human-readable text of the failure; empty unless the request failed.
    std::string errorText() const;

  private:
    InternetGET(OSInternetRequestRef request, std::string address, const Callback& response,
                const Callback& error);
    friend void dispatchInternetCompletion(void* message);

    OSInternetRequestRef request_;
    std::string address_;
    // Shared so that a callback that deletes this object is not deleted while it runs.
    std::shared_ptr<Callback> response_, error_;
};

// The framework's handler of the host's completion message.
void dispatchInternetCompletion(void* message);

} // namespace hdi::core
