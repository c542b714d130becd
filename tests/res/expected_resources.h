#pragma once
// What the control module's menu, keyboard-help dialog and panel template must hold, written
// once and read by two kinds of test: the packed templates parsed back, and the windows and
// menus that the window system builds from them. Texts are code-page-949 bytes.

#include "platform/base/types.h"

#include <ostream>
#include <string>

namespace kavo::res::test {

// One entry of the right-button menu in reading order; depth 0 is the menu's one popup,
// 1 its items, 2 the items of its submenus.
struct MenuRow {
    enum class Kind { Command, Separator, Popup };
    int depth;
    Kind kind;
    std::string text;
    WORD id; // 0 for separators and popups
    bool operator==(const MenuRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const MenuRow& row) {
    static const char* const kKinds[] = {"command", "separator", "popup"};
    return out << "{depth " << row.depth << ", " << kKinds[static_cast<int>(row.kind)] << ", \""
               << row.text << "\", " << row.id << "}";
}

inline const MenuRow kMenuRows[] = {
    {0, MenuRow::Kind::Popup, "", 0},
    {1, MenuRow::Kind::Command, "\xBD\xC3\xC0\xDB", 32768},                 // 시작
    {1, MenuRow::Kind::Command, "\xC0\xCF\xBD\xC3\xC1\xA4\xC1\xF6", 32769}, // 일시정지
    {1, MenuRow::Kind::Command, "\xC1\xA4\xC1\xF6", 32770},                 // 정지
    {1, MenuRow::Kind::Separator, "", 0},
    {1, MenuRow::Kind::Popup, "\xBA\xBC\xB7\xFD", 0},               // 볼륨
    {2, MenuRow::Kind::Command, "\xC5\xA9\xB0\xD4", 32783},         // 크게
    {2, MenuRow::Kind::Command, "\xC0\xDB\xB0\xD4", 32784},         // 작게
    {2, MenuRow::Kind::Command, "\xC0\xBD\xBC\xD2\xB0\xC5", 32785}, // 음소거
    {1, MenuRow::Kind::Separator, "", 0},
    {1, MenuRow::Kind::Popup, "BMark", 0},
    {2, MenuRow::Kind::Command, "BookMark", 32779},
    {2, MenuRow::Kind::Separator, "", 0},
    {1, MenuRow::Kind::Separator, "", 0},
    {1, MenuRow::Kind::Command, "\xC0\xFC\xC3\xBC\xC8\xAD\xB8\xE9", 32775}, // 전체화면
    {1, MenuRow::Kind::Command, "\xC0\xFC\xC3\xBC\xC8\xAD\xB8\xE9\xBA\xB9\xB1\xB8",
     32776}, // 전체화면복구
    {1, MenuRow::Kind::Command, "100%", 32777},
    {1, MenuRow::Kind::Command, "200%", 32778},
    {1, MenuRow::Kind::Command, "\xB2\xCB\xC2\xF9\xC8\xAD\xB8\xE9", 32786}, // 꽉찬화면
};

// The keyboard-help dialog's texts in template order: thirteen static lines, then the OK
// button. The runs of blanks are part of the texts.
inline const char* const kKeyHelpTexts[] = {
    "\xC0\xFC\xC3\xBC\xC8\xAD\xB8\xE9 \xC0\xCC\xBF\xEB\xBD\xC3 \xC5\xB0 \xBA\xB8\xB5\xE5 "
    "\xBB\xE7\xBF\xEB "
    "\xBE\xC8\xB3\xBB", // 전체화면 이용시 키 보드 사용 안내
    "ESC     : \xBF\xF8\xB7\xA1 \xC8\xAD\xB8\xE9\xC0\xB8\xB7\xCE \xBA\xB9\xB1\xCD", // ESC     :
                                                                                    // 원래 화면으로
                                                                                    // 복귀
    "SPACE : \xC0\xCF\xBD\xC3\xC1\xA4\xC1\xF6", // SPACE : 일시정지
    "Enter    : \xC0\xE7\xBB\xFD \xB6\xC7\xB4\xC2 \xC1\xA4\xBB\xF3\xBC\xD3\xB5\xB5\xB7\xCE "
    "\xC0\xE7\xBB\xFD",                         // Enter    : 재생 또는 정상속도로 재생
    "+ : Speed \xC1\xF5\xB0\xA1",               // + : Speed 증가
    "- : Speed \xB0\xA8\xBC\xD2",               // - : Speed 감소
    "M : -10\xB9\xE8\xBC\xD3 \xC0\xE7\xBB\xFD", // M : -10배속 재생
    "< : -5\xB9\xE8\xBC\xD3 \xC0\xE7\xBB\xFD",  // < : -5배속 재생
    "> : +5\xB9\xE8\xBC\xD3 \xC0\xE7\xBB\xFD",  // > : +5배속 재생
    "? : +10\xB9\xE8\xBC\xD3 \xC0\xE7\xBB\xFD", // ? : +10배속 재생
    "-> : \xC1\xF6\xC1\xA4 \xC3\xCA \xC0\xCC\xC8\xC4\xB7\xCE \xC0\xCC\xB5\xBF", // -> : 지정 초
                                                                                // 이후로 이동
    "<- : \xC1\xF6\xC1\xA4 \xC3\xCA \xC0\xCC\xC0\xFC\xC0\xB8\xB7\xCE \xC0\xCC\xB5\xBF", // <- : 지정
                                                                                        // 초
                                                                                        // 이전으로
                                                                                        // 이동
    "\xC0\xFC\xC3\xBC\xC8\xAD\xB8\xE9 \xC0\xCC\xBF\xEB\xBD\xC3 \xBF\xC0\xB8\xA5\xC2\xCA "
    "\xB8\xB6\xBF\xEC\xBD\xBA\xB8\xA6 \xB4\xA9\xB8\xA3\xBD\xC3\xB8\xE9 \xB0\xA3\xB4\xDC\xC7\xD1 "
    "\xB8\xDE\xB4\xBA\xB8\xA6 \xC0\xCC\xBF\xEB\xC7\xCF\xBD\xC7 "
    "\xBC\xF6\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9", // 전체화면 이용시 ... 수있습니다
    "\xC8\xAE\xC0\xCE",                         // 확인
};

// The panel's 49 items in template order: id, window class and style.
struct PanelItem {
    WORD id;
    const char* windowClass;
    DWORD style;
};

constexpr DWORD kOwnerDrawButton = 0x5001000B; // BS_OWNERDRAW, WS_TABSTOP
constexpr DWORD kGroupFrame = 0x50000007;      // BS_GROUPBOX
constexpr DWORD kJumpStepEdit = 0x50810080;    // WS_BORDER, WS_TABSTOP, ES_AUTOHSCROLL
constexpr DWORD kLineEdit = 0x50010080;        // WS_TABSTOP, ES_AUTOHSCROLL
constexpr DWORD kLabelEdit = 0x50010001;       // WS_TABSTOP, ES_CENTER
constexpr DWORD kUnitList = 0x50210003;        // CBS_DROPDOWNLIST, WS_VSCROLL, WS_TABSTOP
constexpr DWORD kBufferingBar = 0x50000001;    // PBS_SMOOTH
constexpr DWORD kSlider = 0x50010018;          // TBS_BOTH, TBS_NOTICKS, WS_TABSTOP

inline const PanelItem kPanelItems[] = {
    // Transport cluster and its corners.
    {206, "Button", kOwnerDrawButton},
    {208, "Button", kOwnerDrawButton},
    {209, "Button", kOwnerDrawButton},
    {210, "Button", kOwnerDrawButton},
    {1000, "Button", kOwnerDrawButton},
    {256, "Button", kOwnerDrawButton},
    {257, "Button", kOwnerDrawButton},
    {258, "Button", kOwnerDrawButton},
    {259, "Button", kOwnerDrawButton},
    // Bookmark slots 1 to 10.
    {212, "Button", kOwnerDrawButton},
    {213, "Button", kOwnerDrawButton},
    {214, "Button", kOwnerDrawButton},
    {215, "Button", kOwnerDrawButton},
    {216, "Button", kOwnerDrawButton},
    {217, "Button", kOwnerDrawButton},
    {218, "Button", kOwnerDrawButton},
    {219, "Button", kOwnerDrawButton},
    {220, "Button", kOwnerDrawButton},
    {221, "Button", kOwnerDrawButton},
    // Speeds 0.5 to 2.0.
    {222, "Button", kOwnerDrawButton},
    {223, "Button", kOwnerDrawButton},
    {224, "Button", kOwnerDrawButton},
    {225, "Button", kOwnerDrawButton},
    {229, "Button", kOwnerDrawButton},
    {230, "Button", kOwnerDrawButton},
    {231, "Button", kOwnerDrawButton},
    {232, "Button", kOwnerDrawButton},
    // Jumps, page sizes, settings, mute.
    {233, "Button", kOwnerDrawButton},
    {234, "Button", kOwnerDrawButton},
    {240, "Button", kOwnerDrawButton},
    {241, "Button", kOwnerDrawButton},
    {242, "Button", kOwnerDrawButton},
    {243, "Button", kOwnerDrawButton},
    // Frames.
    {247, "Button", kGroupFrame},
    {248, "Button", kGroupFrame},
    {249, "Button", kGroupFrame},
    {250, "Button", kGroupFrame},
    // Edits, the unit list, the bar and the sliders.
    {207, "Edit", kJumpStepEdit},
    {235, "Edit", kLineEdit},
    {236, "Edit", kLineEdit},
    {237, "Edit", kLineEdit},
    {238, "Edit", kLineEdit},
    {246, "Edit", kLineEdit},
    {251, "Edit", kLabelEdit},
    {252, "Edit", kLabelEdit},
    {239, "ComboBox", kUnitList},
    {226, "msctls_progress32", kBufferingBar},
    {227, "msctls_trackbar32", kSlider},
    {228, "msctls_trackbar32", kSlider},
};

} // namespace kavo::res::test
