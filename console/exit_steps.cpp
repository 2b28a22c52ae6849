// The exit steps, in a table made at start-up, and the normal exit path that
// runs them, the last one registered first.
#include "console/exit_steps.h"

#include "platform/platform.h"

#include <cassert>

namespace console {

namespace {

constexpr int32_t tableCapacity = 8;

struct ExitStepTable {
    ExitStep* steps = nullptr;
    int32_t count = 0;
};

ExitStepTable table;

} // namespace

bool createExitStepTable() {
    table = ExitStepTable{};
    table.steps = static_cast<ExitStep*>(platform::allocate(tableCapacity * sizeof(ExitStep)));
    return table.steps != nullptr;
}

void registerExitStep(ExitStep step) {
    assert(table.steps != nullptr && table.count < tableCapacity && "exit step table");
    table.steps[table.count++] = step;
}

void normalExit(int code) {
    // A step that ends the run again finds the table already taken down.
    while (table.count > 0) {
        ExitStep step = table.steps[--table.count];
        step();
    }
    platform::exitProcess(code);
}

} // namespace console
