// Telling a script from a media file by its first line.
#pragma once
#include <string>

#include "Script.h"

namespace standin {

enum class MediaKind { kUnreadable, kMedia, kScript, kBadScript };

// For kBadScript, error says which line is wrong.
MediaKind LoadMediaKind(const std::wstring& path, Script& script, std::string& error);

}  // namespace standin
