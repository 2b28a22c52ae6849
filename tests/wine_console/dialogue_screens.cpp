// The dialogue's screens built from its texts. See dialogue_screens.h.
#include "tests/wine_console/dialogue_screens.h"

#include "tests/program/program_under_test.h"
#include "tests/support/dialogue_texts.h"

#include <iostream>

namespace wine_console {

// The expected lines go through the same rendering as the received bytes, so a line wider than the
// window wraps alike in both.
Screen dialogueScreen(const Lines& lines) {
    Lines all(std::begin(dialogue_texts::bannerRows), std::end(dialogue_texts::bannerRows));
    all.emplace_back();
    return screenOf(all + lines);
}

void expectConsoleRun(const ConsoleRun& run, const Lines& lines, int exitCode) {
    // A failed check here does not end the function, so a stalled run still shows how its screen
    // differs.
    EXPECT_EQ(run.stalled, "");
    EXPECT_PRED_FORMAT2(sameScreen, run.screen, dialogueScreen(lines));
    EXPECT_PRED_FORMAT2(program_tests::exitedWith, run.outcome, exitCode);
    if (!run.wineComplaints.empty()) {
        std::cout << "wine wrote about itself, left out of the screen: \""
                  << testing_support::escaped(run.wineComplaints) << "\"\n";
    }
    // True after a failure anywhere earlier in the running test, not just in the checks above.
    if (testing::Test::HasFailure()) {
        std::cout << "the terminal received \"" << testing_support::escaped(run.outcome.out)
                  << "\"\n";
    }
}

} // namespace wine_console
