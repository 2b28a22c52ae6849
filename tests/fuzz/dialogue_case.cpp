// Decoding a dialogue fuzzer case; the layout is described in the header.
#include "tests/fuzz/dialogue_case.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

// Turns the fuzzer's raw bytes into the setup of one run. Header bytes choose devices and faults;
// the rest, after optional block sizes, becomes the input, cut into read steps by line for a
// device and by block otherwise. A write hook made from the decoded case then decides which writes
// fail. Input of any length decodes.
constexpr std::size_t headerSize = 4;
constexpr std::size_t fullBlock = 132;

enum Flag : uint8_t {
    InputIsDevice = 1,
    OutputIsDevice = 2,
    LastReadFails = 4,
    ErrorClosed = 8,
    FaultAcceptsNothing = 16,
};

platform::WriteFailure faultOf(uint8_t kind) {
    switch (kind) {
    case 1:
        return platform::WriteFailure::NoSpace;
    case 2:
        return platform::WriteFailure::AccessDenied;
    case 3:
        return platform::WriteFailure::Other;
    default:
        return platform::WriteFailure::None;
    }
}

// Each line, LF included, is one step; what follows the last LF is one more.
std::vector<fake::ReadStep> lineSteps(std::string_view input) {
    std::vector<fake::ReadStep> steps;
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        // Counting the LF in, "3\r\n25" gives the steps "3\r\n" and "25".
        std::size_t length = end == std::string_view::npos ? input.size() : end + 1;
        steps.push_back({std::string(input.substr(0, length))});
        input.remove_prefix(length);
    }
    return steps;
}

// Sizes are used in turn: sizes 2 and 5 cut nine bytes into 2, 5 and 2. No size may be 0, or the
// loop would never shorten the input.
std::vector<fake::ReadStep> blockSteps(std::string_view input,
                                       const std::vector<std::size_t>& sizes) {
    std::vector<fake::ReadStep> steps;
    if (sizes.empty()) {
        if (!input.empty()) {
            steps.push_back({std::string(input)});
        }
        return steps;
    }
    for (std::size_t i = 0; !input.empty(); ++i) {
        std::size_t length = std::min(sizes[i % sizes.size()], input.size());
        steps.push_back({std::string(input.substr(0, length))});
        input.remove_prefix(length);
    }
    return steps;
}

fake::WriteHook writeHook(const DialogueCase& c) {
    // Local copies let the lambda hold four small values instead of a copy of the whole case.
    bool errorClosed = c.errorClosed;
    platform::WriteFailure fault = c.outputFault;
    bool acceptsNothing = c.outputFaultAcceptsNothing;
    int from = c.outputFaultFrom;
    return [=](platform::Stream stream, std::string_view,
               int index) -> std::optional<platform::WriteResult> {
        if (stream == platform::Stream::Error && errorClosed) {
            return platform::WriteResult{-1, platform::WriteFailure::Other};
        }
        if (stream == platform::Stream::Output && fault != platform::WriteFailure::None &&
            index >= from) {
            // Zero bytes accepted without a failure leaves the program to notice the lack of space
            // itself; with any other fault the flag has no effect.
            if (acceptsNothing && fault == platform::WriteFailure::NoSpace) {
                return platform::WriteResult{0, platform::WriteFailure::None};
            }
            return platform::WriteResult{-1, fault};
        }
        return std::nullopt;
    };
}

} // namespace

DialogueCase decodeDialogueCase(const uint8_t* data, std::size_t size) {
    uint8_t header[headerSize] = {};
    for (std::size_t i = 0; i < headerSize && i < size; ++i) {
        header[i] = data[i];
    }
    // Never past size, so size - at below cannot wrap when the header is cut short.
    std::size_t at = std::min(size, headerSize);

    DialogueCase c;
    uint8_t flags = header[0];
    c.settings.inputIsDevice = (flags & InputIsDevice) != 0;
    c.settings.outputIsDevice = (flags & OutputIsDevice) != 0;
    c.lastReadFails = (flags & LastReadFails) != 0;
    c.errorClosed = (flags & ErrorClosed) != 0;
    c.outputFaultAcceptsNothing = (flags & FaultAcceptsNothing) != 0;
    // For example 0xC5 gives kind 3, the fault Other, starting at request 5.
    c.outputFault = faultOf(header[1] >> 6);
    c.outputFaultFrom = header[1] & 63;
    c.failingAllocation = header[2];
    c.settings.failAllocationNumber = header[2];

    std::vector<std::size_t> sizes;
    // A count byte of 10 means two sizes. These bytes are consumed even for a device, which
    // ignores them.
    for (std::size_t n = header[3] % 8; n > 0 && at < size; --n, ++at) {
        sizes.push_back(data[at] == 0 ? fullBlock : data[at]);
    }
    c.input.assign(reinterpret_cast<const char*>(data) + at, size - at);

    c.settings.reads = c.settings.inputIsDevice ? lineSteps(c.input) : blockSteps(c.input, sizes);
    if (c.lastReadFails) {
        c.settings.reads.push_back({"", true});
    }
    // The hook copies the fault fields, so they must be set by now.
    c.settings.writeHook = writeHook(c);
    return c;
}

} // namespace fuzz
