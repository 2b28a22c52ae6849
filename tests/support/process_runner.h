// Runs a program as a separate process for program-level tests: its own
// environment and working directory, chosen standard streams (files, pipes,
// sockets, closed descriptors, /dev/full, /dev/null, a pseudo-terminal),
// perhaps a limit on the size of the files it writes, and a time limit, so
// that no test can hang. Collects what it wrote, how it ended and its peak
// memory. The pieces, each in a header of its own:
//   child_process.h        the command, the child's start and its end
//   redirected_run.h       a run with its streams redirected (run)
//   terminal_session.h     a run at a pseudo-terminal (TerminalSession)
//   held_child.h           a child whose streams the test holds itself
//   temporary_directory.h  a fresh directory for a test's files
//   descriptors.h          the test's own ends of a child's streams
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/descriptors.h"
#include "tests/support/escaped_bytes.h"
#include "tests/support/held_child.h"
#include "tests/support/redirected_run.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/terminal_session.h"
