// Update regions, WM_PAINT and the pixels on the screen after a pump.
#include "tests/platform/win/test_windows.h"

using kavo::test::WindowTest;
using Log = std::vector<std::string>;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Posted, not sent, so it sits in the queue and can be ordered against WM_PAINT; the log spells it
// "WM_USER+1".
constexpr UINT kPing = WM_USER + 1;

} // namespace

// Adds solid-colour painting and pixel checks to WindowTest. Tests give each window its own
// colour, pump the desktop, then compare the message log and single screen pixels, so both the
// order of painting and its result are checked.
class PaintTest : public WindowTest {
protected:
    // The rectangle is in the DC's own coordinates and excludes its right and bottom edges: {10,
    // 10, 20, 20} colours pixels 10 to 19. The brush is made and deleted within the call, so
    // callers own nothing afterwards.
    static void fill(HDC hdc, RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(hdc, &rect, brush);
        DeleteObject(brush);
    }
    const COLORREF kDesktopColor = GetSysColor(COLOR_BACKGROUND);

    // Makes `hwnd` paint its whole client area in `color` on WM_PAINT.
    void paintWith(HWND hwnd, COLORREF color) {
        // A second call for the same window replaces the first handler, which lets a test switch
        // colours midway. The handler logs WM_PAINT itself, so tests need not pass it to record().
        // It logs before BeginPaint, and BeginPaint is what sends WM_ERASEBKGND, so the erase
        // follows the paint in the log. The BeginPaint and EndPaint pair also validates the update
        // region; without it WM_PAINT would keep coming back.
        on(hwnd, WM_PAINT, [this, color](HWND h, WPARAM, LPARAM) -> LRESULT {
            m_log.push_back(nameOf(h) + ":WM_PAINT");
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(h, &ps);
            RECT client;
            GetClientRect(h, &client);
            fill(hdc, client, color);
            EndPaint(h, &ps);
            return 0;
        });
    }
    // Takes screen coordinates, not client ones, so each test adds up the origins of a window and
    // its ancestors. A mismatch is reported and the test goes on.
    void expectColor(int x, int y, COLORREF expected, const char* what) {
        EXPECT_EQ(desktop.color(x, y), expected) << what << " at (" << x << "," << y << ")";
    }
};

TEST_F(PaintTest, ParentErasesAndPaintsThenTheChildPaintsOverIt) {
    // Recording starts before the windows exist, so messages sent during creation would show up
    // too. WM_NCPAINT is listed although no expected log has it: an unwanted one would then fail
    // the comparison.
    record({WM_ERASEBKGND, WM_NCPAINT});
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    // Rectangles are left, top, right, bottom, and a child's are relative to its parent's client
    // area. This one covers x 120 to 169 and y 120 to 159 on the screen.
    HWND child = make("child", WS_CHILD | WS_VISIBLE, {20, 20, 70, 60}, parent, 1);
    paintWith(parent, kRed);
    paintWith(child, kBlue);
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"parent:WM_PAINT", "parent:WM_ERASEBKGND", "child:WM_PAINT",
                              "child:WM_ERASEBKGND"}));
    expectColor(110, 110, kRed, "parent");
    expectColor(120, 120, kBlue, "child's top-left");
    // The last pixel inside: 100 + 70 - 1 = 169 and 100 + 60 - 1 = 159. The next check, one pixel
    // further on both axes, must already show the parent.
    expectColor(169, 159, kBlue, "child's bottom-right");
    expectColor(170, 160, kRed, "parent past the child");
    expectColor(99, 99, kDesktopColor, "desktop");
    expectColor(300, 250, kDesktopColor, "desktop past the parent");

    // FALSE asks for no erase, so the parent gets WM_PAINT alone. The child was not invalidated
    // here; its paint and erase come from the parent having painted over it.
    InvalidateRect(parent, nullptr, FALSE);
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"parent:WM_PAINT", "child:WM_PAINT", "child:WM_ERASEBKGND"}))
        << "what the parent painted over is painted again";
    expectColor(130, 130, kBlue, "child after its parent repainted");
    desktop.savePng("paint-parent-child");
}

// Painting goes bottom to top: each window before its children, lower siblings (later in
// the z-order) before higher ones, whole subtrees at a time. What a window paints over, its
// own children included, is painted again after it, in the same order.
TEST_F(PaintTest, NestedWindowsPaintInOrderAndRepaintWhatALowerOnePaintedOver) {
    // On the screen c1 spans 0 to 150 and c2 spans 100 to 250, so they share 100 to 150. g1 ends
    // at 50, clear of c2. q, at 120 to 200, overlaps both c1 and c2, while r, at 400, overlaps
    // nothing.
    HWND p = make("p", WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
    HWND c1 = make("c1", WS_CHILD | WS_VISIBLE, {0, 0, 150, 150}, p, 1);
    HWND g1 = make("g1", WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, c1, 2);
    HWND c2 = make("c2", WS_CHILD | WS_VISIBLE, {100, 100, 250, 250}, p, 3);
    HWND g2 = make("g2", WS_CHILD | WS_VISIBLE, {0, 0, 60, 60}, c2, 4);
    HWND g3 = make("g3", WS_CHILD | WS_VISIBLE, {100, 100, 140, 140}, c2, 5);
    HWND q = make("q", WS_POPUP | WS_VISIBLE, {120, 120, 200, 200});
    HWND r = make("r", WS_POPUP | WS_VISIBLE, {400, 0, 500, 100});
    for (HWND hwnd : {p, c1, g1, c2, g2, g3, q, r})
        paintWith(hwnd, kRed);
    // The expected logs below rest on c1 being above c2, so the test stops here if the order
    // differs.
    ASSERT_EQ(GetWindow(p, GW_CHILD), c1) << "a new child goes below its siblings";
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"p:WM_PAINT", "c2:WM_PAINT", "g3:WM_PAINT", "g2:WM_PAINT",
                              "c1:WM_PAINT", "g1:WM_PAINT", "q:WM_PAINT", "r:WM_PAINT"}));

    // c1 is painted again because it shares 100 to 150 with c2, but its child g1 is not, as it
    // ends at 50. q overlaps c2 and r does not.
    InvalidateRect(c2, nullptr, FALSE);
    desktop.pump();
    EXPECT_EQ(takeLog(),
              (Log{"c2:WM_PAINT", "g3:WM_PAINT", "g2:WM_PAINT", "c1:WM_PAINT", "q:WM_PAINT"}))
        << "its children, and the higher windows it overlaps, at every level";

    // Only p has an update region at this point. c2 will need painting once p has painted over it,
    // but until then UpdateWindow(c2) finds nothing to do.
    InvalidateRect(p, nullptr, FALSE);
    UpdateWindow(c2);
    EXPECT_TRUE(takeLog().empty()) << "UpdateWindow paints only the window and its children";
    // Painting p invalidates what lies above it. Its descendants are painted within this call,
    // while q, a separate top-level window, keeps its update region until the pump.
    UpdateWindow(p);
    EXPECT_EQ(takeLog(), (Log{"p:WM_PAINT", "c2:WM_PAINT", "g3:WM_PAINT", "g2:WM_PAINT",
                              "c1:WM_PAINT", "g1:WM_PAINT"}));
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"q:WM_PAINT"})) << "the window above is left to the loop";
}

// A DC from GetDC may draw over every window above its own: each gets the overlap as its
// update area, in its own client coordinates, however deep it sits and whatever frames its
// ancestors have.
TEST_F(PaintTest, DrawingThroughGetDCInvalidatesTheOverlapOfEachWindowAbove) {
    HWND lower = make("lower", WS_POPUP | WS_VISIBLE, {180, 180, 400, 400});
    HWND upper = make("upper", WS_POPUP | WS_VISIBLE | WS_BORDER, {150, 150, 350, 350});
    HWND child = make("child", WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 110, 110}, upper, 1);
    HWND grandchild = make("grandchild", WS_CHILD | WS_VISIBLE, {5, 5, 50, 50}, child, 2);
    HWND apart = make("apart", WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, upper, 3);
    HWND hidden = make("hidden", WS_POPUP, {0, 0, 640, 480});
    // Uses up the updates left from creation, so that any update region found below comes from the
    // DC alone.
    desktop.pump();

    // Nothing is drawn: getting and releasing the DC is enough to invalidate the windows above,
    // over the whole client area of the lower one.
    HDC hdc = GetDC(lower);
    ASSERT_TRUE(hdc);
    ReleaseDC(lower, hdc);
    struct Case {
        const char* name;
        HWND hwnd;
        RECT update; // client coordinates; empty: none
    };
    // The lower window starts at 180 on the screen. The upper one's border puts its client area at
    // 151 to 349, so the overlap 180 to 349 becomes 29 to 198. The child's client area is 151 + 10
    // + 1 = 162 to 260, giving 18 to 98. The grandchild starts at 162 + 5 = 167 and ends at 212,
    // giving 13 to 45. The window "apart" ends at 171, before the lower one begins.
    const Case cases[] = {
        {"a top-level window with a border", upper, {29, 29, 198, 198}},
        {"its child with a border", child, {18, 18, 98, 98}},
        {"a grandchild", grandchild, {13, 13, 45, 45}},
        {"a child clear of the area", apart, {0, 0, 0, 0}},
        {"a hidden window", hidden, {0, 0, 0, 0}},
        {"the window drawn into", lower, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT update{};
        BOOL any = GetUpdateRect(c.hwnd, &update, FALSE);
        // The result is compared with a bool, so it must be exactly 1 or 0. The rectangle is
        // compared only where an update exists.
        EXPECT_EQ(any, !IsRectEmpty(&c.update)) << c.name;
        if (any) {
            EXPECT_TRUE(EqualRect(&update, &c.update))
                << c.name << ": " << update.left << "," << update.top << "," << update.right << ","
                << update.bottom;
        }
    }
}

// No paint handler is installed, so the white comes from the default handling of WM_PAINT and
// WM_ERASEBKGND. The border is one pixel wide: (100, 10) lies on it and (101, 11) is the first
// client pixel.
TEST_F(PaintTest, DefaultProcessingErasesWithTheClassBrush) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
    HWND bordered = make("b", WS_POPUP | WS_VISIBLE | WS_BORDER, {100, 10, 150, 60});
    desktop.pump();
    expectColor(10, 10, kWhite, "COLOR_WINDOW + 1 background");
    expectColor(59, 59, kWhite, "COLOR_WINDOW + 1 background");
    expectColor(100, 10, RGB(0, 0, 0), "the border");
    expectColor(101, 11, kWhite, "inside the border");
    expectColor(149, 59, RGB(0, 0, 0), "the border");
    (void)w;
    (void)bordered;
}

TEST_F(PaintTest, PaintComesOnlyWhenTheQueueIsEmptyAndValidationStopsIt) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    paintWith(w, kRed);
    record({kPing, WM_ERASEBKGND});
    desktop.pump();
    takeLog();
    // The window is invalidated before the message is posted, yet the posted message must be
    // logged first, since WM_PAINT is produced only once nothing else is queued.
    InvalidateRect(w, nullptr, TRUE);
    PostMessage(w, kPing, 0, 0);
    desktop.pump();
    EXPECT_EQ(takeLog(), (Log{"w:WM_USER+1", "w:WM_PAINT", "w:WM_ERASEBKGND"}));

    RECT part{5, 5, 10, 10};
    InvalidateRect(w, &part, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 10);
    // A null rectangle validates the whole client area, so the pending WM_PAINT is dropped without
    // being delivered.
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    desktop.pump();
    EXPECT_TRUE(takeLog().empty());

    InvalidateRect(w, &part, FALSE);
    // The log is read before any pump, which proves the paint was sent directly. The pump
    // afterwards must add nothing, because painting validated the region.
    UpdateWindow(w);
    EXPECT_EQ(takeLog(), (Log{"w:WM_PAINT"})) << "UpdateWindow paints at once, without the loop";
    desktop.pump();
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(PaintTest, BeginPaintClipsToTheUpdateRectangle) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    paintWith(w, kRed);
    desktop.pump();
    // The green handler still fills the whole client area, so any red left after the pump is there
    // only because BeginPaint clipped the drawing. Pixel 19 is the last one inside the update
    // rectangle and 20 the first outside.
    paintWith(w, kGreen);
    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, FALSE);
    desktop.pump();
    expectColor(10, 10, kGreen, "inside the update rectangle");
    expectColor(19, 19, kGreen, "inside the update rectangle");
    expectColor(20, 20, kRed, "outside");
    expectColor(50, 50, kRed, "outside");
}

TEST_F(PaintTest, HiddenWindowsPaintNothingAndHidingOrMovingRepaintsWhatWasUnder) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND child = make("child", WS_CHILD | WS_VISIBLE, {50, 50, 100, 100}, parent, 1);
    HWND grandchild = make("grandchild", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, child, 2);
    paintWith(parent, kRed);
    paintWith(child, kBlue);
    paintWith(grandchild, kGreen);
    desktop.pump();
    expectColor(55, 55, kGreen, "grandchild");
    ShowWindow(child, SW_HIDE);
    // Drops the entries of the first pump, so the next log holds only the repaint caused by hiding
    // the child.
    takeLog();
    desktop.pump();
    expectColor(55, 55, kRed, "the parent where the hidden child was");
    expectColor(75, 75, kRed, "the parent where the hidden child was");
    EXPECT_EQ(takeLog(), (Log{"parent:WM_PAINT"}))
        << "the hidden child and its child paint nothing";
    // The grandchild still has its own WS_VISIBLE style, but a window under a hidden ancestor is
    // not visible and must get no WM_PAINT.
    InvalidateRect(grandchild, nullptr, TRUE);
    desktop.pump();
    EXPECT_TRUE(takeLog().empty());

    ShowWindow(child, SW_SHOWNA);
    desktop.pump();
    expectColor(75, 75, kBlue, "shown again");
    // MoveWindow takes a width and a height, so the child now spans 120 to 170. The grandchild
    // moves along to 120 to 130, which is why (125, 125) is green and (140, 140) blue.
    MoveWindow(child, 120, 120, 50, 50, TRUE);
    desktop.pump();
    expectColor(75, 75, kRed, "uncovered by the move");
    expectColor(125, 125, kGreen, "moved grandchild");
    expectColor(140, 140, kBlue, "moved child");

    // Descendants keep their place relative to the parent: the grandchild's corner is now at 300 +
    // 120 = 420 and 200 + 120 = 320.
    MoveWindow(parent, 300, 200, 200, 200, TRUE);
    desktop.pump();
    expectColor(10, 10, kDesktopColor, "uncovered desktop");
    expectColor(305, 205, kRed, "moved parent");
    expectColor(425, 325, kGreen, "moved grandchild");
    desktop.savePng("paint-moved");
}

TEST_F(PaintTest, OverlappingWindowsStayInZOrderWhenTheLowerOneRepaints) {
    HWND lower = make("lower", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND upper = make("upper", WS_POPUP | WS_VISIBLE, {50, 50, 150, 150});
    paintWith(lower, kRed);
    paintWith(upper, kBlue);
    desktop.pump();
    expectColor(75, 75, kBlue, "upper over lower");
    // The lower window fills its whole client area, the shared 50 to 100 included, so the upper
    // one has to be painted again to stay on top.
    InvalidateRect(lower, nullptr, TRUE);
    desktop.pump();
    expectColor(75, 75, kBlue, "upper still over lower");
    expectColor(25, 25, kRed, "lower");
    // The two flags make the zero position and size be ignored; only the z-order changes.
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    desktop.pump();
    expectColor(75, 75, kRed, "lower raised above upper");
    expectColor(125, 125, kBlue, "upper");
}

TEST_F(PaintTest, WindowDCsClipToTheWindowWithinItsAncestors) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, {10, 10, 110, 110});
    // Spans 90 to 190 on the screen, but the parent ends at 110, so only 90 to 109 is visible.
    HWND child = make("child", WS_CHILD | WS_VISIBLE, {80, 80, 180, 180}, parent, 1);
    paintWith(parent, kRed);
    paintWith(child, kBlue);
    desktop.pump();
    HDC hdc = GetDC(child);
    ASSERT_TRUE(hdc);
    EXPECT_EQ(WindowFromDC(hdc), child);
    // The rectangle reaches far past the child on all sides, so what stays unpainted shows the
    // clipping. The colours are read without another pump, before any repaint could hide a stray
    // pixel.
    fill(hdc, {-50, -50, 500, 500}, kGreen);
    EXPECT_EQ(ReleaseDC(child, hdc), 1);
    expectColor(90, 90, kGreen, "the child's visible part");
    expectColor(109, 109, kGreen, "the child's visible part");
    expectColor(110, 110, kDesktopColor, "outside the parent");
    expectColor(89, 89, kRed, "the parent beside the child");
    EXPECT_EQ(ReleaseDC(child, hdc), 0) << "a released DC is gone";
}

TEST_F(PaintTest, ACoveringPopupCoversTheWholeScreen) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {10, 10, 60, 60});
    paintWith(w, kRed);
    // Made after the other window, so it is above it. The metrics must match the fixture's 640 by
    // 480 desktop for (639, 479) to be covered.
    HWND full = make("full", WS_POPUP | WS_VISIBLE,
                     {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    paintWith(full, kGreen);
    desktop.pump();
    expectColor(0, 0, kGreen, "full screen");
    expectColor(639, 479, kGreen, "full screen");
    expectColor(20, 20, kGreen, "over the other window");
    DestroyWindow(full);
    desktop.pump();
    expectColor(20, 20, kRed, "uncovered window");
    expectColor(639, 479, kDesktopColor, "uncovered desktop");
    (void)w;
}

TEST_F(PaintTest, TheCaretBlinksOnTheClockOverTheScreen) {
    HWND w = make("w", WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
    desktop.pump();
    // A null bitmap gives a solid caret 2 wide and 12 high. At client position (10, 20) in a
    // window at (100, 100) it covers 110 to 112 by 120 to 132 on the screen.
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 12));
    EXPECT_FALSE(desktop.litCaret()) << "a new caret is hidden";
    SetCaretPos(10, 20);
    ShowCaret(w);
    auto lit = desktop.litCaret();
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->left, 110);
    EXPECT_EQ(lit->top, 120);
    EXPECT_EQ(lit->right, 112);
    EXPECT_EQ(lit->bottom, 132);
    expectColor(110, 120, kWhite, "the caret is not drawn into the screen surface");
    // One blink time turns the caret off and a second turns it on again. The clock is moved by
    // hand, so the test does not wait.
    desktop.advance(GetCaretBlinkTime());
    EXPECT_FALSE(desktop.litCaret());
    desktop.advance(GetCaretBlinkTime());
    EXPECT_TRUE(desktop.litCaret());
    HideCaret(w);
    EXPECT_FALSE(desktop.litCaret());
    ShowCaret(w);
    POINT p;
    EXPECT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 10);
    DestroyWindow(w);
    EXPECT_FALSE(GetCaretPos(&p)) << "the caret dies with its window";
}

TEST_F(PaintTest, DrawingThroughGetDCUnderAnotherWindowIsRepairedByThePump) {
    HWND video = make("video", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND menu = make("menu", WS_POPUP | WS_VISIBLE, {50, 50, 100, 100}, nullptr, 0,
                     kavo::test::kRecordingClass, WS_EX_TOPMOST);
    paintWith(video, kRed);
    paintWith(menu, kBlue);
    desktop.pump();
    takeLog();
    HDC hdc = GetDC(video); // a frame drawn outside WM_PAINT
    fill(hdc, {0, 0, 200, 200}, kGreen);
    ReleaseDC(video, hdc);
    expectColor(75, 75, kGreen, "drawn over the window above, for the moment");
    desktop.pump();
    // The video window must get no WM_PAINT: its handler would fill it with red and wipe out the
    // green frame checked below.
    EXPECT_EQ(takeLog(), (Log{"menu:WM_PAINT"})) << "only the window above is painted again";
    expectColor(75, 75, kBlue, "the window above after the pump");
    expectColor(25, 25, kGreen, "the frame");
}

// A display shows again only what was drawn: the areas a present reports cover every pixel
// that changed and nothing far from it.
TEST_F(PaintTest, APresentReportsOnlyTheAreasDrawnSinceTheLastOne) {
    HWND parent = make("parent", WS_POPUP | WS_VISIBLE, {100, 100, 300, 250});
    HWND child = make("child", WS_CHILD | WS_VISIBLE, {20, 20, 70, 60}, parent, 1);
    paintWith(parent, kRed);
    paintWith(child, kBlue);
    desktop.pump();
    // Discards the areas reported for the first painting, so each later call returns only what was
    // shown since the one before.
    desktop.display().takeChanged();

    // UnionRect ignores empty rectangles, so starting from zeros does not stretch the result to
    // the screen's origin. An empty list gives an empty rectangle.
    auto united = [](const std::vector<RECT>& rects) {
        RECT all{0, 0, 0, 0};
        for (const RECT& r : rects)
            UnionRect(&all, &all, &r);
        return all;
    };
    InvalidateRect(child, nullptr, FALSE);
    desktop.pump();
    RECT childOnScreen{120, 120, 170, 160};
    RECT reported = united(desktop.display().takeChanged());
    EXPECT_TRUE(EqualRect(&childOnScreen, &reported)) << "a repainted child: its own area";

    HDC hdc = GetDC(parent); // drawing outside WM_PAINT
    // Only 10 by 10 pixels are filled, yet the expected report is the full 200 by 150 window:
    // drawing through such a DC counts as touching all of it.
    fill(hdc, {0, 0, 10, 10}, kGreen);
    ReleaseDC(parent, hdc);
    desktop.pump();
    reported = united(desktop.display().takeChanged());
    RECT parentOnScreen{100, 100, 300, 250};
    EXPECT_TRUE(EqualRect(&parentOnScreen, &reported)) << "the window's whole area";
    EXPECT_EQ(desktop.color(105, 105), kGreen);

    desktop.pump();
    EXPECT_TRUE(desktop.display().takeChanged().empty()) << "nothing drawn, nothing to show";
}

// The caret a display showed belongs to that display: after a reset of the window system and a
// new display (as the next test's desktop makes them), or after a new display alone, the first
// present shows the caret again, even where it stands as it stood and nothing else changed.
TEST_F(PaintTest, ACaretShownBeforeAResetOrOnAnotherDisplayIsShownOnTheNextOne) {
    const RECT caretOnScreen{110, 120, 112, 132};
    // ASSERT_TRUE in a lambda leaves only the lambda. That keeps the empty optional from being
    // dereferenced, but the test itself continues.
    auto expectCaretShown = [&](const kavo::display::HeadlessDisplay& display, const char* when) {
        const std::optional<RECT>& caret = display.lastOverlay().caret;
        ASSERT_TRUE(caret) << when;
        EXPECT_TRUE(EqualRect(&*caret, &caretOnScreen)) << when;
    };
    // The plain class has no background and the window is validated at once, so the pump has
    // nothing to paint and the caret is the only thing to show. Each call puts it at the same
    // place.
    auto showCaret = [&] {
        HWND w = make("w", WS_POPUP | WS_VISIBLE, {100, 100, 200, 200}, nullptr, 0,
                      kavo::test::kPlainClass);
        ValidateRect(w, nullptr);
        ASSERT_TRUE(CreateCaret(w, nullptr, 2, 12));
        SetCaretPos(10, 20);
        ShowCaret(w);
    };
    // The caller shares ownership of the installed display, so it can inspect what was shown on
    // it.
    auto freshDisplay = [] {
        auto display = std::make_shared<kavo::display::HeadlessDisplay>(640, 480);
        kavo::win::installDisplay(display);
        ValidateRect(GetDesktopWindow(),
                     nullptr); // nothing to draw: a present shows the caret only
        return display;
    };
    showCaret();
    desktop.pump();
    expectCaretShown(desktop.display(), "before the reset");

    kavo::win::resetWindowSystem();
    auto afterReset = freshDisplay();
    // The reset dropped the window classes registered during set-up, so the one showCaret uses is
    // registered again before a window is made. Zeroed fields leave it without CS_DBLCLKS and
    // without a background, as kPlainClass is described.
    WNDCLASS wc{};
    wc.lpfnWndProc = recordingProc;
    wc.lpszClassName = kavo::test::kPlainClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    showCaret();
    desktop.pump();
    expectCaretShown(*afterReset, "after the reset, on the new display");

    // Window and caret stay as they are and the clock is not advanced, so the new display is the
    // only reason to show the caret again.
    auto another = freshDisplay();
    desktop.pump();
    expectCaretShown(*another, "on a display installed while the caret is lit");
}
