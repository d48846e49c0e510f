#include "shell/ToolbarButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

TToolbarButton::TToolbarButton(const QString &caption, QWidget *parent)
    : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void TToolbarButton::SetDropDownMenu(QMenu *menu)
{
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
}

void TToolbarButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The caption alone tells what the button opens.
    option.features &= ~QStyleOptionToolButton::HasMenu;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
