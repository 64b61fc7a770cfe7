// The page process's module: gives the application's page one function,
// `vorpinCollectGarbage()`, that asks the script engine for a full round of its
// collector. The engine starts full rounds by how much script memory grows;
// an open leaves most of its garbage in page nodes and pictures that weigh
// little to it, so opens alone piled up most of a megabyte each until something
// else made it collect. The page calls this once an open or a save is at rest.
//
// Built as a module of its own, which WebKit loads into each page process of
// the web context (see shell/page_extensions.cpp).
#include <JavaScriptCore/JavaScript.h>
#include <webkit2/webkit-web-extension.h>

namespace {

constexpr const char* kFunctionName = "vorpinCollectGarbage";

// Hastens the engine's next full round: it runs on the engine's own timer,
// beside the page, shortly after (a round in the middle of a script would
// stop that script for its whole length).
JSValueRef collect_garbage(JSContextRef context, JSObjectRef, JSObjectRef, size_t, const JSValueRef[], JSValueRef*) {
  JSGarbageCollect(context);
  return JSValueMakeUndefined(context);
}

// Each new window object of the page's main frame gets the function.
void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  // The only way to the engine's C interface, which alone can ask for a round.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  JSGlobalContextRef context = webkit_frame_get_javascript_context_for_script_world(frame, world);
  G_GNUC_END_IGNORE_DEPRECATIONS
  JSStringRef name = JSStringCreateWithUTF8CString(kFunctionName);
  JSObjectRef function = JSObjectMakeFunctionWithCallback(context, name, collect_garbage);
  JSObjectSetProperty(context, JSContextGetGlobalObject(context), name, function,
                      kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontDelete, nullptr);
  JSStringRelease(name);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                   nullptr);
}
