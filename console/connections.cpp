// The console connections: made at start-up by the interactive test, and
// kept for the whole run.
#include "console/connections.h"

#include "console/statement_kind.h"
#include "platform/platform.h"

namespace console {

namespace {

struct ConsoleState {
    ConsoleConnection first;  // the shared one, or the input connection
    ConsoleConnection second; // the output connection when not shared
    bool interactive = false;
    bool inputIsDevice = false;
};

ConsoleState state;

} // namespace

void openConsoleConnections() {
    state = ConsoleState{};
    state.inputIsDevice = platform::isCharacterDevice(platform::Stream::Input);
    state.interactive =
        state.inputIsDevice && platform::isCharacterDevice(platform::Stream::Output);
    state.first = ConsoleConnection(state.inputIsDevice);
    setCurrentStatementKind(StatementKind::None);
}

ConsoleConnection& inputConnection() { return state.first; }

ConsoleConnection& outputConnection() { return state.interactive ? state.first : state.second; }

bool inputIsCharacterDevice() { return state.inputIsDevice; }

} // namespace console
