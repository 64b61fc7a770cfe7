// The save dialog on GTK: a native file chooser that asks before it
// overwrites, may create folders and is modal over its window.
#include <memory>

#include "shell/internal.h"

namespace vorpin::shell {

namespace {

// One open dialog and whom it answers.
struct OpenDialog {
  GRef<GtkFileChooserNative> dialog;
  SaveDialogDone done;
};

// The user picked a path or cancelled: answer, release the dialog.
void on_save_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<OpenDialog> open(static_cast<OpenDialog*>(data));
  std::optional<std::string> picked;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* filename = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
    if (filename != nullptr) picked = std::string(filename);
  }
  open->done(std::move(picked));
}

}  // namespace

void run_save_dialog(GtkWindow* parent, const SaveDialogRequest& request, SaveDialogDone done) {
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(request.title.c_str(), parent,
                                                             GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_create_folders(chooser, TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

  if (request.folder) gtk_file_chooser_set_current_folder(chooser, request.folder->c_str());
  if (request.name) gtk_file_chooser_set_current_name(chooser, request.name->c_str());
  for (const SaveDialogRequest::Filter& f : request.filters) {
    GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const std::string& pattern : f.patterns) gtk_file_filter_add_pattern(filter, pattern.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }

  auto* open = new OpenDialog{GRef<GtkFileChooserNative>(dialog), std::move(done)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_save_response), open);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace vorpin::shell
