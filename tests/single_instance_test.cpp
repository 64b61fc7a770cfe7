// One running instance per user: the lock, the socket and the hand-over.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "shell/single_instance.h"
#include "test_support.h"

namespace vorpin {
namespace {

using namespace std::chrono_literals;
using testing::TempDir;

// Drives SingleInstance through a real Unix socket in a temporary folder: the first claim becomes
// the primary, a later one hands its launch over, and read_launch turns the accepted connection
// into a request or an error text. Handing over and accepting mostly happen one after the other in
// a single thread, so a message has to wait in the socket until accept_pending fetches it. Each
// test claims in a folder of its own, so no lock or socket carries over.
constexpr const char* kName = "com.example.app";

SingleInstance claim(const TempDir& dir) {
  auto r = SingleInstance::claim(dir.path(), kName);
  // ADD_FAILURE because the ASSERT macros only work in functions that return void.
  if (!r) ADD_FAILURE() << r.error();
  return std::move(r).value();
}

// Connects to the socket and sends raw bytes, then closes the writing side.
UniqueFd send_raw(const std::filesystem::path& path, std::string_view bytes) {
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The address is zeroed and the copy stops one byte short of the array, so the path stays
  // null-terminated.
  std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
  EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << std::strerror(errno);
  // The reader may stop early (a message over the limit): a failed send is not the test's concern.
  while (!bytes.empty()) {
    // With MSG_NOSIGNAL a reader that has already closed makes send fail instead of ending the
    // test process with SIGPIPE.
    const ssize_t n = ::send(fd.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  // The connection stays open for as long as the caller keeps the result.
  return fd;
}

TEST(SingleInstance, SecondLaunchHandsItsArgumentsToTheFirst) {
  TempDir dir;
  SingleInstance first = claim(dir);
  ASSERT_TRUE(first.primary());
  SingleInstance second = claim(dir);
  ASSERT_FALSE(second.primary());

  // The space must not split the third argument, and the byte 0xff, which never occurs in UTF-8,
  // must not make the hand-over fail.
  const LaunchRequest request{{"/usr/bin/vorpin", "--flag", "label file.json", "\xff not utf-8"}, "/home/u/some dir"};
  ASSERT_TRUE(second.hand_over(request, 1s));
  auto conn = first.accept_pending();
  ASSERT_TRUE(conn.has_value());
  auto got = read_launch(conn->get(), 1s);
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(got.value().args[2], "label file.json");
  EXPECT_EQ(got.value().args.size(), 4u);
  EXPECT_EQ(got.value().cwd, "/home/u/some dir");
  // One hand-over leaves one connection, and with none waiting accept_pending comes back empty
  // instead of blocking.
  EXPECT_FALSE(first.accept_pending().has_value());
}

TEST(SingleInstance, SocketIsOwnerOnlyAndReplacedAfterTheHolderEnds) {
  TempDir dir;
  std::filesystem::path socket;
  {
    SingleInstance first = claim(dir);
    socket = first.socket_path();
    struct stat st {};
    ASSERT_EQ(::stat(socket.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // A socket file left behind by a holder that died does not stop the next start.
  {
    // Closing a bound socket does not remove its file, so this leaves a path nobody listens on.
    // The bind itself would fail if the first holder had left its own file there.
    UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket.c_str(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  }
  ASSERT_TRUE(std::filesystem::exists(socket));
  SingleInstance again = claim(dir);
  EXPECT_TRUE(again.primary());
  ASSERT_TRUE(claim(dir).hand_over({{"x"}, "/"}, 1s));
  EXPECT_TRUE(again.accept_pending().has_value());
}

TEST(SingleInstance, HandOverGivesUpWhenNobodyListens) {
  TempDir dir;
  SingleInstance first = claim(dir);
  SingleInstance second = claim(dir);
  // The first instance still holds its claim, but the second now finds no socket to connect to.
  std::filesystem::remove(first.socket_path());
  const auto start = std::chrono::steady_clock::now();
  auto r = second.hand_over({{}, "/"}, 200ms);
  EXPECT_FALSE(r);
  // Taking the full 200 ms shows that the hand-over uses up its time limit before it gives up.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST(SingleInstance, BadRequestsAreRefused) {
  TempDir dir;
  SingleInstance first = claim(dir);
  struct Case {
    std::string bytes;
    const char* error;
  };
  // Leading spaces are valid JSON, so the last message, 1048576 spaces and "{}", can be refused as
  // too large only for its length.
  const Case cases[] = {
      {"not json", "launch request is not a JSON object"},
      {"[1,2]", "launch request is not a JSON object"},
      {R"({"args":["a"]})", "launch request lacks its args or cwd"},
      {R"({"args":[1],"cwd":"/"})", "launch request argument is not a text"},
      {std::string(1 << 20, ' ') + "{}", "launch request too large"},
  };
  for (const Case& c : cases) {
    // A megabyte may not fit the socket's buffer, so the sending runs beside the reading. The
    // dropped result closes the connection once all is sent.
    std::thread sender([&] { send_raw(first.socket_path(), c.bytes); });
    std::optional<UniqueFd> conn;
    // The thread may not have connected yet; 200 rounds of 5 ms give it about a second.
    for (int i = 0; i < 200 && !conn; ++i) {
      conn = first.accept_pending();
      if (!conn) std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(conn.has_value());
    auto r = read_launch(conn->get(), 2s);
    // Joined before the next ASSERT, which returns on failure: destroying a joinable std::thread
    // terminates the process.
    sender.join();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
  }
}

TEST(SingleInstance, SilentPeerTimesOut) {
  TempDir dir;
  SingleInstance first = claim(dir);
  // No bytes are sent and the descriptor stays open, so the reader gets neither data nor an end,
  // and only its 100 ms limit stops it.
  UniqueFd held = send_raw(first.socket_path(), "");
  auto conn = first.accept_pending();
  ASSERT_TRUE(conn.has_value());
  auto r = read_launch(conn->get(), 100ms);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "launch request timed out");
}

TEST(SingleInstance, PeerOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  TempDir dir;
  SingleInstance first = claim(dir);
  const uid_t nobody = 65534;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);  // the folder is not what keeps others out here

  // The owner-only socket keeps another user out altogether ...
  pid_t pid = ::fork();
  // The child reports by exit status, 0 being the expected outcome, and leaves with _exit so that
  // its copies of the folder and instance objects are not destroyed and clean up nothing of the
  // parent's.
  if (pid == 0) {
    if (::setuid(nobody) != 0) ::_exit(2);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, first.socket_path().c_str(), sizeof(addr.sun_path) - 1);
    const int rc = ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::_exit(rc != 0 && errno == EACCES ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another user could connect";

  // ... and the peer check refuses one that got in through a looser mode.
  ASSERT_EQ(::chmod(first.socket_path().c_str(), 0666), 0);
  pid = ::fork();
  if (pid == 0) {
    if (::setuid(nobody) != 0) ::_exit(2);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, first.socket_path().c_str(), sizeof(addr.sun_path) - 1);
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) ::_exit(1);
    // A well-formed message, so the refusal below cannot come from its content.
    const std::string msg = launch_message({{"evil"}, "/"});
    ::_exit(::send(fd.get(), msg.data(), msg.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(msg.size()) ? 0 : 1);
  }
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child has ended by now, but its connection still waits to be accepted.
  auto conn = first.accept_pending();
  ASSERT_TRUE(conn.has_value());
  auto r = read_launch(conn->get(), 1s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "launch request from another user refused");
}

}  // namespace
}  // namespace vorpin
