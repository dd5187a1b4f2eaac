/*
 * Converts the main window's placement between the ten integers of profile group "Window" and a
 * WindowPlacement. Loading runs read, then toPlacement, which puts the rectangle in order and
 * turns the show command into a state. Saving runs from or forSaving, then write. read and write
 * pass the numbers through as they stand, so a reversed rectangle survives until toPlacement.
 */
#include "app/storedplacement.h"

#include "core/profile.h"

#include <algorithm>
#include <climits>

namespace
{
const QString kGroup = QStringLiteral("Window");

// The show commands the program knows.
constexpr int kShowNormal = 1;
constexpr int kShowMinimised = 2;
constexpr int kShowMaximised = 3;
constexpr int kMinimise = 6;
constexpr int kShowMinimisedInactive = 7;
constexpr int kRestore = 9;

// Stops at the int limits instead of wrapping: 2147483647 + 1 comes back as 2147483647.
int saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}
} // namespace

StoredPlacement StoredPlacement::read(const Profile& p, const StoredPlacement& d)
{
    // The order the program has always read them in.
    StoredPlacement s;
    s.show = p.readInt(kGroup, QStringLiteral("show"), d.show);
    s.flags = p.readInt(kGroup, QStringLiteral("flags"), d.flags);
    s.minX = p.readInt(kGroup, QStringLiteral("minposx"), d.minX);
    s.minY = p.readInt(kGroup, QStringLiteral("minposy"), d.minY);
    s.maxX = p.readInt(kGroup, QStringLiteral("maxposx"), d.maxX);
    s.maxY = p.readInt(kGroup, QStringLiteral("maxposy"), d.maxY);
    s.left = p.readInt(kGroup, QStringLiteral("left"), d.left);
    s.top = p.readInt(kGroup, QStringLiteral("top"), d.top);
    s.right = p.readInt(kGroup, QStringLiteral("right"), d.right);
    s.bottom = p.readInt(kGroup, QStringLiteral("bottom"), d.bottom);
    return s;
}

// Minimised is not turned into restored here, so a placement meant for the next start has to come
// from forSaving.
void StoredPlacement::write(Profile& p) const
{
    p.writeInt(kGroup, QStringLiteral("show"), show);
    p.writeInt(kGroup, QStringLiteral("flags"), flags);
    p.writeInt(kGroup, QStringLiteral("minposx"), minX);
    p.writeInt(kGroup, QStringLiteral("minposy"), minY);
    p.writeInt(kGroup, QStringLiteral("maxposx"), maxX);
    p.writeInt(kGroup, QStringLiteral("maxposy"), maxY);
    p.writeInt(kGroup, QStringLiteral("left"), left);
    p.writeInt(kGroup, QStringLiteral("top"), top);
    p.writeInt(kGroup, QStringLiteral("right"), right);
    p.writeInt(kGroup, QStringLiteral("bottom"), bottom);
}

StoredPlacement StoredPlacement::from(const WindowPlacement& p)
{
    StoredPlacement s;
    switch (p.state) {
    case WindowPlacement::State::Normal:
        // A command toPlacement did not know goes back out unchanged: 5 is read as Normal with
        // unknownShowState 5 and written as 5. Without one, Normal is written as 1, even if 6 or 9
        // was read.
        s.show = p.unknownShowState.value_or(kShowNormal);
        break;
    case WindowPlacement::State::Minimised:
        s.show = kShowMinimised;
        break;
    case WindowPlacement::State::Maximised:
        s.show = kShowMaximised;
        break;
    }
    s.flags = p.flags;
    s.minX = p.minimisedPosition.x();
    s.minY = p.minimisedPosition.y();
    s.maxX = p.maximisedPosition.x();
    s.maxY = p.maximisedPosition.y();
    // QRect's right() and bottom() are the last pixel in; the profile's edges are one past it.
    const QRect& g = p.normalGeometry;
    s.left = g.left();
    s.top = g.top();
    // A right() of 109 is stored as 110. The null QRect, 0 to -1, is stored as 0 to 0, which
    // toPlacement again takes as having no area.
    s.right = saturated(qint64(g.right()) + 1);
    s.bottom = saturated(qint64(g.bottom()) + 1);
    return s;
}

StoredPlacement StoredPlacement::forSaving(const WindowPlacement& p)
{
    StoredPlacement s = from(p);
    if (p.state == WindowPlacement::State::Minimised) s.show = kRestore;
    return s;
}

WindowPlacement StoredPlacement::toPlacement() const
{
    WindowPlacement p;
    // In 64 bits: the edges may be any two ints, and one past INT_MIN is no int.
    const qint64 l = std::min(left, right), r = std::max(left, right);
    const qint64 t = std::min(top, bottom), b = std::max(top, bottom);
    // Edges 300 and 100 give l = 100 and r = 300, hence a QRect from 100 to 299, 200 pixels wide.
    // As l < r, r - 1 is never below l and fits an int.
    if (l < r && t < b)
        p.normalGeometry = QRect(QPoint(int(l), int(t)), QPoint(int(r - 1), int(b - 1)));

    switch (show) {
    case kShowNormal:
    case kRestore:
    // A minimise command is no state a window is in at the start: the window comes back
    // restored.
    case kMinimise:
        p.state = WindowPlacement::State::Normal;
        break;
    // Both commands become one state, so a 7 that was read is written back by from as 2.
    case kShowMinimised:
    case kShowMinimisedInactive:
        p.state = WindowPlacement::State::Minimised;
        break;
    case kShowMaximised:
        p.state = WindowPlacement::State::Maximised;
        break;
    default:
        p.state = WindowPlacement::State::Normal;
        p.unknownShowState = show;
        break;
    }
    p.flags = flags;
    p.minimisedPosition = QPoint(minX, minY);
    p.maximisedPosition = QPoint(maxX, maxY);
    return p;
}
