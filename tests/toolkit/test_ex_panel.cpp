// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetTestSupport.h"

#include "toolkit/ExPanelUnit.h"

namespace {

// Checks a white panel and the back box that covers it and paints through the panel's BackOnPaint.
// The recording panel overrides that hook and notes the sender, brush and font as they arrive,
// before it paints a small blue square. One test looks at the plain face, the other at the hook
// after a resize.
class TRecordingPanel : public TExPanel {
public:
    using TExPanel::TExPanel;
    void BackOnPaint(QWidget *sender, QPainter &canvas) override
    {
        ++Paints;
        Sender = sender;
        Brush = canvas.brush();
        FontFamily = canvas.font().family();
        canvas.fillRect(0, 0, 10, 10, Qt::blue);
    }
    int Paints = 0;
    QWidget *Sender = nullptr;
    QBrush Brush;
    QString FontFamily;
};

TEST(ExPanel, IsAWhite400By300Face)
{
    THostWindow host(QSize(500, 400));
    // Without a background of its own, the host cannot supply the white that is counted below.
    host.setAutoFillBackground(false);
    TExPanel panel(&host);
    panel.move(30, 40);
    host.ShowActive();
    EXPECT_EQ(panel.size(), QSize(400, 300));
    EXPECT_EQ(panel.BackBox()->geometry(), panel.rect());
    EXPECT_EQ(CountColour(Grab(&host, panel.geometry()), QColor(Qt::white)), 400 * 300);
}

TEST(ExPanel, BackBoxPaintsThroughBackOnPaintWithTheParentsFontAndAWhiteBrush)
{
    THostWindow host;
    TRecordingPanel panel(&host);
    host.ShowActive();
    panel.resize(120, 80);
    EXPECT_EQ(panel.BackBox()->geometry(), QRect(0, 0, 120, 80));

    const QImage face = Grab(&panel);
    EXPECT_GT(panel.Paints, 0);
    EXPECT_EQ(panel.Sender, panel.BackBox());
    EXPECT_EQ(panel.Brush, QBrush(Qt::white));
    EXPECT_EQ(panel.FontFamily, WindowFont().family());
    EXPECT_EQ(Pixel(face, 5, 5), QColor(Qt::blue));
    // Outside the 10 by 10 square the white ground must remain.
    EXPECT_EQ(Pixel(face, 50, 50), QColor(Qt::white));
}

}  // namespace
