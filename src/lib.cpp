// Start-up: assembles the application on the desktop shell and runs it.
#include "lib.h"

#include <cstdio>
#include <cstdlib>

namespace vorpin {

void run() {
  std::fputs("The desktop shell is not part of this build yet.\n", stderr);
  std::exit(101);
}

}  // namespace vorpin
