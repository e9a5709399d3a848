/*
 * Finds the first video track with a usable size by walking nested boxes: moov, then each trak,
 * then its tkhd and mdia. ReadBox validates one header and clips the box to its parent, and
 * WalkBoxes steps through siblings on top of it. FindBox and the readers build on those two, so
 * they can rely on body <= end. Results gather in a local MediaInfo and reach the caller only on
 * success.
 */
#include <algorithm>
#include <cctype>

#include "MediaInfo.h"

namespace standin {

namespace {

constexpr uint32_t FourCc(const char (&t)[5]) {
  return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
         (uint32_t(uint8_t(t[2])) << 8) | uint8_t(t[3]);
}

// Far more boxes than any parent of a real file holds; ends a walk of junk.
constexpr int kMaxBoxes = 100000;

struct Box {
  uint32_t type = 0;
  uint64_t body = 0;  // first byte after the header
  uint64_t end = 0;
};

bool PrintableType(const uint8_t* t) {
  return std::all_of(t, t + 4, [](uint8_t c) { return c >= 32 && c < 127; });
}

// On success pos < box.body <= box.end <= limit, which is what lets WalkBoxes advance. On failure
// box may be partly filled.
bool ReadBox(MediaSource& source, uint64_t pos, uint64_t limit, Box& box) {
  uint8_t head[16];
  if (!RangeInside(pos, 8, limit) || !source.ReadAt(pos, head, 8) || !PrintableType(head + 4)) return false;
  uint64_t size = Be32(head);
  box.type = Be32(head + 4);
  box.body = pos + 8;
  // Size 1 means that the real size is in the 8 bytes after the type, making the header 16 bytes
  // long.
  if (size == 1) {
    if (!RangeInside(pos, 16, limit) || !source.ReadAt(pos + 8, head + 8, 8)) return false;
    size = Be64(head + 8);
    box.body = pos + 16;
  } else if (size == 0) {
    size = limit - pos;  // runs to the end of its parent
  }
  // A size smaller than its own header would put the end before the body and stall or reverse the
  // walk.
  if (size < box.body - pos) return false;
  // A box cut off by the end of a truncated file ends with its parent.
  box.end = size > limit - pos ? limit : pos + size;
  return true;
}

// Calls visit for each child box until it returns false or the boxes end.
template <typename Visit>
void WalkBoxes(MediaSource& source, uint64_t begin, uint64_t end, Visit visit) {
  uint64_t pos = begin;
  for (int n = 0; n < kMaxBoxes && pos < end; ++n) {
    Box box;
    if (!ReadBox(source, pos, end, box) || !visit(box)) return;
    pos = box.end;
  }
}

// Looks at direct children only and takes the first match; found is untouched when there is none.
bool FindBox(MediaSource& source, const Box& parent, uint32_t type, Box& found) {
  bool seen = false;
  WalkBoxes(source, parent.body, parent.end, [&](const Box& box) {
    if (box.type != type) return true;
    found = box;
    seen = true;
    return false;
  });
  return seen;
}

// Reads up to count bytes of a box body; gives how many were there.
size_t ReadBody(MediaSource& source, const Box& box, uint8_t* out, size_t count) {
  const uint64_t available = box.end - box.body;
  // ReadAt is all or nothing, so the count is cut to what the box holds first. A failed read also
  // gives 0.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(available, count));
  return source.ReadAt(box.body, out, n) ? n : 0;
}

// Rounds 16.16 fixed point to the nearest integer: 0x01E08000 (480.5) gives 481. The 64-bit sum
// keeps values near the top from wrapping to 0.
uint32_t Fixed16ToInt(uint32_t value) { return static_cast<uint32_t>((uint64_t(value) + 0x8000) >> 16); }

struct Track {
  uint32_t handler = 0;
  uint32_t width = 0, height = 0;              // tkhd
  uint32_t entryWidth = 0, entryHeight = 0;    // visual sample entry
  uint32_t entryType = 0;
};

void ReadTrackHeader(MediaSource& source, const Box& tkhd, Track& track) {
  uint8_t b[96];
  const size_t n = ReadBody(source, tkhd, b, sizeof b);
  if (n < 1) return;
  // Version 1 has 64-bit times and duration, three fields 4 bytes longer each, so the size moves
  // from 76 to 88. A short box leaves width and height 0.
  const size_t at = b[0] == 1 ? 88 : 76;
  if (n < at + 8) return;
  track.width = Fixed16ToInt(Be32(b + at));
  track.height = Fixed16ToInt(Be32(b + at + 4));
}

void ReadSampleEntry(MediaSource& source, const Box& stsd, Track& track) {
  uint8_t b[8 + 36];  // version, entry count, then the first entry
  const size_t n = ReadBody(source, stsd, b, sizeof b);
  // The first entry starts at 8 with its own size field, so its type is at 12. It is kept even
  // when the entry is too short for a size.
  if (n >= 16) track.entryType = Be32(b + 12);
  if (n >= 8 + 36) {
    track.entryWidth = Be16(b + 8 + 32);
    track.entryHeight = Be16(b + 8 + 34);
  }
}

void ReadMedia(MediaSource& source, const Box& mdia, Track& track) {
  Box hdlr, minf, stbl, stsd;
  uint8_t b[12];
  // The handler type follows 4 bytes of version and flags and 4 more bytes. Without it the handler
  // stays 0 and ReadMovie passes over the track.
  if (FindBox(source, mdia, FourCc("hdlr"), hdlr) && ReadBody(source, hdlr, b, sizeof b) == sizeof b) {
    track.handler = Be32(b + 8);
  }
  if (FindBox(source, mdia, FourCc("minf"), minf) && FindBox(source, minf, FourCc("stbl"), stbl) &&
      FindBox(source, stbl, FourCc("stsd"), stsd)) {
    ReadSampleEntry(source, stsd, track);
  }
}

// Duration divided by time scale: 12500 at scale 1000 is 12.5 seconds. A zero scale, short box or
// unknown version gives -1, meaning not known.
double MovieSeconds(MediaSource& source, const Box& moov) {
  Box mvhd;
  uint8_t b[32];
  if (!FindBox(source, moov, FourCc("mvhd"), mvhd)) return -1;
  const size_t n = ReadBody(source, mvhd, b, sizeof b);
  if (n >= 32 && b[0] == 1) {
    const uint32_t scale = Be32(b + 20);
    return scale ? double(Be64(b + 24)) / scale : -1;
  }
  if (n >= 20 && b[0] == 0) {
    const uint32_t scale = Be32(b + 12);
    return scale ? double(Be32(b + 16)) / scale : -1;
  }
  return -1;
}

std::string FormatName(uint32_t type) {
  if (type == FourCc("avc1") || type == FourCc("avc3")) return "H264";
  std::string name;
  // Takes the bytes from the highest down, so "mp4v" becomes "MP4V". Type 0, no entry read, gives
  // an empty name.
  for (int shift = 24; shift >= 0 && type != 0; shift -= 8) {
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(type >> shift)));
  }
  return name;
}

bool ReadMovie(MediaSource& source, const Box& moov, MediaInfo& info) {
  bool found = false;
  WalkBoxes(source, moov.body, moov.end, [&](const Box& trak) {
    if (trak.type != FourCc("trak")) return true;
    Track track;
    Box part;
    if (FindBox(source, trak, FourCc("tkhd"), part)) ReadTrackHeader(source, part, track);
    if (FindBox(source, trak, FourCc("mdia"), part)) ReadMedia(source, part, track);
    // True moves on to the next track, so sound tracks ahead of the video do no harm.
    if (track.handler != FourCc("vide")) return true;
    // tkhd is the display size; a writer that left it 0 still has the entry's.
    if (PlausibleSize(track.width, track.height)) {
      info.width = static_cast<int32_t>(track.width);
      info.height = static_cast<int32_t>(track.height);
    } else if (PlausibleSize(track.entryWidth, track.entryHeight)) {
      info.width = static_cast<int32_t>(track.entryWidth);
      info.height = static_cast<int32_t>(track.entryHeight);
    } else {
      return true;
    }
    info.format = FormatName(track.entryType);
    found = true;
    return false;
  });
  // The duration is optional: a missing one does not undo a size already found.
  if (found) info.seconds = MovieSeconds(source, moov);
  return found;
}

}  // namespace

bool ReadMp4Info(MediaSource& source, MediaInfo& info) {
  bool found = false;
  MediaInfo result;
  // The whole file serves as the parent of the top-level boxes.
  Box file;
  file.body = 0;
  file.end = source.Size();
  WalkBoxes(source, file.body, file.end, [&](const Box& box) {
    if (box.type == FourCc("moov")) found = ReadMovie(source, box, result);
    // A moov without a usable video track does not end the search.
    return !found;
  });
  if (found) info = result;
  return found;
}

}  // namespace standin
