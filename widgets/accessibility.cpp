#include "widgets/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFocusFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

namespace kolmar {
namespace {

constexpr const char* kNamedAfterScreen = "kolmarNamedAfterScreen";
constexpr const char* kPressable = "kolmarPressable";

QString withoutMnemonic(QString s) {
    s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return s;
}

// The children a player can see, in the order Qt lists them.
QList<QWidget*> shownChildren(const QWidget* w) {
    QList<QWidget*> out;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow() && !c->isHidden() && !qobject_cast<QFocusFrame*>(c) && !qobject_cast<QMenu*>(c))
            out.push_back(c);
    }
    return out;
}

// A window or screen that lists only its shown controls.
class ShownChildrenOnly : public QAccessibleWidget {
public:
    ShownChildrenOnly(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    int childCount() const override { return static_cast<int>(shownChildren(widget()).size()); }
    QAccessibleInterface* child(int i) const override {
        const QList<QWidget*> c = shownChildren(widget());
        return i >= 0 && i < c.size() ? QAccessible::queryAccessibleInterface(c[i]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        if (!c) return -1;
        return static_cast<int>(shownChildren(widget()).indexOf(qobject_cast<QWidget*>(c->object())));
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            if (auto* g = qobject_cast<QGroupBox*>(widget())) return withoutMnemonic(g->title());
        }
        return QAccessibleWidget::text(t);
    }
};

// A push button that can be pressed only while a player could press it.
class ShownButton : public QAccessibleWidget {
public:
    explicit ShownButton(QAbstractButton* b) : QAccessibleWidget(b, QAccessible::Button) {}
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    bool pressable() const { return button()->isVisible() && button()->isEnabled(); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return withoutMnemonic(button()->text());
        if (t == QAccessible::Accelerator) {
            const QKeySequence key = button()->shortcut();
            if (!key.isEmpty()) return key.toString(QKeySequence::NativeText);
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (button()->isCheckable()) {
            s.checkable = true;
            s.checked = button()->isChecked();
        }
        return s;
    }
    QStringList actionNames() const override {
        if (!pressable()) return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!pressable()) return;
        if (name == pressAction()) {
            button()->animateClick();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
};

// An info label that says which screen it belongs to while it is empty.
class ScreenNamedLabel : public QAccessibleWidget {
public:
    explicit ScreenNamedLabel(QLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        const QString shown = static_cast<QLabel*>(widget())->text();
        if (!shown.isEmpty()) return shown;
        for (QWidget* p = widget()->parentWidget(); p; p = p->parentWidget()) {
            if (auto* g = qobject_cast<QGroupBox*>(p)) return withoutMnemonic(g->title());
        }
        return QString();
    }
};

// A picture pressed to choose what it shows.
class PressablePicture : public QAccessibleWidget {
public:
    explicit PressablePicture(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
    bool pressable() const { return widget()->isVisible() && widget()->isEnabled(); }
    QStringList actionNames() const override {
        if (!pressable()) return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (!pressable()) return;
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        QCoreApplication::postEvent(widget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                                                            QStringLiteral(" ")));
    }
};

QAccessibleInterface* gameInterfaces(const QString& className, QObject* o) {
    if (!o || !o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (className == QLatin1String("QPushButton")) return new ShownButton(static_cast<QAbstractButton*>(w));
    if (className == QLatin1String("QGroupBox")) return new ShownChildrenOnly(w, QAccessible::Grouping);
    if (className == QLatin1String("kolmar::MainWindow") || className == QLatin1String("kolmar::DuelWindow"))
        return new ShownChildrenOnly(w, QAccessible::Window);
    if (className == QLatin1String("QLabel") && w->property(kNamedAfterScreen).toBool())
        return new ScreenNamedLabel(static_cast<QLabel*>(w));
    if (className == QLatin1String("QLabel") && w->property(kPressable).toBool()) return new PressablePicture(w);
    return nullptr;
}

}  // namespace

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&gameInterfaces);
        return true;
    }();
    (void)installed;
}

void nameAfterScreenWhenEmpty(QLabel* label) {
    installAccessibility();
    label->setProperty(kNamedAfterScreen, true);
}

void pressableAsButton(QLabel* picture) {
    installAccessibility();
    picture->setProperty(kPressable, true);
}

}  // namespace kolmar
