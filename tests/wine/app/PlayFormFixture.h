// A real main window for each test, shown on the test thread.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Application.h"
#include "PlayForms.h"
#include "PlayerState.h"
#include "WindowRects.h"

namespace lumivo {

// Reaches what the window keeps to itself.
class TPlayFormTestAccess {
 public:
  static void Open(TPlayForm& f, const std::wstring& name) { f.OpenMediaFile(name); }
  static bool Probe(TPlayForm& f, const std::wstring& name) { return f.ProbeMediaFile(name); }
  static bool CheckPlayer(TPlayForm& f) { return f.CheckPlayerInstalled(); }
  static void Stop(TPlayForm& f) { f.StopPlayback(); }
  static void SetVideo(TPlayForm& f, const std::wstring& file, int32_t w, int32_t h) {
    f.FCurrentFile = file;
    f.FVideoWidth = w;
    f.FVideoHeight = h;
  }
  static void SetVideoSize(TPlayForm& f, int32_t w, int32_t h) {
    f.FVideoWidth = w;
    f.FVideoHeight = h;
  }
  static tk::Color IdleColor(const TPlayForm& f) { return f.FIdleColor; }
  // The volume and mute the user set are forgotten, as at a new start.
  static void ForgetSound(TPlayForm& f) { f.FSound = SoundMemory(); }
};

// The video area lies at the top of the client area at this size, with the
// strip's rows under it across the window's width.
inline ::testing::AssertionResult VideoAreaIs(const TPlayForm& form, int width, int height) {
  const winetest::Bounds area = winetest::ChildBounds(form.VideoArea.Handle());
  const winetest::Bounds client = winetest::ClientBounds(form.Handle());
  const winetest::Bounds wantArea{0, 0, width, height};
  const winetest::Bounds wantClient{0, 0, width, height + StripHeight(form.Dpi())};
  if (area == wantArea && client == wantClient) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "video area " << area << " in the client area " << client << ", expected "
                                       << wantArea << " in " << wantClient;
}

class PlayFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tk::TheApplication().SetTitle(L"Lumivo");
    form_ = std::make_unique<TPlayForm>();
    PlayForm = form_.get();
    ASSERT_TRUE(form_->CreateWindowHandle());
    form_->Show();
  }
  void TearDown() override {
    form_->Destroy();
    PlayForm = nullptr;
    form_.reset();
  }
  TPlayForm& Form() { return *form_; }
  HWND Hwnd() { return form_->Handle(); }

 private:
  std::unique_ptr<TPlayForm> form_;
};

}  // namespace lumivo
