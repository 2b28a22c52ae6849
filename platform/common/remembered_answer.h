// An answer about standard input that stays what it was at start-up: asked
// at the first request that needs it, then remembered. Part of no backend:
// the backends keep theirs in it, and only they include it.
#pragma once

#include <cstdint>

namespace platform::common {

// One thread reads standard input, so nothing guards it.
class RememberedAnswer {
  public:
    // The question's answer, asked the first time only.
    template <typename Question> bool ask(Question question) {
        if (answer == Answer::NotAsked) {
            answer = question() ? Answer::Yes : Answer::No;
        }
        return answer == Answer::Yes;
    }

  private:
    enum class Answer : uint8_t { NotAsked, Yes, No };
    Answer answer = Answer::NotAsked;
};

} // namespace platform::common
