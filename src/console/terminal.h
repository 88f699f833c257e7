// The one seam between Quillon and whatever shows its screen: the curses terminal for people,
// the scripted terminal for tests. Everything else draws into text memory (screen.h).
#pragma once
#include <cstdint>

struct Console;

// One input event as a back end delivers it. Keys are already KeyCodes (character code,
// or minus the PC scan code for an extended key); mouse rows and columns are screen cells.
struct TermEvent {
  enum Kind { None, Key, MouseDown, MouseUp, MouseMove };
  Kind kind = None;
  int key = 0;        // Key: the KeyCode
  bool alt = false;   // Key: typed with Alt held (Esc-prefixed on a terminal)
  int button = 0;     // MouseDown/MouseUp: 1 left, 2 right, 3 middle
  int row = 0, col = 0;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows page 0 of text memory and the cursor; only what changed needs sending.
  virtual void Present(const Console& con) = 0;
  // Whether a poll for keys (a running job asking now and then whether a key came) should
  // send the screen now. A screen people look at needs no more than one picture per refresh
  // of the display: between those a poll leaves the terminal as it stands, and the waits for
  // a key, a click or a pause send it always.
  virtual bool FrameDue() { return true; }
  // Next input event. timeoutMs < 0 waits for one; 0 is a poll (a back end may idle briefly
  // so that polling loops do not spin); > 0 waits at most that long. False: nothing came.
  virtual bool Read(TermEvent& ev, int timeoutMs) = 0;
  virtual void Beep() = 0;
  // Told of each sound the program makes, heard or not (QUILLON_SOUND=off): each tone effect
  // (1-10, -1 for the error tune) as it starts, and each bell. The scripted terminal keeps
  // them for the tests; the curses terminal has nothing to do with them.
  virtual void EffectPlayed(int /*effect*/) {}
  virtual void BellRung() {}
  virtual bool HasMouse() const = 0;
  virtual bool HasColour() const = 0;
  // Hands the terminal over to another program, and takes it back if that program never ran.
  virtual void Release() {}
  virtual void Resume() {}
  // The next event that has already arrived (typed ahead), without waiting for one; false
  // when none has. Discarding type-ahead reads these.
  virtual bool ReadArrived(TermEvent& /*ev*/) { return false; }
  // Overwrites the memory that held input already delivered: after a security code is typed.
  virtual void WipeInput() {}
  // The signal (SIGHUP, SIGTERM) that asked the program to stop, or a hang-up of the terminal
  // itself (SIGHUP); 0 while nobody asked. The key pipeline acts on it.
  virtual int StopRequested() const { return 0; }
};
