#pragma once
// A subscription to a host notifier, named by the framework's type code.
#include "platform/core/Callback.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hdi::core {

enum NotifierType : int32_t {
    kApplicationStartedNotifierType = 30,
    kApplicationShutdownNotifierType = 40,
    kDocumentChangedNotifierType = 190,
};

// The host's name of a notifier type; empty for a code the framework does not know.
std::string notifierTypeName(NotifierType type);

class Notifier {
  public:
    Notifier(NotifierType type, const Callback& binding) : type_(type), binding_(binding.clone()) {}
    NotifierType type() const { return type_; }
    const Callback& binding() const { return *binding_; }

  private:
    NotifierType type_;
    std::shared_ptr<Callback> binding_;
};

} // namespace hdi::core
