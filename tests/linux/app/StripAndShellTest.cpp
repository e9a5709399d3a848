// The strip's GTK widgets with real input, and the shell's ways in: the
// About box, the open dialog with its filter, the media keys.
#include <gtk/gtk.h>

#include <cmath>
#include <string>
#include <vector>

#include "GtkFixture.h"

namespace lumivo {
namespace {

using gtktest::Box;
using gtktest::MessageCatcher;
using gtktest::PumpUntil;
using gtktest::ScreenBoxOf;

class StripAndShellTest : public PlayFormTest {
 protected:
  const PlayerReport& Report() { return PlayerSlaveChannel.Report(); }
  // A click of the left button at x, y on the screen, as the X server's test extension makes it.
  static bool ClickAt(int x, int y) {
    return system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()) == 0;
  }
  void PlayClock() {
    TPlayFormTestAccess::Open(Form(), gtktest::Media("flv1_clock_tone_80x60.flv"));
    ASSERT_TRUE(PlayerProcess);
    ASSERT_TRUE(PumpUntil([&] { return Report().lengthKnown && Report().positionKnown && Report().position > 0.5; }));
  }
};

TEST_F(StripAndShellTest, TheBarAndTimeFollowThePlayerAndAClickSeeksThere) {
  PlayClock();
  EXPECT_TRUE(Form().SeekBar.Enabled());
  // The time shows what the player said, against the clip's length.
  auto timeText = [&] { return Form().TimeLabel.Text(); };
  auto endsWithLength = [&] {
    const std::wstring text = timeText();
    return text.size() > 7 && text.compare(text.size() - 7, 7, L" / 0:55") == 0 && text != L"0:00 / 0:55";
  };
  const bool shown = PumpUntil(endsWithLength);
  const std::wstring text = timeText();
  EXPECT_TRUE(shown) << std::string(text.begin(), text.end());

  // A click three quarters along the bar goes there, once the button is up.
  const Box bar = ScreenBoxOf(Form().SeekBar.Handle());
  ASSERT_TRUE(ClickAt(bar.x + bar.width * 3 / 4, bar.y + bar.height / 2));
  const double target = 0.75 * Report().length;
  // The trough is a little narrower than the widget, and seeks land on keyframes.
  EXPECT_TRUE(PumpUntil([&] { return Report().positionKnown && std::fabs(Report().position - target) < 4; }))
      << "at " << Report().position << ", aimed at " << target;
  EXPECT_TRUE(PumpUntil([&] { return std::fabs(Form().SeekBar.Position() / 10.0 - Report().position) < 1; }));
}

// Playing moves the position a little at each answer: the value stays
// exact for the window and for readers, while the thumb is drawn again only
// once it has moved a couple of pixels.
TEST_F(StripAndShellTest, TheSeekBarIsExactWhileItsThumbIsDrawnLess) {
  tk::TrackBar& bar = Form().SeekBar;
  bar.SetEnabled(true);
  bar.SetRange(0, 550);
  ASSERT_TRUE(PumpUntil([&] {
    GdkRectangle trough{};
    gtk_range_get_range_rect(GTK_RANGE(bar.Handle()), &trough);
    return trough.width > 100;
  }));
  GdkRectangle trough{};
  gtk_range_get_range_rect(GTK_RANGE(bar.Handle()), &trough);
  const double pixelsPerPosition = trough.width / 550.0;
  AtkObject* accessible = gtk_widget_get_accessible(bar.Handle());
  ASSERT_TRUE(ATK_IS_VALUE(accessible));
  int drawn = 0;
  double shown = gtk_range_get_value(GTK_RANGE(bar.Handle()));
  for (int position = 1; position <= 550; ++position) {
    bar.SetPosition(position);
    ASSERT_EQ(bar.Position(), position);
    gdouble spoken = -1;
    atk_value_get_value_and_text(ATK_VALUE(accessible), &spoken, nullptr);
    ASSERT_DOUBLE_EQ(spoken, position / 10.0) << "readers get the exact second";
    const double now = gtk_range_get_value(GTK_RANGE(bar.Handle()));
    if (now != shown) ++drawn;
    shown = now;
    ASSERT_LT((position - now) * pixelsPerPosition, 3.0) << "the thumb lags by more than two pixels at " << position;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 550 * 2 / 3) << "the thumb was drawn again at nearly every step";
  // A step back and a jump are drawn at once.
  bar.SetPosition(100);
  EXPECT_EQ(gtk_range_get_value(GTK_RANGE(bar.Handle())), 100);
}

TEST_F(StripAndShellTest, UpAndDownStepTheVolumeAndMuteReadsBack) {
  PlayClock();
  ASSERT_TRUE(PumpUntil([&] { return Report().volumeKnown || Report().audio == AudioState::kAbsent; }));
  ASSERT_EQ(Report().audio, AudioState::kPresent) << "the player has no audio output";
  const int before = Form().VolumeBar.Position();
  ASSERT_TRUE(gtktest::TypeKey(before <= 90 ? "Up" : "Down"));
  const int want = before <= 90 ? before + 5 : before - 5;
  EXPECT_TRUE(PumpUntil([&] { return Report().volumeKnown && std::lround(Report().volume) == want; }))
      << "player at " << Report().volume << ", wanted " << want;
  EXPECT_EQ(Form().VolumeBar.Position(), want);
  ASSERT_TRUE(gtktest::TypeKey("m"));
  EXPECT_TRUE(PumpUntil([&] { return Report().muteKnown && Report().muted; }));
  EXPECT_TRUE(PumpUntil([&] { return Form().MuteButton.Checked(); }))
      << "audio " << static_cast<int>(Report().audio) << " enabled " << Form().MuteButton.Enabled();
}

TEST_F(StripAndShellTest, TheMediaKeysPauseAndStop) {
  PlayClock();
  ASSERT_TRUE(gtktest::TypeKey("XF86AudioPlay"));
  EXPECT_TRUE(PumpUntil([&] { return Report().pauseKnown && Report().paused; }));
  ASSERT_TRUE(gtktest::TypeKey("XF86AudioPlay"));
  EXPECT_TRUE(PumpUntil([&] { return Report().pauseKnown && !Report().paused; }));
  ASSERT_TRUE(gtktest::TypeKey("XF86AudioStop"));
  EXPECT_TRUE(PumpUntil([] { return !PlayerProcess; }));
  EXPECT_TRUE(gtktest::ChildrenNamed("mplayer").empty());
}

// A menu item's text as drawn: its access key's underline mark left out.
std::string ShownText(GtkWidget* item) {
  GtkWidget* label = item ? gtk_bin_get_child(GTK_BIN(item)) : nullptr;
  const gchar* text = label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : nullptr;
  return text ? text : "?";
}

// The Play/Pause item's label as the menu shows it.
std::string ShownPauseItem(TPlayForm& form) {
  GList* tops = gtk_container_get_children(GTK_CONTAINER(form.MainMenu.Handle()));
  GtkWidget* play = static_cast<GtkWidget*>(g_list_nth_data(tops, 1));
  g_list_free(tops);
  GtkWidget* popup = play ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(play)) : nullptr;
  if (!popup) return "?";
  GList* items = gtk_container_get_children(GTK_CONTAINER(popup));
  GtkWidget* item = static_cast<GtkWidget*>(g_list_nth_data(items, 0));
  g_list_free(items);
  return ShownText(item);
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// One state shown everywhere: after F, a click on the video and Escape, and
// through P, S and another open, the menu item and the button say what the
// player said.
TEST_F(StripAndShellTest, TheMenuAndTheButtonAgreeThroughFullScreenAClickAndEscape) {
  auto agree = [&](bool paused, const char* when) {
    SCOPED_TRACE(when);
    const char* caption = paused ? "Play" : "Pause";
    EXPECT_TRUE(PumpUntil([&] { return Report().pauseKnown && Report().paused == paused; })) << "the player's word";
    EXPECT_TRUE(PumpUntil([&] {
      return ShownPauseItem(Form()) == caption && Narrow(Form().PlayButton.Caption()) == caption;
    })) << "menu " << ShownPauseItem(Form()) << ", button " << Narrow(Form().PlayButton.Caption());
  };
  PlayClock();
  agree(false, "playing");
  ASSERT_TRUE(gtktest::TypeKey("f"));
  ASSERT_TRUE(PumpUntil([&] { return Form().FullscreenMenuItem.Checked(); }));
  const Box video = ScreenBoxOf(Form().VideoArea.Handle());
  ASSERT_TRUE(PumpUntil([&] {
    const Box now = ScreenBoxOf(Form().VideoArea.Handle());
    return now.width > video.width || now.height > video.height || now.x != video.x;
  })) << "the video area never grew";
  const Box full = ScreenBoxOf(Form().VideoArea.Handle());
  ASSERT_TRUE(ClickAt(full.x + full.width / 2, full.y + full.height / 2));
  // Whatever the click made of it, the player's answers after it decide.
  // Answered in order: a round asked after the click speaks of it.
  ASSERT_TRUE(gtktest::AnsweredAfterNow());
  agree(Report().paused, "a click on the video in full screen");
  ASSERT_TRUE(gtktest::TypeKey("Escape"));
  ASSERT_TRUE(PumpUntil([&] { return !Form().FullscreenMenuItem.Checked(); }));
  const bool paused = Report().paused;
  agree(paused, "after Escape");
  ASSERT_TRUE(gtktest::TypeKey("p"));
  agree(!paused, "P after Escape");
  ASSERT_TRUE(gtktest::TypeKey("s"));
  ASSERT_TRUE(PumpUntil([] { return !PlayerProcess; }));
  EXPECT_EQ(ShownPauseItem(Form()), "Play");
  EXPECT_EQ(Narrow(Form().PlayButton.Caption()), "Play");
  PlayClock();
  agree(false, "another open");
}

TEST_F(StripAndShellTest, AboutShowsTheProductAndItsAddress) {
  MessageCatcher boxes;
  Form().AboutMenuItem.Click();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  // The version the build was configured with.
  EXPECT_EQ(boxes.Texts()[0], "Lumivo " LUMIVO_PROJECT_VERSION "\nFreeware License\nhttps://lumivo.example.org/");
  EXPECT_EQ(boxes.Titles()[0], "About");
}

TEST_F(StripAndShellTest, ExitShowsCtrlQAsGnomeProgramsDo) {
  EXPECT_EQ(Form().ExitMenuItem.ShortCut(), 0x4051);
  // The label beside the item, as GTK draws it.
  GtkWidget* item = nullptr;
  GList* windows = gtk_window_list_toplevels();
  std::vector<GtkWidget*> todo;
  for (GList* at = windows; at; at = at->next) todo.push_back(GTK_WIDGET(at->data));
  g_list_free(windows);
  while (!todo.empty() && !item) {
    GtkWidget* widget = todo.back();
    todo.pop_back();
    if (GTK_IS_MENU_ITEM(widget)) {
      if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(widget))) todo.push_back(sub);
      if (ShownText(widget) == "Exit") item = widget;
    }
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* at = children; at; at = at->next) todo.push_back(GTK_WIDGET(at->data));
      g_list_free(children);
    }
  }
  ASSERT_NE(item, nullptr) << "no Exit item";
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  ASSERT_TRUE(GTK_IS_ACCEL_LABEL(label));
  guint key = 0;
  GdkModifierType mods = static_cast<GdkModifierType>(0);
  gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &mods);
  EXPECT_TRUE(key == GDK_KEY_q || key == GDK_KEY_Q) << key;
  EXPECT_EQ(mods, GDK_CONTROL_MASK);
  // Alt, F, X picks it too.
  EXPECT_EQ(gtk_label_get_mnemonic_keyval(GTK_LABEL(label)), static_cast<guint>(GDK_KEY_x));
}

// The open dialog, answered as a user would: the filter checked, a file
// chosen, then Open once the dialog shows it chosen (it selects a name only
// after reading the name's folder, and refuses Open with nothing selected).
struct ChooserAnswer {
  std::string file;
  std::vector<std::string> filters;
  bool named = false;
  bool answered = false;
  static gboolean Look(gpointer self) {
    auto* answer = static_cast<ChooserAnswer*>(self);
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at; at = at->next) {
      if (!GTK_IS_FILE_CHOOSER_DIALOG(at->data) || !gtk_widget_get_mapped(GTK_WIDGET(at->data))) continue;
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(at->data);
      if (!answer->named) {
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        for (GSList* f = filters; f; f = f->next) answer->filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
        g_slist_free(filters);
        gtk_file_chooser_set_filename(chooser, answer->file.c_str());
        answer->named = true;
        continue;
      }
      gchar* chosen = gtk_file_chooser_get_filename(chooser);
      if (chosen && answer->file == chosen) {
        gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_ACCEPT);
        answer->answered = true;
      }
      g_free(chosen);
    }
    g_list_free(windows);
    return answer->answered ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }
};

TEST_F(StripAndShellTest, TheOpenDialogOffersFlashVideoAndOpensTheChoice) {
  ChooserAnswer answer;
  answer.file = std::string(LUMIVO_MEDIA_DIR) + "/flv1_320x240.flv";
  const guint look = g_timeout_add(20, &ChooserAnswer::Look, &answer);
  // Ctrl+O, typed.
  ASSERT_TRUE(gtktest::TypeKey("ctrl+o"));
  const bool answered = PumpUntil([&] { return answer.answered; });
  if (!answered) g_source_remove(look);
  ASSERT_TRUE(answered) << "no open dialog";
  EXPECT_EQ(answer.filters, std::vector<std::string>{"Flash Video File (*.f4v,*.flv)"});
  ASSERT_TRUE(PumpUntil([] { return static_cast<bool>(PlayerProcess); }));
  EXPECT_EQ(Form().VideoWidth(), 320);
  EXPECT_EQ(Form().CurrentFile(), gtktest::Media("flv1_320x240.flv"));
}

}  // namespace
}  // namespace lumivo
