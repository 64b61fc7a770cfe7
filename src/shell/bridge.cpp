// The command bridge between a window's page and the back end, and the
// events the back end sends to the pages.
//
// Wire form. The page and the bridge script meet through DOM events on the
// page's window, each carrying a JSON text (never an object, so that key
// order survives and nothing is shared between script worlds):
//   page -> shell  "vorpin:call"   {"id":N,"cmd":"name","args":{...}}  (or "bytes":"<base64>")
//   shell -> page  "vorpin:reply"  {"id":N,"ok":true|false,"text":"<reply JSON text | error text>"}
//   shell -> page  "vorpin:event"  {"event":"name","id":N,"payload":<JSON>}
//   page -> shell  "vorpin:ping", answered at once by "vorpin:pong" {"label":"main"}
// The bridge script runs in its own script world, injected only into frames
// of vorpin://localhost; the message handler exists only in that world, so
// no other frame can reach the back end.
#include <glib.h>

#include <memory>

#include "commands/json_args.h"
#include "shell/internal.h"

namespace vorpin::shell {

namespace {

constexpr const char* kBridgeScript = R"JS((() => {
  "use strict";
  const handler = window.webkit.messageHandlers.vorpin;
  const label = __LABEL__;
  const deliver = (type, detail) => window.dispatchEvent(new CustomEvent(type, { detail }));
  window.addEventListener("vorpin:ping", () => deliver("vorpin:pong", JSON.stringify({ label })));
  window.addEventListener("vorpin:call", (event) => {
    const message = event.detail;
    if (typeof message !== "string") return;
    const head = /^\{"id":(\d+),/.exec(message);
    if (head === null) return;
    const id = Number(head[1]);
    handler.postMessage(message).then(
      (text) => deliver("vorpin:reply", JSON.stringify({ id, ok: true, text })),
      (error) => deliver("vorpin:reply",
        JSON.stringify({ id, ok: false, text: error instanceof Error ? error.message : String(error) })),
    );
  });
  globalThis.__vorpinEvent = (detail) => deliver("vorpin:event", detail);
})();
)JS";

// A JSON text as a JavaScript literal; text that is not UTF-8 is replaced.
std::string js_literal(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// The bridge script of one window, which knows the window's label.
std::string bridge_script(const std::string& label) {
  std::string script = kBridgeScript;
  const std::string placeholder = "__LABEL__";
  script.replace(script.find(placeholder), placeholder.size(), js_literal(label));
  return script;
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                           gpointer data) {
  auto* w = static_cast<ShellWindow*>(data);
  w->shell->on_bridge_message(*w, message, reply);
  return TRUE;
}

// The page's pending call: its references are taken on the main thread and
// released there by settle, which runs exactly once (WebKit's objects are
// not to be touched elsewhere).
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* js;
};

// Settles the page's call on the main thread and releases it.
void settle(PendingReply pending, bool ok, const std::string& text) {
  if (ok) {
    g_autoptr(GBytes) bytes = g_bytes_new(text.data(), text.size());
    GRef<JSCValue> value(jsc_value_new_string_from_bytes(pending.js, bytes));
    webkit_script_message_reply_return_value(pending.reply, value.get());
  } else {
    webkit_script_message_reply_return_error_message(pending.reply, text.c_str());
  }
  webkit_script_message_reply_unref(pending.reply);
  g_object_unref(pending.js);
}

// Reads the call out of a bridge message: its id, command and body.
struct BridgeCall {
  std::string cmd;
  CallBody body;
};

Result<BridgeCall> read_call(const std::string& text) {
  json message = json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return Error{"invalid bridge message"};
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return Error{"invalid bridge message"};
  BridgeCall call;
  call.cmd = cmd->get<std::string>();
  const auto bytes = message.find("bytes");
  if (bytes != message.end()) {
    if (!bytes->is_string()) return Error{"invalid bridge message"};
    const std::string encoded = bytes->get<std::string>();
    gsize length = 0;
    g_autofree guchar* decoded = g_base64_decode(encoded.c_str(), &length);
    call.body = CallBody::from_bytes(std::vector<uint8_t>(decoded, decoded + length));
    return call;
  }
  const auto args = message.find("args");
  call.body = CallBody::from_json(args == message.end() ? json::object() : std::move(*args));
  return call;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view target = uri != nullptr ? uri : "";
  // Frames may hold the application's pages and empty documents, which
  // share their parent's origin; nothing else is loaded, and no page opens
  // windows of its own.
  const bool allowed = type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                       (is_app_uri(target) || target == "about:blank" || target == "about:srcdoc");
  if (allowed) return FALSE;
  std::fprintf(stderr, "vorpin: navigation to %.*s refused\n", static_cast<int>(target.size()), target.data());
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace

std::string error_text(const std::string& reply_json) {
  const json parsed = json::parse(reply_json, nullptr, false);
  return parsed.is_string() ? parsed.get<std::string>() : reply_json;
}

GRef<WebKitUserContentManager> create_bridge(GtkShell&, ShellWindow& window) {
  GRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
  g_signal_connect(content.get(), "script-message-with-reply-received::vorpin", G_CALLBACK(on_script_message),
                   &window);
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), kBridgeHandler,
                                                                         kBridgeWorld);
  const std::string source = bridge_script(window.label);
  const char* allow[] = {"vorpin://localhost/*", nullptr};
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allow, nullptr);
  webkit_user_content_manager_add_script(content.get(), script);
  return content;
}

void guard_navigation(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

void GtkShell::on_bridge_message(ShellWindow& window, JSCValue* message, WebKitScriptMessageReply* reply) {
  const PendingReply pending{webkit_script_message_reply_ref(reply),
                             JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))};
  // Every reply, also a task's from a worker, is settled on the main thread,
  // once; a call dropped without an answer is settled with an error.
  ReplyFn reply_fn = reply_once(
      [this, pending](bool ok, std::string text) {
        post_to_main([pending, ok, text = std::move(text)] { settle(pending, ok, ok ? text : error_text(text)); });
      },
      "the command ended without a reply");

  // The message handler lives only in the bridge's world of the
  // application's frames; the view's page is checked all the same.
  const char* uri = webkit_web_view_get_uri(window.view);
  if (uri == nullptr || !is_app_uri(uri)) {
    reply_fn(false, error_reply_text("calls are accepted only from pages of " + std::string(kAppOrigin)));
    return;
  }
  if (!jsc_value_is_string(message)) {
    reply_fn(false, error_reply_text("invalid bridge message"));
    return;
  }
  g_autofree char* raw = jsc_value_to_string(message);
  auto call = read_call(raw);
  if (!call) {
    reply_fn(false, error_reply_text(call.error()));
    return;
  }
  dispatch_call(window, std::move(call.value().cmd), std::move(call.value().body), std::move(reply_fn));
}

void GtkShell::dispatch_call(ShellWindow& window, std::string cmd, CallBody body, ReplyFn reply_fn) {
  trace("call", cmd);
  const std::string not_found = "Command " + cmd + " not found";

  CommandCall command{cmd, std::move(body), window.label, reply_fn};
  if (is_module_call(cmd)) {
    // The caller's page is of the application's origin (checked on arrival).
    modules_.run(std::move(command), kAppOrigin);
    return;
  }
  if (!builder_.command_handler || !builder_.command_handler(std::move(command), env_)) {
    reply_fn(false, error_reply_text(not_found));
  }
}

void GtkShell::emit_to(ShellWindow& window, std::string_view event, std::string_view payload_json) {
  const char* uri = webkit_web_view_get_uri(window.view);
  if (uri == nullptr || !is_app_uri(uri)) return;
  const std::string detail = "{\"event\":" + js_literal(event) + ",\"id\":" + std::to_string(next_event_id_++) +
                             ",\"payload\":" + std::string(payload_json) + "}";
  const std::string script = "globalThis.__vorpinEvent?.(" + js_literal(detail) + ");";
  webkit_web_view_evaluate_javascript(window.view, script.c_str(), static_cast<gssize>(script.size()), kBridgeWorld,
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vorpin::shell
