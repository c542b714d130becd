// The control classes as a container meets them: a small control module registered through
// its exports, created by ProgID, painted, called by name, firing events into a connected
// sink, hosting the media player through the registry, and torn down again.

#include "tests/support/test_container.h"

#include "platform/ole/bstr.h"
#include "platform/ole/com.h"
#include "platform/ole/connection.h"
#include "platform/ole/typelib.h"

#include "test_control_interface.h"

#include <gtest/gtest.h>

#include <cstdlib>

using kavo::ole::ComPtr;
using kavo::ole::Variant;
using kavo::test::FiredEvent;
using kavo::test::HostedControl;
using kavo::test::TestContainer;

namespace {

namespace Lib = kavo::idl::KavoTestCtlLib;

constexpr char kModule[] = "kavotestctl.ocx";
constexpr char kProgId[] = "Kavo.TestCtl.1";

// Registers the control module before each test and removes it afterwards, so no test depends on
// what another left in the registry.
class OleControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_container.registerModule(kModule), S_OK); }
    // The result is not checked, because a test may already have unregistered the module itself.
    void TearDown() override { m_container.unregisterModule(kModule); }

    // A failure is reported here but does not stop the test, so callers check the returned pointer
    // before using it.
    std::unique_ptr<HostedControl> create(int width = 200, int height = 100) {
        HRESULT hr = S_OK;
        auto control = m_container.create(kProgId, width, height, &hr);
        EXPECT_EQ(hr, S_OK);
        return control;
    }

    TestContainer m_container{640, 480};
};

// Gives a failure code in its usual form, so E_FAIL reads 0x80004005 and not as a negative number.
// The text is 10 characters, which fits the buffer.
std::string hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(hr));
    return text;
}

} // namespace

TEST_F(OleControlTest, RegistrationWritesTheClassAndUnregistrationRemovesEveryKey) {
    std::string registry = m_container.registryText();
    EXPECT_NE(registry.find(kProgId), std::string::npos) << registry;
    EXPECT_NE(registry.find("Apartment"), std::string::npos);
    EXPECT_NE(registry.find("Kavo Test Control"), std::string::npos)
        << "the type name comes from string 1";
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"Kavo.TestCtl.1", &clsid), S_OK);
    EXPECT_EQ(clsid, Lib::TestCtl::kClsid);
    ComPtr<ITypeLib> library;
    EXPECT_EQ(LoadRegTypeLib(Lib::kLibId, 1, 0, 0, library.put()), S_OK);
    // Lets go of the library before it is unregistered, and empties the pointer for the second
    // lookup below.
    library.reset();

    ASSERT_EQ(m_container.unregisterModule(kModule), S_OK);
    registry = m_container.registryText();
    EXPECT_EQ(registry.find(kProgId), std::string::npos) << registry;
    // A shared beginning of the module's GUIDs: the property page's class ID below starts with it
    // too. One search therefore covers several keys.
    EXPECT_EQ(registry.find("8D1E5A4"), std::string::npos)
        << "no key of the class or its library is left:\n"
        << registry;
    EXPECT_EQ(CLSIDFromProgID(u"Kavo.TestCtl.1", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(LoadRegTypeLib(Lib::kLibId, 1, 0, 0, library.put()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(OleControlTest, RegistersThroughTheRegistrationTool) {
    // The fixture has already registered the module. Removing it first means that the key found
    // below can come from the tool alone.
    ASSERT_EQ(m_container.unregisterModule(kModule), S_OK);
    std::string tool = TestContainer::modulePath("kavo-regsvr");
    std::string module = TestContainer::modulePath(kModule);
    // The tool runs as a separate process, so this also shows that what it writes to the registry
    // is seen by this one. A result of 0 means that it ran and reported success.
    ASSERT_EQ(std::system((tool + " " + module + " > /dev/null").c_str()), 0);
    EXPECT_NE(m_container.registryText().find(kProgId), std::string::npos);
    ASSERT_EQ(std::system((tool + " -u " + module + " > /dev/null").c_str()), 0);
    EXPECT_EQ(m_container.registryText().find(kProgId), std::string::npos);
    // Registers the module again from this process, after the tool has removed it.
    ASSERT_EQ(m_container.registerModule(kModule), S_OK);
}

TEST_F(OleControlTest, IsCreatedByProgIdAndPaintsWithOnDraw) {
    auto control = create(200, 100);
    ASSERT_TRUE(control);
    ASSERT_NE(control->window(), nullptr);
    EXPECT_EQ(GetParent(control->window()), control->frame());
    RECT client{};
    GetClientRect(control->window(), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);

    control->call("SetColor", {int(RGB(200, 30, 40))});
    control->call("SetCaption", {std::string("Hello 강의")});
    // Lets the pending repaint happen before the pixels are read.
    m_container.desktop().pump();
    auto& desktop = m_container.desktop();
    std::string png = desktop.savePng("olectl_paint");
    EXPECT_FALSE(png.empty());
    // The control covers (0, 0) to (199, 99). Both of those corners and (3, 50) show the set
    // colour, while (6, 6) already lies in the white field, so the colour forms a margin around
    // it.
    EXPECT_EQ(desktop.color(0, 0), RGB(200, 30, 40));
    EXPECT_EQ(desktop.color(3, 50), RGB(200, 30, 40));
    EXPECT_EQ(desktop.color(199, 99), RGB(200, 30, 40));
    EXPECT_EQ(desktop.color(6, 6), RGB(255, 255, 255));
    // Column 200 is the first one right of the control. Comparing it with a distant point avoids
    // naming the desktop's own colour.
    EXPECT_EQ(desktop.color(200, 50), desktop.color(300, 300))
        << "nothing is painted outside the control";
    // Counts pixels whose three channels are all below 100. The margin's red of 200 does not
    // count, so the dark pixels have to come from the caption. Just a lower bound is checked,
    // which leaves the exact glyph shapes open.
    int dark = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 10; x < 190; ++x) {
            COLORREF c = desktop.color(x, y);
            dark += GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
        }
    EXPECT_GT(dark, 20) << "the caption is drawn in the field";
}

TEST_F(OleControlTest, AnswersMethodsByNameWithScriptConversions) {
    auto control = create();
    ASSERT_TRUE(control);
    struct Case {
        const char* name;
        std::vector<kavo::test::ScriptValue> args;
        VARTYPE type;
        double value;
    };
    // Each row gives a call, the type the result must have and its value as a double. The strings
    // "1.25" and "2" are converted and add up to 3.25, and true counts as -1, so 1 and true give
    // 0. Negating 0 gives VARIANT_TRUE, which is -1. The lower-case "add" shows that names are
    // matched without regard to case.
    const Case cases[] = {
        {"Add", {2.5, 3}, VT_R8, 5.5},
        {"add", {std::string("1.25"), std::string("2")}, VT_R8, 3.25},
        {"Add", {1, true}, VT_R8, 0.0}, // VARIANT_TRUE is -1
        {"Ping", {7}, VT_I4, 7},
        {"Negate", {true}, VT_BOOL, 0},
        {"Negate", {0}, VT_BOOL, -1},
    };
    for (const Case& c : cases) {
        Variant result = control->call(c.name, c.args);
        EXPECT_EQ(control->lastResult(), S_OK) << c.name;
        Variant expected(c.value);
        ASSERT_EQ(result.type(), c.type) << c.name;
        // Brings each result to a double so that one comparison serves all rows. The type is
        // checked before this, because the conversion replaces it.
        ASSERT_TRUE(result.changeType(VT_R8));
        EXPECT_DOUBLE_EQ(result.get().dblVal, c.value) << c.name;
    }

    // A described property, and a method whose types come from C++ alone.
    EXPECT_EQ(control->put("Level", std::string("42")), S_OK);
    EXPECT_EQ(control->call("Level").get().lVal, 42);
    Variant area = control->call("Area", {3, 2.0});
    ASSERT_EQ(area.type(), VT_R8);
    EXPECT_DOUBLE_EQ(area.get().dblVal, 6.0);

    // Korean text reaches the control in code page 949 and comes back unchanged.
    control->call("SetCaption", {std::string("한글 제목")});
    EXPECT_EQ(kavo::test::textOf(control->call("GetCaption")), "한글 제목");

    // Three ways to fail, each with its own code: an unknown name, one argument where two are
    // needed, and a text that cannot be read as a number.
    control->call("Nothing");
    EXPECT_EQ(control->lastResult(), DISP_E_UNKNOWNNAME);
    control->call("Add", {1});
    EXPECT_EQ(control->lastResult(), DISP_E_BADPARAMCOUNT);
    control->call("Add", {std::string("three"), 1});
    EXPECT_EQ(control->lastResult(), DISP_E_TYPEMISMATCH) << hex(control->lastResult());
}

TEST_F(OleControlTest, FiresEventsSynchronouslyIntoASinkThatCallsBack) {
    auto control = create();
    ASSERT_TRUE(control);
    std::vector<std::string> seenInside;
    // The handler calls back into the control while the method that fired the event is still
    // running, so the control has to allow nested calls.
    control->onEvent([&](const FiredEvent& event) {
        if (event.name == "CaptionChanged")
            seenInside.push_back(kavo::test::textOf(control->call("GetCaption")));
        // Each event calls Ping again with one less until the value is 0. Ping(3) therefore leads
        // to calls with 3, 2, 1 and 0, and to four events.
        if (event.name == "Pinged" && event.args[0].get().iVal > 0)
            control->call("Ping", {event.args[0].get().iVal - 1});
    });

    Variant done = control->call("SetCaption", {std::string("첫째")});
    EXPECT_EQ(done.type(), VT_BOOL);
    ASSERT_EQ(control->events().size(), 1u);
    EXPECT_EQ(control->events()[0].name, "CaptionChanged");
    EXPECT_EQ(control->events()[0].id, 1);
    EXPECT_EQ(kavo::test::textOf(control->events()[0].args.at(0)), "첫째");
    EXPECT_EQ(seenInside, std::vector<std::string>{"첫째"})
        << "the handler ran before the method returned";

    control->clearEvents();
    Variant depth = control->call("Ping", {3});
    // The outer call still returns its own argument after the three nested calls have run inside
    // it.
    EXPECT_EQ(depth.get().lVal, 3);
    ASSERT_EQ(control->events().size(), 4u);
    for (SHORT i = 0; i < 4; ++i) {
        const FiredEvent& event = control->events()[i];
        EXPECT_EQ(event.name, "Pinged");
        ASSERT_EQ(event.args.size(), 2u);
        EXPECT_EQ(event.args[0].type(), VT_I2);
        EXPECT_EQ(event.args[0].get().iVal, 3 - i) << "nested calls fire in call order";
        EXPECT_EQ(event.args[1].type(), VT_R8);
        // The second argument is half of the first: 1.5, 1, 0.5 and 0.
        EXPECT_DOUBLE_EQ(event.args[1].get().dblVal, (3 - i) / 2.0);
    }
}

TEST_F(OleControlTest, ASinkMayLetTheControlGoFromInsideAnEvent) {
    auto control = create();
    ASSERT_TRUE(control);
    // Kept here because the window can no longer be asked of the control once the handler has
    // destroyed it.
    HWND window = control->window();
    // Runs while SetCaption is still on the call stack, so the control has to stay alive until
    // that method has returned, although its host has already let go.
    control->onEvent([&](const FiredEvent&) { control->destroy(); });
    control->call("SetCaption", {std::string("last words")});
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(control->dispatch(), nullptr);
}

TEST_F(OleControlTest, TheHostingProtocolRefusesWhatItCannotDo) {
    auto control = create();
    ASSERT_TRUE(control);
    ComPtr<kavo::ole::IHostedControl> hosted;
    ASSERT_EQ(
        control->dispatch()->QueryInterface(kavo::ole::IHostedControl::kIid, hosted.putVoid()),
        S_OK);
    HWND window = nullptr;
    // The control already has its window from create(). A second request has to fail and leave the
    // output handle null.
    EXPECT_EQ(hosted->CreateControlWindow(control->frame(), RECT{0, 0, 10, 10}, 2, 0, &window),
              E_UNEXPECTED)
        << "a control has one window";
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(hosted->GetControlWindow(&window), S_OK);
    EXPECT_EQ(window, control->window());
    // Destroys the window but not the control, which the next calls go on using.
    EXPECT_EQ(hosted->DestroyControlWindow(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    // Without a parent the request is refused, even though the control has no window at this point
    // and could make one.
    EXPECT_EQ(hosted->CreateControlWindow(nullptr, RECT{0, 0, 10, 10}, 2, 0, &window),
              E_INVALIDARG);
    EXPECT_EQ(
        hosted->CreateControlWindow(control->frame(), RECT{0, 0, 50, 40}, 3, WS_VISIBLE, &window),
        S_OK)
        << "a control whose window went makes a new one";
    // The third argument of CreateControlWindow becomes the child ID of the new window.
    EXPECT_EQ(GetDlgCtrlID(window), 3);

    IDispatch* dispatch = control->dispatch();
    DISPID ids[2] = {};
    // The strings have to outlive the pointer array below, which refers to their characters
    // directly.
    std::u16string names[] = {u"Add", u"a"};
    LPOLESTR both[] = {reinterpret_cast<LPOLESTR>(names[0].data()),
                       reinterpret_cast<LPOLESTR>(names[1].data())};
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, both, 2, 0, ids), DISP_E_UNKNOWNNAME)
        << "parameter names are not resolved";
    // The method name is resolved although the call as a whole fails because of the second name.
    EXPECT_EQ(ids[0], 3);
    // ID 3 is Add, so the method is found and then refused because no arguments came with it. ID
    // 99 below fails earlier, as it names no member.
    EXPECT_EQ(dispatch->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(
        dispatch->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
    ComPtr<ITypeInfo> info;
    // There is one type description, at index 0, so index 1 is out of range.
    EXPECT_EQ(dispatch->GetTypeInfo(1, 0, info.put()), DISP_E_BADINDEX);
    ComPtr<IConnectionPointContainer> points;
    ASSERT_EQ(dispatch->QueryInterface(IID_IConnectionPointContainer, points.putVoid()), S_OK);
    ComPtr<IConnectionPoint> point;
    // Events go out through the control's own event interface. Plain IDispatch is not accepted as
    // a name for it.
    EXPECT_EQ(points->FindConnectionPoint(IID_IDispatch, point.put()), CONNECT_E_NOCONNECTION);
}

TEST_F(OleControlTest, HostsTheMediaPlayerAndDrivesItByDispatchIdentifier) {
    // The control finds the player through the registry, so this has to come before OpenPlayer.
    m_container.registerMediaPlayers();
    auto control = create(320, 240);
    ASSERT_TRUE(control);
    Variant opened =
        control->call("OpenPlayer", {std::string("sim:lecture?duration=60&width=320&height=120")});
    ASSERT_EQ(opened.type(), VT_BOOL);
    ASSERT_EQ(opened.get().boolVal, VARIANT_TRUE);
    HWND player = GetDlgItem(control->window(), 1000);
    ASSERT_NE(player, nullptr) << "the player's window is a child of the control with its ID";

    // Moves the desktop's clock on by 8 seconds. The position may lag behind that because of
    // start-up, hence the lower bound of 2, but it cannot pass 8.
    m_container.desktop().advance(8000);
    Variant position = control->call("GetPlayerPosition");
    ASSERT_EQ(position.type(), VT_R8);
    EXPECT_GT(position.get().dblVal, 2.0);
    EXPECT_LE(position.get().dblVal, 8.0);
    m_container.desktop().savePng("olectl_player");
    EXPECT_EQ(kavo::test::textOf(control->call("GetPlayerUiMode")), "none");

    control->destroy();
    EXPECT_FALSE(IsWindow(player)) << "destroying the control destroys the player it hosts";
    // Unloads modules that have no objects left, so it has to follow destroy(). If the control
    // still held the player, the module would stay loaded and the next check would fail.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(kavo::ole::isModuleLoaded(TestContainer::modulePath("kavoplayer7.so")))
        << "and releases it, so its module may go";
}

TEST_F(OleControlTest, CreateControlFailuresLetThePlayerFallbackRunForReal) {
    m_container.registerMediaPlayers();
    // Answers the message box of the last round with OK. It has to be set before HostAnyPlayer
    // runs.
    m_container.desktop().setResponder(
        [](const kavo::win::ModalEvent&) { return std::optional<INT_PTR>(IDOK); });
    struct Case {
        bool newer;
        bool older;
        LONG kind;
        int childId;
    };
    // The rounds build on each other, since a player once unregistered stays so: first both are
    // there, then the older one, then none. The newer player is unregistered in the second and
    // again in the third round, and the repeated call has to succeed as well.
    for (const Case& c :
         {Case{true, true, 9, 1000}, Case{false, true, 6, 100}, Case{false, false, 0, 0}}) {
        if (!c.newer) {
            EXPECT_EQ(m_container.unregisterModule("kavoplayer7.so"), S_OK);
        }
        if (!c.older) {
            EXPECT_EQ(m_container.unregisterModule("kavoplayer64.so"), S_OK);
        }
        auto control = create(320, 240);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->call("HostAnyPlayer").get().lVal, c.kind);
        HWND child = GetWindow(control->window(), GW_CHILD);
        // The child ID tells which player was hosted: 1000 for the newer, 100 for the older, and 0
        // stands for no child window at all.
        EXPECT_EQ(child ? GetDlgCtrlID(child) : 0, c.childId) << c.kind;
    }
    char expected[64];
    // The control prints the failure code as a signed decimal number, so REGDB_E_CLASSNOTREG,
    // 0x80040154, appears as -2147221164.
    std::snprintf(expected, sizeof expected, "No player %d", int(REGDB_E_CLASSNOTREG));
    EXPECT_EQ(m_container.messageBoxTexts(), std::vector<std::string>{expected})
        << "one message, after both failed";
}

TEST_F(OleControlTest, HostingAClassThatIsNotRegisteredFailsCleanly) {
    auto control = create();
    ASSERT_TRUE(control);
    Variant error = control->call("CreateMissing");
    ASSERT_EQ(error.type(), VT_I4);
    EXPECT_EQ(HRESULT(error.get().lVal), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(GetWindow(control->window(), GW_CHILD), nullptr) << "no window is left behind";
    // With no player hosted the position is -1, and the control still answers after the failed
    // attempt.
    EXPECT_DOUBLE_EQ(control->call("GetPlayerPosition").get().dblVal, -1.0);
}

TEST_F(OleControlTest, MessageBoxesReachTheDesktopsRecords) {
    auto control = create();
    ASSERT_TRUE(control);
    m_container.desktop().setResponder(
        [](const kavo::win::ModalEvent&) { return std::optional<INT_PTR>(IDOK); });
    Variant answer = control->call("Warn", {std::string("플레이어 없음")});
    EXPECT_EQ(answer.get().lVal, IDOK);
    ASSERT_EQ(m_container.messageBoxTexts().size(), 1u);
    // The message is recorded in the control's code page, so it is converted before it is compared
    // with the UTF-8 literal.
    EXPECT_EQ(kavo::test::fromAnsi(m_container.messageBoxTexts()[0]), "플레이어 없음");
    EXPECT_EQ(m_container.desktop().modalEvents()[0].caption, "Kavo Test - Player");
}

TEST_F(OleControlTest, TwoInstancesLiveApartAndTheSecondOutlivesTheFirst) {
    auto first = create(100, 80);
    auto second = create(150, 80);
    ASSERT_TRUE(first && second);
    first->call("SetCaption", {std::string("one")});
    second->call("SetCaption", {std::string("two")});
    EXPECT_EQ(kavo::test::textOf(first->call("GetCaption")), "one");
    first->destroy();
    // The first control's end must not touch the second one's caption, which would happen if the
    // two shared their state.
    EXPECT_EQ(kavo::test::textOf(second->call("GetCaption")), "two");
    second->call("SetColor", {int(RGB(0, 128, 0))});
    m_container.desktop().pump();
    EXPECT_EQ(m_container.desktop().color(1, 1), RGB(0, 128, 0));
    // SetCaption fired the one event. Setting the colour adds none, and the first control's event
    // was not delivered to this sink.
    EXPECT_EQ(second->events().size(), 1u);

    std::string module = TestContainer::modulePath(kModule);
    // Called while one control lives and again after the last is gone, so the same request first
    // has to keep the module and then unload it.
    CoFreeUnusedLibraries();
    EXPECT_TRUE(kavo::ole::isModuleLoaded(module)) << "a living control keeps its module";
    second->destroy();
    CoFreeUnusedLibraries();
    EXPECT_FALSE(kavo::ole::isModuleLoaded(module)) << "the last control gone, the module may go";
}

TEST_F(OleControlTest, AnswersObjectSafetyThroughItsInterfaceMap) {
    auto control = create();
    ASSERT_TRUE(control);
    ComPtr<IObjectSafety> safety;
    ASSERT_EQ(control->dispatch()->QueryInterface(IID_IObjectSafety, safety.putVoid()), S_OK);
    ComPtr<IUnknown> identity;
    ASSERT_EQ(safety->QueryInterface(IID_IUnknown, identity.putVoid()), S_OK);
    ComPtr<IUnknown> same;
    control->dispatch()->QueryInterface(IID_IUnknown, same.putVoid());
    // COM requires an object to give the same IUnknown pointer whichever of its interfaces is
    // asked. Comparing the pointers is how callers tell whether two interfaces belong to one
    // object.
    EXPECT_EQ(identity.get(), same.get()) << "the nested object answers for the control's identity";

    DWORD supported = 0;
    DWORD enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
    // The value 3 combines the two option bits, 1 for callers and 2 for data.
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 3u);
    const IID missing = kavo::ole::guid("{11111111-2222-3333-4444-555555555555}");
    // Cleared first, so the values checked below must have been written by the call that failed.
    supported = enabled = 0;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(missing, &supported, &enabled), E_NOINTERFACE);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 3u);
    struct Case {
        DWORD mask;
        DWORD enabled;
        HRESULT hr;
    };
    // The mask selects bits and the second value says which of them should be on. Mask 3 with
    // value 1 asks for bit 2 to be off and fails, mask 1 with value 3 concerns bit 1 alone and
    // succeeds, and bit 4 is not supported.
    for (const Case& c :
         {Case{3, 1, E_FAIL}, Case{1, 3, S_OK}, Case{3, 3, S_OK}, Case{4, 4, E_FAIL}})
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, c.mask, c.enabled), c.hr)
            << c.mask << c.enabled;
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(missing, 1, 1), E_NOINTERFACE);
}

TEST_F(OleControlTest, RegistersItsPropertyPageWhichIsCreatableOnItsTemplate) {
    const CLSID page = kavo::ole::guid("{8D1E5A4D-2C7B-4F19-A6E3-5B0C9D2F7A10}");
    EXPECT_NE(m_container.registryText().find("Kavo Test Property Page"), std::string::npos);
    ComPtr<IUnknown> object;
    ASSERT_EQ(CoCreateInstance(page, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.putVoid()),
              S_OK);
    // Lets go of the page created directly, before the control makes one of its own.
    object.reset();
    auto control = create();
    ASSERT_TRUE(control);
    // The page's title and its text, joined by a bar.
    EXPECT_EQ(kavo::test::textOf(control->call("DescribePage")), "General|Nothing to set here.");

    ASSERT_EQ(control->call("ShowPage").get().boolVal, VARIANT_TRUE);
    // With no player hosted, the page is the control's first child window, and the text line is in
    // turn the first child of the page.
    HWND window = GetWindow(control->window(), GW_CHILD);
    ASSERT_NE(window, nullptr) << "the page is a child of the control";
    HWND text = GetWindow(window, GW_CHILD);
    ASSERT_NE(text, nullptr);
    char line[64] = {};
    GetWindowTextA(text, line, sizeof line);
    EXPECT_STREQ(line, "Nothing to set here.");
    m_container.desktop().pump();
    m_container.desktop().savePng("olectl_property_page");
    control->destroy();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(OleControlTest, StartsItsModuleObjectOnceAndResetsItsPersistentState) {
    auto first = create();
    auto second = create();
    ASSERT_TRUE(first && second);
    // Earlier tests may have started (and, when their controls were gone, stopped) it.
    LONG starts = first->call("ModuleStarts").get().lVal;
    EXPECT_GE(starts, 1);
    EXPECT_EQ(second->call("ModuleStarts").get().lVal, starts)
        << "the module starts once, not per control";
    second->call("SetCaption", {std::string("kept")});
    // ResetState returns the caption as it is after the reset, so "kept" has to be gone.
    EXPECT_EQ(kavo::test::textOf(second->call("ResetState")), "") << "reset loads every default";
}

TEST_F(OleControlTest, ShowsItsPropertyPageModallyInAFrame) {
    auto control = create();
    ASSERT_TRUE(control);
    auto& desktop = m_container.desktop();
    std::string seen;
    bool pageShown = false;
    // Registered before ShowProperties, because that call does not return until the frame closes.
    // The callback runs inside the modal loop, looks at the open frame and then presses Escape,
    // without which the test would hang.
    desktop.whenIdle([&] {
        desktop.pump();
        seen = desktop.savePng("olectl_property_frame");
        HWND frame = GetForegroundWindow();
        char title[64] = {};
        GetWindowTextA(frame, title, sizeof title);
        EXPECT_STREQ(title, "General");
        // Stored and checked after the call, so the test also fails if the callback did not run at
        // all.
        pageShown = GetDlgItem(frame, IDOK) != nullptr && GetWindow(frame, GW_CHILD) != nullptr;
        desktop.key(VK_ESCAPE);
    });
    Variant hr = control->call("ShowProperties");
    EXPECT_EQ(HRESULT(hr.get().lVal), S_OK) << hex(hr.get().lVal);
    EXPECT_TRUE(pageShown);
    EXPECT_FALSE(seen.empty());
    ASSERT_FALSE(desktop.modalEvents().empty());
    EXPECT_EQ(desktop.modalEvents().back().kind, kavo::win::ModalEvent::Kind::Dialog);
    // Add is called once more to show that the modal loop left the control usable.
    EXPECT_EQ(control->call("Add", {1, 1}).get().dblVal, 2.0)
        << "the control answers after the frame closed";
}

TEST_F(OleControlTest, ServesItsRegisteredTypeLibrary) {
    auto control = create();
    ASSERT_TRUE(control);
    UINT count = 0;
    EXPECT_EQ(control->dispatch()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(control->dispatch()->GetTypeInfo(0, 0, info.put()), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, Lib::DTestCtl::kIid);
    // The attributes belong to the type info and have to be handed back to the same object, after
    // the last use of attr.
    info->ReleaseTypeAttr(attr);
    ComPtr<IDispatch> byInterface;
    // The control answers to the GUID of its own dispatch interface as well as to IDispatch.
    EXPECT_EQ(control->dispatch()->QueryInterface(Lib::DTestCtl::kIid, byInterface.putVoid()),
              S_OK);
    // The name has to lead to the number fixed in the type library, since callers may use the
    // number directly.
    EXPECT_EQ(control->idOf("GetPlayerPosition"), 7);
}
