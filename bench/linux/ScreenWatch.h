// What the X server shows, watched from outside the programs measured: the
// top-level windows they map and the colour of a pixel on the screen, read
// from the root window as a viewer would see it.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

struct _XDisplay;

namespace bench {

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// A window's place on the screen.
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class ScreenWatch {
 public:
  ScreenWatch() = default;
  ~ScreenWatch();
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  // Connects to $DISPLAY and listens for top-level windows being mapped;
  // reads the empty screen's colour, which nothing of ours covers yet.
  bool Open();
  const Rgb& EmptyScreen() const { return empty_; }
  // Drops the news of earlier runs: called before each program starts.
  void Forget();
  // The first top-level window mapped by the process (its _NET_WM_PID); 0
  // when none came before deadline (NowMs()).
  unsigned long WaitForMap(pid_t pid, double deadlineMs);
  // False once the window is gone.
  bool BoxOf(unsigned long window, Box& box);
  bool PixelAt(int x, int y, Rgb& rgb);
  // The window's title (_NET_WM_NAME); false once the window is gone.
  bool TitleOf(unsigned long window, std::string& title);
  // A fingerprint of every pixel in the box: it changes when any does.
  bool RegionPrint(const Box& box, unsigned long long& print);
  // The window given the input focus and the key (an X keysym name, "p")
  // pressed and released through the X server's test extension.
  bool PressKey(unsigned long window, const char* keysym);
  // Reads, every pollMs, the pixel that spot picks in the window's current
  // box until seen says yes. The NowMs() of that reading, or -1 when the
  // deadline came or the window went first. `last` gets the final reading.
  double WaitForPixel(unsigned long window, const std::function<void(const Box&, int&, int&)>& spot,
                      const std::function<bool(const Rgb&)>& seen, double deadlineMs, double pollMs,
                      Rgb* last = nullptr);

 private:
  _XDisplay* display_ = nullptr;
  unsigned long root_ = 0;
  unsigned long pidAtom_ = 0;
  Rgb empty_;
};

}  // namespace bench
