#include "app/screens/table_screen.h"

#include "duel/ui/qt_style.h"
#include "game/help_text.h"
#include "widgets/accessibility.h"
#include "widgets/ui_style.h"

#include <QPixmap>
#include <QPlainTextEdit>
#include <QStringList>

namespace kolmar {
namespace {

QRect rectOf(const layout::Rect& r) { return QRect(r.x, r.y, r.w, r.h); }
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

Qt::Alignment alignmentOf(layout::Align a) {
    switch (a) {
        case layout::Align::CentreLeft: return Qt::AlignLeft | Qt::AlignVCenter;
        case layout::Align::CentreRight: return Qt::AlignRight | Qt::AlignVCenter;
        case layout::Align::TopLeft: break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

QFont tableFont(const layout::Font& f) { return gameFont(f.px, f.bold, f.italic); }

TableScreen::TableScreen(const layout::Screen& table, GameSession& session, std::filesystem::path root,
                         QWidget* parent)
    : QGroupBox(text(table.caption), parent), table_(table), session_(session), root_(std::move(root)) {
    setObjectName(text(table.name));
    setGeometry(rectOf(table.rect));
    setFont(tableFont(table.font));
    // A full-size screen hides the title picture and the panel beneath it.
    if (table.covers) setAutoFillBackground(true);
    for (const layout::Control& c : table.controls) {
        if (c.kind == layout::Kind::Memo) continue;  // made on first use: the help text is long
        if (QWidget* w = build(c)) controls_.emplace(std::string(c.name), w);
    }
}

QWidget* TableScreen::build(const layout::Control& c) {
    QWidget* w = nullptr;
    const QString name = text(c.name);
    switch (c.kind) {
        case layout::Kind::Button: {
            auto* b = new QPushButton(text(c.text), this);
            connect(b, &QPushButton::clicked, this, [this, n = std::string(c.name)] { session_.press(n); });
            w = b;
            break;
        }
        case layout::Kind::CopyButton: {
            auto* target = qobject_cast<QLineEdit*>(control(c.target));
            if (!target) return nullptr;
            return makeCopyButton(target, this, std::string(c.name).c_str(), c.rect.x, c.rect.y, c.rect.w, c.rect.h);
        }
        case layout::Kind::List: {
            auto* l = new CollectionList(this, std::string(c.name).c_str(), rectOf(c.rect), c.rowHeight,
                                         tableFont(c.font));
            if (!c.scrollBar) l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            l->onMouse = [this, l, n = std::string(c.name)] { session_.rowPressed(n, l->selectedRow()); };
            l->onKeyboardMove = [this, l, n = std::string(c.name)] { session_.rowMoved(n, l->selectedRow()); };
            w = l;
            break;
        }
        case layout::Kind::Picture: {
            auto* l = new QLabel(this);
            l->setAlignment(Qt::AlignCenter);
            w = l;
            break;
        }
        case layout::Kind::Edit: {
            QLineEdit* e = c.readOnly ? new SelectAllLineEdit(this) : new QLineEdit(this);
            e->setReadOnly(c.readOnly);
            if (!c.readOnly) {
                connect(e, &QLineEdit::textEdited, this,
                        [this, n = std::string(c.name)](const QString& t) { session_.edited(n, t.toStdString()); });
                connect(e, &QLineEdit::returnPressed, this, [this, n = std::string(c.name)] { session_.entered(n); });
            }
            w = e;
            break;
        }
        case layout::Kind::Label: {
            auto* l = new QLabel(this);
            l->setWordWrap(c.wrap);
            l->setAlignment(alignmentOf(c.align));
            l->setTextFormat(Qt::PlainText);
            l->setText(captionText(std::string(c.text)));
            nameAfterScreenWhenEmpty(l);
            w = l;
            break;
        }
        case layout::Kind::Memo:
        case layout::Kind::Panel: return nullptr;
    }
    w->setObjectName(name);
    w->setGeometry(rectOf(c.rect));
    w->setFont(tableFont(c.font));
    if (!c.accessibleName.empty()) w->setAccessibleName(text(c.accessibleName));
    if (c.colour) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, colourOf(c.colour));
        w->setPalette(pal);
    }
    if (c.hidden) w->hide();
    if (c.disabled) w->setEnabled(false);
    return w;
}

QWidget* TableScreen::buildMemo(const layout::Control& c) {
    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(text(c.name));
    memo->setGeometry(rectOf(c.rect));
    memo->setReadOnly(c.readOnly);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The lines were broken for a wider face than the stand-in: wrapped at
    // the memo's width, nothing is cut and no sideways scrolling comes up.
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setFont(tableFont(c.font));
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, colourOf(c.colour));
    memo->setPalette(pal);
    memo->setAccessibleName(text(c.accessibleName));
    QStringList lines;
    for (const std::string& l : helpLines()) lines << QString::fromStdString(l);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->show();
    return memo;
}

QWidget* TableScreen::control(std::string_view name) const {
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

QPushButton* TableScreen::button(std::string_view name) const { return qobject_cast<QPushButton*>(control(name)); }
QLineEdit* TableScreen::field(std::string_view name) const { return qobject_cast<QLineEdit*>(control(name)); }
CollectionList* TableScreen::list(std::string_view name) const { return dynamic_cast<CollectionList*>(control(name)); }

void TableScreen::showPicture(QLabel* box, const ControlView& v) {
    std::string& shown = pictures_[box];
    if (shown != v.picture) {
        shown = v.picture;
        QPixmap pic;
        if (!v.picture.empty()) pic.load(QString::fromStdString((root_ / v.picture).string()));
        // A missing or unreadable picture leaves the box empty; the rest works on.
        if (pic.isNull()) {
            box->clear();
        } else {
            box->setPixmap(pic);
        }
    }
    box->setAccessibleDescription(QString::fromStdString(v.pictureName));
}

void TableScreen::render(const ScreenView& v) {
    const QString caption = QString::fromStdString(v.caption);
    if (title() != caption) setTitle(caption);
    for (const layout::Control& c : table_.controls) {
        const ControlView* cv = v.find(c.name);
        if (!cv) continue;
        QWidget* w = control(c.name);
        if (!w && c.kind == layout::Kind::Memo && v.visible) {
            w = buildMemo(c);
            controls_.emplace(std::string(c.name), w);
        }
        if (!w) continue;
        switch (c.kind) {
            case layout::Kind::Button:
                if (auto* b = static_cast<QPushButton*>(w); b->text().toStdString() != cv->text)
                    b->setText(QString::fromStdString(cv->text));
                break;
            case layout::Kind::Label: {
                auto* l = static_cast<QLabel*>(w);
                const QString t = captionText(cv->text);
                if (l->text() != t) l->setText(t);
                break;
            }
            case layout::Kind::Edit: {
                auto* e = static_cast<QLineEdit*>(w);
                const QString t = QString::fromStdString(cv->text);
                if (e->text() != t) e->setText(t);
                break;
            }
            case layout::Kind::List:
                if (cv->list) {
                    auto* l = static_cast<CollectionList*>(w);
                    l->setRows(cv->list->rows);
                    if (l->selectedRow() != cv->list->highlight) l->selectRow(cv->list->highlight);
                }
                break;
            case layout::Kind::Picture: showPicture(static_cast<QLabel*>(w), *cv); break;
            case layout::Kind::CopyButton:
            case layout::Kind::Memo:
            case layout::Kind::Panel: break;
        }
        if (w->isHidden() == cv->visible) w->setVisible(cv->visible);
        if (w->isEnabled() != cv->enabled) w->setEnabled(cv->enabled);
    }
}

}  // namespace kolmar
