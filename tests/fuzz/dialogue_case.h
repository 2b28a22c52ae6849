// One case of the dialogue fuzzer: the fuzzer's bytes turned into the fake
// platform's settings (how standard input is handed out, which streams are
// devices, which writes and which allocation fail) and the input itself.
//
// Layout of a case; header bytes that are missing count as 0:
//   byte 0   flags: 1 standard input is a character device, 2 standard
//            output is one, 4 the read after the input fails instead of
//            giving the end of input, 8 standard error is closed (every
//            write to it fails), 16 a standard output fault of "no space"
//            shows as a request that accepts no bytes
//   byte 1   standard output fault: the top two bits pick it (0 none, 1 no
//            space, 2 access denied, 3 another reason, as of a pipe whose
//            reader has gone); the low six bits are the standard output
//            request from which on (counted from 0) every request fails
//   byte 2   the allocation that fails, counted from 1; 0 for none
//   byte 3   how many block sizes follow (taken modulo 8)
//   then     the block sizes, one byte each (0 stands for 132), then the
//            input. Redirected input is handed out in blocks of those sizes
//            in turn; with no sizes the whole input is one block, taken as
//            each request asks. Input from a device is one block per line.
#pragma once

#include "platform/platform.h"
#include "tests/fake/fake_platform.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

struct DialogueCase {
    fake::Settings settings;
    std::string input;
    bool lastReadFails = false;
    bool errorClosed = false;
    platform::WriteFailure outputFault = platform::WriteFailure::None;
    bool outputFaultAcceptsNothing = false;
    int outputFaultFrom = 0; // the first failing standard output request
    int failingAllocation = 0;
};

DialogueCase decodeDialogueCase(const uint8_t* data, std::size_t size);

} // namespace fuzz
