// Timing, figures and processes shared by the benchmarks. Message pumping
// and the stand-in's files come from the Wine tests' harness.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "BenchFigures.h"
#include "Pump.h"
#include "StandInFiles.h"

namespace bench {

using winetest::BinDir;
using winetest::PumpUntil;
using winetest::WriteScript;

// --only groups here: process, open, cpu, key, drain, real, history.

// How often a benchmark looks for what it waits for, while pumping messages.
inline constexpr uint32_t kPollMs = 1;

// A folder of our own under %TEMP%, emptied first, with its trailing backslash.
std::wstring ScratchDir();
bool CopyInto(const std::wstring& from, const std::wstring& to);
double FileSize(const std::wstring& path);

// The first window inside host, at any depth, that belongs to process pid.
HWND ChildWindowOf(HWND host, DWORD pid);
// A visible top-level window of the process and class (any class when null).
HWND FindWindowOf(DWORD pid, const wchar_t* className);

// Private bytes committed by a process (Wine reports them as PagefileUsage).
size_t PrivateBytesOf(HANDLE process);

// Runs commandLine hidden with its output and errors in an inheritable pipe,
// as the probe starts the player, and reads that pipe with plain blocking
// reads of readBytes to its end. Gives the milliseconds from the pipe's
// creation to the process's end (-1 when it did not start), how many bytes
// it wrote and, when asked, the bytes themselves.
double RunAndRead(const std::wstring& commandLine, size_t* bytesRead = nullptr, std::string* output = nullptr,
                  size_t readBytes = 65536);
// The same with reads of readBytes that keep what they read, one after the
// other in a buffer of keepBytes made once beforehand, never copied.
double RunAndKeep(const std::wstring& commandLine, size_t readBytes, size_t keepBytes, size_t* bytesRead);

}  // namespace bench
