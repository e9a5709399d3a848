/*
 * Runs modal GTK dialogs, a file chooser and a message box, so that the application can still shut
 * down while they are up. Both build their widget, hand it to RunDialog and destroy it themselves
 * afterwards, whatever the response. RunDialog keeps a shared stack of the dialogs whose nested
 * loops are running, and EndRunningDialogs answers those as if their windows had been closed. At
 * shutdown the application must be marked terminated before EndRunningDialogs is called, or
 * another dialog could still start.
 */
#include "Dialogs.h"

#include <gtk/gtk.h>

#include <vector>

#include "Application.h"
#include "FileNameBytes.h"
#include "Form.h"
#include "FormParts.h"
#include "RunningDialogs.h"

namespace tk {

namespace {

std::vector<GtkDialog*>& Running() {
  static std::vector<GtkDialog*> dialogs;
  return dialogs;
}

// Falls back to the main form's window when no toplevel is active, and returns null when that has
// no handle either, which leaves the dialog without a parent.
GtkWindow* ActiveOwner() {
  GList* windows = gtk_window_list_toplevels();
  GtkWindow* active = nullptr;
  for (GList* at = windows; at && !active; at = at->next) {
    if (gtk_window_is_active(GTK_WINDOW(at->data))) active = GTK_WINDOW(at->data);
  }
  g_list_free(windows);
  if (!active && TheApplication().MainForm() && TheApplication().MainForm()->Handle()) {
    active = GTK_WINDOW(TheApplication().MainForm()->Handle());
  }
  return active;
}

// "*.flv" matched whatever the case of its letters.
std::string AnyCasePattern(const std::string& pattern) {
  // "*.flv" becomes "*.[fF][lL][vV]"; digits, punctuation and non-ASCII bytes pass through
  // unchanged.
  std::string out;
  for (const char c : pattern) {
    if (g_ascii_isalpha(c)) {
      out += '[';
      out += g_ascii_tolower(c);
      out += g_ascii_toupper(c);
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps empty parts, so N separators give N + 1 parts: "a||b" split at '|' gives "a", "" and "b".
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

void AddFilters(GtkFileChooser* chooser, const std::wstring& filter) {
  if (filter.empty()) return;
  const std::vector<std::wstring> parts = Split(filter, L'|');
  // Parts pair up as name and patterns: "Video|*.flv;*.mp4|All|*" adds two filters, the first with
  // two patterns. A last name without patterns is dropped.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    GtkFileFilter* one = gtk_file_filter_new();
    gtk_file_filter_set_name(one, GtkText(parts[i]).c_str());
    for (const std::wstring& pattern : Split(parts[i + 1], L';')) {
      if (!pattern.empty()) gtk_file_filter_add_pattern(one, AnyCasePattern(GtkText(pattern)).c_str());
    }
    gtk_file_chooser_add_filter(chooser, one);
  }
}

}  // namespace

gint RunDialog(GtkDialog* dialog) {
  // Not an accept, so OpenDialog::Execute treats it like a cancel.
  if (TheApplication().Terminated()) return GTK_RESPONSE_NONE;
  Running().push_back(dialog);
  const gint response = gtk_dialog_run(dialog);
  // Nested loops return innermost first, so the last entry is this call's dialog.
  Running().pop_back();
  return response;
}

void EndRunningDialogs() {
  // A copy: each response may end its loop only once we have returned.
  const std::vector<GtkDialog*> dialogs = Running();
  // Newest first, because an outer loop cannot return before the one nested in it.
  for (auto at = dialogs.rbegin(); at != dialogs.rend(); ++at) gtk_dialog_response(*at, GTK_RESPONSE_DELETE_EVENT);
}

bool OpenDialog::Execute(NativeWindow owner) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Open", owner ? GTK_WINDOW(owner) : ActiveOwner(),
                                                  GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                  "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  AddFilters(chooser, Filter);
  // A preset file name wins over the starting folder, which is used only without one.
  if (!FileName.empty()) {
    gtk_file_chooser_set_filename(chooser, lumivo::FileNameToBytes(FileName).c_str());
  } else if (!InitialDir.empty()) {
    gtk_file_chooser_set_current_folder(chooser, lumivo::FileNameToBytes(InitialDir).c_str());
  }
  bool chosen = false;
  if (RunDialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // The name's own bytes: any name the system allows opens.
    if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
      FileName = lumivo::FileNameFromBytes(name);
      g_free(name);
      // A folder or FIFO chosen is the open's to refuse, with its message.
      chosen = !FileMustExist || g_file_test(lumivo::FileNameToBytes(FileName).c_str(), G_FILE_TEST_EXISTS);
    }
  }
  gtk_widget_destroy(dialog);
  return chosen;
}

void ShowMessageBox(NativeWindow owner, const std::wstring& text, const std::wstring& caption, MessageIcon icon) {
  // The text goes through "%s" because GTK takes a printf format here: a percent sign in a message
  // must not be read as a conversion.
  GtkWidget* box = gtk_message_dialog_new(owner ? GTK_WINDOW(owner) : ActiveOwner(), GTK_DIALOG_MODAL,
                                          icon == MessageIcon::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                                          GTK_BUTTONS_OK, "%s", GtkText(text).c_str());
  gtk_window_set_title(GTK_WINDOW(box), GtkText(caption).c_str());
  // Readers announce the alert by its caption and its text, not by GTK's
  // "Information" or "Error".
  if (AtkObject* accessible = gtk_widget_get_accessible(box)) {
    atk_object_set_name(accessible, GtkText(caption).c_str());
    atk_object_set_description(accessible, GtkText(text).c_str());
  }
  RunDialog(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

void ShowErrorDialog(const std::wstring& text) {
  ShowMessageBox(nullptr, text, TheApplication().Title(), MessageIcon::Error);
}

}  // namespace tk
