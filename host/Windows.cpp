/*
 * Keeps the headless windows in a map keyed by an id that only grows, and offers them to plug-ins
 * as the OSWindow suite. Each suite function turns its handle back into an id, or its plug-in
 * reference into the owning module, and then acts on the Windows object of the current Host. Each
 * one runs its body inside guarded, whose result is the call's error code.
 */
#include "host/Windows.h"

#include "host/Bridge.h"

namespace host {

uint64_t Windows::create(Window w) {
    // Identifiers need be unique only per owning module. The test runs before next_ is taken, so a
    // refused create uses up no id.
    for (const auto& [id, existing] : windows_)
        if (existing.owner == w.owner && existing.identifier == w.identifier)
            throw Refusal(kSPRefusedError, "window identifier \"" + w.identifier + "\" is taken");
    w.id = next_++;
    Host::current().record("create window " + w.title);
    windows_[w.id] = w;
    return w.id;
}

void Windows::destroy(uint64_t id) {
    // window() throws for an unknown or destroyed id before anything is recorded or erased.
    Host::current().record("destroy window " + window(id).title);
    windows_.erase(id);
}

Window& Windows::window(uint64_t id) {
    auto it = windows_.find(id);
    require(it != windows_.end(), kSPStaleHandleError, "unknown or destroyed window");
    return it->second;
}

// The map is ordered by id, so when titles repeat the oldest window wins.
Window* Windows::find(const std::string& title) {
    for (auto& [id, w] : windows_)
        if (w.title == title)
            return &w;
    return nullptr;
}

void Windows::removeAllOf(const Module* owner) {
    std::erase_if(windows_, [&](const auto& entry) { return entry.second.owner == owner; });
}

namespace {
SPErr createWindow(SPPluginRef plugin, int32_t kind, const char* identifier, const char* title, int32_t width,
                   int32_t height, SPBoolean resizable, OSWindowProc proc, void* context, OSWindowRef* out) {
    return guarded("CreateWindow", [&] {
        require(identifier && title && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        require(kind == kOSWindowPanel || kind == kOSWindowDialog, kSPBadParameterError, "unknown window kind");
        require(width > 0 && height > 0, kSPBadParameterError, "empty window size");
        Host& h = Host::current();
        Module* owner = h.moduleOf(plugin);
        require(owner, kSPStaleHandleError, "unknown plug-in reference");
        // Id 0 is a placeholder that create replaces, and visible starts false.
        Window w{0, owner, kind, identifier, title, width, height, resizable != 0, false, proc, context};
        *out = toHandle<OSWindowRef>(h.windows().create(w));
    });
}
SPErr destroyWindow(OSWindowRef window) {
    return guarded("DestroyWindow", [&] { Host::current().windows().destroy(fromHandle(window)); });
}
SPErr setVisible(OSWindowRef window, SPBoolean visible) {
    return guarded("SetWindowVisible",
                   [&] { Host::current().windows().window(fromHandle(window)).visible = visible != 0; });
}
SPErr getVisible(OSWindowRef window, SPBoolean* visible) {
    return guarded("GetWindowVisible", [&] {
        require(visible, kSPBadParameterError, "null result pointer");
        *visible = Host::current().windows().window(fromHandle(window)).visible;
    });
}
// The initializer is positional, so its order must match the fields of OSWindowSuite. Static
// storage keeps the address handed to the registry valid.
const OSWindowSuite windowSuite{createWindow, destroyWindow, setVisible, getVisible};
} // namespace

void Windows::registerSuites(SuiteRegistry& registry) {
    registry.add(kOSWindowSuite, kOSWindowSuiteVersion, &windowSuite);
}

} // namespace host
