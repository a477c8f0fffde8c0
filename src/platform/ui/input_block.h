// The application-wide input block: while one lives, the keyboard and the
// mouse reach no window of the program (every top-level window is disabled,
// the wait cursor shows). Its end, on every path, gives them back; blocks
// nest.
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
