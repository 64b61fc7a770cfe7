// Argument reading at the command boundary and reply writing.
#include "commands/json_args.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vorpin {

namespace {

// Shortest text that reads back to the same double, in plain decimal
// notation, always with a decimal point ("5.0", "100000000000000000000.0").
std::string float_found_text(double d) {
  // Non-finite values are settled here because the conversion below would give them letters
  // without a point, and the suffix step would turn infinity into "inf.0".
  if (!std::isfinite(d)) return std::isnan(d) ? "NaN" : (d > 0 ? "inf" : "-inf");
  // Fixed notation can be long: the largest double has 309 digits before the point and the
  // smallest needs 324 after it, so 400 bytes hold any finite value with its sign.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
  std::string text(buf, ec == std::errc() ? end : buf);
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

}  // namespace

// The JSON library keeps signed and unsigned integers as separate kinds, and its parser stores
// non-negative ones as unsigned. Both get the same wording, so 5 reads as integer `5` however it
// is stored.
std::string describe_found(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    case json::value_t::number_integer:
      return "integer `" + std::to_string(value.get<int64_t>()) + "`";
    case json::value_t::number_unsigned:
      return "integer `" + std::to_string(value.get<uint64_t>()) + "`";
    case json::value_t::number_float:
      return "floating point `" + float_found_text(value.get<double>()) + "`";
    case json::value_t::string:
      // Dumping the string as JSON adds the quotes and escapes. The replace handler matters
      // because dump otherwise throws on invalid UTF-8, and building an error text must not fail.
      return "string " + json(value.get<std::string>()).dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    case json::value_t::binary:
    case json::value_t::discarded:
      break;
  }
  return "unknown";
}

// For a value of the wrong kind; invalid_value is for the right kind outside the range, so 5.5 for
// an i64 is a type error and 3000000000 for an i32 a value error.
std::string invalid_type(const json& found, std::string_view expected) {
  return "invalid type: " + describe_found(found) + ", expected " + std::string(expected);
}

std::string invalid_value(const json& found, std::string_view expected) {
  return "invalid value: " + describe_found(found) + ", expected " + std::string(expected);
}

Result<int64_t> read_i64(const json& value) {
  // is_number_integer() is also true for unsigned values, so these are excluded here and get their
  // range check below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    // The comparison is made unsigned, before the cast: 9223372036854775807 passes, while
    // 9223372036854775808 would turn negative if cast first.
    if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
    return Error{invalid_value(value, "i64")};
  }
  return Error{invalid_type(value, "i64")};
}

Result<int32_t> read_i32(const json& value) {
  // Unsigned values must be taken first. In the signed branch, 18446744073709551615 would be read
  // as -1 and pass the range check.
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
    return Error{invalid_value(value, "i32")};
  }
  if (value.is_number_integer()) {
    const int64_t i = value.get<int64_t>();
    if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(i);
    return Error{invalid_value(value, "i32")};
  }
  return Error{invalid_type(value, "i32")};
}

Result<double> read_f64(const json& value) {
  // Integers are accepted too and converted, so 50 reads as 50.0; beyond 2^53 the conversion may
  // round.
  if (value.is_number()) return value.get<double>();
  return Error{invalid_type(value, "f64")};
}

Result<std::string> read_string(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  return Error{invalid_type(value, "a string")};
}

Result<bool> read_bool(const json& value) {
  if (value.is_boolean()) return value.get<bool>();
  return Error{invalid_type(value, "a boolean")};
}

// The text names the key before the command, the reverse of the parameter order. Both are string
// views, so swapped arguments compile unnoticed.
std::string arg_error(std::string_view command, std::string_view key, std::string_view reason) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(reason);
  return text;
}

// The returned pointer refers into `body`, so it holds only while the body lives unchanged.
Result<const json*> lookup_arg(const CallBody& body, std::string_view command, std::string_view key,
                               bool optional) {
  // A bytes body is refused even for an optional argument, rather than counted as an absent one.
  if (body.is_bytes) {
    return Error{"command " + std::string(command) + " expected a value for key " + std::string(key) +
                 " but the IPC call used a bytes payload"};
  }
  if (body.value.is_object()) {
    auto it = body.value.find(key);
    if (it != body.value.end()) {
      // Null stands for absence only when the argument is optional. A required one is handed on as
      // null, and its reader then refuses it as "invalid type: null".
      if (optional && it->is_null()) return static_cast<const json*>(nullptr);
      return &*it;
    }
  }
  // Also reached when the body is JSON but no object, which counts as having no members.
  if (optional) return static_cast<const json*>(nullptr);
  return Error{"command " + std::string(command) + " missing required key " + std::string(key)};
}

namespace {

// Lookup and reader failures get the same wrapping, so a missing key names the command twice:
// "invalid args `id` for command `get_label`: command get_label missing required key id".
template <class T, class Reader>
Result<T> keyed(const CallBody& body, std::string_view command, std::string_view key, Reader read) {
  auto member = lookup_arg(body, command, key, false);
  if (!member) return Error{arg_error(command, key, member.error())};
  auto v = read(*member.value());
  if (!v) return Error{arg_error(command, key, v.error())};
  return std::move(v).value();
}

// Absent or null gives an empty optional and still succeeds; a present value of the wrong kind is
// an error, never silently dropped.
template <class T, class Reader>
Result<std::optional<T>> keyed_opt(const CallBody& body, std::string_view command, std::string_view key,
                                   Reader read) {
  auto member = lookup_arg(body, command, key, true);
  if (!member) return Error{arg_error(command, key, member.error())};
  if (member.value() == nullptr) return std::optional<T>{};
  auto v = read(*member.value());
  if (!v) return Error{arg_error(command, key, v.error())};
  return std::optional<T>(std::move(v).value());
}

}  // namespace

Result<int64_t> arg_i64(const CallBody& body, std::string_view command, std::string_view key) {
  return keyed<int64_t>(body, command, key, read_i64);
}
Result<std::string> arg_string(const CallBody& body, std::string_view command, std::string_view key) {
  return keyed<std::string>(body, command, key, read_string);
}
Result<double> arg_f64(const CallBody& body, std::string_view command, std::string_view key) {
  return keyed<double>(body, command, key, read_f64);
}
Result<std::optional<int32_t>> arg_opt_i32(const CallBody& body, std::string_view command,
                                           std::string_view key) {
  return keyed_opt<int32_t>(body, command, key, read_i32);
}
Result<std::optional<bool>> arg_opt_bool(const CallBody& body, std::string_view command,
                                         std::string_view key) {
  return keyed_opt<bool>(body, command, key, read_bool);
}

// Values are stored as they are read, so after a refusal some destinations may already be changed
// and should not be used. Optional members that are absent or null leave their destination as it
// was. Field names must differ: a repeated name would match only its first entry.
std::optional<std::string> read_record(const json& value, std::string_view record_name,
                                       std::span<const RecordField> fields) {
  const std::string struct_text = "struct " + std::string(record_name);
  if (value.is_object()) {
    std::vector<bool> seen(fields.size(), false);
    // json objects iterate in ascending byte order of their member names.
    for (auto it = value.begin(); it != value.end(); ++it) {
      for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name != it.key()) continue;
        seen[i] = true;
        if (fields[i].optional && it->is_null()) break;
        if (auto refused = fields[i].read(*it)) return refused;
        break;
      }
    }
    // Runs after all present members were read, so a wrong type is reported ahead of a missing
    // field. Among missing fields, the first in declared order is named.
    for (size_t i = 0; i < fields.size(); ++i) {
      if (!seen[i] && !fields[i].optional) return "missing field `" + std::string(fields[i].name) + "`";
    }
    return std::nullopt;
  }
  if (value.is_array()) {
    for (size_t i = 0; i < fields.size(); ++i) {
      // Trailing optional fields may not be left out in array form; they need an explicit null.
      // With three fields, [1, 2] gives "invalid length 2" once both elements have been read.
      if (i >= value.size()) {
        return "invalid length " + std::to_string(i) + ", expected " + struct_text + " with " +
               std::to_string(fields.size()) + " elements";
      }
      const json& element = value[i];
      if (fields[i].optional && element.is_null()) continue;
      if (auto refused = fields[i].read(element)) return refused;
    }
    // Surplus elements are reported only after every declared field was read, so a bad element
    // takes precedence.
    if (value.size() > fields.size()) {
      return "invalid length " + std::to_string(value.size()) + ", expected fewer elements in array";
    }
    return std::nullopt;
  }
  return invalid_type(value, struct_text);
}

namespace {

// The field keeps a reference to `out` and a view of `name`, so both must outlive it. T is the
// destination's type, which may be an optional around what the reader returns; the assignment then
// fills it.
template <class T, class Reader>
RecordField bind_field(std::string_view name, bool optional, T& out, Reader read) {
  return RecordField{name, optional, [&out, read](const json& v) -> std::optional<std::string> {
                       auto r = read(v);
                       // A refused value leaves the destination untouched.
                       if (!r) return r.error();
                       out = std::move(r).value();
                       return std::nullopt;
                     }};
}

}  // namespace

RecordField field_i64(std::string_view name, int64_t& out) { return bind_field(name, false, out, read_i64); }
RecordField field_i32(std::string_view name, int32_t& out) { return bind_field(name, false, out, read_i32); }
RecordField field_f64(std::string_view name, double& out) { return bind_field(name, false, out, read_f64); }
RecordField field_string(std::string_view name, std::string& out) {
  return bind_field(name, false, out, read_string);
}
RecordField field_opt_string(std::string_view name, std::optional<std::string>& out) {
  return bind_field(name, true, out, read_string);
}
RecordField field_opt_i32(std::string_view name, std::optional<int32_t>& out) {
  return bind_field(name, true, out, read_i32);
}
RecordField field_opt_bool(std::string_view name, std::optional<bool>& out) {
  return bind_field(name, true, out, read_bool);
}

std::string reply_text(const ordered_json& value) {
  // nlohmann writes doubles in the shortest exact form with ".0" for whole
  // numbers and non-finite values as null.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// OnceReply calls this from its destructor, where an escaping exception would end the process;
// replacing invalid UTF-8 keeps dump from throwing over it.
std::string error_reply_text(std::string_view error) {
  return ordered_json(std::string(error)).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace vorpin
