/*
 * Converts dialog templates between their structures and the packed binary form. Encoder and
 * parser walk the same order of fields: header, menu, class, caption, optional font, then the
 * items on 4-byte boundaries. Nothing in the bytes labels a field, so a change to one side's order
 * or conditions must be made on the other too. Parsing is all or nothing: a field that runs past
 * the end discards the whole result.
 */
#include "platform/kernel/byte_stream.h"
#include "platform/kernel/templates.h"

namespace kavo::kernel {

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;

// The id wins when both are set. An empty name without an id becomes a single zero word, which
// readNameOrId turns back into an empty name.
void writeNameOrId(ByteWriter& out, const NameOrId& value) {
    if (value.id) {
        out.word(kOrdinalMark);
        out.word(*value.id);
    } else {
        out.string(value.name);
    }
}

// The first word decides the form: 0xFFFF announces an id in the next word, while anything else is
// already the first character of a name.
std::optional<NameOrId> readNameOrId(ByteReader& in) {
    std::size_t start = in.position();
    auto first = in.word();
    if (!first)
        return std::nullopt;
    if (*first == kOrdinalMark) {
        auto id = in.word();
        if (!id)
            return std::nullopt;
        return NameOrId{{}, *id};
    }
    // Steps back so that the string includes the word just examined.
    in.seek(start);
    auto name = in.string();
    if (!name)
        return std::nullopt;
    return NameOrId{*name, std::nullopt};
}

void writeRect(ByteWriter& out, SHORT x, SHORT y, SHORT cx, SHORT cy) {
    for (SHORT v : {x, y, cx, cy})
        out.word(static_cast<WORD>(v));
}

// May leave some of the outputs changed on failure; the callers then drop the structure they
// belong to.
bool readRect(ByteReader& in, SHORT& x, SHORT& y, SHORT& cx, SHORT& cy) {
    for (SHORT* v : {&x, &y, &cx, &cy}) {
        auto w = in.word();
        if (!w)
            return false;
        *v = static_cast<SHORT>(*w);
    }
    return true;
}

std::optional<DialogItemTemplate> readItem(ByteReader& in) {
    DialogItemTemplate item;
    auto style = in.dword();
    auto exStyle = in.dword();
    if (!style || !exStyle || !readRect(in, item.x, item.y, item.cx, item.cy))
        return std::nullopt;
    auto id = in.word();
    // Each read in this chain runs only if the one before succeeded, so testing the last value
    // proves them all present.
    auto windowClass = id ? readNameOrId(in) : std::nullopt;
    auto text = windowClass ? readNameOrId(in) : std::nullopt;
    auto extra = text ? in.word() : std::nullopt;
    if (!extra)
        return std::nullopt;
    // The stored count includes its own two bytes: 6 means 4 bytes of data follow. Counts of 0, 1
    // and 2 all leave the data empty.
    if (*extra >= 2) {
        auto data = in.bytes(*extra - 2u);
        if (!data)
            return std::nullopt;
        item.creationData.assign(data->begin(), data->end());
    }
    item.style = *style;
    item.exStyle = *exStyle;
    item.id = *id;
    item.windowClass = *windowClass;
    item.text = *text;
    return item;
}

} // namespace

// An atom outside the listed ones gives an empty string, so callers can tell it from a known
// class.
std::u16string predefinedClassName(WORD atom) {
    switch (atom) {
    case kClassButton:
        return u"Button";
    case kClassEdit:
        return u"Edit";
    case kClassStatic:
        return u"Static";
    case kClassListBox:
        return u"ListBox";
    case kClassScrollBar:
        return u"ScrollBar";
    case kClassComboBox:
        return u"ComboBox";
    default:
        return {};
    }
}

std::vector<BYTE> encodeDialogTemplate(const DialogTemplate& dialog) {
    ByteWriter out;
    out.dword(dialog.style);
    out.dword(dialog.exStyle);
    out.word(static_cast<WORD>(dialog.items.size()));
    writeRect(out, dialog.x, dialog.y, dialog.cx, dialog.cy);
    writeNameOrId(out, dialog.menu);
    writeNameOrId(out, dialog.windowClass);
    out.string(dialog.caption);
    // The font fields exist in the bytes just when this style bit is set, and the parser tests the
    // same bit. Writing them without it would shift the items that follow.
    if (dialog.style & DS_SETFONT) {
        out.word(dialog.pointSize);
        out.string(dialog.faceName);
    }
    for (const DialogItemTemplate& item : dialog.items) {
        // Padding goes before an item, not after it, so the template does not end in filler.
        out.align(4);
        out.dword(item.style);
        out.dword(item.exStyle);
        writeRect(out, item.x, item.y, item.cx, item.cy);
        out.word(item.id);
        writeNameOrId(out, item.windowClass);
        writeNameOrId(out, item.text);
        if (item.creationData.empty()) {
            out.word(0);
        } else {
            // Adds the two bytes of the count itself, which readItem subtracts again.
            out.word(static_cast<WORD>(item.creationData.size() + 2));
            out.bytes(item.creationData);
        }
    }
    return out.take();
}

std::optional<DialogTemplate> parseDialogTemplate(std::span<const BYTE> bytes) {
    ByteReader in(bytes);
    DialogTemplate dialog;
    auto style = in.dword();
    auto exStyle = in.dword();
    auto count = in.word();
    if (!style || !exStyle || !count || !readRect(in, dialog.x, dialog.y, dialog.cx, dialog.cy))
        return std::nullopt;
    dialog.style = *style;
    dialog.exStyle = *exStyle;
    auto menu = readNameOrId(in);
    auto windowClass = menu ? readNameOrId(in) : std::nullopt;
    auto caption = windowClass ? in.string() : std::nullopt;
    if (!caption)
        return std::nullopt;
    dialog.menu = *menu;
    dialog.windowClass = *windowClass;
    dialog.caption = *caption;
    if (dialog.style & DS_SETFONT) {
        auto pointSize = in.word();
        auto face = pointSize ? in.string() : std::nullopt;
        if (!face)
            return std::nullopt;
        dialog.pointSize = *pointSize;
        dialog.faceName = *face;
    }
    for (WORD i = 0; i < *count; ++i) {
        // Skips the padding the encoder put before this item. With a count of 0 the loop does not
        // run, and bytes after the last item are ignored.
        if (!in.align(4))
            return std::nullopt;
        auto item = readItem(in);
        if (!item)
            return std::nullopt;
        dialog.items.push_back(std::move(*item));
    }
    return dialog;
}

} // namespace kavo::kernel
