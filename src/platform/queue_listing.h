// The print scheduler's queues with their facts: the first source of
// printer discovery. A connection to the scheduler lists the queues, in the
// scheduler's order, once or more; each listing asks anew.
//
// Failures are records (QueueFailure): what went wrong, and the layer's own
// words where it has them. The texts the user reads are made from them by
// printers/printer_texts.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/outcome.h"

namespace vorpin {

// What a queue is doing, as far as discovery tells it apart.
enum class QueueStatus { kIdle, kPrinting, kStopped, kOffline, kUnknown };

// One queue. Every fact is optional: the scheduler may leave it out.
struct QueueFacts {
  std::optional<std::string> name;         // the queue's name (valid UTF-8)
  std::optional<std::string> driver_name;  // the make and model of its driver
  std::optional<std::string> port;         // its device URI, without user or password
  std::optional<bool> is_default;          // the user's default destination
  std::optional<QueueStatus> status;
  std::optional<bool> shared;              // shared with other machines
  std::optional<bool> network;             // reached over the network (else local)
};

// The facts a listing can find of the wrong type.
enum class QueueFact { kName, kDriverName, kPort, kStatus, kShared };

// A value of the wrong type as the scheduler sent it.
using FoundValue = std::variant<bool, int64_t, std::string>;

enum class QueueFailureKind {
  kUnreachable,  // the scheduler cannot be reached, or the connection was lost
  kNoAnswer,     // the scheduler did not answer within the bound: asking again would wait it out again
  kRefused,      // the scheduler refused the request
  kWrongType,    // a queue's fact came in a type it cannot have
};

struct QueueFailure {
  QueueFailureKind kind = QueueFailureKind::kUnreachable;
  std::string cause;   // the layer's words, when it has them
  QueueFact fact{};    // kWrongType: which fact, and what came
  FoundValue found;

  static QueueFailure unreachable(std::string cause = {}) {
    QueueFailure f;
    f.cause = std::move(cause);
    return f;
  }
  static QueueFailure no_answer(std::string cause) {
    QueueFailure f;
    f.kind = QueueFailureKind::kNoAnswer;
    f.cause = std::move(cause);
    return f;
  }
  static QueueFailure refused() {
    QueueFailure f;
    f.kind = QueueFailureKind::kRefused;
    return f;
  }
  static QueueFailure wrong_type(QueueFact fact, FoundValue found) {
    QueueFailure f;
    f.kind = QueueFailureKind::kWrongType;
    f.fact = fact;
    f.found = std::move(found);
    return f;
  }
};

// What a listing asks the scheduler for: the attributes of the facts
// above, or every attribute it has (the second try of discovery).
enum class QueueRequest { kFacts, kAllAttributes };

// A connection to the scheduler. Destroying it closes the connection.
class QueueConnection {
 public:
  virtual ~QueueConnection() = default;
  QueueConnection() = default;
  QueueConnection(const QueueConnection&) = delete;
  QueueConnection& operator=(const QueueConnection&) = delete;

  // Every queue with its facts, in the scheduler's order; one queue with a
  // fact of the wrong type fails the whole listing.
  [[nodiscard]] virtual Outcome<std::vector<QueueFacts>, QueueFailure> list_queues(QueueRequest request) = 0;
};

// The layer's entry. Calls from several threads may overlap; each
// connection belongs to its caller.
class QueueListing {
 public:
  virtual ~QueueListing() = default;

  // Connects to the scheduler.
  [[nodiscard]] virtual Outcome<std::unique_ptr<QueueConnection>, QueueFailure> connect() = 0;
};

}  // namespace vorpin
