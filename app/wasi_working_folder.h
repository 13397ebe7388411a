#pragma once

namespace twofold {

// WASI gives a program no working folder: the runner hands over its own in PWD, and relative
// paths (the script, the store) start there as they do for the native program.
void EnterHostWorkingFolder();

}  // namespace twofold
