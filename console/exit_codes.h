// The exit codes of a run, each named once.
//
// The run-time's own code takes them from here. The page's host ends a run
// on Ctrl-C itself, in JavaScript, with a code of its own; a test holds it
// against this one (tests/web/exit_codes_test.js).
#pragma once

namespace console::exitCodes {

inline constexpr int normal = 0;              // the dialogue ran to its end
inline constexpr int afterReport = 1;         // a run-time error was reported
inline constexpr int noMemoryAtStartUp = 255; // a start-up table had no memory
inline constexpr int notObtained = -1;        // no command line or environment
// Ctrl-C in the page, where no signal ends the run: what a shell shows for a
// program that SIGINT ended (platform/web/browser_host.js).
inline constexpr int interrupted = 130;

} // namespace console::exitCodes
