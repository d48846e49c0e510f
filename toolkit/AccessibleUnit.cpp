#include "toolkit/AccessibleUnit.h"

#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "toolkit/ExComboBoxUnit.h"
#include "toolkit/ExLabelUnit.h"
#include "toolkit/PaintBox.h"
#include "toolkit/PlayButtonUnit.h"

#include <QAbstractItemView>
#include <QAccessibleActionInterface>
#include <QFontMetrics>

namespace {

// Presses run the control's own click, reporting what it throws.
void Press(const std::function<void()> &press)
{
    if (press)
        ReportExceptions(press);
}

// One painted item of a host, asked of the host each time, so it always
// tells what the host paints now.
class TAccessibleElement : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleElement(QWidget *host, int index) : host_(host), index_(index) {}

    int Index() const { return index_; }

    bool isValid() const override { return Host() && index_ < Host()->ItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return host_ ? host_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return Host(); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return Item().Name;
        case QAccessible::Description: return Item().Description;
        default: return {};
        }
    }

    QRect rect() const override
    {
        const QRect local = Item().Rect;
        return host_ ? QRect(host_->mapToGlobal(local.topLeft()), local.size()) : QRect();
    }

    QAccessible::Role role() const override { return Item().Role; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const TAccessibleItem item = Item();
        state.invisible = !host_ || !host_->isVisible();
        state.hotTracked = item.Hot;
        if (item.Role == QAccessible::ListItem) {
            state.selectable = true;
            state.selected = item.Hot;
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return Item().Press ? QStringList{pressAction()} : QStringList{}; }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            Press(Item().Press);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    TAccessibleItemHost *Host() const
    {
        return host_ ? static_cast<TAccessibleItemHost *>(QAccessible::queryAccessibleInterface(host_)) : nullptr;
    }

    TAccessibleItem Item() const
    {
        const TAccessibleItemHost *host = Host();
        return host && index_ < host->ItemCount() ? host->Item(index_) : TAccessibleItem{};
    }

    QPointer<QWidget> host_;
    int index_;
};

// A paint box tells the items its owner paints.
class TAccessiblePaintBox : public TAccessibleItemHost {
public:
    explicit TAccessiblePaintBox(TPaintBox *box) : TAccessibleItemHost(box, QAccessible::Pane) {}

    int ItemCount() const override { return static_cast<int>(Items().size()); }
    TAccessibleItem Item(int index) const override { return Items().at(static_cast<size_t>(index)); }

private:
    std::vector<TAccessibleItem> Items() const
    {
        const auto *box = static_cast<const TPaintBox *>(widget());
        return box->OnDescribe ? box->OnDescribe() : std::vector<TAccessibleItem>{};
    }
};

// Hover labels and pictures act as links, play buttons as toggle buttons; a
// label without a click (the detail page's separator) is plain text, a
// picture without one a graphic. The
// role is read when asked: a click may be set after the interface exists.
class TAccessibleControl : public QAccessibleWidget {
public:
    explicit TAccessibleControl(TExGraphicControl *control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override
    {
        if (dynamic_cast<const TPlayButton *>(Control()))
            return QAccessible::Button;
        if (Control()->OnClick)
            return QAccessible::Link;
        return dynamic_cast<const TExImage *>(Control()) ? QAccessible::Graphic : QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *label = dynamic_cast<const TExLabel *>(widget()))
                return label->SpokenCaption();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hotTracked = Control()->Hover();
        if (const auto *button = dynamic_cast<const TPlayButton *>(Control())) {
            state.checkable = true;
            state.checked = button->Down();
            state.pressed = button->Down();
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Control()->OnClick)
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && Control()->OnClick)
            Press([this] { Control()->Click(); });
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TExGraphicControl *Control() const { return static_cast<TExGraphicControl *>(widget()); }
};

// A choice box reads by the prompt painted above it, its value the chosen
// item. (Qt's own interface names a combo box by its item on Linux and
// leaves the prompt to a label widget's relation, which a painted prompt
// has not.)
class TAccessibleChoiceBox : public QAccessibleWidget {
public:
    explicit TAccessibleChoiceBox(TExComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Box()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Box()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            Box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    TExComboBox *Box() const { return static_cast<TExComboBox *>(widget()); }
};

QAccessibleInterface *ToolkitFactory(const QString &, QObject *object)
{
    if (auto *control = dynamic_cast<TExGraphicControl *>(object))
        return new TAccessibleControl(control);
    if (auto *box = dynamic_cast<TPaintBox *>(object))
        return new TAccessiblePaintBox(box);
    if (auto *choice = dynamic_cast<TExComboBox *>(object))
        return new TAccessibleChoiceBox(choice);
    return nullptr;
}

}  // namespace

TAccessibleItem PaintedText(const QFont &font, int points, QPoint at, const QString &text)
{
    QFont sized = font;
    SetFontSize(sized, points);
    const QFontMetrics metrics(sized);
    return {QAccessible::StaticText,
            text,
            {},
            QRect(at, QSize(metrics.horizontalAdvance(text), metrics.height())),
            false,
            {}};
}

TAccessibleItem PaintedPicture(QPoint at, QSize size, const QString &name)
{
    return {QAccessible::Graphic, name, {}, QRect(at, size), false, {}};
}

void InstallToolkitAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(ToolkitFactory);
        return true;
    }();
    (void)installed;
}

TAccessibleItemHost::TAccessibleItemHost(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

TAccessibleItemHost::~TAccessibleItemHost()
{
    for (const auto &[index, id] : children_)
        QAccessible::deleteAccessibleInterface(id);
}

int TAccessibleItemHost::ItemAt(QPoint point) const
{
    for (int i = 0, count = ItemCount(); i < count; ++i)
        if (Item(i).Rect.contains(point))
            return i;
    return -1;
}

int TAccessibleItemHost::childCount() const
{
    return ItemCount();
}

QAccessibleInterface *TAccessibleItemHost::child(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    auto known = children_.find(index);
    if (known == children_.end()) {
        auto *element = new TAccessibleElement(widget(), index);
        known = children_.emplace(index, QAccessible::registerAccessibleInterface(element)).first;
    }
    return QAccessible::accessibleInterface(known->second);
}

int TAccessibleItemHost::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *element = dynamic_cast<const TAccessibleElement *>(child);
    return element && element->parent() == this ? element->Index() : -1;
}

QAccessibleInterface *TAccessibleItemHost::childAt(int x, int y) const
{
    return child(ItemAt(widget()->mapFromGlobal(QPoint(x, y))));
}
