// Transport: opening, playing, pausing, stopping, scanning, seeking, jumping, the clocks,
// volume and mute, buffering, bandwidth and the Windows version.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/clock_text.h"
#include "control/constants.h"
#include "control/transport_math.h"
#include "status/status_values.h"

#include <cmath>
#include <cstdint>

using namespace kavo::control;
using namespace kavo::panel;

namespace {

// Carries the page's calls and the panel's buttons to the player wrapper. FileOpen fills the play
// record, creates the player if there is none, resets the state of the previous clip and ends up
// in FilePlay. Seeks and jumps meet in SetPosition. Two flags link the calls: m_bAtEnd makes the
// next play start from 0, and m_bScanning makes it return the panel to normal speed.
constexpr char kOpenFailed[] = "초기화에 실패하였습니다";
constexpr char kNotInitialised[] = "초기화가 되지 않아 시작할 수 없습니다";
constexpr char kNoPlayerClock[] = "00:00:00";
constexpr double kNoPlayerTime = -1.0;

// Sets a flag for the life of the object.
class FlagScope {
public:
    explicit FlagScope(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~FlagScope() { m_flag = FALSE; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    BOOL& m_flag;
};

} // namespace

BOOL CKavoPlayerVer20Ctrl::FileOpen(const char* strPath, const char* strUnit_CD,
                                    SHORT nLec_His_Flag, const char* strTime) {
    if (m_bOpening || m_bReporting) {
        // A page that opens again from every open's own events would never end.
        if (m_nChainedOpens + m_queuedOpens.size() >= kMaxChainedOpens) {
            OutputDebugStringA("FileOpen: too many opens in a row from inside an open; refused\n");
            return FALSE;
        }
        m_queuedOpens.push_back({strPath ? strPath : "", strUnit_CD ? strUnit_CD : "",
                                 nLec_His_Flag, strTime ? strTime : ""});
        return TRUE;
    }
    m_nChainedOpens = 0;
    const BOOL opened = OpenUnit(strPath, strUnit_CD, nLec_His_Flag, strTime);
    RunQueuedOpens();
    return opened;
}

void CKavoPlayerVer20Ctrl::RunQueuedOpens() {
    while (!m_queuedOpens.empty() && !m_bOpening && !m_bReporting) {
        const QueuedOpen next = std::move(m_queuedOpens.front());
        m_queuedOpens.pop_front();
        ++m_nChainedOpens;
        OpenUnit(next.path.c_str(), next.unitCode.c_str(), next.lecHisFlag, next.time.c_str());
    }
}

BOOL CKavoPlayerVer20Ctrl::OpenUnit(const char* strPath, const char* strUnit_CD,
                                    SHORT nLec_His_Flag, const char* strTime) {
    const FlagScope opening(m_bOpening);
    // A page moving on by itself reports the unit it leaves, as a unit switch does; after a
    // switch, which has just reported it, nothing is due. The report due is taken before
    // the delivery, which may run the message loop.
    const bool reportDue = m_record.reportDue();
    m_record.reportTaken();
    if (reportDue && HasReportAddress())
        SendReport();
    // Without InitPlayInfo the record is made empty here: playback works, no report is due.
    if (!m_pPlayInfo)
        m_pPlayInfo = std::make_unique<PlayInfo>();
    copyField(m_pPlayInfo->szUnitCode, strUnit_CD);
    m_pPlayInfo->nLecHisFlag = nLec_His_Flag;
    copyField(m_pPlayInfo->szTime, strTime);
    InvalidateRect(nullptr, FALSE);
    if (!HasPlayer())
        CreatePlayer();
    if (!HasPlayer()) {
        ShowMessage(kOpenFailed);
        return FALSE;
    }
    m_bVideoShown = FALSE;
    SetDisplaySize(static_cast<SHORT>(g_nDisplaySize));
    PanelUpdateBookmarkButtons();
    m_record.reset();
    SetTimer(kStatusTimerId, kStatusTimerPeriod, nullptr);
    Player()->open(strPath);
    SetFocus();
    FilePlay();
    SetVolumeLev(kVolumeMax);
    PanelSetVolumePosition(volumeSliderPosition(kVolumeMax));
    // The player keeps its own mute across addresses: it is unmuted with the flag, so that
    // the speaker, the sound and the next click agree.
    m_bMute = FALSE;
    Player()->setMute(FALSE);
    PanelUpdateMuteButton();
    PanelSelectSpeed(1.0);
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::FilePlay() {
    if (!HasPlayer()) {
        ShowMessage(kNotInitialised);
        return FALSE;
    }
    if (m_bAtEnd) {
        PanelSelectSpeed(1.0);
        // Runs while m_bAtEnd is still set, so SetPosition takes its own path for a finished clip.
        SetPosition(0);
        m_bAtEnd = FALSE;
    }
    if (m_bScanning) {
        m_bScanning = FALSE;
        PanelSelectSpeed(1.0);
    }
    Player()->play();
    PanelUpdatePlayButton(kPlayButtonPlaying);
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::FilePause() {
    if (!HasPlayer())
        return FALSE;
    Player()->pause();
    PanelUpdatePlayButton(kPlayButtonPaused);
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::FileStop() {
    if (!HasPlayer())
        return FALSE;
    m_bScanning = FALSE;
    SetFullMode(0);
    Player()->stop();
    PanelUpdatePlayButton(kPlayButtonPaused);
    m_record.reopenAll();
    return TRUE;
}

// The scanning flag lasts until FilePlay or FileStop clears it; pausing leaves it set.
BOOL CKavoPlayerVer20Ctrl::SeekForward() {
    if (!HasPlayer())
        return FALSE;
    m_bScanning = TRUE;
    Player()->fastForward();
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::SeekBackWard() {
    if (!HasPlayer())
        return FALSE;
    m_bScanning = TRUE;
    Player()->fastReverse();
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::SetPosition(LONG i_Position) {
    if (!HasPlayer())
        return FALSE;
    if (m_bAtEnd) {
        m_bAtEnd = FALSE;
        Player()->setPosition(0.0);
    }
    Player()->setPosition(static_cast<double>(i_Position));
    m_record.seek(static_cast<std::int64_t>(PositionSeconds()),
                  static_cast<std::int64_t>(DurationSeconds()));
    return TRUE;
}

// The step is remembered even without a player. At 42 seconds, a step of 30 seeks to 12.
BOOL CKavoPlayerVer20Ctrl::BackTimeSec(SHORT i_nValue) {
    m_nMoveTime = i_nValue;
    if (HasPlayer())
        SetPosition(static_cast<LONG>(std::trunc(PositionSeconds() - i_nValue)));
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::ForTimeSec(SHORT i_nValue) {
    m_nMoveTime = i_nValue;
    if (HasPlayer())
        SetPosition(static_cast<LONG>(std::trunc(PositionSeconds() + i_nValue)));
    return TRUE;
}

// "04:05" becomes "00:04:05", while a longer text passes unchanged.
std::string CKavoPlayerVer20Ctrl::CurClockText() const {
    return HasPlayer() ? withHours(Player()->positionClock()) : kNoPlayerClock;
}

std::string CKavoPlayerVer20Ctrl::AllPlayClockText() const {
    return HasPlayer() ? withHours(Player()->durationClock()) : kNoPlayerClock;
}

double CKavoPlayerVer20Ctrl::PositionSeconds() const {
    return HasPlayer() ? secondsAs32Bits(Player()->position()) : kNoPlayerTime;
}

double CKavoPlayerVer20Ctrl::DurationSeconds() const {
    return HasPlayer() ? secondsAs32Bits(Player()->duration()) : kNoPlayerTime;
}

BSTR CKavoPlayerVer20Ctrl::GetCurClock() {
    return kavo::ole::bstrFromAnsi(CurClockText());
}

BSTR CKavoPlayerVer20Ctrl::GetAllPlayClock() {
    return kavo::ole::bstrFromAnsi(AllPlayClockText());
}

double CKavoPlayerVer20Ctrl::GetPosition() {
    return PositionSeconds();
}

double CKavoPlayerVer20Ctrl::GetAllPlayTime() {
    return DurationSeconds();
}

BOOL CKavoPlayerVer20Ctrl::SetVolumeLev(LONG i_volume) {
    if (!HasPlayer())
        return FALSE;
    std::optional<int> volume = playerVolume(i_volume);
    // A level that playerVolume does not accept changes nothing, yet the call still succeeds.
    if (!volume)
        return TRUE;
    // The control keeps the level on its own scale; the player gets the converted one.
    m_nVolume = i_volume;
    Player()->setVolume(*volume);
    return TRUE;
}

BOOL CKavoPlayerVer20Ctrl::SetMute() {
    if (!HasPlayer())
        return FALSE;
    m_bMute = !m_bMute;
    Player()->setMute(m_bMute);
    PanelUpdateMuteButton();
    return TRUE;
}

LONG CKavoPlayerVer20Ctrl::GetBuffering() {
    return HasPlayer() ? Player()->buffering() : 0;
}

LONG CKavoPlayerVer20Ctrl::GetBandWidth() {
    return HasPlayer() ? Player()->bandwidth() : 0;
}

SHORT CKavoPlayerVer20Ctrl::GetWinVer() {
    OSVERSIONINFOA info{};
    // GetVersionEx needs the structure size filled in beforehand. If it fails, the code already in
    // m_nWinVer is returned.
    info.dwOSVersionInfoSize = sizeof info;
    if (GetVersionEx(&info))
        m_nWinVer = winVersionCode(info);
    return static_cast<SHORT>(m_nWinVer);
}

void CKavoPlayerVer20Ctrl::PanelCommand(LONG nCommand) {
    switch (nCommand) {
    case kPanelPlayPause:
        // Asks the player for its state rather than trusting the button's glyph. Without a player
        // this goes to FilePlay, which shows the message.
        if (HasPlayer() && Player()->isPlaying(Player()->playState()))
            FilePause();
        else
            FilePlay();
        break;
    case kPanelStop:
        FileStop();
        break;
    case kPanelFullScreen:
        SetFullMode(1);
        break;
    case kPanelForward:
        SeekForward();
        break;
    case kPanelBackward:
        SeekBackWard();
        break;
    default:
        break;
    }
}

// A direction other than these two does nothing and leaves the remembered step alone.
void CKavoPlayerVer20Ctrl::JumpBy(SHORT nSeconds, int nDirection) {
    if (nDirection == kJumpForwardDirection)
        ForTimeSec(nSeconds);
    else if (nDirection == kJumpBackDirection)
        BackTimeSec(nSeconds);
}

// Sets the same step that BackTimeSec and ForTimeSec overwrite, but does not seek.
void CKavoPlayerVer20Ctrl::SetMoveTime(SHORT nSeconds) {
    m_nMoveTime = nSeconds;
}
