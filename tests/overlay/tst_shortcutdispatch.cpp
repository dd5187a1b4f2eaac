/*
 * Checks the choice of a command from a shortcut key and a state of the window, as a table without
 * any window or settings object. Qt runs commandFor once for each row that commandFor_data adds,
 * and each run makes a single call whose result depends on the row alone. The rows pin down which
 * condition wins when several hold at once, and that an unsuitable key or mode gives the default
 * command.
 */
#include "overlay/shortcutdispatch.h"
#include "testmain.h"

using Action = ShortcutDispatch::Action;
using Command = ShortcutDispatch::Command;
using State = ShortcutDispatch::State;

// Needed for addColumn and QFETCH, which carry these types through QVariant.
Q_DECLARE_METATYPE(Settings::Key)
Q_DECLARE_METATYPE(ShortcutDispatch::State)
Q_DECLARE_METATYPE(ShortcutDispatch::Command)

class TestShortcutDispatch : public QObject
{
    Q_OBJECT

private slots:
    // Each shortcut's command in each state of the window that changes it.
    void commandFor_data()
    {
        QTest::addColumn<Settings::Key>("key");
        QTest::addColumn<State>("state");
        QTest::addColumn<Command>("command");
        // The flags go by position: a dialog minimised, the window hidden, the mask showing. So
        // {true, true, false} is a minimised dialog over a hidden window in axes mode.
        const State shownMask{false, false, true}, shownAxes{false, false, false},
            hidden{false, true, true}, dialogMinimised{true, false, true},
            dialogMinimisedHidden{true, true, false};
        QTest::newRow("show or hide, shown")
            << Settings::ToggleShownShortcut << shownMask << Command{Action::ToggleHidden};
        QTest::newRow("show or hide, hidden")
            << Settings::ToggleShownShortcut << hidden << Command{Action::ShowWithoutFocus};
        // Both flags are set here: the minimised dialog wins over the hidden window, which alone
        // would give ShowWithoutFocus.
        QTest::newRow("show or hide, a dialog minimised")
            << Settings::ToggleShownShortcut << dialogMinimisedHidden
            << Command{Action::BringDialogForward};
        QTest::newRow("next mode, mask")
            << Settings::NextModeShortcut << shownMask << Command{Action::NextMode};
        QTest::newRow("next mode, axes")
            << Settings::NextModeShortcut << shownAxes << Command{Action::NextMode};
        QTest::newRow("next mode, a dialog minimised")
            << Settings::NextModeShortcut << dialogMinimised << Command{Action::BringDialogForward};
        QTest::newRow("line down") << Settings::LineDownShortcut << shownMask
                                   << Command{Action::StepOpening, mask::Step::Down};
        QTest::newRow("line up") << Settings::LineUpShortcut << shownMask
                                 << Command{Action::StepOpening, mask::Step::Up};
        QTest::newRow("column right") << Settings::ColumnRightShortcut << shownMask
                                      << Command{Action::StepOpening, mask::Step::Right};
        QTest::newRow("column left") << Settings::ColumnLeftShortcut << shownMask
                                     << Command{Action::StepOpening, mask::Step::Left};
        // Steps move the mask's opening, so with the axes showing they give the default command,
        // while the next mode works from either.
        QTest::newRow("line down, axes") << Settings::LineDownShortcut << shownAxes << Command{};
        QTest::newRow("column left, axes")
            << Settings::ColumnLeftShortcut << shownAxes << Command{};
        QTest::newRow("line up, a dialog minimised")
            << Settings::LineUpShortcut << dialogMinimised << Command{Action::BringDialogForward};
        QTest::newRow("not a shortcut") << Settings::MaskOpacity << shownMask << Command{};
    }
    void commandFor()
    {
        QFETCH(Settings::Key, key);
        QFETCH(State, state);
        QFETCH(Command, command);
        const Command got = ShortcutDispatch::commandFor(key, state);
        QCOMPARE(int(got.action), int(command.action));
        // The step counts only for StepOpening; for other actions it is left unchecked.
        if (command.action == Action::StepOpening) QCOMPARE(int(got.step), int(command.step));
    }
};

TAVREL_TEST_MAIN(TestShortcutDispatch)
#include "tst_shortcutdispatch.moc"
