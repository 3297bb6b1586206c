#pragma once
// The framework's message dispatch: the table of host messages it knows by type code,
// the menu items and notifiers it runs bindings for, and handlers of other messages
// registered by caller and selector.
#include "platform/core/Callback.h"
#include "platform/sdk/AIMenu.h"
#include "platform/sdk/AINotifier.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace hdi::core {

class Notifier;

// Type codes of the framework's message table.
enum MessageType : int32_t {
    kMenuGoMessage = 10,     // ("AI Menu", "AI Go")
    kMenuUpdateMessage = 20, // ("AI Menu", "AI Update")
    kNotifyMessage = 30,     // ("AI Notifier", "AI Notify")
};

// The type code of a pair the table holds; nothing for any other pair.
std::optional<int32_t> lookUpMessageType(const std::string& caller, const std::string& selector);

class Dispatcher {
  public:
    Dispatcher() = default;
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // Menu items: the binding that runs when the host reports the item chosen.
    void addMenuItem(AIMenuItemHandle item, const Callback& binding);
    void removeMenuItem(AIMenuItemHandle item);
    // Notifiers: subscribes to the host notifier and keeps a copy of the binding.
    // False when the host refuses the subscription.
    bool addNotifier(const std::string& type, const Callback& binding);
    // The callback run at every menu update message.
    void setMenuUpdateCallback(const Callback& binding);
    // Handlers of messages by caller and selector, for messages outside the table.
    using Handler = std::function<void(void* message)>;
    void addHandler(const std::string& caller, const std::string& selector, Handler handler);

    void dispatchTyped(int32_t type, void* message);
    void dispatchCustom(const std::string& caller, const std::string& selector, void* message);

    // Ends every subscription and forgets every binding; the framework's shutdown.
    void releaseAll();

  private:
    std::map<AIMenuItemHandle, std::unique_ptr<Callback>> menuItems_;
    std::map<AINotifierHandle, std::unique_ptr<Callback>> notifiers_;
    std::unique_ptr<Callback> menuUpdate_;
    std::map<std::pair<std::string, std::string>, Handler> handlers_;
};

void dispatchTypedMessage(Dispatcher* dispatcher, int32_t type, void* message);
void dispatchCustomMessage(Dispatcher* dispatcher, const std::string& caller, const std::string& selector,
                           void* message);
// Subscribes the dispatcher to the notifier; the caller's wrapper may be destroyed after.
bool registerNotifier(Dispatcher* dispatcher, const Notifier& notifier);

} // namespace hdi::core
