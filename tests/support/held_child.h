// A child whose standard streams the test holds itself, so that it can act
// between the child's requests (fill its output, close its input, open a
// second writer), where the redirected runs feed and collect by their own
// rules: started with the descriptors that the test chose, watched until it
// ends within its command's time limit, and killed with its process group
// if it still runs when the object goes.
#pragma once

#include "tests/support/child_process.h"
#include "tests/support/descriptors.h"
#include "tests/support/temporary_directory.h"

#include <initializer_list>
#include <optional>

namespace process_runner {

class HeldChild {
  public:
    // Started as Launch::start starts it, in the command's working
    // directory or a fresh one of its own.
    HeldChild(const Command& command, const int (&sources)[3], bool ownTerminal = false);
    ~HeldChild();
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    [[nodiscard]] int pid() const { return child_; }

    // Whether the child has ended; it is reaped then, and outcome() says
    // how it ended.
    bool ended();

    // Waits until the condition holds, reading meanwhile what the readers
    // get (collectSome); false when the child ended or the time limit
    // passed first.
    template <typename Condition>
    bool waitUntil(Condition condition, std::initializer_list<Collected> readers = {}) {
        while (!condition()) {
            if (ended() || Clock::now() >= deadline_) {
                return false;
            }
            collectSome(readers, 5);
        }
        return true;
    }

    // Reads what the readers give until each is at its end and the child
    // has ended, killing it at the time limit; then how it ended.
    const Outcome& finish(std::initializer_list<Collected> readers);

    Outcome& outcome() { return outcome_; }

  private:
    std::optional<TemporaryDirectory> ownDirectory_;
    Clock::time_point deadline_;
    int child_;
    bool ended_ = false;
    Outcome outcome_;
};

} // namespace process_runner
