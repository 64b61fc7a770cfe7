// Calls the page posts with their bytes to its own origin (the wire form is
// in commands/byte_call.h): read on the main thread, run as a call of the
// posting view's window, exactly as one through the bridge (the permission
// check for that window, the file scope), and answered on the main thread.
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dispatch/byte_call.h"
#include "shell/internal.h"

namespace vorpin::shell {

namespace {

constexpr guint kStatusOk = 200;
constexpr guint kStatusRefused = 400;
// The address space a body's buffer reserves at once (a larger body grows
// it by doubling), and the step by which the buffer takes pages.
constexpr size_t kReservedBody = size_t{16} << 20;
constexpr gsize kReadStep = gsize{256} << 10;

// Answers the request with a status and a text.
void finish_text(WebKitURISchemeRequest* request, guint status, const char* content_type, const std::string& text) {
  g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
  GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GRef<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(text.size())));
  webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// With VORPIN_TRACE_BYTE_CALLS set, each step of a byte call is timed on
// stderr (microseconds since the request reached the shell).
bool tracing() {
  static const bool on = std::getenv("VORPIN_TRACE_BYTE_CALLS") != nullptr;
  return on;
}

void trace(gint64 start, const char* step, size_t bytes) {
  if (tracing()) std::fprintf(stderr, "byte call: %-10s %8lld us %zu bytes\n", step,
                              static_cast<long long>(g_get_monotonic_time() - start), bytes);
}

// The whole body of the request (none is an empty one). WebKit hands it
// over from memory, so reading it does not wait, but with no
// Content-Length and no seekable stream, so its size is known only at its
// end. Memory new to the process is what costs here: a buffer grown by
// doubling from 4 MiB zero-filled and copied nearly three times the size
// of a large body, and 4 MiB for a small one, which took most of the time
// of a first post. So the buffer reserves address space for a large body
// at once, and takes pages only as the body fills them, a step at a time;
// the allocator then keeps and reuses the reservation for the next posts.
Result<std::vector<uint8_t>> read_body(WebKitURISchemeRequest* request) {
  std::vector<uint8_t> body;
  GRef<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
  if (!stream) return body;
  body.reserve(kReservedBody);
  for (;;) {
    const size_t used = body.size();
    body.resize(used + kReadStep);
    gsize got = 0;
    g_autoptr(GError) error = nullptr;
    if (!g_input_stream_read_all(stream.get(), body.data() + used, kReadStep, &got, nullptr, &error)) {
      return Error{std::string("failed to read the posted bytes: ") + (error ? error->message : "unknown error")};
    }
    body.resize(used + got);
    if (got < kReadStep) return body;
  }
}

// A request's pending answer: the reference is taken and released on the
// main thread.
struct PendingRequest {
  WebKitURISchemeRequest* request;
};

}  // namespace

void GtkShell::on_byte_call(WebKitURISchemeRequest* request) {
  const gint64 start = g_get_monotonic_time();
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const auto header = [headers](const char* name) -> std::optional<std::string_view> {
    const char* value = headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
    return value != nullptr ? std::optional<std::string_view>(value) : std::nullopt;
  };
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const ByteCallRequest posted{method != nullptr ? method : "", webkit_uri_scheme_request_get_uri(request),
                               header("Origin"), header("Referer")};
  auto call = read_byte_call(posted);
  // The posting view must hold a page of the application in one of its windows.
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  ShellWindow* window = nullptr;
  for (auto& [label, w] : windows_) {
    if (w->view == view) window = w.get();
  }
  const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
  if (call && (window == nullptr || page == nullptr || !is_app_uri(page))) {
    call = Error{"calls are accepted only from pages of " + std::string(kAppOrigin)};
  }
  if (!call) {
    finish_text(request, kStatusRefused, "text/plain; charset=utf-8", call.error());
    return;
  }
  auto body = read_body(request);
  if (!body) {
    finish_text(request, kStatusRefused, "text/plain; charset=utf-8", body.error());
    return;
  }
  trace(start, "read", body.value().size());

  const PendingRequest pending{WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request))};
  ReplyFn reply_fn = reply_once(
      [this, pending, start](bool ok, std::string text) {
        trace(start, "ran", text.size());
        post_to_main([pending, ok, start, text = std::move(text)] {
          if (ok) {
            finish_text(pending.request, kStatusOk, "application/json", text);
          } else {
            finish_text(pending.request, kStatusRefused, "text/plain; charset=utf-8", error_text(text));
          }
          trace(start, "answered", text.size());
          g_object_unref(pending.request);
        });
      },
      "the command ended without a reply");
  dispatch_call(*window, std::move(call.value().command),
                CallBody::with_attachment(std::move(call.value().args), std::move(body).value()),
                std::move(reply_fn));
}

}  // namespace vorpin::shell
