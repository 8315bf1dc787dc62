#pragma once

namespace platform {

// A program the tool set waits for (Wine's reg program, for one) may take
// seconds: meanwhile the windows repaint, and what the user types or clicks
// waits until it has ended.
void RepaintWhileProgramsRun();

// Waits without letting the windows run, as a program does before the call
// above, and as tests that install it undo it.
void StopRepaintingWhileProgramsRun();

} // namespace platform
