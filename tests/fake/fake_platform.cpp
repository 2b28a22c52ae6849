/*
 * Answers the program's platform calls from a script and records what it asks, so that a test can
 * run it in its own process. The platform functions and the accessors share one state: reset loads
 * it, the reads use up its script, and the records grow until the next reset. Call reset before
 * each run, or it goes on from where the last one stopped. exitProcess throws, and runProgram or
 * runPiece catches that as the exit code.
 */
#include "tests/fake/fake_platform.h"

#include "program/program.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace fake {

namespace {

struct FakeState {
    Settings settings;
    // The step that the next read takes from. A step read in part stays current, with the bytes
    // handed out erased from its front.
    std::size_t readIndex = 0;
    std::vector<WriteRequest> writes;
    std::vector<int32_t> readCapacities;
    std::vector<std::string> commands;
    bool lineCut = false; // the last read left part of a typed line
    std::vector<Discard> discards;
    std::set<void*> blocks;
    int allocations = 0;
    std::vector<std::string> arguments;
    std::vector<char*> argumentPointers;
};

FakeState state;

const char* noEntry(int32_t) { return ""; }

} // namespace

void reset(Settings settings) {
    // The set is the one record of these blocks, so they are freed before the state is replaced.
    for (void* block : state.blocks) {
        std::free(block);
    }
    state = FakeState{};
    state.settings = std::move(settings);
}

Settings redirected(std::string_view input, std::size_t blockSize) {
    Settings settings;
    if (blockSize == 0) {
        // Puts the whole input in one step, which readInput then cuts by capacity: 300 bytes asked
        // for in 132s come as 132, 132 and 36.
        blockSize = input.size() + 1;
    }
    for (std::size_t at = 0; at < input.size(); at += blockSize) {
        settings.reads.push_back({std::string(input.substr(at, blockSize))});
    }
    return settings;
}

Settings atConsole(std::vector<std::string> lines) {
    Settings settings;
    settings.inputIsDevice = true;
    settings.outputIsDevice = true;
    for (std::string& line : lines) {
        settings.reads.push_back({std::move(line)});
    }
    return settings;
}

const std::vector<WriteRequest>& writes() { return state.writes; }

std::string written(platform::Stream stream) {
    std::string bytes;
    for (const WriteRequest& request : state.writes) {
        // append would take a negative count as a huge size and add the whole text, so such a
        // request must be skipped here.
        if (request.stream == stream && request.accepted > 0) {
            bytes.append(request.bytes, 0, request.accepted);
        }
    }
    return bytes;
}

const std::vector<int32_t>& readCapacities() { return state.readCapacities; }

const std::vector<std::string>& commands() { return state.commands; }

const std::vector<Discard>& discards() { return state.discards; }

std::string unreadInput() {
    std::string bytes;
    for (std::size_t i = state.readIndex; i < state.settings.reads.size(); ++i) {
        bytes += state.settings.reads[i].bytes;
    }
    return bytes;
}

int outstandingAllocations() { return static_cast<int>(state.blocks.size()); }

int allocationCount() { return state.allocations; }

int runProgram() {
    state.arguments = {"tarih_sorgu", "ignored-argument"};
    state.argumentPointers.clear();
    // Pointers are taken once the vector is complete; a later growth could move the strings.
    for (std::string& argument : state.arguments) {
        state.argumentPointers.push_back(argument.data());
    }
    state.argumentPointers.push_back(nullptr);
    try {
        program::runProgram(static_cast<int>(state.arguments.size()),
                            state.argumentPointers.data());
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
}

std::optional<int> runPiece(const std::function<void()>& piece) {
    try {
        piece();
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
    return std::nullopt;
}

} // namespace fake

namespace platform {

void prepareProcess() {}

bool obtainCommandLine(int argc, char** argv, StringList& list) {
    if (fake::state.settings.commandLineMissing) {
        return false;
    }
    (void)argv;
    list = {argc, [](int32_t index) -> const char* { return fake::state.argumentPointers[index]; }};
    return true;
}

bool obtainEnvironment(StringList& list) {
    if (fake::state.settings.environmentMissing) {
        return false;
    }
    list = {0, fake::noEntry};
    return true;
}

bool isCharacterDevice(Stream stream) {
    switch (stream) {
    case Stream::Input:
        return fake::state.settings.inputIsDevice;
    case Stream::Output:
        return fake::state.settings.outputIsDevice;
    case Stream::Error:
        return false;
    }
    return true;
}

WriteResult writeStream(Stream stream, const char* bytes, int32_t count) {
    std::string_view passed(bytes, count);
    // Counts the stream's earlier requests, so the hook sees 0 for the first write to Error even
    // after five to Output.
    int index = static_cast<int>(std::count_if(
        fake::state.writes.begin(), fake::state.writes.end(),
        [stream](const fake::WriteRequest& request) { return request.stream == stream; }));
    WriteResult result{count, WriteFailure::None};
    if (fake::state.settings.writeHook) {
        if (auto decided = fake::state.settings.writeHook(stream, passed, index)) {
            result = *decided;
        }
    }
    fake::state.writes.push_back({stream, std::string(passed), result.accepted});
    return result;
}

int32_t readInput(char* area, int32_t capacity) {
    // Recorded before the end check, so the request that finds no input left counts too.
    fake::state.readCapacities.push_back(capacity);
    fake::state.lineCut = false;
    auto& reads = fake::state.settings.reads;
    if (fake::state.readIndex >= reads.size()) {
        return 0;
    }
    fake::ReadStep& step = reads[fake::state.readIndex];
    if (step.fails) {
        ++fake::state.readIndex;
        return -1;
    }
    // A typed line of 140 bytes read with capacity 132 gives 132 and leaves 8, which sets lineCut;
    // the next read gives the 8 and moves on.
    auto count = static_cast<int32_t>(std::min<std::size_t>(step.bytes.size(), capacity));
    std::memcpy(area, step.bytes.data(), count);
    step.bytes.erase(0, count);
    if (step.bytes.empty()) {
        ++fake::state.readIndex;
    } else {
        fake::state.lineCut = fake::state.settings.inputIsDevice;
    }
    return count;
}

bool discardRestOfInputLine() {
    fake::Discard discard{{}, fake::state.commands.size()};
    if (fake::state.lineCut) {
        fake::state.lineCut = false;
        discard.bytes = std::move(fake::state.settings.reads[fake::state.readIndex].bytes);
        ++fake::state.readIndex;
    }
    // A typed line that the script gives without its LF never ended.
    const bool ended = discard.bytes.empty() || discard.bytes.back() == '\n';
    // The move leaves bytes unspecified, so ended is worked out before it.
    fake::state.discards.push_back(std::move(discard));
    return ended;
}

int32_t runCommandInterpreter(const char* text, int32_t length) {
    fake::state.commands.emplace_back(text, length);
    return fake::state.settings.commandStatus;
}

void* allocate(std::size_t size) {
    ++fake::state.allocations;
    // The count has already risen, so a failed request is counted as well: with 3, the third call
    // fails and the fourth succeeds. It is at least 1 here, so 0 never matches.
    if (fake::state.allocations == fake::state.settings.failAllocationNumber) {
        return nullptr;
    }
    // malloc(0) may give null, which would look like a failed allocation.
    void* block = std::malloc(size == 0 ? 1 : size);
    fake::state.blocks.insert(block);
    return block;
}

void release(void* block) {
    fake::state.blocks.erase(block);
    std::free(block);
}

void exitProcess(int code) { throw fake::ProcessExit{code}; }

} // namespace platform
