// qm764-dialog-screenshots OUTDIR: shows each face of the small dialogs in turn (the range and
// progress faces, the open and save choices, the date dialog, the annotation text, the Erase
// Annotation list and the real-time set-up) and saves a picture of each, with the window manager's
// frame, as OUTDIR/<face>.png. Run under a window manager on an empty screen, e.g.
//   xvfb-run -a sh -c 'openbox & sleep 1; qm764-dialog-screenshots OUTDIR'.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/UDateTime.h"
#include "app/UOpenSave.h"
#include "app/UScope.h"
#include "app/USetupRealTime.h"
#include "app/graph/UAnnoEdit.h"
#include "app/graph/UDelAnno.h"

using namespace qm764::app;

namespace {

struct Face {
    const char* file;
    std::function<std::unique_ptr<QDialog>()> make;
};

template <class T>
std::unique_ptr<QDialog> configured(std::function<void(T&)> configure) {
    auto dialog = std::make_unique<T>();
    configure(*dialog);
    return dialog;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qm764-dialog-screenshots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(".");
    const std::vector<Face> faces = {
        {"scope-range",
         [] { return configured<TfrmScope>([](TfrmScope& s) { configureRangeFace(s, 1500); }); }},
        {"scope-download",
         [] {
             return configured<TfrmScope>([](TfrmScope& s) {
                 configureDownloadProgress(s, 4096);
                 s.ShowBytesReceived(1536);
             });
         }},
        {"scope-saving",
         [] {
             return configured<TfrmScope>([](TfrmScope& s) {
                 configureSavingProgress(s, 100);
                 s.Progress1->setValue(40);
             });
         }},
        {"scope-open",
         [] {
             return configured<TfrmScope>([](TfrmScope& s) {
                 configureOpenProgress(s);
                 s.ShowLinesRead(12345);
             });
         }},
        {"scope-graphing",
         [] {
             return configured<TfrmScope>([](TfrmScope& s) {
                 configureGraphingProgress(s, 100);
                 s.Progress1->setValue(70);
             });
         }},
        {"opensave-save",
         [] { return configured<TfrmOpenSave>([](TfrmOpenSave& c) { configureSaveChoice(c); }); }},
        {"opensave-open-point",
         [] { return configured<TfrmOpenSave>([](TfrmOpenSave& c) { configureOpenChoice(c, "."); }); }},
        {"opensave-open-comma",
         [] { return configured<TfrmOpenSave>([](TfrmOpenSave& c) { configureOpenChoice(c, ","); }); }},
        {"datetime",
         [] {
             return configured<TfrmDateTime>([](TfrmDateTime& d) {
                 configureDateTime(d, QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0)));
             });
         }},
        {"annoedit",
         [] { return configured<TfrmAnnoEdit>([](TfrmAnnoEdit& d) { d.Edit1->setText("Door slammed"); }); }},
        {"delanno",
         [] {
             return configured<TfrmDelAnno>([](TfrmDelAnno& d) {
                 d.setRows({{5, "1", "13/12/2026 14:07:00", "X"},
                            {6, "2", "13/12/2026 14:07:06", "Door slammed"},
                            {7, "3", "13/12/2026 14:10:05", "Lorry passing"}});
             });
         }},
        {"setup-realtime",
         [] {
             return configured<TfrmSetupRealTime>(
                 [](TfrmSetupRealTime& d) { configureRealTimeSetup(d, "0.5"); });
         }},
    };

    std::size_t next = 0;
    std::unique_ptr<QDialog> shown;
    int failures = 0;
    int waited = 0;
    QTimer step;
    step.setInterval(600);  // time for the window manager to map and frame the window
    QObject::connect(&step, &QTimer::timeout, [&] {
        // The frame comes from the window manager some time after the window is shown.
        if (shown && ++waited < 2) return;
        waited = 0;
        if (shown) {
            // Qt does not reliably hear of the window manager's frame, so the picture is cut out of the
            // whole screen: everything that differs from the empty background is the window.
            const QImage screen = shown->screen()->grabWindow(0).toImage();
            const QRgb background = screen.pixel(0, 0);
            QRect window;
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    if (screen.pixel(x, y) != background) window |= QRect(x, y, 1, 1);
            const QImage picture = screen.copy(window);
            const QString file = out.filePath(QString(faces[next - 1].file) + ".png");
            if (!picture.save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                ++failures;
            }
            shown.reset();
        }
        if (next == faces.size()) {
            QCoreApplication::exit(failures ? 1 : 0);
            return;
        }
        shown = faces[next++].make();
        shown->show();
        shown->activateWindow();
    });
    step.start();
    return QApplication::exec();
}
