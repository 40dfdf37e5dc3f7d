#pragma once

namespace game {

// The headless run of the real game: the same session, scene and components
// as the window, without drawing, driven by a gesture file and ending with a
// JSON report. argv is the whole command line; a "--headless" among the
// arguments is accepted. Returns the exit code: 0 the run finished, 1 the game
// failed, 2 a bad argument or gesture (the message names it).
int RunHeadless(int _argc, char** _argv);

} // namespace game
