// The console connections and the console layer's shared state: made at
// start-up by the interactive test, and kept for the whole run.
#include "console/connections.h"

#include "platform/platform.h"

namespace console {

namespace {

struct ConsoleState {
    ConsoleConnection first;  // the shared one, or the input connection
    ConsoleConnection second; // the output connection when not shared
    bool interactive = false;
    bool inputIsDevice = false;
    // Before the first statement there is no kind; the dialogue's first
    // statement is a WRITE, so None never reaches a report from here.
    StatementKind kind = StatementKind::None;
};

ConsoleState state;

} // namespace

void openConsoleConnections() {
    state = ConsoleState{};
    state.inputIsDevice = platform::isCharacterDevice(platform::Stream::Input);
    state.interactive =
        state.inputIsDevice && platform::isCharacterDevice(platform::Stream::Output);
}

ConsoleConnection& inputConnection() { return state.first; }

ConsoleConnection& outputConnection() { return state.interactive ? state.first : state.second; }

bool inputIsCharacterDevice() { return state.inputIsDevice; }

StatementKind currentStatementKind() { return state.kind; }

void setCurrentStatementKind(StatementKind kind) { state.kind = kind; }

} // namespace console
