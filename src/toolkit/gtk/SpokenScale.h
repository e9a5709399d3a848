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
// The exact position while the drawn thumb lags it by less than a redraw's
// worth; readers get it as the value. Forgotten by ForgetExactPosition.
void SetExactPosition(GtkWidget* scale, int position);
void ForgetExactPosition(GtkWidget* scale);
// The exact position if one is held.
bool ExactPosition(GtkWidget* scale, int& position);

}  // namespace tk
