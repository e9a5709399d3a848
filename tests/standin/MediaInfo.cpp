/*
 * Chooses the reader by the first three bytes; files too short for them go to ReadMp4Info, and
 * info changes only on success.
 */
#include "MediaInfo.h"

namespace standin {

bool ReadMediaInfo(MediaSource& source, MediaInfo& info) {
  uint8_t head[3];
  MediaInfo found;
  bool ok = false;
  if (source.ReadAt(0, head, sizeof head) && head[0] == 'F' && head[1] == 'L' && head[2] == 'V') {
    ok = ReadFlvInfo(source, found);
  } else {
    ok = ReadMp4Info(source, found);
  }
  if (ok) info = found;
  return ok;
}

}  // namespace standin
