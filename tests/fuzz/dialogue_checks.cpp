// The rules of a run, checked against what the fake platform recorded, with
// the dialogue's texts as the tests expect them.
#include "tests/fuzz/dialogue_checks.h"

#include "tests/fuzz/fuzz_failure.h"
#include "tests/support/dialogue_texts.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

namespace {

using dialogue_texts::bannerRows;
using dialogue_texts::dayQuestion;
using dialogue_texts::monthQuestion;
using dialogue_texts::pauseMessage;
using dialogue_texts::wrongDay;
using dialogue_texts::wrongMonth;
// Judges one finished run by its exit code and by what the fake platform recorded. The entry point
// at the end picks the checks for the exit code: a failed run first has its report parsed, and
// that report then decides which output and write faults are acceptable. Output is split into
// lines and matched against the dialogue from its start. A broken rule ends the process through
// fail, so later steps rely on what earlier ones established. The messages seen for each error
// number are kept from run to run.
constexpr std::string_view pauseRequest = "Programi sonlandirmak icin enter a basiniz.\r\n";
constexpr std::string_view signNames[] = {"Oglak",  "Kova",  "Balik", "Koc",    "Boga",  "Ikizler",
                                          "Yengec", "Aslan", "Basak", "Terazi", "Akrep", "Yay"};

// Compared with the whole of standard error, so extra bytes before or after one of these texts
// break the rule.
constexpr std::string_view startUpReports[] = {
    "\r\nruntime error R6008\r\n- not enough space for arguments\r\n",
    "\r\nruntime error R6009\r\n- not enough space for environment\r\n",
    "\r\nruntime error R6024\r\n- not enough space for _onexit/atexit table\r\n",
    "\r\nruntime error R6026\r\n- not enough space for stdio initialization\r\n",
    "\r\nruntime error R6027\r\n- not enough space for lowio initialization\r\n",
};

constexpr int32_t catalogue[] = {6100, 6101, 6302, 6303, 6407, 6421, 6422,
                                 6500, 6501, 6502, 6503, 6504, 6700};

// The handle and stream tables, the argument and environment vectors and
// the table of exit steps stay for the run; nothing else may.
constexpr int startUpTables = 5;
constexpr int32_t largestRead = 132;
constexpr std::size_t widestLine = 79;

// None is for a report that names no statement or unit, the form that 6700 must have.
enum class Kind { Read, Write, None };

struct Report {
    int32_t number;
    Kind kind;
    std::string message;
};

// Joins what the program asked to write, whether or not it was accepted, so a report can still be
// parsed when standard error is closed.
std::string requestedBytes(platform::Stream stream) {
    std::string bytes;
    for (const fake::WriteRequest& request : fake::writes()) {
        if (request.stream == stream) {
            bytes += request.bytes;
        }
    }
    return bytes;
}

bool isInCatalogue(int32_t number) {
    return std::find(std::begin(catalogue), std::end(catalogue), number) != std::end(catalogue);
}

// Reads the report from front to back, cutting off each part once it is recognised. Anything
// outside the fixed layout, an empty report included, ends in fail, so a returned Report has a
// four-digit number.
Report parseReport(const std::string& bytes) {
    constexpr std::string_view layout =
        "\r\nrun-time error F<4 digits>: READ(CON)\r\n- <message>\r\n "
        "(or : WRITE(CON), or no unit part for F6700)";
    constexpr std::string_view start = "\r\nrun-time error F";
    std::string_view rest = bytes;
    // The length test also makes the four digit reads below stay inside the text.
    if (!rest.starts_with(start) || rest.size() < start.size() + 4) {
        fail("the report has the fixed layout", layout, bytes);
    }
    rest.remove_prefix(start.size());
    int32_t number = 0;
    for (int i = 0; i < 4; ++i) {
        // A leading 0 is refused, which keeps the number within 1000 to 9999.
        if (rest[i] < '0' || rest[i] > '9' || (i == 0 && rest[i] == '0')) {
            fail("the report's number has four digits", layout, bytes);
        }
        // The digits of 6500 build up as 6, 65, 650, 6500.
        number = number * 10 + (rest[i] - '0');
    }
    rest.remove_prefix(4);

    Kind kind = Kind::None;
    if (rest.starts_with(": READ(CON)\r\n- ")) {
        kind = Kind::Read;
        rest.remove_prefix(16);
    } else if (rest.starts_with(": WRITE(CON)\r\n- ")) {
        kind = Kind::Write;
        rest.remove_prefix(17);
    } else if (rest.starts_with("\r\n- ")) {
        rest.remove_prefix(4);
    } else {
        fail("the report names the statement and the unit", layout, bytes);
    }
    if (!rest.ends_with("\r\n")) {
        fail("the report ends with CR LF", layout, bytes);
    }
    rest.remove_suffix(2);
    // With the last CR LF removed, any CR or LF still here means more text followed the message,
    // such as a second report.
    if (rest.empty() || rest.find_first_of("\r\n") != std::string_view::npos) {
        fail("the report's message is one line of text", layout, bytes);
    }
    return {number, kind, std::string(rest)};
}

// Which statements each error can come from, and what must have been done
// to the run for it to arise at all.
void checkReportFits(const DialogueCase& c, const Report& report, const std::string& bytes) {
    if (!isInCatalogue(report.number)) {
        fail("the report's number is in the catalogue", "one of 6100 ... 6700", bytes);
    }
    bool fits = true;
    switch (report.number) {
    case 6700:
        // Lack of memory can arise only if the case made an allocation fail.
        fits = report.kind == Kind::None && c.failingAllocation != 0;
        break;
    case 6421:
        fits = report.kind == Kind::Write && c.outputFault == platform::WriteFailure::AccessDenied;
        break;
    case 6422:
        fits = report.kind == Kind::Write && c.outputFault == platform::WriteFailure::NoSpace;
        break;
    case 6407:
        // This number is accepted only for input from a device; the same error on redirected input
        // breaks the rule.
        fits = report.kind == Kind::Read && c.settings.inputIsDevice;
        break;
    case 6500:
    case 6501:
        // At the closing pause the kind is that of the last WRITE; at a
        // console the pause reads without raising anything.
        fits =
            report.kind == Kind::Read || (report.kind == Kind::Write && !c.settings.inputIsDevice);
        // 6501 needs no fault, since input can simply run out, but 6500 needs the case to have
        // asked for a failing read.
        fits = fits && (report.number == 6501 || c.lastReadFails);
        break;
    default:
        // The remaining numbers of the catalogue are accepted from a READ only.
        fits = report.kind == Kind::Read;
    }
    if (!fits) {
        fail("the error fits the statement and the faults of the run",
             "a number and kind that this run can give", bytes);
    }

    // Each number has one fixed message.
    static std::map<int32_t, std::string> messages;
    // The map outlives the run and emplace keeps an existing entry, so the first message seen for
    // a number is the one all later runs are compared with.
    auto [known, added] = messages.emplace(report.number, report.message);
    if (!added && known->second != report.message) {
        fail("each error number has one message", known->second, report.message);
    }
}

// Takes "Burcunuz Koc." apart to "Koc" and looks that up. The prefix ends in a blank and the line
// in a full stop, so the two cuts cannot overlap.
bool isResultLine(std::string_view line) {
    constexpr std::string_view start = "Burcunuz ";
    if (!line.starts_with(start) || !line.ends_with(".")) {
        return false;
    }
    line.remove_prefix(start.size());
    line.remove_suffix(1);
    return std::find(std::begin(signNames), std::end(signNames), line) != std::end(signNames);
}

// Tells checkOutput whether one more empty line may follow the matched ones: ReadLoop is a stop
// while an answer was awaited, AfterResult a stop between the result and the pause's message.
enum class Where { Elsewhere, ReadLoop, AfterResult };

struct Match {
    std::size_t lines;
    bool complete;
    Where where; // where the matched lines stopped
};

// How many of the lines, from the first, follow the dialogue in order.
Match matchDialogue(const std::vector<std::string_view>& lines) {
    std::size_t n = 0;
    // Moves on only when the next line is accepted, so n stays the count of matched lines and
    // running out of lines is an ordinary mismatch.
    auto take = [&](auto accepts) {
        if (n < lines.size() && accepts(lines[n])) {
            ++n;
            return true;
        }
        return false;
    };
    auto is = [](std::string_view text) {
        return [text](std::string_view line) { return line == text; };
    };
    for (std::string_view row : bannerRows) {
        if (!take(is(row))) {
            return {n, false, Where::Elsewhere};
        }
    }
    if (!take(is("")) || !take(is(monthQuestion))) {
        return {n, false, Where::Elsewhere};
    }
    // Any number of rejections may come here, none included; the question is not expected again
    // after them.
    while (take(is(wrongMonth))) {
    }
    if (!take(is(dayQuestion))) {
        return {n, false, Where::ReadLoop};
    }
    while (take(is(wrongDay))) {
    }
    if (!take(isResultLine)) {
        return {n, false, Where::ReadLoop};
    }
    if (!take(is(pauseMessage))) {
        return {n, false, Where::AfterResult};
    }
    // The pause's own line end, then the end of the run's.
    if (!take(is(""))) {
        return {n, false, Where::Elsewhere};
    }
    return {n, true, Where::Elsewhere};
}

// Puts back the CR LF that splitting removed, so a failure shows the unmatched rest as it was
// written.
std::string joined(const std::vector<std::string_view>& lines, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < lines.size(); ++i) {
        text += lines[i];
        text += "\r\n";
    }
    return text;
}

// A write fault lasts from its first request on, so faulted output may stop early, even inside a
// line, but what was written must still follow the dialogue. Report is null for a normal run.
void checkOutput(const DialogueCase& c, int exitCode, const Report* report) {
    std::string output = fake::written(platform::Stream::Output);
    bool faulted = c.outputFault != platform::WriteFailure::None;

    // Split at each CR LF; a CR or LF left inside a piece stands alone.
    std::vector<std::string_view> pieces;
    std::string_view rest = output;
    // "a\r\nb\r\n" gives the pieces "a" and "b" and an empty rest. The pieces are views into
    // output, which must outlive them.
    for (std::size_t end; (end = rest.find("\r\n")) != std::string_view::npos;) {
        pieces.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    if (!rest.empty() && !faulted) {
        fail("standard output ends with CR LF once the run has ended", "...\r\n", output);
    }
    // Only a faulted run gets here with an unfinished line; it is kept as a piece and has to match
    // like the others.
    if (!rest.empty()) {
        pieces.push_back(rest);
    }
    for (std::string_view line : pieces) {
        if (line.find_first_of("\r\n") != std::string_view::npos) {
            fail("every line end on standard output is CR LF", "a line without CR or LF", line);
        }
        if (line.size() > widestLine) {
            fail("no line on standard output is longer than 79 characters", "at most 79 characters",
                 line);
        }
        if (line.starts_with(" ")) {
            fail("no line on standard output starts with a blank", "a line of the dialogue", line);
        }
    }

    Match match = matchDialogue(pieces);
    std::size_t left = pieces.size() - match.lines;
    bool interactive = c.settings.inputIsDevice && c.settings.outputIsDevice;
    // A READ at a console ends the question's line before it waits, and the
    // end of the run ends it again; so does the pause before its message.
    bool trailingEmptyLine =
        left == 1 && pieces.back().empty() && exitCode == 1 &&
        ((match.where == Where::ReadLoop && interactive) ||
         (match.where == Where::AfterResult && report != nullptr && report->number == 6700));
    if (left != 0 && !trailingEmptyLine) {
        // With nothing matched there is no earlier line to name, and index -1 must not be used.
        std::string after = match.lines == 0 ? "(start)" : std::string(pieces[match.lines - 1]);
        fail("standard output holds the dialogue's lines in order",
             "a line of the dialogue after: " + after, joined(pieces, match.lines));
    }
    if (exitCode == 0 && !faulted && !match.complete) {
        fail("a normal run writes the whole dialogue", "the dialogue through the pause", output);
    }
    // A read error reported under WRITE marks the closing pause, because the pause has no READ
    // statement of its own.
    bool atPause = report != nullptr && report->kind == Kind::Write &&
                   (report->number == 6500 || report->number == 6501);
    if (atPause && !faulted && !match.complete) {
        fail("an error at the pause comes after the whole dialogue",
             "the dialogue through the pause", output);
    }
}

// With "no space" or "access denied" under standard output, the first
// record that cannot be written ends the run with 6422 or 6421; only line
// ends and the pause's message may fail unexamined before it.
void checkOutputFaults(const DialogueCase& c, const Report* report) {
    // A fault of kind Other is not tied to an error number here, so such a run is left to the
    // other checks.
    if (c.outputFault != platform::WriteFailure::NoSpace &&
        c.outputFault != platform::WriteFailure::AccessDenied) {
        return;
    }
    const std::vector<fake::WriteRequest>& writes = fake::writes();
    // Compares the whole request: these two texts may fail without the run ending in a write
    // error.
    auto unexamined = [](const fake::WriteRequest& request) {
        return request.bytes == "\r\n" || request.bytes == pauseRequest;
    };
    // Testing for 0 as well as -1 covers both ways a fault can show: a request that accepts no
    // bytes and one that fails outright.
    auto failedRecord = std::find_if(writes.begin(), writes.end(), [&](const auto& request) {
        return request.stream == platform::Stream::Output && request.accepted <= 0 &&
               !unexamined(request);
    });
    // If no record failed, neither write error has a cause, so both numbers are refused.
    if (failedRecord == writes.end()) {
        if (report != nullptr && (report->number == 6421 || report->number == 6422)) {
            fail("6421 and 6422 come only from a record that could not be written",
                 "no write error", std::to_string(report->number));
        }
        return;
    }
    int32_t expected = c.outputFault == platform::WriteFailure::NoSpace ? 6422 : 6421;
    if (report == nullptr || report->number != expected) {
        fail("a record that cannot be written ends the run with its error",
             std::to_string(expected), failedRecord->bytes);
    }
    for (auto later = failedRecord + 1; later != writes.end(); ++later) {
        // Requests to standard error are passed over, since the report itself is written there
        // after the failure.
        if (later->stream == platform::Stream::Output && later->bytes != "\r\n") {
            fail("nothing but the end of the run's line end follows the failed record", "\r\n",
                 later->bytes);
        }
    }
}

void checkReads() {
    for (int32_t capacity : fake::readCapacities()) {
        if (capacity < 1 || capacity > largestRead) {
            fail("every read request asks for 1 to 132 bytes", "1..132", std::to_string(capacity));
        }
    }
}

} // namespace

// Expects the fake platform's records to be those of this run, so it must be called before the
// next reset.
void checkDialogueRun(const DialogueCase& c, int exitCode) {
    std::string errorBytes = requestedBytes(platform::Stream::Error);
    if (c.errorClosed && !fake::written(platform::Stream::Error).empty()) {
        fail("nothing reaches a closed standard error", "", fake::written(platform::Stream::Error));
    }
    checkReads();

    switch (exitCode) {
    case 0:
        if (!errorBytes.empty()) {
            fail("a normal run writes nothing to standard error", "", errorBytes);
        }
        checkOutput(c, exitCode, nullptr);
        checkOutputFaults(c, nullptr);
        // Only exit code 0 is held to this count; a run that ends with an error is not checked for
        // memory left allocated.
        if (fake::outstandingAllocations() != startUpTables) {
            fail("a normal run leaves only the start-up tables allocated",
                 std::to_string(startUpTables), std::to_string(fake::outstandingAllocations()));
        }
        return;
    case 1: {
        // Parsing comes first because the three checks after it need the number and kind.
        Report report = parseReport(errorBytes);
        checkReportFits(c, report, errorBytes);
        checkOutput(c, exitCode, &report);
        checkOutputFaults(c, &report);
        return;
    }
    case 255:
        if (c.failingAllocation == 0 ||
            std::find(std::begin(startUpReports), std::end(startUpReports), errorBytes) ==
                std::end(startUpReports)) {
            fail("exit code 255 comes only with a start-up report for lack of memory",
                 "\r\nruntime error R60..\r\n- not enough space for ...\r\n", errorBytes);
        }
        // Looks at requests rather than accepted bytes, so even an attempt refused by an output
        // fault counts.
        if (!requestedBytes(platform::Stream::Output).empty()) {
            fail("a failed start-up writes nothing to standard output", "",
                 requestedBytes(platform::Stream::Output));
        }
        return;
    default:
        fail("the run ends with exit code 0, 1, or 255 at start-up", "0 or 1",
             std::to_string(exitCode));
    }
}

} // namespace fuzz
