/*
 * Changes into the folder named by PWD if that is an absolute path, and otherwise does nothing.
 */
#include "wasi_working_folder.h"

#include <unistd.h>

#include <cstdlib>

namespace twofold {

void EnterHostWorkingFolder() {
  const char* folder = std::getenv("PWD");
  if (folder != nullptr && folder[0] == '/') chdir(folder);
}

}  // namespace twofold
