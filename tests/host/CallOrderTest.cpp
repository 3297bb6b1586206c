// Calls out of order: each suite function may be called only where its tag says (the
// host's main thread; from a plug-in only in the part of its life the tag allows). A probe
// plug-in, linked in process and driven by raw messages, makes the calls; the host must
// refuse each with kSPOutOfOrderError and report it as the plug-in's misbehaviour.
#include "support/TestHost.h"

#include "host/Host.h"
#include "host/modules/Module.h"
#include "host/ui/Progress.h"
#include "platform/sdk/AILayer.h"
#include "platform/sdk/AIMenu.h"
#include "platform/sdk/AINotifier.h"
#include "platform/sdk/AIUnicodeString.h"
#include "platform/sdk/AIUser.h"
#include "platform/sdk/OSWindow.h"
#include "platform/sdk/SPPlugins.h"

#include <functional>
#include <optional>
#include <thread>

namespace {

// The probe plug-in: at every message it runs what the case at hand asks of it.
struct Probe {
    // Gets only the selector. While empty, the probe does nothing with a message.
    std::function<void(const std::string& selector)> onMessage;
};
// Global because probeMain is a plain function with no context. Each Scene resets it, so one
// case's callback never runs in the next.
Probe probe;

// Ignores the caller and the message record and always answers kSPNoError. A case sees its call's
// result only through what the callback captures.
SPErr probeMain(const char*, const char* selector, void*) {
    if (probe.onMessage)
        probe.onMessage(selector);
    return kSPNoError;
}

// A host with the probe loaded but not yet started, and the suites the cases call.
class Scene {
  public:
    Scene() {
        host::HostOptions options;
        // An empty plug-ins directory leaves the in-process probe as the only module, which is why
        // modules().at(0) below is the probe.
        options.pluginsDir = testhost::freshDirectory("noplugins");
        options.profileDir = testhost::freshDirectory("profile");
        options.inProcessModules.push_back({"Probe", probeMain});
        // Every reported misbehaviour is collected. The test compares the whole list, so a missing
        // complaint or an extra one both fail the case.
        options.onMisbehaviour = [this](const std::string& what) { complaints.push_back(what); };
        options.onNotice = [](const std::string&) {};
        probe = Probe{};
        host = std::make_unique<host::Host>(options);
        // Loading does not start the probe. startUp sends the start-up message separately, and the
        // before-start-up cases rely on that gap.
        host->loadModules();
        module = host->modules().at(0).get();
        self = module->ref();
        basic = host->basicSuite();
        // Taken from the host's own suite table rather than through the probe's AcquireSuite.
        // Since each case expects only its own complaint, these acquisitions must report nothing.
        menus = suite<AIMenuSuite>(kAIMenuSuite, kAIMenuSuiteVersion);
        windows = suite<OSWindowSuite>(kOSWindowSuite, kOSWindowSuiteVersion);
        notifiers = suite<AINotifierSuite>(kAINotifierSuite, kAINotifierSuiteVersion);
        layers = suite<AILayerSuite>(kAILayerSuite, kAILayerSuiteVersion);
        user = suite<AIUserSuite>(kAIUserSuite, kAIUserSuiteVersion);
        strings = suite<AIUnicodeStringSuite>(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
        plugins = suite<SPPluginsSuite>(kSPPluginsSuite, kSPPluginsSuiteVersion);
    }
    // Clears any callback still pointing into this scene before its host and fields go away.
    ~Scene() { probe = Probe{}; }

    // A raw message to the probe, as the host sends it.
    void send(const char* caller, const char* selector) {
        // One value-initialised AINotifierMessage serves as the record for every caller and
        // selector these cases send.
        AINotifierMessage message{}; // a zeroed record of any kind these cases send
        host->send(*module, caller, selector, &message);
    }
    void startUp() { send(kSPInterfaceCaller, kSPStartupSelector); }
    void shutDown() { send(kSPInterfaceCaller, kSPShutdownSelector); }
    // The result of what the probe does in its next message.
    SPErr inMessage(const char* caller, const char* selector, std::function<SPErr()> call) {
        // Stays -1 if the callback never runs, for instance when the host does not deliver the
        // message to the probe.
        SPErr result = -1;
        // The lambda refers to result and call on this stack frame. It is cleared right after the
        // send so that no later message reaches it.
        probe.onMessage = [&](const std::string&) { result = call(); };
        send(caller, selector);
        probe.onMessage = nullptr;
        return result;
    }
    // The result of the call made on a thread of its own.
    template <class Call> auto onOtherThread(Call call) {
        // Value-initialised to the call's own return type. join finishes before the return, so
        // capturing by reference holds.
        decltype(call()) result{};
        std::thread([&] { result = call(); }).join();
        return result;
    }
    // The probe's own menu item under its plug-in ref. The handle is discarded; only the error
    // code matters.
    SPErr addMenuItem() {
        AIMenuItemHandle item = nullptr;
        return menus->AddMenuItem(self, "probe item", kObjectsPathsPopupMenuGroup, "Probe", &item);
    }

    std::vector<std::string> complaints;
    std::unique_ptr<host::Host> host;
    host::Module* module = nullptr;
    SPPluginRef self = nullptr;
    SPBasicSuite* basic = nullptr;
    const AIMenuSuite* menus = nullptr;
    const OSWindowSuite* windows = nullptr;
    const AINotifierSuite* notifiers = nullptr;
    const AILayerSuite* layers = nullptr;
    const AIUserSuite* user = nullptr;
    const AIUnicodeStringSuite* strings = nullptr;
    const SPPluginsSuite* plugins = nullptr;

  private:
    // Looks up by name and version and casts the untyped table to the suite's type.
    template <class Suite> const Suite* suite(const char* name, int32_t version) {
        return static_cast<const Suite*>(host->suites().acquire(name, version));
    }
};

// Each case runs in a fresh Scene, so host, probe callback and complaints start empty. Its result
// and complaint list are checked separately.
TEST(CallOrder, EachCallOutOfOrderIsRefusedWithItsComplaint) {
    struct Case {
        const char* sequence;
        // The sequence, ending in the call; its result, or nothing for a function without one.
        std::function<std::optional<SPErr>(Scene&)> run;
        // std::nullopt stands for a function without a result, and optional equality then matches
        // only std::nullopt.
        std::optional<SPErr> result;
        // Empty means the call is in order and no complaint is expected.
        const char* complaint; // the one misbehaviour reported; empty: the call is in order
        const char* why;
    } cases[] = {
        {"AddMenuItem after loading, before the start-up message", [](Scene& s) { return s.addMenuItem(); },
         kSPOutOfOrderError, "AddMenuItem: called before the start-up message of plug-in \"Probe\"",
         "a plug-in makes nothing before the host has started it"},
        {"AcquireSuite in a menu message that comes before the start-up message",
         [](Scene& s) {
             // AcquireSuite names no plug-in, so the host blames the plug-in whose message is
             // running, here one that has not been started.
             return s.inMessage(kAIMenuCaller, kAIMenuGoSelector, [&] {
                 const void* table = nullptr;
                 return s.basic->AcquireSuite(kAILayerSuite, kAILayerSuiteVersion, &table);
             });
         },
         kSPOutOfOrderError, "AcquireSuite: called before the start-up message of plug-in \"Probe\"",
         "before its start-up message a plug-in only ignores what it hears; the call is the running "
         "plug-in's, though it names none"},
        {"RemoveMenuGroup naming the plug-in before its start-up message",
         [](Scene& s) { return s.menus->RemoveMenuGroup(s.self, nullptr); }, kSPOutOfOrderError,
         "RemoveMenuGroup: called before the start-up message of plug-in \"Probe\"",
         "a [main thread] call that names a plug-in is checked against that plug-in's life"},
        {"CreateWindow in the shutdown message",
         [](Scene& s) {
             // inMessage sends the shutdown message itself, so the call runs inside it.
             s.startUp();
             return s.inMessage(kSPInterfaceCaller, kSPShutdownSelector, [&] {
                 OSWindowRef window = nullptr;
                 return s.windows->CreateWindow(s.self, kOSWindowPanel, "late", "Late", 100, 100, 0, nullptr,
                                                nullptr, &window);
             });
         },
         kSPOutOfOrderError, "CreateWindow: called during the shutdown message of plug-in \"Probe\"",
         "[after start-up] ends where shutdown begins: a window made now would outlive the plug-in"},
        {"AddNotifier after the shutdown message",
         [](Scene& s) {
             // Both messages are sent first. The call then comes from outside any message, naming
             // the plug-in that has shut down.
             s.startUp();
             s.shutDown();
             AINotifierHandle notifier = nullptr;
             return s.notifiers->AddNotifier(s.self, "late", kAIDocumentChangedNotifier, &notifier);
         },
         kSPOutOfOrderError, "AddNotifier: called after the shutdown message of plug-in \"Probe\"",
         "a plug-in that has shut down (its module still loaded, as for a reload) subscribes to nothing"},
        {"CountLayers in a notification after the shutdown message",
         [](Scene& s) {
             // The module stays loaded after shutdown, so the host still delivers this
             // notification to the probe.
             s.startUp();
             s.shutDown();
             return s.inMessage(kAINotifierCaller, kAINotifySelector, [&] {
                 int32_t count = 0;
                 return s.layers->CountLayers(&count);
             });
         },
         kSPOutOfOrderError, "CountLayers: called after the shutdown message of plug-in \"Probe\"",
         "the code of a plug-in that has shut down reaches no document"},
        {"CountLayers on another thread while the plug-in runs",
         [](Scene& s) {
             s.startUp();
             // The probe is started, so here only the thread is wrong.
             return s.onOtherThread([&] {
                 int32_t count = 0;
                 return s.layers->CountLayers(&count);
             });
         },
         kSPOutOfOrderError, "CountLayers: called on a thread other than the host's main thread",
         "the documents belong to the main thread"},
        {"AddMenuItem on another thread after the start-up message",
         [](Scene& s) {
             s.startUp();
             return s.onOtherThread([&] { return s.addMenuItem(); });
         },
         kSPOutOfOrderError, "AddMenuItem: called on a thread other than the host's main thread",
         "the right moment in the plug-in's life does not make the thread right"},
        {"UpdateProgress on another thread",
         [](Scene& s) -> std::optional<SPErr> {
             s.startUp();
             // With no error code to compare, the refusal is checked by its effect: the progress
             // stays hidden.
             std::thread([&] { s.user->UpdateProgress(1, 2); }).join();
             EXPECT_FALSE(s.host->progress().visible()) << "a refused update shows nothing";
             return std::nullopt;
         },
         std::nullopt, "UpdateProgress: called on a thread other than the host's main thread",
         "a function without a result is refused all the same: it does nothing"},
        // The borders: calls just inside what their tags allow.
        {"GetPluginName in the shutdown message",
         [](Scene& s) {
             s.startUp();
             // Same message as the CreateWindow case, but a call tagged [main thread] is still
             // allowed during shutdown.
             return s.inMessage(kSPInterfaceCaller, kSPShutdownSelector, [&] {
                 const char* name = nullptr;
                 return s.plugins->GetPluginName(s.self, &name);
             });
         },
         kSPNoError, "",
         "[main thread] calls stay allowed until the shutdown message returns: the plug-in cleans up there"},
        {"NewEmpty on another thread before the start-up message",
         [](Scene& s) {
             // Off the main thread and before start-up, yet allowed. Dispose must also draw no
             // complaint for the list to stay empty.
             return s.onOtherThread([&] {
                 AIUnicodeStringRef text = nullptr;
                 SPErr made = s.strings->NewEmpty(&text);
                 s.strings->Dispose(text);
                 return made;
             });
         },
         kSPNoError, "", "[any thread]: strings are checked for neither thread nor lifecycle"},
        {"CountLayers from the host's side, the plug-in not started",
         [](Scene& s) {
             // Called by the test itself, inside no message and naming no plug-in.
             int32_t count = 0;
             return s.layers->CountLayers(&count);
         },
         kSPNoError, "", "no plug-in code runs and none is named: only the thread is checked"},
    };
    for (const auto& c : cases) {
        // Labels any failure below with the sequence that produced it.
        SCOPED_TRACE(c.sequence);
        Scene scene;
        EXPECT_EQ(c.run(scene), c.result) << c.why;
        const std::vector<std::string> expected =
            *c.complaint ? std::vector<std::string>{c.complaint} : std::vector<std::string>{};
        EXPECT_EQ(scene.complaints, expected) << c.why;
    }
}

} // namespace
