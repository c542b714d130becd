/*
 * Sets up the surroundings in which tests drive a hosted control: first the profile folder,
 * network settings and answers to modal windows, then the players, the control and the probe. The
 * helpers call the control, advance the virtual clock and read back its report, events, menus and
 * player. The probe is made along with the first control, so helpers that use it need
 * createControl() or create() before them. TearDown destroys the control and then resets the proxy
 * and the timeouts.
 */
#include "tests/support/control_fixture.h"

#include "platform/inet/wininet.h"
#include "platform/ole/dispatch_driver.h"
#include "platform/win/menus/menus.h"

#include <cstdlib>
#include <filesystem>

namespace kavo::test {

namespace {

constexpr int kBookmarkSubmenu = 6;
// The hosted players' dispatch ids of the rate.
constexpr DISPID kPlayer7Settings = 5;
constexpr DISPID kPlayer7Rate = 106;
constexpr DISPID kPlayer64Rate = 1028;

// Goes by position, so an index in the result is the item's place in the menu. The buffer is
// zeroed for each item, so one without text, such as a separator, becomes an empty entry and keeps
// the others in place.
std::vector<std::string> texts(HMENU menu) {
    std::vector<std::string> found;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char buffer[256] = {};
        GetMenuStringA(menu, UINT(i), buffer, sizeof buffer, MF_BYPOSITION);
        found.push_back(fromAnsi(buffer));
    }
    return found;
}

} // namespace

void ControlTest::SetUp() {
    // The jump step is saved in the module's profile at destruction: each test starts with
    // an empty profile folder (the module takes the folder when it is first loaded).
    const char* output = std::getenv("KAVO_TEST_OUTPUT");
    m_profiles = std::filesystem::path(output ? output : ".") / "profile";
    std::filesystem::remove_all(m_profiles);
    std::filesystem::create_directories(m_profiles);
    setenv("KAVO_PROFILE_DIR", m_profiles.c_str(), 1);
    // A proxy set in the developer's shell would otherwise draw off the requests meant for the
    // tests' own listeners.
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    kavo::inet::setTimeouts({2000, 4000});
    // Installed before a control exists, so a message box or menu is answered from the start.
    desktop().setResponder([this](const win::ModalEvent& event) { return answer(event); });
    ASSERT_EQ(m_container.registerModule(kProbeModule), S_OK);
}

void ControlTest::TearDown() {
    if (control)
        control->destroy();
    control.reset();
    unsetenv("http_proxy");
    kavo::inet::setTimeouts({});
}

// With Players::None nothing is registered. A failed ASSERT leaves this helper but not the test
// that called it.
void ControlTest::registerPlayers(Players players) {
    if (players == Players::Both) {
        m_container.registerMediaPlayers();
    } else if (players == Players::Only64) {
        ASSERT_EQ(m_container.registerModule("kavoplayer64.so"), S_OK);
    }
}

std::unique_ptr<HostedControl> ControlTest::create(int width, int height) {
    HRESULT hr = S_OK;
    auto hosted = m_container.create(kProgId, width, height, &hr);
    EXPECT_EQ(hr, S_OK);
    if (!m_probe)
        m_probe = std::make_unique<Probe>(TestContainer::modulePath(kProbeModule));
    return hosted;
}

void ControlTest::createControl(Players players) {
    registerPlayers(players);
    control = create();
    ASSERT_TRUE(control);
}

// These fixed values are what the tests expect in the report, for example "ID=kim01&LRN=R000123";
// the 1 becomes LHF.
void ControlTest::openUnit(const std::string& address, int seconds, const std::string& unit) {
    call("InitPlayInfo", {address, "kim01", "R000123", "LC0042", "10.0.0.7", 0});
    call("FileOpen", {"sim:lecture?duration=" + std::to_string(seconds), unit, 1, "20261218"});
}

void ControlTest::openSim(HostedControl& hosted, const std::string& query, std::int64_t ms) {
    EXPECT_TRUE(isTrue(hosted.call("FileOpen", {"sim:lecture?" + query, "U1", 1, "10:00"})));
    if (ms)
        desktop().advance(ms);
}

std::string ControlTest::resultData() {
    return textOf(call("ResultData"));
}

// The "&" and "=" around the key keep T1 from matching T10. The first field, ID, has no "&" before
// it and so gives "?", as does a missing key. For the last field find returns npos, and substr
// stops at the end of the text.
std::string ControlTest::field(const std::string& report, const std::string& key) {
    const std::string marker = "&" + key + "=";
    size_t at = report.find(marker);
    if (at == std::string::npos)
        return "?";
    at += marker.size();
    return report.substr(at, report.find('&', at) - at);
}

// A missing field reads as 0, because atoi turns the "?" of field() into 0.
std::vector<int> ControlTest::times(const std::string& report) {
    std::vector<int> found;
    for (int n = 1; n <= 10; ++n)
        found.push_back(std::atoi(field(report, "T" + std::to_string(n)).c_str()));
    return found;
}

std::vector<int> ControlTest::reached(const std::string& report) {
    std::vector<int> found;
    for (int n = 1; n <= 10; ++n)
        found.push_back(std::atoi(field(report, "B" + std::to_string(n)).c_str()));
    return found;
}

std::filesystem::path ControlTest::outboxFolder() const {
    return m_profiles / std::filesystem::path(kProbeModule).replace_extension(".outbox");
}

std::vector<std::string> ControlTest::events(const std::string& name) const {
    return eventTexts(*control, name);
}

// Events without arguments are left out, so the list can be shorter than the number of events
// fired.
std::vector<double> ControlTest::numbers(const std::string& name) const {
    std::vector<double> found;
    for (const FiredEvent& event : control->events())
        if (event.name == name && !event.args.empty())
            found.push_back(numberOf(event.args[0]));
    return found;
}

// Takes the value without converting it, so a result of another type shows up as -12345;
// numberOf() below converts first.
double ControlTest::number(const ole::Variant& variant) {
    const VARIANT& value = variant.get();
    switch (value.vt) {
    case VT_R8:
        return value.dblVal;
    case VT_I4:
        return value.lVal;
    case VT_I2:
        return value.iVal;
    default:
        return -12345;
    }
}

double ControlTest::numberOf(ole::Variant value) {
    return value.changeType(VT_R8) ? value.get().dblVal : -12345.0;
}

// Copies the texts and ids while the menu is open, since its handles need not outlive it, and then
// picks the answer the test has set. Other modal windows are closed with OK.
std::optional<INT_PTR> ControlTest::answer(const win::ModalEvent& event) {
    if (event.kind != win::ModalEvent::Kind::PopupMenu)
        return IDOK;
    ShownMenu shown;
    shown.menu = win::menuOfPopupWindow(event.window);
    shown.items = texts(shown.menu);
    if (HMENU marks = GetSubMenu(shown.menu, kBookmarkSubmenu)) {
        shown.marks = texts(marks);
        for (int i = 0; i < GetMenuItemCount(marks); ++i)
            shown.markIds.push_back(GetMenuItemID(marks, i));
    }
    m_menus.push_back(shown);
    return INT_PTR(m_menuAnswer);
}

// The pump handles what the message posted, so the test sees the state after it.
LRESULT ControlTest::send(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = SendMessage(control->window(), message, wParam, lParam);
    desktop().pump();
    return result;
}

void ControlTest::enterFullScreen() {
    ole::Variant entered = call("SetFullMode", {1});
    ASSERT_TRUE(entered.changeType(VT_I4));
    ASSERT_NE(entered.get().lVal, 0) << "full screen needs the video shown and playing";
}

RECT ControlTest::playerRect() const {
    RECT rect{};
    GetWindowRect(playerWindow(), &rect);
    return rect;
}

// With an object id the property is read from that sub-object, whose reference belongs to this
// method and is released at the end; the player's own is not. The -777 remains if the call writes
// no value.
LONG ControlTest::playerLong(DISPID id, DISPID object) {
    static constexpr BYTE kNone[] = VTS_NONE;
    IDispatch* player = m_probe->playerDispatch();
    LPDISPATCH sub = nullptr;
    if (object) {
        ole::invokeHelper(player, object, DISPATCH_PROPERTYGET, VT_DISPATCH, &sub, kNone);
        player = sub;
    }
    LONG value = -777;
    ole::invokeHelper(player, id, DISPATCH_PROPERTYGET, VT_I4, &value, kNone);
    if (sub)
        sub->Release();
    return value;
}

// Kind 6 has the rate on the player itself, the other on its settings object. Without a probe, a
// player or settings the result is 0.
double ControlTest::playerRate() {
    static constexpr BYTE kNone[] = VTS_NONE;
    IDispatch* player = m_probe ? m_probe->playerDispatch() : nullptr;
    if (!player)
        return 0;
    double rate = 0;
    if (m_probe->playerKind() == 6) {
        ole::invokeHelper(player, kPlayer64Rate, DISPATCH_PROPERTYGET, VT_R8, &rate, kNone);
        return rate;
    }
    LPDISPATCH settings = nullptr;
    ole::invokeHelper(player, kPlayer7Settings, DISPATCH_PROPERTYGET, VT_DISPATCH, &settings,
                      kNone);
    if (settings) {
        ole::invokeHelper(settings, kPlayer7Rate, DISPATCH_PROPERTYGET, VT_R8, &rate, kNone);
        settings->Release();
    }
    return rate;
}

} // namespace kavo::test
