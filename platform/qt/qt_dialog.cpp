#include "qt_backend.h"

#include "font_size.h"
#include "handler_guard.h"
#include "modal_loop.h"
#include "placement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* owner) : QDialog(owner) {}

    // Called when Qt itself would accept the dialog: the OK command, so that
    // the dialog's OnOK decides.
    void accept() override
    {
        if (!SendCommand(this, IDOK))
            QDialog::accept();
    }
    // Called for the Esc key and the close box: the Cancel command.
    void reject() override
    {
        if (!SendCommand(this, IDCANCEL))
            QDialog::reject();
    }
};

// A single-selection list box as the dialog template means it: once an entry
// is selected, no click or key leaves the list without one. A list too low
// for two entries shows exactly one, as the Windows list box does, where Qt
// would show a sliver of the next.
class ListBoxWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Called when entries are added.
    void rowsInserted(const QModelIndex& parent, int start, int end) override
    {
        QListWidget::rowsInserted(parent, start, end);
        FitEntriesToView();
    }

    // Called when the dialog lays the list out.
    void resizeEvent(QResizeEvent* event) override
    {
        QListWidget::resizeEvent(event);
        FitEntriesToView();
    }

    // Called for each click and key that would change the selection.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
        if (index.isValid() && (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        return flags;
    }

private:
    void FitEntriesToView()
    {
        const QSize view = viewport()->size();
        const bool oneLine = view.height() < 2 * fontMetrics().height();
        for (int row = 0; row < count(); ++row)
            item(row)->setSizeHint(oneLine ? view : QSize());
    }
};

// Pixels per dialog unit come from the dialog font: a quarter of its average
// letter width across, an eighth of its height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font)
    {
        const QFontMetrics metrics(font);
        const int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        m_baseX = (letters / 26 + 1) / 2;
        m_baseY = metrics.height();
    }
    int X(int units) const { return (units * m_baseX + 2) / 4; }
    int Y(int units) const { return (units * m_baseY + 4) / 8; }

private:
    int m_baseX;
    int m_baseY;
};

RECT ToRect(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Where a dialog goes: centred over its owner, or over the work area when it
// has none, on the owner's screen without its panels. Its frame is not known
// before it shows, so it is taken to be as wide as the owner's.
void CenterOverOwner(QDialog& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect workArea = screen->availableGeometry();
    QMargins frame;
    if (owner) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QSize size = dialog.size().grownBy(frame);
    const RECT placed = CentredWithin(ToRect(owner ? owner->frameGeometry() : workArea), size.width(), size.height(),
                                      ToRect(workArea));
    dialog.move(placed.left, placed.top);
}

QWidget* CreateControl(const DialogControlResource& control, QWidget* dialog)
{
    const QString text = ToQString(control.text.c_str());
    QWidget* widget = nullptr;
    if (control.className == "BUTTON") {
        auto* button = new QPushButton(text, dialog);
        button->setDefault((control.style & 0xF) == BS_DEFPUSHBUTTON);
        QObject::connect(button, &QPushButton::clicked, dialog,
                         [dialog, id = control.id] { SendCommand(dialog, static_cast<UINT>(id)); });
        widget = button;
    } else if (control.className == "STATIC") {
        auto* label = new QLabel(text, dialog);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        widget = label;
    } else if (control.className == "EDIT") {
        auto* edit = new QLineEdit(text, dialog);
        edit->setFrame(control.style & WS_BORDER);
        widget = edit;
    } else if (control.className == "LISTBOX") {
        auto* list = new ListBoxWidget(dialog);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        list->setVerticalScrollBarPolicy((control.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (!(control.style & WS_BORDER))
            list->setFrameShape(QFrame::NoFrame);
        widget = list;
    } else {
        widget = new QWidget(dialog);
    }
    if (!qobject_cast<QLabel*>(widget))
        widget->setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    widget->setVisible(control.style & WS_VISIBLE);
    widget->setEnabled(!(control.style & WS_DISABLED));
    return widget;
}

}  // namespace

INT_PTR CDialog::RunModal()
{
    const auto& dialogs = AfxGetResourceScript().dialogs;
    const auto found = dialogs.find(static_cast<int>(m_templateId));
    if (found == dialogs.end())
        return -1;
    const DialogResource& resource = found->second;

    DialogWidget dialog(OwnerWidget(m_pParentWnd));
    dialog.setWindowTitle(ToQString(resource.caption.c_str()));
    QFont font(ToQString(resource.fontFace.c_str()));
    if (resource.fontPointSize > 0) {
        font.setPixelSize(PointFontPixelHeight(resource.fontPointSize * 10, ScreenDotsPerInch()));
        dialog.setFont(font);
    }
    const DialogUnits units(dialog.font());
    dialog.setFixedSize(units.X(resource.cx), units.Y(resource.cy));

    auto peer = std::make_unique<WindowPeer>();
    peer->widget = &dialog;
    peer->style = resource.style;
    QWidget* firstTabStop = nullptr;
    std::vector<QLabel*> labels;
    std::vector<RECT> labelRects;
    std::vector<std::pair<QWidget*, RECT>> fields;
    for (const DialogControlResource& control : resource.controls) {
        QWidget* widget = CreateControl(control, &dialog);
        widget->setGeometry(units.X(control.x), units.Y(control.y), units.X(control.cx), units.Y(control.cy));
        const RECT rect{control.x, control.y, control.x + control.cx, control.y + control.cy};
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            labels.push_back(label);
            labelRects.push_back(rect);
        } else if (control.className == "EDIT" || control.className == "LISTBOX") {
            fields.emplace_back(widget, rect);
        }
        if (!firstTabStop && (control.style & WS_TABSTOP) && widget->isEnabled())
            firstTabStop = widget;
        auto controlPeer = std::make_unique<WindowPeer>();
        controlPeer->widget = widget;
        controlPeer->controlId = control.id;
        controlPeer->style = control.style;
        auto wnd = std::make_unique<CWnd>();
        wnd->AttachPeer(std::move(controlPeer));
        peer->controls.push_back(std::move(wnd));
    }
    // Each field is named by its label, with the label's relation to it.
    for (const auto& [field, rect] : fields) {
        if (const int found = NamingLabel(labelRects, rect); found >= 0) {
            QLabel* label = labels[static_cast<std::size_t>(found)];
            label->setBuddy(field);
            field->setAccessibleName(ToQString(NameFromLabel(label->text().toStdString()).c_str()));
        }
    }
    AttachPeer(std::move(peer));

    CenterOverOwner(dialog);
    if (OnInitDialog() && firstTabStop)
        firstTabStop->setFocus();
    const int result = GetPeer() ? dialog.exec() : IDCANCEL;
    if (WindowPeer* remaining = GetPeer())
        remaining->controls.clear();
    SetOwner(&dialog, nullptr);
    AttachPeer(nullptr);
    return result;
}

void CDialog::EndDialog(int nResult)
{
    if (auto* dialog = GetPeer() ? qobject_cast<QDialog*>(GetPeer()->widget.data()) : nullptr)
        dialog->done(nResult);
}

INT_PTR CFileDialog::RunModal()
{
    QFileDialog dialog(OwnerWidget(m_pParentWnd));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& [description, pattern] : m_filters) {
        const QString patterns = ToQString(pattern.c_str()).replace(';', ' ');
        const QString name = ToQString(description.c_str());
        filters << (name.endsWith("(" + patterns + ")") ? name : name + " (" + patterns + ")");
    }
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    m_pathName = QFile::encodeName(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath()).toStdString();
    return IDOK;
}

void AfxCancelModalWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

void AfxReportFatalError(const std::string& text)
{
    QMessageBox::critical(nullptr, QString("Orvanta"), ToQString(text.c_str()));
}
