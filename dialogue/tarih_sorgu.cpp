// The dialogue's run: the banner, the two questions and their loops, the
// sign's result line, and the closing pause.
#include "dialogue/tarih_sorgu.h"

#include "console/number_input.h"
#include "console/output_statement.h"
#include "dialogue/closing_pause.h"
#include "dialogue/fixed_text.h"
#include "dialogue/sign_table.h"
#include "dialogue/texts.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace dialogue {

namespace {

// One output statement with the items in order. Meant to be inlined at
// each call: the items' lengths are then constants there, and so are the
// size of each item copy and of the copying.
inline void writeStatement(std::initializer_list<std::string_view> items) {
    console::beginConsoleWrite();
    for (std::string_view item : items) {
        console::putCharacterItem(item.data(), static_cast<int32_t>(item.size()));
    }
    console::endConsoleWrite();
}

} // namespace

void zodiacDialogue() {
    // The dialogue's variables, for the one run: a null value leaves a
    // number as it was, so both start at 0, which no question accepts.
    int32_t month = 0;
    int32_t day = 0;
    FixedText sign{};

    for (std::string_view row : texts::banner) {
        writeStatement({row});
    }
    writeStatement({});

    writeStatement({texts::monthQuestion});
    for (;;) {
        console::readInteger(month);
        if (isValidMonth(month)) {
            break;
        }
        writeStatement({texts::wrongMonth});
    }

    writeStatement({texts::dayQuestion});
    for (;;) {
        console::readInteger(day);
        if (isValidDay(month, day)) {
            break;
        }
        writeStatement({texts::wrongDay});
    }

    const MonthSigns& signs = signsOfMonth(month);
    assignPadded(sign, day <= signs.firstSignLastDay ? signs.firstSign : signs.secondSign);

    const int32_t n = trimmedLength(sign);
    writeStatement({texts::resultStart, std::string_view(sign.data(), n), texts::resultEnd});

    closingPause(texts::pauseMessage.data(), static_cast<int32_t>(texts::pauseMessage.size()));
}

} // namespace dialogue
