// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/CreditFormUnit.h"

#include "Version.h"
#include "platform/Fonts.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"
#include "toolkit/FocusCues.h"
#include "toolkit/HouseColours.h"
#include "toolkit/PaintBox.h"

#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <array>

// Builds a small fixed-size dialog whose face is painted by hand and closed by an OK button. A
// paint box covers the whole window and calls back for two things: the drawing, and a description
// of the drawing for accessibility tools. Both take their texts and positions from one shared
// table, so what is read out matches what is seen.
TCreditForm *CreditForm = nullptr;

namespace {

// The window's button, which Enter presses: the style outlines the button
// Enter presses as it outlines the focus, so both outlines wait for the
// keyboard, as the other focus marks do.
class TCreditButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (!FocusCuesShown()) {
            option.state &= ~QStyle::State_HasFocus;
            option.features &= ~(QStyleOptionButton::DefaultButton | QStyleOptionButton::AutoDefaultButton);
        }
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

}  // namespace

TCreditForm::TCreditForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(330, 171);
    setFont(WindowFont());
    FillWhite(*this);

    OKButton = new TCreditButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(240, 136, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // The face, under the button and after it in the tab order.
    auto *face = new TPaintBox(this);
    face->setGeometry(rect());
    face->lower();
    face->OnPaint = [this](QWidget *, QPainter &canvas) { FormPaint(canvas); };
    face->OnDescribe = [this] { return PaintedItems(); };

    FormCreate();
}

void TCreditForm::FormCreate()
{
    // The area's own origin is added so that the window lands on its screen: a 330 by 171 frame on
    // a 1920 by 1080 screen at the origin goes to (795, 454).
    const QRect area = screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

namespace {

const std::array<TPaintedText, 3> &CreditTexts()
{
    static const std::array<TPaintedText, 3> texts{{
        {{170, 30}, QStringLiteral("Sorvanto大百科")},
        {{170, 50}, QStringLiteral("バージョン ") + QLatin1String(SORVANTO_VERSION)},
        {{190, 90}, QStringLiteral("Sorvanto Encyclopaedia")},
    }};
    return texts;
}

}  // namespace

// The window's font is the face's: the texts are drawn at its 9 points.
void TCreditForm::FormPaint(QPainter &canvas)
{
    DM->ImageCreditLogo.Draw(canvas, 10, 10, 0);
    // The first two texts are drawn here; the third waits until the sigil is down, so that it lies
    // on top where the two meet.
    for (size_t i = 0; i < 2; ++i)
        TextOutShadow(canvas, CreditTexts()[i].At.x(), CreditTexts()[i].At.y(), CreditTexts()[i].Text, Qt::black);
    DM->ImageSigil.Draw(canvas, 160, 80, 0);
    TextOutShadow(canvas, CreditTexts()[2].At.x(), CreditTexts()[2].At.y(), CreditTexts()[2].Text, Qt::black);
}

std::vector<TAccessibleItem> TCreditForm::PaintedItems() const
{
    std::vector<TAccessibleItem> items{PaintedPicture(
        QPoint(10, 10), QSize(DM->ImageCreditLogo.Width(), DM->ImageCreditLogo.Height()), CreditTexts()[0].Text)};
    for (const TPaintedText &text : CreditTexts())
        items.push_back(PaintedText(font(), 9, text));
    items[1].Role = QAccessible::Heading;
    return items;
}
