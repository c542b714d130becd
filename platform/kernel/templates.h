#pragma once
// The binary layouts of packed dialog templates (DLGTEMPLATE followed by DLGITEMTEMPLATEs,
// strings in UTF-16), menu templates (MENUITEMTEMPLATEHEADER followed by MENUITEMTEMPLATEs)
// and version blocks (VS_VERSIONINFO), as Windows stores them, with plain structures that
// the packer encodes and the window system parses. Parsing never reads outside the given
// bytes: a truncated or malformed template gives std::nullopt.

#include "platform/base/types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr DWORD DS_SETFONT = 0x40;

// Menu item flags as stored in a menu template.
constexpr WORD MF_GRAYED = 0x0001;
constexpr WORD MF_DISABLED = 0x0002;
constexpr WORD MF_CHECKED = 0x0008;
constexpr WORD MF_POPUP = 0x0010;
constexpr WORD MF_MENUBARBREAK = 0x0020;
constexpr WORD MF_MENUBREAK = 0x0040;
constexpr WORD MF_END = 0x0080;
constexpr WORD MF_SEPARATOR = 0x0800;
constexpr WORD MF_HELP = 0x4000;

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004;
constexpr DWORD VFT_APP = 1;
constexpr DWORD VFT_DLL = 2;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

namespace kavo::kernel {

// A string or a number, as dialog templates name menus, classes and item texts.
struct NameOrId {
    std::u16string name;
    std::optional<WORD> id;
    bool empty() const { return !id && name.empty(); }
    bool operator==(const NameOrId&) const = default;
};

// Predefined window classes of dialog items, stored as atoms.
constexpr WORD kClassButton = 0x0080;
constexpr WORD kClassEdit = 0x0081;
constexpr WORD kClassStatic = 0x0082;
constexpr WORD kClassListBox = 0x0083;
constexpr WORD kClassScrollBar = 0x0084;
constexpr WORD kClassComboBox = 0x0085;
// The class name of a predefined atom ("Button" for 0x0080), or an empty string.
std::u16string predefinedClassName(WORD atom);

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    NameOrId windowClass;
    NameOrId text;
    std::vector<BYTE> creationData;
    bool operator==(const DialogItemTemplate&) const = default;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    NameOrId menu;
    NameOrId windowClass;
    std::u16string caption;
    // Present when the style has DS_SETFONT.
    WORD pointSize = 0;
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;
    bool operator==(const DialogTemplate&) const = default;
};

struct MenuItemTemplate {
    // MF_GRAYED, MF_CHECKED, ... as stored; MF_POPUP and MF_END are derived from the
    // structure when encoding and removed when parsing.
    WORD flags = 0;
    WORD id = 0;
    std::u16string text;
    bool separator = false;
    bool popup = false;
    std::vector<MenuItemTemplate> items; // a popup's items
    bool operator==(const MenuItemTemplate&) const = default;
};

struct MenuTemplate {
    std::vector<MenuItemTemplate> items;
    bool operator==(const MenuTemplate&) const = default;
};

struct VersionInfo {
    VS_FIXEDFILEINFO fixed{};
    WORD language = 0x0409;
    WORD codePage = 1200;
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

std::vector<BYTE> encodeDialogTemplate(const DialogTemplate& dialog);
std::optional<DialogTemplate> parseDialogTemplate(std::span<const BYTE> bytes);

std::vector<BYTE> encodeMenuTemplate(const MenuTemplate& menu);
std::optional<MenuTemplate> parseMenuTemplate(std::span<const BYTE> bytes);

std::vector<BYTE> encodeVersionInfo(const VersionInfo& version);
// The fixed part and the strings of the first string table.
std::optional<VersionInfo> parseVersionInfo(std::span<const BYTE> bytes);

// The string table block of `firstId` (a multiple of 16): 16 counted UTF-16 strings, as
// RT_STRING resource (firstId / 16) + 1 holds them.
std::vector<BYTE> encodeStringBlock(const std::u16string (&strings)[16]);

} // namespace kavo::kernel
