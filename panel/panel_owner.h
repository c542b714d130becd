#pragma once
// The control as its panel sees it: the operations the panel calls for what the viewer asks,
// the state it shows, and the numbers they exchange. The control implements it; the panel
// knows the control by this interface alone. User-interface thread only.

#include "platform/afx.h"

namespace kavo::panel {

// PanelCommand's commands, JumpBy's directions, and UpdatePlayButton's states (the pause
// glyph while playing, else the play glyph).
constexpr LONG kPanelPlayPause = 1;
constexpr LONG kPanelStop = 2;
constexpr LONG kPanelFullScreen = 3;
constexpr LONG kPanelForward = 4;
constexpr LONG kPanelBackward = 5;
constexpr int kJumpForwardDirection = 1;
constexpr int kJumpBackDirection = 2;
constexpr int kPlayButtonPlaying = 3;
constexpr int kPlayButtonPaused = 2;

// The profile entry of the jump step, which the control saves and the panel shows at its
// start, and the step when the entry is missing or 0.
constexpr char kProfileSection[] = "KavoPlayerV20";
constexpr char kProfileMoveTime[] = "MoveTime";
constexpr short kDefaultMoveTime = 30;

class PanelOwner {
public:
    // Transport: play/pause, stop, full screen, scans (kPanel*); a jump of `nSeconds` in
    // `nDirection` (kJump*Direction); a seek; the volume level -3000..0; mute toggled.
    virtual void PanelCommand(LONG nCommand) = 0;
    virtual void JumpBy(SHORT nSeconds, int nDirection) = 0;
    virtual void SetMoveTime(SHORT nSeconds) = 0;
    virtual BOOL SetPosition(LONG i_Position) = 0;
    virtual BOOL SetVolumeLev(LONG i_volume) = 0;
    virtual BOOL SetMute() = 0;
    virtual LONG GetBuffering() = 0;
    // Bookmark `nNumber` (1..10), the speed, the page size, the settings, a unit switch.
    virtual BOOL GoToBookmark(int nNumber) = 0;
    virtual void FireSetSpeed(double dSpeed) = 0;
    virtual void FireChangePageSize(SHORT nMode) = 0;
    virtual void FireSelectBTNSetUp() = 0;
    virtual void OnUnitSelected(const char* code) = 0;
    // What the panel shows of the control's state.
    virtual BOOL IsFullScreen() const = 0;
    virtual BOOL IsMuted() const = 0;
    // Bookmark `index` + 1 as a clock text, empty when not set (index 0..9).
    virtual const CString& GetBookmark(int index) const = 0;
    // Name `index` + 1 of SetCtrlName (index 0..3).
    virtual const CString& GetCtrlName(int index) const = 0;

protected:
    ~PanelOwner() = default;
};

} // namespace kavo::panel
