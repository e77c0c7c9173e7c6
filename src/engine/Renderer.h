#pragma once
// The window and the drawing of each frame.
//
// Init opens the window (1280x720 logical frame, letterboxed into a resizable landscape window;
// F11 toggles full screen) and the SDL renderer, and starts input and UI pointer dispatch. Headless
// runs use SDL's offscreen video driver, a hidden window and the software renderer, without vsync.
// The render phase draws, in this order:
//   1. world sprites through Camera::Main(), by (sorting layer, order in layer, tree order);
//      the bottom-most run of static scenery comes from one cached picture (StaticBatch.h)
//   2. every active root Canvas, by sort order then tree order; inside a canvas, tree order
// then presents. Headless runs draw only the frames the engine asks for (Engine::RequestDraw).
// A frame is recorded as a list of draws first: what lies wholly outside the frame or under an
// opaque draw is left out, static UI at the very bottom comes from one cached picture, and an
// unchanged frame is not drawn at all (SetSkipUnchangedFrames). SAFFRON_TRACE_FRAME=1 prints a line
// per drawn frame (draws, pixels blended and copied, time); =2 also a line per draw.
// Shutdown frees every texture and font; it may run before or after Engine::Shutdown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

struct EngineConfig;

// One read-back frame, RGBA bytes, row by row from the top.
struct FramePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
};

struct Pixel {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Renderer {
 public:
  // ---- Lifetime ----
  // False (with an error line) when no window or renderer could be made.
  static bool Init(const EngineConfig& config);
  static void Shutdown();
  static bool IsInitialized();

  // ---- Window ----
  static void ToggleFullscreen();  // windowed runs only
  static bool IsFullscreen();
  static int LogicalWidth();  // the frame everything is laid out in (1280x720)
  static int LogicalHeight();
  // Colour behind everything when there is no camera (a camera clears with its own).
  static void SetClearColor(Color c);

  // ---- Screenshots and read-back ----
  // Saves a PNG right after the next frame that draws (asks the engine to draw it).
  static void RequestScreenshot(const std::string& path);
  // Keeps the next drawn frame's pixels for LastFrame()/ReadPixel() (tests).
  static void RequestCapture();
  // Draws the current state now, off the frame loop, and saves it. False with an error line on failure.
  static bool SaveScreenshot(const std::string& path);
  // Draws the current state now and keeps its pixels for LastFrame() (a photo taken in the game).
  static bool CaptureNow();
  // Screenshots that could not be written this run (each also logged), for the run's exit status.
  static int ScreenshotFailures();
  static const FramePixels& LastFrame();
  static Pixel ReadPixel(int x, int y);  // from LastFrame(); zero outside it

  // ---- Statistics ----
  static int DrawCallsLastFrame();
  // The static layer (StaticBatch.h): pictures baked so far, sprites drawn from it last frame.
  static int StaticLayerBakes();
  static int StaticSpritesLastFrame();
  static long FramesDrawn();  // frames presented

  // ---- Unchanged frames ----
  // A frame whose draws, pictures and clear colour are all what the window already shows is not
  // drawn nor presented (input, logic and sound go on). On by default in a window, off headless
  // (there only requested frames draw anyway). Screenshots, captures and Invalidate always draw.
  static void SetSkipUnchangedFrames(bool skip);
  static bool SkipsUnchangedFrames();
  static long FramesSkipped();
  // The next frame draws whatever changed (window events: exposed, resized, full screen, focus).
  static void Invalidate();
};

}  // namespace eng
