#include "shell/CreditFormUnit.h"

#include "Version.h"
#include "platform/Fonts.h"
#include "toolkit/CommonUnit.h"
#include "toolkit/DMUnit.h"

#include <QPainter>
#include <QPushButton>
#include <QScreen>

TCreditForm *CreditForm = nullptr;

TCreditForm::TCreditForm(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setFixedSize(330, 171);
    setFont(WindowFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(240, 136, 75, 25);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

void TCreditForm::FormCreate()
{
    const QRect area = screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TCreditForm::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    canvas.setFont(font());
    FormPaint(canvas);
}

void TCreditForm::FormPaint(QPainter &canvas)
{
    DM->ImageCreditLogo.Draw(canvas, 10, 10, 0);
    TextOutShadow(canvas, 170, 30, QStringLiteral("Sorvanto大百科"), Qt::black);
    TextOutShadow(canvas, 170, 50, QStringLiteral("バージョン ") + QLatin1String(SORVANTO_VERSION), Qt::black);
    DM->ImageSigil.Draw(canvas, 160, 80, 0);
    TextOutShadow(canvas, 190, 90, QStringLiteral("Sorvanto Encyclopaedia"), Qt::black);
}
