#pragma once
// The test container: what a lecture page's host does with a control, for tests. It keeps
// the registry in a fresh file of the test's output folder (KAVO_REGISTRY, for the
// container's lifetime), registers module files from $KAVO_BIN through their own exports,
// creates a control by ProgID in a top-level window of the test desktop, calls it by name
// with script-like arguments and records every event it fires.
//
//   kavo::test::TestContainer container(640, 480);
//   ASSERT_EQ(container.registerModule("kavotestctl.ocx"), S_OK);
//   auto control = container.create("Kavo.TestCtrl.1", 320, 240);
//   Variant result = control->call("Add", {2, 3.5});
//
// Text arguments are UTF-8 in the test and reach the control as BSTRs, as script text in
// code page 949 would (characters the code page lacks become '?').

#include "tests/support/desktop.h"
#include "tests/support/test_registry.h"

#include "platform/ole/com_ptr.h"
#include "platform/ole/variant.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kavo::test {

// One argument as script writes it.
using ScriptValue = std::variant<int, double, bool, std::string>;

struct FiredEvent {
    DISPID id;
    std::string name;               // from the control's type library; empty when unknown
    std::vector<ole::Variant> args; // in call order
};

class EventRecorder;

class HostedControl {
public:
    ~HostedControl();
    HostedControl(const HostedControl&) = delete;
    HostedControl& operator=(const HostedControl&) = delete;

    // Calls a method (or reads a property) by name. The result is empty (VT_EMPTY) when the
    // call failed; lastResult() tells why.
    ole::Variant call(const std::string& name, const std::vector<ScriptValue>& args = {});
    HRESULT put(const std::string& name, const ScriptValue& value);
    HRESULT lastResult() const { return m_lastResult; }
    DISPID idOf(const std::string& name) const;

    // Every event fired since creation (or clear()), in order.
    const std::vector<FiredEvent>& events() const;
    void clearEvents();
    // Runs inside each event, after it is recorded (a page handler).
    void onEvent(std::function<void(const FiredEvent&)> handler);

    IDispatch* dispatch() const { return m_dispatch.get(); }
    HWND window() const { return m_window; }
    HWND frame() const { return m_frame; }
    // Disconnects the sink, destroys the windows and releases the control.
    void destroy();

private:
    friend class TestContainer;
    HostedControl() = default;

    ole::ComPtr<IDispatch> m_dispatch;
    ole::ComPtr<IConnectionPoint> m_point;
    DWORD m_cookie = 0;
    ole::ComPtr<EventRecorder> m_recorder;
    HWND m_frame = nullptr;
    HWND m_window = nullptr;
    HRESULT m_lastResult = S_OK;
};

class TestContainer {
public:
    // A test desktop of the given size.
    explicit TestContainer(int width = 640, int height = 480);
    ~TestContainer();
    TestContainer(const TestContainer&) = delete;
    TestContainer& operator=(const TestContainer&) = delete;

    // Calls DllRegisterServer / DllUnregisterServer of a module file in $KAVO_BIN.
    HRESULT registerModule(const std::string& file);
    HRESULT unregisterModule(const std::string& file);
    // Registers both media-player modules.
    void registerMediaPlayers();
    static std::string modulePath(const std::string& file);

    // The control of `progId` in a new top-level window at (0, 0) of the given client size;
    // nullptr on failure with the reason in `hr` (when given).
    std::unique_ptr<HostedControl> create(const std::string& progId, int width, int height,
                                          HRESULT* hr = nullptr);

    Desktop& desktop() { return m_desktop; }
    std::vector<std::string> messageBoxTexts() const { return m_desktop.messageBoxTexts(); }
    const std::string& registryPath() const { return m_registry.path(); }
    // The registry file's text (empty when there is none).
    std::string registryText() const;

private:
    Desktop m_desktop;
    TestRegistry m_registry;
};

// UTF-8 test text as the control's code page 949 holds it, and back.
std::string toAnsi(const std::string& utf8);
std::string fromAnsi(const std::string& ansi);
// The text of a VT_BSTR value as UTF-8 (empty for other types).
std::string textOf(const ole::Variant& value);
// The events of `name` the control fired, each by its first argument as text ("" when it
// has none).
std::vector<std::string> eventTexts(const HostedControl& control, const std::string& name);

} // namespace kavo::test
