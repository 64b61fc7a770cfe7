// Start-up: assembles the application on the desktop shell and runs it.
#pragma once

namespace vorpin {

// Assembles and runs the application; returns when it has ended.
void run();

}  // namespace vorpin
