// The one-second status timer: follows the player, reports status changes to the page, shows
// the video when playback first runs, feeds the panel and records the tenths reached.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/constants.h"
#include "status/play_status.h"
#include "status/status_values.h"

#include <cstdint>

using namespace kavo::control;
using namespace kavo::status;
using kavo::panel::kPlayButtonPaused;

namespace {

constexpr double kEndWatchSeconds = 5.0;

} // namespace

void CKavoPlayerVer20Ctrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kStatusTimerId) {
        COleControl::OnTimer(nIDEvent);
        return;
    }
    m_record.tick();
    if (!HasPlayer())
        return;
    WatchFullScreen();

    long buffering = 0;
    const int status = ReadStatus(buffering);
    const std::string word = statusWord(status, buffering);
    if (status == kStatusStopped) {
        m_bScanning = FALSE;
        PanelUpdatePlayButton(kPlayButtonPaused);
        m_record.reopenAll();
    }
    if (status != m_nLastStatus) {
        m_nLastStatus = static_cast<short>(status);
        FireEvent(Kavo::DKavoPlayerVer20Events::ChangeStatus.id, static_cast<SHORT>(status));
    }
    if (isRunning(status) && !m_bVideoShown) {
        m_bVideoShown = TRUE;
        InvalidateControl();
        if (!m_bFullScreen)
            SetDisplaySize(static_cast<SHORT>(g_nDisplaySize));
        // Once per control, after its page is shown and playing: reports left waiting by an
        // earlier page or process go now.
        if (!m_bOutboxTried) {
            m_bOutboxTried = TRUE;
            SendWaitingReports();
        }
    }

    const CString line(statusLine(CurClockText(), AllPlayClockText(), word).c_str());
    if (!m_bFullScreen)
        PanelSetStatusText(line);

    const double duration = DurationSeconds();
    const double position = PositionSeconds();
    if (!m_bFullScreen)
        PanelSetSeekPosition(duration, position);
    if (status == kStatusPlaying && duration - kEndWatchSeconds < position)
        m_bAtEnd = TRUE;
    if (!m_bScanning)
        m_record.record(static_cast<std::int64_t>(position), static_cast<std::int64_t>(duration));
}

void CKavoPlayerVer20Ctrl::WatchFullScreen() {
    if (Player()->isFullScreen()) {
        m_bFullScreen = TRUE;
    } else if (m_bFullScreen) {
        SetFullMode(kFullModeOff);
        m_bFullScreen = FALSE;
    }
}

int CKavoPlayerVer20Ctrl::ReadStatus(long& bufferingPercent) {
    PlayerWrapper* player = Player();
    bufferingPercent = player->buffering();
    const long state = player->playState();
    return m_pWmpPlayer ? static_cast<int>(state) : statusOfPlayer64(state);
}
