// The reply convention: one answer per call.
#include "commands/command_call.h"

#include <atomic>
#include <memory>

namespace vorpin {

namespace {

// The one answer of a call, shared by every copy of its reply function.
class OnceReply {
 public:
  OnceReply(ReplyFn deliver, std::string unanswered_text)
      : deliver_(std::move(deliver)), unanswered_text_(std::move(unanswered_text)) {}
  ~OnceReply() { answer(false, error_reply_text(unanswered_text_)); }
  OnceReply(const OnceReply&) = delete;
  OnceReply& operator=(const OnceReply&) = delete;

  void answer(bool ok, std::string text) {
    if (answered_.exchange(true)) return;
    deliver_(ok, std::move(text));
  }

 private:
  ReplyFn deliver_;
  std::string unanswered_text_;
  std::atomic<bool> answered_{false};
};

}  // namespace

ReplyFn reply_once(ReplyFn deliver, std::string unanswered_text) {
  auto once = std::make_shared<OnceReply>(std::move(deliver), std::move(unanswered_text));
  return [once](bool ok, std::string text) { once->answer(ok, std::move(text)); };
}

}  // namespace vorpin
