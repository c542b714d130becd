/*
 * Converts menu trees to and from the packed menu template, a short header followed by items in
 * depth-first order. No item count is stored: the last item of a level carries MF_END, and writer
 * and reader both depend on that mark to leave a level.
 */
#include "platform/kernel/byte_stream.h"
#include "platform/kernel/templates.h"

namespace kavo::kernel {

namespace {

// Deeper nesting than this is taken as a damaged template.
constexpr int kMaxDepth = 16;

void writeLevel(ByteWriter& out, const std::vector<MenuItemTemplate>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemTemplate& item = items[i];
        // The structural bits are worked out afresh from the item's place and kind, so stale ones
        // in flags cannot end a level early.
        WORD flags = static_cast<WORD>(item.flags & ~(MF_POPUP | MF_END | MF_SEPARATOR));
        if (i + 1 == items.size())
            flags |= MF_END;
        if (item.popup) {
            // A popup has no id word; its children follow its text directly.
            out.word(flags | MF_POPUP);
            out.string(item.text);
            writeLevel(out, item.items);
        } else if (item.separator) {
            // A separator is stored as id 0 with empty text, the form readLevel recognises besides
            // the MF_SEPARATOR bit.
            out.word(flags);
            out.word(0);
            out.string(u"");
        } else {
            out.word(flags);
            out.word(item.id);
            out.string(item.text);
        }
    }
}

bool readLevel(ByteReader& in, std::vector<MenuItemTemplate>& items, int depth) {
    // Bounds the recursion on damaged input: the top level is 0, depth 16 is still read and 17 is
    // refused.
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        auto flags = in.word();
        if (!flags)
            return false;
        MenuItemTemplate item;
        item.flags = static_cast<WORD>(*flags & ~(MF_POPUP | MF_END | MF_SEPARATOR));
        if (*flags & MF_POPUP) {
            auto text = in.string();
            if (!text)
                return false;
            item.popup = true;
            item.text = *text;
            if (!readLevel(in, item.items, depth + 1))
                return false;
        } else {
            auto id = in.word();
            auto text = id ? in.string() : std::nullopt;
            if (!text)
                return false;
            item.id = *id;
            item.text = *text;
            item.separator = (*flags & MF_SEPARATOR) || (item.id == 0 && item.text.empty());
        }
        items.push_back(std::move(item));
        // Tests this item's own flags, so a popup marked as last ends its level after its children
        // were read.
        if (*flags & MF_END)
            return true;
    }
}

} // namespace

std::vector<BYTE> encodeMenuTemplate(const MenuTemplate& menu) {
    ByteWriter out;
    out.word(0); // version
    out.word(0); // header size beyond these two words
    writeLevel(out, menu.items);
    return out.take();
}

std::optional<MenuTemplate> parseMenuTemplate(std::span<const BYTE> bytes) {
    ByteReader in(bytes);
    auto version = in.word();
    auto offset = in.word();
    // The offset counts from behind the two header words: 4 puts the first item at byte 8. seek
    // refuses a target past the end.
    if (!version || !offset || *version != 0 || !in.seek(in.position() + *offset))
        return std::nullopt;
    MenuTemplate menu;
    if (!readLevel(in, menu.items, 0))
        return std::nullopt;
    return menu;
}

} // namespace kavo::kernel
