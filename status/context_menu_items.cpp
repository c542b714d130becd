/*
 * Builds the CP949 texts of the jump items, tells run-time commands from the others and turns a
 * bookmark's clock text back into seconds.
 */
#include "status/context_menu_items.h"

#include "platform/base/codepage.h"
#include "status/text_format.h"

#include <cstdlib>

namespace kavo::status {

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr size_t kHoursAt = 0, kMinutesAt = 3, kSecondsAt = 6, kFieldWidth = 2;

int fieldAt(std::string_view text, size_t at) {
    // substr throws for a start past the end, so short text gets 0 first.
    if (at >= text.size())
        return 0;
    // atoi needs a terminated string, which a view does not guarantee.
    const std::string field(text.substr(at, kFieldWidth));
    return std::atoi(field.c_str());
}

} // namespace

std::string context_menu_items::jumpForwardText(int moveTime) {
    static const std::string format = utf8ToCp949("%d초후이동  &->");
    return formatText(format.c_str(), moveTime);
}

std::string context_menu_items::jumpBackText(int moveTime) {
    static const std::string format = utf8ToCp949("%d초전이동  &<-");
    return formatText(format.c_str(), moveTime);
}

bool context_menu_items::isRunTimeCommand(UINT id) {
    return (id >= kFirstBookmarkCommand && id <= kLastBookmarkCommand) ||
           id == kJumpForwardCommand || id == kJumpBackCommand;
}

// "01:02:03" gives 3600 + 120 + 3 = 3723; "01:02" has no seconds field and gives 3720.
int context_menu_items::bookmarkSeconds(std::string_view itemText) {
    const std::string_view text = itemText.substr(0, kMenuTextCapacity - 1);
    return fieldAt(text, kHoursAt) * kSecondsPerHour +
           fieldAt(text, kMinutesAt) * kSecondsPerMinute + fieldAt(text, kSecondsAt);
}

} // namespace kavo::status
