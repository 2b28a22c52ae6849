// The closing pause with standard input from a file and from a pipe: which
// replies run a command, and exactly how the command interpreter is called.
// A shell script stands in for the interpreter, so these cases are POSIX's.
#include "tests/program/program_under_test.h"
#include "tests/support/case_names.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

namespace program_tests {
namespace {

using process_runner::Input;
using process_runner::InputFrom;
using process_runner::Outcome;
using process_runner::TemporaryDirectory;

const std::string Q1(monthQuestion);
const std::string Q2(dayQuestion);

struct PauseCase {
    const char* name;
    friend void PrintTo(const PauseCase& test, std::ostream* out) { *out << test.name; }
    std::string input;
    std::optional<std::string> command; // the text run, or nullopt when nothing runs
};

class PosixRedirectedPause : public testing::TestWithParam<std::tuple<PauseCase, InputFrom>> {};

TEST_P(PosixRedirectedPause, RunsTheTrimmedReplyThroughComspec) {
    const auto& [test, from] = GetParam();
    TemporaryDirectory directory;
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["COMSPEC"] = writeRecorder(directory);
    process_runner::Command command = programCommand(environment);
    command.workingDirectory = directory.path();
    process_runner::Streams streams;
    streams.input = from == InputFrom::File ? Input::file(test.input) : Input::pipe(test.input);

    Outcome outcome = process_runner::run(command, streams);

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    EXPECT_PRED_FORMAT3(ranCommand, directory, environment["COMSPEC"], test.command);
}

const std::string twoHundred = [] {
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += "abcdefghi" + std::to_string(i % 10);
    }
    return text;
}();

const PauseCase pauseCases[] = {
    {"Dir", "3\r\n25\r\ndir\r\n", "dir"},
    {"TwoCharacters", "3\r\n25\r\nab\r\n", "ab"},
    {"BlankThenOneCharacter", "3\r\n25\r\n x\r\n", " x"},
    {"TrailingBlanksAndTabsTrimmed", "3\r\n25\r\ndir \t \t\r\n", "dir"},
    {"InnerBlanksKept", "3\r\n25\r\n\tdir  a \r\n", "\tdir  a"},
    {"LineFeedAlone", "3\n25\ndir\n", "dir"},
    {"NoLineEnd", "3\r\n25\r\ndir", "dir"},
    {"ByteAfterCarriageReturnDropped", "3\r\n25\r\nab\rcd\r\n", "ab"},
    {"Line128Characters", "3\r\n25\r\n" + twoHundred.substr(0, 128) + "\r\n",
     twoHundred.substr(0, 128)},
    {"Line128BytesWithTrailingBlanks", "3\r\n25\r\n" + twoHundred.substr(0, 126) + "  \r\n",
     twoHundred.substr(0, 126)},
    // A line that does not fit runs nothing: not its first 128 bytes.
    {"Line129CharactersRunsNothing", "3\r\n25\r\n" + twoHundred.substr(0, 129) + "\r\n",
     std::nullopt},
    {"Line200CharactersRunsNothing", "3\r\n25\r\n" + twoHundred + "\r\n", std::nullopt},
    // The interpreter would take the text only up to the zero byte.
    {"ZeroByteRunsNothing", std::string("3\r\n25\r\necho HEAD\0; touch TAIL\r\n", 31),
     std::nullopt},
    {"ZeroByteLastRunsNothing", std::string("3\r\n25\r\ndir\0\r\n", 13), std::nullopt},
    // After "--" a reply that begins like an option is the command.
    {"LeadingDashIsTheCommand", "3\r\n25\r\n-x\r\n", "-x"},
    {"LeadingDashCIsTheCommand", "3\r\n25\r\n-c echo INJ\r\n", "-c echo INJ"},
    {"OneCharacter", "3\r\n25\r\nx\r\n", std::nullopt},
    {"OneCharacterThenBlanks", "3\r\n25\r\nx   \r\n", std::nullopt},
    {"BlanksAndTabs", "3\r\n25\r\n \t \t\r\n", std::nullopt},
    {"EmptyLine", "3\r\n25\r\n\r\n", std::nullopt},
    {"EmptyLineFeedAlone", "3\n25\n\n", std::nullopt},
    {"LaterLinesIgnored", "3\r\n25\r\n\r\ndir\r\n", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(PosixReplies, PosixRedirectedPause,
                         testing::Combine(testing::ValuesIn(pauseCases),
                                          testing::Values(InputFrom::File, InputFrom::Pipe)),
                         testing_support::byName);

// Without a usable COMSPEC the reply goes to sh from PATH.
struct ShellCase {
    const char* name;
    friend void PrintTo(const ShellCase& test, std::ostream* out) { *out << test.name; }
    std::optional<std::string> comspec; // relative to the working directory
    bool comspecIsFile;
};

class PosixShellFallback : public testing::TestWithParam<ShellCase> {};

TEST_P(PosixShellFallback, RunsTheReplyThroughSh) {
    const ShellCase& test = GetParam();
    TemporaryDirectory directory;
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    if (test.comspec) {
        environment["COMSPEC"] = (directory.path() / *test.comspec).string();
        if (test.comspecIsFile) {
            directory.writeFile(*test.comspec, "#!/bin/sh\necho wrong > made.txt\n", false);
        }
    }
    process_runner::Command command = programCommand(environment);
    command.workingDirectory = directory.path();

    Outcome outcome =
        process_runner::run(command, {Input::file("3\r\n25\r\necho hi > made.txt\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_EQ(directory.readFile("made.txt"), std::optional<std::string>("hi\n"));
}

INSTANTIATE_TEST_SUITE_P(PosixComspec, PosixShellFallback,
                         testing::Values(ShellCase{"Unset", std::nullopt, false},
                                         ShellCase{"Missing", "no-such-shell", false},
                                         ShellCase{"NotExecutable", "plain-file", true}),
                         testing_support::byName);

// The current directory is no place to look for the interpreter: an sh
// there must not run unless PATH names the directory.
TEST(PosixShellLookup, IgnoresAnShInTheWorkingDirectory) {
    TemporaryDirectory directory;
    directory.writeFile("sh", "#!/bin/sh\necho planted > planted.txt\n", true);
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["PATH"] = "/usr/bin:/bin";
    process_runner::Command command = programCommand(environment);
    command.workingDirectory = directory.path();

    Outcome outcome =
        process_runner::run(command, {Input::file("3\r\n25\r\necho hi > made.txt\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_FALSE(directory.readFile("planted.txt"));
    EXPECT_EQ(directory.readFile("made.txt"), std::optional<std::string>("hi\n"));
}

// The shell takes a reply that begins with '-' or '+' as the command, not as
// options of its own: a program of that name on PATH runs, with its
// arguments.
struct OptionLikeCase {
    const char* name;
    friend void PrintTo(const OptionLikeCase& test, std::ostream* out) { *out << test.name; }
    std::string program; // put in a directory at the head of PATH
    std::string reply;
    std::string recorded; // what the program wrote: its arguments, one a line
};

class PosixOptionLikeReply : public testing::TestWithParam<OptionLikeCase> {};

TEST_P(PosixOptionLikeReply, RunsAsTheCommand) {
    const OptionLikeCase& test = GetParam();
    TemporaryDirectory directory;
    std::filesystem::create_directory(directory.path() / "bin");
    directory.writeFile("bin/" + test.program,
                        "#!/bin/sh\nprintf '%s\\n' ran \"$@\" > '" +
                            (directory.path() / "ran.txt").string() + "'\n",
                        true);
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["PATH"] = (directory.path() / "bin").string() + ":/usr/bin:/bin";
    process_runner::Command command = programCommand(environment);
    command.workingDirectory = directory.path();

    Outcome outcome =
        process_runner::run(command, {Input::file("3\r\n25\r\n" + test.reply + "\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    EXPECT_EQ(directory.readFile("ran.txt"), std::optional<std::string>(test.recorded));
}

INSTANTIATE_TEST_SUITE_P(PosixShell, PosixOptionLikeReply,
                         testing::Values(OptionLikeCase{"Dash", "-x", "-x", "ran\n"},
                                         OptionLikeCase{"DashWithArguments", "-c", "-c echo INJ",
                                                        "ran\necho\nINJ\n"},
                                         OptionLikeCase{"Plus", "+x", "+x  a", "ran\na\n"}),
                         testing_support::byName);

// A reply cut at its zero byte would run "echo HEAD > head.txt".
TEST(PosixZeroByteReply, RunsNothingThroughTheShell) {
    TemporaryDirectory directory;
    process_runner::Command command = programCommand();
    command.workingDirectory = directory.path();
    const std::string reply("echo HEAD > head.txt\0; touch tail.txt", 37);

    Outcome outcome =
        process_runner::run(command, {Input::pipe("3\r\n25\r\n" + reply + "\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_FALSE(directory.readFile("head.txt"));
    EXPECT_FALSE(directory.readFile("tail.txt"));
}

// The command gets SIGINT and SIGQUIT at their default action while the
// program ignores them, unless the program was started with them ignored
// (in the background, under nohup): then they stay ignored for the command.
// SIGPIPE, which the program ignores for itself, is at its default action.
struct IgnoredSignalsCase {
    const char* name;
    friend void PrintTo(const IgnoredSignalsCase& test, std::ostream* out) { *out << test.name; }
    const char* ignoredAtStart; // for the shell's trap in front of the program, or ""
    uint64_t ignoredInCommand;  // of the mask below
};

constexpr uint64_t bitOf(int signal) { return uint64_t{1} << (signal - 1); }
constexpr uint64_t watchedSignals = bitOf(SIGINT) | bitOf(SIGQUIT) | bitOf(SIGPIPE);

// The signals ignored in the process, from Linux's /proc status line.
uint64_t ignoredIn(const std::string& status) {
    std::size_t at = status.find("SigIgn:");
    return at == std::string::npos ? ~uint64_t{0} : std::stoull(status.substr(at + 7), nullptr, 16);
}

class PosixCommandSignals : public testing::TestWithParam<IgnoredSignalsCase> {};

TEST_P(PosixCommandSignals, AreThoseTheProgramWasStartedWith) {
    const IgnoredSignalsCase& test = GetParam();
    if (isNodeJsForm() && *test.ignoredAtStart != 0) {
        GTEST_SKIP() << "Node.js sets every signal to its default action when it starts, so its "
                        "form of the program cannot know what it was started with ignored";
    }
    TemporaryDirectory directory;
    process_runner::Command command = programCommand();
    command.workingDirectory = directory.path();
    command.argv.insert(
        command.argv.begin(),
        {"/bin/sh", "-c", std::string("trap '' ") + test.ignoredAtStart + "; exec \"$@\"", "sh"});

    Outcome outcome = process_runner::run(
        command, {Input::file("3\r\n25\r\ncat /proc/$$/status > status.txt\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    std::optional<std::string> status = directory.readFile("status.txt");
    ASSERT_TRUE(status) << "the command did not run";
    EXPECT_EQ(ignoredIn(*status) & watchedSignals, test.ignoredInCommand);
}

INSTANTIATE_TEST_SUITE_P(PosixStart, PosixCommandSignals,
                         testing::Values(IgnoredSignalsCase{"NoneIgnored", "", 0},
                                         IgnoredSignalsCase{"InterruptIgnored", "INT",
                                                            bitOf(SIGINT)},
                                         IgnoredSignalsCase{"InterruptAndQuitIgnored", "INT QUIT",
                                                            bitOf(SIGINT) | bitOf(SIGQUIT)}),
                         testing_support::byName);

// Where the interpreter is looked for, in an environment of the test's own:
// a directory with an sh planted in it, which the program starts in, and
// "good", whose sh marks that it ran and then runs the reply. Neither an
// empty entry of PATH nor a PATH that is empty names the current directory,
// and a COMSPEC or an sh that is a directory is no interpreter: the search
// goes on past it.
struct SearchCase {
    const char* name;
    friend void PrintTo(const SearchCase& test, std::ostream* out) { *out << test.name; }
    std::string path;                   // "{dir}" stands for the working directory
    std::optional<std::string> comspec; // the same
    bool goodRuns;                      // false: no interpreter is found, nothing runs
};

// Every "{dir}" replaced by the directory.
std::string inDirectory(std::string text, const std::string& directory) {
    for (std::size_t at = text.find("{dir}"); at != std::string::npos;
         at = text.find("{dir}", at + directory.size())) {
        text.replace(at, 5, directory);
    }
    return text;
}

class PosixInterpreterSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(PosixInterpreterSearch, NeverStartsAnShFromTheCurrentDirectory) {
    const SearchCase& test = GetParam();
    TemporaryDirectory directory;
    const std::string here = directory.path().string();
    directory.writeFile("sh", "#!/bin/sh\necho planted > '" + here + "/planted.txt'\n", true);
    std::filesystem::create_directories(directory.path() / "good");
    directory.writeFile(
        "good/sh", "#!/bin/sh\necho good > '" + here + "/good.txt'\nexec /bin/sh \"$@\"\n", true);
    std::filesystem::create_directories(directory.path() / "first" / "sh");
    std::filesystem::create_directories(directory.path() / "plain");
    directory.writeFile("plain/sh", "#!/bin/sh\necho plain > '" + here + "/plain.txt'\n");
    process_runner::Environment environment = process_runner::inheritedEnvironment();
    environment["PATH"] = inDirectory(test.path, here);
    if (test.comspec) {
        environment["COMSPEC"] = inDirectory(*test.comspec, here);
    }
    process_runner::Command command = programCommand(environment);
    command.workingDirectory = directory.path();

    Outcome outcome =
        process_runner::run(command, {Input::file("3\r\n25\r\necho ran > made.txt\r\n"), {}, {}});

    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
    EXPECT_PRED_FORMAT2(sameBytes, outcome.err, "");
    EXPECT_FALSE(directory.readFile("planted.txt")) << "the sh of the current directory ran";
    EXPECT_FALSE(directory.readFile("plain.txt")) << "an sh that may not be executed ran";
    EXPECT_EQ(directory.readFile("good.txt").has_value(), test.goodRuns);
    EXPECT_EQ(directory.readFile("made.txt"),
              test.goodRuns ? std::optional<std::string>("ran\n") : std::nullopt);
}

const SearchCase searchCases[] = {
    {"EmptyFirstEntry", ":{dir}/good", std::nullopt, true},
    {"EmptyLastEntry", "{dir}/first:", std::nullopt, false},
    {"EmptyMiddleEntry", "{dir}/none::{dir}/good", std::nullopt, true},
    {"EmptyPath", "", std::nullopt, false},
    {"ShThatIsADirectory", "{dir}/first:{dir}/good", std::nullopt, true},
    {"ShThatIsNotExecutable", "{dir}/plain:{dir}/good", std::nullopt, true},
    {"ComspecThatIsADirectory", "{dir}/good", "{dir}", true},
    {"ComspecThatIsADirectoryAndEmptyEntries", "::{dir}/first:", "{dir}/good", false},
};

INSTANTIATE_TEST_SUITE_P(PosixSearch, PosixInterpreterSearch, testing::ValuesIn(searchCases),
                         testing_support::byName);

// The command's exit status is not the program's.
TEST(PosixCommandStatus, LeavesTheExitCodeAtZero) {
    Outcome outcome =
        process_runner::run(programCommand(), {Input::file("3\r\n25\r\nexit 3\r\n"), {}, {}});
    EXPECT_PRED_FORMAT2(exitedWith, outcome, 0);
    EXPECT_PRED_FORMAT2(sameBytes, outcome.out, completedRun({Q1, Q2}, "Koc"));
}

} // namespace
} // namespace program_tests
