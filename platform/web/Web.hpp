#pragma once

#include <functional>
#include <string>

namespace platform::web {

/// Runs `frame(seconds)` from the browser's animation frames (the page's main loop) for as long as it returns
/// true. Never returns to its caller: the browser owns the loop, and the program lives on in its callbacks.
/// `targetFrameRate` (> 0) drops the animation frames that come sooner than its period, without sleeping.
[[noreturn]] void runFrames(const std::function<bool(float seconds)>& frame,
                            const std::function<int()>& targetFrameRate);

/// Frames run by runFrames so far.
int frameCount();

/// Makes the store copy its file into the browser's lasting storage (IndexedDB) after every commit: debounced,
/// at most 250 ms after the commit, and at once when the page is hidden or left.
void syncSavesToBrowserStorage();

/// Hands the file at `path` to the player as a browser download named `name`. False when it cannot be read.
bool offerDownload(const std::string& path, const std::string& name);

}  // namespace platform::web
