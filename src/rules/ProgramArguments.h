// The words of our own command line, split as Windows programs split theirs.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lumivo {

// The program name first, then each argument, as the system's
// CommandLineToArgvW gives them. The program name ends at the next quote when
// it starts with one, else at the first space or tab. Blanks part the
// arguments outside quotes; 2n backslashes and a quote give n backslashes and
// a quote that opens or closes quoting, 2n+1 backslashes and a quote give n
// backslashes and a literal quote; a run of quotes counts on from the quoting
// (1 inside, 0 outside), each count of 3 giving a literal quote and starting
// again from 0, and a count left at 2 closes the quoting; other backslashes
// are kept.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// The first argument after the program name; empty when there is none.
std::wstring FirstArgument(std::wstring_view commandLine);

}  // namespace lumivo
