// What a command body may reach besides its arguments: the running
// application, the start-up state, the run time and the platform services.
// Each subsystem declares its command bodies beside them, taking this record.
#pragma once

#include "base/runtime.h"
#include "commands/app_handle.h"
#include "commands/setup_state.h"
#include "platform/services.h"

namespace vorpin {

// The references outlive every task the dispatcher starts.
struct CommandEnv {
  AppHandle& app;
  SetupState& setup;
  Runtime& runtime;
  PlatformServices& platform;
};

// Text of a command whose body this build does not have.
inline constexpr const char* kNotAvailable = "not available in this build";

}  // namespace vorpin
