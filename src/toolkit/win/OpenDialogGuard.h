// A guard on the open dialog for a fault of Wine's own.
#pragma once

struct tagOFNW;

namespace tk {

// Under Wine, the dialog copies a typed name into buffers of MAX_PATH
// characters and dies on a longer one, taking our process with it. There
// the dialog gets a hook that refuses such a name with a message before the
// dialog reads it. Elsewhere nothing changes (the system's own dialog copes).
void GuardAgainstLongNames(tagOFNW& dialog);

}  // namespace tk
