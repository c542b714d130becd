#pragma once
// A player with its window, as each player control holds them: the window shows the player's
// picture and is woken by the player's engines. The window goes first, so that no wake-up
// reaches a window whose player is gone.

#include "platform/media/player.h"
#include "platform/media/player_window.h"

namespace kavo::media {

class PlayerHost {
public:
    PlayerHost() : m_player(m_window.waker()) { m_window.attach(&m_player); }
    ~PlayerHost() {
        m_window.attach(nullptr);
        m_window.destroy();
    }
    PlayerHost(const PlayerHost&) = delete;
    PlayerHost& operator=(const PlayerHost&) = delete;

    Player& player() { return m_player; }
    PlayerWindow& window() { return m_window; }

private:
    PlayerWindow m_window;
    Player m_player;
};

} // namespace kavo::media
