/*
 * Watches the X screen from outside the programs measured: it waits for their windows to map,
 * reads pixels, and sends keys. Maps arrive as events on the root window, while pixels are polled.
 * Pixels are read from the root window, so they are what is on screen at that spot, whichever
 * window drew them. Open must succeed before the other methods are called, as they share its
 * connection and root window. Forget belongs before a program's start, so that WaitForMap sees
 * events from then on.
 */
#include "ScreenWatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>

#include "BenchFigures.h"

namespace bench {

namespace {

// A window that goes while we look at it is an answer, not a reason to exit.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The position of the mask's lowest set bit: 0xff00 gives 8. A zero mask gives 0, where the loop
// would otherwise never end.
int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Scales a channel of whatever width to 0..255. With mask 0xf800 the top value is 31, so a value
// of 16 becomes 16 * 255 / 31 = 131.
int Channel(unsigned long pixel, unsigned long mask) {
  const unsigned long value = (pixel & mask) >> Shift(mask);
  const unsigned long top = mask >> Shift(mask);
  return top ? static_cast<int>(value * 255 / top) : 0;
}

}  // namespace

ScreenWatch::~ScreenWatch() {
  if (display_) XCloseDisplay(display_);
}

bool ScreenWatch::Open() {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return false;
  // The programs we start must not inherit our connection.
  fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
  XSetErrorHandler(IgnoreError);
  root_ = DefaultRootWindow(display_);
  pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
  // Reports the mapping of the root's direct children, which is what WaitForMap reads.
  XSelectInput(display_, root_, SubstructureNotifyMask);
  XSync(display_, True);
  const Screen* screen = DefaultScreenOfDisplay(display_);
  // Taken before the benchmarks start a program; a screen that cannot be read makes Open fail
  // here.
  return PixelAt(screen->width / 2, screen->height / 2, empty_);
}

// The round trip brings in what the server has already sent, and True discards it. Called after a
// start, it could throw away the very map being waited for.
void ScreenWatch::Forget() { XSync(display_, True); }

unsigned long ScreenWatch::WaitForMap(pid_t pid, double deadlineMs) {
  while (NowMs() < deadlineMs) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      // Override-redirect windows are menus, tooltips and the like, not a program's main window.
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      Atom type = 0;
      int format = 0;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      const bool read = XGetWindowProperty(display_, event.xmap.window, pidAtom_, 0, 1, False, XA_CARDINAL, &type,
                                           &format, &count, &after, &data) == Success;
      // Xlib hands back format 32 items as longs, 8 bytes each on 64-bit Linux, hence the cast to
      // unsigned long. A window without the property is passed over.
      const bool ours = read && data && format == 32 && count == 1 &&
                        static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid;
      if (data) XFree(data);
      if (ours) return event.xmap.window;
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // Wakes as soon as the server sends something, and after 5 ms at the latest to check the
    // deadline again.
    poll(&connection, 1, 5);
  }
  return 0;
}

bool ScreenWatch::BoxOf(unsigned long window, Box& box) {
  Window rootOf = 0, child = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display_, window, &rootOf, &x, &y, &width, &height, &border, &depth)) return false;
  // XGetGeometry's position is relative to the parent window; this replaces x and y with the same
  // corner in root coordinates, as PixelAt and RegionPrint need.
  if (!XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child)) return false;
  box = Box{x, y, static_cast<int>(width), static_cast<int>(height)};
  return true;
}

bool ScreenWatch::TitleOf(unsigned long window, std::string& title) {
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so up to 16384 bytes are read. A window without the property
  // gives Success with null data, which counts as failure.
  if (XGetWindowProperty(display_, window, name, 0, 4096, False, utf8, &type, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return false;
  }
  title.assign(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return true;
}

bool ScreenWatch::PressKey(unsigned long window, const char* keysym) {
  const KeySym sym = XStringToKeysym(keysym);
  const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
  if (!code) return false;
  // A faked key goes to whichever window has the focus, so the focus must move first.
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  const bool sent = XTestFakeKeyEvent(display_, code, True, CurrentTime) && XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Returns once the server has handled the requests, not once the program has reacted. False
  // keeps queued events for WaitForMap.
  XSync(display_, False);
  return sent;
}

bool ScreenWatch::RegionPrint(const Box& box, unsigned long long& print) {
  if (box.width <= 0 || box.height <= 0) return false;
  // A box that reaches beyond the screen makes the server refuse the request, and the result is
  // null.
  XImage* image = XGetImage(display_, root_, box.left, box.top, static_cast<unsigned>(box.width),
                            static_cast<unsigned>(box.height), AllPlanes, ZPixmap);
  if (!image) return false;
  // FNV-1a over the pixels.
  unsigned long long hash = 1469598103934665603ull;
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      hash = (hash ^ XGetPixel(image, x, y)) * 1099511628211ull;
    }
  }
  XDestroyImage(image);
  // Prints are good for comparing two readings of the same box; the value says nothing of what
  // changed.
  print = hash;
  return true;
}

bool ScreenWatch::PixelAt(int x, int y, Rgb& rgb) {
  XImage* image = XGetImage(display_, root_, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  rgb = Rgb{Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask)};
  XDestroyImage(image);
  return true;
}

double ScreenWatch::WaitForPixel(unsigned long window, const std::function<void(const Box&, int&, int&)>& spot,
                                 const std::function<bool(const Rgb&)>& seen, double deadlineMs, double pollMs,
                                 Rgb* last) {
  Rgb rgb;
  double at = -1;
  while (NowMs() < deadlineMs) {
    Box box;
    int x = 0, y = 0;
    // The box is read anew on each round because the window may still move or grow. A window that
    // has gone ends the wait early with -1.
    if (!BoxOf(window, box)) break;
    spot(box, x, y);
    if (PixelAt(x, y, rgb) && seen(rgb)) {
      // Taken after the pixel was read, so it can trail the true change by about one poll interval
      // plus the reading.
      at = NowMs();
      break;
    }
    poll(nullptr, 0, static_cast<int>(pollMs));
  }
  // Filled on a timeout too, with the last pixel read, or a default Rgb if none was.
  if (last) *last = rgb;
  return at;
}

}  // namespace bench
