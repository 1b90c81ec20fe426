#pragma once

#include "core/ActivationTracker.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <memory>

class Mirabind;
class QQmlEngine;
class QQuickWindow;

// What the screen benchmarks share: the real application view offscreen at phone size with the
// platform's test doubles, one frame as the software renderer draws it, the times of a run's
// frames, a loopback picture server and the resident memory.
namespace benchstage {

// Offscreen with the software renderer unless the caller's environment says otherwise; before
// the application object is made.
void useOffscreenSoftwareRenderer();
// The application files the build packed beside the benchmark, the storage folder, and a
// loopback gateway address that refuses, so that no benchmark reaches a network.
void configure(const QString &storageDir);
double residentMegabytes();

class AppStage
{
public:
    AppStage();
    ~AppStage();

    // Makes the application view and waits (up to 10 s) until it has started and `ready` holds.
    bool start(const std::function<bool()> &ready = {});
    // One frame: events, polish, layout and the software renderer's drawing.
    void frame();
    void stop();

    Mirabind *app() const { return m_app; }
    QQuickWindow *window() const { return m_window.get(); }

private:
    ActivationTracker m_tracker{true};
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    Mirabind *m_app = nullptr;
};

// The times of a run's frames: each measured one is the benchmark's iteration time; the worst
// and those over the 8 ms budget become counters.
class FrameTimes
{
public:
    void begin() { m_timer.start(); }
    // Ends the frame begun last and hands its time to the benchmark; returns it in seconds.
    double end(benchmark::State &state);
    void add(double seconds);
    double worst() const { return m_worst; }
    int overBudget() const { return m_slow; }
    // "worst_ms" and "frames_over_8ms".
    void report(benchmark::State &state) const;

private:
    QElapsedTimer m_timer;
    double m_worst = 0;
    int m_slow = 0;
};

// A brisk flick, one step a frame, down to the list's end and back up again, for as many frames
// as the benchmark runs; each frame's time is an iteration's. The end is where the list stops
// following the asked position by more than `endSlack`. Reports the frame counters and
// "furthest_px".
struct ScrollList
{
    std::function<void(qreal)> request;
    std::function<qreal()> position;
    std::function<void()> frame;
    qreal step = 40;
    qreal endSlack = 1;
};
void scrollBackAndForth(benchmark::State &state, const ScrollList &list);

// Starts the stage, runs the benchmarks the command line picks while `current` points at it, and
// stops it: the body of a screen benchmark's main().
template <class Stage>
int runOnStage(int &argc, char **argv, Stage &stage, Stage *&current)
{
    if (!stage.start())
        return 1;
    current = &stage;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    current = nullptr;
    stage.stop();
    return 0;
}

// Answers every GET with the one picture, on a thread of its own as a far server would.
class PictureServer : public QThread
{
public:
    explicit PictureServer(QByteArray png);
    ~PictureServer() override;
    quint16 port() const { return m_port; }
    int served() const { return m_served; }

protected:
    void run() override;

private:
    QByteArray m_png;
    QSemaphore m_ready;
    std::atomic<quint16> m_port = 0;
    std::atomic<int> m_served = 0;
};

} // namespace benchstage
