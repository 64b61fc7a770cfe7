// vorpin-invoke COMMAND [JSON-ARGS]: runs one command of the program without
// windows and prints its reply text. Exit code 0 for a success reply, 1 for
// an error reply, 2 for a call that could not be made.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "commands/app_handle.h"
#include "dispatch/dispatch.h"
#include "app/linux_platform.h"
#include "base/runtime.h"
#include "commands/setup_state.h"

namespace {

int usage() {
  std::cerr << "usage: vorpin-invoke [--window LABEL] [--bytes] COMMAND [JSON-ARGS]\n"
               "  JSON-ARGS defaults to {}; with --bytes the text is sent as a bytes payload.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string window_label = "main";
  bool as_bytes = false;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--bytes") {
      as_bytes = true;
    } else if (flag == "--window" && i + 1 < argc) {
      window_label = argv[++i];
    } else {
      return usage();
    }
  }
  if (i >= argc || argc - i > 2) return usage();
  const std::string command = argv[i];
  const std::string args_text = (i + 1 < argc) ? argv[i + 1] : "{}";

  vorpin::CallBody body;
  if (as_bytes) {
    body = vorpin::CallBody::from_bytes(std::vector<uint8_t>(args_text.begin(), args_text.end()));
  } else {
    vorpin::json parsed = vorpin::json::parse(args_text, nullptr, false);
    if (parsed.is_discarded()) {
      std::cerr << "vorpin-invoke: the arguments are not JSON\n";
      return 2;
    }
    body = vorpin::CallBody::from_json(std::move(parsed));
  }

  vorpin::HeadlessApp app;
  vorpin::SetupState setup;
  vorpin::LinuxPlatform platform;
  vorpin::Runtime runtime;
  vorpin::CommandEnv env{app, setup, runtime, platform.services()};

  const std::optional<vorpin::CallReply> reply = vorpin::call_and_wait(command, std::move(body), window_label, env);
  if (!reply) {
    std::cout << "Command " << command << " not found\n";
    return 1;
  }
  // An error reply is a JSON string: print its text.
  if (reply->ok) {
    std::cout << reply->json_text << "\n";
  } else {
    std::cout << vorpin::json::parse(reply->json_text).get<std::string>() << "\n";
  }
  runtime.join();
  return reply->ok ? 0 : 1;
}
