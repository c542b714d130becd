/*
 * Supplies the names and numbers that a program written for the Windows control API compiles
 * against: class names, style bits, message and notification codes, and the structures passed by
 * address in lParam. A program sends BM_, EM_, CB_, TBM_, PBM_ or TTM_ messages to a control, and
 * codes such as BN_, EN_, CBN_ and TB_ travel back to the parent window. Values overlap between
 * classes, so a code has a meaning only together with the kind of window it goes to or comes from.
 * Names outside the supported subset, such as ES_MULTILINE and TBS_VERT, are defined too, so a
 * definition here is no sign of support.
 */
#pragma once
// The standard controls: the USER control classes "Button", "Static", "Edit" and "ComboBox"
// and the common controls "msctls_trackbar32", "msctls_progress32" and "tooltips_class32",
// with Windows' class names, messages, notification codes, styles and structure layouts.
//
// Only the single-line edit, the drop-down-list combo box and the horizontal trackbar exist.
// The window messages that carry these values (WM_COMMAND, WM_NOTIFY, WM_HSCROLL,
// WM_DRAWITEM, WM_CTLCOLOR...) come with the window system.

#include "platform/base/types.h"
#include "platform/win/user.h" // the WM_GETDLGCODE answers

// Class names.
#define WC_BUTTONA "Button"
#define WC_STATICA "Static"
#define WC_EDITA "Edit"
#define WC_COMBOBOXA "ComboBox"
// The names without a suffix resolve to the A strings whether or not UNICODE is defined, so they
// need the char versions of the window calls.
#define WC_BUTTON WC_BUTTONA
#define WC_STATIC WC_STATICA
#define WC_EDIT WC_EDITA
#define WC_COMBOBOX WC_COMBOBOXA
#define TRACKBAR_CLASSA "msctls_trackbar32"
#define PROGRESS_CLASSA "msctls_progress32"
#define TOOLTIPS_CLASSA "tooltips_class32"
#define TRACKBAR_CLASS TRACKBAR_CLASSA
#define PROGRESS_CLASS PROGRESS_CLASSA
#define TOOLTIPS_CLASS TOOLTIPS_CLASSA

// ---------------------------------------------------------------------------------------------
// Notification header and owner drawing.

struct NMHDR {
    // Larger notification structures begin with this header, so a WM_NOTIFY handler can read code
    // through an NMHDR pointer before it casts to the full type. The order and width of the fields
    // must therefore stay as they are: with 8-byte handles and ids, code sits at offset 16.
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// One drawing request, passed by address in the lParam of WM_DRAWITEM. CtlType holds one ODT_
// value, while itemAction and itemState hold combinations of ODA_ and ODS_ bits.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    // For an empty combo box this can be UINT(-1), so check it before using it as an index.
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    // The owner borrows this device context and must select the previous objects back into it
    // before returning.
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;
using PDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Owner-draw control types.
constexpr UINT ODT_MENU = 1;
// These are plain numbers to compare with ==, not bits: ODT_COMBOBOX (3) equals ODT_MENU |
// ODT_LISTBOX.
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;

// Owner-draw actions.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
// Actions are bits and can arrive together, so test them with & and not with ==.
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

// Owner-draw states.
constexpr UINT ODS_SELECTED = 0x0001;
// States combine as well: a selected item with the focus has 0x0001 | 0x0010 = 0x0011.
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_HOTLIGHT = 0x0040;
constexpr UINT ODS_INACTIVE = 0x0080;
constexpr UINT ODS_NOACCEL = 0x0100;
constexpr UINT ODS_NOFOCUSRECT = 0x0200;
// Marks drawing into the selection field of a combo box, as opposed to an item in its list.
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// ---------------------------------------------------------------------------------------------
// The clipboard messages that edits answer (the window system does not define them). The
// controls' WM_GETDLGCODE answers (DLGC_) come with the dialog manager.

constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;

// ---------------------------------------------------------------------------------------------
// Buttons.

constexpr DWORD BS_PUSHBUTTON = 0x00000000;
// The button kinds up to BS_OWNERDRAW are consecutive numbers in the low four bits, so only one
// applies at a time and they must not be combined with |.
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_CHECKBOX = 0x00000002;
constexpr DWORD BS_AUTOCHECKBOX = 0x00000003;
constexpr DWORD BS_RADIOBUTTON = 0x00000004;
constexpr DWORD BS_3STATE = 0x00000005;
constexpr DWORD BS_AUTO3STATE = 0x00000006;
constexpr DWORD BS_GROUPBOX = 0x00000007;
constexpr DWORD BS_USERBUTTON = 0x00000008;
constexpr DWORD BS_AUTORADIOBUTTON = 0x00000009;
constexpr DWORD BS_PUSHBOX = 0x0000000A;
constexpr DWORD BS_OWNERDRAW = 0x0000000B;
// Mask with this before comparing a kind. A style of 0x00002009 gives 9, BS_AUTORADIOBUTTON;
// testing a bare & BS_CHECKBOX would also accept BS_OWNERDRAW, since 0x0B & 0x02 is nonzero.
constexpr DWORD BS_TYPEMASK = 0x0000000F;
constexpr DWORD BS_LEFTTEXT = 0x00000020;
// Zero, so & cannot test for it: a text button is one with neither BS_ICON nor BS_BITMAP set.
constexpr DWORD BS_TEXT = 0x00000000;
constexpr DWORD BS_ICON = 0x00000040;
constexpr DWORD BS_BITMAP = 0x00000080;
constexpr DWORD BS_LEFT = 0x00000100;
constexpr DWORD BS_RIGHT = 0x00000200;
// Equals BS_LEFT | BS_RIGHT, so the two bits have to be compared as one field: a centred button
// also passes a test for BS_LEFT alone. BS_VCENTER relates to BS_TOP and BS_BOTTOM in the same
// way.
constexpr DWORD BS_CENTER = 0x00000300;
constexpr DWORD BS_TOP = 0x00000400;
constexpr DWORD BS_BOTTOM = 0x00000800;
constexpr DWORD BS_VCENTER = 0x00000C00;
constexpr DWORD BS_PUSHLIKE = 0x00001000;
constexpr DWORD BS_MULTILINE = 0x00002000;
constexpr DWORD BS_NOTIFY = 0x00004000;
constexpr DWORD BS_FLAT = 0x00008000;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT BM_GETIMAGE = 0x00F6;
constexpr UINT BM_SETIMAGE = 0x00F7;

constexpr LRESULT BST_UNCHECKED = 0x0000;
// The low two bits hold the check state, and BST_PUSHED and BST_FOCUS are flags above them.
// BM_GETSTATE on a checked button with the focus gives 0x0001 | 0x0008 = 9, so mask with 3 before
// comparing.
constexpr LRESULT BST_CHECKED = 0x0001;
constexpr LRESULT BST_INDETERMINATE = 0x0002;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// Notification codes travel in the high word of WM_COMMAND's wParam. As this one is 0, a click on
// button 7 gives wParam 7, the same as menu command 7; only lParam, the control's window, tells
// them apart.
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_PAINT = 1;
constexpr WORD BN_HILITE = 2;
constexpr WORD BN_UNHILITE = 3;
constexpr WORD BN_DISABLE = 4;
constexpr WORD BN_DOUBLECLICKED = 5;
// The aliases share their values with the older names, so a switch cannot have a case for both.
constexpr WORD BN_PUSHED = BN_HILITE;
constexpr WORD BN_UNPUSHED = BN_UNHILITE;
constexpr WORD BN_DBLCLK = BN_DOUBLECLICKED;
constexpr WORD BN_SETFOCUS = 6;
constexpr WORD BN_KILLFOCUS = 7;

// ---------------------------------------------------------------------------------------------
// Statics.

constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_ICON = 0x00000003;
constexpr DWORD SS_BLACKRECT = 0x00000004;
constexpr DWORD SS_GRAYRECT = 0x00000005;
constexpr DWORD SS_WHITERECT = 0x00000006;
constexpr DWORD SS_BLACKFRAME = 0x00000007;
constexpr DWORD SS_GRAYFRAME = 0x00000008;
constexpr DWORD SS_WHITEFRAME = 0x00000009;
constexpr DWORD SS_SIMPLE = 0x0000000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD SS_OWNERDRAW = 0x0000000D;
constexpr DWORD SS_BITMAP = 0x0000000E;
constexpr DWORD SS_ETCHEDHORZ = 0x00000010;
constexpr DWORD SS_ETCHEDVERT = 0x00000011;
constexpr DWORD SS_ETCHEDFRAME = 0x00000012;
// Five bits wide, unlike the button mask, because the etched kinds lie above 0x0F. Masking with
// 0x0F would turn SS_ETCHEDHORZ (0x10) into SS_LEFT and SS_ETCHEDFRAME (0x12) into SS_RIGHT.
constexpr DWORD SS_TYPEMASK = 0x0000001F;
constexpr DWORD SS_NOPREFIX = 0x00000080;
// On Windows a static sends the STN_ codes below only when it has this style.
constexpr DWORD SS_NOTIFY = 0x00000100;
constexpr DWORD SS_CENTERIMAGE = 0x00000200;
constexpr DWORD SS_RIGHTJUST = 0x00000400;
constexpr DWORD SS_SUNKEN = 0x00001000;

constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr UINT STM_SETIMAGE = 0x0172;
constexpr UINT STM_GETIMAGE = 0x0173;

// The same value as BN_CLICKED, so a parent has to look at the control id or window as well as the
// code.
constexpr WORD STN_CLICKED = 0;
constexpr WORD STN_DBLCLK = 1;
constexpr WORD STN_ENABLE = 2;
constexpr WORD STN_DISABLE = 3;

// ---------------------------------------------------------------------------------------------
// Edits (single-line only).

constexpr DWORD ES_LEFT = 0x00000000;
// ES_LEFT is 0, so left alignment is the absence of this bit and ES_RIGHT.
constexpr DWORD ES_CENTER = 0x00000001;
constexpr DWORD ES_RIGHT = 0x00000002;
constexpr DWORD ES_MULTILINE = 0x00000004;
constexpr DWORD ES_UPPERCASE = 0x00000008;
constexpr DWORD ES_LOWERCASE = 0x00000010;
constexpr DWORD ES_PASSWORD = 0x00000020;
constexpr DWORD ES_AUTOVSCROLL = 0x00000040;
constexpr DWORD ES_AUTOHSCROLL = 0x00000080;
constexpr DWORD ES_NOHIDESEL = 0x00000100;
constexpr DWORD ES_OEMCONVERT = 0x00000400;
constexpr DWORD ES_READONLY = 0x00000800;
constexpr DWORD ES_WANTRETURN = 0x00001000;
constexpr DWORD ES_NUMBER = 0x00002000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_SETRECT = 0x00B3;
constexpr UINT EM_SETRECTNP = 0x00B4;
constexpr UINT EM_SCROLL = 0x00B5;
constexpr UINT EM_LINESCROLL = 0x00B6;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETMODIFY = 0x00B8;
constexpr UINT EM_SETMODIFY = 0x00B9;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_LINELENGTH = 0x00C1;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_GETLINE = 0x00C4;
constexpr UINT EM_LIMITTEXT = 0x00C5;
// A second name for the same message, so one handler serves both.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_POSFROMCHAR = 0x00D6;
constexpr UINT EM_CHARFROMPOS = 0x00D7;

constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
// Fills the high word of wParam as it stands: edit 5 sends 0x03000005. It equals WM_CUT in value
// without a clash, since one is a notification code and the other a message number. On Windows
// EN_UPDATE comes before the changed text is drawn and EN_CHANGE after it, against their numeric
// order.
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_ERRSPACE = 0x0500;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr WORD EN_HSCROLL = 0x0601;
constexpr WORD EN_VSCROLL = 0x0602;

// ---------------------------------------------------------------------------------------------
// Combo boxes (drop-down list only).

constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
// The low two bits are a number, and this one equals CBS_SIMPLE | CBS_DROPDOWN. Compare (style &
// 3) == 3, because & CBS_DROPDOWN is nonzero for both drop-down kinds.
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_OEMCONVERT = 0x0080;
constexpr DWORD CBS_SORT = 0x0100;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_DISABLENOSCROLL = 0x0800;
constexpr DWORD CBS_UPPERCASE = 0x2000;
constexpr DWORD CBS_LOWERCASE = 0x4000;

constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_DIR = 0x0145;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
// The data comes back as the message result, so item data of -1 looks the same as CB_ERR.
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_GETEXTENDEDUI = 0x0156;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;

constexpr LRESULT CB_OKAY = 0;
// Index results must be compared with this value and not tested for zero, because 0 is both the
// first item and CB_OKAY.
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

constexpr WORD CBN_ERRSPACE = 0xFFFF; // -1 in the high word of wParam
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;

// ---------------------------------------------------------------------------------------------
// Trackbars (horizontal only).

constexpr DWORD TBS_AUTOTICKS = 0x0001;
// The only orientation bit: TBS_HORZ, TBS_BOTTOM and TBS_RIGHT are 0 and stand for its or their
// counterpart's absence. TBS_TOP and TBS_LEFT share 0x0004, which is read by orientation.
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_ENABLESELRANGE = 0x0020;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;
constexpr DWORD TBS_TOOLTIPS = 0x0100;

// The numbers from 0x0400 up belong to each window class separately. 0x0401 is TBM_GETRANGEMIN
// here, PBM_SETRANGE for a progress bar and TTM_ACTIVATE for a tooltip, so a message sent to the
// wrong window is taken as another one and not rejected.
constexpr UINT TBM_GETPOS = 0x0400;
constexpr UINT TBM_GETRANGEMIN = 0x0401;
constexpr UINT TBM_GETRANGEMAX = 0x0402;
constexpr UINT TBM_GETTIC = 0x0403;
constexpr UINT TBM_SETTIC = 0x0404;
// The position goes in lParam and wParam is the redraw flag, whereas PBM_SETPOS takes its position
// in wParam.
constexpr UINT TBM_SETPOS = 0x0405;
// Packs both limits into lParam, minimum in the low word and maximum in the high word: 0 to 100 is
// 0x00640000. Limits that do not fit 16 bits need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
constexpr UINT TBM_SETRANGE = 0x0406;
constexpr UINT TBM_SETRANGEMIN = 0x0407;
constexpr UINT TBM_SETRANGEMAX = 0x0408;
constexpr UINT TBM_CLEARTICS = 0x0409;
constexpr UINT TBM_SETSEL = 0x040A;
constexpr UINT TBM_SETSELSTART = 0x040B;
constexpr UINT TBM_SETSELEND = 0x040C;
constexpr UINT TBM_GETPTICS = 0x040E;
constexpr UINT TBM_GETTICPOS = 0x040F;
constexpr UINT TBM_GETNUMTICS = 0x0410;
constexpr UINT TBM_GETSELSTART = 0x0411;
constexpr UINT TBM_GETSELEND = 0x0412;
constexpr UINT TBM_CLEARSEL = 0x0413;
constexpr UINT TBM_SETTICFREQ = 0x0414;
constexpr UINT TBM_SETPAGESIZE = 0x0415;
constexpr UINT TBM_GETPAGESIZE = 0x0416;
constexpr UINT TBM_SETLINESIZE = 0x0417;
constexpr UINT TBM_GETLINESIZE = 0x0418;
constexpr UINT TBM_GETTHUMBRECT = 0x0419;
constexpr UINT TBM_GETCHANNELRECT = 0x041A;
constexpr UINT TBM_SETTHUMBLENGTH = 0x041B;
constexpr UINT TBM_GETTHUMBLENGTH = 0x041C;

// Scroll codes in the low word of WM_HSCROLL's wParam.
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
// Only this code and TB_THUMBTRACK carry the position in the high word of wParam; for the others
// the parent asks with TBM_GETPOS.
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// ---------------------------------------------------------------------------------------------
// Progress bars.

constexpr DWORD PBS_SMOOTH = 0x01;
constexpr DWORD PBS_VERTICAL = 0x04;

// Takes 16-bit limits packed into lParam. PBM_SETRANGE32 passes them separately in wParam and
// lParam, which a maximum such as 100000 needs.
constexpr UINT PBM_SETRANGE = 0x0401;
constexpr UINT PBM_SETPOS = 0x0402;
constexpr UINT PBM_DELTAPOS = 0x0403;
constexpr UINT PBM_SETSTEP = 0x0404;
constexpr UINT PBM_STEPIT = 0x0405;
constexpr UINT PBM_SETRANGE32 = 0x0406;
constexpr UINT PBM_GETRANGE = 0x0407;
constexpr UINT PBM_GETPOS = 0x0408;
constexpr UINT PBM_SETBARCOLOR = 0x0409;
constexpr UINT CCM_SETBKCOLOR = 0x2001;
constexpr UINT PBM_SETBKCOLOR = CCM_SETBKCOLOR;

// A COLORREF made from red, green and blue has a zero top byte, so neither of these markers can
// equal a real colour. CLR_DEFAULT in particular is not black, which is 0x00000000.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Receives the limits from PBM_GETRANGE as full ints, so a range set with PBM_SETRANGE32 is not
// cut to 16 bits.
struct PBRANGE {
    int iLow;
    int iHigh;
};
using PPBRANGE = PBRANGE*;

// ---------------------------------------------------------------------------------------------
// Tooltips (tracking tooltips only).

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;

// Says that uId in TOOLINFOA holds a window handle and not an id chosen by the program.
constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_RTLREADING = 0x0004;
constexpr UINT TTF_SUBCLASS = 0x0010;
// The program shows and moves such a tip itself with TTM_TRACKACTIVATE and TTM_TRACKPOSITION.
// TTF_ABSOLUTE has a meaning only together with this flag.
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr UINT TTM_ACTIVATE = 0x0401;
constexpr UINT TTM_SETDELAYTIME = 0x0403;
constexpr UINT TTM_ADDTOOLA = 0x0404;
constexpr UINT TTM_DELTOOLA = 0x0405;
constexpr UINT TTM_NEWTOOLRECTA = 0x0406;
constexpr UINT TTM_RELAYEVENT = 0x0407;
constexpr UINT TTM_GETTOOLINFOA = 0x0408;
constexpr UINT TTM_SETTOOLINFOA = 0x0409;
constexpr UINT TTM_GETTEXTA = 0x040B;
constexpr UINT TTM_UPDATETIPTEXTA = 0x040C;
constexpr UINT TTM_GETTOOLCOUNT = 0x040D;
constexpr UINT TTM_TRACKACTIVATE = 0x0411;
// lParam packs screen coordinates, x in the low word and y in the high word: (300, 200) is
// 0x00C8012C.
constexpr UINT TTM_TRACKPOSITION = 0x0412;
constexpr UINT TTM_SETTIPBKCOLOR = 0x0413;
constexpr UINT TTM_SETTIPTEXTCOLOR = 0x0414;
constexpr UINT TTM_SETMAXTIPWIDTH = 0x0418;
constexpr UINT TTM_POP = 0x041C;
constexpr UINT TTM_UPDATE = 0x041D;
constexpr UINT TTM_ADDTOOL = TTM_ADDTOOLA;
constexpr UINT TTM_DELTOOL = TTM_DELTOOLA;
constexpr UINT TTM_GETTOOLINFO = TTM_GETTOOLINFOA;
constexpr UINT TTM_SETTOOLINFO = TTM_SETTOOLINFOA;
constexpr UINT TTM_GETTEXT = TTM_GETTEXTA;
constexpr UINT TTM_UPDATETIPTEXT = TTM_UPDATETIPTEXTA;

// A marker to compare with, never a string to read. The cast through INT_PTR widens -1 to the full
// pointer size, and reinterpret_cast is not allowed in a constant expression, so this cannot be a
// constexpr like the values above.
#define LPSTR_TEXTCALLBACKA (reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1)))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKA

// The tooltip reads the fields up to lParam and does not check cbSize, so a caller that fills
// in the 32-bit Windows size (44) is served as one that fills in this platform's size.
struct TOOLINFOA {
    // With 8-byte pointers and handles the structure takes 4 + 4 + 8 + 8 + 16 + 8 + 8 + 8 = 64
    // bytes, against 44 with 4-byte ones.
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    // Identifies the tool together with hwnd, so later messages must repeat the same pair.
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText;
    LPARAM lParam;
};
using TOOLINFO = TOOLINFOA;
using TTTOOLINFOA = TOOLINFOA;
using TTTOOLINFO = TOOLINFOA;
using LPTOOLINFOA = TOOLINFOA*;
using LPTOOLINFO = TOOLINFOA*;
using LPTTTOOLINFOA = TOOLINFOA*;
using LPTTTOOLINFO = TOOLINFOA*;

// ---------------------------------------------------------------------------------------------
// Registration of the common-control classes. The standard classes exist from the platform's
// start; these calls exist for programs that call them as they must on Windows.

struct INITCOMMONCONTROLSEX {
    // Callers set this to sizeof(INITCOMMONCONTROLSEX), 8 bytes for two DWORDs.
    DWORD dwSize;
    DWORD dwICC;
};
using LPINITCOMMONCONTROLSEX = INITCOMMONCONTROLSEX*;

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x00000001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x00000002;
// On Windows this bit covers trackbars and tooltips, while progress bars have their own,
// ICC_PROGRESS_CLASS.
constexpr DWORD ICC_BAR_CLASSES = 0x00000004;
constexpr DWORD ICC_TAB_CLASSES = 0x00000008;
constexpr DWORD ICC_UPDOWN_CLASS = 0x00000010;
constexpr DWORD ICC_PROGRESS_CLASS = 0x00000020;
constexpr DWORD ICC_HOTKEY_CLASS = 0x00000040;
constexpr DWORD ICC_ANIMATE_CLASS = 0x00000080;
// The union of the eight bits above, 0x01 to 0x80; ICC_STANDARD_CLASSES lies outside it.
constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;
constexpr DWORD ICC_STANDARD_CLASSES = 0x00004000;

void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
