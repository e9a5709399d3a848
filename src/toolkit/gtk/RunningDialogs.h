// The modal dialogs that run their own loop right now (toolkit-internal).
#pragma once
#include <gtk/gtk.h>

namespace tk {

// Runs the dialog modally, as gtk_dialog_run does; once the application is
// ending it shows nothing and gives GTK_RESPONSE_NONE.
gint RunDialog(GtkDialog* dialog);

// Ends every dialog that runs, innermost first, as their close button would:
// their loops return and the code that opened them goes on to its end.
void EndRunningDialogs();

}  // namespace tk
