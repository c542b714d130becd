/*
 * Drives an automation object through COleDispatchDriver by numeric identifier, without looking up
 * names. Each call passes through IDispatch to the Player member that dispatchTable binds to that
 * identifier, and results come back converted to the requested VT type. Player keeps its state
 * between calls, so a value put by one call, or a play made through the controls sub-object, can
 * be read back by a later one.
 */
#include "platform/ole/com_object.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/dispatch_driver.h"

#include <gtest/gtest.h>

using namespace kavo::ole;

namespace {

// Answers a few identifiers the way a media player's dispatch surface does.
class Player : public ComObject<Player, DispatchImpl<Player>> {
public:
    // Built on the first call and shared by all players. An entry with a getter alone, such as
    // playState, is read-only.
    static const DispatchTable<Player>& dispatchTable() {
        static const DispatchTable<Player> table{
            dispatchProperty<&Player::url, &Player::setUrl>(1, "URL"),
            dispatchProperty<&Player::position, &Player::setPosition>(56, "currentPosition"),
            dispatchProperty<&Player::state>(10, "playState"),
            dispatchProperty<&Player::mute, &Player::setMute>(104, "mute"),
            dispatchMethod<&Player::play>(51, "play"),
            dispatchProperty<&Player::self>(4, "controls"),
        };
        return table;
    }
    std::string url() const { return m_url; }
    void setUrl(const char* url) { m_url = url; }
    double position() const { return m_position; }
    void setPosition(double p) { m_position = p; }
    int state() const { return m_state; }
    bool mute() const { return m_mute; }
    void setMute(bool m) { m_mute = m; }
    void play() { m_state = 3; }
    // The caller receives a reference of its own. Without AddRef, releasing controls would use up
    // the reference held by player and destroy the object under it.
    IDispatch* self() {
        AddRef();
        return this;
    }

private:
    std::string m_url;
    double m_position = 0;
    int m_state = 1;
    bool m_mute = false;
};

} // namespace

TEST(DispatchDriver, DrivesAnObjectByIdentifier) {
    COleDispatchDriver player((new Player)->primary());
    // The VTS string describes the variadic arguments that follow. The compiler does not check
    // them against it, so they must agree in number and type.
    EXPECT_EQ(player.InvokeHelper(1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                                  reinterpret_cast<const BYTE*>(VTS_BSTR),
                                  "sim:lecture1?duration=600"),
              S_OK);
    std::string url;
    EXPECT_EQ(player.GetProperty(1, VT_BSTR, &url), S_OK);
    EXPECT_EQ(url, "sim:lecture1?duration=600");
    EXPECT_EQ(player.SetProperty(56, VT_R8, 12.5), S_OK);
    double position = 0;
    player.InvokeHelper(56, DISPATCH_PROPERTYGET, VT_R8, &position, nullptr);
    EXPECT_EQ(position, 12.5);
    EXPECT_EQ(player.InvokeHelper(104, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                                  reinterpret_cast<const BYTE*>(VTS_BOOL), TRUE),
              S_OK);
    BOOL mute = FALSE;
    player.GetProperty(104, VT_BOOL, &mute);
    EXPECT_TRUE(mute);

    // A sub-object fetched for one call and released after it.
    IDispatch* controls = nullptr;
    ASSERT_EQ(player.GetProperty(4, VT_DISPATCH, &controls), S_OK);
    // The driver takes over the reference that GetProperty returned, and ReleaseDispatch gives it
    // back. The object lives on through player, where playState then reads 3.
    COleDispatchDriver driver(controls);
    EXPECT_EQ(driver.InvokeHelper(51, DISPATCH_METHOD, VT_EMPTY, nullptr,
                                  reinterpret_cast<const BYTE*>(VTS_NONE)),
              S_OK);
    driver.ReleaseDispatch();
    LONG state = 0;
    player.GetProperty(10, VT_I4, &state);
    EXPECT_EQ(state, 3);

    // Failures leave the neutral value.
    double unknown = 7;
    EXPECT_EQ(player.InvokeHelper(999, DISPATCH_PROPERTYGET, VT_R8, &unknown, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(unknown, 0);
    std::string text = "x";
    EXPECT_EQ(player.InvokeHelper(56, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                                  reinterpret_cast<const BYTE*>(VTS_BSTR), "fast"),
              DISP_E_TYPEMISMATCH);
    // A driver with no object attached reports E_POINTER and still clears the output, here from
    // "x" to an empty string.
    COleDispatchDriver none;
    EXPECT_EQ(none.GetProperty(1, VT_BSTR, &text), E_POINTER);
    EXPECT_EQ(text, "");
}
