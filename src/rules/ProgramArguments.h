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

// What a start of the program was asked to do.
enum class StartAction {
  Run,      // the window, with `file` opened when not empty
  Help,     // the usage on standard output, exit 0
  Version,  // the version on standard output, exit 0
  BadUsage  // `option` is not ours: the usage on standard error, exit 2
};

struct StartRequest {
  StartAction action = StartAction::Run;
  std::wstring file;
  std::wstring option;
};

inline constexpr int kExitBadUsage = 2;

// The arguments after the program name. Before "--", a word that starts with
// a dash (a lone "-" excepted) is an option, and the first option decides:
// "--help" or "-h", "--version", anything else is bad usage. After "--"
// every word is a name. The first name is the file; further names are
// ignored, as a shell's "Open with" may pass more than one.
StartRequest ParseProgramArguments(const std::vector<std::wstring>& arguments);

// The usage text, each line ended by a line feed; `program` as it was started.
std::wstring UsageText(const std::wstring& program);

}  // namespace lumivo
