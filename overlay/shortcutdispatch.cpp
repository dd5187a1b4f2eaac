/*
 * Turns a shortcut and a snapshot of the window's state into one command by a pure lookup that
 * keeps nothing between calls.
 */
#include "overlay/shortcutdispatch.h"

ShortcutDispatch::Command ShortcutDispatch::commandFor(Settings::Key key, const State& state)
{
    // Tested before the key, so even a line step with no mask shown brings the dialog back.
    if (state.dialogMinimised) return {Action::BringDialogForward};
    switch (key) {
    case Settings::ToggleShownShortcut:
        return {state.overlayHidden ? Action::ShowWithoutFocus : Action::ToggleHidden};
    case Settings::NextModeShortcut:
        return {Action::NextMode};
    case Settings::LineDownShortcut:
    case Settings::LineUpShortcut:
    case Settings::ColumnRightShortcut:
    case Settings::ColumnLeftShortcut:
        // The opening is the mask mode's only.
        if (!state.maskShown) return {};
        return {Action::StepOpening, key == Settings::LineDownShortcut      ? mask::Step::Down
                                     : key == Settings::LineUpShortcut      ? mask::Step::Up
                                     : key == Settings::ColumnRightShortcut ? mask::Step::Right
                                                                            : mask::Step::Left};
    // Any other settings key gives Action::Nothing, the default of Command.
    default:
        return {};
    }
}
