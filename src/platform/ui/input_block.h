// The application-wide input block: while one lives, the keyboard and the
// mouse reach no window of the program (every top-level window is disabled,
// the wait cursor shows). Its end, on every path, gives them back; blocks
// nest. A box shown meanwhile (message_boxes.h) lifts the block while it is
// open (TInputBlockPause), so that the user can answer it.
//
//   {
//       TInputBlock block;              // BlockInput(true)
//       ... long operation, the progress window painting ...
//   }                                   // BlockInput(false), also on an exception
#pragma once

class TInputBlock {
public:
    TInputBlock();
    ~TInputBlock();
    TInputBlock(const TInputBlock &) = delete;
    TInputBlock &operator=(const TInputBlock &) = delete;

    // True while any block lives.
    static bool Active();
};

// While one lives, a block in force is lifted (the windows it disabled are
// enabled again, the cursor restored); its end puts the block back. Without
// a block it does nothing.
class TInputBlockPause {
public:
    TInputBlockPause();
    ~TInputBlockPause();
    TInputBlockPause(const TInputBlockPause &) = delete;
    TInputBlockPause &operator=(const TInputBlockPause &) = delete;

private:
    bool paused_ = false;
};
