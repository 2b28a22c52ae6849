// The zodiac dialogue: the banner, the month and day questions with their
// validation loops, the sign, and the closing pause.
#pragma once

namespace dialogue {

// Runs the dialogue once. Returns after the closing pause.
void zodiacDialogue();

} // namespace dialogue
