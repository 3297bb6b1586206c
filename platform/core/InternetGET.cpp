/*
 * Wraps one host network request in each InternetGET. create asks the host for a request and
 * registers the completion handler with the dispatcher. The constructor enters the object in a
 * registry keyed by the host handle, and the destructor removes it before disposing of the
 * request. When the host reports an end, dispatchInternetCompletion looks the handle up in that
 * registry and runs the response or error callback according to the request's state. Body, status
 * and error text are read from the host on each call.
 */
#include "platform/core/InternetGET.h"

#include "platform/core/Dispatcher.h"
#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

#include <map>

namespace hdi::core {

namespace {
// The live requests by the host's handle: a completion for one that is gone finds nothing.
std::map<OSInternetRequestRef, InternetGET*>& liveRequests() {
    static std::map<OSInternetRequestRef, InternetGET*> requests;
    return requests;
}
} // namespace

InternetGET* InternetGET::create(const std::string& address, const Callback& response,
                                 const Callback& error) {
    Plugin* plugin = Plugin::instance;
    if (!plugin || plugin->shuttingDown())
        return nullptr;
    OSInternetRequestRef request = nullptr;
    if (suite<OSInternetSuite>().CreateRequest(plugin->hostRef(), address.c_str(), &request) != kSPNoError ||
        !request)
        return nullptr;
    // Every create registers the same handler for the completion pair; registering again replaces
    // it with itself.
    plugin->dispatcher()->addHandler(kOSInternetCaller, kOSInternetDoneSelector, dispatchInternetCompletion);
    return new InternetGET(request, address, response, error);
}

InternetGET::InternetGET(OSInternetRequestRef request, std::string address, const Callback& response,
                         const Callback& error)
    : request_(request), address_(std::move(address)), response_(response.clone()), error_(error.clone()) {
    liveRequests()[request_] = this;
}

InternetGET::~InternetGET() {
    // Leaving the registry first means a completion that arrives after deletion finds no entry and
    // touches nothing.
    liveRequests().erase(request_);
    try {
        if (basicSuite)
            suite<OSInternetSuite>().DisposeRequest(request_);
    } catch (const SuiteMissing&) {
    }
}

bool InternetGET::start() {
    return suite<OSInternetSuite>().StartRequest(request_) == kSPNoError;
}

std::string InternetGET::responseBody() const {
    const auto& internet = suite<OSInternetSuite>();
    size_t length = 0;
    if (internet.GetResponseBody(request_, nullptr, 0, &length) != kSPNoError || length == 0)
        return {};
    // The body gets exactly the measured length, with no extra terminator byte, because it holds
    // the bytes as received. resize trims it to the length the second call reports.
    std::string body(length, '\0');
    if (internet.GetResponseBody(request_, body.data(), body.size(), &length) != kSPNoError)
        return {};
    body.resize(length);
    return body;
}

int32_t InternetGET::status() const {
    int32_t status = 0;
    if (suite<OSInternetSuite>().GetResponseStatus(request_, &status) != kSPNoError)
        return 0;
    return status;
}

std::string InternetGET::errorText() const {
    const auto& internet = suite<OSInternetSuite>();
    size_t length = 0;
    if (internet.GetErrorText(request_, nullptr, 0, &length) != kSPNoError || length == 0)
        return {};
    std::string text(length + 1, '\0');
    if (internet.GetErrorText(request_, text.data(), text.size(), &length) != kSPNoError)
        return {};
    text.resize(length);
    return text;
}

void dispatchInternetCompletion(void* message) {
    Plugin* plugin = Plugin::instance;
    if (!plugin || plugin->shuttingDown())
        return;
    OSInternetRequestRef request = static_cast<OSInternetMessage*>(message)->request;
    auto found = liveRequests().find(request);
    if (found == liveRequests().end())
        return;
    InternetGET* get = found->second;
    int32_t state = 0;
    if (suite<OSInternetSuite>().GetRequestState(request, &state) != kSPNoError)
        return;
    // The local copy of the shared callback keeps it alive if it deletes get while running. Any
    // state other than response or error runs nothing.
    std::shared_ptr<Callback> run = state == kOSInternetResponse ? get->response_
                                    : state == kOSInternetError  ? get->error_
                                                                 : nullptr;
    if (run)
        run->execute();
}

} // namespace hdi::core
