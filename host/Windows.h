#pragma once
// The headless window system: the plug-ins' panels and dialogs with their state. Nothing
// is drawn; tests and the program look at the state and act through the automation.
#include "host/SuiteRegistry.h"
#include "platform/sdk/OSWindow.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {

class Module;

struct Window {
    uint64_t id;
    Module* owner;
    int32_t kind;
    std::string identifier, title;
    int32_t width, height;
    bool resizable, visible = false;
    OSWindowProc proc;
    void* context;
};

class Windows {
public:
    void registerSuites(SuiteRegistry& registry);
    uint64_t create(Window window);
    void destroy(uint64_t id);
    Window& window(uint64_t id);
    // The window with this title, or null.
    Window* find(const std::string& title);
    void removeAllOf(const Module* owner);
    const std::map<uint64_t, Window>& all() const { return windows_; }

private:
    uint64_t next_ = 1;
    std::map<uint64_t, Window> windows_;
};

} // namespace host
