// Pictures far larger than the view, and rotation by the handles. Goals: each step of a drag of a
// floating image (move, stretch, rotate) within one 60 Hz frame (16.7 ms) on one core, its release
// within 0.1 s, and peak memory a few copies of the picture whatever the zoom; the same for a
// sample under the canvas. A 4000 x 3000 photo at 975 % shows at 39000 x 29250 screen pixels.
// A step is what the editor does for one pointer move and the paint of what then shows in a canvas
// view of 1600 x 900 screen pixels (a full-HD editor's), covered by the picture.
// What a turned picture's release (its trim) and commit cost, for the photo and for a whole cell.
// The first rotation of a process runs the editor form itself in a process of its own: the time of
// each step (the first included) of the first rotation of a whole cell copied at 975 %, and the
// editor's resident memory before the rotation handles show and after the rotation ends (goal:
// back within 5 MB).
#include "EditorBench.h"

#include "Clock.h"
#include "Dialogs.h"
#include "FloatingTransform.h"
#include "Paths.h"
#include "Resources.h"
#include "SampleUnderlay.h"
#include "ShapeEngine.h"
#include "TestDoubles.h"
#include "UnitPictureEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include "../support/ProcessMemory.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kZoom = 975;
const QSize kPhoto(4000, 3000);
const QSize kViewport(1600, 900);

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A photo-like picture: smooth shading with fine detail, no pure white.
QImage Photo()
{
    QImage img(kPhoto, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            line[x] = qRgb((x * 255 / kPhoto.width() + (x * y) % 7) & 0xFF, (y * 250 / kPhoto.height()) & 0xFF, ((x ^ y) & 0x3F) + 100);
    }
    return img;
}

int ToView(int c)
{
    return int(std::nearbyint(c * kZoom / 100.0));
}

// A canvas view's scroll box client holding a floating image and its frame, as the editor's holds
// them; Show() paints what it shows (every child's visible part) as a repaint does.
struct TStage {
    QWidget viewport;
    TFrameImage frame{&viewport, QStringLiteral("frame")};
    TFloatingImage image;
    QImage screen{kViewport, QImage::Format_ARGB32_Premultiplied};

    TStage(int tag, const QImage& picture) : image(&viewport, QStringLiteral("image"), tag, &frame)
    {
        viewport.resize(kViewport);
        image.SetPicture(picture);
        // The photo covers the view, somewhere in its middle.
        image.SetBounds({-10000, -8000, ToView(picture.width()), ToView(picture.height())});
        image.StoredSize = picture.size();
        image.show();
        DrawFrame();
        frame.show();
        frame.stackUnder(&image);
    }
    void DrawFrame()
    {
        frame.SetFrame(image.Tag, image.size());
        frame.move(image.geometry().topLeft() - QPoint(3, 3));
    }
    void Show()
    {
        viewport.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
};

// What memory a benchmark took at its peak beyond what the process held before its picture was
// made (the picture itself included), in megabytes and in copies of the picture (4 bytes a pixel).
void ReportPeak(benchmark::State& state, long baseKb)
{
    const double peakMb = double(StatusKb("VmHWM:") - baseKb) / 1024;
    state.counters["peak_MB"] = peakMb;
    state.counters["copies"] = peakMb * 1024 * 1024 / (4.0 * kPhoto.width() * kPhoto.height());
}

// One step of a drag of a 4000 x 3000 floating copy at 975 %: 0 move (by a canvas pixel, the
// frame following), 1 stretch (by the right-hand handle), 2 rotate (by 5 degrees).
void BM_FloatingPhotoStepAt975(benchmark::State& state)
{
    const long base = StatusKb("VmRSS:");
    ResetPeak();
    const QImage photo = Photo();
    TStage stage(1, photo);
    TFloatingImage& f = stage.image;
    const TBounds start = f.Bounds();
    const int kind = int(state.range(0));
    if (kind != 0) stage.frame.hide();
    if (kind == 2) TakeRotationSource(f);
    const QPoint centre(start.Left + start.Width / 2, start.Top + start.Height / 2);
    int n = 0;
    for (auto _ : state) {
        const int sign = n++ % 2 ? -1 : 1;
        if (kind == 0) {
            f.MoveTo(f.Left() + sign * 10, f.Top());
            stage.frame.move(f.geometry().topLeft() - QPoint(3, 3));
        } else if (kind == 1) {
            f.SetBounds(StretchBounds(start, stHR, QPoint(sign > 0 ? -2000 : -1000, 0), 1, false));
        } else {
            f.Angle += sign * 5 * kPi / 180 + 0.001;
            ShowTurned(f, centre);
        }
        stage.Show();
    }
    ReportPeak(state, base);
}
BENCHMARK(BM_FloatingPhotoStepAt975)->Arg(0)->Arg(1)->Arg(2)->ArgName("move_stretch_rotate")->Unit(benchmark::kMillisecond);

// The release of such a drag: 0 a move (its frame drawn again), 1 a stretch past the opposite side
// (the picture mirrored, made positive), 2 a rotation by 30 degrees (the turned picture made and
// trimmed); and the paint that follows.
void BM_FloatingPhotoReleaseAt975(benchmark::State& state)
{
    const long base = StatusKb("VmRSS:");
    ResetPeak();
    const QImage photo = Photo();
    TStage stage(1, photo);
    TFloatingImage& f = stage.image;
    const TBounds start = f.Bounds();
    const int kind = int(state.range(0));
    const QPoint centre(start.Left + start.Width / 2, start.Top + start.Height / 2);
    for (auto _ : state) {
        state.PauseTiming();
        f.SetPicture(photo);
        f.SetBounds(start);
        if (kind == 1) f.SetBounds(StretchBounds(start, stHR, QPoint(-start.Width - 20000, 0), 1, false));
        if (kind == 2) {
            TakeRotationSource(f);
            f.Angle = 30 * kPi / 180;
            ShowTurned(f, centre);
        }
        state.ResumeTiming();
        if (kind == 1) {
            bool flipH = false, flipV = false;
            const TBounds b = PositiveBounds(f.Bounds(), flipH, flipV);
            if (flipH) f.SetPicture(FlipBitmap(f.Picture(), 0), f.PictureSize());
            f.SetBounds(b);
        } else if (kind == 2) {
            FinishTurn(f, clWhite);
        }
        stage.DrawFrame();
        stage.Show();
    }
    ReportPeak(state, base);
}
BENCHMARK(BM_FloatingPhotoReleaseAt975)->Arg(0)->Arg(1)->Arg(2)->ArgName("move_stretch_rotate")->Unit(benchmark::kMillisecond);

// A thin ring on see-through white, as large as the photo: the turned picture's edges lie far
// inside its turned rectangle.
QImage Ring()
{
    QImage img(kPhoto, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    const double cx = kPhoto.width() / 2.0, cy = kPhoto.height() / 2.0, r = kPhoto.height() * 0.4;
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (std::fabs(std::hypot(x - cx, y - cy) - r) < 2) line[x] = qRgb(20, 40, 200);
    }
    return img;
}

// A picture turned by 30 degrees at 975 %, as a rotation's release and a commit find it: 0 the
// trim of the 4000 x 3000 photo, 1 the trim of the ring (found by looking past white from where the
// picture has pixels), 2 the commit of the trimmed photo into canvas pixels; 3, 4 the same trim and
// commit of a whole cell, turned a screen pixel a pixel (each canvas pixel of its commit ANDs the
// some 95 turned pixels that fall into it).
void BM_TurnedPictureAt975(benchmark::State& state)
{
    const long base = StatusKb("VmRSS:");
    ResetPeak();
    const int kind = int(state.range(0));
    TShapeEngine cell;
    cell.Scale.Zoom = 100;
    if (kind >= 3) FillShapes(cell, 30, 20);
    const QImage picture = kind == 1 ? Ring() : kind >= 3 ? cell.Canvas.Image() : Photo();
    TStage stage(1, picture);
    TFloatingImage& f = stage.image;
    const QPoint centre(f.Left() + f.Width() / 2, f.Top() + f.Height() / 2);
    TakeRotationSource(f);
    f.Angle = 30 * kPi / 180;
    ShowTurned(f, centre);
    const bool commit = kind == 2 || kind == 4;
    if (commit) FinishTurn(f, clWhite);
    const QSize drawn(int(f.Width() * 100 / kZoom), int(f.Height() * 100 / kZoom));
    for (auto _ : state) {
        if (commit) benchmark::DoNotOptimize(f.StretchedPart(drawn, QRect(QPoint(0, 0), drawn), false));
        else benchmark::DoNotOptimize(TurnedBox(*f.RotationSource, f.Angle, clWhite));
    }
    ReportPeak(state, base);
}
BENCHMARK(BM_TurnedPictureAt975)
    ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)
    ->ArgName("photoTrim_ringTrim_photoCommit_cellTrim_cellCommit")
    ->Unit(benchmark::kMillisecond);

// A 4000 x 3000 sample at 975 %: a step of placing it (moved by a canvas pixel, with its frame),
// and the paint of the 1365 x 683 view with it faded under the canvas.
void BM_SamplePhotoAt975(benchmark::State& state)
{
    const long base = StatusKb("VmRSS:");
    ResetPeak();
    const QImage photo = Photo();
    if (state.range(0) == 0) {
        TStage stage(0, photo);
        int n = 0;
        for (auto _ : state) {
            TFloatingImage& f = stage.image;
            f.MoveTo(f.Left() + (n++ % 2 ? -10 : 10), f.Top());
            stage.frame.move(f.geometry().topLeft() - QPoint(3, 3));
            stage.Show();
        }
    } else {
        TShapeEngine e;
        e.Scale.Zoom = 100;
        FillShapes(e, 30, 7);
        e.Scale.Zoom = kZoom;
        e.GuideArmed = false;
        e.SampleFaded = FadedSample(photo);
        e.SampleRecord.B[0] = QPoint(-1000, -800);
        e.SampleShown = true;
        QImage view(e.ToView(140), e.ToView(70), QImage::Format_RGB32);
        for (auto _ : state) {
            e.PaintView(view);
            benchmark::DoNotOptimize(view.constBits());
        }
    }
    ReportPeak(state, base);
}
BENCHMARK(BM_SamplePhotoAt975)->Arg(0)->Arg(1)->ArgName("place_paint")->Unit(benchmark::kMillisecond);

// --- the first rotation of a process, in the editor form ------------------------------------------

struct TRotationFigures {
    double FirstMs = 0, SlowestMs = 0, MeanMs = 0, Faults = 0, HandlesMs = 0, PressMs = 0, ReleaseMs = 0, SettledMs = 0;
    double RssBeforeMb = 0, RssAfterMb = 0;
};

void SendMouse(QWidget* w, QEvent::Type type, QPoint global)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Ten steps of 5 degrees by the bottom-right rotation handle, each painted; returns the step times.
std::vector<double> TurnTenSteps(TFormPictureEditor& form, TRotationFigures& fig, bool first)
{
    THandle* h = form.imRotateRB;
    TFloatingImage* f = form.imPaste;
    QWidget* view = form.ScrollBox1->viewport();
    const QPointF centre = QPointF(f->mapToGlobal(QPoint(f->width() / 2, f->height() / 2)));
    const QPoint grab = h->mapToGlobal(QPoint(3, 3));
    const double r = std::hypot(grab.x() - centre.x(), grab.y() - centre.y());
    double angle = std::atan2(centre.y() - grab.y(), grab.x() - centre.x());
    auto start = std::chrono::steady_clock::now();
    SendMouse(h, QEvent::MouseButtonPress, grab);
    view->repaint();
    if (first) fig.PressMs = msSince(start);
    std::vector<double> steps;
    for (int i = 0; i < 10; ++i) {
        angle -= 5.5 * kPi / 180;
        const QPoint at(int(std::lround(centre.x() + r * std::cos(angle))), int(std::lround(centre.y() - r * std::sin(angle))));
        const long faults = minorFaults();
        start = std::chrono::steady_clock::now();
        SendMouse(h, QEvent::MouseMove, at);
        view->repaint();
        steps.push_back(msSince(start));
        if (first) fig.Faults += double(minorFaults() - faults) / 10;
    }
    start = std::chrono::steady_clock::now();
    SendMouse(h, QEvent::MouseButtonRelease, h->mapToGlobal(QPoint(3, 3)));
    view->repaint();
    if (first) fig.ReleaseMs = msSince(start);
    return steps;
}

} // namespace

int FirstRotationProcess(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/run"));
    QFile::setPermissions(dir.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path() + QStringLiteral("/run")));
    OverrideProgramFile(dir.path() + QStringLiteral("/bin/ピクモ"));
    RecordingDialogs dialogs;
    SetDialogs(&dialogs);
    InitEditorResources();
    TRotationFigures fig;
    {
        TFormPictureEditor form;
        form.resize(1920, 1080);
        form.show();
        QCoreApplication::processEvents();
        // A whole cell drawn and copied, pasted at 975 %.
        TShapeEngine cell;
        cell.Scale.Zoom = 100;
        FillShapes(cell, 30, 20);
        QGuiApplication::clipboard()->setImage(cell.Canvas.Image());
        form.UpDown1->setValue(kZoom);
        form.UpDown1Click();
        form.sbPasteShowClick();
        form.ScrollBox1->viewport()->repaint();
        QCoreApplication::processEvents();
        fig.RssBeforeMb = double(StatusKb("VmRSS:")) / 1024;
        const auto handles = std::chrono::steady_clock::now();
        form.pmRotateClick();
        form.ScrollBox1->viewport()->repaint();
        fig.HandlesMs = msSince(handles);
        const std::vector<double> steps = TurnTenSteps(form, fig, true);
        fig.FirstMs = steps.front();
        for (double ms : steps) {
            fig.SlowestMs = std::max(fig.SlowestMs, ms);
            fig.MeanMs += ms / double(steps.size());
        }
        QCoreApplication::processEvents();
        fig.RssAfterMb = double(StatusKb("VmRSS:")) / 1024;
        for (double ms : TurnTenSteps(form, fig, false)) fig.SettledMs += ms / 10;
        dialogs.answers = {idNo};
        form.close();
    }
    SetDialogs(nullptr);
    std::printf("%f %f %f %f %f %f %f %f %f %f\n", fig.FirstMs, fig.SlowestMs, fig.MeanMs, fig.Faults, fig.HandlesMs,
                fig.PressMs, fig.ReleaseMs, fig.SettledMs, fig.RssBeforeMb, fig.RssAfterMb);
    return 0;
}

namespace {

// Each iteration runs this program afresh with kFirstRotation. The time is the first step of the
// first rotation; "slowest_ms" and "mean_ms" its slowest and mean step, "faults" the page faults
// (fresh memory touched) of a step, "handles_ms", "press_ms" and "release_ms" showing the rotation
// handles, the press and the release, "settled_ms" the mean step of a second rotation, and
// "rss_before_MB", "rss_after_MB" and "rss_growth_MB" the editor's resident memory before the
// handles show and after the rotation.
void BM_FirstRotationOfProcess(benchmark::State& state)
{
    TRotationFigures sum;
    int runs = 0;
    for (auto _ : state) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFirstRotation)});
        TRotationFigures f;
        if (!process.waitForFinished(60000) || process.exitCode() != 0 ||
            std::sscanf(process.readAllStandardOutput().constData(), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &f.FirstMs,
                        &f.SlowestMs, &f.MeanMs, &f.Faults, &f.HandlesMs, &f.PressMs, &f.ReleaseMs, &f.SettledMs,
                        &f.RssBeforeMb, &f.RssAfterMb) != 10) {
            state.SkipWithError("the rotating process failed");
            break;
        }
        state.SetIterationTime(f.FirstMs / 1000);
        ++runs;
        for (auto [total, one] : {std::pair{&sum.SlowestMs, f.SlowestMs}, {&sum.MeanMs, f.MeanMs}, {&sum.Faults, f.Faults},
                                  {&sum.HandlesMs, f.HandlesMs}, {&sum.PressMs, f.PressMs}, {&sum.ReleaseMs, f.ReleaseMs},
                                  {&sum.SettledMs, f.SettledMs}, {&sum.RssBeforeMb, f.RssBeforeMb}, {&sum.RssAfterMb, f.RssAfterMb}})
            *total += one;
    }
    if (runs == 0) return;
    for (auto [name, total] : {std::pair{"slowest_ms", sum.SlowestMs}, {"mean_ms", sum.MeanMs}, {"faults", sum.Faults},
                               {"handles_ms", sum.HandlesMs}, {"press_ms", sum.PressMs}, {"release_ms", sum.ReleaseMs},
                               {"settled_ms", sum.SettledMs}, {"rss_before_MB", sum.RssBeforeMb}, {"rss_after_MB", sum.RssAfterMb},
                               {"rss_growth_MB", sum.RssAfterMb - sum.RssBeforeMb}})
        state.counters[name] = total / runs;
}
BENCHMARK(BM_FirstRotationOfProcess)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
