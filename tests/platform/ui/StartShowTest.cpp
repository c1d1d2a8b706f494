/*
 * Table-driven tests of how a Windows start flag word and show command choose a StartShow value,
 * and of how showAsStarted applies that value to a widget. The first suite feeds startShowFrom the
 * flags and the command, and expects the command to count only when bit 0x1 is set, whatever other
 * bits come with it. The second suite shows a fresh QWidget for each value and checks that it ends
 * up visible in the matching Qt window state.
 */
#include "ui/StartShow.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace wc::ui {
namespace {

// One row of the first suite: name becomes the test's name suffix through the lambda in the
// instantiation, and shown is what startShowFrom must return for flags and showCommand.
struct StartCase {
    const char* name;
    unsigned long flags;
    unsigned short showCommand;
    StartShow shown;
};

class StartShowFrom : public ::testing::TestWithParam<StartCase> {};

// For example, flags 0x101 still carry bit 0x1, so command 3 gives Maximised; flags 0x100 lack it
// and give Normal whatever the command. Commands 2, 6 and 7 all map to Minimised, and 1 and 10 to
// Normal.
TEST_P(StartShowFrom, takesTheShowCommandOnlyWhenFlagged) {
    EXPECT_EQ(startShowFrom(GetParam().flags, GetParam().showCommand), GetParam().shown);
}

// Flags and show commands by Windows' values: STARTF_USESHOWWINDOW 1, SW_SHOWNORMAL 1,
// SW_SHOWMINIMIZED 2, SW_SHOWMAXIMIZED 3, SW_MINIMIZE 6, SW_SHOWMINNOACTIVE 7, SW_SHOWDEFAULT 10.
INSTANTIATE_TEST_SUITE_P(StartShow, StartShowFrom,
                         ::testing::Values(StartCase{"maximised", 0x1, 3, StartShow::Maximised},
                                           StartCase{"minimised", 0x1, 2, StartShow::Minimised},
                                           StartCase{"minimise", 0x1, 6, StartShow::Minimised},
                                           StartCase{"minimisedInactive", 0x1, 7, StartShow::Minimised},
                                           StartCase{"normal", 0x1, 1, StartShow::Normal},
                                           StartCase{"systemDefault", 0x1, 10, StartShow::Normal},
                                           StartCase{"notFlagged", 0x0, 3, StartShow::Normal},
                                           StartCase{"otherFlagsOnly", 0x100, 3, StartShow::Normal},
                                           StartCase{"amongOtherFlags", 0x101, 3, StartShow::Maximised}),
                         [](const auto& info) { return info.param.name; });

// One row of the second suite: the StartShow passed to showAsStarted and the exact
// Qt::WindowStates the window must report afterwards, so Normal must leave no state flag set.
struct ShownCase {
    const char* name;
    StartShow how;
    Qt::WindowStates state;
};

class ShowAsStarted : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShowAsStarted, showsTheWindowInThatState) {
    // A parentless widget on the stack, so each case starts from a hidden window in no state and
    // is destroyed at the end of the test.
    QWidget window;
    showAsStarted(window, GetParam().how);
    // Visibility is checked on its own because a window state can be set on a widget that is still
    // hidden.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(StartShow, ShowAsStarted,
                         ::testing::Values(ShownCase{"normal", StartShow::Normal, Qt::WindowNoState},
                                           ShownCase{"maximised", StartShow::Maximised, Qt::WindowMaximized},
                                           ShownCase{"minimised", StartShow::Minimised, Qt::WindowMinimized}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace wc::ui
