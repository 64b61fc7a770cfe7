// Argument reading at the command boundary and reply writing.
//
// A call's body is a JSON value or raw bytes. Keyed arguments are looked up by
// key and read by kind; failures produce the texts the page relies on:
//   invalid args `KEY` for command `NAME`: REASON
// where REASON is a lookup text or a JSON reader text such as
//   invalid type: floating point `5.5`, expected i64
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace vorpin {

using json = nlohmann::json;                 // objects keep members sorted by name
using ordered_json = nlohmann::ordered_json;  // replies keep declared order

// The arguments of a call as the shell delivers them: a JSON value, raw
// bytes, or a JSON value with bytes handed beside it (a file's content
// posted to the application's origin rather than written out as base64).
struct CallBody {
  bool is_bytes = false;
  json value;                  // meaningful when !is_bytes
  std::vector<uint8_t> bytes;  // is_bytes: the body; else the attached bytes
  bool has_attachment = false;

  static CallBody from_json(json v) { return CallBody{false, std::move(v), {}, false}; }
  static CallBody from_bytes(std::vector<uint8_t> b) { return CallBody{true, nullptr, std::move(b), false}; }
  static CallBody with_attachment(json v, std::vector<uint8_t> b) {
    return CallBody{false, std::move(v), std::move(b), true};
  }
};

// Description of a JSON value as the reader names it in error texts:
// null, boolean `true`, integer `5`, floating point `5.5`, string "x",
// sequence, map.
std::string describe_found(const json& value);

std::string invalid_type(const json& found, std::string_view expected);
std::string invalid_value(const json& found, std::string_view expected);

// Readers of one value by kind; the error is the reader's reason text.
Result<int64_t> read_i64(const json& value);
Result<int32_t> read_i32(const json& value);
Result<double> read_f64(const json& value);
Result<std::string> read_string(const json& value);
Result<bool> read_bool(const json& value);

// "invalid args `KEY` for command `NAME`: REASON"
std::string arg_error(std::string_view command, std::string_view key, std::string_view reason);

// Looks up a keyed argument. Returns the member, nullptr for an optional
// argument that is absent or null, or the lookup's reason text.
Result<const json*> lookup_arg(const CallBody& body, std::string_view command, std::string_view key,
                               bool optional);

// Keyed readers: the full argument error text on failure.
Result<int64_t> arg_i64(const CallBody& body, std::string_view command, std::string_view key);
Result<std::string> arg_string(const CallBody& body, std::string_view command, std::string_view key);
Result<double> arg_f64(const CallBody& body, std::string_view command, std::string_view key);
Result<std::optional<int32_t>> arg_opt_i32(const CallBody& body, std::string_view command,
                                           std::string_view key);
Result<std::optional<bool>> arg_opt_bool(const CallBody& body, std::string_view command,
                                         std::string_view key);

// A record member: its name, whether it may be absent or null, and a reader
// that stores the value and returns the refusal text, if any.
struct RecordField {
  std::string_view name;
  bool optional;
  std::function<std::optional<std::string>(const json&)> read;  // called with the non-null value
};

// Reads a record from its object form (members examined in ascending byte
// order of their names, undeclared ones ignored, then the first absent
// required member reported) or its array form (members in declared order).
// `record_name` is e.g. "SaveLabelArgs". Returns the reason text on failure.
std::optional<std::string> read_record(const json& value, std::string_view record_name,
                                       std::span<const RecordField> fields);

// Field helpers that bind a reader to a destination.
RecordField field_i64(std::string_view name, int64_t& out);
RecordField field_i32(std::string_view name, int32_t& out);
RecordField field_f64(std::string_view name, double& out);
RecordField field_string(std::string_view name, std::string& out);
RecordField field_opt_string(std::string_view name, std::optional<std::string>& out);
RecordField field_opt_i32(std::string_view name, std::optional<int32_t>& out);
RecordField field_opt_bool(std::string_view name, std::optional<bool>& out);

// Reply text of a JSON value: members in the order given, floating point
// numbers in the shortest exact form with a decimal point (50.0), non-finite
// numbers as null.
std::string reply_text(const ordered_json& value);

// Reply text of an error: the text as a JSON string.
std::string error_reply_text(std::string_view error);

}  // namespace vorpin
