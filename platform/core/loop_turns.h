// The stall probe of the main run loop: the longest turn since the last reset, in real seconds.
//
// A turn is one piece of work the loop (or a host, for an input event) runs on the main thread: a posted
// task, a timer tick or delayed call, an fd callback. The time a turn spends running the loop again inside
// itself (a caller that waits for a worker while the window keeps being drawn) is not its own: the turns
// run there count one by one. A window that must draw a frame every 16.7 ms freezes for as long as its
// longest turn.
#pragma once

#include <functional>

namespace core {

double longestMainLoopTurnSeconds();  // any thread
// The most processor time the main thread spent in one turn: the longest turn less the time other threads
// and processes held the processor it waited for (a loaded machine, a rasteriser's threads). Within a
// millisecond: a turn may count up to that much of the processor time spent just before it.
double longestMainLoopTurnCpuSeconds();  // any thread
void resetLongestMainLoopTurn();         // any thread
// Main thread: runs the work as one turn of the loop (a host delivering an input event).
void runAsMainLoopTurn(const std::function<void()>& work);

}  // namespace core
