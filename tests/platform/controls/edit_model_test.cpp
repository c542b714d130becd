/*
 * Exercises the edit model without a window: typing byte by byte, caret and selection movement,
 * limits, paste, word selection and the mapping between text offsets and pixels. Offsets count
 * bytes, while movement and deletion work on whole characters, so most cases mix one-byte letters
 * with two-byte Hangul. Pixel tests pass in fixedExtents in place of a real font, which makes
 * every expected position computable by hand.
 */
#include "platform/controls/edit_model.h"

#include <gtest/gtest.h>

namespace kavo::controls {
namespace {

// Hangul syllables in code page 949: 가 B0 A1, 나 B3 AA, 다 B4 D9.
const std::string kGa = "\xB0\xA1";
const std::string kNa = "\xB3\xAA";
const std::string kDa = "\xB4\xD9";

// Feeds one byte at a time, as WM_CHAR does, so a two-byte character passes through the model's
// pending state. The cast keeps bytes such as 0xB0 from turning negative where char is signed.
void type(EditModel& edit, const std::string& bytes) {
    for (char c : bytes) {
        edit.typeByte(static_cast<unsigned char>(c));
    }
}

// Measures 5 pixels per one-byte and 12 per two-byte character.
std::vector<int> fixedExtents(std::string_view text) {
    // Each entry holds the right edge of the character its byte belongs to, so both bytes of a
    // pair share one value. "ab", a Hangul syllable and "c" give 5, 10, 22, 22, 27.
    std::vector<int> dx(text.size());
    int x = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A lead byte at the very end has no partner and is measured as a one-byte character; the
        // bound also keeps the write to dx[i + 1] in range.
        const bool pair = b >= 0x81 && b <= 0xFE && i + 1 < text.size();
        x += pair ? 12 : 5;
        dx[i] = x;
        if (pair) {
            dx[i + 1] = x;
        }
        i += pair ? 2 : 1;
    }
    return dx;
}

TEST(EditModel, TypingInsertsAtTheCaretAndReplacesTheSelection) {
    EditModel edit;
    type(edit, "hello");
    EXPECT_EQ(edit.text(), "hello");
    EXPECT_EQ(edit.caret(), 5);
    edit.moveHome(false);
    type(edit, ">");
    EXPECT_EQ(edit.text(), ">hello");
    // Offsets 1 to 6 cover "hello", so the typed X replaces it and leaves the ">" alone.
    edit.setSel(1, 6);
    type(edit, "X");
    EXPECT_EQ(edit.text(), ">X");
    EXPECT_FALSE(edit.hasSelection());
    EXPECT_EQ(edit.typeByte('\r'), EditModel::Input::Ignored);
    EXPECT_EQ(edit.typeByte(0x7F), EditModel::Input::Ignored);
    EXPECT_EQ(edit.text(), ">X");
}

TEST(EditModel, TwoByteCharactersAreTypedAndMovedOverWhole) {
    EditModel edit;
    EXPECT_EQ(edit.typeByte(0xB0), EditModel::Input::Pending);
    EXPECT_EQ(edit.text(), "") << "a lead byte alone is not text yet";
    EXPECT_EQ(edit.typeByte(0xA1), EditModel::Input::Inserted);
    type(edit, "a" + kNa + kDa);
    ASSERT_EQ(edit.text(), kGa + "a" + kNa + kDa);
    // Two bytes, one, two and two make 7. The characters start at offsets 0, 2, 3 and 5, which are
    // the stops for the moves below.
    EXPECT_EQ(edit.caret(), 7);

    edit.moveLeft(false);
    EXPECT_EQ(edit.caret(), 5);
    edit.moveLeft(true);
    EXPECT_EQ(edit.caret(), 3);
    EXPECT_EQ(edit.selectedText(), kNa);
    edit.moveLeft(true);
    edit.moveLeft(true);
    EXPECT_EQ(edit.caret(), 0);
    // The anchor stays where the selection began while the caret moves on, so here it lies after
    // the caret.
    EXPECT_EQ(edit.anchor(), 5);
    EXPECT_EQ(edit.selectedText(), kGa + "a" + kNa);
    // The caret steps one character from its own place, 0 to 2, and does not jump to the
    // selection's end at 5.
    edit.moveRight(false);
    EXPECT_EQ(edit.caret(), 2) << "an arrow without Shift collapses the selection";
    EXPECT_FALSE(edit.hasSelection());
    edit.moveEnd(true);
    EXPECT_EQ(edit.selStart(), 2);
    EXPECT_EQ(edit.selEnd(), 7);
    edit.moveHome(false);
    EXPECT_EQ(edit.caret(), 0);
    EXPECT_FALSE(edit.moveLeft(false)) << "nothing left of the start";
}

TEST(EditModel, BackspaceAndDeleteRemoveWholeCharacters) {
    EditModel edit;
    edit.setText(kGa + "b" + kNa);
    edit.moveEnd(false);
    EXPECT_TRUE(edit.backspace());
    EXPECT_EQ(edit.text(), kGa + "b");
    edit.moveHome(false);
    EXPECT_TRUE(edit.deleteForward());
    EXPECT_EQ(edit.text(), "b");
    EXPECT_FALSE(edit.backspace()) << "nothing before the start";
    edit.moveEnd(false);
    EXPECT_FALSE(edit.deleteForward()) << "nothing after the end";

    edit.setText("12345");
    // Offsets 1 to 3 select "23". Backspace removes just that and leaves the "1" before it.
    edit.setSel(1, 3);
    EXPECT_TRUE(edit.backspace());
    EXPECT_EQ(edit.text(), "145") << "with a selection only the selection goes";
    edit.setSel(0, 1);
    EXPECT_TRUE(edit.deleteForward());
    EXPECT_EQ(edit.text(), "45");
}

TEST(EditModel, SelectionOffsetsNeverSplitACharacter) {
    EditModel edit;
    edit.setText(kGa + kNa + "c");
    struct Case {
        int start, end;
        int anchor, caret;
    };
    // The characters take offsets 0 to 2, 2 to 4 and 4 to 5, so 1 and 3 fall inside the two
    // syllables. The order of the arguments is kept: the first becomes the anchor and the second
    // the caret, even when it is smaller.
    const Case cases[] = {
        {1, 3, 0, 2},  // both inside a character: moved to its start
        {0, -1, 0, 5}, // -1 means the end
        {0, 99, 0, 5}, // past the end means the end
        {4, 0, 4, 0},  // the caret goes to the second offset
        {-7, 2, 0, 2}, // before the start means the start
    };
    for (const Case& c : cases) {
        edit.setSel(c.start, c.end);
        EXPECT_EQ(edit.anchor(), c.anchor) << c.start << "," << c.end;
        EXPECT_EQ(edit.caret(), c.caret) << c.start << "," << c.end;
    }
    edit.setSel(0, 4);
    edit.setSel(-1, 0);
    EXPECT_FALSE(edit.hasSelection()) << "a start of -1 removes the selection";
    EXPECT_EQ(edit.caret(), 4) << "and leaves the caret";
}

TEST(EditModel, AnInvalidLeadByteIsACharacterOfItsOwn) {
    EditModel edit;
    // A blank is not a valid trail byte, so 0x81 stands alone and the text has three characters of
    // one byte each. Two moves from the end at 3 therefore reach 1.
    edit.setText("\x81 x");
    edit.moveEnd(false);
    edit.moveLeft(false);
    edit.moveLeft(false);
    EXPECT_EQ(edit.caret(), 1);
    edit.moveLeft(false);
    EXPECT_EQ(edit.caret(), 0);
}

TEST(EditModel, TheLimitHoldsBackTypingAndPasteButNotSetText) {
    EditModel edit;
    EXPECT_EQ(edit.limit(), 30000u);
    // Zero stands for the largest limit, not for an edit that takes no text.
    edit.setLimit(0);
    EXPECT_EQ(edit.limit(), 0x7FFFFFFEu);

    edit.setLimit(4);
    type(edit, "1234");
    EXPECT_EQ(edit.typeByte('5'), EditModel::Input::Refused);
    EXPECT_EQ(edit.text(), "1234");
    // Replacing two of the four bytes leaves room for the 9, giving "934".
    edit.setSel(0, 2);
    EXPECT_EQ(edit.typeByte('9'), EditModel::Input::Inserted) << "the selection makes room";
    EXPECT_EQ(edit.text(), "934");

    edit.setText("abc");
    edit.moveEnd(false);
    // The lead byte is accepted as pending although the pair cannot fit. The limit is applied when
    // the trail byte completes it: 3 + 2 is over 4.
    EXPECT_EQ(edit.typeByte(0xB0), EditModel::Input::Pending);
    EXPECT_EQ(edit.typeByte(0xA1), EditModel::Input::Refused) << "one byte left, two needed";
    EXPECT_EQ(edit.text(), "abc");

    edit.setText("far more than four");
    EXPECT_EQ(edit.text(), "far more than four");
    edit.moveEnd(false);
    EXPECT_EQ(edit.typeByte('!'), EditModel::Input::Refused);
    EXPECT_TRUE(edit.backspace()) << "text over the limit can still be edited";
}

TEST(EditModel, PasteIsCutAtTheLineBreakAndToTheRoomLeft) {
    EditModel edit;
    // Dropping what follows a line break still counts as Inserted; Truncated is reported when the
    // room runs out.
    EXPECT_EQ(edit.paste("one\r\ntwo"), EditModel::Input::Inserted) << "a line break is no limit";
    EXPECT_EQ(edit.text(), "one");
    edit.setText("");
    edit.setLimit(3);
    // "ab" and the syllable need 4 bytes and the limit is 3. The whole syllable is left out, so
    // one byte stays free for the "x" below.
    EXPECT_EQ(edit.paste("ab" + kGa), EditModel::Input::Truncated);
    EXPECT_EQ(edit.text(), "ab") << "the two-byte character did not fit whole";
    EXPECT_EQ(edit.paste("x"), EditModel::Input::Inserted);
    EXPECT_EQ(edit.paste("y"), EditModel::Input::Refused);
    EXPECT_EQ(edit.paste(""), EditModel::Input::Ignored);
    EXPECT_EQ(edit.text(), "abx");
}

TEST(EditModel, AFitCheckRefusesTextThatWouldNotShow) {
    EditModel edit;
    // The check sees the text as it would become, not just the new part: "abcd" is refused at 4
    // bytes. A paste keeps the longest beginning that passes, "123".
    edit.setFitCheck([](std::string_view text) { return text.size() <= 3; });
    type(edit, "abcd");
    EXPECT_EQ(edit.text(), "abc");
    edit.setText("");
    EXPECT_EQ(edit.paste("123456"), EditModel::Input::Truncated);
    EXPECT_EQ(edit.text(), "123");
}

TEST(EditModel, ADoubleClickSelectsAWord) {
    EditModel edit;
    // The runs are "one" at 0 to 3, a blank at 3, the syllables at 4 to 8, two blanks at 8 to 10
    // and "two" at 10 to 13.
    edit.setText("one " + kGa + kNa + "  two");
    struct Case {
        int offset;
        int start, end;
    };
    const Case cases[] = {
        {0, 0, 3},    {2, 0, 3}, // in "one"
        {3, 3, 4},               // the blank after it
        {4, 4, 8},    {6, 4, 8}, // the two Hangul characters
        {8, 8, 10},              // the two blanks
        {13, 10, 13},            // at the end: the last word
    };
    for (const Case& c : cases) {
        edit.selectWord(c.offset);
        EXPECT_EQ(edit.selStart(), c.start) << "offset " << c.offset;
        EXPECT_EQ(edit.selEnd(), c.end) << "offset " << c.offset;
        EXPECT_EQ(edit.caret(), c.end);
    }
}

TEST(EditModel, CaretPlacementFromX) {
    EditModel edit;
    edit.setText("ab" + kGa + "c"); // boundaries at x 0, 5, 10, 22, 27
    const EditModel::Extents extents = fixedExtents;
    struct Case {
        int x;
        int offset;
    };
    // The nearest boundary wins. Between 0 and 5 the middle is 2.5, so x 2 gives offset 0 and x 3
    // gives 1. The syllable runs from 10 to 22 with its middle at 16, so 15 gives offset 2, 16
    // gives 4, and 3 is never returned. Positions beyond either end give the first or last offset.
    for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{11, 2}, Case{15, 2},
                         Case{16, 4}, Case{21, 4}, Case{26, 5}, Case{90, 5}}) {
        EXPECT_EQ(edit.offsetFromX(extents, c.x), c.offset) << "x " << c.x;
    }
    EXPECT_EQ(edit.boundaryX(extents, 4), 22);
    EXPECT_EQ(edit.boundaryX(extents, 3), 10) << "an offset inside a character is its start";
}

TEST(EditModel, AutoScrollKeepsTheCaretInView) {
    EditModel edit;
    const EditModel::Extents extents = fixedExtents;
    edit.setText("0123456789"); // 50 pixels
    edit.moveEnd(false);
    // The scroll is 50 - 20 + 1 = 31, which puts the caret on pixel 19, the last one visible.
    edit.scrollToCaret(extents, 20);
    EXPECT_EQ(edit.scrollX(), 31) << "caret at 50 shows in the last of 20 pixels";
    edit.moveHome(false);
    edit.scrollToCaret(extents, 20);
    EXPECT_EQ(edit.scrollX(), 0);
    // Offset 6 is at x 30. Starting from scroll 0 the view moves only as far as needed: 30 - 19 =
    // 11.
    edit.setSel(6, 6);
    edit.scrollToCaret(extents, 20);
    EXPECT_EQ(edit.scrollX(), 11);
    edit.setText("01");
    edit.scrollToCaret(extents, 20);
    EXPECT_EQ(edit.scrollX(), 0) << "short text needs no scrolling";
}

} // namespace
} // namespace kavo::controls
