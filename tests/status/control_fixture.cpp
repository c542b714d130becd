/*
 * Hosts the lecture control in a test container and drives it by script calls, window messages and
 * a simulated clock, then reads back its events, report fields, menus and player window. SetUp
 * prepares the profile folder, the environment and the responder for modal windows, so it has to
 * run before createControl, and the other helpers need the control that createControl makes. Popup
 * menus pass through answer, which records what they showed and returns the command the test
 * stored beforehand. That stored command and the list of recorded menus are kept for the whole
 * test.
 */
#include "tests/status/control_fixture.h"

#include "KavoPlayerVer20_interface.h"

#include "platform/ole/com_ptr.h"
#include "platform/ole/dispatch_driver.h"
#include "platform/win/menus/menus.h"

#include <cstdlib>
#include <filesystem>

namespace kavo::test {

namespace {

// Counted from zero, so this is the popup's seventh item.
constexpr int kBookmarkSubmenu = 6;
// The hosted players: their child ids and the dispatch ids of the rate.
constexpr int kPlayer7Id = 1000;
constexpr int kPlayer64Id = 100;
// This player keeps its rate on a separate settings object, so reading it takes two property gets.
// The other player has the rate on its own dispatch interface.
constexpr DISPID kPlayer7Settings = 5;
constexpr DISPID kPlayer7Rate = 106;
constexpr DISPID kPlayer64Rate = 1028;

// Gives one entry per position, converted from the ANSI code page so that tests can compare with
// plain literals. A separator gives "", which keeps the indexes equal to the menu positions.
std::vector<std::string> texts(HMENU menu) {
    std::vector<std::string> found;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Cleared for each item, so an item without text cannot show the text of the one before.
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
    // A proxy set in the surrounding environment could divert the control's requests, so each test
    // starts without one.
    unsetenv("http_proxy");
    unsetenv("no_proxy");
    kavo::inet::setTimeouts({2000, 4000});
    // Modal windows are answered from here, so a message box or popup menu opened during a call
    // returns without a user.
    container.desktop().setResponder(
        [this](const win::ModalEvent& event) { return answer(event); });
}

// The control may be null here, when a test made none or createControl failed. It is destroyed
// before the proxy setting and the timeouts are put back.
void ControlTest::TearDown() {
    if (control)
        control->destroy();
    control.reset();
    unsetenv("http_proxy");
    kavo::inet::setTimeouts({});
}

// The players have to be registered before the control is created, because it picks its player
// from those it finds; with None neither branch runs. A failed ASSERT leaves only this function,
// so the caller carries on with a null control.
void ControlTest::createControl(Players players) {
    if (players == Players::Both) {
        container.registerMediaPlayers();
    } else if (players == Players::Only64) {
        ASSERT_EQ(container.registerModule("kavoplayer64.so"), S_OK);
    }
    ASSERT_EQ(container.registerModule("KAVOPLAYERVER20.OCX"), S_OK);
    control =
        container.create(kavo::idl::KAVOPLAYERVER20Lib::KavoPlayerVer20::kProgId, kWidth, kHeight);
    ASSERT_TRUE(control);
}

void ControlTest::openUnit(const std::string& address, int seconds, const std::string& unit) {
    call("InitPlayInfo", {address, "kim01", "R000123", "LC0042", "10.0.0.7", 0});
    call("FileOpen", {"sim:lecture?duration=" + std::to_string(seconds), unit, 1, "20261218"});
}

void ControlTest::tick(int seconds) {
    // The clock takes milliseconds. The factor is widened first, since an int product would
    // overflow from 2147484 seconds on.
    container.desktop().advance(1000 * std::int64_t(seconds));
}

// FromHandlePermanent finds only an object already attached to the window and makes no temporary
// one. The cast is unchecked and relies on that object being the control.
CKavoPlayerVer20Ctrl& ControlTest::object() const {
    CWnd* window = CWnd::FromHandlePermanent(control->window());
    EXPECT_TRUE(window);
    return *static_cast<CKavoPlayerVer20Ctrl*>(window);
}

std::string ControlTest::resultData() {
    return textOf(call("ResultData"));
}

std::string ControlTest::field(const std::string& report, const std::string& key) {
    // The "&" and "=" around the key keep T1 from matching T10. A key that is absent gives "?",
    // which differs from a key with an empty value.
    const std::string marker = "&" + key + "=";
    size_t at = report.find(marker);
    if (at == std::string::npos)
        return "?";
    at += marker.size();
    // For "&T1=5&T2=7" the value of T1 starts at 4 and the next "&" is at 5, so one character is
    // taken. For the last key find gives npos and substr stops at the end of the report.
    return report.substr(at, report.find('&', at) - at);
}

// Always gives ten values, T1 at index 0. A missing or empty field becomes 0 through atoi, so use
// field where that difference matters.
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

std::vector<std::string> ControlTest::events(const std::string& name) const {
    return eventTexts(*control, name);
}

std::vector<double> ControlTest::numbers(const std::string& name) const {
    std::vector<double> found;
    // Events without arguments are skipped, so the result can be shorter than count for the same
    // name.
    for (const FiredEvent& event : control->events())
        if (event.name == name && !event.args.empty())
            found.push_back(numberOf(event.args[0]));
    return found;
}

// Taken by value because changeType converts in place. The value -12345 marks a result that is not
// a number, so a comparison in the test fails visibly.
double ControlTest::numberOf(ole::Variant value) {
    return value.changeType(VT_R8) ? value.get().dblVal : -12345.0;
}

// Message boxes and dialogs get OK. For a popup the texts are copied while the menu is still open,
// and the stored answer stays in force for later menus until the test changes it.
std::optional<INT_PTR> ControlTest::answer(const win::ModalEvent& event) {
    if (event.kind != win::ModalEvent::Kind::PopupMenu)
        return IDOK;
    ShownMenu shown;
    shown.menu = win::menuOfPopupWindow(event.window);
    shown.items = texts(shown.menu);
    // The texts and ids of the submenu are gathered over the same positions, so marks[i] and
    // markIds[i] describe the same item.
    if (HMENU marks = GetSubMenu(shown.menu, kBookmarkSubmenu)) {
        shown.marks = texts(marks);
        for (int i = 0; i < GetMenuItemCount(marks); ++i)
            shown.markIds.push_back(GetMenuItemID(marks, i));
    }
    m_menus.push_back(shown);
    return INT_PTR(m_menuAnswer);
}

LRESULT ControlTest::send(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = SendMessage(control->window(), message, wParam, lParam);
    // SendMessage returns once the message is handled; the pump then delivers whatever that
    // handling posted.
    container.desktop().pump();
    return result;
}

void ControlTest::enterFullScreen() {
    ole::Variant entered = call("SetFullMode", {1});
    // The result is converted first, since lVal may be read only from a VT_I4 variant.
    ASSERT_TRUE(entered.changeType(VT_I4));
    ASSERT_NE(entered.get().lVal, 0) << "full screen needs the video shown and playing";
}

HWND ControlTest::playerWindow() const {
    for (int id : {kPlayer7Id, kPlayer64Id})
        if (HWND player = GetDlgItem(control->window(), id))
            return player;
    return nullptr;
}

// Screen coordinates. The tests compare them with positions inside the control, which works
// because its window sits at the screen origin. Without a player window the rectangle stays all
// zero.
RECT ControlTest::playerRect() const {
    RECT rect{};
    GetWindowRect(playerWindow(), &rect);
    return rect;
}

double ControlTest::playerRate() const {
    static constexpr BYTE kNone[] = VTS_NONE;
    CWnd* wrapper = CWnd::FromHandlePermanent(playerWindow());
    // GetControlUnknown hands out a pointer without adding a reference, so it is not released
    // here.
    IUnknown* player = wrapper ? wrapper->GetControlUnknown() : nullptr;
    if (!player)
        return 0;
    ole::ComPtr<IDispatch> dispatch;
    player->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.put()));
    double rate = 0;
    if (GetDlgItem(control->window(), kPlayer64Id)) {
        ole::invokeHelper(dispatch.get(), kPlayer64Rate, DISPATCH_PROPERTYGET, VT_R8, &rate, kNone);
        return rate;
    }
    LPDISPATCH settings = nullptr;
    ole::invokeHelper(dispatch.get(), kPlayer7Settings, DISPATCH_PROPERTYGET, VT_DISPATCH,
                      &settings, kNone);
    if (settings) {
        ole::invokeHelper(settings, kPlayer7Rate, DISPATCH_PROPERTYGET, VT_R8, &rate, kNone);
        // The property get returned a reference that belongs to the caller.
        settings->Release();
    }
    return rate;
}

} // namespace kavo::test
