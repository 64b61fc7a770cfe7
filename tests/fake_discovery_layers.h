// Recording, fault-injecting stand-ins for the two listings printer
// discovery reads: the scheduler's queues with their facts and its plain
// list of queue names. They reach what the private scheduler cannot produce
// on demand: names with spaces or any Unicode, a fact of the wrong type,
// the first listing failing alone, a scheduler that refuses or turns the
// user away.
//
// Every call is recorded by the name of the call it stands for, so tests
// can check that each connection is closed on every way out.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "call_log.h"
#include "platform/queue_listing.h"
#include "platform/queue_names.h"

namespace vorpin::testing {

// A queue known by its name alone.
inline QueueFacts named_queue(const std::string& name) {
  QueueFacts q;
  q.name = name;
  return q;
}

class FakeQueueListing final : public QueueListing {
 public:
  // What one listing answers: its failure, or its queues.
  struct Answer {
    std::optional<QueueFailure> failure;
    std::vector<QueueFacts> queues;
  };

  // --- Script ---
  std::optional<QueueFailure> connect_failure;
  std::map<QueueRequest, Answer> answers;  // a request without an answer is refused

  // The request for the facts answers these queues.
  void queues(std::vector<QueueFacts> list) { answers[QueueRequest::kFacts] = {std::nullopt, std::move(list)}; }
  // ... queues of these names.
  void queue_names(const std::vector<std::string>& names) {
    std::vector<QueueFacts> list;
    for (const auto& n : names) list.push_back(named_queue(n));
    queues(std::move(list));
  }

  // --- Record ---
  std::vector<std::string> calls() const { return log_.calls(); }

  Outcome<std::unique_ptr<QueueConnection>, QueueFailure> connect() override;

 private:
  class Connection;
  CallLog log_;
};

class FakeQueueListing::Connection final : public QueueConnection {
 public:
  explicit Connection(FakeQueueListing& listing) : listing_(listing) {}
  ~Connection() override { listing_.log_.add("close connection"); }

  Outcome<std::vector<QueueFacts>, QueueFailure> list_queues(QueueRequest request) override {
    listing_.log_.add(request == QueueRequest::kFacts ? "list_queues facts" : "list_queues all attributes");
    auto it = listing_.answers.find(request);
    if (it == listing_.answers.end()) return QueueFailure::refused();
    if (it->second.failure) return *it->second.failure;
    return it->second.queues;
  }

 private:
  FakeQueueListing& listing_;
};

inline Outcome<std::unique_ptr<QueueConnection>, QueueFailure> FakeQueueListing::connect() {
  log_.add("connect");
  if (connect_failure) return *connect_failure;
  return std::unique_ptr<QueueConnection>(new Connection(*this));
}

// The plain name listing: its names, or its failure.
class FakeQueueNameListing final : public QueueNameListing {
 public:
  // --- Script ---
  std::vector<std::string> names;
  std::optional<NameListingFailure> failure;

  // --- Record ---
  std::vector<std::string> calls() const { return log_.calls(); }

  Outcome<std::vector<std::string>, NameListingFailure> list_queue_names() override {
    log_.add("list_queue_names");
    if (failure) return *failure;
    return names;
  }

 private:
  CallLog log_;
};

}  // namespace vorpin::testing
