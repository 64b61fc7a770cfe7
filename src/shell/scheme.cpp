// The web context: the application's pages under vorpin://localhost/,
// served from the asset table, and the persistent website data.
#include <libsoup/soup.h>

#include <filesystem>

#include "dispatch/byte_call.h"
#include "config/assets.h"
#include "shell/internal.h"
#include "platform/user_dirs.h"

namespace vorpin::shell {

namespace {

// Each request a page makes under the scheme enters on_scheme_request, which create_web_context
// registers with the shell as its data. The handler hands a posted call to the shell, refuses what
// it cannot serve with an error, and answers the rest from memory. The context holds the shell as
// a plain pointer, so the shell has to outlive every request.
constexpr const char* kScheme = "vorpin";

// Answers one request of the application's origin: a posted call, else a
// file of the asset table.
void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* shell = static_cast<GtkShell*>(data);
  const AppContext* context = &shell->app_context();
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  // Tested before the asset checks, so posted calls work even when there is no asset table. From
  // here on_byte_call has the request, and nothing below may finish it as well.
  if (is_byte_call_uri(uri)) {
    shell->on_byte_call(request);
    return;
  }
  if (!is_app_uri(uri) || context->assets == nullptr) {
    g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not a page of this application");
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  AssetResponse answer = serve_asset(*context->assets, uri, context->config.content_security_policy);
  const gsize length = answer.body.size();
  // WebKit may read the stream after this function has returned and `answer` is gone, so the bytes
  // own a copy of the body. An empty body gives a null copy of length 0, which GBytes accepts.
  g_autoptr(GBytes) bytes = g_bytes_new_take(g_memdup2(answer.body.data(), length), length);
  GRef<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
  GRef<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(length)));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Appending keeps both values when a header name occurs twice; replacing would drop the first.
  for (const auto& [name, value] : answer.headers) soup_message_headers_append(headers, name.c_str(), value.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

GRef<WebKitWebContext> create_web_context(GtkShell& shell, bool automation) {
  // Without a data folder nothing of the pages is kept, as no label is.
  const auto data_folder = website_data_folder();
  GRef<WebKitWebsiteDataManager> data(
      data_folder ? webkit_website_data_manager_new("base-data-directory", data_folder->c_str(), "base-cache-directory",
                                                    website_cache_folder().c_str(), nullptr)
                  : webkit_website_data_manager_new_ephemeral());
  GRef<WebKitWebContext> web(webkit_web_context_new_with_website_data_manager(data.get()));
  // WebKit ignores this folder once the context has loaded something, so it is set before any view
  // exists.
  const std::string extensions = page_extensions_folder(shell.resource_dir());
  if (!extensions.empty()) webkit_web_context_set_web_extensions_directory(web.get(), extensions.c_str());

  // The null last argument is the destroy notifier: the context never frees the shell.
  webkit_web_context_register_uri_scheme(web.get(), kScheme, on_scheme_request, &shell, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web.get());
  // Pages of the scheme count as a secure origin, as HTTPS pages do, and the next call lets CORS
  // requests reach it.
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

  if (automation) enable_automation(web.get(), shell);
  return web;
}

}  // namespace vorpin::shell
