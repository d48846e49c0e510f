// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sorvanto-floor-window [--no-text]: the least a Qt program can do to show
// a page: a bare window of the main window's size painting one pixmap and
// (unless --no-text) a line of Japanese text in the program's face. Prints
//   first-page-painted-at  the wall clock (ms since the epoch) when it was painted
// and ends. bench/start-vs-floor times the program's start-up beside it.

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

class TFloorWindow : public QWidget {
public:
    explicit TFloorWindow(bool text) : text_(text) { resize(780, 540); }  // the main window's outer size

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Made when first painted, as a page makes its art.
        if (picture_.isNull()) {
            picture_ = QPixmap(size());
            QPainter art(&picture_);
            QLinearGradient fade(0, 0, 0, height());
            fade.setColorAt(0, QColor(0x20, 0x40, 0x80));
            fade.setColorAt(1, QColor(0xf0, 0xf0, 0xff));
            art.fillRect(picture_.rect(), fade);
        }
        QPainter canvas(this);
        canvas.drawPixmap(0, 0, picture_);
        if (text_) {
            QFont font(QStringLiteral("IPAPGothic"));
            font.setPixelSize(16);
            canvas.setFont(font);
            canvas.drawText(20, 40, QStringLiteral("ゲームソフトの大百科を検索します"));
        }
        if (!told_) {
            told_ = true;
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("first-page-painted-at %.1f\n", std::chrono::duration<double, std::milli>(now).count());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool text_;
    bool told_ = false;
    QPixmap picture_;
};

}  // namespace

int main(int argc, char **argv)
{
    const bool text = !(argc > 1 && std::strcmp(argv[1], "--no-text") == 0);
    QApplication application(argc, argv);
    TFloorWindow window(text);
    window.show();
    return QApplication::exec();
}
