// Bookmarks: ten clock texts set by the page, and seeking to one of them.

#include "control/kavo_player_ver20_ctrl.h"

#include "control/clock_text.h"
#include "control/constants.h"
#include "platform/base/codepage.h"
#include "platform/win/dialogs/dialogs.h"

#include <cstdio>

using namespace kavo::control;

namespace {

// Keeps the page's bookmarks as clock texts and moves playback to one on request. BMarkList turns
// second counts into the texts in m_strBookmark; GoToBookmark turns the chosen text back into
// seconds for SetPosition. An empty text means that the slot has no bookmark.
constexpr char kAddedFormat[] = "Book %s번 추가되었습니다";
constexpr char kCaption[] = "NORVELLE - Player";

} // namespace

BOOL CKavoPlayerVer20Ctrl::BMarkList(const char* strValue_1, const char* strValue_2,
                                     const char* strValue_3, const char* strValue_4,
                                     const char* strValue_5, const char* strValue_6,
                                     const char* strValue_7, const char* strValue_8,
                                     const char* strValue_9, const char* strValue_10) {
    const char* values[kBookmarks] = {strValue_1, strValue_2, strValue_3, strValue_4, strValue_5,
                                      strValue_6, strValue_7, strValue_8, strValue_9, strValue_10};
    // Each call rewrites all ten slots, so a null or "0" clears what a slot held; "75" becomes
    // "00:01:15".
    for (int k = 0; k < kBookmarks; ++k)
        m_strBookmark[k] = bookmarkClockText(values[k] ? values[k] : "").c_str();
    PanelUpdateBookmarkButtons();
    return TRUE;
}

void CKavoPlayerVer20Ctrl::BMAddResult(const char* i_strBookmark) {
    // Converted once, on the first call; the ASCII %s survives the conversion.
    static const std::string format = kavo::utf8ToCp949(kAddedFormat);
    CString text;
    text.Format(format.c_str(), i_strBookmark ? i_strBookmark : "");
    PanelUpdateBookmarkButtons();
    MessageBox(text, kCaption, MB_OK);
}

BOOL CKavoPlayerVer20Ctrl::GoToBookmark(int nNumber) {
    // Bookmark numbers start at 1, so 1 reads slot 0 and 10 reads slot 9.
    if (nNumber < 1 || nNumber > kBookmarks)
        return FALSE;
    const CString& clock = m_strBookmark[nNumber - 1];
    if (clock.IsEmpty())
        return FALSE;
    SetPosition(bookmarkSeconds(static_cast<LPCSTR>(clock)));
    return TRUE;
}
