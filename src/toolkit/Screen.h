// The desktop (virtual screen spanning all monitors) and the application cursor.
#pragma once

namespace tk {

enum class Cursor { Default = 0, HourGlass = -11 };

class Screen {
 public:
  int DesktopLeft() const;
  int DesktopTop() const;
  int DesktopWidth() const;
  int DesktopHeight() const;

  Cursor GetCursor() const { return cursor_; }
  // Application-wide: shown over every window of ours until set back.
  void SetCursor(Cursor cursor);

 private:
  Cursor cursor_ = Cursor::Default;
};

Screen& TheScreen();

}  // namespace tk
