// The closing pause of the Windows build, run under wine: a real command
// through wine's own cmd.exe, and a recording stand-in that shows how the
// interpreter was found and exactly which command line it was given.
//
// A COMSPEC in the Linux environment does not reach a program under wine
// (the one in the prefix's registry wins), so the cases that need their own
// environment start the program from wine's cmd.exe after its "set" commands.
//
// With TARIH_PROGRAM_SCRIPT the program is that script under the Windows
// build of Node.js that TARIH_PROGRAM names (the npm package's, tests/npm).
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace program_tests {
namespace {

using process_runner::Input;
using process_runner::Outcome;
using process_runner::TemporaryDirectory;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);
const char* const recordFile = "recorded.txt";

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The path as a Windows program under wine sees it: the Z: drive is the
// Linux root.
std::string windowsPath(const std::filesystem::path& path) {
    std::string text = "Z:" + std::filesystem::absolute(path).string();
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    return text;
}

// The script that TARIH_PROGRAM runs, or "" when TARIH_PROGRAM is the program.
const std::string programScript = fromEnvironment("TARIH_PROGRAM_SCRIPT");

// The program to run from the directory under the name: a copy of the .exe
// there, or Node.js where it is.
std::string placed(const std::string& program, const TemporaryDirectory& directory,
                   const std::string& name) {
    if (!programScript.empty()) {
        return program;
    }
    std::filesystem::copy_file(program, directory.path() / name);
    return (directory.path() / name).string();
}

// Every "{dir}" replaced by the directory's Windows path.
std::string expand(std::string text, const std::string& directory) {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos;
         at = text.find("{dir}", at + directory.size())) {
        text.replace(at, 5, directory);
    }
    return text;
}

// Runs the program (a path) under wine in the directory with the input in a
// file, unless the streams say otherwise. With settings, wine's cmd.exe
// applies them with "set" first. The variables are added to the Linux
// environment, where wine reads its own: WINEPATH is put in front of the
// Windows PATH as it is, where a "set" through cmd.exe could not put a
// quotation mark.
Outcome runUnderWine(const TemporaryDirectory& directory, const std::string& program,
                     const std::vector<std::string>& settings, const std::string& input,
                     process_runner::Streams streams = {},
                     const process_runner::Environment& variables = {}) {
    process_runner::Command command;
    command.argv = {"wine"};
    if (settings.empty()) {
        command.argv.push_back(program);
        if (!programScript.empty()) {
            command.argv.push_back(programScript);
        }
    } else {
        std::string line;
        for (const std::string& setting : settings) {
            line += "set " + setting + "&& ";
        }
        line += windowsPath(program);
        if (!programScript.empty()) {
            line += " " + windowsPath(programScript);
        }
        command.argv.insert(command.argv.end(), {R"(C:\windows\system32\cmd.exe)", "/c", line});
    }
    command.environment = process_runner::inheritedEnvironment();
    command.environment["RECORD_COMMAND_LINE_TO"] = windowsPath(directory.path() / recordFile);
    for (const auto& [name, value] : variables) {
        command.environment[name] = value;
    }
    command.workingDirectory = directory.path();
    command.timeout = std::chrono::seconds(60);
    if (streams.input.from == process_runner::InputFrom::File) {
        streams.input = Input::file(input);
    }
    return process_runner::run(command, streams);
}

class WinePause : public testing::Test {
  protected:
    void SetUp() override {
        if (program.empty() || recorder.empty()) {
            FAIL() << "TARIH_PROGRAM and TARIH_RECORDER must name the Windows programs";
        }
    }
    const std::string program = fromEnvironment("TARIH_PROGRAM");
    const std::string recorder = fromEnvironment("TARIH_RECORDER");
    TemporaryDirectory directory;
};

// wine's cmd.exe, found through the ComSpec of the prefix, runs the reply
// on the program's own standard output and in its current directory.
TEST_F(WinePause, EchoGoesToTheProgramsStandardOutput) {
    Outcome outcome = runUnderWine(directory, program, {}, "3\r\n25\r\necho hi\r\n");

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith("hi\r\n"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
}

TEST_F(WinePause, EchoIntoAFileLandsInTheCurrentDirectory) {
    Outcome outcome = runUnderWine(directory, program, {}, "3\r\n25\r\necho hi>said.txt\r\n");

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith(""));
    std::optional<std::string> said = directory.readFile("said.txt");
    ASSERT_TRUE(said) << "the command wrote no file in the program's directory";
    EXPECT_PRED_FORMAT2(sameBytes, *said, "hi\r\n");
}

// The write failures as the Windows build sees them: wine hands on a full
// device as ERROR_DISK_FULL, which the program reports as no space.
TEST_F(WinePause, FullStandardOutputEndsTheRunWithTheNoSpaceReport) {
    process_runner::Streams streams;
    streams.output = process_runner::OutputTo::Full;
    Outcome outcome = runUnderWine(directory, program, {}, "3\r\n25\r\n\r\n", streams);

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT3(isReport, outcome.err, 6422, "WRITE");
}

TEST_F(WinePause, ClosedStandardErrorStillEndsWithExitCodeOne) {
    process_runner::Streams streams;
    streams.error = process_runner::ErrorTo::Closed;
    Outcome outcome = runUnderWine(directory, program, {}, "", streams);

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 1);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, afterBanner({Q1}) + "\r\n");
}

// With no COMSPEC and a PATH that does not name the system directory, the
// fallback is the system's own cmd.exe, from the system directory: wine's,
// which runs the reply in the program's current directory.
TEST_F(WinePause, FallbackIsFoundInTheSystemDirectory) {
    const std::string here = windowsPath(directory.path());
    std::filesystem::create_directory(directory.path() / "bin");

    Outcome outcome =
        runUnderWine(directory, placed(program, directory, "tarih_sorgu.exe"),
                     {"COMSPEC=", "PATH=" + here + "\\bin"}, "3\r\n25\r\necho hi>said.txt\r\n");

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith(""));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    std::optional<std::string> said = directory.readFile("said.txt");
    ASSERT_TRUE(said) << "no interpreter ran the reply";
    EXPECT_PRED_FORMAT2(sameBytes, *said, "hi\r\n");
}

struct InterpreterCase {
    const char* name;
    const char* programName; // the copy of the program that runs
    const char* recorderAt;  // where the recording stand-in is put
    const char* notAProgram; // a file of text put there, or null
    std::vector<std::string> settings;
    std::optional<std::string> commandLine; // what the stand-in records, or nullopt
    std::string winePath = {};              // WINEPATH, "{dir}" expanded; empty: none
};

void PrintTo(const InterpreterCase& test, std::ostream* out) { *out << test.name; }

class WineInterpreter : public WinePause, public testing::WithParamInterface<InterpreterCase> {};

TEST_P(WineInterpreter, IsFoundAndGivenTheCommandLineUnquoted) {
    const InterpreterCase& test = GetParam();
    if (!programScript.empty() && std::string(test.programName) != "tarih_sorgu.exe") {
        GTEST_SKIP() << "Node.js runs on the NT family alone, whose interpreter is cmd.exe";
    }
    const std::string here = windowsPath(directory.path());
    std::filesystem::create_directory(directory.path() / "bin");
    std::filesystem::copy_file(recorder, directory.path() / test.recorderAt);
    const std::string started = placed(program, directory, test.programName);
    if (test.notAProgram != nullptr) {
        directory.writeFile(test.notAProgram, "this is not a program\r\n");
    }
    std::vector<std::string> settings;
    for (const std::string& setting : test.settings) {
        settings.push_back(expand(setting, here));
    }

    process_runner::Environment variables;
    if (!test.winePath.empty()) {
        variables["WINEPATH"] = expand(test.winePath, here);
    }

    Outcome outcome =
        runUnderWine(directory, started, settings, "3\r\n25\r\n ab \t \r\n", {}, variables);

    // The stand-in ends with status 3, which the program does not pass on.
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    std::optional<std::string> recorded = directory.readFile(recordFile);
    if (test.commandLine) {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith("recorded\r\n"));
        ASSERT_TRUE(recorded) << "the stand-in did not run";
        EXPECT_PRED_FORMAT2(sameBytes, *recorded, expand(*test.commandLine, here));
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith(""));
        EXPECT_FALSE(recorded) << "the stand-in ran: \""
                               << testing_support::escaped(recorded.value_or("")) << "\"";
    }
}

// Wine's PATH names C:\windows\system32, which holds wine's real cmd.exe:
// a search in the wrong order runs that one, and nothing is recorded. The
// fallback is looked for in PATH's directories and the system directory,
// never in the current directory.
const InterpreterCase interpreterCases[] = {
    {"ComspecNamedInLowerCase",
     "tarih_sorgu.exe",
     "stand_in.exe",
     nullptr,
     {"comspec={dir}\\stand_in.exe"},
     "{dir}\\stand_in.exe /c  ab"},
    {"MissingComspecFileFallsBackToPath",
     "tarih_sorgu.exe",
     "bin/cmd.exe",
     nullptr,
     {"COMSPEC={dir}\\missing.exe", "PATH={dir}\\bin;%PATH%"},
     "cmd.exe /c  ab"},
    // A network path that cannot be reached is a file that may not be
    // accessed, like a missing one.
    {"ComspecOnAnUnreachableNetworkPathFallsBack",
     "tarih_sorgu.exe",
     "bin/cmd.exe",
     nullptr,
     {R"(COMSPEC=\\nohost\share\cmd.exe)", "PATH={dir}\\bin;%PATH%"},
     "cmd.exe /c  ab"},
    {"ComspecNamingADirectoryFallsBack",
     "tarih_sorgu.exe",
     "bin/cmd.exe",
     nullptr,
     {"COMSPEC={dir}\\bin", "PATH={dir}\\bin;%PATH%"},
     "cmd.exe /c  ab"},
    {"NoComspecSearchesPathInOrder",
     "tarih_sorgu.exe",
     "bin/cmd.exe",
     nullptr,
     {"COMSPEC=", "PATH={dir}\\bin;%PATH%"},
     "cmd.exe /c  ab"},
    // A cmd.exe left in the directory where the program starts is passed
    // over: a search that tried it first would fail to start this one and
    // run nothing.
    {"CmdExeInTheCurrentDirectoryIsPassedOver",
     "tarih_sorgu.exe",
     "bin/cmd.exe",
     "cmd.exe",
     {"COMSPEC=", "PATH={dir}\\bin;%PATH%"},
     "cmd.exe /c  ab"},
    // A directory of PATH in quotation marks, as Windows allows, is the
    // directory without them: searched with its quotes, it would name no
    // directory, and the search would reach wine's own cmd.exe.
    {"QuotedPathEntryIsSearchedWithoutItsQuotes",
     "tarih_sorgu.exe",
     "bin/cmd.exe",
     nullptr,
     {"COMSPEC="},
     "cmd.exe /c  ab",
     R"("{dir}\bin")"},
    {"OutsideTheNtFamilyTheFallbackIsCommandCom",
     "tarih_sorgu_9x.exe",
     "bin/command.com",
     nullptr,
     {"COMSPEC=", "PATH={dir}\\bin;%PATH%"},
     "command.com /c  ab"},
    {"ComspecThatCannotBeStartedHasNoFallback",
     "tarih_sorgu.exe",
     "cmd.exe",
     "not_a_program.exe",
     {"COMSPEC={dir}\\not_a_program.exe"},
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, WineInterpreter, testing::ValuesIn(interpreterCases),
                         testing_support::byName);

// Which redirected replies run, through a stand-in named by COMSPEC: a
// reply line of more than 128 bytes, or one that holds a zero byte, would
// run something other than what was written, and runs nothing.
struct ReplyCase {
    const char* name;
    std::string reply;                  // the third line, without its line end
    std::optional<std::string> command; // the text after "/c ", or nullopt
};

void PrintTo(const ReplyCase& test, std::ostream* out) { *out << test.name; }

class WineReply : public WinePause, public testing::WithParamInterface<ReplyCase> {};

TEST_P(WineReply, RunsOnlyWhatFits) {
    const ReplyCase& test = GetParam();
    const std::string here = windowsPath(directory.path());
    std::filesystem::copy_file(recorder, directory.path() / "stand_in.exe");

    Outcome outcome =
        runUnderWine(directory, program, {expand("COMSPEC={dir}\\stand_in.exe", here)},
                     "3\r\n25\r\n" + test.reply + "\r\n");

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    std::optional<std::string> recorded = directory.readFile(recordFile);
    if (test.command) {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith("recorded\r\n"));
        ASSERT_TRUE(recorded) << "the stand-in did not run";
        EXPECT_PRED_FORMAT2(sameBytes, *recorded, here + "\\stand_in.exe /c " + *test.command);
    } else {
        EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRunWith(""));
        EXPECT_FALSE(recorded) << "the stand-in ran: \""
                               << testing_support::escaped(recorded.value_or("")) << "\"";
    }
}

const ReplyCase replyCases[] = {
    {"Line128Characters", lettersOf(128), lettersOf(128)},
    {"Line129CharactersRunsNothing", lettersOf(129), std::nullopt},
    {"Line200CharactersRunsNothing", lettersOf(200), std::nullopt},
    {"ZeroByteRunsNothing", std::string("echo HEAD\0& echo TAIL", 21), std::nullopt},
    // cmd.exe takes no options after "/c": the text is the command.
    {"LeadingDash", "-x", "-x"},
};

INSTANTIATE_TEST_SUITE_P(Replies, WineReply, testing::ValuesIn(replyCases),
                         testing_support::byName);

} // namespace
} // namespace program_tests
