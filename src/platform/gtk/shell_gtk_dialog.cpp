// The dialog module: the save dialog. A path the user picks joins the
// file-system scope before the page hears of it, so that the page may write
// it; a cancelled dialog answers null.
#include <memory>

#include "commands/json_args.h"
#include "platform/gtk/shell_gtk_internal.h"
#include "files/save_dialog_options.h"

namespace vorpin::shell {

namespace {

// One open dialog and the call it answers.
struct OpenDialog {
  GtkShell* shell;
  GtkFileChooserNative* dialog;  // owned
  ReplyFn reply;
  FsScope* scope;
};

// The user picked a path or cancelled: grant, answer, release the dialog.
void on_save_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<OpenDialog> open(static_cast<OpenDialog*>(data));
  std::string reply = "null";
  if (response == GTK_RESPONSE_ACCEPT) {
    char* picked = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
    if (picked != nullptr) {
      open->scope->allow_file(picked);
      reply = reply_text(ordered_json(std::string(picked)));
      g_free(picked);
    }
  }
  open->reply(true, reply);
  g_object_unref(open->dialog);
}

}  // namespace

bool GtkShell::dialog_module(ShellWindow& caller, std::string_view command, CommandCall& call) {
  if (command != "save") return false;
  auto options = read_save_dialog_options(call.body);
  if (!options) return refuse(call, options.error());
  const SaveDialogOptions& o = options.value();

  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      o.title ? o.title->c_str() : "Save File", caller.window, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_create_folders(chooser, TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

  const SaveDialogStart start = save_dialog_start(o.default_path);
  if (start.folder) gtk_file_chooser_set_current_folder(chooser, start.folder->c_str());
  if (start.name) gtk_file_chooser_set_current_name(chooser, start.name->c_str());
  for (const DialogFilter& f : o.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const std::string& ext : f.extensions) gtk_file_filter_add_pattern(filter, extension_pattern(ext).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }

  auto* open = new OpenDialog{this, dialog, call.reply, &fs_.scope};
  g_signal_connect(dialog, "response", G_CALLBACK(on_save_response), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  return true;
}

}  // namespace vorpin::shell
