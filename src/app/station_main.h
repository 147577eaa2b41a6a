#pragma once

#include <functional>

class QGuiApplication;
class QQmlApplicationEngine;

// The station's whole run, from the profile's guard to the last write, on an application
// made by the caller: main calls it, and the tests of the start and the close run it in a
// process of their own.
struct StationRunHooks
{
    // The window is loaded; called once, on the UI thread.
    std::function<void(QQmlApplicationEngine &)> windowLoaded;
    // The window has closed and the profile is free for the next start; the run is about
    // to write what is queued and end.
    std::function<void()> windowClosed;
};

int runStation(QGuiApplication &app, const StationRunHooks &hooks = {});

// After runStation, with the application still in hand: a worker left in the network at the
// close must not meet the toolkit's exit-time clean-up, so the process ends here at once
// (everything of ours is written by then). Returns when nothing was left behind.
void endIfNetworkAbandoned(int status);
