/*
 * Hosts a control from a separately loaded test component in a real parent window and follows it
 * from creation to unloading. The fixture registers the component in a per-test registry file and
 * makes the parent; the tests then create the control by class identifier, drive it through its
 * dispatch interface and by a simulated click, and look at the events and windows that result.
 */
#include "platform/win32.h"

#include "registry_fixture.h"
#include "test_sink.h"
#include "tests/support/desktop.h"
#include "tests/support/module_file.h"

using namespace kavo::ole;

namespace {

constexpr CLSID kLecture = guid("{3F2A6C1E-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr IID kLectureEvents = guid("{3F2A6C1F-8B4D-4E7A-9C15-2D6B8F0A4E91}");
constexpr char kParentClass[] = "KavoHostingParent";

// Calls one export of the test component.
HRESULT callExport(const char* name) {
    return kavo::test::callExport(kavo::test::modulePath("kavo_test_component.so"), name);
}

class Hosting : public RegistryFile {
protected:
    void SetUp() override {
        // The base class goes first: it sets up the per-test registry that the component's
        // registration is to be written to.
        RegistryFile::SetUp();
        ASSERT_EQ(callExport("DllRegisterServer"), S_OK);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kParentClass;
        ASSERT_NE(RegisterClass(&wc), 0);
        m_parent = CreateWindowEx(0, kParentClass, "container", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                  400, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override {
        // Unregistering has to come before the base class drops the registry it works on.
        callExport("DllUnregisterServer");
        RegistryFile::TearDown();
    }
    // As a member, the desktop exists before SetUp creates a window and outlives TearDown.
    kavo::test::Desktop m_desktop{640, 480};
    HWND m_parent = nullptr;
};

} // namespace

TEST_F(Hosting, AHostedControlMakesItsWindowInTheContainer) {
    HostedControl lecture;
    // Left, top, right, bottom: the client area is 110 - 10 = 100 wide and 70 - 20 = 50 high.
    const RECT rect{10, 20, 110, 70};
    ASSERT_EQ(createHostedControl(kLecture, m_parent, rect, 1000, WS_VISIBLE, lecture), S_OK);
    ASSERT_NE(lecture.window, nullptr);
    EXPECT_EQ(GetParent(lecture.window), m_parent);
    EXPECT_EQ(GetDlgCtrlID(lecture.window), 1000);
    EXPECT_TRUE(IsWindowVisible(lecture.window));
    RECT client{};
    GetClientRect(lecture.window, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 50);
    HWND again = nullptr;
    // The control already has its window, so a second one is refused.
    EXPECT_EQ(lecture.control->CreateControlWindow(m_parent, rect, 1001, 0, &again), E_UNEXPECTED);

    // Events from the control's own window reach the container's sink.
    auto sink = ComPtr<IDispatch>::adopt(new TestSink);
    DWORD cookie = 0;
    ASSERT_EQ(connectEvents(lecture.dispatch.get(), kLectureEvents, sink.get(), &cookie), S_OK);
    Variant title("unit 1");
    DISPPARAMS params{&title.get(), nullptr, 1, 0};
    ASSERT_EQ(lecture.dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr,
                                       nullptr),
              S_OK);
    // The point (15, 25) in the parent lies inside the control; the click needs it in screen
    // coordinates.
    POINT inside{rect.left + 5, rect.top + 5};
    ClientToScreen(m_parent, &inside);
    m_desktop.click(inside);
    auto& events = static_cast<TestSink*>(sink.get())->events;
    // The first event comes from setting the title, the second from the click, so the sink must be
    // connected before either.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(bstrToAnsi(events[1].args[0].get().bstrVal), "clicked: unit 1");
    EXPECT_EQ(disconnectEvents(lecture.dispatch.get(), kLectureEvents, cookie), S_OK);
    // The first call used up the cookie.
    EXPECT_EQ(disconnectEvents(lecture.dispatch.get(), kLectureEvents, cookie),
              CONNECT_E_NOCONNECTION);

    HWND window = lecture.window;
    ASSERT_EQ(lecture.control->DestroyControlWindow(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    // Starts as a non-null handle, so that the null below proves the call wrote its result.
    HWND none = window;
    lecture.control->GetControlWindow(&none);
    EXPECT_EQ(none, nullptr);
    // The control is released first, because a module with live objects is not unused and would
    // stay loaded.
    lecture = HostedControl{};
    CoFreeUnusedLibraries();
}

TEST_F(Hosting, TheWindowGoesWithTheObject) {
    HostedControl lecture;
    ASSERT_EQ(createHostedControl(kLecture, m_parent, {0, 0, 50, 50}, 7, 0, lecture), S_OK);
    HWND window = lecture.window;
    EXPECT_FALSE(IsWindowVisible(window));
    // DestroyControlWindow is not called here: dropping the last references has to be enough to
    // destroy the window.
    lecture = HostedControl{};
    EXPECT_FALSE(IsWindow(window));
    CoFreeUnusedLibraries();
}

TEST_F(Hosting, FailuresAreReported) {
    HostedControl none;
    constexpr CLSID unknown = guid("{00000000-1111-2222-3333-444444444444}");
    EXPECT_EQ(createHostedControl(unknown, m_parent, {0, 0, 10, 10}, 1, 0, none),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(GetLastError(), DWORD(REGDB_E_CLASSNOTREG));
    EXPECT_FALSE(none.control);
    EXPECT_EQ(createHostedControl(kLecture, nullptr, {0, 0, 10, 10}, 1, 0, none), E_INVALIDARG);
    EXPECT_EQ(none.window, nullptr);
    CoFreeUnusedLibraries();
}
