/*
 * Computes the transport cluster as a function of position instead of drawing shapes one by one.
 * paintClusterPiece shifts each canvas pixel to its place on the whole pad, takes 16 samples there
 * and averages them. Each sample goes through sceneColour, which picks a colour from the distance
 * to the pad's edge and to the centre, then lets the symbols override it. All geometry is in pad
 * coordinates, so a change to a radius or a symbol reaches every piece that shows it.
 */
#include "cluster.h"

#include "colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kavo::skinpaint {

namespace {

// Grid of the laid-out pieces: column left edges 0, 39, 87 and row top edges 0, 23, 69.
constexpr std::array<int, 3> kColumnLeft{0, 39, 87};
constexpr std::array<int, 3> kRowTop{0, 23, 69};
constexpr double kPadWidth = 124.0;
constexpr double kPadHeight = 91.0;
constexpr double kPadRadius = 22.0;
// The middle of the centre cell, (39 + 87) / 2 = 63 and (23 + 69) / 2 = 46, which is slightly off
// the pad's own middle at (62, 45.5).
constexpr double kCentreX = 63.0;
constexpr double kCentreY = 46.0;
// The four radii are the outer limits of nested bands and must stay in increasing order, as
// sceneColour tests them from the inside out.
constexpr double kFaceRadius = 21.5;
constexpr double kRimRadius = 22.5;
constexpr double kRingRadius = 24.5;
constexpr double kRingLightRadius = 25.5;
constexpr int kSamples = 4; // per axis, for anti-aliasing

struct Colour {
    double r;
    double g;
    double b;
};

Colour colour(Rgb rgb) {
    return Colour{double(rgb.r), double(rgb.g), double(rgb.b)};
}

Colour mix(Colour a, Colour b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The result is not limited to 0..255; channel does that after averaging.
Colour shade(Colour c, double amount) {
    return Colour{c.r + amount, c.g + amount, c.b + amount};
}

const Colour kPadTop{98, 97, 90};
const Colour kPadBottom{48, 47, 44};
const Colour kOutline{30, 29, 27};
const Colour kGroove{28, 27, 25};
const Colour kFaceLight{112, 111, 103};
const Colour kFaceDark{58, 57, 53};
const Colour kLitFaceLight{214, 230, 120};
const Colour kLitFaceDark{136, 158, 40};
const Colour kSymbol{214, 216, 200};
const Colour kLitSymbol{255, 150, 30};
const Colour kLitCentreSymbol = colour(kDarkTone);

struct Point {
    double x;
    double y;
};

// Signed distance to the pad's rounded outline, negative inside.
double padDistance(Point p) {
    // Taking absolute offsets from the middle folds the four corners into one. For the left edge's
    // midpoint (0, 45.5), qx is 22 and qy is -23.5, so the result is 22 + 0 - 22 = 0, exactly on
    // the outline.
    const double halfWidth = kPadWidth / 2;
    const double halfHeight = kPadHeight / 2;
    const double qx = std::abs(p.x - halfWidth) - (halfWidth - kPadRadius);
    const double qy = std::abs(p.y - halfHeight) - (halfHeight - kPadRadius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - kPadRadius;
}

bool inRect(Point p, double left, double top, double right, double bottom) {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// A triangle with a vertical base at baseX from top to bottom and its apex at apexX, midway.
bool inTriangle(Point p, double baseX, double apexX, double top, double bottom) {
    // Dividing by the signed length lets the apex lie on either side of the base. With base 20 and
    // apex 12, x = 16 gives -4 / -8 = 0.5, so half of the height remains there. The base and apex
    // must differ.
    const double along = (p.x - baseX) / (apexX - baseX); // 0 at the base, 1 at the apex
    if (along < 0 || along > 1) {
        return false;
    }
    const double middle = (top + bottom) / 2;
    const double half = (bottom - top) / 2 * (1 - along);
    return std::abs(p.y - middle) <= half;
}

bool inFrameCorners(Point p) {
    constexpr double left = 54, top = 6, right = 72, bottom = 17, stroke = 2;
    // First keeps only a hollow frame two units thick; the tests below then cut out the middle of
    // each side, leaving four L-shaped corners.
    if (!inRect(p, left, top, right, bottom) ||
        inRect(p, left + stroke, top + stroke, right - stroke, bottom - stroke)) {
        return false;
    }
    const bool nearSide = p.x < left + 5 || p.x >= right - 5;
    const bool nearEnd = p.y < top + 4 || p.y >= bottom - 4;
    return nearSide && nearEnd;
}

// Coordinates are those of the whole pad, not of the piece. The corner pieces have no symbol and
// fall to the default.
bool inSymbol(ClusterPiece piece, CentreSymbol symbol, Point p) {
    switch (piece) {
    case ClusterPiece::FullScreen:
        return inFrameCorners(p);
    case ClusterPiece::Stop:
        return inRect(p, 58, 75, 68, 85);
    case ClusterPiece::Rewind:
        return inTriangle(p, 20, 12, 40, 52) || inTriangle(p, 28, 20, 40, 52);
    case ClusterPiece::FastForward:
        return inTriangle(p, 97, 105, 40, 52) || inTriangle(p, 105, 113, 40, 52);
    case ClusterPiece::PlayPause:
        if (symbol == CentreSymbol::Play) {
            return inTriangle(p, 58, 72, 38, 54);
        }
        return inRect(p, 56, 38, 61, 54) || inRect(p, 65, 38, 70, 54);
    default:
        return false;
    }
}

// Distance of p from the groove that runs from the ring out through the grid corner (cx, cy);
// negative on one side and positive on the other, or a large value away from the groove.
double grooveOffset(Point p) {
    constexpr std::array<Point, 4> corners{Point{39, 23}, Point{87, 23}, Point{39, 69},
                                           Point{87, 69}};
    double best = 1e9;
    for (const Point corner : corners) {
        const double dx = corner.x - kCentreX;
        const double dy = corner.y - kCentreY;
        const double length = std::hypot(dx, dy);
        const double ux = dx / length;
        const double uy = dy / length;
        const double px = p.x - kCentreX;
        const double py = p.y - kCentreY;
        const double along = px * ux + py * uy;
        // Stops the grooves at the ring. It also drops the half of each diagonal behind the
        // centre, where along is negative.
        if (along < kRingLightRadius) {
            continue;
        }
        // The cross product with the unit direction gives the perpendicular distance, and its sign
        // tells the side. The nearest groove wins below with its sign kept, which padColour needs
        // to light one side only.
        const double across = px * uy - py * ux;
        if (std::abs(across) < std::abs(best)) {
            best = across;
        }
    }
    return best;
}

Colour padColour(Point p, double edge) {
    const Colour body = mix(kPadTop, kPadBottom, std::clamp(p.y / kPadHeight, 0.0, 1.0));
    // Edge is negative inside the pad, so the tests run from the rim inwards: outline to 1.2 deep,
    // bevel to 2.4, then grooves and body. The bevel's shade falls from +26 at the top to -10 at
    // the bottom.
    if (edge > -1.2) {
        return kOutline;
    }
    if (edge > -2.4) {
        return shade(body,
                     26 - 36 * std::clamp(p.y / kPadHeight, 0.0, 1.0)); // bevel, bright at the top
    }
    const double groove = grooveOffset(p);
    if (std::abs(groove) < 0.8) {
        return kGroove;
    }
    // Only the positive side gets this bright strip, one unit wide beside the groove, which makes
    // the groove look cut in.
    if (groove >= 0.8 && groove < 1.8) {
        return shade(body, 22);
    }
    return body;
}

// Points outside the pad take the panel colour, so averaged samples blend the rounded corners into
// the background.
Colour sceneColour(ClusterPiece piece, bool lit, CentreSymbol symbol, Point p) {
    const double edge = padDistance(p);
    if (edge > 0) {
        return colour(kPanel);
    }
    const bool centreLit = lit && piece == ClusterPiece::PlayPause;
    const double radius = std::hypot(p.x - kCentreX, p.y - kCentreY);
    Colour result;
    if (radius < kFaceRadius) {
        // A dome lit from the upper left.
        const double t =
            std::clamp(0.5 + ((p.x - kCentreX) + (p.y - kCentreY)) / (4 * kFaceRadius), 0.0, 1.0);
        // t runs along the down-right diagonal: 0.5 at the centre, about 0.15 at the upper left of
        // the face and 0.85 at the lower right.
        result = centreLit ? mix(kLitFaceLight, kLitFaceDark, t) : mix(kFaceLight, kFaceDark, t);
    } else if (radius < kRimRadius) {
        result = kOutline;
    } else if (radius < kRingRadius) {
        result = kGroove;
    } else if (radius < kRingLightRadius) {
        // This band lies between y = 20.5 and 71.5, so the ratio needs no clamp.
        result = shade(mix(kPadTop, kPadBottom, p.y / kPadHeight), 24);
    } else {
        result = padColour(p, edge);
    }
    // Symbols come last because they cover whatever lies beneath. Every symbol is tested, but only
    // the one owned by the painted piece can light up.
    for (const ClusterPiece owner :
         {ClusterPiece::FullScreen, ClusterPiece::Stop, ClusterPiece::Rewind,
          ClusterPiece::FastForward, ClusterPiece::PlayPause}) {
        if (inSymbol(owner, symbol, p)) {
            const bool ownerLit = lit && owner == piece;
            if (owner == ClusterPiece::PlayPause) {
                return ownerLit ? kLitCentreSymbol : kSymbol;
            }
            return ownerLit ? kLitSymbol : kSymbol;
        }
    }
    return result;
}

std::uint8_t channel(double value) {
    // Clamping comes before the cast, which would otherwise wrap values modulo 256. The bounds are
    // long to match the result of std::lround.
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

void paintClusterPiece(Canvas& canvas, ClusterPiece piece, bool lit, CentreSymbol symbol) {
    // The enum's order encodes the grid row by row. FastForward is 5, so column 5 % 3 = 2 and row
    // 5 / 3 = 1 give the origin (87, 23); reordering the enumerators would move the pieces.
    const int index = static_cast<int>(piece);
    const int originX = kColumnLeft[index % 3];
    const int originY = kRowTop[index / 3];
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Colour sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 subgrid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const Point p{originX + x + (sx + 0.5) / kSamples,
                                  originY + y + (sy + 0.5) / kSamples};
                    const Colour c = sceneColour(piece, lit, symbol, p);
                    sum = Colour{sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            constexpr double count = kSamples * kSamples;
            canvas.setPixel(
                x, y, Rgb{channel(sum.r / count), channel(sum.g / count), channel(sum.b / count)});
        }
    }
}

} // namespace kavo::skinpaint
