// A GtkScale whose accessible value carries a text of ours ("0:23 of 1:00")
// and counts in units of several positions (seconds of tenths), as screen
// readers should say it (toolkit-internal).
#pragma once
#include <gtk/gtk.h>

#include <string>

namespace tk {

GtkWidget* NewSpokenScale();
// The text screen readers read for the value; empty: the number alone.
void SetSpokenText(GtkWidget* scale, const std::string& text);
// Positions per unit of the accessible value (1 and up).
void SetSpokenUnit(GtkWidget* scale, int positions);

}  // namespace tk
