#pragma once
// The main window's placement as the profile keeps it in group "Window": ten numbers, with
// the state as a show command and the normal rectangle's right and bottom edges exclusive.
// The program works on WindowPlacement; this form lives only where the profile is read and
// written.
#include "core/placement.h"

class Profile;

struct StoredPlacement {
    int show = 1;
    int flags = 0;
    int minX = -1;
    int minY = -1;
    int maxX = -1;
    int maxY = -1;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend constexpr bool operator==(const StoredPlacement&, const StoredPlacement&) = default;

    // The ten values of group "Window", each missing or unreadable one taken from `defaults`.
    static StoredPlacement read(const Profile& profile, const StoredPlacement& defaults);
    // Writes the ten values in the order they are read.
    void write(Profile& profile) const;

    // `placement` as the window system tells it: a minimised window is "shown minimised" (2).
    static StoredPlacement from(const WindowPlacement& placement);
    // `placement` as it is saved: a minimised window is stored as restored (9), so that the
    // program never starts minimised.
    static StoredPlacement forSaving(const WindowPlacement& placement);

    // What it stands for. The rectangle is put the right way round (left and right swapped
    // when left is the greater, top and bottom likewise); one without area becomes the null
    // QRect, which no screen shows. A show command the program does not know shows the
    // window normally and is kept in unknownShowState.
    WindowPlacement toPlacement() const;
};
