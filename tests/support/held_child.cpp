// A child whose standard streams the test holds itself. See held_child.h.
#include "tests/support/held_child.h"

#include <sys/wait.h>

namespace process_runner {

namespace {

// Runs one child from its start to its reaping, against a deadline set at construction. A fresh
// directory is made only when the command names none, and lives as long as the object. ended_
// records the reaping, so that no later call waits for or kills a pid already given back.
std::filesystem::path directoryFor(const Command& command, std::optional<TemporaryDirectory>& own) {
    return command.workingDirectory.empty() ? own.emplace().path() : command.workingDirectory;
}

} // namespace

HeldChild::HeldChild(const Command& command, const int (&sources)[3], bool ownTerminal)
    : deadline_(Clock::now() + command.timeout),
      child_(Launch(command, directoryFor(command, ownDirectory_)).start(sources, ownTerminal)) {}

// Runs before the members go, so the child is dead when its own directory is removed.
HeldChild::~HeldChild() {
    if (!ended_) {
        killGroup(child_);
        reapChild(child_, 0, outcome_);
    }
}

bool HeldChild::ended() {
    if (!ended_ && reapChild(child_, WNOHANG, outcome_)) {
        ended_ = true;
    }
    return ended_;
}

const Outcome& HeldChild::finish(std::initializer_list<Collected> readers) {
    for (;;) {
        bool open = false;
        for (const Collected& collected : readers) {
            open = open || collected.reader->open();
        }
        if (ended() && !open) {
            return outcome_;
        }
        if (Clock::now() >= deadline_) {
            // Also after the child's end: a descendant in its group may still hold a stream open.
            killGroup(child_);
            if (!ended_) {
                reapChild(child_, 0, outcome_);
                ended_ = true;
            }
            outcome_.timedOut = true;
            return outcome_;
        }
        collectSome(readers, 5);
    }
}

} // namespace process_runner
