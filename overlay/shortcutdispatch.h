#pragma once
// What a global shortcut does, from the window's state when it is pressed: bring a minimised
// dialog back, show the hidden window without taking the keyboard, hide or show it, the next
// display mode, or a step of the mask's opening. Only the decision: the window carries it out.
#include "core/settings.h"
#include "modes/modekinds.h"

class ShortcutDispatch
{
public:
    enum class Action {
        Nothing,
        // A dialog minimised, and the window with it, leaves nothing on screen for the keys to
        // act on: the first press brings them back.
        BringDialogForward,
        // Back without the keyboard focus, which stays with the program in use.
        ShowWithoutFocus,
        ToggleHidden,
        // As if the other entry were chosen in the first list.
        NextMode,
        StepOpening,
    };
    struct State {
        // One of the program's dialogs holds the user's attention, and it or the window is
        // minimised.
        bool dialogMinimised = false;
        bool overlayHidden = false;
        // The mask panel is the one on show.
        bool maskShown = false;
    };
    struct Command {
        Action action = Action::Nothing;
        // For StepOpening.
        mask::Step step = mask::Step::Down;
    };

    [[nodiscard]] static Command commandFor(Settings::Key key, const State& state);
};
