#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumivo {

int32_t RoundHalfEven(long double value) {
  constexpr long double kMin = std::numeric_limits<int32_t>::min();
  constexpr long double kMax = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  // Explicit ties-to-even, independent of the FPU rounding mode.
  long double whole = std::floor(value);
  const long double fraction = value - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0.0L)) whole += 1.0L;
  if (whole <= kMin) return std::numeric_limits<int32_t>::min();
  if (whole >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

FitChange AspectFit(int32_t videoWidth, int32_t videoHeight, int32_t clientWidth, int32_t clientHeight) {
  FitChange change;
  if (videoWidth <= 0 || videoHeight <= 0 || clientWidth <= 0 || clientHeight <= 0) return change;
  const long double videoRatio = static_cast<long double>(videoWidth) / videoHeight;
  const long double clientRatio = static_cast<long double>(clientWidth) / clientHeight;
  // The quotient is formed first and then multiplied; the order shows in the rounding.
  if (videoRatio > clientRatio) {
    change.side = FitSide::Width;
    change.value = RoundHalfEven(clientHeight * videoRatio);
  } else {
    const long double inverse = static_cast<long double>(videoHeight) / videoWidth;
    change.side = FitSide::Height;
    change.value = RoundHalfEven(clientWidth * inverse);
  }
  return change;
}

VideoClientSize SizeForVideo(int32_t videoWidth, int32_t videoHeight, int32_t clientWidth, int32_t clientHeight,
                             bool bordered) {
  VideoClientSize size{clientWidth, clientHeight, false};
  if (videoWidth > 0 && bordered && size.width != videoWidth) {
    size.width = videoWidth;
    size.changed = true;
  }
  if (videoHeight > 0 && bordered && size.height != videoHeight) {
    size.height = videoHeight;
    size.changed = true;
  }
  size.width = std::max<int32_t>(size.width, 640);
  size.height = std::max<int32_t>(size.height, 360);
  if (bordered) {
    const FitChange fit = AspectFit(videoWidth, videoHeight, size.width, size.height);
    if (fit.side == FitSide::Width) size.width = fit.value;
    if (fit.side == FitSide::Height) size.height = fit.value;
  }
  return size;
}

int32_t CentreOnFirstShow(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent) {
  return std::max(deskOrigin, deskOrigin + deskExtent / 2 - outerExtent / 2);
}

int32_t CentreForVideo(int32_t deskOrigin, int32_t deskExtent, int32_t outerExtent) {
  return deskOrigin + (deskExtent - outerExtent) / 2;
}

}  // namespace lumivo
